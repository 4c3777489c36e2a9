// The geometry the pointer runs on every move (point in polygon, a segment
// against the 360-point root zone and against 20 damage areas of 400 points),
// a cut of a 360-point zone and the containment check of 20 areas of 400
// points, each beside the nearest equivalent work done with Boost.Geometry.

#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/TreeOutlines.h"

#include <benchmark/benchmark.h>

// Boost.Geometry's robustness code trips GCC's maybe-uninitialized analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <vector>

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BLinestring = bg::model::linestring<BPoint>;
using BMultiLinestring = bg::model::multi_linestring<BLinestring>;
using BSegment = bg::model::segment<BPoint>;

constexpr double Pi = 3.141592653589793;

// The root zone of a new drawing with 360 outline points: 5-m crown radii,
// 1.5-m margin.
TTreeGeometry RootZone360()
{
    TTreeGeometry d;
    d.RadiusX1 = d.RadiusY1 = d.RadiusX2 = d.RadiusY2 = 5.0;
    d.RootOffset = 1.5;
    d.RadiusTrunk = 0.5;
    d.InitialPoints = 360;
    d.PixelSize = 1.0;
    d.Zoom = 1.0;
    d.OriginX = d.OriginY = 800;
    BuildTreeOutlines(d);
    return d;
}

// A wavy ring of `n` points around (cx, cy), so that no two areas contain one
// another.
TPointDoubleArray Area(double cx, double cy, double radius, int n)
{
    TPointDoubleArray area;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * Pi * k / n;
        const double r = radius * (1 + 0.05 * std::sin(7 * a));
        area.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return area;
}

std::vector<TPointDoubleArray> DamageAreas20x400()
{
    std::vector<TPointDoubleArray> areas;
    for (int j = 0; j < 20; ++j)
        areas.push_back(Area(-20 + 10.0 * (j % 5), -20 + 10.0 * (j / 5), 4, 400));
    return areas;
}

BPolygon ToPolygon(const TPointDoubleArray& poly)
{
    BPolygon result;
    for (const TPointDouble& p : poly)
        result.outer().push_back(BPoint(p.X, p.Y));
    bg::correct(result);
    return result;
}

// The outline as a line, closing edge included or not.
BLinestring ToLinestring(const TPointDoubleArray& poly, bool closed)
{
    BLinestring line;
    for (const TPointDouble& p : poly)
        line.push_back(BPoint(p.X, p.Y));
    if (closed && !poly.empty())
        line.push_back(BPoint(poly.front().X, poly.front().Y));
    return line;
}

// A pointer position inside the zone near its edge, and a pending segment
// from there that stays inside: no early exit for either side.
const TPointDouble Inside{4.9, 2.0};
const TSegment PendingSegment{{-3.0, 2.5}, {4.9, 2.0}};

void BM_PointInPolygon_360(benchmark::State& state)
{
    const TTreeGeometry d = RootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(PointInPolygon(Inside, d.RootPolygon));
}
BENCHMARK(BM_PointInPolygon_360);

void BM_InsidePolygon_360(benchmark::State& state)
{
    const TTreeGeometry d = RootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(InsidePolygon(Inside, d.RootPolygon));
}
BENCHMARK(BM_InsidePolygon_360);

void BM_Boost_Within_360(benchmark::State& state)
{
    const BPolygon zone = ToPolygon(RootZone360().RootPolygon);
    const BPoint p(Inside.X, Inside.Y);
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::within(p, zone));
}
BENCHMARK(BM_Boost_Within_360);

void BM_SegmentCrossesPolygon_360(benchmark::State& state)
{
    const TTreeGeometry d = RootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(SegmentCrossesPolygon(PendingSegment, -1, d.RootPolygon));
}
BENCHMARK(BM_SegmentCrossesPolygon_360);

void BM_Boost_SegmentIntersectsRing_360(benchmark::State& state)
{
    const BLinestring ring = ToLinestring(RootZone360().RootPolygon, true);
    const BSegment s(BPoint(PendingSegment.P1.X, PendingSegment.P1.Y), BPoint(PendingSegment.P2.X, PendingSegment.P2.Y));
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::intersects(s, ring));
}
BENCHMARK(BM_Boost_SegmentIntersectsRing_360);

