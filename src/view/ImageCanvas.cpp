#include "ImageCanvas.h"

#include "geometry/ScreenMapping.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The height a font of size 0 gets, like the small dialog font of the
// classic desktop.
constexpr int DefaultFontPoints = 8;

// Hatch lines within each 8 x 8 tile of the picture.
constexpr int HorizontalHatchRow = 3;
constexpr int VerticalHatchColumn = 4;

QRgb OpaquePixel(TColor color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

bool PaintableDirectly(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// n copies of one pixel value. Long runs double a filled start with memcpy,
// which the C library does many pixels at a time.
void FillPixels(QRgb* first, int n, QRgb pixel)
{
    constexpr int Seed = 16;
    if (n <= Seed) {
        for (int i = 0; i < n; ++i)
            first[i] = pixel;
        return;
    }
    for (int i = 0; i < Seed; ++i)
        first[i] = pixel;
    for (int done = Seed; done < n;) {
        const int chunk = std::min(done, n - done);
        std::memcpy(first + done, first, static_cast<std::size_t>(chunk) * sizeof(QRgb));
        done += chunk;
    }
}

// Every eighth pixel of [x0, x1) whose column is `phase` modulo 8.
void EveryEighth(QRgb* row, int x0, int x1, int phase, QRgb pixel)
{
    for (int x = x0 + ((phase - x0) & 7); x < x1; x += 8)
        row[x] = pixel;
}

// Solid runs at most this wide are narrow columns: a vertical line of a 1- or
// 2-pixel pen.
constexpr int NarrowColumn = 2;

// A polygon edge as the rows it crosses: pixel rows first..last have their
// centre line y + 0.5 within the edge's half-open y range.
struct TEdge {
    int first;
    int last;
    double x0;     // x at y = y0
    double y0;
    double slope;  // dx / dy
};

} // namespace

QColor ToQColor(TColor color)
{
    return QColor(OpaquePixel(color));
}

int FontPixelSize(int points)
{
    if (points <= 0)
        points = DefaultFontPoints;
    return static_cast<int>(RoundHalfEven(points * 96.0 / 72.0));
}

TImageCanvas::TImageCanvas(QImage& image)
    : target(image)
{
    if (image.isNull())
        return;
    QImage* surface = &target;
    if (!PaintableDirectly(image.format())) {
        work = image.convertToFormat(QImage::Format_RGB32);
        writeBack = true;
        surface = &work;
    }
    bits = surface->bits();  // detaches a shared image once, before painting
    stride = surface->bytesPerLine();
    width = surface->width();
    height = surface->height();
    rowPending.assign(static_cast<std::size_t>(height), 0);
    rowPixel.assign(static_cast<std::size_t>(height), 0);
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleStrategy(QFont::NoAntialias);
}

TImageCanvas::~TImageCanvas()
{
    WriteEverything();
    if (painter)
        painter->end();
    if (writeBack)
        target = work.convertToFormat(target.format());
}

int TImageCanvas::Width() const
{
    return width;
}

int TImageCanvas::Height() const
{
    return height;
}

// ---- Deferred writes ------------------------------------------------------

void TImageCanvas::WriteRow(int y)
{
    if (!rowPending[y])
        return;
    FillPixels(Row(y), width, rowPixel[y]);
    rowPending[y] = 0;
    --pendingRowCount;
}

void TImageCanvas::WriteEverything()
{
    WriteColumns();
    for (int y = 0; pendingRowCount > 0 && y < height; ++y)
        WriteRow(y);
}

void TImageCanvas::WriteColumns()
{
    if (pendingColumns.empty())
        return;
    int top = height;
    int bottom = 0;
    int commonTop = 0;
    int commonBottom = height;
    for (const TColumnRun& c : pendingColumns) {
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
        commonTop = std::max(commonTop, c.top);
        commonBottom = std::min(commonBottom, c.bottom);
    }
    // A uniform row that every column crosses becomes a copy of a template
    // row: its colour with all columns drawn in. Other rows get the columns
    // pixel by pixel, still row by row so that memory is visited in order.
    std::vector<std::pair<QRgb, std::vector<QRgb>>> templates;
    auto templateFor = [&](QRgb pixel) -> const QRgb* {
        for (const auto& [p, row] : templates)
            if (p == pixel)
                return row.data();
        std::vector<QRgb> row(static_cast<std::size_t>(width), pixel);
        for (const TColumnRun& c : pendingColumns)
            std::fill(row.begin() + c.left, row.begin() + c.right, c.pixel);
        templates.emplace_back(pixel, std::move(row));
        return templates.back().second.data();
    };
    for (int y = top; y < bottom; ++y) {
        if (rowPending[y] && y >= commonTop && y < commonBottom) {
            std::memcpy(Row(y), templateFor(rowPixel[y]), static_cast<std::size_t>(width) * sizeof(QRgb));
            rowPending[y] = 0;
            --pendingRowCount;
            continue;
        }
        WriteRow(y);
        QRgb* row = Row(y);
        for (const TColumnRun& c : pendingColumns) {
            if (y < c.top || y >= c.bottom)
                continue;
            for (int x = c.left; x < c.right; ++x)
                row[x] = c.pixel;
        }
    }
    pendingColumns.clear();
}

// ---- Pixel writing --------------------------------------------------------

void TImageCanvas::SolidRect(int left, int top, int right, int bottom, QRgb pixel)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (left >= right || top >= bottom)
        return;
    const int n = right - left;
    if (n <= NarrowColumn && bottom - top > NarrowColumn) {
        pendingColumns.push_back(TColumnRun{left, right, top, bottom, pixel});
        return;
    }
    WriteColumns();
    if (n == width) {
        // Whole rows: remember the colour, write it when the row is needed.
        for (int y = top; y < bottom; ++y) {
            pendingRowCount += rowPending[y] ? 0 : 1;
            rowPending[y] = 1;
            rowPixel[y] = pixel;
        }
        return;
    }
    for (int y = top; y < bottom; ++y) {
        WriteRow(y);
        FillPixels(Row(y) + left, n, pixel);
    }
}

