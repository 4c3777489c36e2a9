#include "app/FileTypeRegistration.h"

#include "app/DesktopTexts.h"
#include "app/FileVersionInfo.h"
#include "model/WriteTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#endif

namespace {

const char* const kMimePackageFile = "mime/packages/quercula.xml";
const char* const kIconName = "quercula";
// The extension, the comment of the type and the text a drawing file starts
// with ("[Tree]", its first section), for the content check.
const char* const kDrawingExtension = "qlf";
const char* const kDrawingTypeDescription = "Tannwell Quercula";

// The program icon in the sizes the resource holds, and the scalable one.
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Writes content to path unless the file already holds exactly that.
// Appends path to written when it wrote it; failures are skipped, and so is
// a name that is no regular file (reading a named pipe there would hold up
// the start).
void writeIfDifferent(const QString& path, const QByteArray& content, QStringList& written)
{
    if (!writeTargetAllowed(writeTargetKind(path)))
        return;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == content.size() && existing.readAll() == content)
        return;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(content);
    if (file.commit())
        written << path;
}

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a cache tool of the desktop with the folder it refreshes, when the
// tool is installed. Its output is of no interest; a tool that hangs is
// given up after a few seconds.
void runCacheTool(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {folder});
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(1000);
}

// True when the desktop's list of handlers (applications/mimeinfo.cache)
// names our entry for the drawing type.
bool handlerCacheNamesUs(const QString& applicationsFolder)
{
    QFile cache(applicationsFolder + QStringLiteral("/mimeinfo.cache"));
    if (!QFileInfo(cache.fileName()).isFile() || !cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray prefix = QByteArray(kDrawingMimeType) + '=';
    while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(prefix) && line.mid(prefix.size()).split(';').contains(kDesktopEntryName))
            return true;
    }
    return false;
}

// A desktop entry value of type localestring: backslash, line breaks and
// tabs escaped.
QString escapeDesktopValue(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

}  // namespace

QByteArray mimePackage()
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"")
           + kDrawingMimeType
           + QByteArrayLiteral(
               "\">\n"
               "    <comment>")
           + kDrawingTypeDescription
           + QByteArrayLiteral(
               "</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <icon name=\"quercula\"/>\n"
               "    <glob pattern=\"*.")
           + kDrawingExtension
           + QByteArrayLiteral(
               "\"/>\n"
               "    <magic priority=\"50\">\n"
               "      <match type=\"string\" value=\"[Tree]\" offset=\"0:64\"/>\n"
               "    </magic>\n"
               "  </mime-type>\n"
               "</mime-info>\n");
}

QString desktopExecArgument(const QString& argument)
{
    // "%" starts a field code everywhere, also inside quotes.
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                                 return reserved.contains(c);
                             });
    if (needsQuotes) {
        QString quoted;
        for (const QChar c : text) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        text = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The key's value is a string, whose own escapes come on top.
    return escapeDesktopValue(text);
}

