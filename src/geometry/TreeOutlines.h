#pragma once
// Construction of the three outlines of a tree from its measurements.

#include "TreeGeometry.h"

// Builds crownPolygon, trunkPolygon and rootPolygon with InitialPoints
// vertices each, vertex i at the parameter angle i * 360 / InitialPoints
// degrees counted counter-clockwise from +X, in metres (the view makes the
// pixel copies when it paints: pixelCopiesOf). The crown is four
// quarter-ellipses meeting on the axes (each quarter includes its lower bound
// angle), the trunk a circle of RadiusTrunk, and the root zone the zone of
// the drawing's rule (ruleZoneOutline, RootZoneRules.h): for the default
// rule the crown widened by RootOffset with offsetPolygon (vertex i is the
// offset of crown vertex i), for the standards their circle at the same
// angles; the zone's barriers and area shortfall go with the old zone.
// Empties the damage list (activeDamage = -1). Enabling the root
// tool and repainting are the caller's business.
//
// InitialPoints of 0 or less gives empty outlines; 1 and 2 give degenerate
// but finite ones.
void buildTreeOutlines(TreeGeometry& drawing);