// A segment between the areas, meeting none of them.
const TSegment SegmentBetweenAreas{{-25.0, -15.0}, {25.0, -14.5}};

void BM_SegmentCrossesDamageAreas_20x400(benchmark::State& state)
{
    const std::vector<TPointDoubleArray> areas = DamageAreas20x400();
    for (auto _ : state)
        benchmark::DoNotOptimize(SegmentCrossesDamageAreas(SegmentBetweenAreas, areas));
}
BENCHMARK(BM_SegmentCrossesDamageAreas_20x400);

void BM_Boost_SegmentIntersectsLines_20x400(benchmark::State& state)
{
    BMultiLinestring lines;
    for (const TPointDoubleArray& area : DamageAreas20x400())
        lines.push_back(ToLinestring(area, false));
    const BSegment s(BPoint(SegmentBetweenAreas.P1.X, SegmentBetweenAreas.P1.Y),
                     BPoint(SegmentBetweenAreas.P2.X, SegmentBetweenAreas.P2.Y));
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::intersects(s, lines));
}
BENCHMARK(BM_Boost_SegmentIntersectsLines_20x400);

// A three-point damage line across the zone, cutting off its east side.
const TPointDoubleArray CutLine = {{2.0, -8.0}, {2.5, 0.0}, {2.0, 8.0}};

void BM_CutDamageArea_360(benchmark::State& state)
{
    TTreeGeometry d = RootZone360();
    for (auto _ : state) {
        AppendDamageSlot(d);
        benchmark::DoNotOptimize(CutDamageArea(d, CutLine, d.RootPolygon, {}));
        DeleteLastDamageArea(d);
    }
}
BENCHMARK(BM_CutDamageArea_360);

// Boost has no split along a polyline; the nearest work is clipping the zone
// by the polygon east of the line.
void BM_Boost_ClipZoneByLine_360(benchmark::State& state)
{
    const BPolygon zone = ToPolygon(RootZone360().RootPolygon);
    BPolygon east;
    for (const TPointDouble& p : CutLine)
        east.outer().push_back(BPoint(p.X, p.Y));
    east.outer().push_back(BPoint(20, 8));
    east.outer().push_back(BPoint(20, -8));
    bg::correct(east);
    for (auto _ : state) {
        std::vector<BPolygon> pieces;
        bg::intersection(zone, east, pieces);
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(BM_Boost_ClipZoneByLine_360);

// No area lies inside another, so the check makes one full pass over all 380
// ordered pairs.
void BM_CheckDamageContainment_20x400(benchmark::State& state)
{
    TTreeGeometry d;
    d.DamageAreas = DamageAreas20x400();
    d.DamagePixels.resize(d.DamageAreas.size());
    d.ActiveDamage = static_cast<int>(d.DamageAreas.size()) - 1;
    for (auto _ : state) {
        CheckDamageContainment(d, {});
        benchmark::DoNotOptimize(d.ActiveDamage);
    }
    if (d.ActiveDamage != 19)
        state.SkipWithError("an area was removed");
}
BENCHMARK(BM_CheckDamageContainment_20x400)->Unit(benchmark::kMillisecond);

void BM_Boost_CoveredByAllPairs_20x400(benchmark::State& state)
{
    std::vector<BPolygon> areas;
    for (const TPointDoubleArray& area : DamageAreas20x400())
        areas.push_back(ToPolygon(area));
    for (auto _ : state) {
        int contained = 0;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = 0; j < areas.size(); ++j)
                if (i != j && bg::covered_by(areas[j], areas[i]))
                    ++contained;
        benchmark::DoNotOptimize(contained);
    }
}
BENCHMARK(BM_Boost_CoveredByAllPairs_20x400)->Unit(benchmark::kMillisecond);

void BM_BuildTreeOutlines_360(benchmark::State& state)
{
    TTreeGeometry d = RootZone360();
    for (auto _ : state) {
        BuildTreeOutlines(d);
        benchmark::DoNotOptimize(d.RootPolygon.data());
    }
}
BENCHMARK(BM_BuildTreeOutlines_360);

} // namespace

BENCHMARK_MAIN();
