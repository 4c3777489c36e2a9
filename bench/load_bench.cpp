// Loading a drawing with 10,000 small damage areas: the file is read, the
// outlines rebuilt, the containment check run and the bounding boxes made.
// Two kinds of area: squares of 0.5 m on a 1-m raster (none inside another,
// so all stay) and slivers without triangles of any size (each counts as
// inside every other area, so all but one go, with a trace line each).

#include "model/DrawingFile.h"
#include "model/TreeDrawing.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// A 5-m tree with `count` areas, written by the program's own writer.
QString writeDrawing(const QTemporaryDir& folder, int count, bool slivers)
{
    TreeDrawing drawing;
    drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 5.0;
    drawing.rootOffset = NewDrawingDefaults::rootOffset;
    drawing.radiusTrunk = NewDrawingDefaults::radiusTrunk;
    drawing.margin = NewDrawingDefaults::margin;
    drawing.initialPoints = NewDrawingDefaults::initialPoints;
    drawing.pixelSize = 1.0;
    for (int j = 0; j < count; ++j) {
        const double x = -50.0 + j % 100;
        const double y = -50.0 + j / 100;
        const double side = slivers ? 0.01 : 0.5;
        drawing.damageAreas.push_back({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    }
    drawing.activeDamage = count - 1;
    const QString path = folder.filePath(slivers ? QStringLiteral("slivers.qlf") : QStringLiteral("squares.qlf"));
    if (!saveDrawingFile(path, drawing).ok)
        return {};
    return path;
}

void bmLoad(benchmark::State& state, bool slivers)
{
    const QTemporaryDir folder;
    const int count = static_cast<int>(state.range(0));
    const QString path = writeDrawing(folder, count, slivers);
    if (path.isEmpty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    std::vector<std::string> trace;
    std::size_t areas = 0;
    for (auto _ : state) {
        TreeDrawing drawing;
        trace.clear();
        const LoadResult result = loadDrawing(path, drawing, [&](const std::string& line) { trace.push_back(line); });
        if (!result.ok)
            state.SkipWithError("the drawing was refused");
        areas = drawing.damageAreas.size();
    }
    state.counters["areas kept"] = static_cast<double>(areas);
    state.counters["trace lines"] = static_cast<double>(trace.size());
}

void bmLoadSmallSquares(benchmark::State& state)
{
    bmLoad(state, false);
}
BENCHMARK(bmLoadSmallSquares)->Arg(10000)->Unit(benchmark::kMillisecond);

void bmLoadSlivers(benchmark::State& state)
{
    bmLoad(state, true);
}
BENCHMARK(bmLoadSlivers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
