#pragma once
// Writing the picture as an uncompressed 24-bit Windows BMP file
// (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).

#include <QImage>
#include <QString>

// ".bmp" is appended when fileName has no extension. Returns false with a
// message naming the file when it cannot be written.
bool saveBitmapFile(const QImage& image, const QString& fileName, QString* error = nullptr);
