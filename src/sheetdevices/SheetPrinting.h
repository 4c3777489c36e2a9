#pragma once
// A sheet on a printer: the print dialog, then the page painted on the
// whole paper at the printer's resolution.

#include "export/SheetDevices.h"

PrintOutcome printSheet(QWidget* parent, const QPageLayout& layout, const QString& title, const SheetPaint& paint,
                        QString* detail);
