#include "BitmapFile.h"

#include "lng/Messages.h"
#include "model/WriteTarget.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <vector>

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr std::int32_t pixelsPerMetreAt96Dpi = 3780;

void putU16(std::vector<char>& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::vector<char>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

} // namespace

QByteArray bitmapFileBytes(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage pixels = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t width = static_cast<std::uint32_t>(pixels.width());
    const std::uint32_t height = static_cast<std::uint32_t>(pixels.height());
    const std::uint32_t rowSize = (width * 3 + 3) & ~3u;
    const std::uint64_t imageSize = std::uint64_t(rowSize) * height;
    const std::uint64_t fileSize = fileHeaderSize + infoHeaderSize + imageSize;
    if (fileSize > 0xFFFFFFFFu)
        return {};  // larger than a bitmap file can say

    std::vector<char> header;
    header.reserve(fileHeaderSize + infoHeaderSize);
    // BITMAPFILEHEADER
    header.push_back('B');
    header.push_back('M');
    putU32(header, static_cast<std::uint32_t>(fileSize));
    putU16(header, 0);
    putU16(header, 0);
    putU32(header, fileHeaderSize + infoHeaderSize);
    // BITMAPINFOHEADER: positive height = rows stored bottom-up, BI_RGB.
    putU32(header, infoHeaderSize);
    putU32(header, width);
    putU32(header, height);
    putU16(header, 1);
    putU16(header, 24);
    putU32(header, 0);
    putU32(header, static_cast<std::uint32_t>(imageSize));
    putU32(header, pixelsPerMetreAt96Dpi);
    putU32(header, pixelsPerMetreAt96Dpi);
    putU32(header, 0);
    putU32(header, 0);

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(fileSize));
    bytes.append(header.data(), static_cast<qsizetype>(header.size()));
    // Each row as blue, green, red bytes, padded with zeros to 4 bytes.
    std::vector<char> row(rowSize, 0);
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(qBlue(source[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(source[x]));
            row[3 * x + 2] = static_cast<char>(qRed(source[x]));
        }
        bytes.append(row.data(), static_cast<qsizetype>(rowSize));
    }
    return bytes;
}

bool saveBitmapFile(const QImage& image, const QString& fileName, QString* error)
{
    QString target = fileName;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".bmp");
    auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = fileNotWritableMessage(target, reason);
        return false;
    };
    if (const QString refusal = writeTargetRefusal(target); !refusal.isEmpty()) {
        if (error != nullptr)
            *error = refusal;
        return false;
    }
    const QByteArray bytes = bitmapFileBytes(image);
    if (bytes.isEmpty())
        return fail({});

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(bytes);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
