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
#include <memory>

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

}  // namespace
