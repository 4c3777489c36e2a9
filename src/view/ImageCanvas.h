#pragma once
// ImageCanvas: Canvas on a QImage, with crisp pixels and no antialiasing.
//
// Lines, outlines and fills are rasterised here, straight into the image's
// 32-bit pixel rows; only text goes through a QPainter. That keeps the
// rules exact and a full repaint cheap. The rules:
//  - A pixel (x, y) is the unit square with top-left corner (x, y).
//  - Fills (Polygon, fillRect, Rectangle) paint the pixels whose centres lie
//    inside the shape, even-odd rule; so a shape's right and bottom edges
//    are exclusive.
//  - Hatches: 8 x 8 tiles aligned to the picture: horizontal lines on rows
//    y mod 8 = 3, vertical lines on columns x mod 8 = 4, "\" where
//    x = y (mod 8), "/" where x + y = 7 (mod 8); cross and diagonal cross
//    are the unions of those. Pixels between the lines are left alone.
//  - A line steps from pixel to pixel along its longer axis (Bresenham).
//    A 1-pixel pen leaves out the end pixel. A wider pen of width w stamps a
//    w x w square on every pixel of the line, end included, reaching
//    w / 2 pixels up and left and the rest down and right: a 2-pixel line
//    from (x0, y) to (x1, y) covers rows y - 1 and y, columns x0 - 1 to x1.
//  - PenStyle::Dot paints every other pixel of the line, starting with the first.
//  - Text is black, in the platform's default sans-serif font, unantialiased.
//
// The canvas must not outlive the image, and nothing else may paint on the
// image while the canvas exists. Images that are not 32 bits per pixel are
// painted through a 32-bit copy that is written back at the end.

#include "view/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <optional>
#include <vector>

class ImageCanvas final : public Canvas {
public:
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;

    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    int width() const override;
    int height() const override;

    void fillRect(int left, int top, int right, int bottom) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polygon(const PixelPolygon& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) override;

private:
    // Writing is partly deferred, which saves most of the cost of a repaint:
    // whole rows of one colour (the background, horizontal lines) are only
    // noted, and tall columns one or two pixels wide (vertical lines) are
    // collected and then drawn row by row, a uniform row being copied from a
    // template with the columns already in it. Anything else that writes
    // first writes out what it touches; nothing is visible before the end.
    QRgb* scanLine(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }
    void writeRow(int y);
    void writeColumns();
    void writeEverything();

    // A solid rectangle of whole pixels, clipped.
    void solidRect(int left, int top, int right, int bottom, QRgb pixel);
    // [x0, x1) of row y with the brush; clipped.
    void brushSpan(int y, int x0, int x1);
    // The pen's line from a to b (see the rules above).
    void penLine(QPoint a, QPoint b);
    void fillPolygon(const PixelPolygon& points);
    // The closed outline with the pen.
    void penOutline(const PixelPolygon& points);
    QPainter& painter();
    void useFont();

    QImage& m_target;
    QImage m_work;        // the 32-bit copy painted on when target has another format
    bool m_writeBack = false;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    QPoint m_current;

    std::vector<std::uint8_t> m_rowPending;  // 1: row y is all m_rowPixel[y], not yet written
    std::vector<QRgb> m_rowPixel;
    int m_pendingRowCount = 0;
    struct ColumnRun {
        int left, right, top, bottom;
        QRgb pixel;
    };
    std::vector<ColumnRun> m_pendingColumns;

    std::optional<QPainter> m_painter;  // begun at the first text
    int m_fontPoints = -1;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
};

// 0x00BBGGRR to a Qt colour.
QColor toQColor(ColorRef color);

// The pixel height of a font of the given size in points at 96 dots per
// inch; 0 (or less) gives the default height.
int fontPixelSize(int points);
