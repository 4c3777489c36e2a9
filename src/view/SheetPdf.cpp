#include "SheetPdf.h"

#include "lng/Messages.h"
#include "model/OutputMark.h"
#include "model/WriteTarget.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Passes everything written on to the file and keeps the last bytes, where
// the PDF's trailer is, for the mark appended after it (model/OutputMark.h).
class TailKeepingDevice final : public QIODevice {
public:
    explicit TailKeepingDevice(QIODevice& target) : m_target(target) {}

    const QByteArray& tail() const { return m_tail; }
    qint64 written() const { return m_written; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 done = m_target.write(data, length);
        if (done != length) {
            m_failed = true;
            return -1;
        }
        m_written += length;
        m_tail.append(data, length);
        if (m_tail.size() > kept)
            m_tail.remove(0, m_tail.size() - kept);
        return length;
    }

private:
    static constexpr qsizetype kept = 4096;
    QIODevice& m_target;
    QByteArray m_tail;
    qint64 m_written = 0;
    bool m_failed = false;
};

}  // namespace

QPageSize planPageSize(const Sheet& sheet)
{
    static const QPageSize::PageSizeId ids[] = {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1,
                                                QPageSize::A0};
    return QPageSize(ids[static_cast<int>(sheet.paper)]);
}

bool writePlanPdf(const QString& fileName, const SheetInput& input, const Sheet& sheet, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = fileNotWritableMessage(QDir::toNativeSeparators(fileName), reason);
        return false;
    };
    // Nothing but a regular file (or a new one) is written over.
    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    TailKeepingDevice device(file);
    device.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&device);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Quercula"));
        writer.setTitle(input.drawing ? input.drawing->number : QString());
        const QPageLayout layout(planPageSize(sheet),
                                 sheet.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QString());
        paintPlan(painter, input, sheet);
        painter.end();
    }
    // Marked as the plan's, so that another writer of the program does not
    // replace it unasked.
    const QByteArray mark = pdfOutputMark(device.tail(), device.written(), OutputKind::SheetPdf);
    if (device.failed() || file.write(mark) != mark.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
