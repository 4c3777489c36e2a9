#pragma once
// A plan at scale to a file or a printer: the sheet laid out for the
// drawing (view/SheetLayout.h), painted by paintPlan (view/SheetPainter.h),
// into a PDF (view/SheetPdf.h) or through the plan devices module into an
// SVG or onto a printer (export/SheetDevices.h). The window's "Plan at scale"
// and the command line's --plan both come here.

#include "export/SheetDevices.h"
#include "view/SheetLayout.h"
#include "view/SheetPainter.h"

#include <QString>

#include <optional>

struct SheetRequest {
    PaperSize paper = PaperSize::A3;
    PaperOrientation orientation = PaperOrientation::Landscape;
    int scale = 0;        // the N of 1:N; 0: the largest that fits
    bool grid = true;
};

// The sheet for the drawing, or none with *error, the message naming the
// largest scale that fits (or saying that none up to 1:1000 does).
std::optional<Sheet> planSheetFor(const TreeDrawing& drawing, const SheetRequest& request, QString* error = nullptr);

// What a plan of the drawing paints: the drawing, the colour settings and
// letterhead, the title block's date. The one place that builds it for the
// window, its dialog's preview and the command line. The drawing's site plan,
// where it has one and shows it, is drawn under the drawing at print
// resolution (SheetInput::underlay). Both references must outlive the result.
// drawingFile is the drawing's own file (empty for a new drawing), which no
// plan is written over.
SheetInput planInputFor(const TreeDrawing& drawing, const AppSettings& settings, const QDate& date,
                       const QString& drawingFile = {});

// Whether a file name asks for a PDF or an SVG (by its ending, any case).
enum class SheetFileKind { Pdf, Svg };
std::optional<SheetFileKind> planFileKindOf(const QString& fileName);

// Why no plan is made of the drawing, in a message for the user: figures
// the report refuses (report/ReportWriter.h figuresRefusal). Empty when it
// can be made.
QString planRefusal(const SheetInput& input);

// Writes the plan into fileName, a PDF or an SVG by its ending. False with
// *error, the message for the user: the plan refused (planRefusal), a name
// that is the drawing file itself, or a file that cannot be written.
bool writePlanFile(const QString& fileName, const SheetInput& input, const Sheet& sheet, QString* error = nullptr);

// Prints the plan after the print dialog. Failed with *error, the message
// for the user (also for a plan refused, without the dialog).
PrintOutcome printPlan(QWidget* parent, const SheetInput& input, const Sheet& sheet, QString* error = nullptr);
