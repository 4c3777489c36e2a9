// Repainting the scene beside the floor it cannot beat: one plain fill of a
// picture of the same size. The default new drawing (5-m crown, 1.5-m root
// margin, 1 cm per pixel) is 1625 x 1625 pixels; at 400 % it is 6500 x 6500.
//
// The window repaints the scene (everything but the overlay) only when the
// drawing, the zoom or the settings change; a pointer move repaints just the
// overlay's rectangles: the frame measured by bmOverlayFrame.

#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/NorthArrow.h"
#include "view/Scene.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

namespace {

struct SampleScene {
    explicit SampleScene(double zoom)
    {
        drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 5.0;
        drawing.rootOffset = NewDrawingDefaults::rootOffset;
        drawing.radiusTrunk = NewDrawingDefaults::radiusTrunk;
        drawing.margin = NewDrawingDefaults::margin;
        drawing.initialPoints = NewDrawingDefaults::initialPoints;
        drawing.pixelSize = 1.0;
        input.view.zoom = zoom;
        const PictureSize size = pictureSize(drawing, zoom);
        image = makePictureImage(int(size.width), int(size.height));
        image.fill(0xFFFFFFFFu);  // the memory is touched before timing starts
        setOrigin(input.view, image.width(), image.height());
        buildTreeOutlines(drawing);

        input.drawing = &drawing;
        input.settings = &settings;
        const int arrow = arrowSize(drawing, zoom);
        input.northArrowPoints = buildNorthArrow(arrow, arrowAnchor(image.width(), image.height(), arrow), 0);
        input.legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                        QStringLiteral("Schadensfläche")};
        input.overlay.lastMousePoint = {image.width() / 3, image.height() / 3};
        input.overlay.screenWidth = 1920;
        input.overlay.screenHeight = 1080;
    }

    TreeDrawing drawing;
    AppSettings settings;
    SceneInput input;
    QImage image;
};

void setPixelCounter(benchmark::State& state, const QImage& image)
{
    state.counters["pixels"] = double(image.width()) * image.height();
}

void bmPlainFill(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    for (auto _ : state) {
        scene.image.fill(0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, scene.image);
}

void bmStaticScene(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderStaticScene(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, scene.image);
}

// The same with a damage area cut off in the north-east, as after the first cut.
void bmStaticSceneWithDamage(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    appendDamageSlot(scene.drawing);
    cutDamageArea(scene.drawing, {{2.0, 7.5}, {5.0, 3.0}, {8.0, 2.0}}, scene.drawing.rootPolygon, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderStaticScene(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, scene.image);
}

// What the picture widget does for one pointer move while a damage line is
// drawn: the rectangles of the old and the new pending segment and cross are
// copied from the kept scene, the overlay painted over them, and the result
// drawn to the screen's picture. The segment runs from a vertex left of the
// centre to the pointer, a quarter of the picture away, which moves back and
// forth by 3 pixels.
void bmOverlayFrame(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    renderStaticScene(scene.image, scene.input);
    QImage screen = scene.image.copy();
    SceneOverlay overlay = scene.input.overlay;
    // A screen larger than the picture, so that the pending segment is drawn.
    overlay.screenWidth = overlay.screenHeight = 1 << 20;
    overlay.handleCentres = {{scene.image.width() / 4, scene.image.height() / 2}};
    const PixelPoint pointer{scene.image.width() / 2, scene.image.height() / 3};
    overlay.lastMousePoint = pointer;
    overlay.lastMouseValid = true;
    QRegion shown = overlayPointerRegion(overlay);
    std::int64_t pixels = 0;
    int step = 0;
    for (auto _ : state) {
        step ^= 1;
        overlay.lastMousePoint = {pointer.x + 3 * step, pointer.y + 2 * step};
        const QRegion now = overlayPointerRegion(overlay);
        const QRegion dirty = (shown + now) & scene.image.rect();
        shown = now;
        QPainter painter(&screen);
        for (const QRect& rect : dirty) {
            QImage part = scene.image.copy(rect);
            paintOverlay(part, PixelPoint{rect.x(), rect.y()}, overlay);
            painter.drawImage(rect.topLeft(), part);
            pixels += std::int64_t(rect.width()) * rect.height();
        }
        benchmark::ClobberMemory();
    }
    state.counters["pixels per frame"] = double(pixels) / double(state.iterations());
}

// CPU time of the whole process, so that work Qt hands to helper threads
// counts too; the ratios StaticScene / PlainFill and OverlayFrame / PlainFill
// of the same size are the figures to watch.
BENCHMARK_CAPTURE(bmPlainFill, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmStaticScene, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmStaticSceneWithDamage, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOverlayFrame, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmPlainFill, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmStaticScene, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOverlayFrame, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

// Text needs a QGuiApplication for its fonts; without a display the
// offscreen platform serves.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
