// The mitre offset and the construction of crown, trunk and root zone.

#include "GeometryTestSupport.h"

#include "geometry/ExpandPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <cmath>

namespace {

const double Sqrt2 = std::sqrt(2.0);

TTreeGeometry Tree(int points, double x1, double y1, double x2, double y2, double rootOffset)
{
    TTreeGeometry d;
    d.InitialPoints = points;
    d.RadiusX1 = x1;
    d.RadiusY1 = y1;
    d.RadiusX2 = x2;
    d.RadiusY2 = y2;
    d.RootOffset = rootOffset;
    d.RadiusTrunk = 0.5;
    d.PixelSize = 2;
    d.Zoom = 1;
    d.OriginX = 100;
    d.OriginY = 80;
    return d;
}

bool AllFinite(const TPointDoubleArray& poly)
{
    for (const TPointDouble& p : poly)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return true;
}

TEST(OffsetPolygon, SquareGrowsWhicheverWayItRuns)
{
    const TPointDoubleArray ccw = Poly({0, 0, 2, 0, 2, 2, 0, 2});
    const TPointDoubleArray cw = Poly({0, 0, 0, 2, 2, 2, 2, 0});
    TPointDoubleArray out;
    OffsetPolygon(ccw, 1, out, -1);
    ExpectPolygonNear(out, Poly({-1, -1, 3, -1, 3, 3, -1, 3}), 1e-15);
    OffsetPolygon(cw, 1, out, -1);
    ExpectPolygonNear(out, Poly({-1, -1, -1, 3, 3, 3, 3, -1}), 1e-15);
}

TEST(OffsetPolygon, SingleIndexLeavesTheOthersAndOutMayBeTheInput)
{
    TPointDoubleArray poly = Poly({0, 0, 2, 0, 2, 2, 0, 2});
    OffsetPolygon(poly, 1, poly, 2);
    ExpectPolygonNear(poly, Poly({0, 0, 2, 0, 3, 3, 0, 2}), 1e-15);
}

TEST(OffsetPolygon, DegenerateCornersStayFinite)
{
    struct Case {
        const char* name;
        TPointDoubleArray poly;
        TPointDoubleArray expected;
    };
    const Case cases[] = {
        // Vertex 1 is a straight corner: it moves along the common normal, and
        // the orientation comes from the area, not from that turn.
        {"collinear vertex", Poly({0, 0, 1, 0, 2, 0, 2, 2, 0, 2}), Poly({-1, -1, 1, -1, 3, -1, 3, 3, -1, 3})},
        // A repeated vertex: both copies get the corner's offset.
        {"repeated vertex", Poly({0, 0, 2, 0, 2, 0, 2, 2, 0, 2}), Poly({-1, -1, 3, -1, 3, -1, 3, 3, -1, 3})},
        {"repeated vertex at the wrap", Poly({0, 0, 2, 0, 2, 2, 0, 2, 0, 0}), Poly({-1, -1, 3, -1, 3, 3, -1, 3, -1, -1})},
        // A segment run out and back: the tips get a square cap.
        {"out and back", Poly({0, 0, 1, 0, 2, 0, 1, 0}), Poly({-1, 0, 1, -1, 3, 0, 1, 1})},
        {"all points equal", Poly({1, 1, 1, 1, 1, 1}), Poly({1, 1, 1, 1, 1, 1})},
        {"one point", Poly({1, 1}), Poly({1, 1})},
        {"two points", Poly({0, 0, 2, 0}), Poly({-1, 0, 3, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPointDoubleArray out;
        OffsetPolygon(c.poly, 1, out, -1);
        ExpectPolygonNear(out, c.expected, 1e-15);
    }
}

TEST(BuildTreeOutlines, WorkedExamples)
{
    struct Case {
        const char* name;
        TTreeGeometry tree;
        std::vector<std::pair<int, TPointDouble>> crown;
        std::vector<std::pair<int, TPointDouble>> root;
        double tolerance;
    };
    const Case cases[] = {
        {"four points, unit circle",
         Tree(4, 1, 1, 1, 1, 1),
         {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}},
         {{0, {1 + Sqrt2, 0}}, {1, {0, 1 + Sqrt2}}, {2, {-1 - Sqrt2, 0}}, {3, {0, -1 - Sqrt2}}},
         1e-15},
        {"four points, X1 = 2",
         Tree(4, 2, 1, 1, 1, 1),
         {{0, {2, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}},
         {{0, {2 + std::sqrt(5.0), 0}}, {2, {-1 - Sqrt2, 0}}},
         1e-15},
        {"eight points, X1 = 2, offset 0.5",
         Tree(8, 2, 1, 1, 1, 0.5),
         {{1, {Sqrt2, Sqrt2 / 2}}, {3, {-Sqrt2 / 2, Sqrt2 / 2}}},
         {{0, {2.649286, 0}}, {1, {1.687361, 1.161147}}},
         1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeGeometry d = c.tree;
        BuildTreeOutlines(d);
        for (const auto& [i, p] : c.crown) {
            SCOPED_TRACE(testing::Message() << "crown " << i);
            ExpectPointNear(d.CrownPolygon[static_cast<std::size_t>(i)], p, c.tolerance);
        }
        for (const auto& [i, p] : c.root) {
            SCOPED_TRACE(testing::Message() << "root " << i);
            ExpectPointNear(d.RootPolygon[static_cast<std::size_t>(i)], p, c.tolerance);
        }
    }
}

TEST(BuildTreeOutlines, FourPointsWithX1TwoIsSymmetricAboutTheXAxis)
{
    TTreeGeometry d = Tree(4, 2, 1, 1, 1, 1);
    BuildTreeOutlines(d);
    EXPECT_NEAR(d.RootPolygon[1].X, d.RootPolygon[3].X, 1e-14);
    EXPECT_NEAR(d.RootPolygon[1].Y, -d.RootPolygon[3].Y, 1e-14);
}

TEST(BuildTreeOutlines, QuarterBoundsTakeTheRadiiOfTheQuarterThatBegins)
{
    // Radii 5 east, 4 north, 3 west, 2 south; with 8 points the vertices on
    // the axes and on the diagonals show which radii each quarter uses.
    TTreeGeometry d = Tree(8, 5, 4, 3, 2, 1);
    BuildTreeOutlines(d);
    const double h = Sqrt2 / 2;
    ExpectPolygonNear(d.CrownPolygon,
                      Poly({5, 0, 5 * h, 4 * h, 0, 4, -3 * h, 4 * h, -3, 0, -3 * h, -2 * h, 0, -2, 5 * h, -2 * h}),
                      1e-15);
}

TEST(BuildTreeOutlines, ZeroOffsetGivesTheCrown)
{
    TTreeGeometry d = Tree(36, 3, 2, 4, 1, 0);
    BuildTreeOutlines(d);
    ExpectPolygonNear(d.RootPolygon, d.CrownPolygon, 1e-13);
}

TEST(BuildTreeOutlines, TrunkAndPixelCopiesAndDamageList)
{
    TTreeGeometry d = Tree(36, 6, 2, 3, 4, 1.5);
    d.DamageAreas = {Poly({0, 0, 1, 0, 1, 1})};
    d.DamagePixels = {TPointArray(3)};
    d.ActiveDamage = 0;
    BuildTreeOutlines(d);

    ASSERT_EQ(d.CrownPolygon.size(), 36u);
    ASSERT_EQ(d.TrunkPolygon.size(), 36u);
    ASSERT_EQ(d.RootPolygon.size(), 36u);
    ASSERT_EQ(d.CrownPixels.size(), 36u);
    ASSERT_EQ(d.TrunkPixels.size(), 36u);
    ASSERT_EQ(d.RootPixels.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(VectorLength(d.TrunkPolygon[i]), 0.5, 1e-15);
        // Same parameter angle as the crown: on the circle it is the polar angle.
        EXPECT_NEAR(std::atan2(d.TrunkPolygon[i].Y, d.TrunkPolygon[i].X),
                    std::remainder(DegToRad(10.0 * static_cast<double>(i)), 2 * 3.141592653589793), 1e-12);
        EXPECT_EQ(d.CrownPixels[i], WorldToScreen(d, d.CrownPolygon[i]));
        EXPECT_EQ(d.TrunkPixels[i], WorldToScreen(d, d.TrunkPolygon[i]));
        EXPECT_EQ(d.RootPixels[i], WorldToScreen(d, d.RootPolygon[i]));
    }
    EXPECT_EQ(d.CrownPixels[0], (TPoint{100 + 300, 80}));
    EXPECT_TRUE(d.DamageAreas.empty());
    EXPECT_TRUE(d.DamagePixels.empty());
    EXPECT_EQ(d.ActiveDamage, -1);
}

TEST(BuildTreeOutlines, FewPointsGiveSafeOutlines)
{
    for (int points : {-3, 0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "InitialPoints " << points);
        TTreeGeometry d = Tree(points, 2, 2, 2, 2, 1);
        BuildTreeOutlines(d);
        const std::size_t expected = points > 0 ? static_cast<std::size_t>(points) : 0;
        EXPECT_EQ(d.CrownPolygon.size(), expected);
        EXPECT_EQ(d.RootPolygon.size(), expected);
        EXPECT_EQ(d.RootPixels.size(), expected);
        EXPECT_TRUE(AllFinite(d.CrownPolygon));
        EXPECT_TRUE(AllFinite(d.RootPolygon));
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
            TTreeGeometry d = Tree(points, c.x1, c.y1, c.x2, c.y2, 1.5);
            BuildTreeOutlines(d);
            EXPECT_TRUE(AllFinite(d.CrownPolygon));
            EXPECT_TRUE(AllFinite(d.RootPolygon));
            EXPECT_EQ(d.RootPolygon.size(), static_cast<std::size_t>(points));
            // The zone still grows: it holds every crown vertex (a crown
            // without any radius is a point and stays one).
            if (c.x1 + c.y1 + c.x2 + c.y2 > 0) {
                EXPECT_GT(PolygonArea(d.RootPolygon), PolygonArea(d.CrownPolygon));
                for (const TPointDouble& p : d.CrownPolygon)
                    ASSERT_TRUE(PointInPolygon(p, d.RootPolygon)) << p.X << ", " << p.Y;
            }
        }
    }
}

TEST(BuildTreeOutlines, OneZeroRadiusStillGrowsTheZone)
{
    // With RadiusY1 = 0 the first vertices lie on the x axis and the turn at
    // vertex 1 is straight; the zone must still grow outwards: the flat north
    // side moves up by the offset and the south side down.
    TTreeGeometry d = Tree(36, 3, 0, 3, 2, 1);
    BuildTreeOutlines(d);
    EXPECT_NEAR(d.RootPolygon[9].Y, 1.0, 1e-12);
    EXPECT_LT(d.RootPolygon[27].Y, -3.0);
    EXPECT_GT(d.RootPolygon[27].Y, -3.01);
    EXPECT_GT(PolygonArea(d.RootPolygon), PolygonArea(d.CrownPolygon));
}

} // namespace
