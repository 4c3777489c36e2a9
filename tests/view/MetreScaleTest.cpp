#include "RecordingCanvas.h"

#include "view/MetreScale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(MetreScale, LabelStepIsTheSmallestEvenStepWideEnoughForALabel)
{
    struct Case {
        int textWidth;
        double pixelsPerMetre;
        int step;
    };
    const Case cases[] = {
        {30, 10.0, 4},    // 2 m are 20 px, too short for 30 px; 4 m are 40 px
        {30, 50.0, 2},
        {20, 10.0, 2},    // exactly as wide as 2 m is wide enough
        {21, 10.0, 4},
        {41, 10.0, 6},
        {100, 1.0, 100},
        {30, 0.0, 2},     // no usable scale: no endless search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.textWidth << " px at " << c.pixelsPerMetre << " px/m");
        EXPECT_EQ(scaleLabelStep(c.textWidth, c.pixelsPerMetre), c.step);
    }
}

TreeGeometry drawing(double radius, double rootOffset, double pixelSize)
{
    TreeGeometry d;
    d.radiusX1 = d.radiusX2 = d.radiusY1 = d.radiusY2 = radius;
    d.rootOffset = rootOffset;
    d.pixelSize = pixelSize;
    d.margin = 1.25;
    return d;
}

// Lines of the scale whose centre lies strictly on one side of the middle.
int ticksWhere(const RecordingCanvas& canvas, bool (*side)(PixelPoint centre, int cx, int cy))
{
    const int cx = canvas.width() / 2;
    const int cy = canvas.height() / 2;
    return int(std::count_if(canvas.lines.begin(), canvas.lines.end(), [&](const RecordedLine& l) {
        return side(PixelPoint{(l.from.x + l.to.x) / 2, (l.from.y + l.to.y) / 2}, cx, cy);
    }));
}

TEST(MetreScale, OneTickPerWholeMetreOfTheExtent)
{
    struct Case {
        double radius;
        double rootOffset;
        int ticks;
    };
    const Case cases[] = {{5.0, 1.0, 6}, {5.0, 1.5, 6}, {5.0, 2.0, 7}, {0.4, 0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " offset " << c.rootOffset);
        RecordingCanvas canvas(1000, 1000, 30);
        const TreeGeometry d = drawing(c.radius, c.rootOffset, 10.0);
        drawMetreScale(canvas, d, screenMappingOf(d, PictureView{}), 0);
        EXPECT_EQ(ticksWhere(canvas, [](PixelPoint p, int cx, int) { return p.x > cx; }), c.ticks);
        EXPECT_EQ(ticksWhere(canvas, [](PixelPoint p, int cx, int) { return p.x < cx; }), c.ticks);
        EXPECT_EQ(ticksWhere(canvas, [](PixelPoint p, int, int cy) { return p.y < cy; }), c.ticks);
        EXPECT_EQ(ticksWhere(canvas, [](PixelPoint p, int, int cy) { return p.y > cy; }), c.ticks);
    }
}

TEST(MetreScale, TicksAndLabelsSitOnTheAxes)
{
    // 400 px high: font 10 points, ticks 5 px either side; 10 px per metre
    // with a 30-px label gives a label every 4 m.
    RecordingCanvas canvas(400, 400, 30);
    TreeGeometry d = drawing(5.0, 1.0, 10.0);
    d.radiusX2 = 9.0;
    drawMetreScale(canvas, d, screenMappingOf(d, PictureView{}), 0x00FF00);

    ASSERT_FALSE(canvas.lines.empty());
    const RecordedLine& firstEast = canvas.lines.front();
    EXPECT_EQ(firstEast.from, (PixelPoint{210, 195}));
    EXPECT_EQ(firstEast.to, (PixelPoint{210, 205}));
    EXPECT_EQ(firstEast.pen.color, 0x00FF00u);
    EXPECT_EQ(firstEast.pen.width, 2);

    struct Label {
        PixelPoint at;
        const char* text;
        TextAlign align;
    };
    const Label expected[] = {
        {{240, 205}, "4 m", TextAlign::Center},   // east
        {{160, 205}, "4 m", TextAlign::Center},   // west, the number without sign
        {{120, 205}, "8 m", TextAlign::Center},
        {{210, 150}, "4 m", TextAlign::Left},     // north: (cx + 10, y - 10)
        {{210, 230}, "4 m", TextAlign::Left},     // south
    };
    ASSERT_EQ(canvas.texts.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(canvas.texts[k].at, expected[k].at);
        EXPECT_EQ(canvas.texts[k].text, expected[k].text);
        EXPECT_EQ(canvas.texts[k].align, expected[k].align);
        EXPECT_EQ(canvas.texts[k].fontSize, 10);
    }
}

} // namespace
