#include "Primitives.h"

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

// Whether every vertex of a polygon with a given box lies on one side of the
// line through s, so far off that segmentsMeet(s, edge) is false for every
// edge of the polygon. Only the side is judged, never whether the polygon
// lies beyond an end of s: for an edge nearly in line with s the rounding in
// segmentsMeet can report a meeting anywhere along the line, and that answer
// must stay as it is.
//
// Why the margin suffices: with ax, ay the differences of s, side(p) =
// ax (p.y - s.p1.y) - ay (p.x - s.p1.x) is linear, so over the box it lies
// within side(centre) -+ (|ax| h + |ay| w), w and h half the box's width and
// height. segmentsMeet's numerator along an edge is -side(b1) and its
// denominator side(b2) - side(b1), each off by less than 16 eps B, where
// B = (|ax| + |ay|) R and R bounds every coordinate distance from s.p1
// (eps = 2^-53). Worked out from the box's sides relative to s.p1, the
// centre's side and the spread are off by less than 32 eps B together, so
// a distance of 2^-38 B between the line and the box leaves every vertex
// beyond 2^-40 B, far above those errors, and the quotient below 0 or above
// 1 whatever the rounding. Outside a sane range of B (and for anything not
// finite) nothing is decided.
class LineSides {
public:
    explicit LineSides(const Segment& s)
        : m_origin(s.p1), m_ax(s.p2.x - s.p1.x), m_ay(s.p2.y - s.p1.y), m_absAx(std::fabs(m_ax)),
          m_absAy(std::fabs(m_ay))
    {
    }

    bool boxBeside(const BoundingBox& box) const
    {
        if (!box.usable)
            return false;
        const double left = box.minX - m_origin.x;
        const double right = box.maxX - m_origin.x;
        const double bottom = box.minY - m_origin.y;
        const double top = box.maxY - m_origin.y;
        const double reach = std::max({std::fabs(left), std::fabs(right), std::fabs(bottom), std::fabs(top)});
        const double scale = (m_absAx + m_absAy) * reach;
        if (!(scale >= 0x1p-900 && scale <= 0x1p900))
            return false;
        // Twice the side at the centre and twice its spread over the box.
        const double centre = m_ax * (bottom + top) - m_ay * (left + right);
        const double spread = m_absAx * (top - bottom) + m_absAy * (right - left);
        return std::fabs(centre) - spread > 2.0 * 0x1p-38 * scale;
    }

private:
    PointF m_origin;
    double m_ax, m_ay, m_absAx, m_absAy;
};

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
