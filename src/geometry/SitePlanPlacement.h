#pragma once
// Putting a site plan under the drawing: the arithmetic of its scale, its
// position and its direction.
//
// Plan coordinates are the plan's own units: PDF points (1/72 inch) on a
// page of a PDF, pixels on a scanned or photographed plan. Their origin is
// the top-left corner of the page or image, u grows to the right and v
// downwards, as the plan is printed or shown.
//
// A placement puts the plan point `trunk` on the world origin (the trunk
// centre), makes one plan unit `metresPerUnit` metres, and turns the plan by
// `rotation` degrees clockwise as the picture shows it (the north arrow's
// sense). With a = rotation in radians:
//   x0 =  metresPerUnit * (u - trunk.u),   y0 = -metresPerUnit * (v - trunk.v)
//   world = (x0 cos a + y0 sin a,  -x0 sin a + y0 cos a)
//
// Directions on the plan (planDirection) are degrees clockwise from the
// plan's up (-v); directions in the world are degrees clockwise from the
// picture's up (+y), as the north arrow's angle.

#include "GeometryTypes.h"
#include "ScreenMapping.h"

struct SitePlanPlacement {
    double metresPerUnit = 1.0; // metres of the world per plan unit, > 0
    PointF trunk;               // plan point on the trunk centre, plan units
    double rotation = 0.0;      // degrees clockwise
};

PointF planToWorld(const SitePlanPlacement& placement, PointF plan);
// The inverse of planToWorld; the origin's plan point for a placement whose
// metresPerUnit is not a positive finite number.
PointF worldToPlan(const SitePlanPlacement& placement, PointF world);

// An affine map of the plane: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
// (the element order of QTransform).
struct AffineMap {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

PointF applyMap(const AffineMap& map, PointF p);

// Plan point -> picture position: the continuous position whose rounding
// (halves to even) worldToScreen gives for the plan point's world point,
// that is originX + ppm * x and originY - ppm * y with ppm = 100 * zoom /
// pixelSize picture pixels per metre.
AffineMap planToPictureMap(const SitePlanPlacement& placement, const ScreenMapping& mapping);

// Picture pixels per plan unit at that mapping.
double picturePixelsPerPlanUnit(const SitePlanPlacement& placement, const ScreenMapping& mapping);

// Metres per plan unit from two plan points that lie `metres` apart in
// reality (calibration). 0 when the points coincide or metres is not a
// positive finite number.
double metresPerUnitFromPoints(PointF a, PointF b, double metres);

// A PDF point is 1/72 inch = 0.0254 / 72 m on paper, so a plan at the scale
// 1:denominator has denominator * 0.0254 / 72 metres per point. 0 for a
// denominator that is not a positive finite number.
double metresPerPdfPoint(double scaleDenominator);
// The denominator N of the scale 1:N of a PDF plan with that many metres per
// point.
double pdfScaleDenominator(double metresPerUnit);

// The direction from plan point a to plan point b, degrees clockwise from
// the plan's up, in [0, 360). 0 when the points coincide.
double planDirection(PointF a, PointF b);

// The rotation that turns a plan whose north lies `planNorth` degrees
// clockwise from its up onto the drawing's north arrow at `northArrow`
// degrees: northArrow - planNorth, brought into (-180, 180].
double rotationForNorth(double planNorth, double northArrow);
// The plan's north, degrees clockwise from its up, for a line from a to b on
// the plan whose real direction is `bearing` degrees clockwise from north:
// planDirection(a, b) - bearing, brought into [0, 360).
double planNorthFromLine(PointF a, PointF b, double bearing);
// Degrees brought into (-180, 180] and into [0, 360).
double normalizedTurn(double degrees);
double normalizedDirection(double degrees);
