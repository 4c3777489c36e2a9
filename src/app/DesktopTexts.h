#pragma once
// The texts of the desktop entry in every language the program speaks,
// taken from the language table: a generic name (what kind of program) and
// a comment (what it does).

#include <QList>
#include <QString>

struct DesktopText {
    QString locale;  // "" for the entry's default (English), "de", "fr"
    QString genericName;
    QString comment;
};

QList<DesktopText> desktopTexts();
