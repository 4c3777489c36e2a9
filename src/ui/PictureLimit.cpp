#include "PictureLimit.h"

#include <algorithm>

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

QString pictureTooLargeMessage(const PictureSize& size, const QString& language)
{
    const QString asked = (size.width < 0 || size.height < 0)
        ? QStringLiteral("?")
        : QStringLiteral("%1 x %2").arg(size.width).arg(size.height);
    const QString megapixels = QString::number(maxPicturePixels / 1'000'000);
    const QString side = QString::number(maxPictureSide);
    const QString code = language.toUpper();
    if (code == QLatin1String("DE"))
        return QStringLiteral("Das Bild wäre %1 Pixel groß. Möglich sind höchstens %2 Megapixel und %3 Pixel "
                              "je Seite.\nBitte eine kleinere Ansicht oder einen gröberen Maßstab wählen.")
            .arg(asked, megapixels, side);
    if (code == QLatin1String("FR"))
        return QStringLiteral("L'image aurait %1 pixels. Au plus %2 mégapixels et %3 pixels par côté sont "
                              "possibles.\nVeuillez choisir un affichage plus petit ou une échelle plus grossière.")
            .arg(asked, megapixels, side);
    return QStringLiteral("The picture would be %1 pixels. At most %2 megapixels and %3 pixels a side are "
                          "possible.\nPlease choose a smaller view or a coarser scale.")
        .arg(asked, megapixels, side);
}
