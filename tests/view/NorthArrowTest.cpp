#include "view/NorthArrow.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<PixelPoint>;

TEST(NorthArrow, PointsOfTheDocumentedArrows)
{
    struct Case {
        const char* name;
        int size;
        PixelPoint anchor;
        int degrees;
        Points expected;  // tail, tip, barb, notch
    };
    const Case cases[] = {
        {"size 100 pointing north", 100, {925, 693}, 0, {{925, 743}, {925, 643}, {900, 718}, {925, 718}}},
        // 7 div 2 = 3 and 7 div 4 = 1.
        {"odd size 7", 7, {0, 0}, 0, {{0, 3}, {0, -3}, {-1, 1}, {0, 1}}},
        // Tip to the east, barb on the north side of the shaft.
        {"turned 90 degrees", 100, {500, 500}, 90, {{450, 500}, {550, 500}, {475, 475}, {475, 500}}},
        {"size 1", 1, {10, 10}, 0, {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildNorthArrow(c.size, c.anchor, c.degrees), c.expected);
    }
}

TEST(NorthArrow, TurnsClockwise)
{
    const PixelPoint anchor{500, 500};
    // 180: tip down, barb on the right of the shaft (seen on the picture).
    const Points south = buildNorthArrow(100, anchor, 180);
    EXPECT_EQ(south[0], (PixelPoint{500, 450}));
    EXPECT_EQ(south[1], (PixelPoint{500, 550}));
    EXPECT_GT(south[2].x, 500);
    // 30: the tip lies up and to the right.
    const Points turned = buildNorthArrow(100, anchor, 30);
    EXPECT_GT(turned[1].x, 500);
    EXPECT_LT(turned[1].y, 500);
    EXPECT_GT(turned[1].x - 500, 0);
    EXPECT_LT(turned[1].x - 500, 500 - turned[1].y);
}

TEST(NorthArrow, SizeAndAnchorFollowTheScale)
{
    TreeGeometry drawing;
    drawing.pixelSize = 1.0;
    drawing.margin = 1.25;
    EXPECT_EQ(arrowSize(drawing, 1.0), 125);
    drawing.pixelSize = 3.0;  // 41.67 is truncated
    EXPECT_EQ(arrowSize(drawing, 1.0), 41);
    EXPECT_EQ(arrowSize(drawing, 4.0), 166);

    EXPECT_EQ(arrowAnchor(1000, 800, 100), (PixelPoint{925, 725}));
    EXPECT_EQ(arrowAnchor(1000, 800, 41), (PixelPoint{970, 770}));  // Trunc(30.75) = 30
}

} // namespace
