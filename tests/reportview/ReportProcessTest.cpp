// The report window in a process of its own, seen from the main window's
// side: the real program started with --report-window shows a page and
// ends when its connection closes; no other process is let in on the
// connection; a process that cannot be started or ends without connecting
// hands the page back; a frame too large ends the channel.

#include "reportview/ReportChannel.h"
#include "reportview/ReportProcess.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kEngineWaitMs = 90000;  // a fresh process starts the web engine

bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    return name >= 0 && name + 2 < text.size() && text.at(name + 2) != 'Z' && text.at(name + 2) != 'X';
}

bool waitUntilEnded(qint64 pid, int ms)
{
    QDeadlineTimer deadline(ms);
    while (processRuns(pid)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

ReportProcess::Launch launchOf(const QString& program)
{
    ReportProcess::Launch launch;
    launch.program = program;
    launch.arguments = {QStringLiteral("--lang"), QStringLiteral("en")};
    launch.environment = QProcessEnvironment::systemEnvironment();
    return launch;
}

QString writePage(const QTemporaryDir& dir)
{
    const QString page = dir.filePath(QStringLiteral("tree.html"));
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    file.write("<html><body><h1>Ergebnisse</h1><p>Wurzelverlust 4,9 %</p></body></html>");
    return page;
}

TEST(ReportProcess, TheProgramShowsThePageInItsOwnProcessAndEndsWithTheConnection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = writePage(dir);
    auto process = std::make_unique<ReportProcess>(launchOf(QStringLiteral(QUERCULA_PROGRAM_FILE)));
    QSignalSpy ready(process.get(), &ReportProcess::ready);
    QSignalSpy loaded(process.get(), &ReportProcess::loaded);
    QSignalSpy previewOpening(process.get(), &ReportProcess::previewOpening);
    QSignalSpy failed(process.get(), &ReportProcess::failed);

    process->warmUp();
    ASSERT_TRUE(process->isRunning());
    const qint64 pid = process->processId();

    // Another process of the user that finds the socket is not let in.
    QLocalSocket stranger;
    QSignalSpy strangerDropped(&stranger, &QLocalSocket::disconnected);
    stranger.connectToServer(process->serverName());
    EXPECT_TRUE(strangerDropped.count() > 0 || strangerDropped.wait(5000));

    ASSERT_TRUE(ready.wait(kEngineWaitMs)) << "the report window's process did not come up";
    process->showReport(page, {});
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(kEngineWaitMs));
    EXPECT_EQ(loaded.first().first().toString(), page);
    EXPECT_TRUE(previewOpening.count() > 0 || previewOpening.wait(10000));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(process->processId(), pid) << "the process is reused, not started again";

    // The main window's side goes away (the program ends): the report
    // window's process follows by itself, print preview open or not.
    process.reset();
    EXPECT_TRUE(waitUntilEnded(pid, 15000));
    if (processRuns(pid))
        ::kill(pid_t(pid), SIGKILL);
}

TEST(ReportProcess, APageIsHandedBackWhenNoReportWindowComes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = writePage(dir);
    const struct {
        const char* what;
        QString program;
    } cases[] = {
        {"program missing", dir.filePath(QStringLiteral("no-such-program"))},
        {"program ends without connecting", QStringLiteral("/bin/true")},
    };
    for (const auto& c : cases) {
        ReportProcess process(launchOf(c.program));
        process.setTimeouts(5000, 5000);
        QSignalSpy failed(&process, &ReportProcess::failed);
        process.showReport(page, {});
        ASSERT_TRUE(failed.count() > 0 || failed.wait(10000)) << c.what;
        EXPECT_EQ(failed.first().first().toString(), page) << c.what;
        EXPECT_FALSE(process.isRunning()) << c.what;
    }
}

TEST(ReportChannel, AFrameBeyondTheLimitEndsTheConnection)
{
    QLocalServer server;
    ASSERT_TRUE(server.listen(QStringLiteral("quercula-channel-test-%1").arg(QCoreApplication::applicationPid())));
    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    ReportChannel channel(server.nextPendingConnection());
    QSignalSpy closed(&channel, &ReportChannel::closed);
    QSignalSpy received(&channel, &ReportChannel::received);

    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(ReportChannel::maxFrameBytes + 1);
    client.write(frame);
    client.flush();
    EXPECT_TRUE(closed.count() > 0 || closed.wait(5000));
    EXPECT_EQ(received.count(), 0);
    EXPECT_TRUE(channel.isClosed());
}

// A stand-in for the report window's process (a Python script started as
// the program, so it is the process the server lets in): it says it is
// ready, waits for the page, then names other files in its messages and
// ends.
const char* const kHostileWindow = R"(#!/usr/bin/python3
import socket, struct, sys
def text(s):
    data = s.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data
def frame(kind, s):
    payload = struct.pack('>B', kind) + text(s) + struct.pack('>ii', 0, 0) + struct.pack('>iiii', 0, 0, 0, 0) \
        + struct.pack('>iiii', 0, 0, -1, -1) + struct.pack('>Q', 0)
    return struct.pack('>I', len(payload)) + payload
server = sys.argv[sys.argv.index('--report-window') + 1]
s = socket.socket(socket.AF_UNIX)
s.connect(server)
s.sendall(frame(2, ''))
s.recv(4)
for kind, name in ((6, '/etc/passwd-0'), (4, '/etc/hostile.html'), (5, '/etc/hostile.html')):
    s.sendall(frame(kind, name))
s.close()
)";

