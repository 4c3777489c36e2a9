// Whether the damage areas give possible figures: within the root zone, not
// overlapping, the loss not above the rootable area. Small fixtures for the
// cases of hand-edited files, Boost.Geometry as the oracle for the measured
// amounts, and areas cut the program's own way, which always pass.

#include "GeometryTestSupport.h"

#include "geometry/DamageAreaCheck.h"
#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/TreeOutlines.h"

// Boost.Geometry's robustness code trips GCC's maybe-uninitialized analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <random>

namespace bg = boost::geometry;

namespace {

using Kind = DamageAreaProblem::Kind;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMultiPolygon = bg::model::multi_polygon<BPolygon>;

constexpr double pi = 3.141592653589793;

PolygonF rectangle(double x0, double y0, double x1, double y1)
{
    return polygonOf({x0, y0, x1, y0, x1, y1, x0, y1});
}

PolygonF reversed(PolygonF poly)
{
    std::reverse(poly.begin(), poly.end());
    return poly;
}

BPolygon toBoost(const PolygonF& poly)
{
    BPolygon result;
    for (const PointF& p : poly)
        result.outer().push_back(BPoint(p.x, p.y));
    bg::correct(result);
    return result;
}

// Star-shaped around (cx, cy): sorted angles, random radii.
PolygonF randomStar(std::mt19937& random, int n, double cx, double cy, double size)
{
    std::uniform_real_distribution<double> angle(0, 2 * pi);
    std::uniform_real_distribution<double> radius(0.2 * size, size);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles)
        a = angle(random);
    std::sort(angles.begin(), angles.end());
    PolygonF poly;
    for (double a : angles) {
        const double r = radius(random);
        poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return poly;
}

// The root zone used by the fixtures: 10 x 10 m around the trunk.
const PolygonF zone = rectangle(-5, -5, 5, 5);

TEST(DamageAreaCheck, HandEditedCases)
{
    struct Case {
        const char* name;
        PolygonF root;
        std::vector<PolygonF> areas;
        std::vector<DamageAreaProblem> expected;
    };
    const Case cases[] = {
        {"inside", zone, {rectangle(1, 1, 3, 3), rectangle(-4, -4, -2, 0)}, {}},
        // Cut pieces share the root zone's outline and each other's sides.
        {"on the outline, side by side", zone, {rectangle(3, -5, 5, 0), rectangle(3, 0, 5, 5)}, {}},
        {"clockwise areas and zone", reversed(zone), {reversed(rectangle(1, 1, 3, 3))}, {}},
        // +-----+        a 4 x 2 area, the right half beyond the zone's side
        // | zone|##
        // +-----+
        {"half outside", zone, {rectangle(3, 0, 7, 2)}, {{Kind::OutsideRootZone, 0, -1, 4.0, 0.0}}},
        {"wholly outside", zone, {rectangle(1, 1, 3, 3), rectangle(8, 8, 10, 11)},
         {{Kind::OutsideRootZone, 1, -1, 6.0, 0.0}}},
        // The reported case: a loss of 48 m² on a root zone of 0 m².
        {"root zone without area", polygonOf({0, 0, 4, 0, 8, 0}), {rectangle(0, 0, 6, 8)},
         {{Kind::OutsideRootZone, 0, -1, 48.0, 0.0}, {Kind::LossAboveRootArea, -1, -1, 48.0, 0.0}}},
        {"overlap", zone, {rectangle(0, 0, 4, 4), rectangle(-3, -3, -1, -1), rectangle(2, 2, 5, 5)},
         {{Kind::Overlap, 0, 2, 4.0, 0.0}}},
        {"overlap within the tolerance", zone, {rectangle(0, 0, 2, 2), rectangle(1.995, 0, 4, 2)}, {}},
        {"every way wrong", zone, {rectangle(-6, -6, 0, 0), rectangle(-1, -1, 1, 1)},
         {{Kind::OutsideRootZone, 0, -1, 11.0, 0.0}, {Kind::Overlap, 0, 1, 1.0, 0.0}}},
        // The whole zone listed twice: its region lies within the zone,
        // but the figures count it twice (200 %).
        {"outline running round twice", zone,
         {polygonOf({-5, -5, 5, -5, 5, 5, -5, 5, -5, -5, 5, -5, 5, 5, -5, 5})},
         {{Kind::LossAboveRootArea, -1, -1, 200.0, 100.0}}},
        {"empty slot and a sliver", zone, {PolygonF{}, polygonOf({0, 0, 1, 1})}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DamageAreaCheck check = checkDamageAreas(c.root, c.areas);
        ASSERT_EQ(check.problems.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const DamageAreaProblem& got = check.problems[i];
            const DamageAreaProblem& want = c.expected[i];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.area, want.area);
            EXPECT_EQ(got.otherArea, want.otherArea);
            EXPECT_NEAR(got.amount, want.amount, 1e-9);
            EXPECT_NEAR(got.otherAmount, want.otherAmount, 1e-9);
        }
        EXPECT_EQ(check.ok(), c.expected.empty());
    }
}

TEST(DamageAreaCheck, AreasConcernedAndTheListsLimit)
{
    // 120 copies of one square: every pair overlaps.
    const std::vector<PolygonF> areas(120, rectangle(0, 0, 1, 1));
    const DamageAreaCheck check = checkDamageAreas(zone, areas);
    EXPECT_EQ(check.problems.size(), DamageAreaCheck::maxListed);
    EXPECT_EQ(check.more + check.problems.size(), 120u * 119u / 2u + 1u);   // the pairs, and the loss of 120 m²
    EXPECT_EQ(check.problems.front().otherArea, 1);
    const std::vector<int> concerned = check.areasConcerned();
    EXPECT_EQ(concerned.front(), 0);
    EXPECT_TRUE(std::is_sorted(concerned.begin(), concerned.end()));
}

// A hostile file's outlines can be tangled beyond any drawing (here two
// stars of 40,000 spikes, shifted against each other): the check gives up
// instead of working for minutes, and the figures count as impossible.
TEST(DamageAreaCheck, OutlinesTooTangledToMeasureAreNotCheckable)
{
    PolygonF star;
    for (int i = 0; i < 40000; ++i) {
        const double a = 2 * pi * i / 40000;
        const double r = i % 2 ? 90 : 1;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    PolygonF shifted = star;
    for (PointF& p : shifted)
        p.x += 0.5;
    const DamageAreaCheck check = checkDamageAreas(rectangle(-100, -100, 100, 100), {star, shifted});
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems.front().kind, Kind::NotCheckable);
    EXPECT_FALSE(check.ok());
}

TEST(DamageAreaCheck, AmountsAgreeWithBoostGeometry)
{
    std::mt19937 random(20260421);
    std::uniform_real_distribution<double> place(-4, 4);
    int overlaps = 0;
    int outside = 0;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(testing::Message() << "case " << k);
        const PolygonF root = randomStar(random, 5 + k % 60, 0, 0, 8);
        const PolygonF a = randomStar(random, 3 + k % 25, place(random), place(random), 3);
        const PolygonF b = randomStar(random, 3 + (k * 7) % 25, place(random), place(random), 3);
        // A star whose angles all lie on one side crosses itself: no oracle.
        if (!bg::is_valid(toBoost(root)) || !bg::is_valid(toBoost(a)) || !bg::is_valid(toBoost(b)))
            continue;

        BMultiPolygon shared;
        bg::intersection(toBoost(a), toBoost(b), shared);
        const double expectedOverlap = bg::area(shared);
        BMultiPolygon beyondA;
        bg::difference(toBoost(a), toBoost(root), beyondA);
        const double expectedOutside = bg::area(beyondA);

        const DamageAreaCheck check = checkDamageAreas(root, {a, k % 2 ? reversed(b) : b});
        double overlap = 0.0;
        double outsideA = 0.0;
        for (const DamageAreaProblem& p : check.problems) {
            if (p.kind == Kind::Overlap)
                overlap = p.amount;
            if (p.kind == Kind::OutsideRootZone && p.area == 0)
                outsideA = p.amount;
            EXPECT_NE(p.kind, Kind::NotCheckable);
        }
        // Amounts up to the tolerance are not reported. Boost.Geometry
        // rescales coordinates for its intersections, which costs it some
        // seven digits.
        if (std::fabs(expectedOverlap - damageAreaTolerance) > 1e-5) {
            EXPECT_NEAR(overlap, expectedOverlap > damageAreaTolerance ? expectedOverlap : 0.0, 1e-5);
        }
        if (std::fabs(expectedOutside - damageAreaTolerance) > 1e-5) {
            EXPECT_NEAR(outsideA, expectedOutside > damageAreaTolerance ? expectedOutside : 0.0, 1e-5);
        }
        overlaps += expectedOverlap > damageAreaTolerance;
        outside += expectedOutside > damageAreaTolerance;
    }
    // Both kinds occur often enough to mean something.
    EXPECT_GT(overlaps, 50);
    EXPECT_GT(outside, 50);
}

