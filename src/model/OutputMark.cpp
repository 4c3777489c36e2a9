#include "OutputMark.h"

#include "lng/Messages.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The mark's dictionary; the end of the file is searched for it.
constexpr char markStart[] = "<</Type /QuerculaOutput /Writer /";
// How much of a file's end is read for the trailer and for the mark.
constexpr qint64 tailLength = 4096;

QByteArray writerName(OutputKind kind)
{
    switch (kind) {
    case OutputKind::SheetPdf: return QByteArrayLiteral("PlanPdf");
    case OutputKind::ReportPdf: return QByteArrayLiteral("ReportPdf");
    case OutputKind::Unknown: break;
    }
    return {};
}

}  // namespace

QByteArray pdfOutputMark(const QByteArray& tail, qint64 size, OutputKind kind)
{
    const QByteArray writer = writerName(kind);
    if (writer.isEmpty() || size < tail.size())
        return {};
    // The last cross-reference table: "startxref" and its offset, and the
    // trailer before it.
    const qsizetype start = tail.lastIndexOf("startxref");
    const qsizetype trailerAt = tail.lastIndexOf("trailer", start);
    if (start < 0 || trailerAt < 0)
        return {};
    const QString trailer = QString::fromLatin1(tail.mid(trailerAt, start - trailerAt));
    const QString after = QString::fromLatin1(tail.mid(start + 9, 40));
    const QRegularExpressionMatch previous = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(after);
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    if (!previous.hasMatch() || !count.hasMatch() || !root.hasMatch())
        return {};
    const QRegularExpressionMatch info = QRegularExpression(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])")).match(trailer);
    bool ok = false;
    const qint64 object = count.captured(1).toLongLong(&ok);
    if (!ok || object <= 0)
        return {};

    QByteArray update = "\n";
    const qint64 objectAt = size + update.size();
    update += QByteArray::number(object) + " 0 obj\n" + markStart + writer + ">>\nendobj\n";
    const qint64 xrefAt = size + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n"
              + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n\r\n";
    update += "trailer\n<</Size " + QByteArray::number(object + 1) + " /Root " + root.captured(1).toLatin1();
    if (info.hasMatch())
        update += " /Info " + info.captured(1).toLatin1();
    if (id.hasMatch())
        update += " /ID " + id.captured(1).toLatin1();
    update += " /Prev " + previous.captured(1).toLatin1() + ">>\nstartxref\n" + QByteArray::number(xrefAt)
              + "\n%%EOF\n";
    return update;
}

QByteArray markedPdf(const QByteArray& pdf, OutputKind kind)
{
    return pdf + pdfOutputMark(pdf.right(tailLength), pdf.size(), kind);
}

OutputKind outputKindOf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return OutputKind::Unknown;
    const qint64 size = file.size();
    if (size > tailLength && !file.seek(size - tailLength))
        return OutputKind::Unknown;
    const QByteArray tail = file.read(tailLength);
    const qsizetype at = tail.lastIndexOf(markStart);
    if (at < 0)
        return OutputKind::Unknown;
    const QByteArray rest = tail.mid(at + qsizetype(sizeof(markStart)) - 1);
    for (OutputKind kind : {OutputKind::SheetPdf, OutputKind::ReportPdf})
        if (rest.startsWith(writerName(kind) + ">>"))
            return kind;
    return OutputKind::Unknown;
}

QString outputKindName(OutputKind kind)
{
    switch (kind) {
    case OutputKind::SheetPdf: return lngFormat("MSG_OUTPUT_KIND_PLAN");
    case OutputKind::ReportPdf: return lngFormat("MSG_OUTPUT_KIND_REPORT_PDF");
    case OutputKind::Unknown: break;
    }
    return {};
}

OutputKind otherWriterOf(const QString& fileName, OutputKind own)
{
    const OutputKind found = outputKindOf(fileName);
    return found == own ? OutputKind::Unknown : found;
}
