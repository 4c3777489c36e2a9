// Trims that keep the area, one barrier after another, with the zone judged
// after every step by Boost.Geometry as an independent oracle: the zone a
// valid simple polygon holding the trunk, nothing of it beyond a barrier,
// every cut edge of the zone before the step still on its boundary, and its
// area the one before the trim or the shortfall named.

#include "GeometryTestSupport.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/DrawnLines.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <boost/geometry.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace bg = boost::geometry;

namespace {

// The view the tests look at the drawing in: zoom 1.0, the trunk centre at (0, 0).
ScreenMapping viewOf(const TreeGeometry& d)
{
    return screenMappingOf(d, PictureView{1.0, 0, 0});
}

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>; // counter-clockwise, open
using BMultiPolygon = bg::model::multi_polygon<BPolygon>;
using BLine = bg::model::linestring<BPoint>;

BPolygon toBoost(const PolygonF& poly)
{
    BPolygon result;
    for (const PointF& p : poly)
        result.outer().push_back(BPoint(p.x, p.y));
    bg::correct(result);
    return result;
}

BLine boundaryOf(const PolygonF& poly)
{
    BLine line;
    for (const PointF& p : poly)
        line.push_back(BPoint(p.x, p.y));
    line.push_back(BPoint(poly.front().x, poly.front().y));
    return line;
}

// A BS 5837 tree with a 50 cm stem: a circle of 6 m radius, 113.1 m².
TreeGeometry bs5837Tree()
{
    TreeGeometry d;
    d.zoneRule = RootZoneRule::Bs5837;
    d.initialPoints = 180;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 4.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.25;
    d.pixelSize = 2.0;
    d.margin = 1.25;
    buildTreeOutlines(d);
    return d;
}

// One trim of a sequence: the line, and the region the barriers drawn so
// far leave to the roots (the trunk's side of each of them, closed far out).
struct Step {
    PolygonF line;
    PolygonF allowed;
    bool reached;   // the area can be kept within the barriers
};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
    bool reachesFar;   // after the last step
};

// The edges of the zone that lie on a barrier line as drawn, or on the
// continuation of its end segments (taken 1 km on).
std::vector<std::pair<PointF, PointF>> cutEdges(const PolygonF& zone, const std::vector<PolygonF>& lines)
{
    std::vector<BLine> extended;
    for (const PolygonF& l : lines) {
        PolygonF e = l;
        auto on = [](PointF from, PointF to) {
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            return PointF{to.x + (to.x - from.x) / length * 1000.0, to.y + (to.y - from.y) / length * 1000.0};
        };
        e.front() = on(l[1], l[0]);
        e.back() = on(l[l.size() - 2], l.back());
        BLine b;
        for (const PointF& p : e)
            b.push_back(BPoint(p.x, p.y));
        extended.push_back(b);
    }
    std::vector<std::pair<PointF, PointF>> edges;
    for (std::size_t i = 0; i < zone.size(); ++i) {
        const PointF a = zone[i];
        const PointF b = zone[(i + 1) % zone.size()];
        const PointF m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        for (const BLine& line : extended)
            if (bg::distance(BPoint(a.x, a.y), line) < 1e-7 && bg::distance(BPoint(b.x, b.y), line) < 1e-7
                && bg::distance(BPoint(m.x, m.y), line) < 1e-7) {
                edges.emplace_back(a, b);
                break;
            }
    }
    return edges;
}

// How much of `zone` lies outside `region`.
double areaOutside(const PolygonF& zone, const PolygonF& region)
{
    BMultiPolygon outside;
    bg::difference(toBoost(zone), toBoost(region), outside);
    return bg::area(outside);
}

