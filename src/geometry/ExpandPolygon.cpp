#include "ExpandPolygon.h"

#include <cmath>

TPointDouble operator+(TPointDouble a, TPointDouble b)
{
    return TPointDouble{a.X + b.X, a.Y + b.Y};
}

TPointDouble operator-(TPointDouble a, TPointDouble b)
{
    return TPointDouble{a.X - b.X, a.Y - b.Y};
}

double DotProduct(TPointDouble a, TPointDouble b)
{
    return a.X * b.X + a.Y * b.Y;
}

TPointDouble ScaleVector(TPointDouble v, double s)
{
    return TPointDouble{v.X * s, v.Y * s};
}

double VectorLength(TPointDouble v)
{
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

TPointDouble NormalizeVector(TPointDouble v)
{
    const double length = VectorLength(v);
    if (length == 0.0)
        return TPointDouble{};
    return TPointDouble{v.X / length, v.Y / length};
}

TPointDouble RightNormal(TPointDouble v)
{
    return TPointDouble{v.Y, -v.X};
}

TPointDouble LeftNormal(TPointDouble v)
{
    return TPointDouble{-v.Y, v.X};
}

bool IsRightTurn(TPointDouble a, TPointDouble b, TPointDouble c)
{
    return DotProduct(RightNormal(b - a), c - b) >= 0.0;
}

bool IsClockwise(const TPointDoubleArray& poly)
{
    if (poly.size() < 3)
        return false;
    return IsRightTurn(poly[0], poly[1], poly[2]);
}

namespace {

double LineDenominator(TPointDouble p1, TPointDouble p2, TPointDouble p3, TPointDouble p4)
{
    return (p2.Y - p1.Y) * (p3.X - p4.X) - (p2.X - p1.X) * (p3.Y - p4.Y);
}

bool PointsEqualExactly(TPointDouble a, TPointDouble b)
{
    return a.X == b.X && a.Y == b.Y;
}

bool IsFinite(TPointDouble p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Orientation used for the offset: the sign of the polygon's area (the
// shoelace sum in the form PolygonArea uses is negative when the polygon runs
// counter-clockwise). For the convex crown outlines this is exactly what
// IsClockwise reports. They differ where vertex 1 is straight or reflex: zero
// crown radii make vertex 1 straight, or bent the wrong way by the rounding
// of cos 90 degrees, and the turn there would then shrink the zone instead of
// growing it. A polygon without area counts as counter-clockwise, the way the
// crown outline is built.
bool OffsetRunsClockwise(const TPointDoubleArray& poly)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        sum += (poly[j].X + poly[i].X) * (poly[j].Y - poly[i].Y);
    return sum > 0.0;
}

} // namespace

TPointDouble LineIntersection(TPointDouble p1, TPointDouble p2, TPointDouble p3, TPointDouble p4)
{
    const double denominator = LineDenominator(p1, p2, p3, p4);
    if (denominator == 0.0)
        return p2;
    const double t = ((p3.X - p4.X) * (p3.Y - p1.Y) - (p3.Y - p4.Y) * (p3.X - p1.X)) / denominator;
    return TPointDouble{p1.X + t * (p2.X - p1.X), p1.Y + t * (p2.Y - p1.Y)};
}

void OffsetPolygon(const TPointDoubleArray& poly, double offset, TPointDoubleArray& out, int index)
{
    const TPointDoubleArray in = poly; // out may be poly itself
    const int n = static_cast<int>(in.size());
    if (out.size() != in.size())
        out.resize(in.size());
    if (n == 0)
        return;
    auto outward = OffsetRunsClockwise(in) ? LeftNormal : RightNormal;

    auto offsetVertex = [&](int i) {
        const TPointDouble b = in[static_cast<std::size_t>(i)];
        // The nearest vertices before and after that differ from this one, so
        // that repeated points share the corner of the outline they sit on.
        int prev = (i + n - 1) % n;
        while (prev != i && PointsEqualExactly(in[static_cast<std::size_t>(prev)], b))
            prev = (prev + n - 1) % n;
        if (prev == i)
            return b; // every vertex is the same point: nothing to offset
        int next = (i + 1) % n;
        while (PointsEqualExactly(in[static_cast<std::size_t>(next)], b))
            next = (next + 1) % n;
        const TPointDouble a = in[static_cast<std::size_t>(prev)];
        const TPointDouble c = in[static_cast<std::size_t>(next)];
        const TPointDouble d = b - a;
        const TPointDouble e = c - b;
        const TPointDouble v = ScaleVector(NormalizeVector(outward(d)), offset);
        const TPointDouble w = ScaleVector(NormalizeVector(outward(e)), offset);
        if (LineDenominator(a + v, b + v, b + w, c + w) == 0.0) {
            // Parallel edges: running on, or turning back on themselves.
            if (DotProduct(d, e) > 0.0)
                return b + v;
            return b + ScaleVector(NormalizeVector(d), offset);
        }
        const TPointDouble x = LineIntersection(a + v, b + v, b + w, c + w);
        return IsFinite(x) ? x : b + v;
    };

    if (index < 0) {
        for (int i = 0; i < n; ++i)
            out[i] = offsetVertex(i);
    } else if (index < n) {
        out[index] = offsetVertex(index);
    }
}
