#pragma once
// TImageCanvas: TCanvas over a QPainter on a QImage, without antialiasing.
//
// Pens: width 1 is a one-pixel line that leaves out its end pixel; wider
// pens are centred on the line with square ends and mitred corners, so a
// width-2 line from (x0, y) to (x1, y) covers rows y - 1 and y and columns
// x0 - 1 to x1. psDot alternates one pixel on, one pixel off.
// Axis-parallel solid lines (the grid, the axes, the scale ticks) are filled
// as rectangles, which gives the same pixels at a fraction of the cost.
//
// Painting happens while the canvas exists; it must not outlive the image,
// and nothing else may paint on the image meanwhile.

#include "view/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <optional>

class TImageCanvas final : public TCanvas {
public:
    explicit TImageCanvas(QImage& image);
    ~TImageCanvas() override;

    TImageCanvas(const TImageCanvas&) = delete;
    TImageCanvas& operator=(const TImageCanvas&) = delete;

    int Width() const override;
    int Height() const override;

    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polygon(const TPointArray& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) override;

private:
    void UsePen();
    void UseBrush(const TBrush& brush);
    void UseFont();

    QImage& image;
    QPainter painter;
    QPoint current;

    // What the painter was last given, so that unchanged state is not set
    // again; empty when the painter holds something else.
    std::optional<TPen> painterPen;
    std::optional<TBrush> painterBrush;
    int fontPoints = -1;
    QFont font;
    std::optional<QFontMetrics> metrics;
};

// 0x00BBGGRR to a Qt colour.
QColor ToQColor(TColor color);

// The pixel height of a font of the given size in points at 96 dots per
// inch; 0 (or less) gives the default height.
int FontPixelSize(int points);
