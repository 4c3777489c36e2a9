#pragma once
// Ear-clipping triangulation and the coarse containment test built on it.
//
// A polygon counts as inside another when the centroid of each of its
// triangles larger than 0.1 m² lies inside the other by insidePolygon. The
// triangulation may stop early (see Triangulate); the containment test works
// with whatever triangles it produced.

#include "GeometryTypes.h"

// Triangles of at most this area (m²) give no centroid.
inline constexpr double minCentroidTriangleArea = 0.1;

// Clips ears off a working copy of poly and appends each clipped triangle to
// `triangles` as (E, P, F), counter-clockwise. The orientation comes from
// isClockwise (the turn at vertex 1), so a polygon whose vertex 1 is a reflex
// corner is clipped at its reflex corners. The loop stops when three vertices
// remain or when a pass that wraps back to vertex 0 clipped nothing on its
// last step, so the result may be partial. `centroids` is replaced by the
// centroids of the triangles larger than 0.1 m², in triangle order. Returns
// true when exactly three vertices were left (their triangle is appended).
bool triangulate(const PolygonF& poly, Triangles& triangles, PolygonF& centroids);

PointF triangleCentroid(const Triangle& t);

// Never negative.
double triangleArea(const Triangle& t);

// i mod n made non-negative; n > 0.
int wrapIndex(int i, int n);

// Strict barycentric test: corners, edges and degenerate triangles are out.
bool pointInTriangle(PointF q, PointF a, PointF b, PointF c);

// True when every triangle centroid of `inner` lies inside `outer` by
// insidePolygon; an inner polygon without centroids is inside everything.
bool polygonInsidePolygon(const PolygonF& inner, const PolygonF& outer);

// The centroids polygonInsidePolygon samples, and the test on them, for
// callers that check one polygon against many.
PolygonF containmentSamples(const PolygonF& inner);
bool samplesInsidePolygon(const PolygonF& samples, const PolygonF& outer);
