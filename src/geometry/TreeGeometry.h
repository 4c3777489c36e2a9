#pragma once
// The geometric part of the open drawing: what the geometry engine, the
// metre/pixel mapping and the renderer work on. TreeDrawing (model) derives
// from it and adds the descriptive texts and picture settings, so every
// operation declared on TreeGeometry also takes the drawing itself.
//
// Invariants kept by the operations that change these fields:
//  1. damageAreas.size() == damageBoxes.size() == activeDamage + 1.
//  2. Every outline is in metres. The picture copies of the outlines are no
//     part of the drawing: the view makes them when it paints
//     (pixelCopiesOf, ScreenMapping.h).
//  3. crownPolygon.size() == trunkPolygon.size() == InitialPoints after every
//     rebuild of the outlines.
//  4. While RootCut is false, rootPolygon is the zone of the drawing's rule
//     (RootZoneRules.h): for the crown-and-margin rule the crown outline
//     widened by RootOffset (offsetPolygon), for the others a circle around
//     the trunk centre.
//  5. damageBoxes[k] is boundingBox(damageAreas[k]), one per area. They are
//     derived data: the damage list operations keep them, and
//     updateDamageBoxes recomputes them. Whoever
//     sets damageAreas by hand leaves them as they are; the pointer's
//     checks then work without them until the next updateDamageBoxes (they
//     use the boxes only while there is one per area). They are never
//     written to a file, and a comparison of two drawings' content leaves
//     them out.
// Start values are the values before any drawing exists.

#include "GeometryTypes.h"

#include <vector>

// How the root protection zone follows from the tree's measurements.
//  - CrownMargin: the crown outline widened by RootOffset (the drip line plus
//    a margin, as DIN 18920 and RAS-LP 4 describe it); the program's rule
//    from the start and the default of every drawing.
//  - Bs5837: the root protection area of BS 5837:2012, a circle whose area
//    follows from the stem diameter measured at 1.5 m.
//  - As4970: the tree protection zone of AS 4970-2009, a circle whose radius
//    follows from the stem diameter measured at 1.4 m, with the structural
//    root zone inside it.
//  - As4970Of2025: the notional root zone (NRZ) of AS 4970:2025, a circle
//    of the same size as the 2009 edition's TPZ (palms, cycads and tree ferns
//    without its 15 m cap), from which the expert determines the tree
//    protection zone: the NRZ itself until the expert sets its radius
//    (tpzRadius) or trims it with the root tool.
enum class RootZoneRule { CrownMargin, Bs5837, As4970, As4970Of2025 };

// The area the standards' reading takes the share of: the zone as the
// standard calculates it (the RPA, the TPZ of 2009, the NRZ of 2025), or the
// zone as it stands in the drawing, after a barrier's trim or the expert's
// own TPZ. The first is the standards' base and every drawing's default.
enum class ShareBase { CalculatedZone, ZoneAsDrawn };

// What a damage area stands for, as far as the standards' readings care:
// BS 5837:2012 gives its 20 % for new hard surfacing only.
enum class DamageKind { Unspecified, NewHardSurfacing };

struct TreeGeometry {
    // Tree measurements, metres.
    double radiusX1 = 0.0;    // crown radius towards +X (east)
    double radiusY1 = 0.0;    // towards +Y (north)
    double radiusX2 = 0.0;    // towards -X (west)
    double radiusY2 = 0.0;    // towards -Y (south)
    double rootOffset = 0.0;  // root protection margin added around the crown
    double radiusTrunk = 0.0; // trunk radius (typed diameter in cm / 200)

    // The zone rule and the measurements only the diameter-based rules use.
    RootZoneRule zoneRule = RootZoneRule::CrownMargin;
    // Diameters of each stem of a tree with several stems, metres; empty for
    // a tree with one stem, whose diameter is 2 * radiusTrunk.
    std::vector<double> stemDiameters;
    // Trunk diameter just above the root buttress, metres (the structural
    // root zone of AS 4970-2009); 0 when not given.
    double buttressDiameter = 0.0;
    // AS 4970:2025: a palm, cycad or tree fern (the NRZ at least 2 m, no
    // upper limit), and the radius of the TPZ the expert determined, metres;
    // 0 while the TPZ is the NRZ.
    bool palmGroup = false;
    double tpzRadius = 0.0;
    // What the reading of the standards takes the share of.
    ShareBase shareBase = ShareBase::CalculatedZone;

    // Picture settings.
    double pixelSize = 0.0;   // centimetres covered by one pixel at Zoom 1.0; > 0 once a drawing exists
    double margin = 0.0;      // picture enlargement factor, 1 + margin percent / 100
    int initialPoints = 0;    // points of the crown ellipse and the trunk circle, 4..360

    // The root zone was cut by the user: it is stored point by point and no
    // longer rebuilt from the crown.
    bool rootCut = false;

    // Outlines in metres.
    PolygonF crownPolygon;
    PolygonF trunkPolygon;
    PolygonF rootPolygon;

    // The barriers of the root zone: the lines of its trims, oldest first,
    // in metres as drawn. The edges of rootPolygon that lie on one of them
    // (or on the continuation of its first or last segment) are cut edges,
    // which a later trim that keeps the area leaves where they are. Emptied
    // with areaShortfall whenever the zone is built from the rule again.
    std::vector<PolygonF> rootBarriers;
    // Square metres the zone lacks of the area that its trims with the area
    // kept were to keep, because the barriers left no room for it; 0 when
    // every such trim kept the area.
    double areaShortfall = 0.0;

    // Damage areas, oldest first, with their bounding boxes; activeDamage is
    // the index of the last one, -1 when there is none.
    std::vector<PolygonF> damageAreas;
    std::vector<BoundingBox> damageBoxes;   // derived from damageAreas, see 5.
    // The kind of each damage area, by index; an area beyond its end is
    // Unspecified (damageKindOf), so code that sets damageAreas alone keeps
    // a valid drawing. The damage list operations keep it in step.
    std::vector<DamageKind> damageKinds;
    int activeDamage = -1;
    // No view values: the zoom and the picture origin belong to the view
    // that shows the drawing (PictureView, ScreenMapping.h).
};

// The kind of damage area `index`: Unspecified beyond damageKinds.
inline DamageKind damageKindOf(const TreeGeometry& drawing, std::size_t index)
{
    return index < drawing.damageKinds.size() ? drawing.damageKinds[index] : DamageKind::Unspecified;
}
