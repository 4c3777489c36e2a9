#pragma once
// Plain value types shared by the whole program.
//
// World coordinates are metres with the origin at the trunk centre, X to the
// right (east) and Y upwards (north); "clockwise", "left" and "right" are meant
// in this y-up frame. Picture coordinates are integer pixels with x to the
// right and y downwards. A polygon lists each vertex once; the closing edge
// from the last vertex back to the first is implied, and edge i runs from
// vertex i to vertex (i + 1) mod n.

#include <array>
#include <functional>
#include <string>
#include <vector>

struct TPointDouble {
    double x = 0.0;
    double y = 0.0;
};

using TPointDoubleArray = std::vector<TPointDouble>;

// A picture pixel (x right, y down).
struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

using TPointArray = std::vector<TPoint>;

using TTriangle = std::array<TPointDouble, 3>;
using TTriangles = std::vector<TTriangle>;

// A segment from P1 to P2, or edge i of a polygon with P1 = vertex i.
struct TSegment {
    TPointDouble p1;
    TPointDouble p2;
};

// Receives the diagnostic lines that the cut and the containment check write
// (the main window appends them to its hidden trace pane). May be empty.
using TTraceSink = std::function<void(const std::string&)>;
