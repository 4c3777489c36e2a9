#pragma once
// renderScene: paints the complete scene into the picture bitmap, from the model
// (its outlines' pixel copies made at its mapping, pixelCopiesOf), the
// settings and the interaction state. Every call
// repaints everything. The same routine with reportMode set produces the
// report picture (no grid is the caller's choice through the settings; no
// overlay here).
//
// The window keeps the scene without the overlay (renderStaticScene) as its
// picture, repaints it only when the drawing, the zoom or the settings
// change, and paints the overlay (SceneOverlay.h) on top when it shows it.

#include "geometry/GeometryTypes.h"
#include "geometry/ScreenMapping.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/SitePlanLayer.h"
#include "view/SceneOverlay.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

struct SceneInput {
    const TreeDrawing* drawing = nullptr;
    const AppSettings* settings = nullptr;
    // The view the drawing is painted in (zoom, picture origin).
    PictureView view;
    PixelPolygon northArrowPoints;            // four points from buildNorthArrow
    std::array<QString, 4> legend;           // trunk, crown, root zone, damage area (no ":")
    SceneOverlay overlay;
    bool reportMode = false;
    // The picture's background with the site plan over the canvas colour
    // (SitePlanLayer.h), painted instead of the plain colour when it is not null
    // and has the picture's size.
    QImage planBackground;
    // The picture holds its background already (the window starts its
    // picture from the plan's background): nothing is filled.
    bool backgroundInPicture = false;
};

// Paints into picture (24-bit capable, already sized). Does nothing for a null
// image. Returns whether the report command is available: true exactly when
// the drawing has at least one damage area.
bool renderScene(QImage& picture, const SceneInput& input);

// The same without the overlay, whatever reportMode says: the picture the
// window keeps, the report picture and, with the overlay painted over it, the
// exported one.
bool renderStaticScene(QImage& picture, const SceneInput& input);

class Canvas;

// What renderScene does once it has a canvas on the picture, in this order:
// background (the site plan's, when given), grid (Settings->ShowGrid), axes,
// north arrow
// (Settings->ShowNorthArrow), root zone, crown, trunk, damage areas, for
// AS 4970-2009 the structural root zone as a dashed circle, metre scale,
// legend (the root zone named after the drawing's rule, and the structural
// root zone where it is drawn), and unless reportMode the line under
// construction and the pointer cross. Returns the same as renderScene.
bool paintScene(Canvas& canvas, const SceneInput& input);

// A new picture of the given size in the format renderScene expects.
QImage makePictureImage(int width, int height);
