#pragma once
// paintPlan: the plan of a drawing at a true scale, painted with QPainter in
// real units on any paint device that shows a whole sheet - a PDF
// (QPdfWriter), an SVG (QSvgGenerator), a printer page or an image.
//
// What the sheet holds (SheetLayout.h places it): the drawing - the site plan
// under it where there is one, the grid, the axes, root zone, crown, trunk
// and damage areas filled and hatched as the colour settings say, and the
// lines drawn across the root zone (DrawnLines.h) - and along the bottom the
// legend, the north arrow turned by the drawing's north angle with a metric
// scale bar, and the title block: title, the company's first letterhead
// line, client, location, tree number and species, date and scale. Texts
// come from the language table.
//
// Everything is vector: outlines, fills, hatch lines (one line each, laid
// out here, so every device shows the same hatch), text. Line widths and
// text sizes are given in mm and points on the paper.
//
// The painter's device must have the paper's top-left corner at its origin
// and report its resolution (logicalDpiX/Y) truthfully: device units per mm
// are taken from it, and that is all the exactness rests on.

#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/SheetLayout.h"

#include <QDate>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>

class QPainter;

// The site plan under the drawing, painted by its owner: worldToDevice maps
// metres of the drawing to the painter's device units, deviceArea is the
// part of the device to cover (the drawing area; the painter clips to it),
// and the plan is rendered at dotsPerInch on the paper.
using UnderlayPainter =
    std::function<void(QPainter& painter, const QTransform& worldToDevice, const QRectF& deviceArea, double dotsPerInch)>;

// The resolution a site plan is rendered at for a printed sheet.
inline constexpr double planUnderlayDotsPerInch = 300.0;

struct SheetInput {
    const TreeDrawing* drawing = nullptr;
    const AppSettings* settings = nullptr;
    QDate date;                 // the title block's date
    UnderlayPainter underlay;   // empty: no site plan
    QString drawingFile;        // the drawing's own file, never written over; empty for a new drawing
    // Where the underlay's painter says why the site plan could not be
    // painted (empty when it was); shared by the copies of the input.
    std::shared_ptr<QString> underlayProblem;
};

// Paints the sheet. The painter's state is restored afterwards.
void paintPlan(QPainter& painter, const SheetInput& input, const Sheet& sheet);

// The hatch lines of `style` (a BrushStyle ordinal) over the polygon, mm of
// the sheet: lines of every `period` mm aligned to the sheet's corner, cut
// to the polygon's inside (even-odd). Empty for solid, clear and unknown
// styles.
std::vector<QLineF> hatchLines(const QPolygonF& polygon, std::uint8_t style, double period);
