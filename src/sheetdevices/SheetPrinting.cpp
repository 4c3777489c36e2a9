#include "SheetPrinting.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

PrintOutcome printSheet(QWidget* parent, const QPageLayout& layout, const QString& title, const SheetPaint& paint,
                        QString* detail)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // The layout first: setting it afterwards would switch full-page mode
    // off again, and the sheet would move by the printer's margins.
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (detail)
            *detail = printer.outputFileName();
        return PrintOutcome::Failed;
    }
    paint(painter);
    painter.end();
    return PrintOutcome::Printed;
}
