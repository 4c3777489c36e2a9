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

constexpr double pi = 3.141592653589793;

BPolygon toBoost(const PolygonF& poly)
{
    BPolygon result;
    for (const PointF& p : poly)
        result.outer().push_back(BPoint(p.x, p.y));
    bg::correct(result);
    return result;
}

// Star-shaped around the origin: sorted angles, random radii.
PolygonF randomStar(std::mt19937& random, int n)
{
    std::uniform_real_distribution<double> angle(0, 2 * pi);
    std::uniform_real_distribution<double> radius(0.5, 10);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles)
        a = angle(random);
    std::sort(angles.begin(), angles.end());
    PolygonF poly;
    for (double a : angles) {
        const double r = radius(random);
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// Convex hull of random points around the origin, counter-clockwise, open.
PolygonF randomConvex(std::mt19937& random, int n)
{
    BMultiPoint points;
    for (const PointF& p : randomStar(random, n))
        bg::append(points, BPoint(p.x, p.y));
    BPolygon hull;
    bg::convex_hull(points, hull);
    bg::correct(hull);
    PolygonF poly;
    for (const BPoint& p : hull.outer())
        poly.push_back({p.x(), p.y()});
    if (poly.size() > 1 && pointsEqual(poly.front(), poly.back()))
        poly.pop_back();
    return poly;
}

PolygonF reversed(PolygonF poly)
{
    std::reverse(poly.begin(), poly.end());
    return poly;
}

TEST(BoostOracle, PolygonAreaOfConvexAndStarPolygons)
{
    std::mt19937 random(20240611);
    for (int k = 0; k < 200; ++k) {
        const PolygonF poly = k % 2 ? randomStar(random, 3 + k % 40) : randomConvex(random, 3 + k % 40);
        const double expected = std::fabs(bg::area(toBoost(poly)));
        ASSERT_NEAR(polygonArea(poly), expected, 1e-9 * expected) << "polygon " << k;
        ASSERT_NEAR(polygonArea(reversed(poly)), expected, 1e-9 * expected) << "polygon " << k;
    }
}

TEST(BoostOracle, PointInPolygonTestsAgreeOffTheBoundary)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> coordinate(-11, 11);
    int tested = 0;
    for (int k = 0; k < 60; ++k) {
        const PolygonF poly = k % 2 ? randomStar(random, 5 + k) : randomConvex(random, 5 + k);
        const PolygonF reversedPoly = reversed(poly);
        const BPolygon b = toBoost(poly);
        for (int q = 0; q < 100; ++q) {
            const PointF pt{coordinate(random), coordinate(random)};
            const BPoint bp(pt.x, pt.y);
            const bool within = bg::within(bp, b);
            if (within != bg::covered_by(bp, b))
                continue; // on the boundary: the two rules differ there by design
            ++tested;
            ASSERT_EQ(pointInPolygon(pt, poly), within) << "polygon " << k << " point " << q;
            ASSERT_EQ(insidePolygon(pt, poly), within) << "polygon " << k << " point " << q;
            ASSERT_EQ(pointInPolygon(pt, reversedPoly), within);
            ASSERT_EQ(insidePolygon(pt, reversedPoly), within);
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
        const Segment a{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
        const Segment b{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
        PointF x;
        const bool meets = segmentIntersection(a, b, x);
        const bool expected = bg::intersects(BSegment(BPoint(a.p1.x, a.p1.y), BPoint(a.p2.x, a.p2.y)),
                                             BSegment(BPoint(b.p1.x, b.p1.y), BPoint(b.p2.x, b.p2.y)));
        ASSERT_EQ(meets, expected) << "pair " << k;
        if (meets) {
            const BSegment sa(BPoint(a.p1.x, a.p1.y), BPoint(a.p2.x, a.p2.y));
            const BSegment sb(BPoint(b.p1.x, b.p1.y), BPoint(b.p2.x, b.p2.y));
            ASSERT_LT(bg::distance(BPoint(x.x, x.y), sa), 1e-9);
            ASSERT_LT(bg::distance(BPoint(x.x, x.y), sb), 1e-9);
        }
    }
}

TEST(BoostOracle, ConvexTriangulationCoversThePolygon)
{
    std::mt19937 random(11);
    for (int k = 0; k < 50; ++k) {
        const PolygonF poly = randomConvex(random, 6 + 4 * k);
        Triangles triangles;
        PolygonF centroids;
        EXPECT_TRUE(triangulate(poly, triangles, centroids)) << "polygon " << k;
        double sum = 0;
        const BPolygon b = toBoost(poly);
        for (const Triangle& t : triangles) {
            sum += triangleArea(t);
            ASSERT_TRUE(bg::within(BPoint(triangleCentroid(t).x, triangleCentroid(t).y), b));
        }
        const double expected = bg::area(b);
        EXPECT_NEAR(sum, expected, 1e-9 * expected) << "polygon " << k;
        EXPECT_EQ(triangles.size(), poly.size() - 2);
    }
}

TEST(BoostOracle, CutAcrossAConvexZoneSplitsItsArea)
{
    std::mt19937 random(314);
    std::uniform_real_distribution<double> angle(0, 2 * pi);
    std::uniform_real_distribution<double> inner(-0.5, 0.5);
    int cuts = 0;
    for (int k = 0; k < 150; ++k) {
        const PolygonF zone = randomConvex(random, 8 + k % 60);
        const BPolygon bzone = toBoost(zone);
        const double zoneArea = bg::area(bzone);

        // Enter from a point on a circle outside the zone, turn at an inner
        // point off the trunk centre and leave towards another such point.
        const double a1 = angle(random);
        const double a2 = a1 + pi / 2 + angle(random) / 2;
        const PointF inside{inner(random) * 2, inner(random) * 2};
        if (!bg::within(BPoint(inside.x, inside.y), bzone))
            continue;
        const PolygonF line = {{15 * std::cos(a1), 15 * std::sin(a1)}, inside,
                                        {15 * std::cos(a2), 15 * std::sin(a2)}};
        ++cuts;

        CutPieces pieces;
        ASSERT_TRUE(splitRootZone(line, zone, pieces, {})) << "zone " << k;
        const double area1 = std::fabs(bg::area(toBoost(pieces.cutArea1)));
        const double area2 = std::fabs(bg::area(toBoost(pieces.cutArea2)));
        EXPECT_NEAR(area1 + area2, zoneArea, 1e-9 * zoneArea) << "zone " << k;
        EXPECT_NEAR(polygonArea(pieces.cutArea1) + polygonArea(pieces.cutArea2), zoneArea, 1e-9 * zoneArea);
        for (const PolygonF* piece : {&pieces.cutArea1, &pieces.cutArea2})
            for (const PointF& p : *piece)
                ASSERT_LT(bg::distance(BPoint(p.x, p.y), bzone), 1e-9) << "zone " << k;

        // The kept root zone and the damage area are the two pieces; the
        // trunk centre lies in the first and not in the second.
        TreeGeometry d;
        d.pixelSize = 1;
        d.rootPolygon = zone;
        d.damageAreas.resize(1);
        d.activeDamage = 0;
        ASSERT_TRUE(cutDamageArea(d, line, d.rootPolygon, {}));
        ASSERT_TRUE(cutRootZone(d, line, d.rootPolygon, {}));
        EXPECT_NEAR(polygonArea(d.rootPolygon) + polygonArea(d.damageAreas[0]), zoneArea, 1e-9 * zoneArea);
        EXPECT_TRUE(bg::within(BPoint(0, 0), toBoost(d.rootPolygon)));
        EXPECT_FALSE(bg::within(BPoint(0, 0), toBoost(d.damageAreas[0])));
    }
    EXPECT_GT(cuts, 100);
}

TEST(BoostOracle, RootZoneCoversTheCrown)
{
    std::mt19937 random(8);
    std::uniform_real_distribution<double> radius(0.2, 12);
    std::uniform_real_distribution<double> offset(0, 3);
    for (int k = 0; k < 40; ++k) {
        TreeGeometry d;
        d.initialPoints = 4 + (k * 37) % 357;
        d.radiusX1 = radius(random);
        d.radiusY1 = radius(random);
        d.radiusX2 = radius(random);
        d.radiusY2 = radius(random);
        d.rootOffset = offset(random);
        d.pixelSize = 1;
        buildTreeOutlines(d);
        const BPolygon root = toBoost(d.rootPolygon);
        for (const PointF& p : d.crownPolygon)
            ASSERT_TRUE(bg::covered_by(BPoint(p.x, p.y), root)) << "tree " << k;
        EXPECT_GE(bg::area(root), bg::area(toBoost(d.crownPolygon))) << "tree " << k;
    }
}

} // namespace
