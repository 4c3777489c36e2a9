#include "ViewTestSupport.h"

#include "view/ImageCanvas.h"

#include <gtest/gtest.h>

#include <QRect>

#include <functional>
#include <vector>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Olive = 0x008080;

// Paints on a fresh white 16 x 16 picture and returns it.
QImage Paint(const std::function<void(TCanvas&)>& paint, int size = 16)
{
    QImage image = FilledImage(size, size, White);
    {
        TImageCanvas canvas(image);
        paint(canvas);
    }
    return image;
}

TEST(ImageCanvas, ColoursArriveAsBlueGreenRed)
{
    const QColor c = ToQColor(0x2A2AA5);
    EXPECT_EQ(c.red(), 165);
    EXPECT_EQ(c.green(), 42);
    EXPECT_EQ(c.blue(), 42);
}

TEST(ImageCanvas, FontPointsConvertAt96Dpi)
{
    EXPECT_EQ(FontPixelSize(10), 13);
    EXPECT_EQ(FontPixelSize(5), 7);
    EXPECT_EQ(FontPixelSize(3), 4);
    EXPECT_EQ(FontPixelSize(0), FontPixelSize(8));  // 0 is the default height
}

// A one-pixel line leaves out its end pixel, whichever way it runs; the
// pixels are the same whether the line is axis-parallel or sloped.
TEST(ImageCanvas, ThinLineLeavesOutItsEndPixel)
{
    struct Case {
        const char* name;
        TPoint from, to;
        std::vector<TPoint> painted;
        TPoint left;
    };
    const Case cases[] = {
        {"left to right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}, {6, 5}},
        {"right to left", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}, {2, 5}},
        {"downwards", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}, {4, 4}},
        {"upwards", {4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}, {4, 1}},
        {"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {5, 5}},
        {"diagonal backwards", {5, 5}, {1, 1}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}, {1, 1}},
        {"steep", {2, 1}, {3, 4}, {{2, 1}, {2, 2}, {3, 3}}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Paint([&](TCanvas& canvas) {
            canvas.Pen = TPen{Black, 1, psSolid};
            canvas.MoveTo(c.from.X, c.from.Y);
            canvas.LineTo(c.to.X, c.to.Y);
        });
        int blackPixels = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                blackPixels += PixelColor(image, x, y) == Black;
        EXPECT_EQ(blackPixels, int(c.painted.size()));
        for (const TPoint& p : c.painted)
            EXPECT_EQ(PixelColor(image, p.X, p.Y), Black) << p.X << "," << p.Y;
        EXPECT_EQ(PixelColor(image, c.left.X, c.left.Y), White);
    }
}

TEST(ImageCanvas, LineToContinuesFromTheLastEndPoint)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Black, 1, psSolid};
        canvas.MoveTo(2, 2);
        canvas.LineTo(8, 2);
        canvas.LineTo(8, 8);
    });
    EXPECT_EQ(RowText(image, 2, 0, 10, Black), "..#######.");
    EXPECT_EQ(ColumnText(image, 8, 0, 10, Black), "..######..");
}

// A 2-pixel line covers the row above the line's y and the row itself, and
// reaches one pixel beyond both ends.
TEST(ImageCanvas, TwoPixelLineCoversTwoRows)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Black, 2, psSolid};
        canvas.MoveTo(3, 6);
        canvas.LineTo(9, 6);
        canvas.MoveTo(12, 2);
        canvas.LineTo(12, 6);
    });
    EXPECT_EQ(ColumnText(image, 5, 0, 10, Black), ".....##...");
    EXPECT_EQ(RowText(image, 5, 0, 16, Black), "..########.##...");
    EXPECT_EQ(RowText(image, 6, 0, 16, Black), "..########.##...");
    EXPECT_EQ(ColumnText(image, 11, 0, 10, Black), ".######...");
    EXPECT_EQ(ColumnText(image, 12, 0, 10, Black), ".######...");
}

TEST(ImageCanvas, DottedLineAlternatesPixels)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Red, 1, psDot};
        canvas.MoveTo(2, 4);
        canvas.LineTo(12, 4);
    });
    EXPECT_EQ(RowText(image, 4, 0, 14, Red), "..#.#.#.#.#...");
}

