#pragma once
// The language table: every text the user sees is looked up here by key.
// The table holds the texts of one language at a time (German "DE",
// English "EN" or French "FR"); keys are case-sensitive.

#include <QString>

#include <functional>

// Two-letter code of the language whose texts the table holds ("EN" before
// the choice at start).
QString currentLanguage();
void setCurrentLanguage(const QString& code);

// Empties the table and fills it for currentLanguage().
void reloadLanguageTable();
// Adds the texts of currentLanguage() (compared in upper case): German for
// "DE", French for "FR", English for "EN", nothing for any other code.
void fillLanguageTable();

// The key's text in the current language, else its German text (the program's
// own language, for a language code the table has no texts of), else the key
// in brackets ("[KEY]"). In debug mode a key that no language has is first
// reported through the hook (the user interface shows "[KEY] not found!").
QString getLngText(const QString& key);

// True when the program runs in debug mode (shows the Debug menu, reports
// missing keys). Set once at start.
bool debugMode();
void setDebugMode(bool on);
void setMissingKeyHook(std::function<void(const QString& message)> hook);

// "DEU", "ENU", "FRA" give "DE", "EN", "FR"; anything else "EN".
QString languageFromAbbreviation(const QString& abbreviation);
// The three-letter Windows-style abbreviation of a locale name such as
// "de_DE" (DEU), "de_CH" (DES), "en_US" (ENU), "en_GB" (ENG), "fr_BE" (FRB).
// Accepts "_" or "-" between language and territory, in any case, and
// ignores an encoding or modifier ("de_DE.UTF-8", "de_DE@euro"). Regional
// forms of German, English and French get their own abbreviation; any other
// name ("C", "POSIX", "es_ES", a bare "de") gives an empty text, which
// selects English like every other unknown abbreviation.
QString abbreviationFromLocaleName(const QString& localeName);
// Sets currentLanguage from the abbreviation (languageFromAbbreviation) and
// reloads the table.
void chooseLanguage(const QString& abbreviation);
// Chooses the language from the user's locale (QLocale::system(), which on
// Unix follows LC_ALL, LC_MESSAGES and LANG) and fills the table.
void chooseLanguageFromSystemLocale();

// Writes all keys with their German, English and French texts as a
// tab-separated Windows-1252 file with CR LF line ends, replacing an existing
// file. Leaves the table in French, as the export ends. When the file cannot
// be created it returns false with *error naming the file, and the table and
// currentLanguage stay as they were.
bool exportLanguageTable(const QString& fileName, QString* error = nullptr);
// Where the export goes: C:\Temp\Quercula.csv on Windows, the temporary
// folder elsewhere.
QString defaultExportPath();
