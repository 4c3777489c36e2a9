// The work of one pointer move in damage mode with a large drawing: a root
// zone of 360 points holding 20 damage areas of 400 points each, and a line
// with one vertex. Measured:
//  - the move's validity checks alone (PointerEditor::mouseMove with the world point under the pointer);
//  - the same move with the live figures, as the window runs them: the line
//    a press would complete, the preview of that completion (cut and
//    containment replay, DamagePreview) and the figures' text, for a
//    pending line that cuts off a piece beside the areas and one whose piece
//    holds ten of them;
//  - the preview's set-up after each change of the damage list (once, not
//    per move);
//  - the completion of the line (press and release) over 1,000 and 10,000
//    areas: cut, damage check and containment;
//  - the move with the live figures over 10, 100, 1,000 and 10,000 areas of
//    40 points on a raster, for a piece beside them and one holding half of
//    them.
// The budget of a pointer move is one frame at 60 Hz (16.7 ms) for
// everything the window does; the live figures should stay far below it, in
// the order of the validity checks.

#include "editing/PointerEditor.h"
#include "geometry/DamageList.h"
#include "geometry/DamagePreview.h"
#include "geometry/LineCuts.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "report/ReportFigures.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;

// A wavy ring of n points around (cx, cy).
PolygonF ring(double cx, double cy, double radius, int n)
{
    PolygonF area;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n;
        const double r = radius * (1 + 0.05 * std::sin(7 * a));
        area.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return area;
}

// A 25-m crown (root zone 26.5 m, 360 points) at 5 cm per pixel, with 20
// damage areas of 400 points (rings of 3.5 m) on a 5 x 4 grid inside the
// root zone, clear of the trunk and of one another. (Rings much smaller
// than that give the containment check no samples, and it would drop all
// but one of them.)
constexpr double kRowY[] = {-15.0, -7.5, 7.5, 15.0};
struct LargeDrawing {
    LargeDrawing()
    {
        drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 25.0;
        drawing.rootOffset = 1.5;
        drawing.radiusTrunk = 0.5;
        drawing.initialPoints = 360;
        drawing.margin = 1.25;
        drawing.pixelSize = 5.0;
        PictureView view;
        const PictureSize size = pictureSize(drawing, view.zoom);
        setOrigin(view, int(size.width), int(size.height));
        editor.mapping = screenMappingOf(drawing, view);
        buildTreeOutlines(drawing);
        for (int j = 0; j < 20; ++j)
            drawing.damageAreas.push_back(ring(-16.0 + 8.0 * (j % 5), kRowY[j / 5], 3.5, 400));
        drawing.activeDamage = 19;
        updateDamageBoxes(drawing);
        editor.setMode(EditMode::Damage);
    }

    // A line started at `start` (outside the root zone), the pointer at `end`.
    void startLine(PointF start, PointF end)
    {
        editor.discardLine();
        const PixelPoint pressed = worldToScreen(editor.mapping, start);
        editor.mouseMove(drawing, settings, screenToWorld(editor.mapping, pressed), false);
        editor.mouseDown(drawing, pressed);
        pointer = worldToScreen(editor.mapping, end);
    }

    TreeDrawing drawing;
    AppSettings settings;
    PointerEditor editor;
    PixelPoint pointer;
};

void bmPointerMoveChecks20x400(benchmark::State& state)
{
    LargeDrawing d;
    d.startLine({-30, 20}, {30, 20});
    for (auto _ : state)
        benchmark::DoNotOptimize(d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false));
}
BENCHMARK(bmPointerMoveChecks20x400)->Unit(benchmark::kMicrosecond);

