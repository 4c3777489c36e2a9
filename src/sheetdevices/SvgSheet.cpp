#include "SvgSheet.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

namespace {

constexpr int dotsPerInch = 254;   // 10 units per mm
constexpr double dotsPerMm = dotsPerInch / 25.4;

// The data of a picture QSvgGenerator writes, and of one in JPEG.
const QByteArray pngData = QByteArrayLiteral("xlink:href=\"data:image/png;base64,");
const QByteArray jpegData = QByteArrayLiteral("xlink:href=\"data:image/jpeg;base64,");
// A stand-in's PNG (one pixel and its text) in base64 is shorter than this.
constexpr qsizetype longestStandIn = 1024;

// The JPEG data a stand-in picture (its PNG in base64) stands for; empty
// for any other picture.
QByteArray jpegOfStandIn(QByteArrayView base64)
{
    if (base64.size() > longestStandIn)
        return {};
    const QImage standIn = QImage::fromData(QByteArray::fromBase64(base64.toByteArray()), "PNG");
    bool number = false;
    const int kept = standIn.text(QString::fromLatin1(sheetJpegKey)).toInt(&number);
    return number ? takeSheetJpeg(kept) : QByteArray();
}

// Writes the SVG to file with the stand-ins' JPEG data in their place.
bool writeWithJpegs(QIODevice& file, const QByteArray& svg)
{
    const auto put = [&file](const char* data, qsizetype size) { return file.write(data, size) == size; };
    qsizetype from = 0;   // written up to here
    qsizetype next = 0;   // the next picture looked for from here
    for (;;) {
        const qsizetype at = svg.indexOf(pngData, next);
        const qsizetype start = at + pngData.size();
        const qsizetype end = at < 0 ? -1 : svg.indexOf('"', start);
        if (end < 0)
            break;
        next = end;
        const QByteArray jpeg = jpegOfStandIn(QByteArrayView(svg).sliced(start, end - start));
        if (jpeg.isEmpty())
            continue;
        const QByteArray base64 = jpeg.toBase64();
        if (!put(svg.constData() + from, at - from) || !put(jpegData.constData(), jpegData.size())
            || !put(base64.constData(), base64.size()))
            return false;
        from = end;
    }
    return put(svg.constData() + from, svg.size() - from);
}

}  // namespace

bool writeSvgSheet(const QString& fileName, const QSizeF& sizeMm, const QString& title, const SheetPaint& paint,
                   QString* detail)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (detail)
            *detail = file.errorString();
        return false;
    }
    // The generator writes into memory (it holds the whole document until
    // its end anyway), the file gets that with the JPEG data in place.
    QByteArray svgText;
    {
        QBuffer buffer(&svgText);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(dotsPerInch);
        const QSize size(static_cast<int>(std::lround(sizeMm.width() * dotsPerMm)),
                         static_cast<int>(std::lround(sizeMm.height() * dotsPerMm)));
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setDescription(QStringLiteral("Quercula"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            if (detail)
                *detail = file.errorString();
            forgetSheetJpegs();
            return false;
        }
        paint(painter);
        painter.end();
    }
    const bool written = writeWithJpegs(file, svgText);
    forgetSheetJpegs();
    if (!written || !file.flush() || file.error() != QFileDevice::NoError || !file.commit()) {
        if (detail)
            *detail = file.errorString();
        return false;
    }
    return true;
}
