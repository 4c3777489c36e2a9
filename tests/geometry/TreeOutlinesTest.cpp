// The mitre offset and the construction of crown, trunk and root zone.

#include "GeometryTestSupport.h"

#include "geometry/ExpandPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <algorithm>
#include <cmath>

namespace {

// The view the tests look at the drawing in: zoom 1, the trunk centre at (100, 80).
ScreenMapping viewOf(const TreeGeometry& d)
{
    return screenMappingOf(d, PictureView{1, 100, 80});
}

const double sqrt2 = std::sqrt(2.0);

TreeGeometry tree(int points, double x1, double y1, double x2, double y2, double rootOffset)
{
    TreeGeometry d;
    d.initialPoints = points;
    d.radiusX1 = x1;
    d.radiusY1 = y1;
    d.radiusX2 = x2;
    d.radiusY2 = y2;
    d.rootOffset = rootOffset;
    d.radiusTrunk = 0.5;
    d.pixelSize = 2;
    return d;
}

bool allFinite(const PolygonF& poly)
{
    for (const PointF& p : poly)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// Distance from p to the closed outline poly (its edges, or its one point).
double distanceToOutline(PointF p, const PolygonF& poly)
{
    double nearest = INFINITY;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const PointF a = poly[i];
        const PointF b = poly[(i + 1) % poly.size()];
        const PointF ab = b - a;
        const double length2 = dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, vectorLength(p - (a + scaleVector(ab, t))));
    }
    return nearest;
}

TEST(OffsetPolygon, SquareGrowsWhicheverWayItRuns)
{
    const PolygonF ccw = polygonOf({0, 0, 2, 0, 2, 2, 0, 2});
    const PolygonF cw = polygonOf({0, 0, 0, 2, 2, 2, 2, 0});
    PolygonF out;
    offsetPolygon(ccw, 1, out, -1);
    expectPolygonNear(out, polygonOf({-1, -1, 3, -1, 3, 3, -1, 3}), 1e-15);
    offsetPolygon(cw, 1, out, -1);
    expectPolygonNear(out, polygonOf({-1, -1, -1, 3, 3, 3, 3, -1}), 1e-15);
}

TEST(OffsetPolygon, SingleIndexLeavesTheOthersAndOutMayBeTheInput)
{
    PolygonF poly = polygonOf({0, 0, 2, 0, 2, 2, 0, 2});
    offsetPolygon(poly, 1, poly, 2);
    expectPolygonNear(poly, polygonOf({0, 0, 2, 0, 3, 3, 0, 2}), 1e-15);
}

