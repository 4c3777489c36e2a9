// The site plan under the drawing, measured on the two plans a tree expert
// meets: an architect's PDF, A0 (841 x 1189 mm) at 1:200 with a few thousand
// vector lines, and a scan of a paper plan, a JPEG of 12,000 x 9,000 pixels
// (300 dpi of a 1:200 plan: 1 pixel = 16.9 mm). Both are written by this
// program into the temporary folder (the scan is kept there between runs, as
// writing it takes a while).
//
// The tree: 8 m crown, 1.5 m root margin, 3 cm per pixel, a picture of
// 792 x 792 pixels at 100 % and 3167 x 3167 at 400 %, its trunk on the
// plans' middle.
//
//   bmOpenPlan/...        the drawing file read, the plan (1: the PDF, 2: the
//                         scan) opened and its layer rendered, the scene
//                         painted: the first picture; helper 0 in this
//                         process, 1 in the plan helper (SitePlanHelper.h) as the
//                         program does, running already, 2 in a helper
//                         started for it
//   bmZoomStep/...        one step through the View menu's zoom levels (50 %
//                         to 400 % and back), picture rebuilt and painted,
//                         without a plan, with the PDF and with the scan, in
//                         this process (helper 0) and in the plan helper (1)
//   bmPointerMove/...     a pointer move over the picture: the overlay's
//                         rectangles composed from the picture, as the
//                         picture widget does, without and with the plan
//
//   bmSheet/...           --plan A0 1:200 of the drawing over the scan, to
//                         PDF (format 0) or SVG (1), the plan in the plan
//                         helper as the program does; the peak memory of
//                         the run and of the helper (VmHWM, the most either
//                         held at once)
//   bmSheetFloor          what the scan's part on that sheet costs at the
//                         least: djpeg of the region piped into cjpeg
//                         (libjpeg-turbo's tools), skipped without them
//
//   plan_bench fixtures FOLDER   writes the plans and three drawings (without
//                                plan, with the PDF, with the scan) for
//                                window_bench, and ends.

#include "editing/PointerEditor.h"
#include "export/SheetOutput.h"
#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "model/AppSettings.h"
#include "model/DrawingFile.h"
#include "model/TreeDrawing.h"
#include "view/NorthArrow.h"
#include "view/SitePlanHelper.h"
#include "view/SitePlanLayer.h"
#include "view/Scene.h"
#include "view/SceneOverlay.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
// 300 dpi of a 1:200 plan.
constexpr double kScanMetresPerPixel = 25.4 / 300.0 * 200.0 / 1000.0;
const QSize kScanSize(12000, 9000);

// Buildings, parcels and pipes: a few thousand lines around the middle of the
// page, `unit` page units per metre.
void drawSitePlan(QPainter& painter, QSizeF page, double unit, double lineWidth)
{
    QRandomGenerator random(24);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, lineWidth));
    for (int i = 0; i < 3000; ++i) {
        const QPointF from(random.bounded(page.width()), random.bounded(page.height()));
        const double length = (2.0 + random.bounded(30.0)) * unit;
        const double angle = random.bounded(360.0);
        painter.drawLine(from, from + QPointF(length * std::cos(angle), length * std::sin(angle)));
    }
    painter.setPen(QPen(Qt::black, 3 * lineWidth));
    for (int i = 0; i < 200; ++i) {
        const QPointF at(random.bounded(page.width()), random.bounded(page.height()));
        painter.drawRect(QRectF(at, QSizeF((5 + random.bounded(20.0)) * unit, (5 + random.bounded(15.0)) * unit)));
    }
}

