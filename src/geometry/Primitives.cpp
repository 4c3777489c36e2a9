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

bool segmentIntersection(const Segment& a, const Segment& b, PointF& x)
{
    const PointF& a1 = a.p1;
    const PointF& a2 = a.p2;
    const PointF& b1 = b.p1;
    const PointF& b2 = b.p2;
    const double d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (d == 0.0)
        return false;
    const double ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
    const double ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
    if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
        return false;
    x = PointF{a1.x + ua * (a2.x - a1.x), a1.y + ua * (a2.y - a1.y)};
    return true;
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
        const PointF& l = newPoint.x > oldPoint.x ? oldPoint : newPoint;
        const PointF& r = newPoint.x > oldPoint.x ? newPoint : oldPoint;
        if (std::min(oldPoint.x, newPoint.x) < pt.x && pt.x <= std::max(oldPoint.x, newPoint.x)
            && (pt.y - l.y) * (r.x - l.x) < (r.y - l.y) * (pt.x - l.x))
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
        const int count = static_cast<int>(area.size());
        for (int k = 0; k <= count - 2; ++k)
            if (segmentIntersection(s, polygonEdge(k, area), x))
                return true;
    }
    return false;
}
