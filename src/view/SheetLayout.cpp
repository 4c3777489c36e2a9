#include "SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The sheet's margin all round and the height of the strip along its
// bottom that holds legend, north arrow, scale bar and title block.
constexpr double sheetMargin = 10.0;
constexpr double stripHeight = 42.0;
constexpr double legendWidth = 52.0;
constexpr double northWidth = 52.0;
constexpr double titleMaxWidth = 130.0;
// Room kept free between the drawing's extent and the area's border.
constexpr double drawingPadding = 4.0;

} // namespace

QString paperName(PaperSize paper)
{
    return QStringLiteral("A%1").arg(4 - static_cast<int>(paper));
}

std::optional<PaperSize> paperFromName(const QString& name)
{
    for (PaperSize paper : {PaperSize::A4, PaperSize::A3, PaperSize::A2, PaperSize::A1, PaperSize::A0})
        if (name.compare(paperName(paper), Qt::CaseInsensitive) == 0)
            return paper;
    return std::nullopt;
}

QSizeF paperSizeMm(PaperSize paper, PaperOrientation orientation)
{
    // ISO 216 A series, portrait.
    static const QSizeF sizes[] = {{210, 297}, {297, 420}, {420, 594}, {594, 841}, {841, 1189}};
    const QSizeF portrait = sizes[static_cast<int>(paper)];
    return orientation == PaperOrientation::Portrait ? portrait : portrait.transposed();
}

const std::vector<int>& planScales()
{
    static const std::vector<int> scales{50, 100, 200, 250, 500, 1000};
    return scales;
}

QPointF Sheet::toSheet(double x, double y) const
{
    return {trunkMm.x() + x * mmPerMetre(), trunkMm.y() - y * mmPerMetre()};
}

QTransform Sheet::worldToSheet() const
{
    const double k = mmPerMetre();
    return QTransform(k, 0.0, 0.0, -k, trunkMm.x(), trunkMm.y());
}

QRectF drawingExtent(const TreeGeometry& drawing)
{
    // Built point by point rather than with QRectF::united, which ignores a
    // box of zero width or height.
    std::optional<BoundingBox> box;
    auto add = [&box](const PolygonF& polygon) {
        for (const PointF& p : polygon) {
            if (!box)
                box = BoundingBox::around(p);
            box->widen(p);
        }
    };
    add(drawing.crownPolygon);
    add(drawing.rootPolygon);
    add(drawing.trunkPolygon);
    for (const PolygonF& area : drawing.damageAreas)
        add(area);
    if (!box)
        return {};
    return QRectF(QPointF(box->minX, box->minY), QPointF(box->maxX, box->maxY));
}

Sheet sheetAreas(PaperSize paper, PaperOrientation orientation)
{
    Sheet sheet;
    sheet.paper = paper;
    sheet.orientation = orientation;
    sheet.paperMm = paperSizeMm(paper, orientation);
    const QRectF inner(sheetMargin, sheetMargin, sheet.paperMm.width() - 2 * sheetMargin,
                       sheet.paperMm.height() - 2 * sheetMargin);
    sheet.drawingArea = QRectF(inner.left(), inner.top(), inner.width(), inner.height() - stripHeight);
    const double stripTop = inner.bottom() - stripHeight;
    sheet.legendArea = QRectF(inner.left(), stripTop, legendWidth, stripHeight);
    sheet.northArea = QRectF(sheet.legendArea.right(), stripTop, northWidth, stripHeight);
    const double titleWidth = std::min(titleMaxWidth, inner.right() - sheet.northArea.right());
    sheet.titleArea = QRectF(inner.right() - titleWidth, stripTop, titleWidth, stripHeight);
    return sheet;
}

bool extentFits(const QRectF& extentMetres, const Sheet& areas, int scale)
{
    if (scale <= 0)
        return false;
    const double k = 1000.0 / scale;
    return extentMetres.width() * k <= areas.drawingArea.width() - 2 * drawingPadding
           && extentMetres.height() * k <= areas.drawingArea.height() - 2 * drawingPadding;
}

std::optional<int> largestFittingScale(const QRectF& extentMetres, const Sheet& areas)
{
    for (int scale : planScales())
        if (extentFits(extentMetres, areas, scale))
            return scale;
    return std::nullopt;
}

std::optional<Sheet> layOutPlan(const TreeGeometry& drawing, PaperSize paper, PaperOrientation orientation,
                                    int scale, bool grid, std::optional<int>* largestFitting)
{
    Sheet sheet = sheetAreas(paper, orientation);
    const QRectF extent = drawingExtent(drawing);
    const std::optional<int> fitting = largestFittingScale(extent, sheet);
    if (largestFitting)
        *largestFitting = fitting;
    if (scale == 0) {
        if (!fitting)
            return std::nullopt;
        scale = *fitting;
    }
    if (!extentFits(extent, sheet, scale))
        return std::nullopt;
    sheet.scale = scale;
    sheet.grid = grid;
    // The extent's centre on the drawing area's centre.
    const double k = sheet.mmPerMetre();
    const QPointF centre = sheet.drawingArea.center();
    sheet.trunkMm = QPointF(centre.x() - extent.center().x() * k, centre.y() + extent.center().y() * k);
    return sheet;
}
