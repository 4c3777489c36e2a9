// The freedesktop registration of the drawing files, always below a
// temporary data folder: what it writes, that a second start writes
// nothing, quoting of the program path, and folders that cannot be written.

#include "app/FileTypeRegistration.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The value of key in a desktop entry's text, or a null string.
QString entryValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

const QString kProgram = QStringLiteral("/opt/quercula/bin/quercula");

}  // namespace

TEST(FileTypeRegistration, WritesTypeEntryAndIcons)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QStringList written = registerFileTypeXdg(data.path(), kProgram);

    const QString mime = readText(data.filePath(QStringLiteral("mime/packages/quercula.xml")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-quercula\">"))) << qPrintable(mime);
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.qlf\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Tannwell Quercula</comment>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<match type=\"string\" value=\"[Tree]\" offset=\"0:64\"/>")));

    const QString entry = readText(data.filePath(QStringLiteral("applications/quercula.desktop")));
    ASSERT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << qPrintable(entry);
    EXPECT_EQ(entryValue(entry, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entryValue(entry, QStringLiteral("Exec")), kProgram + QStringLiteral(" %f"));
    EXPECT_EQ(entryValue(entry, QStringLiteral("MimeType")), QStringLiteral("application/x-quercula;"));
    EXPECT_EQ(entryValue(entry, QStringLiteral("Icon")), QStringLiteral("quercula"));
    EXPECT_EQ(entryValue(entry, QStringLiteral("Name")), QStringLiteral("Quercula"));
    // A comment of its own in every language the program speaks.
    const QString comments[] = {entryValue(entry, QStringLiteral("Comment")),
                                entryValue(entry, QStringLiteral("Comment[de]")),
                                entryValue(entry, QStringLiteral("Comment[fr]"))};
    for (const QString& comment : comments)
        EXPECT_FALSE(comment.isEmpty()) << qPrintable(entry);
    EXPECT_NE(comments[0].toStdString(), comments[1].toStdString());
    EXPECT_NE(comments[1].toStdString(), comments[2].toStdString());
    EXPECT_FALSE(entryValue(entry, QStringLiteral("Name[de]")).isEmpty());
    EXPECT_FALSE(entryValue(entry, QStringLiteral("Name[fr]")).isEmpty());

    for (const char* icon : {"icons/hicolor/16x16/apps/quercula.png", "icons/hicolor/48x48/apps/quercula.png",
                             "icons/hicolor/256x256/apps/quercula.png", "icons/hicolor/scalable/apps/quercula.svg"})
        EXPECT_GT(QFileInfo(data.filePath(QLatin1String(icon))).size(), 0) << icon;

    // Everything written is reported, the caches the tools make aside.
    for (const QString& file : filesBelow(data.path()))
        if (file.contains(QStringLiteral("/packages/")) || file.endsWith(QStringLiteral(".desktop"))
            || file.contains(QStringLiteral("/icons/"))) {
            EXPECT_TRUE(written.contains(file)) << qPrintable(file);
        }
}

TEST(FileTypeRegistration, SecondStartWritesNothingAndAMovedProgramOnlyItsEntry)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_FALSE(registerFileTypeXdg(data.path(), kProgram).isEmpty());

    // Back-date every file (the caches too) so that any rewrite shows.
    const QDateTime old = QDateTime::currentDateTime().addYears(-1);
    const QStringList files = filesBelow(data.path());
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }

    EXPECT_TRUE(registerFileTypeXdg(data.path(), kProgram).isEmpty());
    for (const QString& path : files)
        EXPECT_EQ(QFileInfo(path).lastModified(), old) << qPrintable(path);

    const QString entryPath = data.filePath(QStringLiteral("applications/quercula.desktop"));
    const QString moved = QStringLiteral("/usr/local/bin/quercula");
    EXPECT_EQ(registerFileTypeXdg(data.path(), moved), QStringList{entryPath});
    EXPECT_EQ(entryValue(readText(entryPath), QStringLiteral("Exec")), moved + QStringLiteral(" %f"));
}

