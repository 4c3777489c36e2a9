#pragma once
// Keyboard mnemonics: the "&" before the character that Alt plus that
// character chooses, in menu titles, menu items, buttons and labels.
//
// The language table holds the texts without mnemonics (the legend, the
// report and the table's export use them as they are); the mnemonic is
// derived when a text is put on a widget and lives only in the widget's or
// action's text. Within one menu, one menu bar or one window the derivation
// gives every entry a different character, as far as the texts allow: the
// first one not yet taken, trying the first characters of the words before
// the others, the entries in their order. ASCII letters and digits come
// before other letters, so that a key of every keyboard layout reaches the
// entry ("Ö&ffnen"); an entry with no free character gets no mnemonic.
//
// Texts follow Qt's notation: "&&" is a literal ampersand, a single "&"
// marks the mnemonic, and a menu item's shortcut column after a tab takes
// no part.

#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

// The character a single "&" marks in text, or a null character.
QChar mnemonicCharacter(const QString& text);

// The text without its mnemonic marker ("&&" stays as it is).
QString withoutMnemonic(const QString& text);

// A text from the language table in Qt's notation: every "&" doubled.
QString escapedMnemonicText(const QString& plain);

// Gives each text that has no mnemonic one (see above). Texts that carry one
// already keep it, and their characters are taken before any other is
// chosen; so are the characters in taken.
QStringList withMnemonics(const QStringList& texts, const QString& taken = {});

// Keeps the mnemonics of a menu bar or a menu derived: at once, and again
// whenever an entry is added, removed, shown, hidden or given a new text.
// A menu that appears below it (a menu's title in a menu bar, a submenu) is
// kept too. Hidden entries and separators take no character. A text set
// with a mnemonic of its own keeps it; texts are in Qt's notation (so a
// caption from the language table goes in through escapedMnemonicText).
void keepMenuMnemonics(QWidget* menuOrBar);

// The mnemonic characters of the shown entries of a menu bar or a menu,
// for a window's own mnemonics to keep clear of.
QString menuMnemonics(const QWidget* menuOrBar);

// Gives buttons whose texts are in Qt's notation, such as a message box's
// standard buttons, mnemonics: a button with one keeps it, the others get
// the first free character.
void applyButtonMnemonics(const QList<QAbstractButton*>& buttons);

// Gives the buttons, check boxes and labels with a buddy of a window
// mnemonics, in the order of the window's focus chain (a label where its
// buddy is); widgets the window would not show take no character, and
// neither does the default button, which Enter presses. Their
// texts are read as plain texts from the language table, in which a "&" is
// a literal ampersand; run it again after a text changed. Characters in
// taken (the menu bar's, for a main window) are left to their owners.
void applyWindowMnemonics(QWidget* window, const QString& taken = {});
