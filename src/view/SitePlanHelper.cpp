#include "SitePlanHelper.h"

#include "view/SitePlanHelperMessages.h"
#include "view/SitePlanSource.h"

#include "lng/Lng.h"
#include "lng/Messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QUERCULA_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUERCULA_ADDRESS_SANITIZER
#endif
#endif

namespace {

const char kHelperOption[] = "--plan-helper";
// The helper's exit code when an allocation failed.
constexpr int kOutOfMemoryExit = 86;
// The socket's number in the helper.
constexpr int kHelperSocket = 3;
// The helper's memory files for renderings: so many, of this size (the
// largest rendering the program asks for, 16 megapixels, and some more).
// The program holds a rendering only while it draws it, or while the points
// dialog shows it: two files are written again and again, and their pages
// (what they hold at most) stay the helper's while it runs.
constexpr std::size_t kSharedFiles = 2;
constexpr qint64 kSharedPixelsCapacity = qint64(80) << 20;

SitePlanHelperLimits& limits()
{
    static SitePlanHelperLimits value;
    return value;
}

bool& enabled()
{
    static bool value = false;
    return value;
}

#ifdef Q_OS_LINUX

// ---- The helper -------------------------------------------------------------------

// Answers the program's requests on fd until it closes the connection.
int servePlans(int fd)
{
    struct OpenSitePlan {
        QString path;
        std::unique_ptr<SitePlanSource> source;
    };
    std::map<quint32, OpenSitePlan> plans;
    // Memory files for the renderings, written again once the program no
    // longer holds what they hold (so their pages are there already).
    std::vector<int> files;
    const OpenSitePlan* rendered = nullptr;
    quint32 held = 0;
    for (;;) {
        QByteArray payload;
        if (readFrame(fd, SitePlanHelperRequest::maxFrameBytes, &payload) != FrameResult::Ok)
            return 0;
        const std::optional<SitePlanHelperRequest> request = decodePlanHelperRequest(payload);
        if (!request)
            return 1;
        SitePlanHelperReply reply;
        reply.plan = request->plan;
        rendered = nullptr;
        held = request->heldFiles;
        switch (request->type) {
        case SitePlanHelperRequest::Type::Close:
            plans.erase(request->plan);
            continue;
        case SitePlanHelperRequest::Type::Expect:
            if (const auto found = plans.find(request->plan); found != plans.end())
                found->second.source->expect(request->region, request->pixelsPerUnit);
            continue;
        case SitePlanHelperRequest::Type::Open: {
            plans.erase(request->plan);
            SitePlanOpenResult opened = openLocalPlanSource(request->path, request->page);
            if (opened.source) {
                reply.type = SitePlanHelperReply::Type::Opened;
                reply.size = opened.source->size();
                reply.pageCount = opened.source->pageCount();
                reply.pdf = opened.source->isPdf();
                reply.nativePixelsPerUnit = opened.source->nativePixelsPerUnit();
                plans[request->plan] = OpenSitePlan{request->path, std::move(opened.source)};
            } else {
                reply.error = opened.error;
            }
            break;
        }
        case SitePlanHelperRequest::Type::Render: {
            const auto found = plans.find(request->plan);
            if (found == plans.end())
                return 1;
            rendered = &found->second;
            SitePlanSource& source = *rendered->source;
            QString error;
            SitePlanRendering rendering = source.render(request->region, request->pixelsPerUnit, &error);
            // Nothing rendered of a part of the page: the plan cannot be drawn.
            const QRectF page(QPointF(0, 0), source.size());
            if (rendering.image.isNull() && error.isEmpty() && !(request->region & page).isEmpty())
                error = planNotReadableMessage(rendered->path);
            if (rendering.image.isNull() && !error.isEmpty()) {
                reply.error = error;
            } else {
                reply.type = SitePlanHelperReply::Type::Rendered;
                reply.image = std::move(rendering.image);
                reply.planToImage = rendering.planToImage;
            }
            break;
        }
        }
        // A larger rendering goes in a memory file the program does not
        // hold, or in one of its own where all are held.
        const qint64 bytes = qint64(reply.image.bytesPerLine()) * reply.image.height();
        int pixels = -1;
        bool ownFile = false;
        if (!reply.image.isNull() && bytes >= smallestSharedPixels) {
            for (int i = 0; i < int(files.size()) && pixels < 0; ++i) {
                if (!(held & (1u << i)) && bytes <= kSharedPixelsCapacity) {
                    pixels = files[i];
                    reply.file = i;
                }
            }
            if (pixels < 0 && files.size() < kSharedFiles && bytes <= kSharedPixelsCapacity) {
                pixels = newSharedPixels(kSharedPixelsCapacity);
                if (pixels >= 0) {
                    reply.file = int(files.size());
                    files.push_back(pixels);
                }
            }
            if (pixels < 0) {
                pixels = newSharedPixels(bytes);
                ownFile = pixels >= 0;
                reply.file = -1;
            }
            if (pixels >= 0 && !writeSharedPixels(pixels, reply.image)) {
                if (ownFile)
                    ::close(pixels);
                pixels = -1;
                ownFile = false;
                reply.file = -1;
            }
        }
        const QByteArray answer = encodePlanHelperReply(reply, pixels >= 0);
        const bool sent = writeFrame(fd, answer, pixels);
        if (ownFile)
            ::close(pixels);
        if (!sent)
            return 0;
    }
}

// ---- The program's side -----------------------------------------------------------

// The running helper, one request at a time.
class HelperClient {
public:
    enum class Outcome { Answered, TimedOut, OutOfMemory, Ended };

