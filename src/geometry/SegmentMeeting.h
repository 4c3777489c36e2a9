#pragma once
// The segment meeting test of segmentIntersection and the rule that rules
// it out for a whole box of vertices beside a segment's line, internal to
// the geometry engine (Primitives.cpp, PolygonEdgeIndex.cpp), so that the
// loops over outline edges inline them.

#include "GeometryTypes.h"

#include <algorithm>
#include <cmath>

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
