#include "Triangulation.h"

#include "ExpandPolygon.h"
#include "Primitives.h"

#include <cmath>

PointF triangleCentroid(const Triangle& t)
{
    return PointF{(t[0].x + t[1].x + t[2].x) / 3.0, (t[0].y + t[1].y + t[2].y) / 3.0};
}

double triangleArea(const Triangle& t)
{
    return std::fabs((t[1].x * t[0].y - t[0].x * t[1].y) + (t[2].x * t[1].y - t[1].x * t[2].y)
                     + (t[0].x * t[2].y - t[2].x * t[0].y))
           / 2.0;
}

int wrapIndex(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

namespace {

// A quotient n / d is above 0 only when n and d have the same sign: checked
// before dividing, since the triangulation asks this of nearly every vertex
// and most lie outside the triangle.
bool sameSign(double n, double d)
{
    return (n > 0.0 && d > 0.0) || (n < 0.0 && d < 0.0);
}

// pointInTriangle, for the triangulation's inner loop to inline.
inline bool strictlyInside(PointF q, PointF a, PointF b, PointF c)
{
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (det == 0.0)
        return false;
    const double uNumerator = (b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y);
    if (!sameSign(uNumerator, det))
        return false;
    const double vNumerator = (c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y);
    if (!sameSign(vNumerator, det))
        return false;
    double u = uNumerator / det;
    double v = vNumerator / det;
    // A quotient that overflows or underflows to nothing usable counts as 0.
    if (!std::isfinite(u) || !std::isfinite(v)) {
        u = 0.0;
        v = 0.0;
    }
    const double w = 1.0 - u - v;
    return u > 0.0 && v > 0.0 && w > 0.0;
}

} // namespace

bool pointInTriangle(PointF q, PointF a, PointF b, PointF c)
{
    return strictlyInside(q, a, b, c);
}

bool triangulate(const PolygonF& poly, Triangles& triangles, PolygonF& centroids)
{
    centroids.clear();
    if (poly.size() < 3)
        return false;

    PolygonF list = poly;
    const bool ccw = !isClockwise(poly);
    const std::size_t firstNew = triangles.size();

    int i = 0;
    bool clipped = false;
    do {
        clipped = false;
        const int n = static_cast<int>(list.size());
        const PointF p = list[static_cast<std::size_t>(i)];
        const PointF before = list[static_cast<std::size_t>(wrapIndex(i - 1, n))];
        const PointF after = list[static_cast<std::size_t>(wrapIndex(i + 1, n))];
        const PointF e = ccw ? before : after;
        const PointF f = ccw ? after : before;
        const double cross = (e.x - p.x) * (f.y - p.y) - (e.y - p.y) * (f.x - p.x);
        if (cross < 0.0) {
            bool empty = true;
            // The vertices after `after`, wrapping round once (i + k < 2n).
            for (int k = 2; k <= n - 2 && empty; ++k) {
                const int at = i + k < n ? i + k : i + k - n;
                if (strictlyInside(list[static_cast<std::size_t>(at)], e, p, f))
                    empty = false;
            }
            if (empty) {
                triangles.push_back(Triangle{e, p, f});
                list.erase(list.begin() + i);
                clipped = true;
                --i;
            }
        }
        ++i;
        if (i > static_cast<int>(list.size()) - 1)
            i = 0;
    } while ((i != 0 || clipped) && list.size() != 3);

    const bool complete = list.size() == 3;
    if (complete)
        triangles.push_back(Triangle{list[0], list[1], list[2]});

    for (std::size_t t = firstNew; t < triangles.size(); ++t)
        if (triangleArea(triangles[t]) > minCentroidTriangleArea)
            centroids.push_back(triangleCentroid(triangles[t]));
    return complete;
}

PolygonF containmentSamples(const PolygonF& inner)
{
    Triangles triangles;
    PolygonF centroids;
    triangulate(inner, triangles, centroids);
    return centroids;
}

bool samplesInsidePolygon(const PolygonF& samples, const PolygonF& outer)
{
    for (const PointF& c : samples)
        if (!insidePolygon(c, outer))
            return false;
    return true;
}

bool polygonInsidePolygon(const PolygonF& inner, const PolygonF& outer)
{
    return samplesInsidePolygon(containmentSamples(inner), outer);
}