QByteArray desktopEntry(const QString& execProgram)
{
    const FileVersionInfo& version = programVersionInfo();
    QString text;
    const auto line = [&text](const QString& key, const QString& value) {
        text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    text += QStringLiteral("[Desktop Entry]\n");
    line(QStringLiteral("Type"), QStringLiteral("Application"));
    line(QStringLiteral("Version"), QStringLiteral("1.4"));
    line(QStringLiteral("Name"), escapeDesktopValue(version.productName));
    for (const DesktopText& texts : desktopTexts()) {
        const QString suffix = texts.locale.isEmpty() ? QString() : QLatin1Char('[') + texts.locale + QLatin1Char(']');
        if (!texts.locale.isEmpty())
            line(QStringLiteral("Name") + suffix, escapeDesktopValue(version.productName));
        line(QStringLiteral("GenericName") + suffix, escapeDesktopValue(texts.genericName));
        line(QStringLiteral("Comment") + suffix, escapeDesktopValue(texts.comment));
    }
    line(QStringLiteral("Exec"), desktopExecArgument(execProgram) + QStringLiteral(" %f"));
    // Desktops hide the entry once this program is gone.
    line(QStringLiteral("TryExec"), escapeDesktopValue(execProgram));
    line(QStringLiteral("Icon"), QLatin1String(kIconName));
    line(QStringLiteral("Terminal"), QStringLiteral("false"));
    line(QStringLiteral("MimeType"), QLatin1String(kDrawingMimeType) + QLatin1Char(';'));
    line(QStringLiteral("Categories"), QStringLiteral("Science;Engineering;"));
    line(QStringLiteral("StartupNotify"), QStringLiteral("true"));
    return text.toUtf8();
}

QString userDataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList registerFileTypeXdg(const QString& dataFolder, const QString& programPath)
{
    QStringList written;
    const QString mimeFolder = dataFolder + QStringLiteral("/mime");
    const QString applicationsFolder = dataFolder + QStringLiteral("/applications");

    writeIfDifferent(dataFolder + QLatin1Char('/') + QLatin1String(kMimePackageFile), mimePackage(), written);
    const bool mimeChanged = !written.isEmpty();
    const QString entryPath = applicationsFolder + QLatin1Char('/') + QLatin1String(kDesktopEntryName);
    writeIfDifferent(entryPath, desktopEntry(programPath), written);
    const bool entryChanged = written.contains(entryPath);

    const QString icons = dataFolder + QStringLiteral("/icons/hicolor/");
    for (const int size : kIconSizes) {
        const QString sizeName = QStringLiteral("%1x%1").arg(size);
        const QByteArray png = resourceBytes(QStringLiteral(":/quercula/icons/quercula-%1.png").arg(size));
        if (!png.isEmpty())
            writeIfDifferent(icons + sizeName + QStringLiteral("/apps/quercula.png"), png, written);
    }
    const QByteArray svg = resourceBytes(QStringLiteral(":/quercula/icons/quercula.svg"));
    if (!svg.isEmpty())
        writeIfDifferent(icons + QStringLiteral("scalable/apps/quercula.svg"), svg, written);

    // The caches are rebuilt when our files changed, and also when they
    // lack our type: the tools may have been missing at an earlier start.
    if (mimeChanged || !QFileInfo::exists(mimeFolder + QLatin1Char('/') + QLatin1String(kDrawingMimeType) + QStringLiteral(".xml")))
        runCacheTool(QStringLiteral("update-mime-database"), mimeFolder);
    if (entryChanged || !handlerCacheNamesUs(applicationsFolder))
        runCacheTool(QStringLiteral("update-desktop-database"), applicationsFolder);
    return written;
}

QStringList desktopDataFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_DIRS");
    for (const QString& folder : fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return folders;
}

bool installRegistersFileType(const QString& programPath, const QStringList& systemFolders)
{
    const QString share = QDir::cleanPath(QFileInfo(programPath).absolutePath() + QStringLiteral("/../share"));
    if (!systemFolders.contains(share))
        return false;
    return QFileInfo(share + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName)).isFile()
        && QFileInfo(share + QLatin1Char('/') + QLatin1String(kMimePackageFile)).isFile();
}

namespace {

// A desktop entry value with its escapes (\s, \n, \t, \r, \\) resolved.
QString unescapeDesktopValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        text += next == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
                : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : next;
    }
    return text;
}

// The first argument of an Exec value (escapes resolved), quoted or not.
QString firstExecArgument(const QString& exec)
{
    const QString text = unescapeDesktopValue(exec).trimmed();
    if (!text.startsWith(QLatin1Char('"')))
        return text.section(QLatin1Char(' '), 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
    QString argument;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            break;
        if (c == QLatin1Char('\\') && i + 1 < text.size())
            argument += text.at(++i);
        else
            argument += c;
    }
    return argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The user's files of the registration below dataFolder.
QStringList userRegistrationFiles(const QString& dataFolder)
{
    QStringList files{dataFolder + QLatin1Char('/') + QLatin1String(kMimePackageFile),
                      dataFolder + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName)};
    const QString icons = dataFolder + QStringLiteral("/icons/hicolor/");
    for (const int size : kIconSizes)
        files << icons + QStringLiteral("%1x%1/apps/quercula.png").arg(size);
    files << icons + QStringLiteral("scalable/apps/quercula.svg");
    return files;
}

}  // namespace

