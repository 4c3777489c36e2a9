#pragma once
// ReportProcess: the report window in a process of its own, seen from the
// program's main process.
//
// The web engine that shows and prints the report needs OpenGL set up in
// its process from the start (Qt's shared contexts), which costs the main
// window's start time and memory it does not need. So the program shows
// the report in a second run of itself, "quercula --report-window NAME",
// which makes the report window (ReportWindow.h) and shows the pages the
// program sends it. That process is started with the first report, or
// beforehand with warmUp (once a report is possible), and is reused for
// every report after: a second report loads into the same window.
//
// The two talk over a local socket (ReportChannel.h) whose server this
// object runs, under a new random name in a folder of the user's only
// (socketFolder), open to the user only; a
// connection is taken only from the process this object started (the
// peer's process id, where the system tells it). The process is started
// detached: nothing here waits for it. It ends by itself when the
// connection closes - when this object is destroyed, or the program ends or
// dies - so the program's exit never waits for it.
//
// The pages passed on by loaded, previewOpening and failed are always ones
// this object sent, from its own record: a message naming any other file is
// ignored.
//
// failed(page) asks the caller to offer the page elsewhere (the desktop's
// browser). It comes when the process says the page cannot be shown, when
// it cannot be started or loaded, when it ends while a page is on the way
// or shown, and when it does not answer a page within answerTimeoutMs
// (then it is killed). A process that ended is started again with the next
// report.

#include "ReportChannel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QLocalServer;
class QTimer;

class ReportProcess : public QObject {
    Q_OBJECT
public:
    struct Launch {
        QString program;             // the program file
        QStringList arguments;       // after --report-window NAME: language, Qt's options, --webEngineArgs last
        QProcessEnvironment environment;
    };

    // Where the program's main window is (ReportMessage's owner fields).
    struct Placement {
        QPoint centre;
        QMargins frame;
        QRect screenArea;
        quint64 window = 0;
    };

    explicit ReportProcess(Launch launch, QObject* parent = nullptr);
    // Closes the connection; the process ends on its own.
    ~ReportProcess() override;

    // Starts the process unless it runs; its report window is made hidden.
    void warmUp();
    // Shows htmlFile in the report window over placement, starting the
    // process when it does not run.
    void showReport(const QString& htmlFile, const Placement& placement);

    // The process runs (started, connected or on its way).
    bool isRunning() const { return m_pid != 0; }
    qint64 processId() const { return m_pid; }
    // The socket's full name; the process gets it on its command line.
    QString serverName() const;

    // The folder of the server's socket on Unix: the session's runtime
    // folder ($XDG_RUNTIME_DIR) when it is a folder of the user's that
    // nobody else may write into, else a folder of the program's own in the
    // temporary folder (quercula-<uid>, made open to the user only, or a new
    // one when that name is someone else's). Sockets that killed runs left
    // there (their process gone) are removed when a server starts.
    static QString socketFolder();

    // How long a started process may take to connect, and a page to be
    // answered (loaded or failed), in ms; tests shorten them.
    void setTimeouts(int connectMs, int answerMs);
    static constexpr int connectTimeoutMs = 30000;
    static constexpr int answerTimeoutMs = 60000;

signals:
    // The report window is made; reports now come quickly.
    void ready();
    void loaded(const QString& htmlFile);
    void previewOpening(const QString& htmlFile);
    // The user closed the report window.
    void hidden();
    // htmlFile cannot be shown in the program.
    void failed(const QString& htmlFile);

private:
    bool start();
    void accept();
    void received(const ReportMessage& message);
    // The process ended, failed to start or connect, or was killed: a page
    // on its way or shown fails.
    void lost();
    void checkStarting();
    void answerOverdue();
    void sendPending();
    // The page this object sent (awaited or shown) that `named` names;
    // empty for any other name.
    QString recordedPage(const QString& named) const;

    Launch m_launch;
    QLocalServer* m_server = nullptr;
    ReportChannel* m_channel = nullptr;
    qint64 m_pid = 0;
    QElapsedTimer m_startClock;
    QTimer* m_startCheck = nullptr;   // while the process has not connected
    QTimer* m_answerTimer = nullptr;  // while a page waits for its answer
    int m_connectTimeoutMs = connectTimeoutMs;

    QString m_pendingPage;            // asked for, not yet sent
    ReportMessage m_pendingShow;
    QString m_awaitedPage;            // sent, not yet answered
    QString m_shownPage;              // loaded and shown (not hidden since)
};
