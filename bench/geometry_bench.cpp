// The geometry the pointer runs on every move (point in polygon, a segment
// against the 360-point root zone and against 20 damage areas of 400 points,
// and the editor's whole move), a cut of a 360-point zone, the triangulation
// of a 400-point area and the containment check of 20 areas of 400 points
// and of 1,000 areas, each beside the nearest equivalent work done with
// Boost.Geometry where there is one; and the check of a drawing's damage
// areas after loading with the most areas a file may hold (10,000), target
// 50 ms. The point in polygon, the segment against the outline and the cold
// containment check run beside GEOS as well (its C API, prepared
// geometries and an STRtree), and the first two through the outline's kept
// edge index (PolygonEdgeIndex).

#include "editing/PointerEditor.h"
#include "geometry/DamageAreaCheck.h"
#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/PolygonEdgeIndex.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "geometry/Triangulation.h"
#include "model/AppSettings.h"

#include <benchmark/benchmark.h>

// Boost.Geometry's robustness code trips GCC's maybe-uninitialized analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/segment.hpp>
#pragma GCC diagnostic pop

#include <geos_c.h>

#include <cmath>
#include <vector>

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BLinestring = bg::model::linestring<BPoint>;
using BMultiLinestring = bg::model::multi_linestring<BLinestring>;
using BSegment = bg::model::segment<BPoint>;
using BBox = bg::model::box<BPoint>;

constexpr double pi = 3.141592653589793;

// The root zone of a new drawing with 360 outline points: 5-m crown radii,
// 1.5-m margin.
TreeGeometry rootZone360()
{
    TreeGeometry d;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 5.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.5;
    d.initialPoints = 360;
    d.pixelSize = 1.0;
    buildTreeOutlines(d);
    return d;
}

// A wavy ring of `n` points around (cx, cy), so that no two areas contain one
// another.
PolygonF area(double cx, double cy, double radius, int n)
{
    PolygonF area;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n;
        const double r = radius * (1 + 0.05 * std::sin(7 * a));
        area.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return area;
}

std::vector<PolygonF> damageAreas20x400()
{
    std::vector<PolygonF> areas;
    for (int j = 0; j < 20; ++j)
        areas.push_back(area(-20 + 10.0 * (j % 5), -20 + 10.0 * (j / 5), 4, 400));
    return areas;
}

BPolygon toPolygon(const PolygonF& poly)
{
    BPolygon result;
    for (const PointF& p : poly)
        result.outer().push_back(BPoint(p.x, p.y));
    bg::correct(result);
    return result;
}

// The outline as a line, closing edge included or not.
BLinestring toLinestring(const PolygonF& poly, bool closed)
{
    BLinestring line;
    for (const PointF& p : poly)
        line.push_back(BPoint(p.x, p.y));
    if (closed && !poly.empty())
        line.push_back(BPoint(poly.front().x, poly.front().y));
    return line;
}

// A pointer position inside the zone near its edge, and a pending segment
// from there that stays inside: no early exit for either side.
const PointF inside{4.9, 2.0};
const Segment pendingSegment{{-3.0, 2.5}, {4.9, 2.0}};

void bmPointInPolygon360(benchmark::State& state)
{
    const TreeGeometry d = rootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(pointInPolygon(inside, d.rootPolygon));
}
BENCHMARK(bmPointInPolygon360);

void bmInsidePolygon360(benchmark::State& state)
{
    const TreeGeometry d = rootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(insidePolygon(inside, d.rootPolygon));
}
BENCHMARK(bmInsidePolygon360);

void bmBoostWithin360(benchmark::State& state)
{
    const BPolygon zone = toPolygon(rootZone360().rootPolygon);
    const BPoint p(inside.x, inside.y);
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::within(p, zone));
}
BENCHMARK(bmBoostWithin360);

void bmPointInPolygonKeptEdges360(benchmark::State& state)
{
    const PolygonEdgeIndex edges(rootZone360().rootPolygon);
    for (auto _ : state)
        benchmark::DoNotOptimize(edges.pointInPolygon(inside));
}
BENCHMARK(bmPointInPolygonKeptEdges360);

void bmInsidePolygonKeptEdges360(benchmark::State& state)
{
    const PolygonEdgeIndex edges(rootZone360().rootPolygon);
    for (auto _ : state)
        benchmark::DoNotOptimize(edges.contains(inside));
}
BENCHMARK(bmInsidePolygonKeptEdges360);