TEST(OffsetPolygon, DegenerateCornersStayFinite)
{
    struct Case {
        const char* name;
        PolygonF poly;
        PolygonF expected;
    };
    const Case cases[] = {
        // Vertex 1 is a straight corner: it moves along the common normal, and
        // the orientation comes from the area, not from that turn.
        {"collinear vertex", polygonOf({0, 0, 1, 0, 2, 0, 2, 2, 0, 2}), polygonOf({-1, -1, 1, -1, 3, -1, 3, 3, -1, 3})},
        // A repeated vertex: both copies get the corner's offset.
        {"repeated vertex", polygonOf({0, 0, 2, 0, 2, 0, 2, 2, 0, 2}), polygonOf({-1, -1, 3, -1, 3, -1, 3, 3, -1, 3})},
        {"repeated vertex at the wrap", polygonOf({0, 0, 2, 0, 2, 2, 0, 2, 0, 0}), polygonOf({-1, -1, 3, -1, 3, 3, -1, 3, -1, -1})},
        // A segment run out and back: the tips get a square cap.
        {"out and back", polygonOf({0, 0, 1, 0, 2, 0, 1, 0}), polygonOf({-1, 0, 1, -1, 3, 0, 1, 1})},
        {"all points equal", polygonOf({1, 1, 1, 1, 1, 1}), polygonOf({1, 1, 1, 1, 1, 1})},
        {"one point", polygonOf({1, 1}), polygonOf({1, 1})},
        {"two points", polygonOf({0, 0, 2, 0}), polygonOf({-1, 0, 3, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonF out;
        offsetPolygon(c.poly, 1, out, -1);
        expectPolygonNear(out, c.expected, 1e-15);
    }
}

TEST(OffsetPolygon, CornersTurningNearlyBackGetTheSquareCap)
{
    // Out and back, the way back off by 1e-16 radians: without the cap the
    // tip would lie some 1e16 away.
    PolygonF out;
    offsetPolygon(polygonOf({0, 0, 1, 0, 2, 0, 1, 2e-16}), 1, out, -1);
    expectPolygonNear(out, polygonOf({-1, 0, 1, -1, 3, 0, 1, 1}), 1e-12);

    // A spike at the origin pointing along +X whose mitre would reach
    // 1 / sin(half its angle) offsets: kept up to 10, capped beyond.
    auto spike = [](double mitre) {
        const double h = std::asin(1.0 / mitre);
        return polygonOf({-std::cos(h), -std::sin(h), 0, 0, -std::cos(h), std::sin(h)});
    };
    offsetPolygon(spike(9.9), 1, out, 1);
    expectPointNear(out[1], PointF{9.9, 0}, 1e-9);
    offsetPolygon(spike(10.1), 1, out, 1);
    expectPointNear(out[1], PointF{std::cos(std::asin(1 / 10.1)), std::sin(std::asin(1 / 10.1))}, 1e-12);
    offsetPolygon(spike(1e9), 1, out, 1);
    expectPointNear(out[1], PointF{1, 0}, 1e-8);
}

TEST(BuildTreeOutlines, WorkedExamples)
{
    struct Case {
        const char* name;
        TreeGeometry tree;
        std::vector<std::pair<int, PointF>> crown;
        std::vector<std::pair<int, PointF>> root;
        double tolerance;
    };
    const Case cases[] = {
        {"four points, unit circle",
         tree(4, 1, 1, 1, 1, 1),
         {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}},
         {{0, {1 + sqrt2, 0}}, {1, {0, 1 + sqrt2}}, {2, {-1 - sqrt2, 0}}, {3, {0, -1 - sqrt2}}},
         1e-15},
        {"four points, X1 = 2",
         tree(4, 2, 1, 1, 1, 1),
         {{0, {2, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}},
         {{0, {2 + std::sqrt(5.0), 0}}, {2, {-1 - sqrt2, 0}}},
         1e-15},
        {"eight points, X1 = 2, offset 0.5",
         tree(8, 2, 1, 1, 1, 0.5),
         {{1, {sqrt2, sqrt2 / 2}}, {3, {-sqrt2 / 2, sqrt2 / 2}}},
         {{0, {2.649286, 0}}, {1, {1.687361, 1.161147}}},
         1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGeometry d = c.tree;
        buildTreeOutlines(d);
        for (const auto& [i, p] : c.crown) {
            SCOPED_TRACE(testing::Message() << "crown " << i);
            expectPointNear(d.crownPolygon[static_cast<std::size_t>(i)], p, c.tolerance);
        }
        for (const auto& [i, p] : c.root) {
            SCOPED_TRACE(testing::Message() << "root " << i);
            expectPointNear(d.rootPolygon[static_cast<std::size_t>(i)], p, c.tolerance);
        }
    }
}

TEST(BuildTreeOutlines, FourPointsWithX1TwoIsSymmetricAboutTheXAxis)
{
    TreeGeometry d = tree(4, 2, 1, 1, 1, 1);
    buildTreeOutlines(d);
    EXPECT_NEAR(d.rootPolygon[1].x, d.rootPolygon[3].x, 1e-14);
    EXPECT_NEAR(d.rootPolygon[1].y, -d.rootPolygon[3].y, 1e-14);
}

TEST(BuildTreeOutlines, QuarterBoundsTakeTheRadiiOfTheQuarterThatBegins)
{
    // Radii 5 east, 4 north, 3 west, 2 south; with 8 points the vertices on
    // the axes and on the diagonals show which radii each quarter uses.
    TreeGeometry d = tree(8, 5, 4, 3, 2, 1);
    buildTreeOutlines(d);
    const double h = sqrt2 / 2;
    expectPolygonNear(d.crownPolygon,
                      polygonOf({5, 0, 5 * h, 4 * h, 0, 4, -3 * h, 4 * h, -3, 0, -3 * h, -2 * h, 0, -2, 5 * h, -2 * h}),
                      1e-15);
}

TEST(BuildTreeOutlines, ZeroOffsetGivesTheCrown)
{
    TreeGeometry d = tree(36, 3, 2, 4, 1, 0);
    buildTreeOutlines(d);
    expectPolygonNear(d.rootPolygon, d.crownPolygon, 1e-13);
}

TEST(BuildTreeOutlines, TrunkAndPixelCopiesAndDamageList)
{
    TreeGeometry d = tree(36, 6, 2, 3, 4, 1.5);
    d.damageAreas = {polygonOf({0, 0, 1, 0, 1, 1})};
    d.activeDamage = 0;
    buildTreeOutlines(d);

    ASSERT_EQ(d.crownPolygon.size(), 36u);
    ASSERT_EQ(d.trunkPolygon.size(), 36u);
    ASSERT_EQ(d.rootPolygon.size(), 36u);
    const PixelCopies pixels = pixelCopiesOf(d, viewOf(d));
    ASSERT_EQ(pixels.crownPixels.size(), 36u);
    ASSERT_EQ(pixels.trunkPixels.size(), 36u);
    ASSERT_EQ(pixels.rootPixels.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(vectorLength(d.trunkPolygon[i]), 0.5, 1e-15);
        // Same parameter angle as the crown: on the circle it is the polar angle.
        EXPECT_NEAR(std::atan2(d.trunkPolygon[i].y, d.trunkPolygon[i].x),
                    std::remainder(degToRad(10.0 * static_cast<double>(i)), 2 * 3.141592653589793), 1e-12);
        EXPECT_EQ(pixels.crownPixels[i], worldToScreen(viewOf(d), d.crownPolygon[i]));
        EXPECT_EQ(pixels.trunkPixels[i], worldToScreen(viewOf(d), d.trunkPolygon[i]));
        EXPECT_EQ(pixels.rootPixels[i], worldToScreen(viewOf(d), d.rootPolygon[i]));
    }
    EXPECT_EQ(pixels.crownPixels[0], (PixelPoint{100 + 300, 80}));
    EXPECT_TRUE(d.damageAreas.empty());
    EXPECT_TRUE(pixels.damagePixels.empty());
    EXPECT_EQ(d.activeDamage, -1);
}

TEST(BuildTreeOutlines, FewPointsGiveSafeOutlines)
{
    for (int points : {-3, 0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "InitialPoints " << points);
        TreeGeometry d = tree(points, 2, 2, 2, 2, 1);
        buildTreeOutlines(d);
        const std::size_t expected = points > 0 ? static_cast<std::size_t>(points) : 0;
        EXPECT_EQ(d.crownPolygon.size(), expected);
        EXPECT_EQ(d.rootPolygon.size(), expected);
        EXPECT_EQ(pixelCopiesOf(d, viewOf(d)).rootPixels.size(), expected);
        EXPECT_TRUE(allFinite(d.crownPolygon));
        EXPECT_TRUE(allFinite(d.rootPolygon));
    }
}

TEST(BuildTreeOutlines, ZeroRadiiNeverGiveNaNOrInfinity)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"X1 zero", 0, 3, 3, 3},   {"Y1 zero", 3, 0, 3, 3},       {"X2 zero", 3, 3, 0, 3},
        {"Y2 zero", 3, 3, 3, 0},   {"X1 and Y1 zero", 0, 0, 3, 3}, {"Y1 and Y2 zero", 3, 0, 3, 0},
        {"X2 and Y2 zero", 3, 3, 0, 0}, {"all zero", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int points : {4, 8, 36, 180, 360}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << points << " points");
            TreeGeometry d = tree(points, c.x1, c.y1, c.x2, c.y2, 1.5);
            buildTreeOutlines(d);
            EXPECT_TRUE(allFinite(d.crownPolygon));
            EXPECT_TRUE(allFinite(d.rootPolygon));
            EXPECT_EQ(d.rootPolygon.size(), static_cast<std::size_t>(points));
            // The zone still grows: it holds every crown vertex (a crown
            // without any radius is a point and stays one).
            if (c.x1 + c.y1 + c.x2 + c.y2 > 0) {
                EXPECT_GT(polygonArea(d.rootPolygon), polygonArea(d.crownPolygon));
                for (const PointF& p : d.crownPolygon)
                    ASSERT_TRUE(pointInPolygon(p, d.rootPolygon)) << p.x << ", " << p.y;
            }
        }
    }
}

