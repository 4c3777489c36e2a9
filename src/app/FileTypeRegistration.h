#pragma once
// Ties the drawing files (*.qlf) to the program for the current user, so
// that opening such a file from the desktop starts the program with the
// file's path as first argument.
//
// On Linux and other freedesktop systems the registration writes, below the
// user's data folder ($XDG_DATA_HOME, by default ~/.local/share):
//   mime/packages/quercula.xml           the type application/x-quercula
//   applications/quercula.desktop        the desktop entry that opens it
//   icons/hicolor/<size>/apps/quercula.* the program icon
// and then refreshes the desktop's caches (update-mime-database,
// update-desktop-database) where those tools are installed. A file is only
// written when its content differs, so the registration can run at every
// start: a second start writes nothing, and a program that was moved gets
// its new path at the next start.
//
// On Windows it writes the keys .qlf and qlffile below
// HKEY_CURRENT_USER\Software\Classes and tells the shell.
//
// Failures are never reported: a folder that cannot be written leaves the
// registration incomplete and the program runs on.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSettings;

// The MIME type of the drawing files and the desktop entry's id.
inline constexpr char kDrawingMimeType[] = "application/x-quercula";
inline constexpr char kDesktopEntryName[] = "quercula.desktop";

// The registration for the running program, on the platform's way; does
// nothing when the user opted out (see registrationWanted).
void registerFileTypeForCurrentUser(const QSettings& settingsStore);

// False when the environment variable QUERCULA_NO_REGISTRATION is set to
// anything but "0", or when the settings hold Options/RegisterFileType=False.
bool registrationWanted(const QSettings& settingsStore);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share.
QString userDataFolder();

// Writes the freedesktop registration below dataFolder for the program at
// programPath (absolute). Returns the files it wrote, none when everything
// was up to date; files that cannot be written are skipped.
QStringList registerFileTypeXdg(const QString& dataFolder, const QString& programPath);

// The shared-mime-info package of the drawing files.
QByteArray mimePackage();
// The desktop entry; execProgram is the program as the Exec key starts it
// (a full path, or a bare name for an installed program).
QByteArray desktopEntry(const QString& execProgram);
// One argument of a desktop entry's Exec key, quoted and escaped as the
// desktop entry format asks (a path with blanks comes in double quotes).
QString desktopExecArgument(const QString& argument);

#ifdef Q_OS_WIN
// Writes the keys .<extension> and <extension>file below
// HKEY_CURRENT_USER\Software\Classes for programPath and tells the shell
// when a value changed. Returns false when a key could not be written.
bool registerFileTypeWindows(const QString& extension, const QString& programPath, const QString& description);
#endif
