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

struct TSampleScene {
    explicit TSampleScene(double zoom)
    {
        drawing.RadiusX1 = drawing.RadiusY1 = drawing.RadiusX2 = drawing.RadiusY2 = 5.0;
        drawing.RootOffset = NewDrawingDefaults::RootOffset;
        drawing.RadiusTrunk = NewDrawingDefaults::RadiusTrunk;
        drawing.Margin = NewDrawingDefaults::Margin;
        drawing.InitialPoints = NewDrawingDefaults::InitialPoints;
        drawing.PixelSize = 1.0;
        drawing.Zoom = zoom;
        const TPictureSize size = PictureSize(drawing);
        image = MakePictureImage(int(size.Width), int(size.Height));
        image.fill(0xFFFFFFFFu);  // the memory is touched before timing starts
        SetOrigin(drawing, image.width(), image.height());
        BuildTreeOutlines(drawing);

        input.Drawing = &drawing;
        input.Settings = &settings;
        const int arrow = ArrowSize(drawing);
        input.NorthArrowPoints = BuildNorthArrow(arrow, ArrowAnchor(image.width(), image.height(), arrow), 0);
        input.Legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                        QStringLiteral("Schadensfläche")};
        input.Overlay.LastMousePoint = {image.width() / 3, image.height() / 3};
        input.Overlay.ScreenWidth = 1920;
        input.Overlay.ScreenHeight = 1080;
    }

    TTreeDrawing drawing;
    TAppSettings settings;
    TSceneInput input;
    QImage image;
};

void SetPixelCounter(benchmark::State& state, const QImage& image)
{
    state.counters["pixels"] = double(image.width()) * image.height();
}

void BM_PlainFill(benchmark::State& state, double zoom)
{
    TSampleScene scene(zoom);
    for (auto _ : state) {
        scene.image.fill(0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    SetPixelCounter(state, scene.image);
}

void BM_Draw16(benchmark::State& state, double zoom)
{
    TSampleScene scene(zoom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Draw16(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    SetPixelCounter(state, scene.image);
}

// The same with a damage area cut off in the north-east, as after the first cut.
void BM_Draw16WithDamage(benchmark::State& state, double zoom)
{
    TSampleScene scene(zoom);
    AppendDamageSlot(scene.drawing);
    CutDamageArea(scene.drawing, {{2.0, 7.5}, {5.0, 3.0}, {8.0, 2.0}}, scene.drawing.RootPolygon, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(Draw16(scene.image, scene.input));
        benchmark::ClobberMemory();
    }
    SetPixelCounter(state, scene.image);
}

// CPU time of the whole process, so that work Qt hands to helper threads
// counts too; the ratio Draw16 / PlainFill of the same size is the figure
// to watch.
BENCHMARK_CAPTURE(BM_PlainFill, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Draw16, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Draw16WithDamage, default_drawing, 1.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainFill, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Draw16, zoom_400, 4.0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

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
