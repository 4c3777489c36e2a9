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
// A program installed system-wide (a package, `cmake --install` to
// /usr/local) registers the type with its install, in a folder the desktop
// reads (XDG_DATA_DIRS, by default /usr/local/share and /usr/share): then
// nothing is written for the user, and a registration of the user's that
// leads to this very program, or to a program that is gone, is removed (it
// would outlive the package). A per-user registration, made by a program run
// from a folder of its own (a build), names that program by its full path in
// the entry's Exec and TryExec keys: desktops hide an entry whose TryExec
// program is gone, and the next start of any Quercula replaces it (a build)
// or removes it (an installed program).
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

// The folders whose registrations the desktop reads besides the user's:
// $XDG_DATA_DIRS (its absolute entries), by default /usr/local/share and
// /usr/share.
QStringList desktopDataFolders();

// True when the program at programPath (absolute) is an installed one whose
// install registers the type where the desktop looks: <prefix>/share beside
// its <prefix>/bin holds the desktop entry and the MIME package, and that
// share folder is one of systemFolders.
bool installRegistersFileType(const QString& programPath, const QStringList& systemFolders);

// The program that the user's registration below dataFolder starts (its
// desktop entry's TryExec, or the first word of its Exec); empty when there
// is no such entry or it starts a program by name, not by path.
QString registeredProgram(const QString& dataFolder);

// Removes the user's registration below dataFolder (the MIME package, the
// desktop entry, the icons) and refreshes the caches; returns the files
// removed.
QStringList removeUserRegistration(const QString& dataFolder);

// What a start does below dataFolder for the program at programPath: for a
// program whose install registers the type (installRegistersFileType with
// systemFolders) nothing, except that a user's registration of this program
// or of one that no longer exists is removed; for any other program the
// registration is written (registerFileTypeXdg). Returns the files written
// or removed.
QStringList updateUserRegistration(const QString& dataFolder, const QStringList& systemFolders,
                                   const QString& programPath);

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