void playSequence(const Sequence& sequence)
{
    SCOPED_TRACE(sequence.name);
    TreeGeometry d = bs5837Tree();
    std::vector<PolygonF> lines;
    KeptArea kept;
    double missing = 0.0;
    for (std::size_t k = 0; k < sequence.steps.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k + 1);
        const Step& step = sequence.steps[k];
        const PolygonF before = d.rootPolygon;
        const double target = polygonArea(before);
        const auto earlierCutEdges = cutEdges(before, lines);
        lines.push_back(step.line);

        ASSERT_TRUE(cutRootZoneKeepingArea(d, step.line, {}, &kept));
        const PolygonF& zone = d.rootPolygon;
        const BPolygon shape = toBoost(zone);
        std::string reason;
        EXPECT_TRUE(bg::is_valid(shape, reason)) << reason;
        EXPECT_TRUE(isSimplePolygon(zone));
        EXPECT_TRUE(bg::within(BPoint(0, 0), shape));
        EXPECT_LT(areaOutside(zone, step.allowed), 1e-9 * target);

        // The area: kept, or what is missing named.
        const double area = bg::area(shape);
        EXPECT_EQ(kept.reached, step.reached);
        if (step.reached) {
            EXPECT_NEAR(area, target, 1e-6 * target);
            EXPECT_EQ(kept.shortfall, 0.0);
        } else {
            EXPECT_GT(kept.shortfall, 1e-6 * target);
            EXPECT_NEAR(area + kept.shortfall, target, 1e-9 * target);
        }
        missing += kept.shortfall;
        EXPECT_NEAR(d.areaShortfall, missing, 1e-9);

        // Every cut edge of the zone before the step that the new barrier
        // did not cut off still lies on the zone's boundary, where it was.
        const BLine boundary = boundaryOf(zone);
        const BPolygon allowed = toBoost(step.allowed);
        for (const auto& [a, b] : earlierCutEdges)
            for (const PointF p : {a, b, PointF{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
                if (bg::distance(BPoint(p.x, p.y), allowed) > 1e-9)
                    continue;   // cut off by this barrier
                EXPECT_LT(bg::distance(BPoint(p.x, p.y), boundary), 1e-7) << p.x << ", " << p.y;
            }
        ASSERT_EQ(pixelCopiesOf(d, viewOf(d)).rootPixels.size(), zone.size());
    }
    EXPECT_EQ(kept.reachesFar(), sequence.reachesFar);
    EXPECT_NEAR(kept.ruleReach, 6.0, 1e-9);
}

// The walls of the box, long straight lines.
const PolygonF east = polygonOf({3, -50, 3, 50});
const PolygonF north = polygonOf({-50, 3, 50, 3});
const PolygonF west = polygonOf({-3, 50, -3, -50});
const PolygonF south = polygonOf({50, -3, -50, -3});
constexpr double far = 1000.0;

TEST(BarrierSequence, InvariantsHoldAfterEveryStep)
{
    const Sequence sequences[] = {
        {"corner",
         {{east, polygonOf({3, -far, 3, far, -far, far, -far, -far}), true},
          {north, polygonOf({3, -far, 3, 3, -far, 3, -far, -far}), true}},
         false},
        {"box of four walls",
         {{east, polygonOf({3, -far, 3, far, -far, far, -far, -far}), true},
          {north, polygonOf({3, -far, 3, 3, -far, 3, -far, -far}), true},
          {west, polygonOf({3, -far, 3, 3, -3, 3, -3, -far}), true},
          {south, polygonOf({3, -3, 3, 3, -3, 3, -3, -3}), false}},
         false},
        // A tree on a traffic island: the line's ends converge; taken on,
        // they meet at (0, -9) and close the island.
        {"converging ends",
         {{polygonOf({-1, -7, -4, -1, -4, 3, 4, 3, 4, -1, 1, -7}),
           polygonOf({-4, -1, -4, 3, 4, 3, 4, -1, 1, -7, 0, -9, -1, -7}), false}},
         false},
        // A gap of 1 m open to the north: the area is kept, 113 m along it.
        {"narrow U",
         {{polygonOf({-0.5, 20, -0.5, -0.5, 0.5, -0.5, 0.5, 20}),
           polygonOf({-0.5, far, -0.5, -0.5, 0.5, -0.5, 0.5, far}), true}},
         true},
    };
    for (const Sequence& sequence : sequences)
        playSequence(sequence);
}

TEST(BarrierSequence, LaterTrimLeavesTheFirstWallWhereItIs)
{
    // Trimmed along x = 3, then along y = 3: the zone stays west of the
    // first wall and south of the second, and holds its 113.1 m².
    TreeGeometry d = bs5837Tree();
    const double area = polygonArea(d.rootPolygon);
    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, east, {}, &kept));
    ASSERT_TRUE(cutRootZoneKeepingArea(d, north, {}, &kept));
    EXPECT_TRUE(kept.reached);
    double maxX = -far;
    double maxY = -far;
    for (const PointF& p : d.rootPolygon) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_LE(maxX, 3.0 + 1e-9);
    EXPECT_LE(maxY, 3.0 + 1e-9);
    EXPECT_NEAR(polygonArea(d.rootPolygon), area, 1e-6 * area);
    ASSERT_EQ(d.rootBarriers.size(), 2u);

    // A plain trim is a barrier as well: a later kept area stays behind it.
    TreeGeometry plain = bs5837Tree();
    ASSERT_TRUE(trimRootZone(plain, east, {}));
    ASSERT_TRUE(cutRootZoneKeepingArea(plain, north, {}, &kept));
    for (const PointF& p : plain.rootPolygon)
        EXPECT_LE(p.x, 3.0 + 1e-9);
}

