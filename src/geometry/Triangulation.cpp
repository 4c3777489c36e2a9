#include "Triangulation.h"

#include "ExpandPolygon.h"
#include "Primitives.h"

#include <cmath>

TPointDouble TriangleCentroid(const TTriangle& t)
{
    return TPointDouble{(t[0].X + t[1].X + t[2].X) / 3.0, (t[0].Y + t[1].Y + t[2].Y) / 3.0};
}

double TriangleArea(const TTriangle& t)
{
    return std::fabs((t[1].X * t[0].Y - t[0].X * t[1].Y) + (t[2].X * t[1].Y - t[1].X * t[2].Y)
                     + (t[0].X * t[2].Y - t[2].X * t[0].Y))
           / 2.0;
}

int WrapIndex(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

bool PointInTriangle(TPointDouble q, TPointDouble a, TPointDouble b, TPointDouble c)
{
    const double det = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
    if (det == 0.0)
        return false;
    double u = ((b.X - q.X) * (c.Y - q.Y) - (c.X - q.X) * (b.Y - q.Y)) / det;
    double v = ((c.X - q.X) * (a.Y - q.Y) - (a.X - q.X) * (c.Y - q.Y)) / det;
    // A quotient that overflows or underflows to nothing usable counts as 0.
    if (!std::isfinite(u) || !std::isfinite(v)) {
        u = 0.0;
        v = 0.0;
    }
    const double w = 1.0 - u - v;
    return u > 0.0 && v > 0.0 && w > 0.0;
}

bool Triangulate(const TPointDoubleArray& poly, TTriangles& triangles, TPointDoubleArray& centroids)
{
    centroids.clear();
    if (poly.size() < 3)
        return false;

    TPointDoubleArray list = poly;
    const bool ccw = !IsClockwise(poly);
    const std::size_t firstNew = triangles.size();

    int i = 0;
    bool clipped = false;
    do {
        clipped = false;
        const int n = static_cast<int>(list.size());
        const TPointDouble p = list[static_cast<std::size_t>(i)];
        const TPointDouble before = list[static_cast<std::size_t>(WrapIndex(i - 1, n))];
        const TPointDouble after = list[static_cast<std::size_t>(WrapIndex(i + 1, n))];
        const TPointDouble e = ccw ? before : after;
        const TPointDouble f = ccw ? after : before;
        const double cross = (e.X - p.X) * (f.Y - p.Y) - (e.Y - p.Y) * (f.X - p.X);
        if (cross < 0.0) {
            bool empty = true;
            for (int k = 2; k <= n - 2 && empty; ++k)
                if (PointInTriangle(list[static_cast<std::size_t>(WrapIndex(i + k, n))], e, p, f))
                    empty = false;
            if (empty) {
                triangles.push_back(TTriangle{e, p, f});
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
        triangles.push_back(TTriangle{list[0], list[1], list[2]});

    for (std::size_t t = firstNew; t < triangles.size(); ++t)
        if (TriangleArea(triangles[t]) > MinCentroidTriangleArea)
            centroids.push_back(TriangleCentroid(triangles[t]));
    return complete;
}

TPointDoubleArray ContainmentSamples(const TPointDoubleArray& inner)
{
    TTriangles triangles;
    TPointDoubleArray centroids;
    Triangulate(inner, triangles, centroids);
    return centroids;
}

bool SamplesInsidePolygon(const TPointDoubleArray& samples, const TPointDoubleArray& outer)
{
    for (const TPointDouble& c : samples)
        if (!InsidePolygon(c, outer))
            return false;
    return true;
}

bool PolygonInsidePolygon(const TPointDoubleArray& inner, const TPointDoubleArray& outer)
{
    return SamplesInsidePolygon(ContainmentSamples(inner), outer);
}
