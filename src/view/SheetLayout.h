#pragma once
// The sheet of a plan at a true scale: paper, orientation and scale, where
// the drawing, the legend, the north arrow with the scale bar and the title
// block go, and where a point of the drawing lands on the paper.
//
// All lengths on the sheet are millimetres from the paper's top-left corner,
// x to the right and y downwards. The drawing keeps its own frame, as on
// the screen: its Y axis points up the sheet and the north arrow shows where
// north is. At 1:N one metre of the drawing is 1000 / N mm of paper.

#include "geometry/TreeGeometry.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

enum class PaperSize { A4, A3, A2, A1, A0 };
enum class PaperOrientation { Portrait, Landscape };

// "A4" .. "A0"; paperFromName takes them in any case.
QString paperName(PaperSize paper);
std::optional<PaperSize> paperFromName(const QString& name);
// Width and height of the sheet as it lies, in mm (A4 portrait: 210 x 297).
QSizeF paperSizeMm(PaperSize paper, PaperOrientation orientation);

// The scales offered, largest first: 1:50, 1:100, 1:200, 1:250, 1:500, 1:1000.
const std::vector<int>& planScales();

struct Sheet {
    PaperSize paper = PaperSize::A4;
    PaperOrientation orientation = PaperOrientation::Portrait;
    int scale = 100;               // the N of 1:N
    bool grid = true;

    QSizeF paperMm;                // the sheet as it lies
    QRectF drawingArea;            // where the drawing is drawn (clipped)
    QRectF legendArea;             // the strip along the bottom, left to right:
    QRectF northArea;              //   legend, north arrow and scale bar,
    QRectF titleArea;              //   title block
    QPointF trunkMm;               // the trunk centre on the sheet

    // Metres of the drawing to mm of the sheet.
    QPointF toSheet(double x, double y) const;
    double mmPerMetre() const { return 1000.0 / scale; }
    QTransform worldToSheet() const;
};

// The extent of what the plan shows, metres: crown, root zone, trunk and
// damage areas. Empty (null) for a drawing without outlines.
QRectF drawingExtent(const TreeGeometry& drawing);

// The areas of a sheet, without a scale yet.
Sheet sheetAreas(PaperSize paper, PaperOrientation orientation);

// Whether the extent fits the sheet's drawing area at 1:scale.
bool extentFits(const QRectF& extentMetres, const Sheet& areas, int scale);

// The largest of planScales() at which the extent fits; none when even
// 1:1000 is too small.
std::optional<int> largestFittingScale(const QRectF& extentMetres, const Sheet& areas);

// The sheet at scale 1:scale (0: the largest that fits) with the drawing's
// extent centred in the drawing area. None when it does not fit;
// *largestFitting then holds the largest scale that would fit, if any.
std::optional<Sheet> layOutPlan(const TreeGeometry& drawing, PaperSize paper, PaperOrientation orientation,
                                    int scale, bool grid, std::optional<int>* largestFitting = nullptr);
