// The plan helper's messages fed raw bytes: the request parser, which the
// helper runs on whatever arrives on its socket, and the reply parser, which
// the program runs on what the helper sends. What either accepts must be a
// message of its kind with usable values, and must come out the same when
// written and read again.

#include "FuzzCheck.h"

#include "view/SitePlanHelperMessages.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

void checkRequest(const QByteArray& bytes)
{
    const std::optional<SitePlanHelperRequest> request = decodePlanHelperRequest(bytes);
    if (!request)
        return;
    FUZZ_CHECK(request->type >= SitePlanHelperRequest::Type::Open && request->type <= SitePlanHelperRequest::Type::Expect);
    FUZZ_CHECK(finite(request->region) && std::isfinite(request->pixelsPerUnit));
    if (request->type == SitePlanHelperRequest::Type::Open)
        FUZZ_CHECK(!request->path.isEmpty() && request->page >= 0);
    if (request->type == SitePlanHelperRequest::Type::Render || request->type == SitePlanHelperRequest::Type::Expect)
        FUZZ_CHECK(request->pixelsPerUnit > 0.0);
    const std::optional<SitePlanHelperRequest> again = decodePlanHelperRequest(encodePlanHelperRequest(*request));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->type == request->type && again->plan == request->plan && again->path == request->path
               && again->page == request->page && again->region == request->region
               && again->pixelsPerUnit == request->pixelsPerUnit);
}

void checkReply(const QByteArray& bytes)
{
    const std::optional<SitePlanHelperReply> reply = decodePlanHelperReply(bytes);
    if (!reply)
        return;
    FUZZ_CHECK(reply->type >= SitePlanHelperReply::Type::Opened && reply->type <= SitePlanHelperReply::Type::Failed);
    if (!reply->image.isNull()) {
        // Every pixel lies within the payload.
        FUZZ_CHECK(qint64(reply->image.bytesPerLine()) * reply->image.height() <= bytes.size());
        volatile uchar last = reply->image.constScanLine(reply->image.height() - 1)[reply->image.width() * 4 - 1];
        (void)last;
    }
    const std::optional<SitePlanHelperReply> again = decodePlanHelperReply(encodePlanHelperReply(*reply));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->type == reply->type && again->plan == reply->plan && again->error == reply->error
               && again->image.size() == reply->image.size() && again->image == reply->image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRequest(bytes);
    checkReply(bytes);
    return 0;
}