// Guards the fault: with two zero radii the crown turns back on itself at a
// vertex where cos 90 degrees leaves 3e-16 instead of 0, and the mitre put a
// root vertex 2e16 m away (a rootable area of 3.4e16 m²).
TEST(BuildTreeOutlines, TwoZeroRadiiGiveASoundRootZone)
{
    TreeGeometry d = tree(4, 0, 0, 5, 5, 1.5);
    buildTreeOutlines(d);
    const double far = 5 + 1.5 * (1 + sqrt2);
    expectPolygonNear(d.rootPolygon, polygonOf({1.5, -1.5, 1.5, 0, -far, 1.5, 1.5, -far}), 1e-12);
    EXPECT_NEAR(polygonArea(d.rootPolygon), 43.6296, 1e-4);
}

// Every root vertex lies within ten offsets (the mitre limit) of the crown,
// whatever zero or tiny radii do to the outline.
TEST(BuildTreeOutlines, RootZoneStaysNearTheCrownForZeroAndTinyRadii)
{
    const double radii[] = {0, 1e-300, 1e-9, 5};
    for (double x1 : radii)
        for (double y1 : radii)
            for (double x2 : radii)
                for (double y2 : radii)
                    for (int points : {4, 5, 8, 36})
                        for (double offset : {0.0, 0.5, 1.5, 20.0}) {
                            SCOPED_TRACE(testing::Message() << "radii " << x1 << " " << y1 << " " << x2 << " " << y2
                                                            << ", " << points << " points, offset " << offset);
                            TreeGeometry d = tree(points, x1, y1, x2, y2, offset);
                            buildTreeOutlines(d);
                            ASSERT_TRUE(allFinite(d.rootPolygon));
                            for (const PointF& p : d.rootPolygon)
                                ASSERT_LE(distanceToOutline(p, d.crownPolygon), 10 * offset + 1e-12) << p.x << ", " << p.y;
                        }
}

TEST(BuildTreeOutlines, OneZeroRadiusStillGrowsTheZone)
{
    // With RadiusY1 = 0 the first vertices lie on the x axis and the turn at
    // vertex 1 is straight; the zone must still grow outwards: the flat north
    // side moves up by the offset and the south side down.
    TreeGeometry d = tree(36, 3, 0, 3, 2, 1);
    buildTreeOutlines(d);
    EXPECT_NEAR(d.rootPolygon[9].y, 1.0, 1e-12);
    EXPECT_LT(d.rootPolygon[27].y, -3.0);
    EXPECT_GT(d.rootPolygon[27].y, -3.01);
    EXPECT_GT(polygonArea(d.rootPolygon), polygonArea(d.crownPolygon));
}

} // namespace
