#pragma once
// Plain value types shared by the whole program.
//
// World coordinates are metres with the origin at the trunk centre, X to the
// right (east) and Y upwards (north); "clockwise", "left" and "right" are meant
// in this y-up frame. Picture coordinates are integer pixels with x to the
// right and y downwards. A polygon lists each vertex once; the closing edge
// from the last vertex back to the first is implied, and edge i runs from
// vertex i to vertex (i + 1) mod n.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

struct PointF {
    double x = 0.0;
    double y = 0.0;
};

using PolygonF = std::vector<PointF>;

// A picture pixel (x right, y down).
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

using PixelPolygon = std::vector<PixelPoint>;

using Triangle = std::array<PointF, 3>;
using Triangles = std::vector<Triangle>;

// A box in world metres, [minX, maxX] x [minY, maxY]: the one box type of
// the program, for a polygon's vertices (boundingBox, Primitives.h), the
// damage areas' containment check, the triangulation's cells and the sheet's
// drawing extent. `usable` is its maker's promise: boundingBox sets it when
// the polygon has two or more vertices and none of their coordinates is not
// a number.
struct BoundingBox {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    bool usable = false;

    // The box of one point.
    static BoundingBox around(PointF p) { return BoundingBox{p.x, p.x, p.y, p.y, true}; }
    // Widens the box to hold p. A coordinate that is not a number leaves its
    // sides as they are (and spoils them when it came first, as in around).
    void widen(PointF p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }

    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// A segment from P1 to P2, or edge i of a polygon with P1 = vertex i.
struct Segment {
    PointF p1;
    PointF p2;
};

// Receives the diagnostic lines that the cut and the containment check write
// (the main window appends them to its hidden trace pane). May be empty.
using TraceSink = std::function<void(const std::string&)>;
