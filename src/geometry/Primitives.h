#pragma once
// Points, polygons and segments in world metres: construction helpers, the
// polygon area, segment intersection, the two point-in-polygon tests and the
// segment-crossing checks that the pointer runs while a line is drawn.
//
// All comparisons are exact. The two point-in-polygon tests deliberately
// differ on boundary points (see each); every caller uses the one it names.

#include "GeometryTypes.h"

#include <algorithm>
#include <vector>

// Degrees to radians, Deg / 180 * pi.
double degToRad(double deg);

bool pointsEqual(PointF a, PointF b);

// Area in square metres, never negative; 0 below three vertices.
double polygonArea(const PolygonF& poly);

// Edge i of a polygon: (P[i], P[i + 1]), the last index wrapping to P[0].
Segment polygonEdge(int i, const PolygonF& poly);

// Segment i of an open polyline: (L[i], L[i + 1]); no wrap-around, so i must
// be below line.size() - 1.
Segment polylineSegment(int i, const PolygonF& line);

// True when the two segments meet; x is then the meeting point, taken on
// segment a. End points count (touching is meeting); parallel and collinear
// segments never meet, even when they overlap.
bool segmentIntersection(const Segment& a, const Segment& b, PointF& x);

// Horizontal-ray crossing test, half-open in y: on an axis-parallel rectangle
// the bottom and left sides are outside, the top and right sides inside.
bool pointInPolygon(PointF pt, const PolygonF& poly);

// Vertical-ray toggle test, half-open in x: on an axis-parallel rectangle the
// bottom and right sides are inside, the top and left sides outside. False
// below three vertices.
bool insidePolygon(PointF pt, const PolygonF& poly);

// One edge's step of insidePolygon: true when the edge from a to b spans
// pt.x (min < pt.x <= max) and passes above pt. Inline, because the strip
// index of DamagePreview runs it on every pointer move.
inline bool edgeTogglesInside(PointF pt, PointF a, PointF b)
{
    const PointF& l = b.x > a.x ? a : b;
    const PointF& r = b.x > a.x ? b : a;
    return std::min(a.x, b.x) < pt.x && pt.x <= std::max(a.x, b.x)
        && (pt.y - l.y) * (r.x - l.x) < (r.y - l.y) * (pt.x - l.x);
}

// True when s meets an edge of the polygon (closing edge included, edge
// `skip` left out; -1 skips none) in a point that is neither an end of s nor
// an end of that edge.
bool segmentCrossesPolygon(const Segment& s, int skip, const PolygonF& poly);

// True when s meets (touching counts) a segment of the polyline other than
// its last one, which ends where s begins. False below three points.
bool segmentCrossesPolyline(const Segment& s, const PolygonF& line);

// The box of the polygon's vertices; not usable below two vertices or with
// a coordinate that is not a number.
BoundingBox boundingBox(const PolygonF& poly);

// True when s meets (touching counts) an edge of a damage area; the closing
// edge of each area is not tested. With one box per area (the drawing's
// damageBoxes) an area beside the line through s is passed over at the cost
// of its box; otherwise each area's box is worked out on the way.
bool segmentCrossesDamageAreas(const Segment& s, const std::vector<PolygonF>& damageAreas);
bool segmentCrossesDamageAreas(const Segment& s, const std::vector<PolygonF>& damageAreas,
                               const std::vector<BoundingBox>& damageBoxes);
