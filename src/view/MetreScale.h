#pragma once
// The metre scale: a tick every metre along both axes, over the tree's
// extent in each direction (zoneExtents: for the default rule each crown
// radius plus the root offset), and a label every few
// metres, spaced so that neighbouring labels do not overlap. Font size and
// tick length follow the picture height.

#include "geometry/ScreenMapping.h"
#include "geometry/TreeGeometry.h"
#include "view/Canvas.h"

// The label interval in metres: the smallest even number, at least 2, whose
// length at pixelsPerMetre is not shorter than textWidth (the width of "10 m").
int scaleLabelStep(int textWidth, double pixelsPerMetre);

// Paints ticks and labels centred on the picture's middle column and row.
// The drawing shown at mapping.
void drawMetreScale(Canvas& canvas, const TreeGeometry& drawing, const ScreenMapping& mapping, ColorRef axesColor);
