#pragma once
// Writing the picture as an uncompressed 24-bit Windows BMP file
// (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to 4 bytes).

#include <QByteArray>
#include <QImage>
#include <QString>

// ".bmp" is appended when fileName has no extension. The file is replaced
// only once it is complete. Returns false with the message for the user in
// the current language (lng/Messages.h): the refusal of a name that is no
// regular file (model/WriteTarget.h), checked before anything is opened, or
// "In <file> kann nicht geschrieben werden" with the system's reason when
// there is one.
bool saveBitmapFile(const QImage& image, const QString& fileName, QString* error = nullptr);

// The bytes of that file; empty for a null image or one larger than a
// bitmap file can say.
QByteArray bitmapFileBytes(const QImage& image);
