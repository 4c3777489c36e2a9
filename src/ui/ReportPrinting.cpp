#include "ReportPrinting.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <cmath>

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.4, 0.4, 0.4, 0.4),
                       QPageLayout::Inch);
}

void applyReportPageSettings(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout());
}

int printDpi(const QPrinter& printer)
{
    return std::clamp(printer.resolution(), 72, maxPrintDpi);
}

bool paintPdfPages(QPdfDocument& document, QPrinter& printer)
{
    const int pages = document.pageCount();
    if (document.status() != QPdfDocument::Status::Ready || pages <= 0)
        return false;
    int first = 0;
    int last = pages - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, pages - 1);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, pages - 1);
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const double dpi = printDpi(printer);
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels(static_cast<int>(std::lround(points.width() * dpi / 72.0)),
                           static_cast<int>(std::lround(points.height() * dpi / 72.0)));
        const QImage rendered = document.render(page, pixels);
        if (rendered.isNull())
            continue;
        // Where the page paints nothing it is transparent: on white paper
        // as an opaque picture, so the printer gets no mask to go with it.
        QImage image(rendered.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, rendered);
        // The page keeps its proportions and sits centred on the sheet.
        QSizeF target = QSizeF(pixels).scaled(sheet.size(), Qt::KeepAspectRatio);
        const QPointF corner(sheet.left() + (sheet.width() - target.width()) / 2,
                             sheet.top() + (sheet.height() - target.height()) / 2);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(corner, target), image);
    }
    return painter.end();
}