// The move with the live figures. The pending line runs at height y across
// the root zone: at 20 m its piece lies beside every area, at 3 m it holds
// the ten areas of the upper two rows, which the completion removes.
void bmPointerMoveWithLiveFigures20x400(benchmark::State& state, double y, std::size_t expectedAreas)
{
    LargeDrawing d;
    DamagePreview preview;
    preview.reset(d.drawing);
    const double rootArea = computeReportFigures(d.drawing).rootArea;
    d.startLine({-30, y}, {30, y});
    d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false);
    PolygonF line;
    if (!d.editor.completionAtPointer(d.drawing, line)) {
        state.SkipWithError("the pointer does not complete the line");
        return;
    }
    const DamagePreview::Outcome check = preview.complete(line);
    if (check.keptAreas.size() + (check.newAreaKept ? 1 : 0) != expectedAreas) {
        state.SkipWithError("unexpected outcome of the completion");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false));
        if (d.editor.completionAtPointer(d.drawing, line)) {
            const double loss = preview.complete(line).rootLoss;
            const QString text = formatOneDecimal(loss) + QStringLiteral(" m² (")
                                 + formatOneDecimal(rootLossShare(loss, rootArea)) + QStringLiteral(" %)");
            benchmark::DoNotOptimize(text.size());
        }
    }
}
BENCHMARK_CAPTURE(bmPointerMoveWithLiveFigures20x400, piece_beside_the_areas, 20.0, 21)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bmPointerMoveWithLiveFigures20x400, piece_holding_ten_areas, 3.0, 11)
    ->Unit(benchmark::kMicrosecond);

// A drawing of n damage areas: wavy rings of 4 m and 40 points on a square
// raster of 10 m south of the trunk, in a round root zone just large enough
// (10,000 areas need a crown of some 1,150 m). The picture is about 2,000
// pixels wide whatever n.
struct RasterDrawing {
    explicit RasterDrawing(int n)
    {
        int side = 1;
        while (side * side < n)
            ++side;
        m_rowTop = -10.0;
        m_bottom = m_rowTop - 10.0 * side;
        const double radius = std::ceil(std::hypot(5.0 * side + 5.0, m_bottom - 5.0)) + 10.0;
        drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = radius;
        drawing.rootOffset = 1.5;
        drawing.radiusTrunk = 0.5;
        drawing.initialPoints = 360;
        drawing.margin = 1.25;
        drawing.pixelSize = std::ceil(radius * 2.5 * 100.0 / 2000.0);
        PictureView view;
        const PictureSize size = pictureSize(drawing, view.zoom);
        setOrigin(view, int(size.width), int(size.height));
        editor.mapping = screenMappingOf(drawing, view);
        buildTreeOutlines(drawing);
        for (int j = 0; j < n; ++j)
            drawing.damageAreas.push_back(
                ring(-5.0 * side + 5.0 + 10.0 * (j % side), m_rowTop - 5.0 - 10.0 * (j / side), 3.5, 40));
        drawing.activeDamage = n - 1;
        updateDamageBoxes(drawing);
        editor.setMode(EditMode::Damage);
        m_reach = radius + 10.0;
    }

    // A line from west to east at height y, outside the root zone at both
    // ends, the pointer on its last vertex.
    void startLine(double y)
    {
        editor.discardLine();
        const PixelPoint pressed = worldToScreen(editor.mapping, {-m_reach, y});
        editor.mouseMove(drawing, settings, screenToWorld(editor.mapping, pressed), false);
        editor.mouseDown(drawing, pressed);
        pointer = worldToScreen(editor.mapping, {m_reach, y});
    }
    // North of the trunk, beside every area.
    double lineBesideTheAreas() const { return -m_rowTop; }
    // Between the middle rows: the piece holds the southern half.
    double lineAcrossTheMiddle() const
    {
        const int rows = static_cast<int>(std::lround((m_rowTop - m_bottom) / 10.0));
        return m_rowTop - 10.0 * (rows / 2);
    }

    TreeDrawing drawing;
    AppSettings settings;
    PointerEditor editor;
    PixelPoint pointer;

private:
    double m_rowTop = 0.0;
    double m_bottom = 0.0;
    double m_reach = 0.0;
};

