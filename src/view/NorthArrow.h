#pragma once
// The north arrow: four picture points (tail, tip, barb, notch) of a filled
// arrow of the given size, turned clockwise by the drawing's north angle and
// placed at the anchor.

#include "geometry/GeometryTypes.h"
#include "geometry/TreeGeometry.h"

// Trunc(100 / PixelSize * Margin * Zoom): Margin metres at the current scale.
int arrowSize(const TreeGeometry& drawing, double zoom);
// (width - Trunc(size * 0.75), height - Trunc(size * 0.75)).
PixelPoint arrowAnchor(int pictureWidth, int pictureHeight, int arrowSize);
// Points P0 (tail), P1 (tip), P2 (barb), P3 (notch).
PixelPolygon buildNorthArrow(int size, PixelPoint anchor, int northArrowDegrees);
