#pragma once
// A sheet as an SVG file (QSvgGenerator): width and height in mm, 10 user
// units per mm (a device of 254 dots per inch), vector throughout.

#include "export/SheetDevices.h"

bool writeSvgSheet(const QString& fileName, const QSizeF& sizeMm, const QString& title, const SheetPaint& paint,
                   QString* detail);