// The report window's process names files in its messages; the program
// passes on only the page it sent: "failed" with another path offers
// nothing, and the page waited for is the one handed back when the process
// ends.
TEST(ReportProcess, MessagesNamingOtherFilesPassOnOnlyThePageSent)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = writePage(dir);
    const QString program = dir.filePath(QStringLiteral("hostile-window"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kHostileWindow);
    script.close();
    ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    ReportProcess process(launchOf(program));
    process.setTimeouts(10000, 10000);
    QSignalSpy ready(&process, &ReportProcess::ready);
    QSignalSpy loaded(&process, &ReportProcess::loaded);
    QSignalSpy previewOpening(&process, &ReportProcess::previewOpening);
    QSignalSpy failed(&process, &ReportProcess::failed);
    process.warmUp();
    ASSERT_TRUE(ready.count() > 0 || ready.wait(10000));
    process.showReport(page, {});
    ASSERT_TRUE(failed.count() > 0 || failed.wait(10000));
    QTest::qWait(200);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(previewOpening.count(), 0);
    for (const QList<QVariant>& arguments : failed)
        EXPECT_EQ(arguments.first().toString(), page);
}

// The socket's folder is the session's runtime folder only where nobody but
// the user may write into it; otherwise a folder of the program's own.
// Sockets that a killed run left there are removed at the next start.
TEST(ReportProcess, TheSocketLivesInAFolderOfTheUsersOnlyAndKilledRunsLeaveNoSockets)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const std::shared_ptr<void> restore(nullptr, [saved](void*) { qputenv("XDG_RUNTIME_DIR", saved); });
    const auto isPrivateOfOurs = [](const QString& folder) {
        struct stat info {};
        return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
    };

    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(ReportProcess::socketFolder(), runtime.path());
    for (const char* unsafe : {"open to all", "missing", "relative"}) {
        SCOPED_TRACE(unsafe);
        if (std::string(unsafe) == "open to all") {
            ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
        } else {
            qputenv("XDG_RUNTIME_DIR", std::string(unsafe) == "missing" ? QByteArray("/nonexistent/run") : QByteArray("run"));
        }
        const QString folder = ReportProcess::socketFolder();
        EXPECT_NE(folder, runtime.path());
        EXPECT_TRUE(isPrivateOfOurs(folder)) << folder.toStdString();
    }

    // A socket file of a run that is gone (a kill -9; no process has that
    // id), one of a run that still goes on (this one) and a file that is no
    // socket.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto leaveSocket = [&runtime](const QString& name) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime.filePath(name));
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);   // the file stays, as after a kill
        return bound;
    };
    const QString stale = QStringLiteral("quercula-report-%1-00000000000000aa").arg(999999);
    const QString live = QStringLiteral("quercula-report-%1-00000000000000bb").arg(QCoreApplication::applicationPid());
    const QString notSocket = QStringLiteral("quercula-report-999999-00000000000000cc");
    ASSERT_TRUE(leaveSocket(stale));
    ASSERT_TRUE(leaveSocket(live));
    QFile plain(runtime.filePath(notSocket));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    ReportProcess process(launchOf(QStringLiteral("/bin/true")));
    process.setTimeouts(2000, 2000);
    process.warmUp();
    EXPECT_FALSE(QFileInfo::exists(runtime.filePath(stale)));
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(live)));
    EXPECT_TRUE(QFileInfo::exists(runtime.filePath(notSocket)));
    EXPECT_TRUE(process.serverName().startsWith(runtime.path() + QLatin1Char('/'))) << process.serverName().toStdString();
}

}  // namespace
