#include "SheetOutput.h"

#include "lng/Messages.h"
#include "loader/ProgramModule.h"
#include "model/WriteTarget.h"
#include "report/ReportWriter.h"
#include "geometry/SitePlanPlacement.h"
#include "view/ImageCanvas.h"
#include "view/SheetPdf.h"
#include "view/SitePlanSource.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constinit ProgramModule<SheetDeviceFunctions> module("libquercula_plandevices.so");

QPageLayout pageLayoutOf(const Sheet& sheet)
{
    return QPageLayout(planPageSize(sheet),
                       sheet.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString sheetName(const SheetRequest& request)
{
    return paperName(request.paper) + QLatin1Char(' ')
           + (request.orientation == PaperOrientation::Landscape
                  ? lngFormat("PLANFORM_LANDSCAPE")
                  : lngFormat("PLANFORM_PORTRAIT"));
}

struct SheetJpegs {
    QMutex mutex;
    std::map<int, QByteArray> kept;
    int last = 0;
};

SheetJpegs& sheetJpegs()
{
    static SheetJpegs value;
    return value;
}

// The file is a JPEG (by its first bytes).
bool isJpegFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

// Draws the layer into cell as JPEG data where the device is an SVG; false
// where it is not, or the layer cannot be encoded.
bool drawAsSheetJpeg(QPainter& painter, const QRectF& cell, const QImage& layer)
{
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::SVG)
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !layer.save(&buffer, "JPEG", 90))
        return false;
    QImage standIn(1, 1, QImage::Format_RGB32);
    standIn.fill(layer.pixel(0, 0));
    standIn.setText(QString::fromLatin1(sheetJpegKey), QString::number(keepSheetJpeg(std::move(jpeg))));
    painter.drawImage(cell, standIn);
    return true;
}

}  // namespace

int keepSheetJpeg(QByteArray jpeg)
{
    SheetJpegs& jpegs = sheetJpegs();
    QMutexLocker lock(&jpegs.mutex);
    jpegs.kept[++jpegs.last] = std::move(jpeg);
    return jpegs.last;
}

QByteArray takeSheetJpeg(int number)
{
    SheetJpegs& jpegs = sheetJpegs();
    QMutexLocker lock(&jpegs.mutex);
    const auto found = jpegs.kept.find(number);
    if (found == jpegs.kept.end())
        return {};
    QByteArray jpeg = std::move(found->second);
    jpegs.kept.erase(found);
    return jpeg;
}

void forgetSheetJpegs()
{
    SheetJpegs& jpegs = sheetJpegs();
    QMutexLocker lock(&jpegs.mutex);
    jpegs.kept.clear();
}

void registerPlanDevices(const SheetDeviceFunctions* functions)
{
    module.provide(functions);
}

const SheetDeviceFunctions* planDevicesModule(QString* error)
{
    QString reason;
    if (const SheetDeviceFunctions* functions = module.functions(&reason))
        return functions;
    if (error)
        *error = lngFormat("MSG_PLAN_NO_MODULE",
                           {module.fileName()})
                 + QLatin1Char('\n') + reason;
    return nullptr;
}

std::optional<Sheet> planSheetFor(const TreeDrawing& drawing, const SheetRequest& request, QString* error)
{
    std::optional<int> largest;
    std::optional<Sheet> sheet =
        layOutPlan(drawing, request.paper, request.orientation, request.scale, request.grid, &largest);
    if (!sheet && error) {
        if (largest)
            *error = lngFormat("MSG_SCALE_PLAN_TOO_LARGE",
                               {QString::number(request.scale), sheetName(request), QString::number(*largest)});
        else
            *error = lngFormat("MSG_PLAN_NO_SCALE",
                               {sheetName(request)});
    }
    return sheet;
}

// Plan units to metres of the drawing (geometry/SitePlanPlacement.h), as a
// transform.
QTransform planToWorldTransform(const SitePlanPlacement& placement)
{
    const PointF origin = planToWorld(placement, PointF{0, 0});
    const PointF alongU = planToWorld(placement, PointF{1, 0});
    const PointF alongV = planToWorld(placement, PointF{0, 1});
    return QTransform(alongU.x - origin.x, alongU.y - origin.y, alongV.x - origin.x, alongV.y - origin.y, origin.x,
                      origin.y);
}

