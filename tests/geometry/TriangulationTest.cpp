// Ear clipping with its partial results, and the centroid containment test.

#include "GeometryTestSupport.h"

#include "geometry/Triangulation.h"

#include <cmath>

namespace {

TTriangle Tri(std::initializer_list<double> xy)
{
    const TPointDoubleArray p = Poly(xy);
    return TTriangle{p[0], p[1], p[2]};
}

TEST(Triangulate, WorkedExamples)
{
    struct Case {
        const char* name;
        TPointDoubleArray poly;
        TTriangles triangles;
        bool complete;
        TPointDoubleArray centroids;
    };
    const Case cases[] = {
        {"unit square", Poly({0, 0, 1, 0, 1, 1, 0, 1}),
         {Tri({0, 1, 0, 0, 1, 0}), Tri({1, 0, 1, 1, 0, 1})}, true, Poly({1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3})},
        {"unit square clockwise", Poly({0, 0, 0, 1, 1, 1, 1, 0}),
         {Tri({0, 1, 0, 0, 1, 0}), Tri({0, 1, 1, 1, 1, 0})}, true, Poly({1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3})},
        // Clipped at once, leaving two vertices: reported as incomplete.
        {"triangle", Poly({0, 0, 3, 0, 0, 3}), {Tri({0, 3, 0, 0, 3, 0})}, false, Poly({1, 1})},
        // The third, degenerate triangle gives no centroid.
        {"notched square", Poly({0, 0, 2, 0, 1, 1, 2, 2, 0, 2}),
         {Tri({0, 2, 0, 0, 2, 0}), Tri({1, 1, 2, 2, 0, 2}), Tri({2, 0, 1, 1, 0, 2})}, true,
         Poly({2.0 / 3, 2.0 / 3, 1, 5.0 / 3})},
        // Vertex 1 is the notch, so the orientation is taken the wrong way
        // round and the only ear clipped is the notch itself.
        {"notched square starting at the notch", Poly({0, 0, 1, 1, 2, 0, 2, 2, 0, 2}),
         {Tri({2, 0, 1, 1, 0, 0})}, false, Poly({1, 1.0 / 3})},
        {"square of 0.3 m", Poly({0, 0, 0.3, 0, 0.3, 0.3, 0, 0.3}),
         {Tri({0, 0.3, 0, 0, 0.3, 0}), Tri({0.3, 0, 0.3, 0.3, 0, 0.3})}, true, {}},
        {"two points", Poly({0, 0, 1, 1}), {}, false, {}},
        {"empty", {}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTriangles triangles;
        TPointDoubleArray centroids = Poly({9, 9});
        EXPECT_EQ(Triangulate(c.poly, triangles, centroids), c.complete);
        ASSERT_EQ(triangles.size(), c.triangles.size());
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "triangle " << t);
            for (std::size_t k = 0; k < 3; ++k)
                ExpectPointNear(triangles[t][k], c.triangles[t][k], 0);
        }
        ExpectPolygonNear(centroids, c.centroids, 1e-15);
    }
}

TEST(Triangulate, ConvexPolygonAreasAddUp)
{
    // A regular 40-gon: every clipped triangle runs counter-clockwise and
    // together they cover the polygon once.
    TPointDoubleArray poly;
    for (int i = 0; i < 40; ++i)
        poly.push_back({10 * std::cos(i * 3.141592653589793 / 20), 10 * std::sin(i * 3.141592653589793 / 20)});
    TTriangles triangles;
    TPointDoubleArray centroids;
    ASSERT_TRUE(Triangulate(poly, triangles, centroids));
    ASSERT_EQ(triangles.size(), 38u);
    double sum = 0;
    for (const TTriangle& t : triangles)
        sum += TriangleArea(t);
    EXPECT_NEAR(sum, 20 * 100 * std::sin(3.141592653589793 / 20), 1e-9);
}

TEST(TriangleHelpers, AreaCentroidWrap)
{
    EXPECT_EQ(TriangleArea(Tri({0, 0, 2, 0, 0, 2})), 2.0);
    EXPECT_EQ(TriangleArea(Tri({0, 0, 0, 2, 2, 0})), 2.0);
    ExpectPointNear(TriangleCentroid(Tri({0, 0, 3, 0, 0, 3})), {1, 1}, 0);
    const std::pair<int, int> wraps[] = {{-1, 3}, {4, 0}, {-5, 3}, {2, 2}, {-8, 0}};
    for (auto [i, expected] : wraps)
        EXPECT_EQ(WrapIndex(i, 4), expected) << "i = " << i;
}

TEST(TriangleHelpers, PointInTriangleIsStrict)
{
    const TPointDouble a{0, 0}, b{3, 0}, c{0, 3};
    EXPECT_TRUE(PointInTriangle({1, 1}, a, b, c));
    EXPECT_TRUE(PointInTriangle({1, 1}, a, c, b)) << "either orientation";
    EXPECT_FALSE(PointInTriangle({0, 0}, a, b, c)) << "corner";
    EXPECT_FALSE(PointInTriangle({1.5, 0}, a, b, c)) << "edge midpoint";
    EXPECT_FALSE(PointInTriangle({1.5, 1.5}, a, b, c)) << "hypotenuse midpoint";
    EXPECT_FALSE(PointInTriangle({3, 3}, a, b, c));
    EXPECT_FALSE(PointInTriangle({1, 0}, a, {1, 0}, {2, 0})) << "degenerate triangle";
}

TEST(PolygonInsidePolygon, Cases)
{
    const TPointDoubleArray big = Poly({0, 0, 10, 0, 10, 10, 0, 10});
    struct Case {
        const char* name;
        TPointDoubleArray inner, outer;
        bool inside;
    };
    const Case cases[] = {
        {"nested", Poly({2, 2, 5, 2, 5, 5, 2, 5}), big, true},
        {"identical", big, big, true},
        {"outer inside inner", big, Poly({2, 2, 5, 2, 5, 5, 2, 5}), false},
        {"overlapping", Poly({5, 5, 15, 5, 15, 15, 5, 15}), big, false},
        {"no centroids: tiny square", Poly({20, 20, 20.3, 20, 20.3, 20.3, 20, 20.3}), big, true},
        {"no centroids: empty", {}, big, true},
        {"no centroids: one point", Poly({50, 50}), big, true},
        {"no centroids: two points", Poly({50, 50, 60, 60}), big, true},
        {"outer with two vertices", Poly({2, 2, 5, 2, 5, 5, 2, 5}), Poly({0, 0, 10, 10}), false},
        // Sampling at centroids only: an inner polygon poking out between its
        // centroids still counts as inside.
        {"coarse: spike outside", Poly({1, 1, 9, 1, 9, 9, 5, 11, 1, 9}), big, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PolygonInsidePolygon(c.inner, c.outer), c.inside);
    }
}

} // namespace
