#include "SheetPainter.h"

#include "geometry/DrawnLines.h"
#include "geometry/RootZoneRules.h"
#include "lng/Lng.h"
#include "view/ImageCanvas.h"
#include "view/Legend.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Pen widths on the paper, mm (the ISO series 0.18, 0.25, 0.35, 0.5).
constexpr double hatchWidth = 0.18;
constexpr double thinWidth = 0.18;
constexpr double frameWidth = 0.25;
constexpr double outlineWidth = 0.35;
constexpr double drawnLineWidth = 0.5;
// The hatch repeats every hatchPeriod mm along the sheet's x axis.
constexpr double hatchPeriod = 2.5;
// Grid lines closer than this on the paper are left out.
constexpr double minGridSpacing = 2.0;
// Text sizes, points.
constexpr double textPoints = 7.5;
constexpr double titlePoints = 11.0;

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

QPen penMm(const QColor& color, double widthMm)
{
    QPen pen(color, widthMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The structural root zone's circle: long dashes, as on the screen; the
// NRZ's: dashes and dots. Dash lengths are in pen widths.
QPen srzPen()
{
    QPen pen = penMm(Qt::black, outlineWidth);
    pen.setDashPattern({8.0, 5.0});
    return pen;
}

QPen nrzPen()
{
    QPen pen = penMm(Qt::black, outlineWidth);
    pen.setDashPattern({8.0, 3.0, 1.0, 3.0});
    return pen;
}

QPolygonF toSheet(const Sheet& sheet, const PolygonF& world)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(world.size()));
    for (const PointF& p : world)
        polygon << sheet.toSheet(p.x, p.y);
    return polygon;
}

// Painting on the sheet in mm; texts are written in device units so that
// their point sizes are those of the paper.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, double dotsPerMm) : m_painter(painter), m_dotsPerMm(dotsPerMm)
    {
        m_painter.setTransform(QTransform::fromScale(dotsPerMm, dotsPerMm));
    }

    QPainter& painter() { return m_painter; }
    double dotsPerMm() const { return m_dotsPerMm; }

    void line(QPointF a, QPointF b, const QPen& pen)
    {
        m_painter.setPen(pen);
        m_painter.drawLine(a, b);
    }

    void rect(const QRectF& r, const QPen& pen, const QBrush& brush = Qt::NoBrush)
    {
        m_painter.setPen(pen);
        m_painter.setBrush(brush);
        m_painter.drawRect(r);
    }

    // An area as the picture draws it: filled or hatched in its colour, and
    // outlined in it.
    void area(const QPolygonF& polygon, const QColor& color, std::uint8_t style, double outline)
    {
        if (polygon.size() < 2)
            return;
        if (style == SolidFill) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(color);
            m_painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        const QPen hatchPen = penMm(color, hatchWidth);
        m_painter.setPen(hatchPen);
        for (const QLineF& l : hatchLines(polygon, style, hatchPeriod))
            m_painter.drawLine(l);
        QPen pen = penMm(color, outline);
        pen.setJoinStyle(Qt::RoundJoin);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPolygon(polygon);
    }

    // Text at `at` (mm), aligned by `align` around that point: Qt::AlignLeft,
    // AlignHCenter or AlignRight with AlignTop, AlignVCenter or AlignBottom.
    void write(QPointF at, const QString& s, double points, Qt::Alignment align, bool bold = false,
               double maxWidthMm = 0.0)
    {
        m_painter.save();
        m_painter.resetTransform();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, m_painter.device());
        QString shown = s;
        if (maxWidthMm > 0.0)
            shown = metrics.elidedText(s, Qt::ElideRight, maxWidthMm * m_dotsPerMm);
        const double w = metrics.horizontalAdvance(shown);
        const double h = metrics.height();
        double x = at.x() * m_dotsPerMm;
        double y = at.y() * m_dotsPerMm;
        if (align & Qt::AlignHCenter)
            x -= w / 2;
        else if (align & Qt::AlignRight)
            x -= w;
        if (align & Qt::AlignVCenter)
            y -= h / 2;
        else if (align & Qt::AlignBottom)
            y -= h;
        m_painter.drawText(QPointF(x, y + metrics.ascent()), shown);
        m_painter.restore();
    }

private:
    QPainter& m_painter;
    double m_dotsPerMm;
};