    static HelperClient& instance()
    {
        static HelperClient client;
        return client;
    }

    ~HelperClient() { stop(); }

    // Sends request and waits timeoutMs for its answer (none for Close),
    // starting the helper when none runs. A helper that does not answer in
    // time, or answers nonsense, is killed.
    Outcome exchange(const SitePlanHelperRequest& request, int timeoutMs, SitePlanHelperReply* reply)
    {
        QMutexLocker lock(&m_mutex);
        // The helper writes its messages in the language it was started in.
        if (m_pid != 0 && m_language != currentLanguage())
            stop();
        // A helper that ended while it waited (killed from outside) is
        // replaced, not blamed on this plan.
        if (m_pid != 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            ::close(m_fd);
            m_fd = -1;
            m_pid = 0;
        }
        // Nothing to close in a helper that has ended.
        const bool unanswered =
            request.type == SitePlanHelperRequest::Type::Close || request.type == SitePlanHelperRequest::Type::Expect;
        if (m_pid == 0 && unanswered)
            return Outcome::Answered;
        if (m_pid == 0 && !start())
            return Outcome::Ended;
        SitePlanHelperRequest sent = request;
        sent.heldFiles = m_held->load();
        if (!writeFrame(m_fd, encodePlanHelperRequest(sent)))
            return ended();
        if (unanswered)
            return Outcome::Answered;
        QByteArray payload;
        int pixels = -1;
        switch (readFrame(m_fd, SitePlanHelperReply::maxFrameBytes, &payload, timeoutMs, &pixels)) {
        case FrameResult::Ok:
            break;
        case FrameResult::TimedOut:
            stop();
            return Outcome::TimedOut;
        case FrameResult::Closed:
            return ended();
        case FrameResult::TooLong:
            stop();
            return Outcome::Ended;
        }
        // The helper's memory file of a rendering is the program's until
        // the rendering is gone.
        const std::shared_ptr<std::atomic<quint32>> held = m_held;
        std::optional<SitePlanHelperReply> answer = decodePlanHelperReply(payload, pixels, [held](qint32 file) {
            if (file >= 0)
                held->fetch_and(~(1u << file));
        });
        if (answer && answer->file >= 0 && !answer->image.isNull())
            held->fetch_or(1u << answer->file);
        if (!answer || answer->plan != request.plan
            || (request.type == SitePlanHelperRequest::Type::Open && answer->type == SitePlanHelperReply::Type::Rendered)
            || (request.type == SitePlanHelperRequest::Type::Render && answer->type == SitePlanHelperReply::Type::Opened)) {
            stop();
            return Outcome::Ended;
        }
        *reply = std::move(*answer);
        return Outcome::Answered;
    }

    // Closes a plan of the running helper (nothing when that helper ended).
    void close(quint32 plan, quint64 generation)
    {
        if (generation != this->generation())
            return;
        SitePlanHelperRequest request;
        request.type = SitePlanHelperRequest::Type::Close;
        request.plan = plan;
        SitePlanHelperReply unused;
        exchange(request, 0, &unused);
    }

    quint32 newPlanNumber()
    {
        QMutexLocker lock(&m_mutex);
        return ++m_lastPlan;
    }
    // Counts the helpers started; a plan opened in another helper must be
    // opened again.
    quint64 generation()
    {
        QMutexLocker lock(&m_mutex);
        return m_pid != 0 ? m_generation : 0;
    }
    // Starts the helper unless it runs; the generation it runs as, 0 when it
    // cannot be started.
    quint64 running()
    {
        QMutexLocker lock(&m_mutex);
        if (m_pid == 0 && !start())
            return 0;
        return m_generation;
    }
    qint64 processId()
    {
        QMutexLocker lock(&m_mutex);
        return m_pid;
    }

    void stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (m_pid != 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        m_pid = 0;
    }