// The drawing's site plan on a sheet: the part of the plan under the drawing
// area, at dotsPerInch on the paper (no finer than the plan's own
// resolution), at the plan's opacity over the drawing area's colour
// (canvas). The plan is composited into opaque layers square to the sheet,
// tiles of at most tileSide pixels on one grid (so that an A0 sheet never
// needs the whole page in memory at once): each layer is the canvas colour
// with the plan laid on it at its opacity, and covers its cell of the
// drawing area and 1 mm of the next, the same picture where two meet.
// So the plan has one even tone however a viewer rounds the layers' edges -
// no part of the plan is laid twice at its opacity - and nothing of it lies
// outside the drawing area, also on a device that does not clip (an SVG).
// On an SVG the layers of a JPEG plan are JPEG data (SheetDevices.h).
// A plan that cannot be read leaves the area as it is, and *problem says
// why.
void paintSitePlan(const SitePlanUnderlay& plan, const QColor& canvas, QPainter& painter,
                   const QTransform& worldToDevice, const QRectF& deviceArea, double dotsPerInch, QString* problem)
{
    constexpr double tileSide = 2048.0;   // layer pixels
    const SitePlanOpenResult opened = openPlanSource(plan.file, plan.page);
    if (!opened.source) {
        *problem = opened.error;
        return;
    }
    SitePlanSource& source = *opened.source;
    const QTransform planToDevice = planToWorldTransform(plan.placement) * worldToDevice;
    bool invertible = false;
    const QTransform deviceToPlan = planToDevice.inverted(&invertible);
    if (!invertible)
        return;
    const QRectF planRect(QPointF(0, 0), source.size());
    const QRectF covered = deviceArea.intersected(planToDevice.mapRect(planRect));
    if (covered.isEmpty())
        return;

    // Device units per plan unit, and per inch of paper; the plan's pixels
    // per plan unit, and the layers' pixels per device unit.
    const double devicePerUnit = std::sqrt(std::fabs(planToDevice.determinant()));
    const double devicePerInch = painter.device() ? painter.device()->logicalDpiX() : 72.0;
    const double pixelsPerUnit = std::min(devicePerUnit / devicePerInch * dotsPerInch, source.nativePixelsPerUnit());
    if (!(pixelsPerUnit > 0.0) || !std::isfinite(devicePerUnit) || !(devicePerUnit > 0.0))
        return;
    const double layerPerDevice = pixelsPerUnit / devicePerUnit;
    const double cellSide = tileSide / layerPerDevice;   // device units
    // Layers overlap by 1 mm of paper (at least a pixel), more than a
    // viewer that smooths a picture's edges fades them over at a usual
    // zoom.
    const double overlap = std::max(1.0 / layerPerDevice, devicePerInch / 25.4);
    const double opacity = std::clamp(plan.opacity, 0, 100) / 100.0;
    // A margin of two pixels around each piece of the plan, so that the
    // smoothed edge of its rendering lies outside the layer.
    const double margin = 2.0 / pixelsPerUnit;

    // The whole part of the plan the layers need, decoded once where the
    // plan is an image.
    source.expect(deviceToPlan.mapRect(covered).adjusted(-margin, -margin, margin, margin).intersected(planRect),
                  pixelsPerUnit);

    // A scan goes on an SVG sheet as JPEG data, as it came.
    const bool jpegLayers = isJpegFile(plan.file);

    painter.save();
    painter.resetTransform();   // device units
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto firstCell = [cellSide](double at) { return static_cast<long long>(std::floor(at / cellSide)); };
    for (long long row = firstCell(covered.top()); row * cellSide < covered.bottom(); ++row) {
        for (long long column = firstCell(covered.left()); column * cellSide < covered.right(); ++column) {
            const QRectF cell = QRectF(column * cellSide, row * cellSide, cellSide + overlap, cellSide + overlap)
                                    .intersected(covered);
            if (cell.isEmpty())
                continue;
            const QRectF piece =
                deviceToPlan.mapRect(cell).adjusted(-margin, -margin, margin, margin).intersected(planRect);
            if (piece.isEmpty())
                continue;
            QString error;
            const SitePlanRendering rendering = source.render(piece, pixelsPerUnit, &error);
            if (rendering.image.isNull()) {
                if (problem->isEmpty())
                    *problem = error;
                continue;
            }
            const QSize layerSize(std::max(1, static_cast<int>(std::ceil(cell.width() * layerPerDevice - 1e-6))),
                                  std::max(1, static_cast<int>(std::ceil(cell.height() * layerPerDevice - 1e-6))));
            QImage layer(layerSize, QImage::Format_RGB32);
            if (layer.isNull())
                continue;
            layer.fill(canvas);
            {
                const QTransform deviceToLayer = QTransform::fromTranslate(-cell.left(), -cell.top())
                                                 * QTransform::fromScale(layerSize.width() / cell.width(),
                                                                         layerSize.height() / cell.height());
                QPainter composite(&layer);
                composite.setRenderHint(QPainter::SmoothPixmapTransform);
                composite.setOpacity(opacity);
                composite.setWorldTransform(rendering.planToImage.inverted() * planToDevice * deviceToLayer);
                composite.drawImage(QPointF(0, 0), rendering.image);
            }
            if (!jpegLayers || !drawAsSheetJpeg(painter, cell, layer))
                painter.drawImage(cell, layer);
        }
    }
    painter.restore();
}

