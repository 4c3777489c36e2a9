#include "lng/Lng.h"

#include "lng/LngTexts.h"
#include "lng/Messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Program-wide state, created on first use so that nothing depends on the
// order in which static objects are constructed.
struct LanguageState {
  QHash<QString, QString> table;
  QString language = QStringLiteral("EN");
  bool debug = false;
  std::function<void(const QString&)> missingKeyHook;
};

LanguageState& languageState() {
  static LanguageState state;
  return state;
}

void addTexts(QHash<QString, QString>& table, std::span<const LanguageText> texts) {
  for (const LanguageText& text : texts) {
    table.insert(QString::fromLatin1(text.key), QString::fromUtf8(text.text));
  }
}

// Windows' abbreviated language names of the regional forms of German,
// English and French (LOCALE_SABBREVLANGNAME), by language and territory.
struct LocaleAbbreviation {
  const char* localeName;
  const char* abbreviation;
};

const LocaleAbbreviation kLocaleAbbreviations[] = {
    {"de_DE", "DEU"}, {"de_AT", "DEA"}, {"de_CH", "DES"}, {"de_LU", "DEL"},
    {"de_LI", "DEC"}, {"en_US", "ENU"}, {"en_GB", "ENG"}, {"en_AU", "ENA"},
    {"en_CA", "ENC"}, {"en_NZ", "ENZ"}, {"en_IE", "ENI"}, {"en_ZA", "ENS"},
    {"en_JM", "ENJ"}, {"en_BZ", "ENL"}, {"en_TT", "ENT"}, {"en_ZW", "ENW"},
    {"en_PH", "ENP"}, {"en_IN", "ENN"}, {"en_MY", "ENM"}, {"en_SG", "ENE"},
    {"fr_FR", "FRA"}, {"fr_BE", "FRB"}, {"fr_CA", "FRC"}, {"fr_CH", "FRS"},
    {"fr_LU", "FRL"}, {"fr_MC", "FRM"},
};

// "de-ch.UTF-8@euro" -> "de_CH"; anything without exactly a language and a
// territory comes back as it is, and matches no row of the table.
QString normalizedLocaleName(const QString& localeName) {
  QString name = localeName;
  for (const QChar cut : {QLatin1Char('.'), QLatin1Char('@')}) {
    const qsizetype end = name.indexOf(cut);
    if (end >= 0) {
      name.truncate(end);
    }
  }
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  const QStringList parts = name.split(QLatin1Char('_'));
  if (parts.size() != 2) {
    return name;
  }
  return parts[0].toLower() + QLatin1Char('_') + parts[1].toUpper();
}

// One line of the export: the parts joined by tabs, ended by CR LF.
QString exportLine(const QStringList& parts) {
  return parts.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

}  // namespace

QString currentLanguage() { return languageState().language; }

void setCurrentLanguage(const QString& code) { languageState().language = code; }

void reloadLanguageTable() {
  languageState().table.clear();
  fillLanguageTable();
}

void fillLanguageTable() {
  LanguageState& state = languageState();
  const QString code = state.language.toUpper();
  if (code == QLatin1String("DE")) {
    addTexts(state.table, germanTexts());
  } else if (code == QLatin1String("FR")) {
    addTexts(state.table, frenchTexts());
  } else if (code == QLatin1String("EN")) {
    addTexts(state.table, englishTexts());
  }
}

// The German texts, the fallback of every language; filled on first use.
const QHash<QString, QString>& germanTable() {
  static const QHash<QString, QString> table = [] {
    QHash<QString, QString> texts;
    addTexts(texts, germanTexts());
    return texts;
  }();
  return table;
}

QString getLngText(const QString& key) {
  const LanguageState& state = languageState();
  const auto found = state.table.constFind(key);
  if (found != state.table.constEnd()) {
    return found.value();
  }
  const QHash<QString, QString>& fallback = germanTable();
  const auto inGerman = fallback.constFind(key);
  if (inGerman != fallback.constEnd()) {
    return inGerman.value();
  }
  const QString shown = QLatin1Char('[') + key + QLatin1Char(']');
  if (state.debug && state.missingKeyHook) {
    state.missingKeyHook(shown + QStringLiteral(" not found!"));
  }
  return shown;
}

bool debugMode() { return languageState().debug; }

void setDebugMode(bool on) { languageState().debug = on; }

void setMissingKeyHook(std::function<void(const QString& message)> hook) {
  languageState().missingKeyHook = std::move(hook);
}

QString languageFromAbbreviation(const QString& abbreviation) {
  const QString upper = abbreviation.toUpper();
  if (upper == QLatin1String("DEU") || upper == QLatin1String("ENU") ||
      upper == QLatin1String("FRA")) {
    return upper.left(2);
  }
  return QStringLiteral("EN");
}

QString abbreviationFromLocaleName(const QString& localeName) {
  const QString name = normalizedLocaleName(localeName);
  for (const LocaleAbbreviation& row : kLocaleAbbreviations) {
    if (name == QLatin1String(row.localeName)) {
      return QString::fromLatin1(row.abbreviation);
    }
  }
  return QString();
}

void chooseLanguage(const QString& abbreviation) {
  setCurrentLanguage(languageFromAbbreviation(abbreviation));
  reloadLanguageTable();
}

void chooseLanguageFromSystemLocale() {
  chooseLanguage(abbreviationFromLocaleName(QLocale::system().name()));
}

bool exportLanguageTable(const QString& fileName, QString* error) {
  auto fail = [&](const QString& message) {
    if (error) {
      *error = message;
    }
    return false;
  };

  QStringEncoder encoder("windows-1252");
  if (!encoder.isValid()) {
    return fail(fileNotWritableMessage(fileName));
  }
  // Create the file before the table is touched, so that a failure leaves
  // the language as it was.
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return fail(fileNotWritableMessage(fileName, file.errorString()));
  }

  setCurrentLanguage(QStringLiteral("DE"));
  reloadLanguageTable();
  QStringList keys = languageState().table.keys();
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
  });

  // columns[i][k]: the text of keys[k] in language i.
  QList<QStringList> columns;
  for (const char* code : {"DE", "EN", "FR"}) {
    setCurrentLanguage(QString::fromLatin1(code));
    reloadLanguageTable();
    QStringList texts;
    texts.reserve(keys.size());
    for (const QString& key : keys) {
      texts.append(getLngText(key));
    }
    columns.append(texts);
  }

  // "sep=" and a tab tells spreadsheet programs which separator to use.
  QString content = QStringLiteral("sep=\t\r\n");
  content += exportLine({QStringLiteral("KEY"), QStringLiteral("DE"), QStringLiteral("EN"),
                         QStringLiteral("FR")});
  for (qsizetype k = 0; k < keys.size(); ++k) {
    content += exportLine({keys[k], columns[0][k], columns[1][k], columns[2][k]});
  }

  const QByteArray bytes = encoder.encode(content);
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    return fail(fileNotWritableMessage(fileName, file.errorString()));
  }
  return true;
}

QString defaultExportPath() {
#ifdef Q_OS_WIN
  return QStringLiteral("C:\\Temp\\Quercula.csv");
#else
  return QDir::tempPath() + QStringLiteral("/Quercula.csv");
#endif
}
