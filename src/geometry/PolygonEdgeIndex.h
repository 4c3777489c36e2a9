#pragma once
// A polygon's edges kept filed beside an outline that many points or
// segments are tested against (the containment check tests every sample of
// every candidate area against one outer area; the pointer tests each move
// against the root zone): by the vertical bands of the plane their x-range
// meets, by the horizontal bands their y-range meets, and in runs of eight
// consecutive edges in a tree of boxes.
//
// Each query gives exactly the answer of the plain function it names, as
// it runs that function's own edge test over every edge that can change
// the answer, in whatever order (the parity of a count does not depend on
// it):
//  - contains(p) is insidePolygon(p, polygon): an edge toggles only where
//    min(x) < p.x <= max(x), and the band of a coordinate grows with it, so
//    such an edge is always filed in p's vertical band;
//  - pointInPolygon(p) is pointInPolygon(p, polygon), the same with y and
//    the horizontal bands;
//  - segmentCrosses(s, skip) is segmentCrossesPolygon(s, skip, polygon): a
//    run is left out only where every vertex of it lies so far to one side
//    of s's line that the meeting test is false for each of its edges
//    whatever the rounding (the rule segmentCrossesAreas uses for whole
//    areas).
// A polygon with a coordinate that is not finite, or below three vertices,
// is tested edge by edge.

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
    // pointInPolygon(p, polygon).
    bool pointInPolygon(PointF p) const;
    // segmentCrossesPolygon(s, skip, polygon).
    bool segmentCrosses(const Segment& s, int skip) const;

private:
    struct Edge {
        PointF a;
        PointF b;
    };
    // The edges by bands of one coordinate (x: vertical bands, y:
    // horizontal ones); empty where the polygon has no extent in it.
    struct Bands {
        bool filed = false;
        double low = 0.0;
        double high = 0.0;
        double perUnit = 0.0;
        std::vector<std::size_t> start;   // band k: edges[start[k] .. start[k + 1])
        std::vector<Edge> edges;

        Bands() = default;
        Bands(const PolygonF& polygon, double PointF::*axis);
        // Non-decreasing in v; v within [low, high].
        std::size_t bandOf(double v) const;
    };

    void buildRunBoxes();
    template <class Sides>
    bool runsCross(const Segment& s, int skip, const Sides& sides, std::size_t node, std::size_t first,
                   std::size_t last) const;

    PolygonF m_polygon;
    Bands m_byX;
    Bands m_byY;
    // The runs' boxes: node 1 covers every run, node k's children are 2k
    // and 2k + 1 (halves of its runs); empty where nothing is filed.
    std::vector<BoundingBox> m_runBoxes;
};
