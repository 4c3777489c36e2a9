#include "LngTestFixture.h"

#include "lng/LngTexts.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <span>

namespace {

struct Block {
  const char* name;
  std::span<const LanguageText> texts;
};

std::vector<Block> blocks() {
  return {{"DE", germanTexts()}, {"EN", englishTexts()}, {"FR", frenchTexts()}};
}

QString textOf(const char* code, const char* key) {
  setCurrentLanguage(QString::fromLatin1(code));
  reloadLanguageTable();
  return getLngText(QString::fromLatin1(key));
}

TEST(LngTexts, EveryLanguageHasTheSameKeysInAscendingOrdinalOrder) {
  const std::span<const LanguageText> german = germanTexts();
  // The 129 keys the program started with are never dropped; new texts add
  // keys.
  ASSERT_GE(german.size(), 129u);
  for (size_t i = 1; i < german.size(); ++i) {
    SCOPED_TRACE(german[i].key);
    // Strictly ascending: also no key twice.
    EXPECT_LT(std::strcmp(german[i - 1].key, german[i].key), 0);
  }
  for (const Block& block : blocks()) {
    SCOPED_TRACE(block.name);
    ASSERT_EQ(block.texts.size(), german.size());
    for (size_t i = 0; i < german.size(); ++i) {
      EXPECT_STREQ(block.texts[i].key, german[i].key);
    }
  }
}

// The export writes texts unquoted in Windows-1252 and the report embeds
// them in Windows-1252 pages, so every text must survive that encoding and
// hold no tab or line break.
TEST(LngTexts, EveryTextIsOneWindows1252LineWithoutTabs) {
  for (const Block& block : blocks()) {
    for (const LanguageText& entry : block.texts) {
      SCOPED_TRACE(std::string(block.name) + " " + entry.key);
      const QString text = QString::fromUtf8(entry.text);
      EXPECT_FALSE(text.trimmed().isEmpty());
      EXPECT_FALSE(text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\r')) ||
                   text.contains(QLatin1Char('\n')));
      QStringEncoder encoder("windows-1252");
      QStringDecoder decoder("windows-1252");
      const QByteArray bytes = encoder.encode(text);
      EXPECT_FALSE(encoder.hasError());
      EXPECT_EQ(QString(decoder.decode(bytes)), text);
    }
  }
}

// A text ends in ":" in every language exactly when it does in German. Two
// French texts are kept as the program has always shown them: the colours
// dialog's crown label without the colon, the report's root zone caption
// with one.
TEST(LngTexts, LabelsKeepTheirColon) {
  const std::span<const LanguageText> german = germanTexts();
  for (const Block& block : blocks()) {
    for (size_t i = 0; i < german.size(); ++i) {
      const LanguageText& entry = block.texts[i];
      SCOPED_TRACE(std::string(block.name) + " " + entry.key);
      const std::string_view key = entry.key;
      if (std::string_view(block.name) == "FR" &&
          (key == "COLORFORM_LABEL3_CAP" || key == "HTML_ROOT_CAPTION")) {
        continue;
      }
      const bool germanLabel = QString::fromUtf8(german[i].text).endsWith(QLatin1Char(':'));
      EXPECT_EQ(QString::fromUtf8(entry.text).endsWith(QLatin1Char(':')), germanLabel);
    }
  }
}

TEST_F(LngTest, GermanTextsAsTheProgramShowsThem) {
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"COLORFORM_CAP", "Farben und Zeichenstile"},
      {"COLORFORM_LABEL3_CAP", "Kronentraufe:"},
      {"COMPANYFROM_LBL_INFO", "Optimale Größe = 320*160 Pixel"},
      {"FRMPARAMETER_LABEL2_CAP", "Maßstab (1 Pixel = cm)"},
      {"FRMPARAMETER_LBLIMAGESIZE_CAP", "---"},
      {"FRMPARAMETER_LBLIMAGESIZE_CAP2", "Bildgröße:"},
      {"FRMPARAMETER_LEWURZEL_CAP", "Zusatz für Wurzelschutzbereich in m"},
      {"HTML_PERCENTAGE", "anteiliger Wurzelverlust:"},
      {"HTML_TREETYPE", "Baumart (dt):"},
      {"MAINFORM_LABEL1_CAP", "Fixpunkteingabe"},
      {"MAINFORM_MNUHELPABOUT_CAP", "Info über..."},
      {"MAINFORM_MNUVIEWHALF_CAP", "50%"},
      {"MAINFORM_STATUSBAR_ITEM0", "Bild:"},
      {"MSG_OK", "Ok"},
      {"MSG_UPDATE1", "Eine neue Programmversion (%s) ist verfügbar!"},
      {"COMPANYFORM_OPENDLG_FLT",
       "Alle (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff|"
       "PNG-Dateien  (*.png)|*.png|JPEG-Dateien (*.jpg;*jpeg)|*.jpg;*.jpeg|"
       "Bitmap-Dateien (*.bmp)|*.bmp|TIFF-Dateien (*.tif;*tiff)|*.tif;*.tiff"},
      {"MAINFORM_OPENDLG_FLT", "Quercula Dateien (*.qlf)|*.qlf"},
      {"MAINFORM_SAVEDLG_FLT", "Quercula Dateien (*.qlf)|*.qlf"},
      {"MAINFORM_SAVEBMPDLG_FLT", "Bitmap Dateien (*.bmp)|*.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(textOf("DE", c.key), QString::fromUtf8(c.text));
  }
}