// The grid: lines every 10 cm, 1 m, 10 m or 100 m, the finest that stays
// minGridSpacing mm apart, with a heavier line every tenth; none on the axes.
void paintGrid(SheetPainter& out, const Sheet& sheet, const QColor& color)
{
    const double k = sheet.mmPerMetre();
    double step = 0.1;
    while (step * k < minGridSpacing)
        step *= 10.0;
    const QRectF area = sheet.drawingArea;
    const QPen minor = penMm(color, thinWidth * 0.6);
    const QPen major = penMm(color, frameWidth);
    // World range of the area.
    const double west = (area.left() - sheet.trunkMm.x()) / k;
    const double east = (area.right() - sheet.trunkMm.x()) / k;
    const double north = (sheet.trunkMm.y() - area.top()) / k;
    const double south = (sheet.trunkMm.y() - area.bottom()) / k;
    for (long long i = static_cast<long long>(std::ceil(west / step)); i * step <= east; ++i) {
        if (i == 0)
            continue;
        const double x = sheet.toSheet(i * step, 0).x();
        out.line({x, area.top()}, {x, area.bottom()}, i % 10 == 0 ? major : minor);
    }
    for (long long i = static_cast<long long>(std::ceil(south / step)); i * step <= north; ++i) {
        if (i == 0)
            continue;
        const double y = sheet.toSheet(0, i * step).y();
        out.line({area.left(), y}, {area.right(), y}, i % 10 == 0 ? major : minor);
    }
}

void paintDrawing(SheetPainter& out, const SheetInput& input, const Sheet& sheet)
{
    const TreeDrawing& d = *input.drawing;
    const AppSettings& s = *input.settings;
    const QRectF area = sheet.drawingArea;
    out.rect(area, Qt::NoPen, toQColor(s.canvasColor));

    if (input.underlay) {
        QPainter& painter = out.painter();
        painter.save();
        painter.setClipRect(area);
        const QTransform toDevice = QTransform::fromScale(out.dotsPerMm(), out.dotsPerMm());
        input.underlay(painter, sheet.worldToSheet() * toDevice, toDevice.mapRect(area), planUnderlayDotsPerInch);
        painter.restore();
    }

    if (sheet.grid)
        paintGrid(out, sheet, toQColor(s.gridColor));
    const QPen axes = penMm(toQColor(s.axesColor), outlineWidth);
    out.line({sheet.trunkMm.x(), area.top()}, {sheet.trunkMm.x(), area.bottom()}, axes);
    out.line({area.left(), sheet.trunkMm.y()}, {area.right(), sheet.trunkMm.y()}, axes);

    out.area(toSheet(sheet, d.rootPolygon), toQColor(s.rootStyleColor), s.rootStyleBrush, outlineWidth);
    out.area(toSheet(sheet, d.crownPolygon), toQColor(s.crownStyleColor), s.crownStyleBrush, outlineWidth);
    out.area(toSheet(sheet, d.trunkPolygon), toQColor(s.trunkStyleColor), s.trunkStyleBrush, outlineWidth);
    for (const PolygonF& damage : d.damageAreas)
        out.area(toSheet(sheet, damage), toQColor(s.damageStyleColor), s.damageStyleBrush, outlineWidth);

    // AS 4970: the structural root zone, and the NRZ of 2025 where the
    // expert's TPZ differs from it, as dashed circles at scale.
    out.painter().setBrush(Qt::NoBrush);
    if (const PolygonF srz = structuralRootZoneOutline(d); !srz.empty()) {
        out.painter().setPen(srzPen());
        out.painter().drawPolygon(toSheet(sheet, srz));
    }
    if (tpzDiffersFromNrz(d)) {
        out.painter().setPen(nrzPen());
        out.painter().drawPolygon(toSheet(sheet, notionalRootZoneOutline(d)));
    }

    QPen drawn = penMm(Qt::black, drawnLineWidth);
    drawn.setCapStyle(Qt::RoundCap);
    drawn.setJoinStyle(Qt::RoundJoin);
    out.painter().setPen(drawn);
    out.painter().setBrush(Qt::NoBrush);
    for (const DrawnLine& line : drawnLines(d))
        out.painter().drawPolyline(toSheet(sheet, line.points));

    out.rect(area, penMm(Qt::black, frameWidth));
}

