#include "ViewTestSupport.h"

#include "geometry/ScreenMapping.h"
#include "view/NorthArrow.h"
#include "view/Scene.h"

#include <gtest/gtest.h>

namespace {

constexpr ColorRef white = 0xFFFFFF;
constexpr ColorRef black = 0x000000;
constexpr ColorRef red = 0x0000FF;

// A drawing without extent: no ticks, so that the probes below see only what
// they look for. Outlines are set by the tests in pixels.
struct SceneFixture {
    SceneFixture(double pixelSize, double zoom)
    {
        drawing.pixelSize = pixelSize;
        input.view.zoom = zoom;
        drawing.margin = 1.25;
        settings.showGrid = false;
        settings.showNorthArrow = false;
        input.drawing = &drawing;
        input.settings = &settings;
        // The pointer has left the picture, as after a mouse leave.
        input.overlay.lastMousePoint = {100000, 100000};
    }

    QImage paint(int width, int height)
    {
        QImage image = makePictureImage(width, height);
        reportEnabled = renderScene(image, input);
        return image;
    }

    TreeDrawing drawing;
    AppSettings settings;
    SceneInput input;
    bool reportEnabled = false;
};

TEST(Scene, BackgroundAndAxes)
{
    SceneFixture scene(1.0, 1.0);
    scene.settings.canvasColor = 0x123456;
    scene.settings.axesColor = 0x00AA00;
    const QImage image = scene.paint(201, 100);  // middle column 100, middle row 50

    EXPECT_EQ(pixelColor(image, 0, 0), 0x123456u);
    EXPECT_EQ(pixelColor(image, 200, 99), 0x123456u);
    // The 2-pixel axes take the column and row of the middle and the ones before.
    EXPECT_EQ(rowText(image, 10, 97, 103, 0x00AA00), "..##..");
    EXPECT_EQ(columnText(image, 10, 47, 53, 0x00AA00), "..##..");
    EXPECT_EQ(rowText(image, 50, 0, 201, 0x00AA00), std::string(201, '#'));
    EXPECT_EQ(columnText(image, 100, 0, 100, 0x00AA00), std::string(100, '#'));
}

// One grid line every 10 cm; the horizontal fine lines only while they are at
// least 2 pixels apart (PixelSize / Zoom <= 5), the vertical ones always.
TEST(Scene, GridLinesAtKnownScales)
{
    struct Case {
        double pixelSize;
        double zoom;
        bool horizontalFineLines;
    };
    const Case cases[] = {{5.0, 1.0, true}, {10.0, 2.0, true}, {1.0, 1.0, true},
                          {6.0, 1.0, false}, {10.0, 1.0, false}, {2.0, 0.25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "PixelSize " << c.pixelSize << " Zoom " << c.zoom);
        SceneFixture scene(c.pixelSize, c.zoom);
        scene.settings.showGrid = true;
        scene.settings.gridColor = 0x808080;
        const QImage image = scene.paint(400, 400);
        const double g = 10.0 * c.zoom / c.pixelSize;  // pixels between lines
        const int fine = 200 - int(roundHalfEven(g));
        const int metre = 200 - int(roundHalfEven(10 * g));
        // A full row but for the vertical axis in columns 199 and 200.
        const std::string fullRow = std::string(199, '#') + ".." + std::string(199, '#');

        // Rows 0..199 above the axis; the first fine line is one step above it.
        EXPECT_EQ(rowText(image, metre, 0, 400, 0x808080), fullRow);
        EXPECT_EQ(rowText(image, metre - 1, 0, 400, 0x808080), fullRow);
        const std::string fineRow = rowText(image, fine, 0, 400, 0x808080);
        if (c.horizontalFineLines) {
            EXPECT_EQ(fineRow.substr(0, 198), fullRow.substr(0, 198));
        } else {
            EXPECT_NE(fineRow.find('.'), std::string::npos);
        }
        // The first vertical fine line right of the axis runs the full height
        // (but for the axis row).
        const std::string column = columnText(image, 200 + int(roundHalfEven(g)), 0, 198, 0x808080);
        EXPECT_EQ(column, std::string(198, '#'));
    }
}

TEST(Scene, NoGridWhenSwitchedOff)
{
    SceneFixture scene(5.0, 1.0);
    const QImage image = scene.paint(400, 400);
    EXPECT_EQ(rowText(image, 198, 0, 198, white), std::string(198, '#'));
    EXPECT_EQ(rowText(image, 150, 0, 198, white), std::string(198, '#'));
}

TEST(Scene, NorthArrowIsAFilledBlackPolygon)
{
    SceneFixture scene(1.0, 1.0);
    scene.input.northArrowPoints = buildNorthArrow(100, PixelPoint{925, 693}, 0);
    scene.settings.showNorthArrow = true;
    const QImage shown = scene.paint(1000, 800);
    EXPECT_EQ(pixelColor(shown, 925, 700), black);   // the shaft
    EXPECT_EQ(pixelColor(shown, 915, 717), black);   // inside the head
    EXPECT_EQ(pixelColor(shown, 935, 717), white);   // the head is on the left only

    scene.settings.showNorthArrow = false;
    const QImage hidden = scene.paint(1000, 800);
    EXPECT_EQ(pixelColor(hidden, 925, 700), white);
}

PixelPolygon square(int left, int top, int size)
{
    return {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
}

// The outline in metres that the drawing's mapping paints at these pixels.
PolygonF worldOf(const TreeGeometry& drawing, const PixelPolygon& pixels)
{
    PolygonF world;
    for (const PixelPoint p : pixels)
        world.push_back(screenToWorld(screenMappingOf(drawing, PictureView{}), p));
    return world;
}

// Root zone, crown, trunk and damage areas are painted in this order, each
// over the ones before.
TEST(Scene, AreasArePaintedRootCrownTrunkDamage)
{
    SceneFixture scene(1.0, 1.0);
    AppSettings& s = scene.settings;
    s.rootStyleColor = 0x000011;
    s.crownStyleColor = 0x000022;
    s.trunkStyleColor = 0x000033;
    s.damageStyleColor = 0x000044;
    s.rootStyleBrush = s.crownStyleBrush = s.trunkStyleBrush = s.damageStyleBrush = SolidFill;
    TreeDrawing& d = scene.drawing;
    d.rootPolygon = worldOf(d, square(20, 20, 60));
    d.crownPolygon = worldOf(d, square(30, 30, 50));
    d.trunkPolygon = worldOf(d, square(40, 40, 40));
    d.damageAreas = {worldOf(d, square(50, 50, 30)), worldOf(d, square(60, 60, 20))};
    s.damageStyleColor = 0x000044;

    const QImage image = scene.paint(200, 200);
    EXPECT_EQ(pixelColor(image, 25, 25), 0x000011u);
    EXPECT_EQ(pixelColor(image, 35, 35), 0x000022u);
    EXPECT_EQ(pixelColor(image, 45, 45), 0x000033u);
    EXPECT_EQ(pixelColor(image, 55, 55), 0x000044u);
    EXPECT_EQ(pixelColor(image, 70, 70), 0x000044u);
    // All outlines are 2 pixels wide.
    EXPECT_EQ(rowText(image, 10, 17, 23, 0x000011), "......");
    EXPECT_EQ(rowText(image, 50, 17, 23, 0x000011), "..####");
    EXPECT_EQ(rowText(image, 25, 77, 83, 0x000011), "####..");
}

TEST(Scene, ReportIsAvailableOnceThereIsADamageArea)
{
    SceneFixture scene(1.0, 1.0);
    scene.paint(50, 50);
    EXPECT_FALSE(scene.reportEnabled);
    scene.drawing.damageAreas = {{{0, 0}, {1, 0}, {1, 1}}};
    scene.drawing.activeDamage = 0;
    scene.paint(50, 50);
    EXPECT_TRUE(scene.reportEnabled);
}

// Legend swatches in a 400-px-high picture: 5 x 5 pixels at x 5..9, their
// tops 40, 32, 25 and 17 pixels above the bottom edge.
TEST(Scene, LegendRowsFollowThePictureHeight)
{
    SceneFixture scene(1.0, 1.0);
    AppSettings& s = scene.settings;
    s.trunkStyleColor = 0x000011;
    s.crownStyleColor = 0x000022;
    s.rootStyleColor = 0x000033;
    s.damageStyleColor = 0x000044;
    s.rootStyleBrush = s.crownStyleBrush = s.trunkStyleBrush = s.damageStyleBrush = SolidFill;
    scene.input.legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                          QStringLiteral("Schadensfläche")};
    const QImage image = scene.paint(400, 400);

    std::string column;
    for (int y = 355; y < 392; ++y) {
        const ColorRef p = pixelColor(image, 7, y);
        column += p == 0x000011 ? 'T' : p == 0x000022 ? 'C' : p == 0x000033 ? 'R' : p == 0x000044 ? 'D' : '.';
    }
    //                  355  360  365  370  375  380  385  390
    EXPECT_EQ(column, ".....TTTTT...CCCCC..RRRRR...DDDDD....");
    EXPECT_EQ(rowText(image, 362, 3, 12, 0x000011), "..#####..");

    // Each name starts right of its swatch, at x = 15.
    bool textInk = false;
    for (int y = 358; y < 372 && !textInk; ++y)
        for (int x = 15; x < 60 && !textInk; ++x)
            textInk = pixelColor(image, x, y) == black;
    EXPECT_TRUE(textInk);
    for (int y = 350; y < 400; ++y)
        EXPECT_NE(pixelColor(image, 14, y), black) << y;
}

TEST(Scene, HatchedLegendSwatchHasAnOutline)
{
    SceneFixture scene(1.0, 1.0);
    scene.settings.trunkStyleColor = 0x0000AA;
    scene.settings.trunkStyleBrush = NoFill;
    const QImage image = scene.paint(800, 800);  // s = 10: swatch 10..19 x 720..729
    EXPECT_EQ(rowText(image, 720, 8, 22, 0x0000AA), "..##########..");
    EXPECT_EQ(rowText(image, 725, 8, 22, 0x0000AA), "..#........#..");
}

TEST(Scene, TinyPictureStillPaints)
{
    SceneFixture scene(1.0, 1.0);
    scene.settings.showGrid = true;
    scene.drawing.radiusX1 = scene.drawing.radiusY1 = 0.1;
    scene.input.legend = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const QImage image = scene.paint(30, 30);
    EXPECT_FALSE(image.isNull());

    QImage nothing;
    EXPECT_FALSE(renderScene(nothing, scene.input));
    EXPECT_TRUE(nothing.isNull());
}

// The overlay of a line under construction: handles (20,20) and (60,20), the
// pointer at (60,80) below the last one.
struct OverlayScene : SceneFixture {
    OverlayScene() : SceneFixture(1.0, 1.0)
    {
        input.overlay.handleCentres = {{20, 20}, {60, 20}};
        input.overlay.lastMousePoint = {60, 80};
        input.overlay.screenWidth = 1920;
        input.overlay.screenHeight = 1080;
    }
};

TEST(Scene, OverlayShowsLinePendingSegmentAndCross)
{
    OverlayScene scene;
    scene.input.overlay.lastMouseValid = true;
    const QImage image = scene.paint(200, 200);
    // The polyline leaves out its end pixel, where the pending segment starts.
    EXPECT_EQ(rowText(image, 20, 18, 62, black), ".." + std::string(41, '#') + ".");
    // Dotted pending segment, black while allowed.
    EXPECT_EQ(columnText(image, 60, 20, 30, black), "#.#.#.#.#.");
    // The red pointer cross, 3 pixels each way.
    EXPECT_EQ(rowText(image, 80, 55, 65, red), "..######..");
    EXPECT_EQ(columnText(image, 60, 75, 85, red), "..######..");
}

TEST(Scene, RefusedPendingSegmentIsRed)
{
    OverlayScene scene;
    scene.input.overlay.lastMouseValid = false;
    const QImage image = scene.paint(200, 200);
    EXPECT_EQ(columnText(image, 60, 20, 30, red), "#.#.#.#.#.");
    EXPECT_EQ(rowText(image, 20, 18, 62, black), ".." + std::string(40, '#') + "..");
}

TEST(Scene, PointerOutsideThePictureDrawsNoPendingSegment)
{
    OverlayScene scene;
    scene.input.overlay.lastMousePoint = {1920, 100};
    const QImage image = scene.paint(200, 200);
    EXPECT_EQ(rowText(image, 20, 18, 62, black), ".." + std::string(40, '#') + "..");
    EXPECT_EQ(columnText(image, 60, 21, 98, white), std::string(77, '#'));
}

TEST(Scene, ReportModeHasNoOverlay)
{
    OverlayScene scene;
    scene.input.reportMode = true;
    const QImage image = scene.paint(200, 200);
    EXPECT_EQ(rowText(image, 20, 0, 98, white), std::string(98, '#'));
    EXPECT_EQ(columnText(image, 60, 0, 98, white), std::string(98, '#'));
    EXPECT_EQ(rowText(image, 80, 0, 98, white), std::string(98, '#'));
}

} // namespace
