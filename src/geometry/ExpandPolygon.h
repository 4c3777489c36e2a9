#pragma once
// Vector helpers on PointF and the mitre offset of a polygon.
//
// Vectors are PointF values (metres). Orientation words are meant in the
// y-up world frame: rightNormal turns a vector a quarter turn clockwise,
// leftNormal counter-clockwise. Comparisons are exact, without tolerances;
// the one limit is the mitre limit of offsetPolygon.

#include "GeometryTypes.h"

PointF operator+(PointF a, PointF b);
PointF operator-(PointF a, PointF b);

double dotProduct(PointF a, PointF b);
PointF scaleVector(PointF v, double s);
double vectorLength(PointF v);

// V / |V|. The zero vector has no direction and comes back as the zero
// vector (never NaN), so a caller that scales it moves nothing.
PointF normalizeVector(PointF v);

PointF rightNormal(PointF v); // (Y, -X)
PointF leftNormal(PointF v);  // (-Y, X)

// True when the path A -> B -> C turns right (clockwise) or runs straight on,
// including the degenerate case of coincident points.
bool isRightTurn(PointF a, PointF b, PointF c);

// The orientation of a polygon judged by the turn at vertex 1 alone:
// isRightTurn(P[0], P[1], P[2]); false below three vertices. True orientation
// for convex polygons; the opposite one when vertex 1 is a reflex corner.
bool isClockwise(const PolygonF& poly);

// Meeting point of the infinite line P1-P2 with the infinite line P3-P4,
// taken on the first line at parameter t from P1 towards P2 (t may lie outside
// 0..1). Parallel lines (zero denominator) have no meeting point; the result
// is then P2, the end of the first line, which is exactly where two collinear
// offset edges of offsetPolygon meet.
PointF lineIntersection(PointF p1, PointF p2, PointF p3, PointF p4);

// Mitre offset: output vertex i is where the two edges at input vertex i,
// each moved outward by `offset` metres, meet. Outward is leftNormal for a
// clockwise polygon and rightNormal otherwise, so a positive offset grows the
// polygon whichever way it runs; the orientation is taken from the sign of the
// polygon's area (for the convex crown outlines the same as isClockwise).
// `out` receives poly.size() vertices (it is resized to that length and may be
// `poly` itself); index -1 computes every vertex, another index only
// out[index].
//
// Degenerate corners, which zero crown radii produce, get finite vertices:
//  - a vertex repeated in a row takes its neighbours from the nearest
//    different vertices before and after it, so all copies get the offset of
//    the corner they sit on; when every vertex is the same point, it stays;
//  - when the two offset lines are parallel, the vertex moves along the common
//    outward normal if the edges run on in the same direction, and by `offset`
//    straight ahead (a square cap) where the outline turns back on itself;
//  - a corner that turns back nearly as far, so that its mitre would reach
//    more than 10 offsets from the vertex (a turn beyond about 168.5
//    degrees), gets the same square cap. So no output vertex lies further
//    than 10 offsets from its input vertex.
void offsetPolygon(const PolygonF& poly, double offset, PolygonF& out, int index);
