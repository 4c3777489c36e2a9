#pragma once
// Carrying out a completed line on the drawing: the root tool's trim (with
// or without the area kept) and the damage tool's cut, each with the rules
// that belong to it. The document runs these as its undo steps; nothing
// else changes the outlines for a drawn line.

#include "BarrierEnlargement.h"
#include "GeometryTypes.h"
#include "TreeGeometry.h"

// What carrying out a completed line gave.
struct LineCutResult {
    bool completed = false;        // a cut was run (always, for a line carried out)
    bool cutFailed = false;        // the cut reported failure: the user hears a beep
    bool rootToolEnabled = true;   // the drawing has no damage areas (the root-zone tool)
    // A trim with the area kept reached the area before the trim again.
    // False after a trim that kept it not (the zone then grew as far as the
    // barriers let it; keptArea names what is missing) and in every other
    // result.
    bool areaKept = false;
    // How that trim's enlargement went: the area missing, and how far the
    // zone now reaches against the rule's zone. Empty in every other result.
    KeptArea keptArea;
};

// The root tool's trim along line (metres, click order): trimRootZone, or
// with keepArea cutRootZoneKeepingArea, so that the trim and its
// enlargement are one change. Even a failed cut marks the root zone as the
// user's own (RootCut).
LineCutResult trimRootZoneAlong(TreeGeometry& drawing, const PolygonF& line, bool keepArea, const TraceSink& trace);

// The damage tool's cut along line: a new damage area cut off the root zone
// (cutDamageArea), then the containment check, which also removes the empty
// slot a failed cut leaves when another area exists.
LineCutResult cutDamageAreaAlong(TreeGeometry& drawing, const PolygonF& line, const TraceSink& trace);