// Outlines on a grid: vertical edges, shared lines and corners everywhere.
// A histogram-shaped root zone of unit columns and rectangles with corners
// on the same grid, against Boost.Geometry.
TEST(DamageAreaCheck, GridOutlinesAgreeWithBoostGeometry)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(1, 6);
    std::uniform_int_distribution<int> corner(-1, 9);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "case " << k);
        const int columns = 3 + k % 6;
        PolygonF root = {{0, 0}, {double(columns), 0}};
        for (int c = columns - 1; c >= 0; --c) {
            const double h = height(random);
            root.push_back({double(c + 1), h});
            root.push_back({double(c), h});
        }
        std::vector<PolygonF> areas;
        for (int a = 0; a < 2; ++a) {
            int x0 = corner(random), x1 = corner(random), y0 = corner(random), y1 = corner(random);
            if (x0 == x1)
                ++x1;
            if (y0 == y1)
                ++y1;
            areas.push_back(rectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)));
        }
        BMultiPolygon beyond;
        bg::difference(toBoost(areas[0]), toBoost(root), beyond);
        BMultiPolygon shared;
        bg::intersection(toBoost(areas[0]), toBoost(areas[1]), shared);
        double outside = 0.0;
        double overlap = 0.0;
        for (const DamageAreaProblem& p : checkDamageAreas(root, areas).problems) {
            if (p.kind == Kind::OutsideRootZone && p.area == 0)
                outside = p.amount;
            if (p.kind == Kind::Overlap)
                overlap = p.amount;
        }
        EXPECT_NEAR(outside, bg::area(beyond), 1e-9);
        EXPECT_NEAR(overlap, bg::area(shared), 1e-9);
    }
}