// One pointer move with the live figures, as the window runs it, over n
// areas (state.range(0)); the preview is set up once before.
void liveFiguresPerMove(benchmark::State& state, bool holdingHalf)
{
    RasterDrawing d(static_cast<int>(state.range(0)));
    DamagePreview preview;
    preview.reset(d.drawing);
    const double rootArea = computeReportFigures(d.drawing).rootArea;
    d.startLine(holdingHalf ? d.lineAcrossTheMiddle() : d.lineBesideTheAreas());
    d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false);
    PolygonF line;
    if (!d.editor.completionAtPointer(d.drawing, line)) {
        state.SkipWithError("the pointer does not complete the line");
        return;
    }
    const DamagePreview::Outcome check = preview.complete(line);
    const std::size_t areas = d.drawing.damageAreas.size();
    if (!check.newAreaKept || (holdingHalf ? check.keptAreas.size() >= areas : check.keptAreas.size() != areas)) {
        state.SkipWithError("unexpected outcome of the completion");
        return;
    }
    state.counters["areas left"] = double(check.keptAreas.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false));
        if (d.editor.completionAtPointer(d.drawing, line)) {
            const double loss = preview.complete(line).rootLoss;
            const QString text = formatOneDecimal(loss) + QStringLiteral(" m² (")
                                 + formatOneDecimal(rootLossShare(loss, rootArea)) + QStringLiteral(" %)");
            benchmark::DoNotOptimize(text.size());
        }
    }
}

void bmLiveFiguresPieceBesideTheAreas(benchmark::State& state)
{
    liveFiguresPerMove(state, false);
}
BENCHMARK(bmLiveFiguresPieceBesideTheAreas)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void bmLiveFiguresPieceHoldingHalfTheAreas(benchmark::State& state)
{
    liveFiguresPerMove(state, true);
}
BENCHMARK(bmLiveFiguresPieceHoldingHalfTheAreas)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Completing the line with a press and release over n areas (a piece beside
// them: holding 0; one holding the southern half: 1): the cut, the damage check and the containment of every area, as
// the window runs them; CPU time, each completion on a fresh copy of the
// drawing, whose areas the check before has seen (their samples kept, as
// after the completion before it in the window).
void bmCompleteLine(benchmark::State& state)
{
    RasterDrawing d(static_cast<int>(state.range(0)));
    const TreeDrawing before = d.drawing;
    for (auto _ : state) {
        state.PauseTiming();
        d.drawing = before;
        checkDamageContainment(d.drawing, {});
        d.startLine(state.range(1) ? d.lineAcrossTheMiddle() : d.lineBesideTheAreas());
        d.editor.mouseMove(d.drawing, d.settings, screenToWorld(d.editor.mapping, d.pointer), false);
        state.ResumeTiming();
        d.editor.mouseDown(d.drawing, d.pointer);
        // The tool gives the line; the document carries it out with the cut
        // below.
        const std::optional<CompletedLine> completed = d.editor.mouseUp(d.drawing);
        if (!completed || cutDamageAreaAlong(d.drawing, completed->line, {}).cutFailed)
            state.SkipWithError("the line was not completed");
    }
}
BENCHMARK(bmCompleteLine)
    ->ArgNames({"areas", "holding_half"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The preview's set-up over n areas, once after each change of the list.
void bmDamagePreviewReset(benchmark::State& state)
{
    RasterDrawing d(static_cast<int>(state.range(0)));
    DamagePreview preview;
    for (auto _ : state)
        preview.reset(d.drawing);
}
BENCHMARK(bmDamagePreviewReset)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Once after each change of the damage list: the samples of every area.
void bmDamagePreviewReset20x400(benchmark::State& state)
{
    LargeDrawing d;
    DamagePreview preview;
    for (auto _ : state)
        preview.reset(d.drawing);
}
BENCHMARK(bmDamagePreviewReset20x400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
