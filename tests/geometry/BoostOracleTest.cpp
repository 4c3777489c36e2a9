// Property checks against Boost.Geometry as an independent implementation:
// seeded random convex and star-shaped polygons, points off the boundary,
// cuts across convex zones and tree outlines.

#include "GeometryTestSupport.h"

#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/TreeOutlines.h"
#include "geometry/Triangulation.h"

#include <boost/geometry.hpp>

#include <cmath>
#include <random>

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>; // counter-clockwise, open
using BMultiPoint = bg::model::multi_point<BPoint>;

constexpr double Pi = 3.141592653589793;

BPolygon ToBoost(const TPointDoubleArray& poly)
{
    BPolygon result;
    for (const TPointDouble& p : poly)
        result.outer().push_back(BPoint(p.X, p.Y));
    bg::correct(result);
    return result;
}

// Star-shaped around the origin: sorted angles, random radii.
TPointDoubleArray RandomStar(std::mt19937& random, int n)
{
    std::uniform_real_distribution<double> angle(0, 2 * Pi);
    std::uniform_real_distribution<double> radius(0.5, 10);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles)
        a = angle(random);
    std::sort(angles.begin(), angles.end());
    TPointDoubleArray poly;
    for (double a : angles) {
        const double r = radius(random);
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// Convex hull of random points around the origin, counter-clockwise, open.
TPointDoubleArray RandomConvex(std::mt19937& random, int n)
{
    BMultiPoint points;
    for (const TPointDouble& p : RandomStar(random, n))
        bg::append(points, BPoint(p.X, p.Y));
    BPolygon hull;
    bg::convex_hull(points, hull);
    bg::correct(hull);
    TPointDoubleArray poly;
    for (const BPoint& p : hull.outer())
        poly.push_back({p.x(), p.y()});
    if (poly.size() > 1 && PointsEqual(poly.front(), poly.back()))
        poly.pop_back();
    return poly;
}

TPointDoubleArray Reversed(TPointDoubleArray poly)
{
    std::reverse(poly.begin(), poly.end());
    return poly;
}

TEST(BoostOracle, PolygonAreaOfConvexAndStarPolygons)
{
    std::mt19937 random(20240611);
    for (int k = 0; k < 200; ++k) {
        const TPointDoubleArray poly = k % 2 ? RandomStar(random, 3 + k % 40) : RandomConvex(random, 3 + k % 40);
        const double expected = std::fabs(bg::area(ToBoost(poly)));
        ASSERT_NEAR(PolygonArea(poly), expected, 1e-9 * expected) << "polygon " << k;
        ASSERT_NEAR(PolygonArea(Reversed(poly)), expected, 1e-9 * expected) << "polygon " << k;
    }
}

TEST(BoostOracle, PointInPolygonTestsAgreeOffTheBoundary)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> coordinate(-11, 11);
    int tested = 0;
    for (int k = 0; k < 60; ++k) {
        const TPointDoubleArray poly = k % 2 ? RandomStar(random, 5 + k) : RandomConvex(random, 5 + k);
        const TPointDoubleArray reversed = Reversed(poly);
        const BPolygon b = ToBoost(poly);
        for (int q = 0; q < 100; ++q) {
            const TPointDouble pt{coordinate(random), coordinate(random)};
            const BPoint bp(pt.X, pt.Y);
            const bool within = bg::within(bp, b);
            if (within != bg::covered_by(bp, b))
                continue; // on the boundary: the two rules differ there by design
            ++tested;
            ASSERT_EQ(PointInPolygon(pt, poly), within) << "polygon " << k << " point " << q;
            ASSERT_EQ(InsidePolygon(pt, poly), within) << "polygon " << k << " point " << q;
            ASSERT_EQ(PointInPolygon(pt, reversed), within);
            ASSERT_EQ(InsidePolygon(pt, reversed), within);
        }
    }
    EXPECT_GT(tested, 5000);
}

