#include "LngTestFixture.h"

#include <QStringList>

namespace {

TEST(LanguageFromAbbreviation, OnlyTheThreeHomeLocalesSelectTheirLanguage) {
  const struct {
    const char* abbreviation;
    const char* language;
  } cases[] = {
      {"DEU", "DE"}, {"ENU", "EN"}, {"FRA", "FR"},
      {"deu", "DE"}, {"Fra", "FR"},
      // Regional forms of the three languages fall back to English.
      {"DEA", "EN"}, {"DES", "EN"}, {"ENG", "EN"}, {"FRB", "EN"}, {"FRC", "EN"},
      {"", "EN"}, {"DE", "EN"}, {"DEUX", "EN"}, {" DEU", "EN"}, {"ITA", "EN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.abbreviation);
    EXPECT_EQ(languageFromAbbreviation(QString::fromLatin1(c.abbreviation)),
              QString::fromLatin1(c.language));
  }
}

TEST(AbbreviationFromLocaleName, RegionalFormsAndWhatTheySelect) {
  const struct {
    const char* localeName;
    const char* abbreviation;
    const char* language;
  } cases[] = {
      {"de_DE", "DEU", "DE"}, {"de_AT", "DEA", "EN"}, {"de_CH", "DES", "EN"},
      {"de_LU", "DEL", "EN"}, {"de_LI", "DEC", "EN"},
      {"en_US", "ENU", "EN"}, {"en_GB", "ENG", "EN"}, {"en_AU", "ENA", "EN"},
      {"en_CA", "ENC", "EN"}, {"en_NZ", "ENZ", "EN"}, {"en_IE", "ENI", "EN"},
      {"en_ZA", "ENS", "EN"},
      {"fr_FR", "FRA", "FR"}, {"fr_BE", "FRB", "EN"}, {"fr_CA", "FRC", "EN"},
      {"fr_CH", "FRS", "EN"}, {"fr_LU", "FRL", "EN"}, {"fr_MC", "FRM", "EN"},
      // Spellings found in LANG and in BCP 47 names.
      {"de-DE", "DEU", "DE"}, {"de_DE.UTF-8", "DEU", "DE"}, {"fr_FR@euro", "FRA", "FR"},
      {"DE_de", "DEU", "DE"}, {"fr-be", "FRB", "EN"},
      // Everything else has no abbreviation and gives English.
      {"C", "", "EN"}, {"POSIX", "", "EN"}, {"C.UTF-8", "", "EN"}, {"", "", "EN"},
      {"de", "", "EN"}, {"es_ES", "", "EN"}, {"de_DE_x", "", "EN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localeName);
    const QString abbreviation = abbreviationFromLocaleName(QString::fromLatin1(c.localeName));
    EXPECT_EQ(abbreviation, QString::fromLatin1(c.abbreviation));
    EXPECT_EQ(languageFromAbbreviation(abbreviation), QString::fromLatin1(c.language));
  }
}

TEST_F(LngTest, ChooseLanguageSetsTheCodeAndFillsTheTable) {
  chooseLanguage(QStringLiteral("DEU"));
  EXPECT_EQ(currentLanguage(), QStringLiteral("DE"));
  EXPECT_EQ(getLngText(QStringLiteral("MSG_CANCEL")), QStringLiteral("Abbrechen"));

  chooseLanguage(QStringLiteral("DES"));
  EXPECT_EQ(currentLanguage(), QStringLiteral("EN"));
  EXPECT_EQ(getLngText(QStringLiteral("MSG_CANCEL")), QStringLiteral("Cancel"));
}

TEST_F(LngTest, ReportTitlePerLanguage) {
  const struct {
    const char* code;
    const char* title;
  } cases[] = {
      {"DE", "ERGEBNISPROTOKOLL"},
      {"EN", "Results"},
      {"FR", "Protocole des résultats"},
      {"fr", "Protocole des résultats"},  // the code is compared in upper case
      {"IT", "ERGEBNISPROTOKOLL"},         // unknown code: empty table, the German texts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    setCurrentLanguage(QString::fromLatin1(c.code));
    reloadLanguageTable();
    EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")), QString::fromUtf8(c.title));
  }
}

TEST_F(LngTest, ReloadDropsTheTextsOfThePreviousLanguage) {
  setCurrentLanguage(QStringLiteral("EN"));
  reloadLanguageTable();
  setCurrentLanguage(QStringLiteral("XX"));
  reloadLanguageTable();
  // Not the English text of the previous table: the German fallback.
  EXPECT_EQ(getLngText(QStringLiteral("MSG_CANCEL")), QStringLiteral("Abbrechen"));
}

TEST_F(LngTest, MissingKeyGivesTheKeyInBrackets) {
  EXPECT_EQ(getLngText(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("[NO_SUCH_KEY]"));
  EXPECT_EQ(getLngText(QString()), QStringLiteral("[]"));
  setCurrentLanguage(QStringLiteral("XX"));
  reloadLanguageTable();
  EXPECT_EQ(getLngText(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("[NO_SUCH_KEY]"));
}

TEST_F(LngTest, KeysAreCaseSensitive) {
  chooseLanguage(QStringLiteral("DEU"));
  EXPECT_EQ(getLngText(QStringLiteral("html_header")), QStringLiteral("[html_header]"));
  EXPECT_EQ(getLngText(QStringLiteral("Html_Header")), QStringLiteral("[Html_Header]"));
  EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")), QStringLiteral("ERGEBNISPROTOKOLL"));
}

TEST_F(LngTest, MissingKeyIsReportedOnlyInDebugMode) {
  QStringList messages;
  setMissingKeyHook([&](const QString& message) { messages.append(message); });

  EXPECT_EQ(getLngText(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("[NO_SUCH_KEY]"));
  EXPECT_TRUE(messages.isEmpty());

  setDebugMode(true);
  EXPECT_TRUE(debugMode());
  EXPECT_EQ(getLngText(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("[NO_SUCH_KEY]"));
  EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")), QStringLiteral("Results"));
  // A key the current table lacks but German has is no missing key.
  setCurrentLanguage(QStringLiteral("XX"));
  reloadLanguageTable();
  EXPECT_EQ(getLngText(QStringLiteral("HTML_HEADER")), QStringLiteral("ERGEBNISPROTOKOLL"));
  EXPECT_EQ(messages, QStringList{QStringLiteral("[NO_SUCH_KEY] not found!")});
}

TEST_F(LngTest, DebugModeWithoutHookStillGivesTheKeyInBrackets) {
  setDebugMode(true);
  EXPECT_EQ(getLngText(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("[NO_SUCH_KEY]"));
}

}  // namespace
