#include "ReportProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <cstdlib>
#include <csignal>
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// How often a started process that has not connected yet is looked at.
constexpr int kStartCheckMs = 200;

#if defined(Q_OS_UNIX)
// A folder only the user may change: a folder (a link to one only where
// followLinks) of the user's that nobody else may write into.
bool privateFolder(const QString& path, bool followLinks)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
#endif

// The prefix of the servers' names; the process id and a random number
// follow.
const QLatin1String kServerPrefix("quercula-report-");

// A new name for the server. On Unix the socket is a file, in
// ReportProcess::socketFolder(); Windows keeps named pipes apart from files.
QString newServerName()
{
    const quint64 value = QRandomGenerator::system()->generate64();
    const QString name = kServerPrefix + QStringLiteral("%1-%2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(value, 16, 16, QLatin1Char('0'));
#if defined(Q_OS_UNIX)
    const QString folder = ReportProcess::socketFolder();
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
#else
    return name;
#endif
}

// The process still runs. A process that ended but was not yet reaped by
// whoever adopted it (it was started detached) counts as ended.
bool processRuns(qint64 pid)
{
#if defined(Q_OS_LINUX)
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    const char state = name >= 0 && name + 2 < text.size() ? text.at(name + 2) : 'X';
    return state != 'Z' && state != 'X';
#elif defined(Q_OS_WIN)
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

void killProcess(qint64 pid)
{
#if defined(Q_OS_WIN)
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    ::kill(pid_t(pid), SIGKILL);
#endif
}

// Removes the sockets that earlier runs left in folder when they were
// killed (a kill -9 leaves the file): our servers' names whose process is
// gone, sockets of the user's only.
void removeStaleSockets(const QString& folder)
{
#if defined(Q_OS_UNIX)
    if (folder.isEmpty())
        return;
    const QStringList names = QDir(folder).entryList({kServerPrefix + QLatin1Char('*')}, QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.mid(kServerPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid() || processRuns(pid))
            continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == geteuid())
            ::unlink(path.constData());
    }
#else
    Q_UNUSED(folder);
#endif
}

// The connection comes from process pid. Where the system does not tell a
// socket's process, the user is checked (the socket is the user's only).
bool peerIsProcess(const QLocalSocket& socket, qint64 pid)
{
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.pid == pid && credentials.uid == geteuid();
#elif defined(Q_OS_WIN)
    ULONG client = 0;
    return GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &client)
        && qint64(client) == pid;
#elif defined(Q_OS_UNIX)
    Q_UNUSED(pid);
    uid_t user = 0;
    gid_t group = 0;
    return getpeereid(int(socket.socketDescriptor()), &user, &group) == 0 && user == geteuid();
#else
    Q_UNUSED(socket);
    Q_UNUSED(pid);
    return true;
#endif
}

// Lets the report window's process bring its window to the front: Windows
// allows that only to processes the foreground process names.
void allowToComeForward(qint64 pid)
{
#if defined(Q_OS_WIN)
    AllowSetForegroundWindow(DWORD(pid));
#else
    Q_UNUSED(pid);
#endif
}

}  // namespace

QString ReportProcess::socketFolder()
{
#if defined(Q_OS_UNIX)
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && privateFolder(runtime, true))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/quercula-%1").arg(geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (privateFolder(own, false))
        return own;
    // That name is someone else's: a folder of this run's own.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quercula-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
#else
    return {};
#endif
}

ReportProcess::ReportProcess(Launch launch, QObject* parent) : QObject(parent), m_launch(std::move(launch))
{
    m_startCheck = new QTimer(this);
    m_startCheck->setInterval(kStartCheckMs);
    connect(m_startCheck, &QTimer::timeout, this, &ReportProcess::checkStarting);
    m_answerTimer = new QTimer(this);
    m_answerTimer->setSingleShot(true);
    m_answerTimer->setInterval(answerTimeoutMs);
    connect(m_answerTimer, &QTimer::timeout, this, &ReportProcess::answerOverdue);
}

ReportProcess::~ReportProcess()
{
    // The process sees the connection close and ends; a process still
    // starting finds no server and ends as well.
    if (m_channel) {
        m_channel->disconnect(this);
        m_channel->close();
    }
}

void ReportProcess::setTimeouts(int connectMs, int answerMs)
{
    m_connectTimeoutMs = connectMs;
    m_answerTimer->setInterval(answerMs);
}

QString ReportProcess::serverName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void ReportProcess::warmUp()
{
    if (!isRunning())
        start();
}

