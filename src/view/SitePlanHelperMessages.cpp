#include "SitePlanHelperMessages.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#endif

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// A rendering's pixels start at a multiple of this in the payload, so that
// the program's image can use them where they are.
constexpr int kPixelAlignment = 16;
// The longest text in a message (a path, a message for the user).
constexpr qsizetype kLongestText = 16384;

bool isFiniteRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The image formats a rendering comes in.
bool isRenderingFormat(int format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32
           || format == QImage::Format_ARGB32;
}

}  // namespace

QByteArray encodePlanHelperRequest(const SitePlanHelperRequest& request)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << static_cast<quint8>(request.type) << request.plan << request.path << request.page << request.region
        << request.pixelsPerUnit << request.heldFiles;
    return payload;
}

std::optional<SitePlanHelperRequest> decodePlanHelperRequest(const QByteArray& payload)
{
    if (payload.size() > SitePlanHelperRequest::maxFrameBytes)
        return std::nullopt;
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    SitePlanHelperRequest request;
    quint8 type = 0;
    in >> type >> request.plan >> request.path >> request.page >> request.region >> request.pixelsPerUnit
        >> request.heldFiles;
    if (in.status() != QDataStream::Ok || !in.atEnd() || type < quint8(SitePlanHelperRequest::Type::Open)
        || type > quint8(SitePlanHelperRequest::Type::Expect))
        return std::nullopt;
    request.type = static_cast<SitePlanHelperRequest::Type>(type);
    if (request.path.size() > kLongestText || !isFiniteRect(request.region) || !std::isfinite(request.pixelsPerUnit))
        return std::nullopt;
    if (request.type == SitePlanHelperRequest::Type::Open && (request.path.isEmpty() || request.page < 0))
        return std::nullopt;
    if ((request.type == SitePlanHelperRequest::Type::Render || request.type == SitePlanHelperRequest::Type::Expect)
        && !(request.pixelsPerUnit > 0.0))
        return std::nullopt;
    return request;
}

namespace {

#ifdef Q_OS_LINUX
// The pixels of the memory file, size bytes of it mapped; null when it is
// no sealed memory file that holds them. Closes file.
const uchar* mapShared(int file, qint64 size)
{
    struct stat status {};
    const int seals = ::fcntl(file, F_GET_SEALS);
    const void* mapped = MAP_FAILED;
    if (seals >= 0 && (seals & F_SEAL_SHRINK) && ::fstat(file, &status) == 0 && qint64(status.st_size) >= size)
        mapped = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED | MAP_POPULATE, file, 0);
    ::close(file);
    return mapped == MAP_FAILED ? nullptr : static_cast<const uchar*>(mapped);
}
#endif

// The image as it is sent: in a rendering format.
QImage sendable(const QImage& image)
{
    if (!image.isNull() && !isRenderingFormat(image.format()))
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

}  // namespace

int newSharedPixels(qint64 capacity)
{
#ifdef Q_OS_LINUX
    const int file = ::memfd_create("quercula-plan", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0)
        return -1;
    if (::ftruncate(file, off_t(capacity)) != 0
        || ::fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        ::close(file);
        return -1;
    }
    return file;
#else
    Q_UNUSED(capacity);
    return -1;
#endif
}

bool writeSharedPixels(int file, const QImage& image)
{
#ifdef Q_OS_LINUX
    const QImage sent = sendable(image);
    const qint64 size = qint64(sent.bytesPerLine()) * sent.height();
    struct stat status {};
    if (sent.isNull() || ::fstat(file, &status) != 0 || qint64(status.st_size) < size)
        return false;
    void* mapped = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file, 0);
    if (mapped == MAP_FAILED)
        return false;
    std::memcpy(mapped, sent.constBits(), size_t(size));
    ::munmap(mapped, size_t(size));
    return true;
#else
    Q_UNUSED(file);
    Q_UNUSED(image);
    return false;
#endif
}