// Guards the fault: the export found a trim's line only as the zone's
// edges off the zone the rule builds, which an enlarged zone does not
// share, so a kept-area trim exported no trim line at all.
TEST(BarrierSequence, KeptAreaTrimsAreDrawnLinesOnTheirWalls)
{
    TreeGeometry d = bs5837Tree();
    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, east, {}, &kept));
    ASSERT_TRUE(cutRootZoneKeepingArea(d, north, {}, &kept));
    d.rootCut = true;
    bool onEast = false;
    bool onNorth = false;
    for (const DrawnLine& line : drawnLines(d)) {
        ASSERT_EQ(line.kind, DrawnLine::Kind::RootZoneTrim);
        ASSERT_GE(line.points.size(), 2u);
        for (const PointF& p : line.points) {
            const bool east3 = std::fabs(p.x - 3.0) < 1e-6;
            const bool north3 = std::fabs(p.y - 3.0) < 1e-6;
            EXPECT_TRUE(east3 || north3) << p.x << ", " << p.y;
            onEast = onEast || east3;
            onNorth = onNorth || north3;
        }
    }
    EXPECT_TRUE(onEast);
    EXPECT_TRUE(onNorth);
}

TEST(BarrierSequence, IslandKeepsWhatTheBarriersLeaveRoomFor)
{
    // The island closed by the line's ends taken on holds 64 m²; the zone
    // fills nearly all of it and names the rest of the 113.1 m² as missing.
    TreeGeometry d = bs5837Tree();
    const double area = polygonArea(d.rootPolygon);
    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, polygonOf({-1, -7, -4, -1, -4, 3, 4, 3, 4, -1, 1, -7}), {}, &kept));
    const double island = polygonArea(polygonOf({-4, -1, -4, 3, 4, 3, 4, -1, 1, -7, 0, -9, -1, -7}));
    EXPECT_NEAR(island, 64.0, 1e-9);
    EXPECT_GT(polygonArea(d.rootPolygon), island - 0.01);
    EXPECT_NEAR(kept.shortfall, area - polygonArea(d.rootPolygon), 1e-9);
    EXPECT_FALSE(kept.reachesFar());
}

TEST(BarrierSequence, LineFoldingBackOnItselfLeavesNoSpike)
{
    // Down along x = -5.5 and back up the same way: the cut takes no area,
    // and the zone comes back without the spike of no width.
    TreeGeometry d = bs5837Tree();
    const double area = polygonArea(d.rootPolygon);
    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, polygonOf({-5.5, 7, -5.5, -1, -5.5, 6.5}), {}, &kept));
    EXPECT_TRUE(kept.reached);
    EXPECT_TRUE(isSimplePolygon(d.rootPolygon));
    std::string reason;
    EXPECT_TRUE(bg::is_valid(toBoost(d.rootPolygon), reason)) << reason;
    EXPECT_NEAR(polygonArea(d.rootPolygon), area, 1e-6 * area);
}

TEST(BarrierSequence, SimplePolygonJudgement)
{
    struct Case {
        const char* name;
        PolygonF polygon;
        bool simple;
    };
    const Case cases[] = {
        {"square", polygonOf({0, 0, 2, 0, 2, 2, 0, 2}), true},
        {"square clockwise", polygonOf({0, 0, 0, 2, 2, 2, 2, 0}), true},
        {"bow-tie", polygonOf({0, 0, 2, 2, 2, 0, 0, 2}), false},
        {"touching itself at a vertex", polygonOf({0, 0, 4, 0, 2, 2, 4, 4, 0, 4, 2, 2}), false},
        {"vertex on another edge", polygonOf({0, 0, 4, 0, 4, 4, 2, 0.0, 0, 4}), false},
        {"edge folding back", polygonOf({0, 0, 4, 0, 2, 0, 2, 2}), false},
        {"repeated vertex", polygonOf({0, 0, 2, 0, 2, 0, 2, 2}), false},
        {"two vertices", polygonOf({0, 0, 2, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSimplePolygon(c.polygon), c.simple);
        std::string reason;
        if (c.polygon.size() >= 3 && c.simple) {
            EXPECT_TRUE(bg::is_valid(toBoost(c.polygon), reason)) << reason;
        }
    }
}

} // namespace
