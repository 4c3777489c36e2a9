#include "ImageCanvas.h"

#include "geometry/ScreenMapping.h"

#include <QFontDatabase>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The height a font of size 0 gets, like the small dialog font of the
// classic desktop.
constexpr int DefaultFontPoints = 8;

Qt::BrushStyle QtBrushStyle(std::uint8_t style)
{
    switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;   // "\"
    case bsBDiagonal: return Qt::BDiagPattern;   // "/"
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;                 // bsClear and unknown ordinals
    }
}

// The pixels a solid axis-parallel line from a to b covers, or an empty
// rectangle when the line is neither horizontal nor vertical or draws nothing.
// Width 1 leaves out the end pixel; width 2 has square ends half a width long.
QRect AxisParallelLine(QPoint a, QPoint b, int width)
{
    const bool horizontal = a.y() == b.y();
    const bool vertical = a.x() == b.x();
    if (horizontal == vertical)  // sloped, or of zero length
        return {};
    const int from = horizontal ? a.x() : a.y();
    const int to = horizontal ? b.x() : b.y();
    const int across = horizontal ? a.y() : a.x();
    int first = 0;
    int last = 0;
    int acrossFirst = across;
    int thickness = 1;
    if (width <= 1) {
        first = from < to ? from : to + 1;
        last = from < to ? to - 1 : from;
    } else if (width == 2) {
        first = std::min(from, to) - 1;
        last = std::max(from, to);
        acrossFirst = across - 1;
        thickness = 2;
    } else {
        return {};
    }
    if (horizontal)
        return QRect(first, acrossFirst, last - first + 1, thickness);
    return QRect(acrossFirst, first, thickness, last - first + 1);
}

// The pixels of a one-pixel line from a to b, stepping along the longer
// axis (Bresenham), without the end pixel; with `dotted` every other one.
std::vector<QPoint> ThinLinePixels(QPoint a, QPoint b, bool dotted)
{
    std::vector<QPoint> pixels;
    const int dx = std::abs(b.x() - a.x());
    const int dy = std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    const int steps = std::max(dx, dy);
    pixels.reserve(static_cast<std::size_t>(dotted ? steps / 2 + 1 : steps));
    int x = a.x();
    int y = a.y();
    int error = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!dotted || i % 2 == 0)
            pixels.emplace_back(x, y);
        const int e = error;
        if (e > -dx) {
            error -= dy;
            x += sx;
        }
        if (e < dy) {
            error += dx;
            y += sy;
        }
    }
    return pixels;
}

} // namespace

QColor ToQColor(TColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

int FontPixelSize(int points)
{
    if (points <= 0)
        points = DefaultFontPoints;
    return static_cast<int>(RoundHalfEven(points * 96.0 / 72.0));
}

TImageCanvas::TImageCanvas(QImage& target)
    : image(target), painter(&target)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Hatch brushes are transparent between their lines and aligned to the picture.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrushOrigin(0, 0);
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleStrategy(QFont::NoAntialias);
}

TImageCanvas::~TImageCanvas()
{
    painter.end();
}

int TImageCanvas::Width() const
{
    return image.width();
}

int TImageCanvas::Height() const
{
    return image.height();
}

void TImageCanvas::UsePen()
{
    if (painterPen == Pen)
        return;
    const int width = std::max(Pen.Width, 1);
    QPen pen(ToQColor(Pen.Color), width, Qt::SolidLine, width == 1 ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin);
    if (Pen.Style == psDot)
        pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painterPen = Pen;
}

void TImageCanvas::UseBrush(const TBrush& brush)
{
    if (painterBrush == brush)
        return;
    painter.setBrush(QBrush(ToQColor(brush.Color), QtBrushStyle(brush.Style)));
    painterBrush = brush;
}

void TImageCanvas::UseFont()
{
    if (fontPoints == FontSize && metrics)
        return;
    font.setPixelSize(FontPixelSize(FontSize));
    painter.setFont(font);
    metrics.emplace(font, &image);
    fontPoints = FontSize;
}

void TImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    const QRect rect(QPoint(std::min(left, right), std::min(top, bottom)),
                     QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    if (rect.isEmpty() || Brush.Style == bsClear)
        return;
    if (Brush.Style == bsSolid)
        painter.fillRect(rect, ToQColor(Brush.Color));
    else
        painter.fillRect(rect, QBrush(ToQColor(Brush.Color), QtBrushStyle(Brush.Style)));
}

void TImageCanvas::MoveTo(int x, int y)
{
    current = QPoint(x, y);
}

void TImageCanvas::LineTo(int x, int y)
{
    const QPoint target(x, y);
    const QRect fast = Pen.Style == psSolid ? AxisParallelLine(current, target, Pen.Width) : QRect();
    if (!fast.isEmpty()) {
        painter.fillRect(fast, ToQColor(Pen.Color));
    } else if (Pen.Width <= 1) {
        // Qt leaves out the right or lower end of a thin line whichever way
        // it runs; here it is always the end point that stays unpainted.
        const std::vector<QPoint> pixels = ThinLinePixels(current, target, Pen.Style == psDot);
        painter.setPen(QPen(ToQColor(Pen.Color), 1));
        painterPen.reset();
        painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    } else if (current != target) {
        UsePen();
        painter.drawLine(current, target);
    }
    current = target;
}

void TImageCanvas::Polygon(const TPointArray& points)
{
    if (points.size() < 2)
        return;
    std::vector<QPoint> corners;
    corners.reserve(points.size());
    for (const TPoint& p : points)
        corners.emplace_back(p.X, p.Y);
    UsePen();
    UseBrush(Brush);
    painter.drawPolygon(corners.data(), static_cast<int>(corners.size()), Qt::OddEvenFill);
}

void TImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return;
    FillRect(left, top, right, bottom);
    // A stroked QRect covers its size plus the pen: one pixel less each way
    // makes the outline's right and bottom edges the last pixels inside.
    UsePen();
    UseBrush(TBrush{0, bsClear});
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TImageCanvas::TextOut(int x, int y, const QString& text)
{
    UseFont();
    const int width = metrics->horizontalAdvance(text);
    const int left = TextAlign == TA_CENTER ? x - width / 2 : x;
    if (Brush.Style != bsClear)
        painter.fillRect(QRect(left, y, width, metrics->height()), ToQColor(Brush.Color));
    // Text is always black, whatever the pen; the next line or outline sets
    // its own pen again.
    painter.setPen(Qt::black);
    painterPen.reset();
    painter.drawText(left, y + metrics->ascent(), text);
}

int TImageCanvas::TextWidth(const QString& text)
{
    UseFont();
    return metrics->horizontalAdvance(text);
}
