#include "Primitives.h"

#include <algorithm>
#include <cmath>

PointF pointDouble(double x, double y)
{
    return PointF{x, y};
}

double degToRad(double deg)
{
    constexpr double pi = 3.1415926535897932385;
    return deg / 180.0 * pi;
}

bool pointsEqual(PointF a, PointF b)
{
    return a.x == b.x && a.y == b.y;
}

double polygonArea(const PolygonF& poly)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        sum += (poly[j].x + poly[i].x) * (poly[j].y - poly[i].y);
    return std::fabs(sum * 0.5);
}

Segment polygonEdge(int i, const PolygonF& poly)
{
    const std::size_t next = static_cast<std::size_t>(i) + 1 == poly.size() ? 0 : static_cast<std::size_t>(i) + 1;
    return Segment{poly[static_cast<std::size_t>(i)], poly[next]};
}

Segment polylineSegment(int i, const PolygonF& line)
{
    return Segment{line[static_cast<std::size_t>(i)], line[static_cast<std::size_t>(i) + 1]};
}

namespace {

// The meeting test of segmentIntersection, for the loops below to inline.
// Segment a is usually the same for a whole loop, b an outline edge.
inline bool segmentsMeet(const PointF& a1, const PointF& a2, const PointF& b1, const PointF& b2, PointF& x)
{
    const double d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (d == 0.0)
        return false;
    const double ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
    if (ua < 0.0 || ua > 1.0)
        return false;
    const double ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
    if (ub < 0.0 || ub > 1.0)
        return false;
    x = PointF{a1.x + ua * (a2.x - a1.x), a1.y + ua * (a2.y - a1.y)};
    return true;
}

// True when every vertex of poly lies on one side of the line through s, so
// far off that segmentsMeet(s, edge) is false for every edge of poly. Only
// the side is judged, never whether poly lies beyond an end of s: for an
// edge nearly in line with s the rounding in segmentsMeet can report a
// meeting anywhere along the line, and that answer must stay as it is.
//
// Why the margin suffices: with ax, ay the differences of s, side(p) =
// ax (p.y - s.p1.y) - ay (p.x - s.p1.x) is linear, so over the vertices it is
// bounded by its values at the corners of their bounding box. segmentsMeet's
// numerator along the edge is -side(b1) and its denominator side(b2) -
// side(b1), each off by less than 16 eps B, where B = (|ax| + |ay|) R and R
// bounds every coordinate distance from s.p1 (eps = 2^-53). With both sides
// beyond 2^-40 B, far above those errors, the quotient is below 0 or above 1
// whatever the rounding. Outside a sane range of B (and for anything not
// finite) nothing is decided.
bool polygonBesideLine(const Segment& s, const PolygonF& poly)
{
    if (poly.size() < 2)
        return false;
    double minX = poly[0].x;
    double maxX = poly[0].x;
    double minY = poly[0].y;
    double maxY = poly[0].y;
    // Not-a-number coordinates escape the bounds below and are looked for
    // by themselves; infinite ones make the bounds infinite, and nothing is
    // decided then.
    bool notANumber = false;
    for (const PointF& p : poly) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        notANumber |= (p.x != p.x) | (p.y != p.y);
    }
    if (notANumber)
        return false;
    const PointF o = s.p1;
    const double ax = s.p2.x - o.x;
    const double ay = s.p2.y - o.y;
    const double reach = std::max({std::fabs(minX - o.x), std::fabs(maxX - o.x), std::fabs(minY - o.y),
                                   std::fabs(maxY - o.y)});
    const double scale = (std::fabs(ax) + std::fabs(ay)) * reach;
    if (!(scale >= 0x1p-900 && scale <= 0x1p900))
        return false;
    const double margin = 2.0 * 0x1p-40 * scale;
    auto side = [&](double x, double y) { return ax * (y - o.y) - ay * (x - o.x); };
    const double corners[4] = {side(minX, minY), side(minX, maxY), side(maxX, minY), side(maxX, maxY)};
    const bool left = std::all_of(std::begin(corners), std::end(corners), [&](double c) { return c > margin; });
    const bool right = std::all_of(std::begin(corners), std::end(corners), [&](double c) { return c < -margin; });
    return left || right;
}

} // namespace

bool segmentIntersection(const Segment& a, const Segment& b, PointF& x)
{
    return segmentsMeet(a.p1, a.p2, b.p1, b.p2, x);
}

bool pointInPolygon(PointF pt, const PolygonF& poly)
{
    const std::size_t n = poly.size();
    if (n == 0)
        return false;
    int counter = 0;
    PointF q1 = poly[0];
    for (std::size_t i = 1; i <= n; ++i) {
        const PointF q2 = poly[i % n];
        if (pt.y > std::min(q1.y, q2.y) && pt.y <= std::max(q1.y, q2.y) && pt.x <= std::max(q1.x, q2.x)
            && q1.y != q2.y) {
            if (q1.x == q2.x || pt.x <= (pt.y - q1.y) * (q2.x - q1.x) / (q2.y - q1.y) + q1.x)
                ++counter;
        }
        q1 = q2;
    }
    return counter % 2 != 0;
}

bool insidePolygon(PointF pt, const PolygonF& poly)
{
    const std::size_t n = poly.size();
    if (n < 3)
        return false;
    bool inside = false;
    PointF oldPoint = poly[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const PointF newPoint = poly[i];
        if (edgeTogglesInside(pt, oldPoint, newPoint))
            inside = !inside;
        oldPoint = newPoint;
    }
    return inside;
}

bool segmentCrossesPolygon(const Segment& s, int skip, const PolygonF& poly)
{
    const int n = static_cast<int>(poly.size());
    for (int i = 0; i < n; ++i) {
        if (i == skip)
            continue;
        const Segment e = polygonEdge(i, poly);
        PointF x;
        if (segmentIntersection(s, e, x) && !pointsEqual(x, s.p1) && !pointsEqual(x, s.p2)
            && !pointsEqual(x, e.p1) && !pointsEqual(x, e.p2))
            return true;
    }
    return false;
}

bool segmentCrossesPolyline(const Segment& s, const PolygonF& line)
{
    const int count = static_cast<int>(line.size());
    if (count < 3)
        return false;
    PointF x;
    for (int k = 0; k <= count - 3; ++k)
        if (segmentIntersection(s, polylineSegment(k, line), x))
            return true;
    return false;
}

bool segmentCrossesDamageAreas(const Segment& s, const std::vector<PolygonF>& damageAreas)
{
    PointF x;
    for (const PolygonF& area : damageAreas) {
        if (polygonBesideLine(s, area))
            continue;
        const std::size_t count = area.size();
        for (std::size_t k = 0; k + 1 < count; ++k)
            if (segmentsMeet(s.p1, s.p2, area[k], area[k + 1], x))
                return true;
    }
    return false;
}