void TImageCanvas::BrushSpan(int y, int x0, int x1)
{
    if (y < 0 || y >= height)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x0 >= x1)
        return;
    const QRgb pixel = OpaquePixel(Brush.Color);
    if (Brush.Style == bsSolid) {
        SolidRect(x0, y, x1, y + 1, pixel);
        return;
    }
    WriteColumns();
    WriteRow(y);
    QRgb* row = Row(y);
    const int tileRow = y & 7;
    switch (Brush.Style) {
    case bsHorizontal:
        if (tileRow == HorizontalHatchRow)
            FillPixels(row + x0, x1 - x0, pixel);
        break;
    case bsVertical:
        EveryEighth(row, x0, x1, VerticalHatchColumn, pixel);
        break;
    case bsCross:
        if (tileRow == HorizontalHatchRow)
            FillPixels(row + x0, x1 - x0, pixel);
        else
            EveryEighth(row, x0, x1, VerticalHatchColumn, pixel);
        break;
    case bsFDiagonal:
        EveryEighth(row, x0, x1, tileRow, pixel);
        break;
    case bsBDiagonal:
        EveryEighth(row, x0, x1, 7 - tileRow, pixel);
        break;
    case bsDiagCross:
        EveryEighth(row, x0, x1, tileRow, pixel);
        EveryEighth(row, x0, x1, 7 - tileRow, pixel);
        break;
    default:  // bsClear and unknown ordinals paint nothing
        break;
    }
}

void TImageCanvas::PenLine(QPoint a, QPoint b)
{
    const QRgb pixel = OpaquePixel(Pen.Color);
    const int w = std::max(Pen.Width, 1);
    // The w x w stamp around a line pixel reaches `before` pixels up/left.
    const int before = w / 2;
    const bool dotted = Pen.Style == psDot;

    // Solid axis-parallel lines (grid, axes, ticks) as one rectangle.
    if (!dotted && (a.x() == b.x() || a.y() == b.y()) && a != b) {
        if (w == 1) {
            // Leave out the end pixel.
            if (a.y() == b.y())
                SolidRect(a.x() < b.x() ? a.x() : b.x() + 1, a.y(), a.x() < b.x() ? b.x() : a.x() + 1,
                          a.y() + 1, pixel);
            else
                SolidRect(a.x(), a.y() < b.y() ? a.y() : b.y() + 1, a.x() + 1,
                          a.y() < b.y() ? b.y() : a.y() + 1, pixel);
        } else {
            SolidRect(std::min(a.x(), b.x()) - before, std::min(a.y(), b.y()) - before,
                      std::max(a.x(), b.x()) - before + w, std::max(a.y(), b.y()) - before + w, pixel);
        }
        return;
    }

    WriteColumns();
    const int dx = std::abs(b.x() - a.x());
    const int dy = std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    // A 1-pixel pen stops before the end pixel; wider pens stamp it too.
    const int steps = std::max(dx, dy) + (w > 1 ? 1 : 0);
    int x = a.x();
    int y = a.y();
    int error = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < steps; ++i) {
        if (!dotted || i % 2 == 0) {
            if (w == 1) {
                if (x >= 0 && x < width && y >= 0 && y < height) {
                    WriteRow(y);
                    Row(y)[x] = pixel;
                }
            } else if (x - before >= 0 && x - before + w <= width && y - before >= 0 && y - before + w <= height) {
                // The common case of an outline inside the picture, without
                // the general rectangle's bookkeeping.
                for (int row = y - before; row < y - before + w; ++row) {
                    WriteRow(row);
                    QRgb* line = Row(row);
                    for (int column = x - before; column < x - before + w; ++column)
                        line[column] = pixel;
                }
            } else {
                SolidRect(x - before, y - before, x - before + w, y - before + w, pixel);
            }
        }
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
}

