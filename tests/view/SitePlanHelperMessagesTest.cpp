// The plan helper's messages: what is written is read back the same, a
// rendering's pixels included; what is no such message is refused; frames
// that are too long, late or cut off end the exchange with their reason.

#include "view/SitePlanHelperMessages.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

SitePlanHelperRequest renderRequest()
{
    SitePlanHelperRequest request;
    request.type = SitePlanHelperRequest::Type::Render;
    request.plan = 7;
    request.region = QRectF(10, 20, 300.5, 400);
    request.pixelsPerUnit = 0.75;
    return request;
}

TEST(SitePlanHelperMessages, RequestsAndRepliesComeBackAsWritten)
{
    SitePlanHelperRequest open;
    open.type = SitePlanHelperRequest::Type::Open;
    open.plan = 3;
    open.path = QStringLiteral("/home/anna/Pläne/site.pdf");
    open.page = 2;
    SitePlanHelperRequest expect = renderRequest();
    expect.type = SitePlanHelperRequest::Type::Expect;
    for (const SitePlanHelperRequest& request : {open, renderRequest(), expect}) {
        const std::optional<SitePlanHelperRequest> read = decodePlanHelperRequest(encodePlanHelperRequest(request));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->type, request.type);
        EXPECT_EQ(read->plan, request.plan);
        EXPECT_EQ(read->path, request.path);
        EXPECT_EQ(read->page, request.page);
        EXPECT_EQ(read->region, request.region);
        EXPECT_EQ(read->pixelsPerUnit, request.pixelsPerUnit);
    }

    SitePlanHelperReply rendered;
    rendered.type = SitePlanHelperReply::Type::Rendered;
    rendered.plan = 7;
    rendered.planToImage = QTransform(2, 0, 0, 2, -4, -6);
    rendered.image = QImage(33, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 33; ++x)
            rendered.image.setPixel(x, y, qRgba(x * 7, y * 40, 90, 255));
    const std::optional<SitePlanHelperReply> read = decodePlanHelperReply(encodePlanHelperReply(rendered));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->planToImage, rendered.planToImage);
    EXPECT_EQ(read->image, rendered.image);
    // Pixels used where they lie in the payload keep their rows aligned.
    EXPECT_EQ(reinterpret_cast<quintptr>(read->image.constBits()) % 4, 0u);

    SitePlanHelperReply opened;
    opened.type = SitePlanHelperReply::Type::Opened;
    opened.size = QSizeF(2384, 3370);
    opened.pageCount = 2;
    opened.pdf = true;
    opened.nativePixelsPerUnit = std::numeric_limits<double>::infinity();
    const std::optional<SitePlanHelperReply> back = decodePlanHelperReply(encodePlanHelperReply(opened));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size, opened.size);
    EXPECT_TRUE(back->pdf);
    EXPECT_TRUE(back->image.isNull());
}

TEST(SitePlanHelperMessages, WhatIsNoRequestIsRefused)
{
    const QByteArray good = encodePlanHelperRequest(renderRequest());
    QByteArray badType = good;
    badType[0] = 9;
    SitePlanHelperRequest infinite = renderRequest();
    infinite.region.setWidth(std::numeric_limits<double>::infinity());
    SitePlanHelperRequest noResolution = renderRequest();
    noResolution.pixelsPerUnit = 0.0;
    SitePlanHelperRequest expectedAtNoResolution = noResolution;
    expectedAtNoResolution.type = SitePlanHelperRequest::Type::Expect;
    SitePlanHelperRequest noPath;
    noPath.type = SitePlanHelperRequest::Type::Open;
    SitePlanHelperRequest negativePage;
    negativePage.path = QStringLiteral("a.pdf");
    negativePage.page = -1;
    const QByteArray refused[] = {
        {},
        good.left(good.size() - 1),
        good + QByteArray(1, '\0'),
        badType,
        encodePlanHelperRequest(infinite),
        encodePlanHelperRequest(noResolution),
        encodePlanHelperRequest(expectedAtNoResolution),
        encodePlanHelperRequest(noPath),
        encodePlanHelperRequest(negativePage),
    };
    for (const QByteArray& bytes : refused)
        EXPECT_FALSE(decodePlanHelperRequest(bytes)) << bytes.toHex().toStdString();

    // A rendering whose pixels do not fill its rows.
    SitePlanHelperReply rendered;
    rendered.type = SitePlanHelperReply::Type::Rendered;
    rendered.image = QImage(4, 4, QImage::Format_RGB32);
    rendered.image.fill(Qt::red);
    const QByteArray reply = encodePlanHelperReply(rendered);
    EXPECT_FALSE(decodePlanHelperReply(reply.left(reply.size() - 1)));
    EXPECT_FALSE(decodePlanHelperReply(reply + QByteArray(16, '\0')));
}

