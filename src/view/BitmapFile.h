#pragma once
// Writing the picture as an uncompressed 24-bit Windows BMP file
// (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).

#include <QImage>
#include <QString>

// ".bmp" is appended when fileName has no extension. Returns false with the
// message "In <file> kann nicht geschrieben werden" in the current language
// (lng/Messages.h), with the system's reason when there is one, when the
// file cannot be written.
bool saveBitmapFile(const QImage& image, const QString& fileName, QString* error = nullptr);