void ReportProcess::showReport(const QString& htmlFile, const Placement& placement)
{
    m_pendingPage = htmlFile;
    m_pendingShow = ReportMessage{};
    m_pendingShow.type = ReportMessage::Type::Show;
    m_pendingShow.text = htmlFile;
    m_pendingShow.ownerCentre = placement.centre;
    m_pendingShow.ownerFrame = placement.frame;
    m_pendingShow.ownerScreenArea = placement.screenArea;
    m_pendingShow.ownerWindow = placement.window;
    if (m_channel) {
        sendPending();
        return;
    }
    if (!isRunning() && !start()) {
        m_pendingPage.clear();
        emit failed(htmlFile);
        return;
    }
    // Sent once the process has connected; answered in time or given up.
    m_answerTimer->start();
}

bool ReportProcess::start()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &ReportProcess::accept);
        const QString name = newServerName();
        removeStaleSockets(QFileInfo(name).isAbsolute() ? QFileInfo(name).absolutePath() : QString());
        if (!m_server->listen(name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    QProcess process;
    process.setProgram(m_launch.program);
    process.setArguments(QStringList{QStringLiteral("--report-window"), serverName()} + m_launch.arguments);
    process.setProcessEnvironment(m_launch.environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return false;
    m_pid = pid;
    m_startClock.start();
    m_startCheck->start();
    return true;
}

void ReportProcess::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_channel || m_pid == 0 || !peerIsProcess(*socket, m_pid)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_startCheck->stop();
        m_channel = new ReportChannel(socket, this);
        connect(m_channel, &ReportChannel::received, this, &ReportProcess::received);
        connect(m_channel, &ReportChannel::closed, this, &ReportProcess::lost);
        if (!m_pendingPage.isEmpty())
            sendPending();
    }
}

void ReportProcess::sendPending()
{
    allowToComeForward(m_pid);
    m_channel->send(m_pendingShow);
    m_awaitedPage = m_pendingPage;
    m_pendingPage.clear();
    m_answerTimer->start();
}

void ReportProcess::received(const ReportMessage& message)
{
    switch (message.type) {
    case ReportMessage::Type::Ready:
        emit ready();
        break;
    case ReportMessage::Type::Unavailable:
        // The process ends after saying so.
        lost();
        break;
    // The page named in a message only picks one of the pages this object
    // asked for: the page passed on is always this object's own record of
    // it, so a message can never make the program offer another file.
    case ReportMessage::Type::Loaded: {
        const QString page = recordedPage(message.text);
        if (page.isEmpty())
            break;
        if (page == m_awaitedPage) {
            m_answerTimer->stop();
            m_awaitedPage.clear();
        }
        m_shownPage = page;
        emit loaded(page);
        break;
    }
    case ReportMessage::Type::PreviewOpening: {
        const QString page = recordedPage(message.text);
        if (!page.isEmpty())
            emit previewOpening(page);
        break;
    }
    case ReportMessage::Type::Failed: {
        const QString page = recordedPage(message.text);
        if (page.isEmpty())
            break;
        if (page == m_awaitedPage) {
            m_answerTimer->stop();
            m_awaitedPage.clear();
        }
        m_shownPage.clear();
        emit failed(page);
        break;
    }
    case ReportMessage::Type::Hidden:
        m_shownPage.clear();
        emit hidden();
        break;
    case ReportMessage::Type::Show:
        break;
    }
}

QString ReportProcess::recordedPage(const QString& named) const
{
    if (!m_awaitedPage.isEmpty() && named == m_awaitedPage)
        return m_awaitedPage;
    if (!m_shownPage.isEmpty() && named == m_shownPage)
        return m_shownPage;
    return {};
}

void ReportProcess::checkStarting()
{
    if (m_channel || m_pid == 0) {
        m_startCheck->stop();
        return;
    }
    if (!processRuns(m_pid) || m_startClock.elapsed() > m_connectTimeoutMs) {
        killProcess(m_pid);
        lost();
    }
}

void ReportProcess::answerOverdue()
{
    // A process that does not answer is ended; the page goes elsewhere.
    if (m_pid != 0)
        killProcess(m_pid);
    lost();
}

void ReportProcess::lost()
{
    m_startCheck->stop();
    m_answerTimer->stop();
    if (m_channel) {
        m_channel->disconnect(this);
        m_channel->close();
        m_channel->deleteLater();
        m_channel = nullptr;
    }
    m_pid = 0;
    // The one page the user waits for or looks at.
    QString page = m_pendingPage;
    if (page.isEmpty())
        page = m_awaitedPage;
    if (page.isEmpty())
        page = m_shownPage;
    m_pendingPage.clear();
    m_awaitedPage.clear();
    m_shownPage.clear();
    if (!page.isEmpty())
        emit failed(page);
}
