#include "PlanHelperMessages.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QtEndian>

#include <cerrno>
#include <cmath>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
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

QByteArray encodePlanHelperRequest(const PlanHelperRequest& request)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << static_cast<quint8>(request.type) << request.plan << request.path << request.page << request.region
        << request.pixelsPerUnit;
    return payload;
}

std::optional<PlanHelperRequest> decodePlanHelperRequest(const QByteArray& payload)
{
    if (payload.size() > PlanHelperRequest::maxFrameBytes)
        return std::nullopt;
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    PlanHelperRequest request;
    quint8 type = 0;
    in >> type >> request.plan >> request.path >> request.page >> request.region >> request.pixelsPerUnit;
    if (in.status() != QDataStream::Ok || !in.atEnd() || type < quint8(PlanHelperRequest::Type::Open)
        || type > quint8(PlanHelperRequest::Type::Close))
        return std::nullopt;
    request.type = static_cast<PlanHelperRequest::Type>(type);
    if (request.path.size() > kLongestText || !isFiniteRect(request.region) || !std::isfinite(request.pixelsPerUnit))
        return std::nullopt;
    if (request.type == PlanHelperRequest::Type::Open && (request.path.isEmpty() || request.page < 0))
        return std::nullopt;
    if (request.type == PlanHelperRequest::Type::Render && !(request.pixelsPerUnit > 0.0))
        return std::nullopt;
    return request;
}

QByteArray encodePlanHelperReply(const PlanHelperReply& reply)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << static_cast<quint8>(reply.type) << reply.plan << reply.size << reply.pageCount << reply.pdf
        << reply.nativePixelsPerUnit << reply.planToImage << reply.error;
    QImage image = reply.image;
    if (!image.isNull() && !isRenderingFormat(image.format()))
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qint32 width = image.width();
    const qint32 height = image.height();
    const qint32 bytesPerLine = image.isNull() ? 0 : qint32(image.bytesPerLine());
    out << width << height << qint32(image.format()) << bytesPerLine;
    // Padding up to the pixels' alignment (counted in its first byte).
    const int padding = kPixelAlignment - int(payload.size() % kPixelAlignment);
    payload.append(char(padding));
    payload.append(QByteArray(padding - 1, '\0'));
    if (!image.isNull())
        payload.append(reinterpret_cast<const char*>(image.constBits()), qsizetype(bytesPerLine) * height);
    return payload;
}

std::optional<PlanHelperReply> decodePlanHelperReply(const QByteArray& payload)
{
    if (payload.size() > PlanHelperReply::maxFrameBytes)
        return std::nullopt;
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    PlanHelperReply reply;
    quint8 type = 0;
    qint32 width = 0, height = 0, format = 0, bytesPerLine = 0;
    in >> type >> reply.plan >> reply.size >> reply.pageCount >> reply.pdf >> reply.nativePixelsPerUnit
        >> reply.planToImage >> reply.error >> width >> height >> format >> bytesPerLine;
    if (in.status() != QDataStream::Ok || type < quint8(PlanHelperReply::Type::Opened)
        || type > quint8(PlanHelperReply::Type::Failed) || reply.error.size() > kLongestText)
        return std::nullopt;
    reply.type = static_cast<PlanHelperReply::Type>(type);
    const qint64 fields = in.device()->pos();
    const int padding = fields < payload.size() ? static_cast<unsigned char>(payload.at(fields)) : 0;
    const qint64 pixels = fields + padding;
    if (padding < 1 || padding > kPixelAlignment || pixels % kPixelAlignment != 0)
        return std::nullopt;
    if (width == 0 && height == 0) {
        if (pixels != payload.size())
            return std::nullopt;
        return reply;
    }
    if (width <= 0 || height <= 0 || !isRenderingFormat(format) || bytesPerLine < qint64(width) * 4
        || bytesPerLine % 4 != 0 || payload.size() - pixels != qint64(bytesPerLine) * height)
        return std::nullopt;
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
bool readExactly(int fd, char* data, qint64 size, const QDeadlineTimer& deadline, bool* timedOut)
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
        const ssize_t got = ::read(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

}  // namespace

FrameResult readFrame(int fd, qint64 maxBytes, QByteArray* payload, qint64 deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                 : QDeadlineTimer(deadlineMs));
    bool timedOut = false;
    quint32 size = 0;
    if (!readExactly(fd, reinterpret_cast<char*>(&size), sizeof size, deadline, &timedOut))
        return timedOut ? FrameResult::TimedOut : FrameResult::Closed;
    size = qFromBigEndian(size);
    if (qint64(size) > maxBytes)
        return FrameResult::TooLong;
    payload->resize(qsizetype(size));
    if (!readExactly(fd, payload->data(), size, deadline, &timedOut))
        return timedOut ? FrameResult::TimedOut : FrameResult::Closed;
    return FrameResult::Ok;
}

bool writeFrame(int fd, const QByteArray& payload)
{
    const quint32 size = qToBigEndian(static_cast<quint32>(payload.size()));
    const char* parts[] = {reinterpret_cast<const char*>(&size), payload.constData()};
    const qint64 sizes[] = {qint64(sizeof size), payload.size()};
    for (int i = 0; i < 2; ++i) {
        const char* data = parts[i];
        qint64 left = sizes[i];
        while (left > 0) {
            // No SIGPIPE when the other end has gone.
            const ssize_t sent = ::send(fd, data, size_t(std::min<qint64>(left, 1 << 30)), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            data += sent;
            left -= sent;
        }
    }
    return true;
}

#else

FrameResult readFrame(int, qint64, QByteArray*, qint64)
{
    return FrameResult::Closed;
}

bool writeFrame(int, const QByteArray&)
{
    return false;
}

#endif
