// Repainting the scene beside the floor it cannot beat: one plain fill of a
// picture of the same size. The default new drawing (5-m crown, 1.5-m root
// margin, 1 cm per pixel) is 1625 x 1625 pixels; at 400 % it is 6500 x 6500.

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
        drawing.zoom = zoom;
        const PictureSize size = pictureSize(drawing);
        image = makePictureImage(int(size.width), int(size.height));
        image.fill(0xFFFFFFFFu);  // the memory is touched before timing starts
        setOrigin(drawing, image.width(), image.height());
        buildTreeOutlines(drawing);

        input.drawing = &drawing;
        input.settings = &settings;
        const int arrow = arrowSize(drawing);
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

void bmRenderScene(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderScene(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, scene.image);
}

// The same with a damage area cut off in the north-east, as after the first cut.
void bmRenderSceneWithDamage(benchmark::State& state, double zoom)
{
    SampleScene scene(zoom);
    appendDamageSlot(scene.drawing);
    cutDamageArea(scene.drawing, {{2.0, 7.5}, {5.0, 3.0}, {8.0, 2.0}}, scene.drawing.rootPolygon, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderScene(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, scene.image);
}

// CPU time of the whole process, so that work Qt hands to helper threads
// counts too; the ratio renderScene / PlainFill of the same size is the figure
// to watch.
BENCHMARK_CAPTURE(bmPlainFill, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmRenderScene, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmRenderSceneWithDamage, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmPlainFill, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmRenderScene, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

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
