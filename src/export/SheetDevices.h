#pragma once
// The devices a plan at scale goes to besides a PDF: an SVG file
// (QSvgGenerator, Qt SVG) and a printer (Qt Print Support with its print
// dialog). Those two libraries are not needed to start the program, so they
// live in a module (libquercula_plandevices.so, beside the program or in
// <libdir>/quercula), loaded with the first SVG or print. The PDF needs
// nothing beyond Qt GUI and is written in the program (view/SheetPdf.h).
//
// The module paints nothing itself: it makes the device and hands a
// painter on it to `paint`, whose device has the paper's top-left corner at
// its origin and reports its resolution (what paintPlan needs).

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

using SheetPaint = std::function<void(QPainter& painter)>;

enum class PrintOutcome { Printed, Cancelled, Failed };

struct SheetDeviceFunctions {
    // An SVG of sizeMm, replacing fileName once it is complete. False with
    // *detail (the system's reason) when it cannot be written.
    bool (*writeSvg)(const QString& fileName, const QSizeF& sizeMm, const QString& title, const SheetPaint& paint,
                     QString* detail);
    // Shows the print dialog (modal, over parent) for a page of `layout`
    // and prints the page, the whole sheet on the paper. Failed with
    // *detail when the printer cannot be painted on.
    PrintOutcome (*print)(QWidget* parent, const QPageLayout& layout, const QString& title, const SheetPaint& paint,
                          QString* detail);
};

// The module, loaded on the first call. Null when it cannot be loaded;
// *error then says why, in the current language.
const SheetDeviceFunctions* planDevicesModule(QString* error = nullptr);
// Called by the module when it is loaded or linked in.
void registerPlanDevices(const SheetDeviceFunctions* functions);

// Pictures an SVG sheet carries as JPEG data (a site plan scanned as a
// JPEG): the painter on the SVG device draws a one-pixel stand-in whose
// text sheetJpegKey is the number keepSheetJpeg gave, where the picture
// lies, and the SVG writer puts the JPEG data in its place
// (data:image/jpeg). Qt's SVG device writes every picture as PNG data,
// which for a scan is several times larger and slower to encode.
inline constexpr char sheetJpegKey[] = "QuerculaSheetJpeg";
// Keeps the JPEG data for the sheet being written; its number.
int keepSheetJpeg(QByteArray jpeg);
// The data kept as `number`, given once (empty for a number not kept).
QByteArray takeSheetJpeg(int number);
// Forgets what no writer took (a sheet that failed).
void forgetSheetJpegs();