void TImageCanvas::FillPolygon(const TPointArray& points)
{
    const std::size_t n = points.size();
    std::vector<TEdge> edges;
    edges.reserve(n);
    int top = height;
    int bottom = -1;
    for (std::size_t i = 0; i < n; ++i) {
        TPoint p = points[i];
        TPoint q = points[(i + 1) % n];
        if (p.Y == q.Y)
            continue;  // horizontal edges never cross a row's centre line
        if (p.Y > q.Y)
            std::swap(p, q);
        // Rows whose centre y + 0.5 lies in [p.Y, q.Y): with integer
        // corners these are rows p.Y .. q.Y - 1.
        const int first = std::max(p.Y, 0);
        const int last = std::min(q.Y - 1, height - 1);
        if (first > last)
            continue;
        edges.push_back(TEdge{first, last, double(p.X), double(p.Y), double(q.X - p.X) / double(q.Y - p.Y)});
        top = std::min(top, first);
        bottom = std::max(bottom, last);
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& l, const TEdge& r) { return l.first < r.first; });

    std::vector<const TEdge*> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (int y = top; y <= bottom; ++y) {
        while (next < edges.size() && edges[next].first == y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const TEdge* e) { return e->last < y; });
        crossings.clear();
        const double centre = y + 0.5;
        for (const TEdge* e : active)
            crossings.push_back(e->x0 + (centre - e->y0) * e->slope);
        std::sort(crossings.begin(), crossings.end());
        // Pixels whose centre x + 0.5 lies in [left, right).
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            BrushSpan(y, static_cast<int>(std::ceil(crossings[k] - 0.5)),
                      static_cast<int>(std::ceil(crossings[k + 1] - 0.5)));
    }
}

void TImageCanvas::PenOutline(const TPointArray& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint p = points[i];
        const TPoint q = points[(i + 1) % points.size()];
        PenLine(QPoint(p.X, p.Y), QPoint(q.X, q.Y));
    }
}

QPainter& TImageCanvas::Painter()
{
    // QPainter sees the image memory itself: everything deferred goes first.
    WriteEverything();
    if (!painter) {
        painter.emplace(writeBack ? &work : &target);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, false);
        painter->setPen(Qt::black);
    }
    return *painter;
}

void TImageCanvas::UseFont()
{
    if (fontPoints == FontSize && metrics)
        return;
    font.setPixelSize(FontPixelSize(FontSize));
    metrics.emplace(font);
    fontPoints = FontSize;
}

// ---- Canvas operations ----------------------------------------------------

void TImageCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (bits == nullptr)
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (Brush.Style == bsSolid) {
        SolidRect(left, top, right, bottom, OpaquePixel(Brush.Color));
        return;
    }
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        BrushSpan(y, left, right);
}

void TImageCanvas::MoveTo(int x, int y)
{
    current = QPoint(x, y);
}

void TImageCanvas::LineTo(int x, int y)
{
    const QPoint end(x, y);
    if (bits != nullptr)
        PenLine(current, end);
    current = end;
}

void TImageCanvas::Polygon(const TPointArray& points)
{
    if (points.size() < 2 || bits == nullptr)
        return;
    if (Brush.Style != bsClear)
        FillPolygon(points);
    PenOutline(points);
}

void TImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top || bits == nullptr)
        return;
    FillRect(left, top, right, bottom);
    // The outline runs over the outermost pixels inside the rectangle.
    PenOutline({{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void TImageCanvas::TextOut(int x, int y, const QString& text)
{
    if (bits == nullptr)
        return;
    UseFont();
    const int textWidth = metrics->horizontalAdvance(text);
    const int left = TextAlign == TA_CENTER ? x - textWidth / 2 : x;
    if (Brush.Style != bsClear)
        SolidRect(left, y, left + textWidth, y + metrics->height(), OpaquePixel(Brush.Color));
    QPainter& p = Painter();
    if (p.font() != font)
        p.setFont(font);
    p.drawText(left, y + metrics->ascent(), text);
}

int TImageCanvas::TextWidth(const QString& text)
{
    UseFont();
    return metrics->horizontalAdvance(text);
}
