#pragma once
// Small helpers shared by the view tests.

#include "model/AppSettings.h"
#include "view/ImageCanvas.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

// A picture of the given size filled with one colour.
inline QImage filledImage(int width, int height, ColorRef color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(color));
    return image;
}

// The pixel at (x, y) as 0x00BBGGRR, for comparison with settings colours.
inline ColorRef pixelColor(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return ColorRef(qRed(rgb)) | ColorRef(qGreen(rgb)) << 8 | ColorRef(qBlue(rgb)) << 16;
}

// One row of pixels as characters: '#' for `ink`, '.' for anything else.
inline std::string rowText(const QImage& image, int y, int x0, int x1, ColorRef ink)
{
    std::string text;
    for (int x = x0; x < x1; ++x)
        text += pixelColor(image, x, y) == ink ? '#' : '.';
    return text;
}

inline std::string columnText(const QImage& image, int x, int y0, int y1, ColorRef ink)
{
    std::string text;
    for (int y = y0; y < y1; ++y)
        text += pixelColor(image, x, y) == ink ? '#' : '.';
    return text;
}