TEST(BoostOracle, SegmentIntersectionAgreesWithIntersects)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-5, 5);
    using BSegment = bg::model::segment<BPoint>;
    for (int k = 0; k < 2000; ++k) {
        const TSegment a{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
        const TSegment b{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
        TPointDouble x;
        const bool meets = SegmentIntersection(a, b, x);
        const bool expected = bg::intersects(BSegment(BPoint(a.P1.X, a.P1.Y), BPoint(a.P2.X, a.P2.Y)),
                                             BSegment(BPoint(b.P1.X, b.P1.Y), BPoint(b.P2.X, b.P2.Y)));
        ASSERT_EQ(meets, expected) << "pair " << k;
        if (meets) {
            const BSegment sa(BPoint(a.P1.X, a.P1.Y), BPoint(a.P2.X, a.P2.Y));
            const BSegment sb(BPoint(b.P1.X, b.P1.Y), BPoint(b.P2.X, b.P2.Y));
            ASSERT_LT(bg::distance(BPoint(x.X, x.Y), sa), 1e-9);
            ASSERT_LT(bg::distance(BPoint(x.X, x.Y), sb), 1e-9);
        }
    }
}

TEST(BoostOracle, ConvexTriangulationCoversThePolygon)
{
    std::mt19937 random(11);
    for (int k = 0; k < 50; ++k) {
        const TPointDoubleArray poly = RandomConvex(random, 6 + 4 * k);
        TTriangles triangles;
        TPointDoubleArray centroids;
        EXPECT_TRUE(Triangulate(poly, triangles, centroids)) << "polygon " << k;
        double sum = 0;
        const BPolygon b = ToBoost(poly);
        for (const TTriangle& t : triangles) {
            sum += TriangleArea(t);
            ASSERT_TRUE(bg::within(BPoint(TriangleCentroid(t).X, TriangleCentroid(t).Y), b));
        }
        const double expected = bg::area(b);
        EXPECT_NEAR(sum, expected, 1e-9 * expected) << "polygon " << k;
        EXPECT_EQ(triangles.size(), poly.size() - 2);
    }
}

TEST(BoostOracle, CutAcrossAConvexZoneSplitsItsArea)
{
    std::mt19937 random(314);
    std::uniform_real_distribution<double> angle(0, 2 * Pi);
    std::uniform_real_distribution<double> inner(-0.5, 0.5);
    int cuts = 0;
    for (int k = 0; k < 150; ++k) {
        const TPointDoubleArray zone = RandomConvex(random, 8 + k % 60);
        const BPolygon bzone = ToBoost(zone);
        const double zoneArea = bg::area(bzone);

        // Enter from a point on a circle outside the zone, turn at an inner
        // point off the trunk centre and leave towards another such point.
        const double a1 = angle(random);
        const double a2 = a1 + Pi / 2 + angle(random) / 2;
        const TPointDouble inside{inner(random) * 2, inner(random) * 2};
        if (!bg::within(BPoint(inside.X, inside.Y), bzone))
            continue;
        const TPointDoubleArray line = {{15 * std::cos(a1), 15 * std::sin(a1)}, inside,
                                        {15 * std::cos(a2), 15 * std::sin(a2)}};
        ++cuts;

        TCutPieces pieces;
        ASSERT_TRUE(SplitRootZone(line, zone, pieces, {})) << "zone " << k;
        const double area1 = std::fabs(bg::area(ToBoost(pieces.CutArea1)));
        const double area2 = std::fabs(bg::area(ToBoost(pieces.CutArea2)));
        EXPECT_NEAR(area1 + area2, zoneArea, 1e-9 * zoneArea) << "zone " << k;
        EXPECT_NEAR(PolygonArea(pieces.CutArea1) + PolygonArea(pieces.CutArea2), zoneArea, 1e-9 * zoneArea);
        for (const TPointDoubleArray* piece : {&pieces.CutArea1, &pieces.CutArea2})
            for (const TPointDouble& p : *piece)
                ASSERT_LT(bg::distance(BPoint(p.X, p.Y), bzone), 1e-9) << "zone " << k;

        // The kept root zone and the damage area are the two pieces; the
        // trunk centre lies in the first and not in the second.
        TTreeGeometry d;
        d.PixelSize = 1;
        d.RootPolygon = zone;
        d.DamageAreas.resize(1);
        d.DamagePixels.resize(1);
        d.ActiveDamage = 0;
        ASSERT_TRUE(CutDamageArea(d, line, d.RootPolygon, {}));
        ASSERT_TRUE(CutRootZone(d, line, d.RootPolygon, {}));
        EXPECT_NEAR(PolygonArea(d.RootPolygon) + PolygonArea(d.DamageAreas[0]), zoneArea, 1e-9 * zoneArea);
        EXPECT_TRUE(bg::within(BPoint(0, 0), ToBoost(d.RootPolygon)));
        EXPECT_FALSE(bg::within(BPoint(0, 0), ToBoost(d.DamageAreas[0])));
    }
    EXPECT_GT(cuts, 100);
}

TEST(BoostOracle, RootZoneCoversTheCrown)
{
    std::mt19937 random(8);
    std::uniform_real_distribution<double> radius(0.2, 12);
    std::uniform_real_distribution<double> offset(0, 3);
    for (int k = 0; k < 40; ++k) {
        TTreeGeometry d;
        d.InitialPoints = 4 + (k * 37) % 357;
        d.RadiusX1 = radius(random);
        d.RadiusY1 = radius(random);
        d.RadiusX2 = radius(random);
        d.RadiusY2 = radius(random);
        d.RootOffset = offset(random);
        d.PixelSize = 1;
        BuildTreeOutlines(d);
        const BPolygon root = ToBoost(d.RootPolygon);
        for (const TPointDouble& p : d.CrownPolygon)
            ASSERT_TRUE(bg::covered_by(BPoint(p.X, p.Y), root)) << "tree " << k;
        EXPECT_GE(bg::area(root), bg::area(ToBoost(d.CrownPolygon))) << "tree " << k;
    }
}

} // namespace