void paintLegend(SheetPainter& out, const TreeDrawing& d, const AppSettings& s, const QRectF& area)
{
    out.rect(area, penMm(Qt::black, frameWidth));
    std::array<QString, 4> captions = legendCaptions();
    // The zone is named by its rule: RPA, TPZ, NRZ.
    captions[2] = zoneLegendCaption(d, captions[2]);
    // The dashed circles below the drawn line, where the plan has them.
    std::vector<std::pair<QPen, QString>> dashed;
    if (structuralRootZoneRadius(d) > 0.0)
        dashed.emplace_back(srzPen(), structuralRootZoneLegendCaption());
    if (tpzDiffersFromNrz(d))
        dashed.emplace_back(nrzPen(), notionalRootZoneLegendCaption());
    struct Row {
        QString caption;
        ColorRef color;
        std::uint8_t style;
    };
    const Row rows[4] = {{captions[0], s.trunkStyleColor, s.trunkStyleBrush},
                         {captions[1], s.crownStyleColor, s.crownStyleBrush},
                         {captions[2], s.rootStyleColor, s.rootStyleBrush},
                         {captions[3], s.damageStyleColor, s.damageStyleBrush}};
    const double rowHeight = area.height() / (5.0 + static_cast<double>(dashed.size()));
    const double left = area.left() + 3.0;
    for (int r = 0; r < 4; ++r) {
        const double top = area.top() + r * rowHeight + (rowHeight - 4.5) / 2;
        const QRectF swatch(left, top, 9.0, 4.5);
        out.area(QPolygonF(swatch), toQColor(rows[r].color), rows[r].style, thinWidth);
        out.write({left + 12.0, swatch.center().y()}, rows[r].caption, textPoints, Qt::AlignLeft | Qt::AlignVCenter,
                  false, area.right() - left - 13.0);
    }
    const double y = area.top() + 4.5 * rowHeight;
    QPen drawn = penMm(Qt::black, drawnLineWidth);
    out.line({left, y}, {left + 9.0, y}, drawn);
    out.write({left + 12.0, y}, text("PLAN_DRAWN_LINE"), textPoints, Qt::AlignLeft | Qt::AlignVCenter,
              false, area.right() - left - 13.0);
    for (std::size_t k = 0; k < dashed.size(); ++k) {
        const double rowY = y + static_cast<double>(k + 1) * rowHeight;
        out.line({left, rowY}, {left + 9.0, rowY}, dashed[k].first);
        out.write({left + 12.0, rowY}, dashed[k].second, textPoints, Qt::AlignLeft | Qt::AlignVCenter, false,
                  area.right() - left - 13.0);
    }
}

// The length of the scale bar: the longest of 1, 2, 5, 10, 20, 50 ... m
// that stays within maxMm on the paper.
double scaleBarMetres(double mmPerMetre, double maxMm)
{
    double best = 1.0;
    for (double decade = 1.0; decade <= 1.0e5; decade *= 10.0)
        for (double f : {1.0, 2.0, 5.0})
            if (f * decade * mmPerMetre <= maxMm)
                best = f * decade;
    return best;
}

QString metres(double value)
{
    return QLocale().toString(value, 'g', 6) + QStringLiteral(" m");
}

void paintNorthAndScale(SheetPainter& out, const Sheet& sheet, int northDegrees, const QRectF& area)
{
    out.rect(area, penMm(Qt::black, frameWidth));

    // The arrow as on the screen - tail, tip, barb on the left of the
    // shaft, notch - 16 mm long, turned clockwise by the north angle.
    const double a = 16.0;
    const QPointF centre(area.center().x(), area.top() + 14.0);
    const double theta = northDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    auto place = [&](double x, double y) { return QPointF(centre.x() + c * x + s * y, centre.y() - (-s * x + c * y)); };
    const QPolygonF arrow{place(0, -a / 2), place(0, a / 2), place(-a / 4, -a / 4), place(0, -a / 4)};
    QPainter& p = out.painter();
    p.setPen(penMm(Qt::black, thinWidth));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    out.write(place(0, a / 2 + 3.0), QStringLiteral("N"), titlePoints, Qt::AlignHCenter | Qt::AlignVCenter, true);

    // The scale bar: four fields, alternately black and white.
    const double length = scaleBarMetres(sheet.mmPerMetre(), area.width() - 12.0);
    const double barMm = length * sheet.mmPerMetre();
    const double left = area.center().x() - barMm / 2;
    const double top = area.top() + 29.0;
    for (int i = 0; i < 4; ++i)
        out.rect(QRectF(left + i * barMm / 4, top, barMm / 4, 1.6), penMm(Qt::black, thinWidth),
                 i % 2 == 0 ? QBrush(Qt::black) : QBrush(Qt::white));
    out.write({left, top + 2.2}, QStringLiteral("0"), textPoints, Qt::AlignHCenter | Qt::AlignTop);
    out.write({left + barMm / 2, top + 2.2}, QLocale().toString(length / 2, 'g', 6), textPoints,
              Qt::AlignHCenter | Qt::AlignTop);
    out.write({left + barMm, top + 2.2}, metres(length), textPoints, Qt::AlignHCenter | Qt::AlignTop);
}

QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