TEST(ImageCanvas, RectangleRightAndBottomAreExclusive)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Red, 1, psSolid};
        canvas.Brush = TBrush{Blue, bsSolid};
        canvas.Rectangle(2, 3, 7, 8);
    });
    EXPECT_EQ(RowText(image, 3, 0, 9, Red), "..#####..");
    EXPECT_EQ(RowText(image, 7, 0, 9, Red), "..#####..");
    EXPECT_EQ(RowText(image, 5, 0, 9, Red), "..#...#..");
    EXPECT_EQ(RowText(image, 5, 0, 9, Blue), "...###...");
    EXPECT_EQ(ColumnText(image, 4, 0, 10, Red), "...#...#..");
}

TEST(ImageCanvas, FillRectUsesTheBrushOnly)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Red, 2, psSolid};
        canvas.Brush = TBrush{Olive, bsSolid};
        canvas.FillRect(1, 1, 4, 3);
    });
    EXPECT_EQ(RowText(image, 1, 0, 6, Olive), ".###..");
    EXPECT_EQ(ColumnText(image, 1, 0, 5, Olive), ".##..");
    EXPECT_EQ(RowText(image, 0, 0, 6, Red), "......");
}

// A square outline in the pen colour; the interior shows what the brush did.
QImage Square(TColor background, TBrush brush)
{
    QImage image = FilledImage(32, 32, background);
    TImageCanvas canvas(image);
    canvas.Pen = TPen{Black, 2, psSolid};
    canvas.Brush = brush;
    canvas.Polygon({{4, 4}, {28, 4}, {28, 28}, {4, 28}});
    return image;
}

TEST(ImageCanvas, PolygonFillsSolidOrNotAtAll)
{
    const QImage solid = Square(White, TBrush{Blue, bsSolid});
    EXPECT_EQ(PixelColor(solid, 16, 16), Blue);
    EXPECT_EQ(PixelColor(solid, 4, 16), Black);   // the outline lies on top
    EXPECT_EQ(PixelColor(solid, 1, 1), White);

    const QImage clear = Square(Olive, TBrush{Blue, bsClear});
    EXPECT_EQ(PixelColor(clear, 16, 16), Olive);
    EXPECT_EQ(PixelColor(clear, 4, 16), Black);
}

