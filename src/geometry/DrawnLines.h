#pragma once
// The lines the user drew, recovered from the outlines they left.
//
// A drawing stores the outlines a line made, not the line: a damage area is
// the piece of the root zone that the line cut off, and a trimmed root zone
// is the piece of the constructed one that the line kept. The part of the
// line that ran inside the zone is therefore exactly the part of the
// piece's outline that does not lie on the outline it was cut from; that is
// what these functions give back (the line's start and end outside the zone
// are not stored anywhere). Lengths in metres.

#include "GeometryTypes.h"
#include "TreeGeometry.h"

#include <vector>

// The polylines made of the edges of `piece` (a closed polygon) that do not
// lie on `outline` (closed): an edge lies on it when both its ends are
// within `tolerance` of one and the same edge of outline. Each polyline
// follows the piece's vertex order and has at least two points.
std::vector<PolygonF> edgesOffOutline(const PolygonF& piece, const PolygonF& outline, double tolerance = 1e-9);

// Every drawn line of the drawing: the cut lines of the damage areas against
// the root zone, then, when the root zone was trimmed, its trim lines: the
// zone's edges on the trims' lines the drawing keeps (rootBarriers), or for
// a drawing without them the zone's edges off the root zone built from the
// measurements.
struct DrawnLine {
    enum class Kind { RootZoneTrim, DamageCut };
    Kind kind;
    int damageIndex = -1;   // the damage area of a cut line, -1 for a trim line
    PolygonF points;        // an open polyline, metres
};
std::vector<DrawnLine> drawnLines(const TreeGeometry& drawing);
