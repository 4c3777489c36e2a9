#include "PictureLimit.h"

#include "lng/Messages.h"

#include <algorithm>
#include <cmath>

bool pictureSizeAllowed(const PictureSize& size)
{
    if (size.width < 0 || size.height < 0)
        return false;
    const std::int64_t width = std::max<std::int64_t>(size.width, 1);
    const std::int64_t height = std::max<std::int64_t>(size.height, 1);
    if (width > maxPictureSide || height > maxPictureSide)
        return false;
    return width * height <= maxPicturePixels;
}

PictureSize pictureSizeOf(double width, double height)
{
    auto side = [](double v) -> std::int64_t {
        return std::isfinite(v) && std::fabs(v) <= 9.0e18 ? static_cast<std::int64_t>(v) : -1;
    };
    return {side(width), side(height)};
}

QString pictureTooLargeMessage(const PictureSize& size)
{
    const QString asked = (size.width < 0 || size.height < 0)
        ? QStringLiteral("?")
        : QStringLiteral("%1 x %2").arg(size.width).arg(size.height);
    const QString megapixels = QString::number(maxPicturePixels / 1'000'000);
    const QString side = QString::number(maxPictureSide);
    return lngFormat("MSG_PICTURE_TOO_LARGE",
                     "Das Bild wäre %s Pixel groß. Möglich sind höchstens %s Megapixel und %s Pixel je Seite.",
                     {asked, megapixels, side})
        + QLatin1Char('\n')
        + lngFormat("MSG_PICTURE_TOO_LARGE_HINT", "Bitte eine kleinere Ansicht oder einen gröberen Maßstab wählen.");
}