QString writePdfPlan(const QString& folder)
{
    const QString path = folder + QStringLiteral("/site-a0-1-200.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A0));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    // 1 m is 5 mm on paper at 1:200.
    drawSitePlan(painter, QSizeF(841, 1189) * kPointsPerMillimetre, 5 * kPointsPerMillimetre, 0.5);
    return path;
}

QString writeScanPlan(const QString& folder)
{
    const QString path = folder + QStringLiteral("/site-scan-12000x9000.jpg");
    if (QFile::exists(path))
        return path;
    QImage scan(kScanSize, QImage::Format_RGB888);
    scan.fill(QColor(246, 244, 236));   // paper
    {
        QPainter painter(&scan);
        drawSitePlan(painter, QSizeF(kScanSize), 1.0 / kScanMetresPerPixel, 3.0);
    }
    scan.save(path, "JPEG", 85);
    return path;
}

TreeDrawing benchTree()
{
    TreeDrawing d;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 8.0;
    d.rootOffset = NewDrawingDefaults::rootOffset;
    d.radiusTrunk = NewDrawingDefaults::radiusTrunk;
    d.trunkPerimeter = NewDrawingDefaults::trunkPerimeter;
    d.margin = NewDrawingDefaults::margin;
    d.initialPoints = NewDrawingDefaults::initialPoints;
    d.pixelSize = 3.0;
    d.autoFit = false;
    return d;
}

SitePlanUnderlay pdfUnderlay(const QString& file)
{
    SitePlanUnderlay u;
    u.file = file;
    u.placement = SitePlanPlacement{metresPerPdfPoint(200), {841 * kPointsPerMillimetre / 2, 1189 * kPointsPerMillimetre / 2}, 0};
    return u;
}

SitePlanUnderlay scanUnderlay(const QString& file)
{
    SitePlanUnderlay u;
    u.file = file;
    u.placement = SitePlanPlacement{kScanMetresPerPixel, {kScanSize.width() / 2.0, kScanSize.height() / 2.0}, 0};
    return u;
}

// The plans, written once per run (the scan once per machine).
struct Plans {
    Plans()
    {
        folder = QDir::tempPath() + QStringLiteral("/quercula-plan-bench");
        QDir().mkpath(folder);
        pdf = writePdfPlan(folder);
        scan = writeScanPlan(folder);
    }
    QString folder;
    QString pdf;
    QString scan;
};

const Plans& plans()
{
    static const Plans written;
    return written;
}

// The window's picture and what it keeps: the drawing at a zoom, its plan's
// sources and layer.
struct Picture {
    explicit Picture(const SitePlanUnderlay& plan)
    {
        drawing = benchTree();
        drawing.underlay = plan;
        buildTreeOutlines(drawing);
        input.drawing = &drawing;
        input.settings = &settings;
        input.legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                        QStringLiteral("Schadensfläche")};
    }

    // What the window's zoom entry does: a new picture at the zoom, the
    // arrow, the scene with the plan painted (the pixel copies made there).
    void zoomTo(double zoom)
    {
        input.view.zoom = zoom;
        const PictureSize size = pictureSize(drawing, zoom);
        image = makePictureImage(int(size.width), int(size.height));
        setOrigin(input.view, image.width(), image.height());
        const int arrow = arrowSize(drawing, zoom);
        input.northArrowPoints = buildNorthArrow(arrow, arrowAnchor(image.width(), image.height(), arrow), 0);
        input.planBackground =
            layers.backgroundFor(drawing.underlay, screenMappingOf(drawing, input.view), image.size(), settings.canvasColor);
        renderStaticScene(image, input);
    }

    TreeDrawing drawing;
    AppSettings settings;
    SceneInput input;
    QImage image;
    SitePlanSources sources;
    SitePlanLayerCache layers{sources};
};

std::unique_ptr<SitePlanUnderlay> planOf(int which)
{
    if (which == 1)
        return std::make_unique<SitePlanUnderlay>(pdfUnderlay(plans().pdf));
    if (which == 2)
        return std::make_unique<SitePlanUnderlay>(scanUnderlay(plans().scan));
    return std::make_unique<SitePlanUnderlay>();
}

// Plans in this process (0) or in the plan helper (1, 2).
void useHelper(int64_t helper)
{
    enablePlanHelper(helper > 0);
}

