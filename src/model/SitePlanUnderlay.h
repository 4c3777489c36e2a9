#pragma once
// SitePlanUnderlay: a site plan drawn under the tree - an architect's or
// surveyor's PDF, or a scan or photo of a paper plan - to scale and placed
// at the trunk, so that damage lines can follow the planned works.
//
// The plan's file is kept by its absolute path here; the drawing file
// stores it relative to its own folder where it can (DrawingFile.h). The
// placement's plan units are PDF points on a PDF page and pixels on an
// image (geometry/SitePlanPlacement.h).

#include "geometry/SitePlanPlacement.h"

#include <QString>
#include <QStringList>

struct SitePlanUnderlay {
    QString file;               // absolute path of the plan; empty: no plan
    int page = 0;               // page of a PDF, counted from 0; 0 for an image
    SitePlanPlacement placement;
    int opacity = 50;           // percent, 0..100
    bool shown = true;
    bool locked = false;        // scale, position and direction cannot be changed

    // The [Underlay] section as the drawing file held it, its header line
    // first, written back unchanged while the plan has not been changed
    // since, so that nothing of a plan the program could not read (a missing
    // file, a value it does not know) is lost. Empty for a plan chosen or
    // changed in this run; every change of the plan empties it.
    QStringList fileLines;

    // A plan belongs to the drawing (it may still be missing on disk).
    bool present() const { return !file.isEmpty() || !fileLines.isEmpty(); }
};

namespace PlanDefaults {
inline constexpr int opacity = 50;
}
