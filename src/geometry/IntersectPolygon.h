#pragma once
// Cutting the root zone along a line the user drew.
//
// The line (at least two world points) starts outside the root zone, runs
// inside it and ends outside; only its first and last segments are searched
// for crossings with the outline (a two-point line is halved at its
// midpoint). The line and the outline between the two crossings make two
// pieces; the trunk centre (the world origin) decides which piece is kept.
// Both operations write their progress lines to `trace` (may be empty) and
// work on `root`, a copy of the root zone handed in by value. They work in
// metres only; the view makes the pixel copies (pixelCopiesOf).

#include "GeometryTypes.h"
#include "TreeGeometry.h"

// The two pieces of a cut, in the vertex order they were built. Each starts
// with the entry crossing, the inner line points and the exit crossing, and is
// closed along the root outline.
struct CutPieces {
    PolygonF cutArea1;
    PolygonF cutArea2;
};

// Builds the two pieces. False (after its trace line) when the entry or exit
// crossing is not found or a walk along the outline fails; the pieces are then
// incomplete.
bool splitRootZone(const PolygonF& linePoints, const PolygonF& root, CutPieces& pieces,
                   const TraceSink& trace);

// Damage mode: stores the piece that does not hold the trunk centre in the
// last damage slot, damageAreas[activeDamage] with its bounding box, which
// the caller appended beforehand (appendDamageSlot). False when nothing was
// stored; the slot then stays empty. `pieces`, when given, receives the two
// pieces of this cut.
bool cutDamageArea(TreeGeometry& drawing, const PolygonF& linePoints, PolygonF root,
                   const TraceSink& trace, CutPieces* pieces = nullptr);

// Root zone mode: the piece that holds the trunk centre replaces
// rootPolygon. False when nothing was stored. Setting RootCut is the
// caller's business, whatever the result.
bool cutRootZone(TreeGeometry& drawing, const PolygonF& linePoints, PolygonF root,
                 const TraceSink& trace, CutPieces* pieces = nullptr);