void bmOpenPlan(benchmark::State& state)
{
    const int64_t helper = state.range(1);
    useHelper(helper);
    TreeDrawing saved = benchTree();
    saved.underlay = *planOf(int(state.range(0)));
    const QString file = plans().folder + QStringLiteral("/open-bench.qlf");
    saveDrawingFile(file, saved).ok;
    for (auto _ : state) {
        if (helper == 2) {
            state.PauseTiming();
            stopPlanHelper();
            state.ResumeTiming();
        }
        Picture picture{SitePlanUnderlay()};
        const LoadResult loaded = loadDrawing(file, picture.drawing);
        if (!loaded.ok)
            state.SkipWithError("drawing not read");
        picture.zoomTo(1.0);
        benchmark::DoNotOptimize(picture.image.constBits());
        if (picture.input.planBackground.isNull())
            state.SkipWithError("plan not drawn");
    }
}
BENCHMARK(bmOpenPlan)
    ->ArgNames({"plan", "helper"})
    ->ArgsProduct({{1, 2}, {0}})
    ->ArgsProduct({{1, 2}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One step of the View menu's zoom, from the level before to the level
// given (in steps of the menu: 1 is 100 % to 150 %, -1 is 150 % to 100 %),
// without a plan (0), with the PDF (1) and with the scan (2).
void bmZoomStep(benchmark::State& state)
{
    useHelper(state.range(3));
    static const double zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
    const int to = int(state.range(1));
    const int from = to + (state.range(2) > 0 ? -1 : 1);
    Picture picture(*planOf(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        picture.zoomTo(zooms[from]);
        state.ResumeTiming();
        picture.zoomTo(zooms[to]);
        benchmark::DoNotOptimize(picture.image.constBits());
    }
    state.counters["picture_pixels"] = double(picture.image.width()) * picture.image.height();
}
BENCHMARK(bmZoomStep)
    ->ArgNames({"plan", "to", "in", "helper"})
    ->ArgsProduct({{0, 1, 2}, {3, 6}, {1}, {0}})
    ->Args({0, 5, 0, 0})->Args({1, 5, 0, 0})->Args({2, 5, 0, 0})
    ->ArgsProduct({{1, 2}, {3, 6}, {1}, {1}})
    ->Args({1, 5, 0, 1})->Args({2, 5, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a pointer move costs once the picture stands: the editor judges the
// position, and the rectangles of the old and the new overlay are composed
// from the picture with the overlay over them (PictureWidget::paintEvent).
void bmPointerMove(benchmark::State& state)
{
    Picture picture(*planOf(int(state.range(0))));
    picture.zoomTo(1.0);
    PointerEditor editor;
    editor.mapping = screenMappingOf(picture.drawing, picture.input.view);
    editor.setMode(EditMode::Damage);
    SceneOverlay overlay;
    overlay.screenWidth = 1920;
    overlay.screenHeight = 1080;
    int step = 0;
    for (auto _ : state) {
        const int x = 100 + (step++ % 500);
        const PointerEditor::MoveResult moved = editor.mouseMove(picture.drawing, picture.settings, screenToWorld(editor.mapping, PixelPoint{x, 300}), false);
        benchmark::DoNotOptimize(moved);
        SceneOverlay next = overlay;
        next.lastMousePoint = editor.lastMousePoint;
        next.lastMouseValid = editor.lastMouseValid;
        const QRegion changed = (overlayPointerRegion(overlay) + overlayPointerRegion(next)) & picture.image.rect();
        for (const QRect& rect : changed) {
            QImage part = picture.image.copy(rect);
            paintOverlay(part, PixelPoint{rect.x(), rect.y()}, next);
            benchmark::DoNotOptimize(part.constBits());
        }
        overlay = next;
    }
}
BENCHMARK(bmPointerMove)->ArgName("plan")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The peak memory (VmHWM) of a process, in MB; 0 where it cannot be read.
double peakMegabytes(qint64 pid)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// The A0 sheet at 1:200 of the tree over the scan.
void bmSheet(benchmark::State& state)
{
    enablePlanHelper(true);
    const bool svg = state.range(0) == 1;
    TreeDrawing drawing = benchTree();
    drawing.underlay = scanUnderlay(plans().scan);
    buildTreeOutlines(drawing);
    AppSettings settings;
    SheetRequest request;
    request.paper = PaperSize::A0;
    request.scale = 200;
    const std::optional<Sheet> sheet = planSheetFor(drawing, request);
    if (!sheet) {
        state.SkipWithError("no sheet");
        return;
    }
    const QString file = plans().folder + (svg ? QStringLiteral("/sheet.svg") : QStringLiteral("/sheet.pdf"));
    for (auto _ : state) {
        const SheetInput input = planInputFor(drawing, settings, QDate(2026, 5, 4), QString());
        QString error;
        if (!writePlanFile(file, input, *sheet, &error))
            state.SkipWithError(qPrintable(error));
        if (input.underlayProblem && !input.underlayProblem->isEmpty())
            state.SkipWithError(qPrintable(*input.underlayProblem));
    }
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes(0);
    state.counters["helper_peak_MB"] = planHelperProcessId() > 0 ? peakMegabytes(planHelperProcessId()) : 0.0;
}
BENCHMARK(bmSheet)->ArgName("svg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the scan on the sheet: its pixels decoded once and encoded
// once (the whole scan lies on the sheet's drawing area).
void bmSheetFloor(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        state.SkipWithError("djpeg or cjpeg missing (libjpeg-turbo-progs)");
        return;
    }
    const QString command = QStringLiteral("djpeg -crop %1x%2+0+0 '%3' | cjpeg > /dev/null")
                                .arg(kScanSize.width())
                                .arg(kScanSize.height())
                                .arg(plans().scan);
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) != 0)
            state.SkipWithError("djpeg | cjpeg failed");
    }
}
BENCHMARK(bmSheetFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plans and three drawings for window_bench.
int writeFixtures(const QString& folder)
{
    QDir().mkpath(folder);
    const QString pdf = writePdfPlan(folder);
    const QString scan = writeScanPlan(folder);
    TreeDrawing drawing = benchTree();
    buildTreeOutlines(drawing);
    bool ok = saveDrawingFile(folder + QStringLiteral("/without-plan.qlf"), drawing).ok;
    drawing.underlay = pdfUnderlay(pdf);
    ok = saveDrawingFile(folder + QStringLiteral("/with-pdf-plan.qlf"), drawing).ok && ok;
    drawing.underlay = scanUnderlay(scan);
    ok = saveDrawingFile(folder + QStringLiteral("/with-scan-plan.qlf"), drawing).ok && ok;
    std::printf("%s\n", qPrintable(QDir(folder).absolutePath()));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const int helper = runPlanHelperIfAsked(argc, argv); helper >= 0)
        return helper;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "fixtures")
        return writeFixtures(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
