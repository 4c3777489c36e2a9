#pragma once
// Site plans made to crash, hang or exhaust whoever reads them, each written
// by a few lines here: PDFs whose forms draw each other or nest without
// end, whose page tree holds itself, that hold tens of MB of drawing
// operators, or that are a sparse file of 4 GB; images that claim far more
// pixels than they hold (a progressive JPEG, PNG and BMP bombs) and a
// truncated PNG.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace hostile {

// A stream object: its dictionary entries (without << >>) and its data.
struct Stream {
    QByteArray entries;
    QByteArray data;
};

// A PDF of the plain objects (numbered from 1; object 1 the catalogue) and
// the streams numbered on from them, with its cross-reference table.
inline QByteArray pdfWithStreams(const QList<QByteArray>& plain, const QList<Stream>& streams)
{
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    qsizetype number = 0;
    for (const QByteArray& object : plain) {
        offsets.push_back(out.size());
        out += QByteArray::number(++number) + " 0 obj\n" + object + "\nendobj\n";
    }
    for (const Stream& stream : streams) {
        offsets.push_back(out.size());
        out += QByteArray::number(++number) + " 0 obj\n<< " + stream.entries + " /Length "
               + QByteArray::number(stream.data.size()) + " >>\nstream\n" + stream.data + "\nendstream\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(number + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(number + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A PDF of plain objects.
inline QByteArray pdf(const QList<QByteArray>& objects)
{
    return pdfWithStreams(objects, {});
}

inline bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A page (object 3) of 200 x 200 points under catalogue 1 and pages 2,
// with the resources and contents given.
inline QList<QByteArray> onePage(const QByteArray& resources, const QByteArray& contents)
{
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources + " /Contents " + contents
                + " >>"};
}

// Two form XObjects that draw each other (objects 4 and 5) through the
// page's resources, which they share; the page draws the first.
inline bool writeFormsDrawingEachOther(const QString& path)
{
    return write(path, pdfWithStreams(onePage("<< /XObject << /A 4 0 R /B 5 0 R >> >>", "6 0 R"),
                                      {{"/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "0 0 m 200 200 l S /B Do"},
                                       {"/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "200 0 m 0 200 l S /A Do"},
                                       {"", "/A Do"}}));
}

// 41 forms, each drawing the next twice: 2^40 drawings of the last one,
// without a cycle.
inline bool writeFormsNestedWithoutEnd(const QString& path)
{
    constexpr int forms = 41;
    QList<Stream> streams;
    for (int i = 0; i < forms; ++i) {
        // Form i is object 4 + i.
        const QByteArray next = QByteArray::number(5 + i);
        if (i + 1 < forms)
            streams.push_back({"/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /XObject << /F "
                                   + next + " 0 R >> >>",
                               "/F Do 1 0 0 1 0.001 0 cm /F Do"});
        else
            streams.push_back({"/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "0 0 m 200 200 l S"});
    }
    streams.push_back({"", "/F Do"});
    return write(path, pdfWithStreams(onePage("<< /XObject << /F 4 0 R >> >>",
                                              QByteArray::number(4 + forms) + " 0 R"),
                                      streams));
}

// A page tree whose only kid is the tree itself.
inline bool writePageTreeHoldingItself(const QString& path)
{
    return write(path, pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}));
}

// megabytes of line drawing operators, deflated into a small file.
inline bool writeManyOperators(const QString& path, int megabytes)
{
    const QByteArray line = "0 0 m 200 200 l 0 200 l h S\n";
    QByteArray operators;
    operators.reserve(qsizetype(megabytes) << 20);
    while (operators.size() < (qsizetype(megabytes) << 20))
        operators += line;
    // qCompress puts the length before the zlib stream.
    const QByteArray deflated = qCompress(operators, 9).mid(4);
    return write(path, pdfWithStreams(onePage("<< >>", "4 0 R"), {{"/Filter /FlateDecode", deflated}}));
}

// "%PDF-" and then nothing but a hole up to 4 GB (a sparse file).
inline bool writeSparsePdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.7\n") == 9 && file.resize(qint64(4) << 30);
}

// A small progressive JPEG whose frame header claims width x height.
inline bool writeProgressiveJpeg(const QString& path, quint16 width, quint16 height)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 80));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return false;
    QByteArray data = buffer.data();
    // The progressive frame header SOF2 (FF C2): length, precision, height, width.
    const qsizetype sof = data.indexOf("\xff\xc2");
    if (sof < 0)
        return false;
    qToBigEndian(height, data.data() + sof + 5);
    qToBigEndian(width, data.data() + sof + 7);
    return write(path, data);
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray size(4, '\0');
    qToBigEndian(quint32(data.size()), size.data());
    // The chunk's CRC-32 over type and data.
    quint32 crc = 0xffffffffu;
    for (const char c : type + data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray check(4, '\0');
    qToBigEndian(crc ^ 0xffffffffu, check.data());
    return size + type + data + check;
}

// A PNG claiming width x height grey pixels whose data is a deflate bomb:
// megabytes of zero rows, compressed to a thousandth.
inline bool writePngBomb(const QString& path, quint32 width, quint32 height, int megabytes)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;   // bit depth; colour type 0 (grey)
    const QByteArray rows(qsizetype(megabytes) << 20, '\0');
    return write(path, QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
                           + pngChunk("IDAT", qCompress(rows, 9).mid(4)) + pngChunk("IEND", {}));
}

// A BMP header claiming width x height pixels of 24 bits, and a few of them.
inline bool writeBmpBomb(const QString& path, qint32 width, qint32 height)
{
    QByteArray data(54 + 1024, '\0');
    char* d = data.data();
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian(quint32(data.size()), d + 2);
    qToLittleEndian(quint32(54), d + 10);
    qToLittleEndian(quint32(40), d + 14);
    qToLittleEndian(width, d + 18);
    qToLittleEndian(height, d + 22);
    qToLittleEndian(quint16(1), d + 26);
    qToLittleEndian(quint16(24), d + 28);
    return write(path, data);
}

// A PNG of noise cut off in the middle of its data.
inline bool writeTruncatedPng(const QString& path)
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "png"))
        return false;
    return write(path, buffer.data().left(buffer.data().size() / 2));
}

}  // namespace hostile