// GEOS: one context for the benchmark's run.
GEOSContextHandle_t geos()
{
    static const GEOSContextHandle_t context = GEOS_init_r();
    return context;
}

GEOSCoordSequence* geosSequence(const PolygonF& points, bool closed)
{
    const unsigned size = static_cast<unsigned>(points.size() + (closed ? 1 : 0));
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos(), size, 2);
    for (unsigned k = 0; k < size; ++k) {
        const PointF& p = points[k % points.size()];
        GEOSCoordSeq_setXY_r(geos(), sequence, k, p.x, p.y);
    }
    return sequence;
}

GEOSGeometry* geosPolygon(const PolygonF& poly)
{
    return GEOSGeom_createPolygon_r(geos(), GEOSGeom_createLinearRing_r(geos(), geosSequence(poly, true)), nullptr, 0);
}

void bmGeosPreparedContains360(benchmark::State& state)
{
    GEOSGeometry* zone = geosPolygon(rootZone360().rootPolygon);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos(), zone);
    GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos(), inside.x, inside.y);
    for (auto _ : state)
        benchmark::DoNotOptimize(GEOSPreparedContains_r(geos(), prepared, point));
    GEOSGeom_destroy_r(geos(), point);
    GEOSPreparedGeom_destroy_r(geos(), prepared);
    GEOSGeom_destroy_r(geos(), zone);
}
BENCHMARK(bmGeosPreparedContains360);

void bmSegmentCrossesPolygon360(benchmark::State& state)
{
    const TreeGeometry d = rootZone360();
    for (auto _ : state)
        benchmark::DoNotOptimize(segmentCrossesPolygon(pendingSegment, -1, d.rootPolygon));
}
BENCHMARK(bmSegmentCrossesPolygon360);

void bmSegmentCrossesPolygonKeptEdges360(benchmark::State& state)
{
    const PolygonEdgeIndex edges(rootZone360().rootPolygon);
    for (auto _ : state)
        benchmark::DoNotOptimize(edges.segmentCrosses(pendingSegment, -1));
}
BENCHMARK(bmSegmentCrossesPolygonKeptEdges360);

// The segment against the zone's outline (a ring), prepared.
void bmGeosPreparedSegmentIntersectsRing360(benchmark::State& state)
{
    GEOSGeometry* ring = GEOSGeom_createLineString_r(geos(), geosSequence(rootZone360().rootPolygon, true));
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos(), ring);
    GEOSGeometry* segment =
        GEOSGeom_createLineString_r(geos(), geosSequence(PolygonF{pendingSegment.p1, pendingSegment.p2}, false));
    for (auto _ : state)
        benchmark::DoNotOptimize(GEOSPreparedIntersects_r(geos(), prepared, segment));
    GEOSGeom_destroy_r(geos(), segment);
    GEOSPreparedGeom_destroy_r(geos(), prepared);
    GEOSGeom_destroy_r(geos(), ring);
}
BENCHMARK(bmGeosPreparedSegmentIntersectsRing360);

void bmBoostSegmentIntersectsRing360(benchmark::State& state)
{
    const BLinestring ring = toLinestring(rootZone360().rootPolygon, true);
    const BSegment s(BPoint(pendingSegment.p1.x, pendingSegment.p1.y), BPoint(pendingSegment.p2.x, pendingSegment.p2.y));
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::intersects(s, ring));
}
BENCHMARK(bmBoostSegmentIntersectsRing360);

// A segment between the areas, meeting none of them.
const Segment segmentBetweenAreas{{-25.0, -15.0}, {25.0, -14.5}};

// Each area's box worked out on the way, as for areas set by hand.
void bmSegmentCrossesDamageAreas20x400(benchmark::State& state)
{
    const std::vector<PolygonF> areas = damageAreas20x400();
    for (auto _ : state)
        benchmark::DoNotOptimize(segmentCrossesDamageAreas(segmentBetweenAreas, areas));
}
BENCHMARK(bmSegmentCrossesDamageAreas20x400);

