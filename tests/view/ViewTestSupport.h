#pragma once
// Small helpers shared by the view tests.

#include "model/AppSettings.h"
#include "view/ImageCanvas.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

// A picture of the given size filled with one colour.
inline QImage FilledImage(int width, int height, TColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

// The pixel at (x, y) as 0x00BBGGRR, for comparison with settings colours.
inline TColor PixelColor(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

// One row of pixels as characters: '#' for `ink`, '.' for anything else.
inline std::string RowText(const QImage& image, int y, int x0, int x1, TColor ink)
{
    std::string text;
    for (int x = x0; x < x1; ++x)
        text += PixelColor(image, x, y) == ink ? '#' : '.';
    return text;
}

inline std::string ColumnText(const QImage& image, int x, int y0, int y1, TColor ink)
{
    std::string text;
    for (int y = y0; y < y1; ++y)
        text += PixelColor(image, x, y) == ink ? '#' : '.';
    return text;
}
