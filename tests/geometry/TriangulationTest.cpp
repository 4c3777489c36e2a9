// Ear clipping with its partial results, and the centroid containment test.

#include "GeometryTestSupport.h"

#include "geometry/Triangulation.h"

#include <cmath>

namespace {

Triangle tri(std::initializer_list<double> xy)
{
    const PolygonF p = polygonOf(xy);
    return Triangle{p[0], p[1], p[2]};
}

TEST(Triangulate, WorkedExamples)
{
    struct Case {
        const char* name;
        PolygonF poly;
        Triangles triangles;
        bool complete;
        PolygonF centroids;
    };
    const Case cases[] = {
        {"unit square", polygonOf({0, 0, 1, 0, 1, 1, 0, 1}),
         {tri({0, 1, 0, 0, 1, 0}), tri({1, 0, 1, 1, 0, 1})}, true, polygonOf({1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3})},
        {"unit square clockwise", polygonOf({0, 0, 0, 1, 1, 1, 1, 0}),
         {tri({0, 1, 0, 0, 1, 0}), tri({0, 1, 1, 1, 1, 0})}, true, polygonOf({1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3})},
        // Clipped at once, leaving two vertices: reported as incomplete.
        {"triangle", polygonOf({0, 0, 3, 0, 0, 3}), {tri({0, 3, 0, 0, 3, 0})}, false, polygonOf({1, 1})},
        // The third, degenerate triangle gives no centroid.
        {"notched square", polygonOf({0, 0, 2, 0, 1, 1, 2, 2, 0, 2}),
         {tri({0, 2, 0, 0, 2, 0}), tri({1, 1, 2, 2, 0, 2}), tri({2, 0, 1, 1, 0, 2})}, true,
         polygonOf({2.0 / 3, 2.0 / 3, 1, 5.0 / 3})},
        // Vertex 1 is the notch, so the orientation is taken the wrong way
        // round and the only ear clipped is the notch itself.
        {"notched square starting at the notch", polygonOf({0, 0, 1, 1, 2, 0, 2, 2, 0, 2}),
         {tri({2, 0, 1, 1, 0, 0})}, false, polygonOf({1, 1.0 / 3})},
        {"square of 0.3 m", polygonOf({0, 0, 0.3, 0, 0.3, 0.3, 0, 0.3}),
         {tri({0, 0.3, 0, 0, 0.3, 0}), tri({0.3, 0, 0.3, 0.3, 0, 0.3})}, true, {}},
        {"two points", polygonOf({0, 0, 1, 1}), {}, false, {}},
        {"empty", {}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Triangles triangles;
        PolygonF centroids = polygonOf({9, 9});
        EXPECT_EQ(triangulate(c.poly, triangles, centroids), c.complete);
        ASSERT_EQ(triangles.size(), c.triangles.size());
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "triangle " << t);
            for (std::size_t k = 0; k < 3; ++k)
                expectPointNear(triangles[t][k], c.triangles[t][k], 0);
        }
        expectPolygonNear(centroids, c.centroids, 1e-15);
    }
}

TEST(Triangulate, ConvexPolygonAreasAddUp)
{
    // A regular 40-gon: every clipped triangle runs counter-clockwise and
    // together they cover the polygon once.
    PolygonF poly;
    for (int i = 0; i < 40; ++i)
        poly.push_back({10 * std::cos(i * 3.141592653589793 / 20), 10 * std::sin(i * 3.141592653589793 / 20)});
    Triangles triangles;
    PolygonF centroids;
    ASSERT_TRUE(triangulate(poly, triangles, centroids));
    ASSERT_EQ(triangles.size(), 38u);
    double sum = 0;
    for (const Triangle& t : triangles)
        sum += triangleArea(t);
    EXPECT_NEAR(sum, 20 * 100 * std::sin(3.141592653589793 / 20), 1e-9);
}

TEST(TriangleHelpers, AreaCentroidWrap)
{
    EXPECT_EQ(triangleArea(tri({0, 0, 2, 0, 0, 2})), 2.0);
    EXPECT_EQ(triangleArea(tri({0, 0, 0, 2, 2, 0})), 2.0);
    expectPointNear(triangleCentroid(tri({0, 0, 3, 0, 0, 3})), {1, 1}, 0);
    const std::pair<int, int> wraps[] = {{-1, 3}, {4, 0}, {-5, 3}, {2, 2}, {-8, 0}};
    for (auto [i, expected] : wraps)
        EXPECT_EQ(wrapIndex(i, 4), expected) << "i = " << i;
}

TEST(TriangleHelpers, PointInTriangleIsStrict)
{
    const PointF a{0, 0}, b{3, 0}, c{0, 3};
    EXPECT_TRUE(pointInTriangle({1, 1}, a, b, c));
    EXPECT_TRUE(pointInTriangle({1, 1}, a, c, b)) << "either orientation";
    EXPECT_FALSE(pointInTriangle({0, 0}, a, b, c)) << "corner";
    EXPECT_FALSE(pointInTriangle({1.5, 0}, a, b, c)) << "edge midpoint";
    EXPECT_FALSE(pointInTriangle({1.5, 1.5}, a, b, c)) << "hypotenuse midpoint";
    EXPECT_FALSE(pointInTriangle({3, 3}, a, b, c));
    EXPECT_FALSE(pointInTriangle({1, 0}, a, {1, 0}, {2, 0})) << "degenerate triangle";
}

TEST(PolygonInsidePolygon, Cases)
{
    const PolygonF big = polygonOf({0, 0, 10, 0, 10, 10, 0, 10});
    struct Case {
        const char* name;
        PolygonF inner, outer;
        bool inside;
    };
    const Case cases[] = {
        {"nested", polygonOf({2, 2, 5, 2, 5, 5, 2, 5}), big, true},
        {"identical", big, big, true},
        {"outer inside inner", big, polygonOf({2, 2, 5, 2, 5, 5, 2, 5}), false},
        {"overlapping", polygonOf({5, 5, 15, 5, 15, 15, 5, 15}), big, false},
        {"no centroids: tiny square", polygonOf({20, 20, 20.3, 20, 20.3, 20.3, 20, 20.3}), big, true},
        {"no centroids: empty", {}, big, true},
        {"no centroids: one point", polygonOf({50, 50}), big, true},
        {"no centroids: two points", polygonOf({50, 50, 60, 60}), big, true},
        {"outer with two vertices", polygonOf({2, 2, 5, 2, 5, 5, 2, 5}), polygonOf({0, 0, 10, 10}), false},
        // Sampling at centroids only: an inner polygon poking out between its
        // centroids still counts as inside.
        {"coarse: spike outside", polygonOf({1, 1, 9, 1, 9, 9, 5, 11, 1, 9}), big, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(polygonInsidePolygon(c.inner, c.outer), c.inside);
    }
}

} // namespace
