#pragma once
// The geometric part of the open drawing: what the geometry engine, the
// metre/pixel mapping and the renderer work on. TTreeDrawing (model) derives
// from it and adds the descriptive texts and picture settings, so every
// operation declared on TTreeGeometry also takes the drawing itself.
//
// Invariants kept by the operations that change these fields:
//  1. DamageAreas.size() == DamagePixels.size() == ActiveDamage + 1.
//  2. Every pixel outline has as many points as its world outline, and point k
//     is WorldToScreen of world point k under the current PixelSize, Zoom,
//     OriginX and OriginY. Whoever changes an outline or one of those four
//     values recomputes the affected pixel copies before the next paint.
//  3. CrownPolygon.size() == TrunkPolygon.size() == InitialPoints after every
//     rebuild of the outlines.
//  4. While RootCut is false, RootPolygon is the crown outline widened by
//     RootOffset (OffsetPolygon).
// Start values are the values before any drawing exists.

#include "GeometryTypes.h"

struct TTreeGeometry {
    // Tree measurements, metres.
    double RadiusX1 = 0.0;    // crown radius towards +X (east)
    double RadiusY1 = 0.0;    // towards +Y (north)
    double RadiusX2 = 0.0;    // towards -X (west)
    double RadiusY2 = 0.0;    // towards -Y (south)
    double RootOffset = 0.0;  // root protection margin added around the crown
    double RadiusTrunk = 0.0; // trunk radius (typed diameter in cm / 200)

    // Picture settings.
    double PixelSize = 0.0;   // centimetres covered by one pixel at Zoom 1.0; > 0 once a drawing exists
    double Margin = 0.0;      // picture enlargement factor, 1 + margin percent / 100
    int InitialPoints = 0;    // points of the crown ellipse and the trunk circle, 4..360

    // The root zone was cut by the user: it is stored point by point and no
    // longer rebuilt from the crown.
    bool RootCut = false;

    // Outlines in metres and their picture copies.
    TPointDoubleArray CrownPolygon;
    TPointDoubleArray TrunkPolygon;
    TPointDoubleArray RootPolygon;
    TPointArray CrownPixels;
    TPointArray TrunkPixels;
    TPointArray RootPixels;

    // Damage areas, oldest first, with their picture copies; ActiveDamage is
    // the index of the last one, -1 when there is none.
    std::vector<TPointDoubleArray> DamageAreas;
    std::vector<TPointArray> DamagePixels;
    int ActiveDamage = -1;

    // View values (never stored in the file).
    double Zoom = 1.0;
    int OriginX = 0;          // picture column of the trunk centre
    int OriginY = 0;          // picture row of the trunk centre
};
