#pragma once
// The list of damage areas of a drawing: damageAreas with their bounding
// boxes damageBoxes, and activeDamage, the index of the last area (-1 when
// there is none). Every operation changes the lists alike and leaves
// activeDamage == count - 1. An entry may be empty after a failed cut. The
// operations work in metres only: the view makes the pixel copies when it
// paints (pixelCopiesOf).
// Repainting and enabling the root tool (only while the list is empty) are
// the caller's business.

#include "GeometryTypes.h"
#include "TreeGeometry.h"

// Appends an empty last entry for cutDamageArea to fill.
void appendDamageSlot(TreeGeometry& drawing);

// Drops the last area; does nothing on an empty list.
void deleteLastDamageArea(TreeGeometry& drawing);

void deleteAllDamageAreas(TreeGeometry& drawing);

// Removes entry `index` and closes the gap; later areas move down by one.
// An index outside the list does nothing.
void deleteDamageArea(TreeGeometry& drawing, int index);

// Removes every area that lies inside another one (polygonInsidePolygon),
// writing "Damage area #i conatins all points of area #j" for each, and starts
// over after every removal, so it ends when no area of the list lies inside
// another. Of two identical areas the one with the higher index goes; an area
// without triangles larger than 0.1 m² (an empty slot, a sliver) counts as
// inside every other area.
//
// The removals, their order and the trace lines are those of testing every
// ordered pair and starting over; the work is not. Only pairs whose bounding
// boxes allow containment are tested, the list is walked once, and each
// area's triangulation is kept for the next check (per thread, found again by
// the area's points), so a check after a cut triangulates only the new area.
void checkDamageContainment(TreeGeometry& drawing, const TraceSink& trace);

// The containment samples of each area (containmentSamples), those of the
// areas the last check on this thread saw taken from it.
std::vector<PolygonF> damageAreaSamples(const std::vector<PolygonF>& areas);