TEST_F(LngTest, EnglishAndFrenchTextsAsTheProgramShowsThem) {
  const struct {
    const char* key;
    const char* english;
    const char* french;
  } cases[] = {
      {"HTML_HEADER", "Results", "Protocole des résultats"},
      {"HTML_CROWNSIZE", "Drip line:", "Emprise du houppier:"},
      {"HTML_ROOT", "Root zone:", "Surface du plateau racinaire:"},
      {"HTML_ROOTAREA", "Rootable area:", "Surface utilisable pour le plateau racinaire:"},
      {"HTML_ROOT_CAPTION", "Root zone", "Zone racinaire"},
      {"HTML_DAMAGE", "Root loss:", "Perte racinaire:"},
      {"HTML_PERCENTAGE", "proportionate root loss:", "Proportion de perte racinaire:"},
      {"COLORFORM_LABEL3_CAP", "Drip line:", "Projection du houppier:"},
      {"MAINFORM_MNUEDITCOMPANY_CAP", "Report data", "Données du rapport"},
      {"MAINFORM_MNUOPTIONSAVE_CAP", "Save bitmap", "Enregistrer le dessin"},
      {"COMPANYFROM_LBL_INFO", "Optimum size = 320*160 pixel", "Dimensions optimales"},
      {"MSG_OK", "Ok", "OK"},
      {"MSG_UPDATE1", "A new program version (%s) is available!",
       "Une nouvelle version du logiciel (%s) est disponible"},
      {"MAINFORM_STATUSBAR_ITEM0", "Image:", "Image:"},
      {"MAINFORM_MNUVIEW75_CAP", "75%", "75%"},
      {"COMPANYFORM_OPENDLG_FLT",
       "All (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff|"
       "PNG-files  (*.png)|*.png|JPEG-files (*.jpg;*jpeg)|*.jpg;*.jpeg|"
       "Bitmap-files (*.bmp)|*.bmp|TIFF-files (*.tif;*tiff)|*.tif;*.tiff",
       "Tous (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff|"
       "PNG-Fichiers  (*.png)|*.png|JPEG-Fichiers (*.jpg;*jpeg)|*.jpg;*.jpeg|"
       "Bitmap-Fichiers (*.bmp)|*.bmp|TIFF-Fichiers (*.tif;*tiff)|*.tif;*.tiff"},
      {"MAINFORM_OPENDLG_FLT", "Quercula files (*.qlf)|*.qlf", "Quercula Fichiers (*.qlf)|*.qlf"},
      {"MAINFORM_SAVEDLG_FLT", "Quercula files (*.qlf)|*.qlf", "Quercula Fichiers (*.qlf)|*.qlf"},
      {"MAINFORM_SAVEBMPDLG_FLT", "Bitmap files  (*.bmp)|*.bmp", "Fichiers Bitmap  (*.bmp)|*.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(textOf("EN", c.key), QString::fromUtf8(c.english));
    EXPECT_EQ(textOf("FR", c.key), QString::fromUtf8(c.french));
  }
}

}  // namespace
