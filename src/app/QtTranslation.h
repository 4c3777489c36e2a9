#pragma once
// Qt's own texts (standard buttons, file dialogs) in the program's current
// language, from the translations Debian installs with qt6-translations-l10n.

class QCoreApplication;

// Installs the translator for German or French; English needs none. A
// missing translation leaves Qt's English texts.
void installQtTranslation(QCoreApplication& app);