// With the boxes the drawing keeps beside its areas, as the pointer runs it.
void bmSegmentCrossesDamageAreasKeptBoxes20x400(benchmark::State& state)
{
    const std::vector<PolygonF> areas = damageAreas20x400();
    std::vector<BoundingBox> boxes;
    for (const PolygonF& area : areas)
        boxes.push_back(boundingBox(area));
    for (auto _ : state)
        benchmark::DoNotOptimize(segmentCrossesDamageAreas(segmentBetweenAreas, areas, boxes));
}
BENCHMARK(bmSegmentCrossesDamageAreasKeptBoxes20x400);

void bmBoostSegmentIntersectsLines20x400(benchmark::State& state)
{
    BMultiLinestring lines;
    for (const PolygonF& area : damageAreas20x400())
        lines.push_back(toLinestring(area, false));
    const BSegment s(BPoint(segmentBetweenAreas.p1.x, segmentBetweenAreas.p1.y),
                     BPoint(segmentBetweenAreas.p2.x, segmentBetweenAreas.p2.y));
    for (auto _ : state)
        benchmark::DoNotOptimize(bg::intersects(s, lines));
}
BENCHMARK(bmBoostSegmentIntersectsLines20x400);

// The same with each area's box kept beside its line, as a spatial program
// would: only the lines whose box meets the segment's box are tested.
void bmBoostSegmentIntersectsLinesBoxFirst20x400(benchmark::State& state)
{
    std::vector<BLinestring> lines;
    std::vector<BBox> boxes;
    for (const PolygonF& area : damageAreas20x400()) {
        lines.push_back(toLinestring(area, false));
        boxes.push_back(bg::return_envelope<BBox>(lines.back()));
    }
    const BSegment s(BPoint(segmentBetweenAreas.p1.x, segmentBetweenAreas.p1.y),
                     BPoint(segmentBetweenAreas.p2.x, segmentBetweenAreas.p2.y));
    for (auto _ : state) {
        const BBox segmentBox = bg::return_envelope<BBox>(s);
        bool meets = false;
        for (std::size_t k = 0; k < lines.size() && !meets; ++k)
            meets = bg::intersects(segmentBox, boxes[k]) && bg::intersects(s, lines[k]);
        benchmark::DoNotOptimize(meets);
    }
}
BENCHMARK(bmBoostSegmentIntersectsLinesBoxFirst20x400);

// A three-point damage line across the zone, cutting off its east side.
const PolygonF cutLine = {{2.0, -8.0}, {2.5, 0.0}, {2.0, 8.0}};

void bmCutDamageArea360(benchmark::State& state)
{
    TreeGeometry d = rootZone360();
    for (auto _ : state) {
        appendDamageSlot(d);
        benchmark::DoNotOptimize(cutDamageArea(d, cutLine, d.rootPolygon, {}));
        deleteLastDamageArea(d);
    }
}
BENCHMARK(bmCutDamageArea360);

// Boost has no split along a polyline; the nearest work is clipping the zone
// by the polygon east of the line.
void bmBoostClipZoneByLine360(benchmark::State& state)
{
    const BPolygon zone = toPolygon(rootZone360().rootPolygon);
    BPolygon east;
    for (const PointF& p : cutLine)
        east.outer().push_back(BPoint(p.x, p.y));
    east.outer().push_back(BPoint(20, 8));
    east.outer().push_back(BPoint(20, -8));
    bg::correct(east);
    for (auto _ : state) {
        std::vector<BPolygon> pieces;
        bg::intersection(zone, east, pieces);
        benchmark::DoNotOptimize(pieces);
    }
}
BENCHMARK(bmBoostClipZoneByLine360);

// The whole check a pointer move runs in damage mode with one vertex set:
// snapping off, the pending segment against the trunk, the line and the 20
// areas of 400 points; the pointer lies between the areas.
void bmPointerMove20x400(benchmark::State& state)
{
    TreeGeometry d = rootZone360();
    d.damageAreas = damageAreas20x400();
    d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
    updateDamageBoxes(d);
    AppSettings settings;
    settings.useSnap = false;
    PointerEditor editor;
    editor.mapping = screenMappingOf(d, PictureView{1.0, 800, 800});
    editor.setMode(EditMode::Damage);
    editor.linePoints = {segmentBetweenAreas.p1};
    editor.lineHandles = {worldToScreen(editor.mapping, segmentBetweenAreas.p1)};
    const PixelPoint pointer = worldToScreen(editor.mapping, segmentBetweenAreas.p2);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.mouseMove(d, settings, screenToWorld(editor.mapping, pointer), false));
    if (editor.cursor != CursorShape::Cross)
        state.SkipWithError("the pending segment was refused");
}
BENCHMARK(bmPointerMove20x400);