// Each hatch draws only its lines, repeats every 8 pixels and leaves the
// background between its lines. `ink(x, y)` says which pixels of a tile the
// pattern's lines cover, up to the pattern's phase.
TEST(ImageCanvas, HatchesRepeatEveryEightPixelsOverTheBackground)
{
    struct Case {
        std::uint8_t style;
        const char* name;
        std::function<bool(const QImage&, int, int)> lineContinues;
        int inkPerTile;
    };
    auto ink = [](const QImage& image, int x, int y) { return PixelColor(image, x, y) == Red; };
    const Case cases[] = {
        {bsHorizontal, "horizontal", [&](const QImage& im, int x, int y) { return ink(im, x + 1, y); }, 8},
        {bsVertical, "vertical", [&](const QImage& im, int x, int y) { return ink(im, x, y + 1); }, 8},
        {bsFDiagonal, "forward diagonal \\", [&](const QImage& im, int x, int y) { return ink(im, x + 1, y + 1); }, 8},
        {bsBDiagonal, "backward diagonal /", [&](const QImage& im, int x, int y) { return ink(im, x + 1, y - 1); }, 8},
        {bsCross, "cross",
         [&](const QImage& im, int x, int y) { return ink(im, x + 1, y) || ink(im, x, y + 1); }, 15},
        {bsDiagCross, "diagonal cross",
         [&](const QImage& im, int x, int y) { return ink(im, x + 1, y + 1) || ink(im, x + 1, y - 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Square(Olive, TBrush{Red, c.style});
        int inkCount = 0;
        int background = 0;
        // The 8 x 8 tile at (8, 8) and its neighbours lie well inside the outline.
        for (int y = 8; y < 16; ++y) {
            for (int x = 8; x < 16; ++x) {
                const TColor p = PixelColor(image, x, y);
                ASSERT_TRUE(p == Red || p == Olive) << x << "," << y;
                EXPECT_EQ(p, PixelColor(image, x + 8, y)) << x << "," << y;
                EXPECT_EQ(p, PixelColor(image, x, y + 8)) << x << "," << y;
                if (p == Red) {
                    ++inkCount;
                    EXPECT_TRUE(c.lineContinues(image, x, y)) << x << "," << y;
                } else {
                    ++background;
                }
            }
        }
        if (c.inkPerTile > 0) {
            EXPECT_EQ(inkCount, c.inkPerTile);
        }
        EXPECT_GT(inkCount, 0);
        EXPECT_GT(background, 32);
    }
}

// The hatch is aligned to the picture, not to the shape: two shapes at
// different offsets agree wherever both are filled.
TEST(ImageCanvas, HatchIsAlignedToThePicture)
{
    QImage a = FilledImage(40, 40, White);
    QImage b = FilledImage(40, 40, White);
    {
        TImageCanvas canvas(a);
        canvas.Brush = TBrush{Black, bsBDiagonal};
        canvas.FillRect(0, 0, 40, 40);
    }
    {
        TImageCanvas canvas(b);
        canvas.Brush = TBrush{Black, bsBDiagonal};
        canvas.FillRect(5, 3, 33, 31);
    }
    for (int y = 3; y < 31; ++y)
        EXPECT_EQ(RowText(a, y, 5, 33, Black), RowText(b, y, 5, 33, Black)) << "row " << y;
}

// Black ink of text, as the bounding box of all black pixels.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelColor(image, x, y) == Black)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Later operations cover earlier ones wherever they overlap, whatever the
// canvas does internally to batch whole rows and thin columns.
TEST(ImageCanvas, LaterPaintingCoversEarlierPainting)
{
    auto background = [](TCanvas& c) {
        c.Brush = TBrush{Olive, bsSolid};
        c.FillRect(0, 0, 16, 16);
    };
    auto row = [](TColor color, int width) {
        return [=](TCanvas& c) {
            c.Pen = TPen{color, width, psSolid};
            c.MoveTo(0, 8);
            c.LineTo(16, 8);
        };
    };
    auto column = [](TColor color, int top, int bottom) {
        return [=](TCanvas& c) {
            c.Pen = TPen{color, 1, psSolid};
            c.MoveTo(5, top);
            c.LineTo(5, bottom);
        };
    };
    auto dot = [](TColor color) {
        return [=](TCanvas& c) {
            c.Brush = TBrush{color, bsSolid};
            c.FillRect(5, 8, 6, 9);
        };
    };
    struct Case {
        const char* name;
        std::vector<std::function<void(TCanvas&)>> steps;
        TColor crossing;  // pixel (5, 8)
        TColor above;     // pixel (5, 2)
        TColor beside;    // pixel (9, 8)
    };
    const Case cases[] = {
        {"row, then column", {background, row(Red, 1), column(Blue, 0, 16)}, Blue, Blue, Red},
        {"column, then row", {background, column(Blue, 0, 16), row(Red, 1)}, Red, Blue, Red},
        {"column, then dot", {background, column(Blue, 0, 16), dot(Black)}, Black, Blue, Olive},
        {"short column over row", {background, row(Red, 2), column(Blue, 6, 12)}, Blue, Olive, Red},
        {"background last", {row(Red, 1), column(Blue, 0, 16), background}, Olive, Olive, Olive},
        {"two columns", {background, column(Blue, 0, 16), column(Black, 4, 10)}, Black, Blue, Olive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Paint([&](TCanvas& canvas) {
            for (const auto& step : c.steps)
                step(canvas);
        });
        EXPECT_EQ(PixelColor(image, 5, 8), c.crossing);
        EXPECT_EQ(PixelColor(image, 5, 2), c.above);
        EXPECT_EQ(PixelColor(image, 9, 8), c.beside);
    }
}

TEST(ImageCanvas, TextLandsOnWhatWasPaintedBefore)
{
    const QImage image = Paint(
        [](TCanvas& canvas) {
            canvas.Brush = TBrush{Olive, bsSolid};
            canvas.FillRect(0, 0, 32, 32);
            canvas.Pen = TPen{Blue, 1, psSolid};
            canvas.MoveTo(30, 0);
            canvas.LineTo(30, 32);
            canvas.FontSize = 10;
            canvas.Brush.Style = bsClear;
            canvas.TextOut(2, 2, QStringLiteral("H"));
        },
        32);
    EXPECT_EQ(PixelColor(image, 20, 20), Olive);
    EXPECT_EQ(PixelColor(image, 30, 20), Blue);
    EXPECT_FALSE(InkBox(image).isEmpty());
}

TEST(ImageCanvas, ShapesBeyondThePictureAreClipped)
{
    const QImage image = Paint([](TCanvas& canvas) {
        canvas.Pen = TPen{Black, 2, psSolid};
        canvas.Brush = TBrush{Blue, bsSolid};
        canvas.Polygon({{-20, -20}, {8, -20}, {8, 8}, {-20, 8}});
        canvas.Pen = TPen{Red, 1, psSolid};
        canvas.MoveTo(-100, 12);
        canvas.LineTo(100, 12);
        canvas.MoveTo(14, -50);
        canvas.LineTo(14, 50);
        canvas.MoveTo(-30, -10);
        canvas.LineTo(40, 60);
        canvas.MoveTo(1000, 1000);
        canvas.LineTo(1003, 1000);
        canvas.Brush = TBrush{Red, bsCross};
        canvas.FillRect(-5, 20, 50, 40);
    });
    EXPECT_EQ(PixelColor(image, 0, 0), Blue);
    EXPECT_EQ(PixelColor(image, 7, 3), Black);  // the right edge, 2 pixels wide
    EXPECT_EQ(PixelColor(image, 8, 3), Black);
    EXPECT_EQ(RowText(image, 12, 0, 16, Red), std::string(16, '#'));
    EXPECT_EQ(ColumnText(image, 14, 0, 16, Red), std::string(16, '#'));
}

// Pictures in other formats are painted all the same.
TEST(ImageCanvas, TwentyFourBitPictureIsPaintedToo)
{
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        TImageCanvas canvas(image);
        canvas.Pen = TPen{Red, 1, psSolid};
        canvas.MoveTo(2, 5);
        canvas.LineTo(6, 5);
    }
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(RowText(image, 5, 0, 8, Red), "..####..");
}

TEST(ImageCanvas, TextHangsFromItsTopAndIsAlignedLeftOrCentred)
{
    int width = 0;
    const QImage left = Paint(
        [&](TCanvas& canvas) {
            canvas.FontSize = 10;
            canvas.Brush.Style = bsClear;
            canvas.TextAlign = TA_LEFT;
            canvas.TextOut(20, 10, QStringLiteral("HH"));
            width = canvas.TextWidth(QStringLiteral("HH"));
        },
        64);
    const QRect l = InkBox(left);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_GT(width, 0);
    EXPECT_GE(l.top(), 10);
    EXPECT_LE(l.top(), 10 + 13 / 2);     // capitals start in the upper part of the line
    EXPECT_GE(l.left(), 20);
    EXPECT_LE(l.right(), 20 + width);
    EXPECT_EQ(PixelColor(left, 40, 40), White);  // no background box with bsClear

    const QImage centred = Paint(
        [](TCanvas& canvas) {
            canvas.FontSize = 10;
            canvas.Brush.Style = bsClear;
            canvas.TextAlign = TA_CENTER;
            canvas.TextOut(32, 10, QStringLiteral("HH"));
        },
        64);
    const QRect c = InkBox(centred);
    EXPECT_EQ(c.top(), l.top());
    EXPECT_EQ(c.left() - l.left(), 32 - width / 2 - 20);
}

TEST(ImageCanvas, TextWidthFollowsTheFontSize)
{
    QImage image = FilledImage(8, 8, White);
    TImageCanvas canvas(image);
    canvas.FontSize = 10;
    const int ten = canvas.TextWidth(QStringLiteral("10 m"));
    canvas.FontSize = 20;
    const int twenty = canvas.TextWidth(QStringLiteral("10 m"));
    canvas.FontSize = 0;
    const int standard = canvas.TextWidth(QStringLiteral("10 m"));
    EXPECT_GT(ten, 0);
    EXPECT_GT(twenty, ten);
    EXPECT_GT(standard, 0);
}

TEST(ImageCanvas, OpaqueTextFillsItsBox)
{
    const QImage image = Paint(
        [](TCanvas& canvas) {
            canvas.FontSize = 10;
            canvas.Brush = TBrush{Blue, bsSolid};
            canvas.TextOut(4, 4, QStringLiteral("i"));
        },
        32);
    EXPECT_EQ(PixelColor(image, 4, 4), Blue);
    EXPECT_EQ(PixelColor(image, 3, 4), White);
}

} // namespace
