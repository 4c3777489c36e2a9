// The filed edges of an outline answer exactly as insidePolygon,
// pointInPolygon and segmentCrossesPolygon: on its vertices and edges, on vertical edges, in
// concave notches, off its x-range, for segments along an edge, through a
// vertex or nearly in line with an edge far off, and for outlines that
// cannot be filed.

#include "GeometryTestSupport.h"

#include "geometry/PolygonEdgeIndex.h"
#include "geometry/Primitives.h"
#include "geometry/Triangulation.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A star of n points whose radius alternates, around (cx, cy).
PolygonF star(int n, double cx, double cy)
{
    PolygonF poly;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n;
        const double r = k % 2 ? 3.0 : 10.0;
        poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return poly;
}

const struct {
    const char* name;
    PolygonF polygon;
} outlines[] = {
    {"square", polygonOf({0, 0, 1, 0, 1, 1, 0, 1})},
    {"star of 360 points", star(360, 2.5, -7.25)},
    {"star of 37 points", star(37, -1.0, 0.5)},
    {"comb with vertical edges", polygonOf({0, 0, 6, 0, 6, 4, 5, 4, 5, 1, 4, 1, 4, 4, 3, 4, 3, 1, 2, 1, 2, 4, 0, 4})},
    {"clockwise, self-touching", polygonOf({0, 0, 0, 4, 4, 4, 2, 2, 4, 0, 2, 2})},
    {"one line (no width)", polygonOf({1, 0, 1, 3, 1, 5})},
    {"two points", polygonOf({0, 0, 1, 1})},
    {"empty", PolygonF{}},
    {"a NaN vertex", polygonOf({0, 0, 4, 0, nan, 4, 0, 4})},
    {"an infinite vertex", polygonOf({0, 0, 4, 0, 4, inf, 0, 4})},
};

TEST(PolygonEdgeIndex, PointsAreInsideAsByInsidePolygonAndPointInPolygon)
{
    std::mt19937 random(34);
    std::uniform_real_distribution<double> around(-12.0, 14.0);
    for (const auto& c : outlines) {
        SCOPED_TRACE(c.name);
        const PolygonEdgeIndex index(c.polygon);
        PolygonF probes;
        // The vertices, the middles of the edges and points on the vertical
        // lines through the vertices.
        for (std::size_t k = 0; k < c.polygon.size(); ++k) {
            const PointF a = c.polygon[k];
            const PointF b = c.polygon[(k + 1) % c.polygon.size()];
            probes.push_back(a);
            probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
            probes.push_back({a.x, a.y + 0.5});
            probes.push_back({a.x, a.y - 0.5});
            probes.push_back({a.x + 0.5, a.y});
            probes.push_back({a.x - 0.5, a.y});
        }
        for (int k = 0; k < 2000; ++k)
            probes.push_back({around(random), around(random)});
        probes.push_back({nan, 1.0});
        probes.push_back({1.0, nan});
        probes.push_back({inf, 1.0});
        probes.push_back({-inf, 1.0});
        int differing = 0;
        int differingByRay = 0;
        PolygonF inside;
        for (const PointF& p : probes) {
            differing += index.contains(p) != insidePolygon(p, c.polygon);
            differingByRay += index.pointInPolygon(p) != pointInPolygon(p, c.polygon);
            if (insidePolygon(p, c.polygon))
                inside.push_back(p);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(differingByRay, 0);
        EXPECT_TRUE(index.containsAll(inside));
        EXPECT_EQ(index.containsAll(probes), samplesInsidePolygon(probes, c.polygon));
    }
}

TEST(PolygonEdgeIndex, SegmentsCrossAsWithSegmentCrossesPolygon)
{
    std::mt19937 random(35);
    std::uniform_real_distribution<double> around(-12.0, 14.0);
    std::uniform_real_distribution<double> tiny(-1e-12, 1e-12);
    for (const auto& c : outlines) {
        SCOPED_TRACE(c.name);
        const PolygonEdgeIndex index(c.polygon);
        std::vector<Segment> segments;
        const std::size_t n = c.polygon.size();
        for (std::size_t k = 0; k < n; ++k) {
            const PointF a = c.polygon[k];
            const PointF b = c.polygon[(k + 1) % n];
            const PointF far{a.x + 40 * (b.x - a.x), a.y + 40 * (b.y - a.y)};
            segments.push_back({a, b});                                          // along the edge
            segments.push_back({a, {around(random), around(random)}});           // from a vertex
            segments.push_back({{b.x + tiny(random), b.y + tiny(random)}, far}); // in line, beyond it
            segments.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, {around(random), around(random)}});
        }
        for (int k = 0; k < 1000; ++k)
            segments.push_back({{around(random), around(random)}, {around(random), around(random)}});
        segments.push_back({{nan, 0}, {1, 1}});
        segments.push_back({{-inf, 0.5}, {inf, 0.5}});
        int differing = 0;
        int crossing = 0;
        for (const Segment& s : segments) {
            for (const int skip : {-1, 0, static_cast<int>(n) - 1, 5}) {
                const bool expected = segmentCrossesPolygon(s, skip, c.polygon);
                differing += index.segmentCrosses(s, skip) != expected;
                crossing += expected;
            }
        }
        EXPECT_EQ(differing, 0);
        if (n >= 3) {
            EXPECT_GT(crossing, 0);
        }
    }
}

}  // namespace