    void stopLocked()
    {
        QMutexLocker lock(&m_mutex);
        stop();
    }

private:
    bool start()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray socket = QByteArray::number(kHelperSocket);
        const QByteArray bytes = QByteArray::number(limits().memoryBytes);
        const QByteArray language = currentLanguage().toUtf8();
        char* arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>(kHelperOption),
                             const_cast<char*>(socket.constData()), const_cast<char*>(bytes.constData()),
                             const_cast<char*>(language.constData()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 leaves the copy open across exec.
        posix_spawn_file_actions_adddup2(&actions, ends[1], kHelperSocket);
        pid_t pid = 0;
        const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (failed != 0) {
            ::close(ends[0]);
            return false;
        }
        m_fd = ends[0];
        m_pid = pid;
        // A new helper has memory files of its own.
        m_held = std::make_shared<std::atomic<quint32>>(0);
        m_language = currentLanguage();
        ++m_generation;
        return true;
    }

    // The helper closed the connection: how it ended.
    Outcome ended()
    {
        ::close(m_fd);
        m_fd = -1;
        int status = 0;
        pid_t waited = 0;
        while ((waited = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
        }
        m_pid = 0;
        if (waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemoryExit)
            return Outcome::OutOfMemory;
        return Outcome::Ended;
    }

    QMutex m_mutex;
    int m_fd = -1;
    pid_t m_pid = 0;
    quint64 m_generation = 0;
    quint32 m_lastPlan = 0;
    QString m_language;
    // The helper's memory files whose renderings the program holds.
    std::shared_ptr<std::atomic<quint32>> m_held = std::make_shared<std::atomic<quint32>>(0);
};

// Why the helper gave up on path.
QString failureMessage(HelperClient::Outcome outcome, const QString& path, int timeoutMs)
{
    switch (outcome) {
    case HelperClient::Outcome::TimedOut:
        return planNotAnsweredMessage(path, timeoutMs);
    case HelperClient::Outcome::OutOfMemory:
        return planNeedsMemoryMessage(path, limits().memoryBytes);
    default:
        return planHelperEndedMessage(path);
    }
}

// A plan opened in the helper. A rendering the helper did not give (it ran
// out of time or memory, or ended) is this plan's answer from then on.
class GuardedSitePlanSource final : public SitePlanSource {
public:
    GuardedSitePlanSource(const QString& path, int page, quint32 plan, quint64 generation, const SitePlanHelperReply& opened)
        : m_path(path), m_page(page), m_plan(plan), m_generation(generation), m_size(opened.size),
          m_pageCount(opened.pageCount), m_pdf(opened.pdf), m_native(opened.nativePixelsPerUnit)
    {
    }
    ~GuardedSitePlanSource() override { HelperClient::instance().close(m_plan, m_generation); }

    QSizeF size() const override { return m_size; }
    int pageCount() const override { return m_pageCount; }
    bool isPdf() const override { return m_pdf; }
    double nativePixelsPerUnit() const override { return m_native; }

    SitePlanRendering render(const QRectF& region, double pixelsPerUnit, QString* error) override
    {
        if (m_failure.isEmpty() && !(pixelsPerUnit > 0.0))
            return {};
        HelperClient& client = HelperClient::instance();
        if (m_failure.isEmpty() && client.generation() != m_generation)
            reopen();
        if (!m_failure.isEmpty()) {
            if (error)
                *error = m_failure;
            return {};
        }
        SitePlanHelperRequest request;
        request.type = SitePlanHelperRequest::Type::Render;
        request.plan = m_plan;
        request.region = region;
        request.pixelsPerUnit = pixelsPerUnit;
        SitePlanHelperReply reply;
        const int timeout = limits().renderTimeoutMs;
        const HelperClient::Outcome outcome = client.exchange(request, timeout, &reply);
        if (outcome != HelperClient::Outcome::Answered) {
            m_failure = failureMessage(outcome, m_path, timeout);
            if (error)
                *error = m_failure;
            return {};
        }
        if (reply.type == SitePlanHelperReply::Type::Failed) {
            if (error)
                *error = reply.error;
            return {};
        }
        return SitePlanRendering{std::move(reply.image), reply.planToImage};
    }