// No area lies inside another, so the check tests the pairs whose boxes
// allow it once. Repeated on the same areas, as after each cut the areas
// drawn before, the samples of the last check are found again.
void bmCheckDamageContainment20x400(benchmark::State& state)
{
    TreeGeometry d;
    d.damageAreas = damageAreas20x400();
    d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
    for (auto _ : state) {
        checkDamageContainment(d, {});
        benchmark::DoNotOptimize(d.activeDamage);
    }
    if (d.activeDamage != 19)
        state.SkipWithError("an area was removed");
}
BENCHMARK(bmCheckDamageContainment20x400)->Unit(benchmark::kMillisecond);

// The same with new areas every time (each shifted by a micrometre), so that
// every area is triangulated: the check right after a load.
void checkNewAreas(benchmark::State& state, const std::vector<PolygonF>& areas)
{
    TreeGeometry d;
    double shift = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        shift += 1e-6;
        d.damageAreas = areas;
        for (PolygonF& area : d.damageAreas)
            for (PointF& p : area)
                p.x += shift;
        d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
        state.ResumeTiming();
        checkDamageContainment(d, {});
        benchmark::DoNotOptimize(d.activeDamage);
    }
    if (d.damageAreas.size() != areas.size())
        state.SkipWithError("an area was removed");
}

void bmCheckDamageContainmentNew20x400(benchmark::State& state)
{
    checkNewAreas(state, damageAreas20x400());
}
BENCHMARK(bmCheckDamageContainmentNew20x400)->Unit(benchmark::kMillisecond);

// 1,000 areas of 40 points on a 40 x 25 raster.
std::vector<PolygonF> damageAreas1000x40()
{
    std::vector<PolygonF> areas;
    for (int j = 0; j < 1000; ++j)
        areas.push_back(area(10.0 * (j % 40), 10.0 * (j / 40), 4, 40));
    return areas;
}

void bmCheckDamageContainment1000(benchmark::State& state)
{
    TreeGeometry d;
    d.damageAreas = damageAreas1000x40();
    d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
    for (auto _ : state) {
        checkDamageContainment(d, {});
        benchmark::DoNotOptimize(d.activeDamage);
    }
    if (d.activeDamage != 999)
        state.SkipWithError("an area was removed");
}
BENCHMARK(bmCheckDamageContainment1000)->Unit(benchmark::kMillisecond);

void bmCheckDamageContainmentNew1000(benchmark::State& state)
{
    checkNewAreas(state, damageAreas1000x40());
}
BENCHMARK(bmCheckDamageContainmentNew1000)->Unit(benchmark::kMillisecond);

// Which of the 20 areas lies inside another, cold (from the points, as the
// check after a load): GEOS builds an STRtree of the areas' envelopes,
// prepares each area and asks it whether it covers the areas the tree
// finds within its envelope.
void bmGeosStrTreePreparedCoveredBy20x400(benchmark::State& state)
{
    const std::vector<PolygonF> points = damageAreas20x400();
    for (auto _ : state) {
        std::vector<GEOSGeometry*> areas;
        for (const PolygonF& area : points)
            areas.push_back(geosPolygon(area));
        GEOSSTRtree* tree = GEOSSTRtree_create_r(geos(), 10);
        for (GEOSGeometry* area : areas)
            GEOSSTRtree_insert_r(geos(), tree, area, area);
        int contained = 0;
        for (GEOSGeometry* outer : areas) {
            const GEOSPreparedGeometry* prepared = nullptr;
            struct Query {
                GEOSGeometry* outer;
                const GEOSPreparedGeometry** prepared;
                int* contained;
            } query{outer, &prepared, &contained};
            GEOSSTRtree_query_r(
                geos(), tree, outer,
                [](void* item, void* data) {
                    Query& q = *static_cast<Query*>(data);
                    GEOSGeometry* inner = static_cast<GEOSGeometry*>(item);
                    if (inner == q.outer)
                        return;
                    if (!*q.prepared)
                        *q.prepared = GEOSPrepare_r(geos(), q.outer);
                    *q.contained += GEOSPreparedCovers_r(geos(), *q.prepared, inner) == 1;
                },
                &query);
            if (prepared)
                GEOSPreparedGeom_destroy_r(geos(), prepared);
        }
        benchmark::DoNotOptimize(contained);
        GEOSSTRtree_destroy_r(geos(), tree);
        for (GEOSGeometry* area : areas)
            GEOSGeom_destroy_r(geos(), area);
    }
}
BENCHMARK(bmGeosStrTreePreparedCoveredBy20x400)->Unit(benchmark::kMicrosecond);