QString registeredProgram(const QString& dataFolder)
{
    const QString entryPath = dataFolder + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName);
    QFile entry(entryPath);
    if (!QFileInfo(entryPath).isFile() || QFileInfo(entryPath).size() > 64 * 1024
        || !entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString tryExec;
    QString exec;
    bool ours = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1String("TryExec=")))
            tryExec = unescapeDesktopValue(line.mid(8));
        else if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (line.startsWith(QLatin1String("MimeType=")))
            ours = line.mid(9).split(QLatin1Char(';')).contains(QLatin1String(kDrawingMimeType));
    }
    if (!ours)
        return {};
    const QString program = tryExec.isEmpty() ? firstExecArgument(exec) : tryExec;
    return QDir::isAbsolutePath(program) ? program : QString();
}

QStringList removeUserRegistration(const QString& dataFolder)
{
    QStringList removed;
    for (const QString& file : userRegistrationFiles(dataFolder)) {
        const QFileInfo info(file);
        if ((info.isFile() || info.isSymLink()) && QFile::remove(file))
            removed << file;
    }
    if (!removed.isEmpty()) {
        runCacheTool(QStringLiteral("update-mime-database"), dataFolder + QStringLiteral("/mime"));
        runCacheTool(QStringLiteral("update-desktop-database"), dataFolder + QStringLiteral("/applications"));
    }
    return removed;
}

QStringList updateUserRegistration(const QString& dataFolder, const QStringList& systemFolders,
                                   const QString& programPath)
{
    if (!installRegistersFileType(programPath, systemFolders))
        return registerFileTypeXdg(dataFolder, programPath);
    const QString registered = registeredProgram(dataFolder);
    if (registered.isEmpty())
        return {};
    const QFileInfo registeredFile(registered);
    const bool gone = !registeredFile.isFile() || !registeredFile.isExecutable();
    if (gone || QDir::cleanPath(registered) == QDir::cleanPath(programPath))
        return removeUserRegistration(dataFolder);
    // Another program's (a build of the user's), which still exists.
    return {};
}

bool registrationWanted(const QSettings& settingsStore)
{
    const QByteArray optOut = qgetenv("QUERCULA_NO_REGISTRATION");
    if (!optOut.isEmpty() && optOut != "0")
        return false;
    const QString setting = settingsStore.value(QStringLiteral("Options/RegisterFileType")).toString();
    return setting.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && setting != QLatin1String("0");
}

#ifdef Q_OS_WIN
bool registerFileTypeWindows(const QString& extension, const QString& programPath, const QString& description)
{
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString typeKey = extension + QStringLiteral("file");
    const QString program = QDir::toNativeSeparators(programPath);
    // The program path in quotes: unquoted, a path with blanks would let the
    // shell try "C:\Program.exe" and the like first.
    const QString quotedProgram = QLatin1Char('"') + program + QLatin1Char('"');
    const QList<std::pair<QString, QString>> values{
        {QLatin1Char('.') + extension + QStringLiteral("/Default"), typeKey},
        {typeKey + QStringLiteral("/Default"), description.isEmpty() ? typeKey : description},
        {typeKey + QStringLiteral("/DefaultIcon/Default"), quotedProgram + QStringLiteral(",0")},
        {typeKey + QStringLiteral("/shell/open/command/Default"), quotedProgram + QStringLiteral(" \"%1\"")},
    };
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (classes.value(key).toString() != value) {
            classes.setValue(key, value);
            changed = true;
        }
    }
    classes.sync();
    if (changed)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return classes.status() == QSettings::NoError;
}
#endif

void registerFileTypeForCurrentUser(const QSettings& settingsStore)
{
    if (!registrationWanted(settingsStore))
        return;
    const QString programPath = QCoreApplication::applicationFilePath();
    if (programPath.isEmpty())
        return;
#ifdef Q_OS_WIN
    registerFileTypeWindows(QLatin1String(kDrawingExtension), programPath, QLatin1String(kDrawingTypeDescription));
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    updateUserRegistration(userDataFolder(), desktopDataFolders(), programPath);
#endif
}