QByteArray encodePlanHelperReply(const SitePlanHelperReply& reply, bool pixelsApart)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << static_cast<quint8>(reply.type) << reply.plan << reply.size << reply.pageCount << reply.pdf
        << reply.nativePixelsPerUnit << reply.planToImage << reply.error << reply.file;
    const QImage image = sendable(reply.image);
    const qint32 width = image.width();
    const qint32 height = image.height();
    const qint32 bytesPerLine = image.isNull() ? 0 : qint32(image.bytesPerLine());
    const bool apart = pixelsApart && !image.isNull();
    out << width << height << qint32(image.format()) << bytesPerLine << quint8(apart ? 1 : 0);
    // Padding up to the pixels' alignment (counted in its first byte).
    const int padding = kPixelAlignment - int(payload.size() % kPixelAlignment);
    payload.append(char(padding));
    payload.append(QByteArray(padding - 1, '\0'));
    if (!image.isNull() && !apart)
        payload.append(reinterpret_cast<const char*>(image.constBits()), qsizetype(bytesPerLine) * height);
    return payload;
}

std::optional<SitePlanHelperReply> decodePlanHelperReply(const QByteArray& payload, int pixelsFile,
                                                     std::function<void(qint32 file)> released)
{
    // The memory file is this function's to close, whatever comes.
    struct Closer {
        int file;
        ~Closer()
        {
#ifdef Q_OS_UNIX
            if (file >= 0)
                ::close(file);
#endif
        }
    } closer{pixelsFile};
    if (payload.size() > SitePlanHelperReply::maxFrameBytes)
        return std::nullopt;
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    SitePlanHelperReply reply;
    quint8 type = 0;
    quint8 shared = 0;
    qint32 width = 0, height = 0, format = 0, bytesPerLine = 0;
    in >> type >> reply.plan >> reply.size >> reply.pageCount >> reply.pdf >> reply.nativePixelsPerUnit
        >> reply.planToImage >> reply.error >> reply.file >> width >> height >> format >> bytesPerLine >> shared;
    if (in.status() != QDataStream::Ok || type < quint8(SitePlanHelperReply::Type::Opened)
        || type > quint8(SitePlanHelperReply::Type::Failed) || reply.error.size() > kLongestText || shared > 1
        || reply.file < -1 || reply.file >= 32 || (reply.file >= 0 && !shared))
        return std::nullopt;
    reply.type = static_cast<SitePlanHelperReply::Type>(type);
    const qint64 fields = in.device()->pos();
    const int padding = fields < payload.size() ? static_cast<unsigned char>(payload.at(fields)) : 0;
    const qint64 pixels = fields + padding;
    if (padding < 1 || padding > kPixelAlignment || pixels % kPixelAlignment != 0 || pixels > payload.size())
        return std::nullopt;
    if (width == 0 && height == 0) {
        if (pixels != payload.size() || shared)
            return std::nullopt;
        return reply;
    }
    const qint64 bytes = qint64(bytesPerLine) * height;
    if (width <= 0 || height <= 0 || !isRenderingFormat(format) || bytesPerLine < qint64(width) * 4
        || bytesPerLine % 4 != 0 || bytes > SitePlanHelperReply::maxFrameBytes
        || payload.size() - pixels != (shared ? 0 : bytes))
        return std::nullopt;
    if (shared) {
#ifdef Q_OS_LINUX
        if (closer.file < 0)
            return std::nullopt;
        const uchar* mapped = mapShared(std::exchange(closer.file, -1), bytes);
        if (!mapped)
            return std::nullopt;
        // The image keeps the mapping.
        struct Mapping {
            const uchar* data;
            qint64 size;
            std::function<void(qint32)> released;
            qint32 file;
        };
        auto* kept = new Mapping{mapped, bytes, std::move(released), reply.file};
        reply.image = QImage(mapped, width, height, bytesPerLine, static_cast<QImage::Format>(format),
                             [](void* info) {
                                 auto* m = static_cast<Mapping*>(info);
                                 ::munmap(const_cast<uchar*>(m->data), size_t(m->size));
                                 if (m->released)
                                     m->released(m->file);
                                 delete m;
                             },
                             kept);
        if (reply.image.isNull()) {
            ::munmap(const_cast<uchar*>(mapped), size_t(bytes));
            delete kept;
            return std::nullopt;
        }
        return reply;
#else
        return std::nullopt;
#endif
    }
    // The image keeps the payload, whose pixels it uses in place.
    auto* kept = new QByteArray(payload);
    reply.image = QImage(reinterpret_cast<const uchar*>(kept->constData() + pixels), width, height, bytesPerLine,
                         static_cast<QImage::Format>(format), [](void* info) { delete static_cast<QByteArray*>(info); },
                         kept);
    if (reply.image.isNull()) {
        delete kept;
        return std::nullopt;
    }
    return reply;
}