void bmBoostCoveredByAllPairs20x400(benchmark::State& state)
{
    std::vector<BPolygon> areas;
    for (const PolygonF& area : damageAreas20x400())
        areas.push_back(toPolygon(area));
    for (auto _ : state) {
        int contained = 0;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = 0; j < areas.size(); ++j)
                if (i != j && bg::covered_by(areas[j], areas[i]))
                    ++contained;
        benchmark::DoNotOptimize(contained);
    }
}
BENCHMARK(bmBoostCoveredByAllPairs20x400)->Unit(benchmark::kMillisecond);

// Ear clipping of one wavy 400-point area (reflex corners on its seven
// waves), as the containment check triangulates a new damage area.
void bmTriangulate400(benchmark::State& state)
{
    const PolygonF poly = area(0.0, 0.0, 4.0, 400);
    Triangles triangles;
    PolygonF centroids;
    for (auto _ : state) {
        triangles.clear();
        benchmark::DoNotOptimize(triangulate(poly, triangles, centroids));
    }
    if (triangles.size() != 398)
        state.SkipWithError("the triangulation stopped early");
}
BENCHMARK(bmTriangulate400)->Unit(benchmark::kMicrosecond);

// 10,000 damage areas as a file may hold them, each cut off the rim of a
// root zone of 20,000 points the way the program cuts (a line's two
// crossings and the zone's vertex between them, so every area shares the
// zone's outline and touches its neighbours); or 10,000 squares of 1 m
// apart from each other inside a zone of 120 m radius.
PolygonF circle(double radius, int points)
{
    PolygonF zone;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * pi * i / points;
        zone.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return zone;
}

void bmCheckDamageAreasRim10000(benchmark::State& state)
{
    const PolygonF zone = circle(60, 20000);
    std::vector<PolygonF> areas;
    auto middle = [](PointF a, PointF b) { return PointF{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    for (std::size_t i = 0; i < 10000; ++i) {
        const PointF& a = zone[2 * i];
        const PointF& b = zone[2 * i + 1];
        const PointF& c = zone[(2 * i + 2) % zone.size()];
        areas.push_back({middle(a, b), b, middle(b, c), {middle(a, b).x * 0.99, middle(a, b).y * 0.99}});
    }
    for (auto _ : state) {
        const DamageAreaCheck check = checkDamageAreas(zone, areas);
        if (!check.ok())
            state.SkipWithError("the areas should pass");
        benchmark::DoNotOptimize(check.problems.data());
    }
}
BENCHMARK(bmCheckDamageAreasRim10000)->Unit(benchmark::kMillisecond);

void bmCheckDamageAreasGrid10000(benchmark::State& state)
{
    const PolygonF zone = circle(120, 360);
    std::vector<PolygonF> areas;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column) {
            const double x = -75 + 1.5 * column;
            const double y = -75 + 1.5 * row;
            areas.push_back({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
        }
    for (auto _ : state) {
        const DamageAreaCheck check = checkDamageAreas(zone, areas);
        if (!check.ok())
            state.SkipWithError("the areas should pass");
        benchmark::DoNotOptimize(check.problems.data());
    }
}
BENCHMARK(bmCheckDamageAreasGrid10000)->Unit(benchmark::kMillisecond);

void bmBuildTreeOutlines360(benchmark::State& state)
{
    TreeGeometry d = rootZone360();
    for (auto _ : state) {
        buildTreeOutlines(d);
        benchmark::DoNotOptimize(d.rootPolygon.data());
    }
}
BENCHMARK(bmBuildTreeOutlines360);

} // namespace

BENCHMARK_MAIN();
