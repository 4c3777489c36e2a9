#pragma once
// A polygon's edges filed by the vertical bands of the plane their x-range
// meets, kept beside an outline that many points are tested against (the
// containment check tests every sample of every candidate area against one
// outer area): contains(p) asks only the edges of p's band.
//
// contains(p) is insidePolygon(p, polygon) exactly - the same test
// (edgeTogglesInside) over every edge that can toggle at p.x, in whatever
// order, which leaves the parity as it is. An edge toggles only where
// min(x) < p.x <= max(x), and the band of a coordinate grows with it, so
// such an edge is always filed in p's band. A polygon with a coordinate
// that is not finite is tested edge by edge, as insidePolygon does.

#include "GeometryTypes.h"

#include <cstddef>
#include <vector>

class PolygonEdgeIndex {
public:
    PolygonEdgeIndex() = default;
    explicit PolygonEdgeIndex(const PolygonF& polygon);

    // insidePolygon(p, polygon).
    bool contains(PointF p) const;
    // Every sample inside (samplesInsidePolygon).
    bool containsAll(const PolygonF& samples) const;

private:
    std::size_t bandOf(double x) const;

    struct Edge {
        PointF a;
        PointF b;
    };
    PolygonF m_polygon;                 // kept only where edges are not filed
    bool m_filed = false;
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_bandsPerUnit = 0.0;
    std::vector<std::size_t> m_bandStart;   // band k: m_edges[m_bandStart[k] .. m_bandStart[k + 1])
    std::vector<Edge> m_edges;
};