void paintTitleBlock(SheetPainter& out, const SheetInput& input, const Sheet& sheet, const QRectF& area)
{
    const TreeDrawing& d = *input.drawing;
    out.rect(area, penMm(Qt::black, frameWidth));
    const double pad = 2.0;
    const double headHeight = 9.0;
    out.write({area.left() + pad, area.top() + headHeight / 2}, text("PLAN_TITLE"), titlePoints,
              Qt::AlignLeft | Qt::AlignVCenter, true, area.width() / 2 - pad);
    out.write({area.right() - pad, area.top() + headHeight / 2}, input.settings->line1, textPoints,
              Qt::AlignRight | Qt::AlignVCenter, false, area.width() / 2 - 2 * pad);

    QString species = d.nameLat.trimmed();
    if (!d.nameLocal.trimmed().isEmpty())
        species = species.isEmpty() ? d.nameLocal.trimmed() : species + QStringLiteral(" (") + d.nameLocal.trimmed() + u')';
    const QString date = QLocale().toString(input.date, text("PLAN_DATE_FORMAT"));
    const QString scale = QStringLiteral("1:%1 (%2)").arg(sheet.scale).arg(paperName(sheet.paper));
    const struct {
        QString label;
        QString value;
    } rows[] = {
        {text("PLAN_CLIENT"), joined({d.customer, d.customer2}, QStringLiteral(", "))},
        {text("PLAN_LOCATION"), joined({d.location, d.location2}, QStringLiteral(", "))},
        {text("PLAN_TREE"), joined({d.number, species}, QStringLiteral(" \u2013 "))},
        {text("PLAN_DATE"), date},
        {text("PLAN_SCALE"), scale},
    };
    const int rowCount = static_cast<int>(std::size(rows));
    const double rowHeight = (area.height() - headHeight) / rowCount;
    const double valueLeft = area.left() + 28.0;
    for (int r = 0; r < rowCount; ++r) {
        const double top = area.top() + headHeight + r * rowHeight;
        out.line({area.left(), top}, {area.right(), top}, penMm(Qt::black, thinWidth));
        const double middle = top + rowHeight / 2;
        out.write({area.left() + pad, middle}, rows[r].label, textPoints, Qt::AlignLeft | Qt::AlignVCenter, false,
                  valueLeft - area.left() - 2 * pad);
        out.write({valueLeft, middle}, rows[r].value, textPoints, Qt::AlignLeft | Qt::AlignVCenter, r == 4,
                  area.right() - valueLeft - pad);
    }
}

} // namespace

std::vector<QLineF> hatchLines(const QPolygonF& polygon, std::uint8_t style, double period)
{
    // Each family is the lines a * x + b * y = c for c a multiple of period.
    struct Family {
        double a, b;
    };
    std::vector<Family> families;
    switch (style) {
    case HorizontalHatch: families = {{0, 1}}; break;
    case VerticalHatch: families = {{1, 0}}; break;
    case ForwardDiagonalHatch: families = {{1, -1}}; break;     // "\" on the sheet (y down)
    case BackwardDiagonalHatch: families = {{1, 1}}; break;     // "/"
    case CrossHatch: families = {{0, 1}, {1, 0}}; break;
    case DiagonalCrossHatch: families = {{1, -1}, {1, 1}}; break;
    default: return {};
    }
    std::vector<QLineF> lines;
    const qsizetype n = polygon.size();
    if (n < 3 || !(period > 0.0))
        return lines;
    for (const Family& f : families) {
        auto value = [&](const QPointF& p) { return f.a * p.x() + f.b * p.y(); };
        double low = value(polygon[0]);
        double high = low;
        for (const QPointF& p : polygon) {
            low = std::min(low, value(p));
            high = std::max(high, value(p));
        }
        // Along the line: the direction (-b, a).
        for (double c = std::ceil(low / period) * period; c <= high; c += period) {
            std::vector<std::pair<double, QPointF>> crossings;
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF& p = polygon[i];
                const QPointF& q = polygon[(i + 1) % n];
                const double vp = value(p);
                const double vq = value(q);
                if ((vp < c) == (vq < c))
                    continue;
                const double t = (c - vp) / (vq - vp);
                const QPointF x = p + t * (q - p);
                crossings.push_back({-f.b * x.x() + f.a * x.y(), x});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const auto& l, const auto& r) { return l.first < r.first; });
            // A vertex that only touches the line gives a pair of one point.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                if (crossings[k + 1].first - crossings[k].first > 1e-12)
                    lines.emplace_back(crossings[k].second, crossings[k + 1].second);
        }
    }
    return lines;
}

void paintPlan(QPainter& painter, const SheetInput& input, const Sheet& sheet)
{
    if (input.drawing == nullptr || input.settings == nullptr || painter.device() == nullptr)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SheetPainter out(painter, painter.device()->logicalDpiX() / 25.4);
    paintDrawing(out, input, sheet);
    paintLegend(out, *input.drawing, *input.settings, sheet.legendArea);
    paintNorthAndScale(out, sheet, input.drawing->northArrow, sheet.northArea);
    paintTitleBlock(out, input, sheet, sheet.titleArea);
    painter.restore();
}