// Areas cut the program's way share the zone's outline and, where a later
// line runs along an earlier area, nothing else: they always pass.
TEST(DamageAreaCheck, AreasCutByTheProgramPass)
{
    TreeGeometry d;
    d.radiusX1 = 6;
    d.radiusY1 = 4;
    d.radiusX2 = 5;
    d.radiusY2 = 7;
    d.rootOffset = 1.5;
    d.initialPoints = 90;
    d.pixelSize = 1;
    buildTreeOutlines(d);
    // Lines from outside across the rim in twelve directions, none crossing another.
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * pi * k / 12;
        const double b = a + 2 * pi / 14;
        const PolygonF line = {{12 * std::cos(a), 12 * std::sin(a)},
                               {3 * std::cos((a + b) / 2), 3 * std::sin((a + b) / 2)},
                               {12 * std::cos(b), 12 * std::sin(b)}};
        appendDamageSlot(d);
        ASSERT_TRUE(cutDamageArea(d, line, d.rootPolygon, {})) << "line " << k;
        checkDamageContainment(d, {});
    }
    ASSERT_EQ(d.damageAreas.size(), 12u);
    const DamageAreaCheck check = checkDamageAreas(d);
    EXPECT_TRUE(check.ok()) << check.problems.size() << " problems, the first of kind "
                            << static_cast<int>(check.problems.front().kind);
}

} // namespace