// A rendering's pixels in a memory file passed with the frame, as the helper
// sends them; without the file the reply is refused, and the program is
// told when it no longer holds the image.
TEST(SitePlanHelperMessages, PixelsComeInAMemoryFilePassedWithTheFrame)
{
    SitePlanHelperReply rendered;
    rendered.type = SitePlanHelperReply::Type::Rendered;
    rendered.image = QImage(600, 500, QImage::Format_ARGB32_Premultiplied);
    rendered.image.fill(qRgba(10, 200, 30, 255));
    rendered.file = 2;
    const int pixels = newSharedPixels(qint64(4) << 20);
    ASSERT_GE(pixels, 0);
    ASSERT_TRUE(writeSharedPixels(pixels, rendered.image));
    const QByteArray payload = encodePlanHelperReply(rendered, true);
    EXPECT_LT(payload.size(), 1024);
    EXPECT_FALSE(decodePlanHelperReply(payload));

    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ASSERT_TRUE(writeFrame(ends[0], payload, pixels));
    ::close(pixels);
    QByteArray read;
    int passed = -1;
    ASSERT_EQ(readFrame(ends[1], SitePlanHelperReply::maxFrameBytes, &read, 1000, &passed), FrameResult::Ok);
    ASSERT_GE(passed, 0);
    qint32 released = -1;
    std::optional<SitePlanHelperReply> back = decodePlanHelperReply(read, passed, [&](qint32 file) { released = file; });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, 2);
    EXPECT_EQ(back->image, rendered.image);
    // The file is the helper's again once the image is gone.
    EXPECT_EQ(released, -1);
    back.reset();
    EXPECT_EQ(released, 2);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(SitePlanHelperMessages, FramesEndWithTheirReason)
{
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const QByteArray payload = encodePlanHelperRequest(renderRequest());
    ASSERT_TRUE(writeFrame(ends[0], payload));
    QByteArray read;
    EXPECT_EQ(readFrame(ends[1], SitePlanHelperRequest::maxFrameBytes, &read, 1000), FrameResult::Ok);
    EXPECT_EQ(read, payload);

    // Nothing comes: the deadline ends the wait.
    EXPECT_EQ(readFrame(ends[1], SitePlanHelperRequest::maxFrameBytes, &read, 50), FrameResult::TimedOut);
    // A frame longer than the reader takes is not read.
    QByteArray length(4, '\0');
    qToBigEndian(quint32(SitePlanHelperRequest::maxFrameBytes + 1), length.data());
    ASSERT_EQ(::write(ends[0], length.constData(), 4), 4);
    EXPECT_EQ(readFrame(ends[1], SitePlanHelperRequest::maxFrameBytes, &read, 1000), FrameResult::TooLong);
    // Half a frame, then the writer goes.
    qToBigEndian(quint32(100), length.data());
    ASSERT_EQ(::write(ends[0], length.constData(), 4), 4);
    ASSERT_EQ(::write(ends[0], "abc", 3), 3);
    ::close(ends[0]);
    EXPECT_EQ(readFrame(ends[1], SitePlanHelperRequest::maxFrameBytes, &read, 1000), FrameResult::Closed);
    // Writing to a reader that has gone fails without a signal.
    ::close(ends[1]);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::close(ends[1]);
    EXPECT_FALSE(writeFrame(ends[0], payload));
    ::close(ends[0]);
}

}  // namespace