    // Told to the helper, which answers the renderings that follow; one
    // opened in another helper since is not told.
    void expect(const QRectF& region, double pixelsPerUnit) override
    {
        HelperClient& client = HelperClient::instance();
        if (!m_failure.isEmpty() || client.generation() != m_generation || !(pixelsPerUnit > 0.0))
            return;
        SitePlanHelperRequest request;
        request.type = SitePlanHelperRequest::Type::Expect;
        request.plan = m_plan;
        request.region = region;
        request.pixelsPerUnit = pixelsPerUnit;
        SitePlanHelperReply unused;
        client.exchange(request, 0, &unused);
    }

private:
    // The helper this plan was opened in has ended: the plan is opened in
    // the next one.
    void reopen()
    {
        HelperClient& client = HelperClient::instance();
        m_generation = client.running();
        if (m_generation == 0) {
            m_failure = planHelperEndedMessage(m_path);
            return;
        }
        SitePlanHelperRequest request;
        request.type = SitePlanHelperRequest::Type::Open;
        request.plan = m_plan;
        request.path = m_path;
        request.page = m_page;
        SitePlanHelperReply reply;
        const int timeout = limits().openTimeoutMs;
        const HelperClient::Outcome outcome = client.exchange(request, timeout, &reply);
        if (outcome != HelperClient::Outcome::Answered)
            m_failure = failureMessage(outcome, m_path, timeout);
        else if (reply.type != SitePlanHelperReply::Type::Opened)
            m_failure = reply.error.isEmpty() ? planNotReadableMessage(m_path) : reply.error;
        else if (reply.size != m_size || reply.pdf != m_pdf)
            m_failure = planNotReadableMessage(m_path);   // the file changed meanwhile
    }

    QString m_path;
    int m_page = 0;
    quint32 m_plan = 0;
    quint64 m_generation = 0;
    QSizeF m_size;
    int m_pageCount = 1;
    bool m_pdf = false;
    double m_native = 1.0;
    QString m_failure;
};

#endif  // Q_OS_LINUX

}  // namespace

int runPlanHelperIfAsked(int argc, char** argv)
{
    if (argc < 5 || std::strcmp(argv[1], kHelperOption) != 0)
        return -1;
#ifdef Q_OS_LINUX
    // Ends with the program, whatever way the program ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = std::atoi(argv[2]);
    const qint64 bytes = std::atoll(argv[3]);
    if (fd != kHelperSocket || bytes <= 0)
        return 2;
    limits().memoryBytes = bytes;
#ifndef QUERCULA_ADDRESS_SANITIZER
    // (AddressSanitizer's shadow memory alone takes terabytes of address
    // space: a build with it runs the helper without the limit.)
    const rlimit addressSpace{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_AS, &addressSpace);
#endif
    // Few arenas: each thread's own would reserve 64 MB of the address space.
    ::mallopt(M_ARENA_MAX, 2);
    // An allocation that fails ends the helper with a code the program reads
    // as "out of memory", rather than an exception through Qt PDF's code.
    std::set_new_handler([] { ::_exit(kOutOfMemoryExit); });
    QCoreApplication app(argc, argv);
    setCurrentLanguage(QString::fromUtf8(argv[4]));
    reloadLanguageTable();
    return servePlans(fd);
#else
    return 2;
#endif
}

void enablePlanHelper(bool on)
{
#ifdef Q_OS_LINUX
    enabled() = on;
#else
    Q_UNUSED(on);
#endif
}

bool planHelperMemoryLimited()
{
#if defined(Q_OS_LINUX) && !defined(QUERCULA_ADDRESS_SANITIZER)
    return true;
#else
    return false;
#endif
}

bool planHelperEnabled()
{
    return enabled();
}

SitePlanHelperLimits planHelperLimits()
{
    return limits();
}

void setPlanHelperLimits(const SitePlanHelperLimits& newLimits)
{
    stopPlanHelper();
    limits() = newLimits;
}

void stopPlanHelper()
{
#ifdef Q_OS_LINUX
    HelperClient::instance().stopLocked();
#endif
}

qint64 planHelperProcessId()
{
#ifdef Q_OS_LINUX
    return HelperClient::instance().processId();
#else
    return 0;
#endif
}

std::unique_ptr<SitePlanSource> openGuardedPlanSource(const QString& path, int page, QString* error)
{
#ifdef Q_OS_LINUX
    HelperClient& client = HelperClient::instance();
    const quint32 plan = client.newPlanNumber();
    SitePlanHelperRequest request;
    request.type = SitePlanHelperRequest::Type::Open;
    request.plan = plan;
    request.path = path;
    request.page = page;
    SitePlanHelperReply reply;
    const int timeout = limits().openTimeoutMs;
    const HelperClient::Outcome outcome = client.exchange(request, timeout, &reply);
    if (outcome != HelperClient::Outcome::Answered) {
        if (error)
            *error = failureMessage(outcome, path, timeout);
        return nullptr;
    }
    if (reply.type != SitePlanHelperReply::Type::Opened) {
        if (error)
            *error = reply.error.isEmpty() ? planNotReadableMessage(path) : reply.error;
        return nullptr;
    }
    return std::make_unique<GuardedSitePlanSource>(path, page, plan, client.generation(), reply);
#else
    SitePlanOpenResult opened = openLocalPlanSource(path, page);
    if (error)
        *error = opened.error;
    return std::move(opened.source);
#endif
}
