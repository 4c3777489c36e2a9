#pragma once
// SceneOverlay: what is painted over the scene while the user works - the
// line under construction (a black polyline through the handle centres), the
// pending segment from its last vertex to the pointer (dotted, black while
// allowed, red while refused), the red pointer cross, and while snapping is
// on the snap raster's points near the pointer as faint single pixels.
//
// The scene below changes only with the drawing, the zoom and the settings,
// so the window keeps it as a finished picture and paints the overlay over a
// copy of just the part of it being shown. paintOverlay paints exactly the
// pixels renderScene paints for the same overlay; overlayRegion says where
// they can lie, so that a change repaints only the rectangles it touches.

#include "geometry/GeometryTypes.h"

#include <QImage>
#include <QRegion>

struct SceneOverlay {
    PixelPolygon handleCentres;    // each handle's left + 3, top + 3, in list order
    PixelPoint lastMousePoint;     // pointer position after snapping and constraint
    bool lastMouseValid = false;   // the pending segment is allowed (black) or refused (red)
    int screenWidth = 0;           // the pointer is over the picture while
    int screenHeight = 0;          //   lastMousePoint.x < screenWidth and .y < screenHeight
    PixelPolygon snapPoints;       // raster points near the pointer; empty while snapping is off

    // The pending segment is drawn: a line exists and the pointer is over the
    // picture.
    bool showsPendingSegment() const;

    friend bool operator==(const SceneOverlay&, const SceneOverlay&) = default;
};

class Canvas;

// Paints the overlay on a canvas that shows the picture from `origin` on:
// canvas pixel (0, 0) is picture pixel origin.
void drawOverlay(Canvas& canvas, const SceneOverlay& overlay, PixelPoint origin = {});

// Paints the overlay onto `part`, a piece of the picture whose top-left pixel
// is picture pixel `origin`.
void paintOverlay(QImage& part, PixelPoint origin, const SceneOverlay& overlay);

// Picture rectangles that hold every pixel the overlay paints: of the handle
// polyline alone, and of the pending segment with the cross and the snap
// points. Long lines are
// covered by a chain of small rectangles rather than by their bounding box.
QRegion overlayLineRegion(const SceneOverlay& overlay);
QRegion overlayPointerRegion(const SceneOverlay& overlay);
