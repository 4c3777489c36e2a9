#pragma once
// The messages between the program and its plan helper (SitePlanHelper.h), the
// process that opens and renders site plans for it.
//
// Each message is one frame: its length (32 bits, big-endian) and a
// QDataStream of the message's fields. A rendering's pixels, row by row
// (bytesPerLine each), come in a memory file passed with the frame (Linux's
// memfd, sealed against shrinking, so that the program's mapping of it
// stays whole), or, where none can be made, raw after the fields in the
// same frame. A frame longer than its side's limit, or one whose fields
// cannot be read, ends the connection.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>

struct SitePlanHelperRequest {
    enum class Type : quint8 {
        Open = 1,   // open page `page` of the plan file `path` as plan `plan`
        Render,     // render `region` (plan units) of plan `plan` at pixelsPerUnit
        Close,      // close plan `plan`; no answer
        Expect,     // the next renderings of plan `plan` lie in `region` at pixelsPerUnit; no answer
    };
    Type type = Type::Open;
    quint32 plan = 0;
    QString path;
    qint32 page = 0;
    QRectF region;
    double pixelsPerUnit = 0.0;
    // Render: the helper's memory files (by number, bit n for file n) whose
    // renderings the program still holds; the helper does not write there.
    quint32 heldFiles = 0;

    // The longest request the helper reads.
    static constexpr qint64 maxFrameBytes = 1 << 16;
};

// The answer to an Open or a Render request.
struct SitePlanHelperReply {
    enum class Type : quint8 {
        Opened = 1,   // the plan is open: size, pageCount, pdf, nativePixelsPerUnit
        Rendered,     // image and planToImage (image null: nothing to render there)
        Failed,       // error says why, for the user
    };
    Type type = Type::Failed;
    quint32 plan = 0;
    QSizeF size;
    qint32 pageCount = 0;
    bool pdf = false;
    double nativePixelsPerUnit = 0.0;
    QTransform planToImage;
    QImage image;
    QString error;
    // Rendered: the number of the helper's memory file the pixels lie in
    // (below 32), -1 for a file of this answer alone or none.
    qint32 file = -1;

    // The longest answer the program reads: a rendering of 64 megapixels
    // (the program asks for 16 at most) and its fields.
    static constexpr qint64 maxFrameBytes = (qint64(64) << 22) + (1 << 16);
};

// The frame's payload (without its length).
QByteArray encodePlanHelperRequest(const SitePlanHelperRequest& request);
// The request in payload; none when the payload is no such request.
std::optional<SitePlanHelperRequest> decodePlanHelperRequest(const QByteArray& payload);

// pixelsApart: the rendering's pixels are not put in the payload; they go
// in a memory file sent with the frame (writeSharedPixels).
QByteArray encodePlanHelperReply(const SitePlanHelperReply& reply, bool pixelsApart = false);
// pixelsFile: the memory file that came with the frame (-1 for none); it
// is closed here. released(reply's file) runs once the image of pixels in
// such a file is gone (its last copy destroyed).
std::optional<SitePlanHelperReply> decodePlanHelperReply(const QByteArray& payload, int pixelsFile = -1,
                                                     std::function<void(qint32 file)> released = {});

// A memory file for renderings of up to capacity bytes, sealed at that
// size; -1 when none can be made.
int newSharedPixels(qint64 capacity);
// Copies the image's pixels (a rendering format, as encodePlanHelperReply
// sends them) into the start of the memory file; false when they do not fit.
bool writeSharedPixels(int file, const QImage& image);
// Renderings this small come in the payload: a memory file would cost more.
inline constexpr qint64 smallestSharedPixels = qint64(1) << 20;

// Blocking frame transfer over a connected stream socket. readFrame waits
// until deadlineMs (a QDeadlineTimer's clock; -1: for ever) and gives up
// there; both give up when the other end closes.
enum class FrameResult { Ok, Closed, TimedOut, TooLong };
// A descriptor passed with the frame is stored in *passed (-1 for none),
// or closed when passed is null.
FrameResult readFrame(int fd, qint64 maxBytes, QByteArray* payload, qint64 deadlineMs = -1, int* passed = nullptr);
// Passes the descriptor pass (-1: none) with the frame.
bool writeFrame(int fd, const QByteArray& payload, int pass = -1);
