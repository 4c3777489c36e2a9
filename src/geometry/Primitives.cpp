#include "Primitives.h"

#include <algorithm>
#include <cmath>

TPointDouble PointDouble(double x, double y)
{
    return TPointDouble{x, y};
}

double DegToRad(double deg)
{
    constexpr double pi = 3.1415926535897932385;
    return deg / 180.0 * pi;
}

bool PointsEqual(TPointDouble a, TPointDouble b)
{
    return a.X == b.X && a.Y == b.Y;
}

double PolygonArea(const TPointDoubleArray& poly)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        sum += (poly[j].X + poly[i].X) * (poly[j].Y - poly[i].Y);
    return std::fabs(sum * 0.5);
}

TSegment PolygonEdge(int i, const TPointDoubleArray& poly)
{
    const std::size_t next = static_cast<std::size_t>(i) + 1 == poly.size() ? 0 : static_cast<std::size_t>(i) + 1;
    return TSegment{poly[static_cast<std::size_t>(i)], poly[next]};
}

TSegment PolylineSegment(int i, const TPointDoubleArray& line)
{
    return TSegment{line[static_cast<std::size_t>(i)], line[static_cast<std::size_t>(i) + 1]};
}

bool SegmentIntersection(const TSegment& a, const TSegment& b, TPointDouble& x)
{
    const TPointDouble& a1 = a.P1;
    const TPointDouble& a2 = a.P2;
    const TPointDouble& b1 = b.P1;
    const TPointDouble& b2 = b.P2;
    const double d = (b2.Y - b1.Y) * (a2.X - a1.X) - (b2.X - b1.X) * (a2.Y - a1.Y);
    if (d == 0.0)
        return false;
    const double ua = ((b2.X - b1.X) * (a1.Y - b1.Y) - (b2.Y - b1.Y) * (a1.X - b1.X)) / d;
    const double ub = ((a2.X - a1.X) * (a1.Y - b1.Y) - (a2.Y - a1.Y) * (a1.X - b1.X)) / d;
    if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
        return false;
    x = TPointDouble{a1.X + ua * (a2.X - a1.X), a1.Y + ua * (a2.Y - a1.Y)};
    return true;
}

bool PointInPolygon(TPointDouble pt, const TPointDoubleArray& poly)
{
    const std::size_t n = poly.size();
    if (n == 0)
        return false;
    int counter = 0;
    TPointDouble q1 = poly[0];
    for (std::size_t i = 1; i <= n; ++i) {
        const TPointDouble q2 = poly[i % n];
        if (pt.Y > std::min(q1.Y, q2.Y) && pt.Y <= std::max(q1.Y, q2.Y) && pt.X <= std::max(q1.X, q2.X)
            && q1.Y != q2.Y) {
            if (q1.X == q2.X || pt.X <= (pt.Y - q1.Y) * (q2.X - q1.X) / (q2.Y - q1.Y) + q1.X)
                ++counter;
        }
        q1 = q2;
    }
    return counter % 2 != 0;
}

bool InsidePolygon(TPointDouble pt, const TPointDoubleArray& poly)
{
    const std::size_t n = poly.size();
    if (n < 3)
        return false;
    bool inside = false;
    TPointDouble oldPoint = poly[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const TPointDouble newPoint = poly[i];
        const TPointDouble& l = newPoint.X > oldPoint.X ? oldPoint : newPoint;
        const TPointDouble& r = newPoint.X > oldPoint.X ? newPoint : oldPoint;
        if (std::min(oldPoint.X, newPoint.X) < pt.X && pt.X <= std::max(oldPoint.X, newPoint.X)
            && (pt.Y - l.Y) * (r.X - l.X) < (r.Y - l.Y) * (pt.X - l.X))
            inside = !inside;
        oldPoint = newPoint;
    }
    return inside;
}

bool SegmentCrossesPolygon(const TSegment& s, int skip, const TPointDoubleArray& poly)
{
    const int n = static_cast<int>(poly.size());
    for (int i = 0; i < n; ++i) {
        if (i == skip)
            continue;
        const TSegment e = PolygonEdge(i, poly);
        TPointDouble x;
        if (SegmentIntersection(s, e, x) && !PointsEqual(x, s.P1) && !PointsEqual(x, s.P2)
            && !PointsEqual(x, e.P1) && !PointsEqual(x, e.P2))
            return true;
    }
    return false;
}

bool SegmentCrossesPolyline(const TSegment& s, const TPointDoubleArray& line)
{
    const int count = static_cast<int>(line.size());
    if (count < 3)
        return false;
    TPointDouble x;
    for (int k = 0; k <= count - 3; ++k)
        if (SegmentIntersection(s, PolylineSegment(k, line), x))
            return true;
    return false;
}

bool SegmentCrossesDamageAreas(const TSegment& s, const std::vector<TPointDoubleArray>& damageAreas)
{
    TPointDouble x;
    for (const TPointDoubleArray& area : damageAreas) {
        const int count = static_cast<int>(area.size());
        for (int k = 0; k <= count - 2; ++k)
            if (SegmentIntersection(s, PolygonEdge(k, area), x))
                return true;
    }
    return false;
}