SheetInput planInputFor(const TreeDrawing& drawing, const AppSettings& settings, const QDate& date,
                       const QString& drawingFile)
{
    SheetInput input;
    input.drawingFile = drawingFile;
    input.drawing = &drawing;
    input.settings = &settings;
    input.date = date;
    // The site plan, where the drawing has one and shows it.
    if (!drawing.underlay.file.isEmpty() && drawing.underlay.shown && drawing.underlay.opacity > 0) {
        input.underlayProblem = std::make_shared<QString>();
        input.underlay = [plan = drawing.underlay, canvas = toQColor(settings.canvasColor), problem = input.underlayProblem](
                             QPainter& painter, const QTransform& worldToDevice, const QRectF& deviceArea,
                             double dotsPerInch) {
            paintSitePlan(plan, canvas, painter, worldToDevice, deviceArea, dotsPerInch, problem.get());
        };
    }
    return input;
}

std::optional<SheetFileKind> planFileKindOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return SheetFileKind::Pdf;
    if (suffix == QLatin1String("svg"))
        return SheetFileKind::Svg;
    return std::nullopt;
}

QString planRefusal(const SheetInput& input)
{
    return input.drawing ? figuresRefusal(*input.drawing, input.drawingFile) : QString();
}

bool writePlanFile(const QString& fileName, const SheetInput& input, const Sheet& sheet, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (const QString refusal = planRefusal(input); !refusal.isEmpty())
        return fail(refusal);
    // Never over the drawing itself (a drawing named X.pdf), through
    // whatever link or second name.
    if (!input.drawingFile.isEmpty() && sameFile(fileName, input.drawingFile))
        return fail(outputIsDrawingMessage(fileName));
    const std::optional<SheetFileKind> kind = planFileKindOf(fileName);
    if (!kind) {
        if (error)
            *error = lngFormat("MSG_PLAN_FORMAT",
                               {QFileInfo(fileName).fileName()});
        return false;
    }
    if (*kind == SheetFileKind::Pdf)
        return writePlanPdf(fileName, input, sheet, error);
    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    const SheetDeviceFunctions* devices = planDevicesModule(error);
    if (!devices)
        return false;
    QString detail;
    const QString title = input.drawing ? input.drawing->number : QString();
    if (!devices->writeSvg(fileName, sheet.paperMm, title, [&](QPainter& p) { paintPlan(p, input, sheet); }, &detail)) {
        if (error)
            *error = fileNotWritableMessage(fileName, detail);
        return false;
    }
    return true;
}

PrintOutcome printPlan(QWidget* parent, const SheetInput& input, const Sheet& sheet, QString* error)
{
    if (const QString refusal = planRefusal(input); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return PrintOutcome::Failed;
    }
    const SheetDeviceFunctions* devices = planDevicesModule(error);
    if (!devices)
        return PrintOutcome::Failed;
    QString detail;
    const QString title = input.drawing ? input.drawing->number : QString();
    const PrintOutcome outcome = devices->print(
        parent, pageLayoutOf(sheet), title, [&](QPainter& p) { paintPlan(p, input, sheet); }, &detail);
    if (outcome == PrintOutcome::Failed && error)
        *error = lngFormat("MSG_PLAN_PRINT_FAILED")
                 + (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail);
    return outcome;
}
