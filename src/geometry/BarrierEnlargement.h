#pragma once
// Keeping the root zone's area where a barrier (a wall, a road, a building)
// stops the roots: the zone is trimmed along the barrier and the part of its
// outline that was not cut is moved outward, away from the barrier, until
// the zone has its area from before the trim again. BS 5837:2012 (4.6)
// asks for such a reshaping of the RPA that keeps its area.
//
// The outline is split into cut edges, which lie on a barrier (the line of
// this trim or of an earlier one), and free runs between them. Only the free
// runs move: a uniform mitre offset (offsetPolygon), each run cut off where
// it meets the continuation of the cut edges at its two ends, so a straight
// barrier stays one straight line and no cut edge ever moves. The distance
// is found by bisection. An offset that would make the zone cross itself,
// lose the trunk or cross a barrier is not taken: the zone then keeps what
// the barriers leave room for, and the missing area is reported.

#include "GeometryTypes.h"
#include "TreeGeometry.h"

#include <vector>

// True when the polygon is simple: three or more vertices, no two edges
// that meet other than neighbours at their shared vertex, and no edge that
// folds back onto the one before it. Exact tests in doubles; touching counts
// as meeting.
bool isSimplePolygon(const PolygonF& poly);

// Which edges of zone are cut edges: edge i (vertex i to i + 1) lies on a
// segment of one of the barriers, the first segment taken on beyond the
// barrier's first point and the last beyond its last point (the barrier
// runs on past the ends the user drew, as the enlargement assumes). Both
// ends of the edge within 1e-7 m of that segment's line part.
std::vector<bool> barrierEdges(const PolygonF& zone, const std::vector<PolygonF>& barriers);

// The zone with its free runs (the edges not marked in fixedEdges) moved
// outward by `distance` metres, the cut edges unchanged. Each free run runs
// from the end of one cut edge to the start of the next; its offset is cut
// off where it meets the continuations of those two cut edges beyond the run
// (rays), and where it stays short of a ray its end edge is extended to it
// (or, running away from it, the vertex moved outward stands in). The
// result starts with the first cut edge at or after vertex 0. Consecutive
// vertices that repeat are merged first. A zone whose edges are all cut, or
// none, comes back unchanged (after the merge).
PolygonF offsetFreeOutline(const PolygonF& zone, const std::vector<bool>& fixedEdges, double distance);

// The zone laid out as cutRootZone stores it: vertices 0 .. barrierPoints - 1
// are the cut edge (the entry crossing, the inner line points, the exit
// crossing), the vertices after it the outline kept from before.
// offsetFreeOutline with the edges of that cut edge fixed. A zone with fewer
// than barrierPoints vertices or a barrier of fewer than two points comes
// back unchanged.
PolygonF offsetBeyondBarrier(const PolygonF& zone, std::size_t barrierPoints, double distance);

// How an enlargement went.
struct AreaKeeping {
    bool reached = false;     // the zone has the target area (within 0.0001 %)
    double shortfall = 0.0;   // m² still missing when not reached
    bool enlarged = false;    // the zone was grown (and is therefore simple and holds the trunk)
};

// Enlarges zone by offsetFreeOutline until its area equals targetArea within
// 0.0001 % (bisection on the distance, up to 10,000 m). Each offset taken
// keeps the zone a simple polygon that holds the trunk centre and whose
// moved edges cross no segment of `barriers`; where the target cannot be
// reached that way, the zone grows as far as it can and the shortfall is
// what is still missing. A zone that already has the target area or more
// stays as it is (reached). A zone that is not simple or does not hold the
// trunk centre is not enlarged (shortfall: all that is missing).
AreaKeeping enlargeWithinBarriers(PolygonF& zone, const std::vector<bool>& fixedEdges,
                                  const std::vector<PolygonF>& barriers, double targetArea);

// enlargeWithinBarriers for a zone laid out as for offsetBeyondBarrier, with
// that one cut edge as its barrier. True when the target was reached (the
// zone then enlarged), false, zone unchanged, when it was not or the input
// cannot be enlarged.
bool enlargeToArea(PolygonF& zone, std::size_t barrierPoints, double targetArea);

// What a trim with the area kept reports.
struct KeptArea {
    bool reached = false;     // the zone has its area from before the trim again
    double shortfall = 0.0;   // m² the barriers left no room for (0 when reached)
    bool enlarged = false;    // the trimmed zone was grown, see AreaKeeping
    double reach = 0.0;       // m, the furthest vertex of the zone from the trunk centre
    double ruleReach = 0.0;   // m, the same for the zone of the drawing's rule
    // The kept area reaches further than three times the rule's zone: worth
    // the expert's judgement (roots along a narrow gap, say).
    bool reachesFar() const { return ruleReach > 0.0 && reach > farReachFactor * ruleReach; }
    static constexpr double farReachFactor = 3.0;
};

// The reach of a zone and of the drawing's rule zone, for KeptArea and for
// a zone read back from a file.
double zoneReach(const PolygonF& zone);
double ruleZoneReach(const TreeGeometry& drawing);

// The trim of the root tool with the area kept: cutRootZone along
// linePoints (a trace to `trace`), the line added to the zone's barriers,
// then the kept piece, without the spikes of no width that a line folding
// back on itself leaves, enlarged (enlargeWithinBarriers, every edge on a
// barrier of the drawing fixed) towards the root zone's area before the
// trim, with its picture copy. Returns cutRootZone's result; *kept (when
// given) tells how the enlargement went, and the shortfall is added to the
// drawing's areaShortfall. Setting RootCut is the caller's business, as for
// cutRootZone.
bool cutRootZoneKeepingArea(TreeGeometry& drawing, const PolygonF& linePoints, const TraceSink& trace,
                            KeptArea* kept = nullptr);

// The plain trim of the root tool: cutRootZone, and on success the line
// added to the zone's barriers.
bool trimRootZone(TreeGeometry& drawing, const PolygonF& linePoints, const TraceSink& trace);