TEST(FileTypeRegistration, ExecArgumentIsQuotedWhereTheDesktopEntryFormatAsks)
{
    struct Case {
        const char* path;
        const char* exec;  // as it stands in the file
    };
    const Case cases[] = {
        {"/usr/bin/quercula", "/usr/bin/quercula"},
        {"/home/anna/Meine Programme/quercula", "\"/home/anna/Meine Programme/quercula\""},
        {"/opt/a$b/quercula", "\"/opt/a\\\\$b/quercula\""},
        {"/opt/say \"hi\"/q", "\"/opt/say \\\\\"hi\\\\\"/q\""},
        {"/opt/back\\slash/q", "\"/opt/back\\\\\\\\slash/q\""},
        {"/opt/100%/q", "/opt/100%%/q"},
        {"/opt/tick`/q", "\"/opt/tick\\\\`/q\""},
        {"/opt/Bäume/q", "/opt/Bäume/q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    registerFileTypeXdg(data.path(), QStringLiteral("/home/anna/Meine Programme/quercula"));
    EXPECT_EQ(entryValue(readText(data.filePath(QStringLiteral("applications/quercula.desktop"))),
                         QStringLiteral("Exec")),
              QStringLiteral("\"/home/anna/Meine Programme/quercula\" %f"));
}

// A folder that cannot be made (a file stands in its way, which stops root
// too) is skipped without a word; the other parts are still written.
TEST(FileTypeRegistration, UnwritableFoldersAreSkippedSilently)
{
    struct Case {
        const char* blocked;  // made a file
        const char* stillWritten;
    };
    const Case cases[] = {
        {"", nullptr},  // the data folder itself
        {"applications", "mime/packages/quercula.xml"},
        {"mime", "applications/quercula.desktop"},
        {"icons", "applications/quercula.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString data = tmp.filePath(QStringLiteral("share"));
        const QString blocked = *c.blocked ? data + QLatin1Char('/') + QLatin1String(c.blocked) : data;
        QDir().mkpath(QFileInfo(blocked).absolutePath());
        QFile blocker(blocked);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const QStringList written = registerFileTypeXdg(data, kProgram);
        for (const QString& file : written)
            EXPECT_FALSE(file.startsWith(blocked + QLatin1Char('/'))) << qPrintable(file);
        if (c.stillWritten)
            EXPECT_TRUE(written.contains(data + QLatin1Char('/') + QLatin1String(c.stillWritten)));
        else
            EXPECT_TRUE(written.isEmpty());
    }
}

TEST(FileTypeRegistration, OptOutByEnvironmentOrSetting)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray saved = qgetenv("QUERCULA_NO_REGISTRATION");
    struct Case {
        const char* environment;  // nullptr: unset
        const char* setting;      // nullptr: absent
        bool wanted;
    };
    const Case cases[] = {
        {nullptr, nullptr, true}, {"1", nullptr, false},   {"0", nullptr, true},
        {nullptr, "False", false}, {nullptr, "True", true}, {"0", "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.environment ? c.environment : "-") << " "
                                        << (c.setting ? c.setting : "-"));
        QSettings store(tmp.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store.clear();
        if (c.setting)
            store.setValue(QStringLiteral("Options/RegisterFileType"), QLatin1String(c.setting));
        if (c.environment)
            qputenv("QUERCULA_NO_REGISTRATION", c.environment);
        else
            qunsetenv("QUERCULA_NO_REGISTRATION");
        EXPECT_EQ(registrationWanted(store), c.wanted);
    }
    qputenv("QUERCULA_NO_REGISTRATION", saved);
}

// The desktop's own tools see the type, where they are installed.
TEST(FileTypeRegistration, DesktopToolsKnowTheType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "xdg-utils or shared-mime-info not installed";
    // Outside a desktop session xdg-mime reads the MIME database through
    // mimetype (libfile-mimeinfo-perl); without it, ask as in a GNOME
    // session, through gio.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (QStandardPaths::findExecutable(QStringLiteral("mimetype")).isEmpty()) {
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            GTEST_SKIP() << "neither mimetype nor gio installed";
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    }

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    registerFileTypeXdg(data.path(), kProgram);
    QFile drawing(data.filePath(QStringLiteral("x.qlf")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("[Tree]\r\nRadiusX1=5\r\n");
    drawing.close();

    QProcess query;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    query.setProcessEnvironment(environment);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), drawing.fileName()});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0).toStdString(),
              "application/x-quercula");

    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-quercula")});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed().toStdString(), "quercula.desktop");
}