#ifdef Q_OS_UNIX

namespace {

// Reads exactly size bytes; false when the other end closes, on an error or
// at the deadline (*timedOut then).
bool readExactly(int fd, char* data, qint64 size, const QDeadlineTimer& deadline, bool* timedOut, int* passed)
{
    while (size > 0) {
        pollfd waiting{fd, POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            *timedOut = true;
            return false;
        }
        const int ready = ::poll(&waiting, 1, left < 0 ? -1 : int(std::min<qint64>(left, 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        iovec part{data, size_t(std::min<qint64>(size, 1 << 30))};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Descriptors that came along: the first is kept where asked for,
        // any other closed.
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
                continue;
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int received = -1;
                std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof received);
                if (passed && *passed < 0)
                    *passed = received;
                else
                    ::close(received);
            }
        }
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

}  // namespace

FrameResult readFrame(int fd, qint64 maxBytes, QByteArray* payload, qint64 deadlineMs, int* passed)
{
    if (passed)
        *passed = -1;
    // A descriptor that came with a frame that is not taken is closed.
    const auto drop = [passed] {
        if (passed && *passed >= 0) {
            ::close(*passed);
            *passed = -1;
        }
    };
    const QDeadlineTimer deadline(deadlineMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                 : QDeadlineTimer(deadlineMs));
    bool timedOut = false;
    quint32 size = 0;
    if (!readExactly(fd, reinterpret_cast<char*>(&size), sizeof size, deadline, &timedOut, passed)) {
        drop();
        return timedOut ? FrameResult::TimedOut : FrameResult::Closed;
    }
    size = qFromBigEndian(size);
    if (qint64(size) > maxBytes) {
        drop();
        return FrameResult::TooLong;
    }
    payload->resize(qsizetype(size));
    if (!readExactly(fd, payload->data(), size, deadline, &timedOut, passed)) {
        drop();
        return timedOut ? FrameResult::TimedOut : FrameResult::Closed;
    }
    return FrameResult::Ok;
}

bool writeFrame(int fd, const QByteArray& payload, int pass)
{
    const quint32 size = qToBigEndian(static_cast<quint32>(payload.size()));
    const char* parts[] = {reinterpret_cast<const char*>(&size), payload.constData()};
    const qint64 sizes[] = {qint64(sizeof size), payload.size()};
    for (int i = 0; i < 2; ++i) {
        const char* data = parts[i];
        qint64 left = sizes[i];
        while (left > 0) {
            iovec part{const_cast<char*>(data), size_t(std::min<qint64>(left, 1 << 30))};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            // The descriptor goes with the frame's first bytes.
            if (pass >= 0) {
                message.msg_control = control;
                message.msg_controllen = sizeof control;
                cmsghdr* c = CMSG_FIRSTHDR(&message);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(sizeof(int));
                std::memcpy(CMSG_DATA(c), &pass, sizeof pass);
            }
            // No SIGPIPE when the other end has gone.
            const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            pass = -1;
            data += sent;
            left -= sent;
        }
    }
    return true;
}

#else

FrameResult readFrame(int, qint64, QByteArray*, qint64, int*)
{
    return FrameResult::Closed;
}

bool writeFrame(int, const QByteArray&, int)
{
    return false;
}

#endif
