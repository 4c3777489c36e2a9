#include "ExpandPolygon.h"

#include <cmath>

PointF operator+(PointF a, PointF b)
{
    return PointF{a.x + b.x, a.y + b.y};
}

PointF operator-(PointF a, PointF b)
{
    return PointF{a.x - b.x, a.y - b.y};
}

double dotProduct(PointF a, PointF b)
{
    return a.x * b.x + a.y * b.y;
}

PointF scaleVector(PointF v, double s)
{
    return PointF{v.x * s, v.y * s};
}

double vectorLength(PointF v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

PointF normalizeVector(PointF v)
{
    const double length = vectorLength(v);
    if (length == 0.0)
        return PointF{};
    return PointF{v.x / length, v.y / length};
}

PointF rightNormal(PointF v)
{
    return PointF{v.y, -v.x};
}

PointF leftNormal(PointF v)
{
    return PointF{-v.y, v.x};
}

bool isRightTurn(PointF a, PointF b, PointF c)
{
    return dotProduct(rightNormal(b - a), c - b) >= 0.0;
}

bool isClockwise(const PolygonF& poly)
{
    if (poly.size() < 3)
        return false;
    return isRightTurn(poly[0], poly[1], poly[2]);
}

namespace {

double lineDenominator(PointF p1, PointF p2, PointF p3, PointF p4)
{
    return (p2.y - p1.y) * (p3.x - p4.x) - (p2.x - p1.x) * (p3.y - p4.y);
}

bool pointsEqualExactly(PointF a, PointF b)
{
    return a.x == b.x && a.y == b.y;
}

bool isFinite(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The longest mitre, in offsets: the mitre vertex lies offset / cos(t / 2)
// from the corner, t being the turning angle, so this limit holds for turns
// of up to 2 * acos(1 / 10), about 168.5 degrees (10 is the mitre limit that
// PostScript and PDF apply by default). A turn beyond it is treated like the
// outline turning back on itself. No crown outline of reasonable proportions
// comes near it: four points with radii 5 m and 1 m turn by 157 degrees
// (mitre 5.1 offsets), 36 points need a crown about 90 times as long as it
// is wide. But the rounding of the points on the axes (cos 90 degrees is
// 6e-17, not 0) makes crowns with zero or tiny radii turn by 180 degrees
// within about 1e-16, and an untreated mitre there puts the vertex some
// 1e16 offsets away.
constexpr double mitreLimit = 10.0;

// v / |v| also where |v|^2 leaves the double range: an edge between points
// that differ by less than 1e-154 (tiny radii times the rounding of cos 90
// degrees) still has its direction. Elsewhere exactly normalizeVector.
PointF unitVector(PointF v)
{
    const PointF u = normalizeVector(v);
    const double length2 = v.x * v.x + v.y * v.y;
    if (length2 > 0.0 && std::isfinite(length2))
        return u;
    const double length = std::hypot(v.x, v.y);
    if (length == 0.0 || !std::isfinite(length))
        return u;
    return PointF{v.x / length, v.y / length};
}

// True when the edges d and e turn by more than the mitre limit allows:
// cos t = d.e / (|d| |e|) and cos(t / 2)^2 = (1 + cos t) / 2 < 1 / limit^2.
// Both edges have a length.
bool turnsBeyondMitreLimit(PointF d, PointF e)
{
    const double cosTurn = dotProduct(unitVector(d), unitVector(e));
    return cosTurn < 2.0 / (mitreLimit * mitreLimit) - 1.0;
}

// Orientation used for the offset: the sign of the polygon's area (the
// shoelace sum in the form polygonArea uses is negative when the polygon runs
// counter-clockwise). For the convex crown outlines this is exactly what
// isClockwise reports. They differ where vertex 1 is straight or reflex: zero
// crown radii make vertex 1 straight, or bent the wrong way by the rounding
// of cos 90 degrees, and the turn there would then shrink the zone instead of
// growing it. A polygon without area counts as counter-clockwise, the way the
// crown outline is built.
bool offsetRunsClockwise(const PolygonF& poly)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        sum += (poly[j].x + poly[i].x) * (poly[j].y - poly[i].y);
    return sum > 0.0;
}

} // namespace

PointF lineIntersection(PointF p1, PointF p2, PointF p3, PointF p4)
{
    const double denominator = lineDenominator(p1, p2, p3, p4);
    if (denominator == 0.0)
        return p2;
    const double t = ((p3.x - p4.x) * (p3.y - p1.y) - (p3.y - p4.y) * (p3.x - p1.x)) / denominator;
    return PointF{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
}

void offsetPolygon(const PolygonF& poly, double offset, PolygonF& out, int index)
{
    const PolygonF in = poly; // out may be poly itself
    const int n = static_cast<int>(in.size());
    if (out.size() != in.size())
        out.resize(in.size());
    if (n == 0)
        return;
    auto outward = offsetRunsClockwise(in) ? leftNormal : rightNormal;

    auto offsetVertex = [&](int i) {
        const PointF b = in[static_cast<std::size_t>(i)];
        // The nearest vertices before and after that differ from this one, so
        // that repeated points share the corner of the outline they sit on.
        int prev = (i + n - 1) % n;
        while (prev != i && pointsEqualExactly(in[static_cast<std::size_t>(prev)], b))
            prev = (prev + n - 1) % n;
        if (prev == i)
            return b; // every vertex is the same point: nothing to offset
        int next = (i + 1) % n;
        while (pointsEqualExactly(in[static_cast<std::size_t>(next)], b))
            next = (next + 1) % n;
        const PointF a = in[static_cast<std::size_t>(prev)];
        const PointF c = in[static_cast<std::size_t>(next)];
        const PointF d = b - a;
        const PointF e = c - b;
        const PointF v = scaleVector(unitVector(outward(d)), offset);
        const PointF w = scaleVector(unitVector(outward(e)), offset);
        if (lineDenominator(a + v, b + v, b + w, c + w) == 0.0) {
            // Parallel edges: running on, or turning back on themselves.
            if (dotProduct(unitVector(d), unitVector(e)) > 0.0)
                return b + v;
            return b + scaleVector(unitVector(d), offset);
        }
        // Nearly turning back: the same square cap.
        if (turnsBeyondMitreLimit(d, e))
            return b + scaleVector(unitVector(d), offset);
        const PointF x = lineIntersection(a + v, b + v, b + w, c + w);
        return isFinite(x) ? x : b + v;
    };

    if (index < 0) {
        for (int i = 0; i < n; ++i)
            out[i] = offsetVertex(i);
    } else if (index < n) {
        out[index] = offsetVertex(index);
    }
}
