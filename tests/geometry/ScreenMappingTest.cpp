// Metres to pixels and back, and the picture size rule.

#include "GeometryTestSupport.h"

#include "geometry/ScreenMapping.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

namespace {

ScreenMapping mapping(double pixelSize, double zoom, int originX, int originY)
{
    return ScreenMapping{pixelSize, zoom, originX, originY};
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-3.5, -4}, {812.5, 812}, {813.5, 814},
        {2.4999999999999996, 2}, {2.5000000000000004, 3}, {-0.4, 0}, {7.0, 7},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(RoundHalfEven, IndependentOfTheCurrentRoundingMode)
{
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    const double r = roundHalfEven(2.5);
    const int during = std::fegetround();
    std::fesetround(saved);
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(during, FE_UPWARD) << "the caller's mode is restored";
}

TEST(WorldToScreen, WorkedExamples)
{
    struct Case {
        const char* name;
        ScreenMapping m;
        PointF world;
        PixelPoint pixel;
    };
    const Case cases[] = {
        {"1 cm per pixel", mapping(1, 1, 300, 200), {1, 1}, {400, 100}},
        {"1 cm per pixel at 50 %", mapping(1, 0.5, 300, 200), {1, 1}, {350, 150}},
        {"5 px/m, 2.5 rounds down", mapping(20, 1, 0, 0), {0.5, -0.5}, {2, 2}},
        {"5 px/m, 7.5 rounds up", mapping(20, 1, 0, 0), {1.5, -1.5}, {8, 8}},
        {"negative halves", mapping(20, 1, 10, 10), {-0.5, 0.5}, {8, 8}},
        {"origin", mapping(3, 2, 50, 60), {0, 0}, {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(worldToScreen(c.m, c.world), c.pixel);
    }
}

TEST(WorldToScreen, FailedCoordinateIsTheOriginsOwn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ScreenMapping m;
        PointF world;
        PixelPoint pixel;
    };
    const Case cases[] = {
        {"pixel size 0", mapping(0, 1, 30, 40), {1, 2}, {30, 40}},
        {"x not a number, y still computed", mapping(1, 1, 30, 40), {nan, 1}, {30, -60}},
        {"y infinite, x still computed", mapping(1, 1, 30, 40), {1, inf}, {130, 40}},
        {"beyond 64 bits", mapping(1, 1, 30, 40), {1e300, -1e300}, {30, 40}},
        {"beyond the 32-bit pixel range", mapping(1, 1, 30, 40), {3e7, 1}, {30, -60}},
        {"sum beyond 32 bits", mapping(1, 1, 2147483000, 0), {10, 0}, {2147483000, 0}},
        {"control: large but representable", mapping(1, 1, 0, 0), {2e7, -2e7}, {2000000000, 2000000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(worldToScreen(c.m, c.world), c.pixel);
    }
}

TEST(WorldToScreen, DrawingInAViewMapsAtItsPixelSizeAndTheViewsValues)
{
    TreeGeometry d;
    d.pixelSize = 2;
    const ScreenMapping m = screenMappingOf(d, PictureView{1.5, 7, 9});
    EXPECT_EQ(worldToScreen(m, {1, 1}), (PixelPoint{7 + 75, 9 - 75}));
    expectPointNear(screenToWorld(m, {7 + 75, 9 - 75}), {1, 1}, 1e-15);
}

TEST(ScreenToWorld, DirectionsAndNoRounding)
{
    const ScreenMapping m = mapping(20, 1, 100, 100);
    const PointF p = screenToWorld(m, {99, 97});
    EXPECT_DOUBLE_EQ(p.x, -0.2) << "left of the origin column is negative x";
    EXPECT_DOUBLE_EQ(p.y, 0.6) << "above the origin row is positive y";
}

TEST(ScreenMapping, RoundTripWithinHalfAPixel)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-40, 40);
    const double pixelSizes[] = {0.5, 1, 2, 3.7, 10};
    const double zooms[] = {0.5, 0.75, 1, 1.5, 2, 3, 4};
    for (double pixelSize : pixelSizes)
        for (double zoom : zooms) {
            const ScreenMapping m = mapping(pixelSize, zoom, 513, 287);
            const double halfPixel = 0.5 * pixelSize / (100 * zoom);
            for (int k = 0; k < 50; ++k) {
                const PointF p{coordinate(random), coordinate(random)};
                const PointF back = screenToWorld(m, worldToScreen(m, p));
                ASSERT_LE(std::fabs(back.x - p.x), halfPixel * (1 + 1e-12)) << pixelSize << " " << zoom;
                ASSERT_LE(std::fabs(back.y - p.y), halfPixel * (1 + 1e-12)) << pixelSize << " " << zoom;
            }
        }
}

TEST(PictureSize, WorkedExamples)
{
    struct Case {
        const char* name;
        double x1, x2, y1, y2, rootOffset, margin, pixelSize, zoom;
        std::int64_t width, height;
    };
    const Case cases[] = {
        {"radii 5/3/2/2", 5, 3, 2, 2, 1, 1.25, 2, 1, 750, 375},
        {"radii 5/3/2/2 at 200 %", 5, 3, 2, 2, 1, 1.25, 2, 2, 1500, 750},
        {"812.5 rounds to 812", 5, 3, 5, 3, 1.5, 1.25, 2, 1, 812, 812},
        {"813.5 rounds to 814", 406, 0, 406, 0, 0.75, 1, 100, 1, 814, 814},
        {"larger extent of each axis", 1, 4, 3, 2, 0, 1, 100, 1, 8, 6},
        {"pixel size 0 gives no size", 1, 1, 1, 1, 0, 1, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGeometry d;
        d.radiusX1 = c.x1;
        d.radiusX2 = c.x2;
        d.radiusY1 = c.y1;
        d.radiusY2 = c.y2;
        d.rootOffset = c.rootOffset;
        d.margin = c.margin;
        d.pixelSize = c.pixelSize;
        const PictureSize size = pictureSize(d, c.zoom);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(PictureSize, OriginIsTheIntegerHalf)
{
    const std::pair<int, int> cases[] = {{812, 406}, {813, 406}, {101, 50}, {750, 375}, {375, 187}, {0, 0}};
    for (auto [size, origin] : cases) {
        PictureView view;
        setOrigin(view, size, size + 1);
        EXPECT_EQ(view.originX, origin) << size;
        EXPECT_EQ(view.originY, (size + 1) / 2) << size;
    }
}

TEST(PictureSize, PixelCopiesFollowTheWorldOutlines)
{
    TreeGeometry d;
    d.pixelSize = 2;
    d.crownPolygon = polygonOf({1, 0, 0, 1});
    d.trunkPolygon = polygonOf({0.5, 0});
    d.rootPolygon = polygonOf({2, 0, 0, 2, -2, 0});
    d.damageAreas = {polygonOf({1, 1, 2, 1, 2, 2}), {}};
    const PixelCopies pixels = pixelCopiesOf(d, screenMappingOf(d, PictureView{2, 100, 100}));
    EXPECT_EQ(pixels.crownPixels, (PixelPolygon{{200, 100}, {100, 0}}));
    EXPECT_EQ(pixels.trunkPixels, (PixelPolygon{{150, 100}}));
    EXPECT_EQ(pixels.rootPixels.size(), 3u);
    ASSERT_EQ(pixels.damagePixels.size(), 2u);
    EXPECT_EQ(pixels.damagePixels[0][2], (PixelPoint{300, -100}));
    EXPECT_TRUE(pixels.damagePixels[1].empty());
}

} // namespace
