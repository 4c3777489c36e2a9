#include "Primitives.h"

#include "SegmentMeeting.h"

#include <algorithm>
#include <cmath>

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

bool segmentCrossesAreas(const Segment& s, const std::vector<PolygonF>& damageAreas,
                         const std::vector<BoundingBox>* damageBoxes)
{
    const LineSides sides(s);
    PointF x;
    for (std::size_t j = 0; j < damageAreas.size(); ++j) {
        const PolygonF& area = damageAreas[j];
        if (sides.boxBeside(damageBoxes ? (*damageBoxes)[j] : boundingBox(area)))
            continue;
        const std::size_t count = area.size();
        for (std::size_t k = 0; k + 1 < count; ++k)
            if (segmentsMeet(s.p1, s.p2, area[k], area[k + 1], x))
                return true;
    }
    return false;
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

BoundingBox boundingBox(const PolygonF& poly)
{
    if (poly.size() < 2)
        return BoundingBox{};
    BoundingBox box = BoundingBox::around(poly[0]);
    // Not-a-number coordinates escape the bounds and are looked for by
    // themselves; infinite ones make the bounds infinite.
    bool notANumber = false;
    for (const PointF& p : poly) {
        box.widen(p);
        notANumber |= (p.x != p.x) | (p.y != p.y);
    }
    box.usable = !notANumber;
    return box;
}

bool segmentCrossesDamageAreas(const Segment& s, const std::vector<PolygonF>& damageAreas)
{
    return segmentCrossesAreas(s, damageAreas, nullptr);
}

bool segmentCrossesDamageAreas(const Segment& s, const std::vector<PolygonF>& damageAreas,
                               const std::vector<BoundingBox>& damageBoxes)
{
    return segmentCrossesAreas(s, damageAreas, damageBoxes.size() == damageAreas.size() ? &damageBoxes : nullptr);
}