namespace {

// An executable file at path (a stand-in for a program).
void makeProgram(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

}  // namespace

// A program whose install registers the type where the desktop reads it
// writes nothing for the user, and removes a registration of the user's
// that would outlive the package: one of its own, or one of a program that
// is gone. A build's registration, whose program exists, stays. A program
// installed where the desktop does not look registers for the user.
TEST(FileTypeRegistration, AnInstalledProgramLeavesTheTypeToItsInstall)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("usr"));
    const QString installed = prefix + QStringLiteral("/bin/quercula");
    makeProgram(installed);
    registerFileTypeXdg(prefix + QStringLiteral("/share"), QStringLiteral("quercula"));
    const QStringList systemFolders{prefix + QStringLiteral("/share")};
    ASSERT_TRUE(installRegistersFileType(installed, systemFolders));
    const QString build = root.filePath(QStringLiteral("src/build/quercula"));
    makeProgram(build);

    struct Case {
        const char* name;
        QString registeredBefore;   // the user's registration's program; empty: none
        bool kept;                  // that registration stays
    };
    const Case cases[] = {
        {"no registration", QString(), false},
        {"the installed program's own", installed, false},
        {"a program that is gone", root.filePath(QStringLiteral("gone/quercula")), false},
        {"a build that exists", build, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir user;
        ASSERT_TRUE(user.isValid());
        if (!c.registeredBefore.isEmpty()) {
            ASSERT_FALSE(registerFileTypeXdg(user.path(), c.registeredBefore).isEmpty());
        }
        updateUserRegistration(user.path(), systemFolders, installed);
        const QString entry = user.filePath(QStringLiteral("applications/quercula.desktop"));
        const QString mime = user.filePath(QStringLiteral("mime/packages/quercula.xml"));
        const QString icon = user.filePath(QStringLiteral("icons/hicolor/48x48/apps/quercula.png"));
        EXPECT_EQ(QFileInfo::exists(entry), c.kept);
        EXPECT_EQ(QFileInfo::exists(mime), c.kept);
        EXPECT_EQ(QFileInfo::exists(icon), c.kept);
        if (c.kept) {
            EXPECT_EQ(registeredProgram(user.path()), c.registeredBefore);
        }
    }

    // Installed where the desktop does not look: registered for the user.
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    EXPECT_FALSE(installRegistersFileType(installed, {QStringLiteral("/usr/share")}));
    EXPECT_FALSE(updateUserRegistration(user.path(), {QStringLiteral("/usr/share")}, installed).isEmpty());
    EXPECT_EQ(registeredProgram(user.path()), installed);
}

// A per-user registration names the program that made it in Exec and
// TryExec (desktops hide the entry once it is gone), and is read back from
// either; an older entry without TryExec by its Exec, quoted or not.
TEST(FileTypeRegistration, TheRegistrationNamesItsProgram)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString program = data.filePath(QStringLiteral("my build/quercula"));
    registerFileTypeXdg(data.path(), program);
    const QString entryPath = data.filePath(QStringLiteral("applications/quercula.desktop"));
    EXPECT_EQ(entryValue(readText(entryPath), QStringLiteral("TryExec")), program);
    EXPECT_EQ(registeredProgram(data.path()), program);

    struct Case {
        const char* entry;
        const char* program;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nExec=/usr/bin/quercula %f\nMimeType=application/x-quercula;\n", "/usr/bin/quercula"},
        {"[Desktop Entry]\nExec=\"/home/anna/my build/quercula\" %f\nMimeType=application/x-quercula;\n",
         "/home/anna/my build/quercula"},
        {"[Desktop Entry]\nExec=quercula %f\nMimeType=application/x-quercula;\n", ""},
        {"[Desktop Entry]\nExec=/usr/bin/other %f\nMimeType=text/plain;\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(c.entry);
        entry.close();
        EXPECT_EQ(registeredProgram(data.path()).toStdString(), c.program);
    }
}
