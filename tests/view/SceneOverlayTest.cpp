// The overlay painted over a piece of the finished scene must give the very
// pixels the one-pass renderScene gives, and its region must hold every pixel
// it paints: otherwise the window would show seams or leave stale pixels.

#include "ViewTestSupport.h"

#include "geometry/ScreenMapping.h"
#include "view/Scene.h"
#include "view/SceneOverlay.h"

#include <gtest/gtest.h>

namespace {

struct OverlayCase {
    const char* name;
    SceneOverlay overlay;
};

// A 300 x 200 picture. The lines run steep, flat, diagonal, and off the
// picture's edge; the pointer sits inside, on the border or far away.
std::vector<OverlayCase> overlayCases()
{
    auto overlay = [](PixelPolygon handles, PixelPoint mouse, bool valid) {
        SceneOverlay o;
        o.handleCentres = std::move(handles);
        o.lastMousePoint = mouse;
        o.lastMouseValid = valid;
        o.screenWidth = 1920;
        o.screenHeight = 1080;
        return o;
    };
    return {
        {"pointer only", overlay({}, {150, 100}, true)},
        {"allowed segment", overlay({{20, 30}}, {283, 171}, true)},
        {"refused segment", overlay({{20, 30}, {40, 190}}, {33, 5}, false)},
        {"polyline leaving the picture", overlay({{-50, 10}, {120, 90}, {350, 60}, {200, 250}}, {0, 199}, true)},
        {"pointer left the picture", overlay({{10, 10}, {290, 190}}, {3840, 2160}, true)},
    };
}

SceneInput sceneInput(const TreeDrawing& drawing, const AppSettings& settings)
{
    SceneInput input;
    input.drawing = &drawing;
    input.settings = &settings;
    return input;
}

TreeDrawing gridDrawing()
{
    TreeDrawing drawing;
    drawing.pixelSize = 5.0;
    drawing.margin = 1.25;
    // The zone at the picture points (60, 40), (240, 50), (220, 170), (70, 160).
    for (const PixelPoint p : PixelPolygon{{60, 40}, {240, 50}, {220, 170}, {70, 160}})
        drawing.rootPolygon.push_back(screenToWorld(screenMappingOf(drawing, PictureView{}), p));
    return drawing;
}

TEST(SceneOverlay, PaintedOverPiecesOfTheSceneGivesTheOnePassPicture)
{
    const TreeDrawing drawing = gridDrawing();
    const AppSettings settings;
    // Pieces of every shape: the whole picture, a band, a small square,
    // one reaching over the corner.
    const QRect pieces[] = {{0, 0, 300, 200}, {0, 64, 300, 32}, {17, 23, 9, 9}, {250, 150, 50, 50}};
    for (const OverlayCase& c : overlayCases()) {
        SCOPED_TRACE(c.name);
        SceneInput input = sceneInput(drawing, settings);
        input.overlay = c.overlay;
        QImage onePass = makePictureImage(300, 200);
        renderScene(onePass, input);
        QImage scene = makePictureImage(300, 200);
        renderStaticScene(scene, input);

        for (const QRect& piece : pieces) {
            QImage part = scene.copy(piece);
            paintOverlay(part, PixelPoint{piece.x(), piece.y()}, c.overlay);
            EXPECT_EQ(part, onePass.copy(piece)) << piece.x() << "," << piece.y();
        }
    }
}

TEST(SceneOverlay, RegionHoldsEveryPixelItPaints)
{
    for (const OverlayCase& c : overlayCases()) {
        SCOPED_TRACE(c.name);
        QImage blank = filledImage(300, 200, 0xFFFFFF);
        QImage painted = blank;
        paintOverlay(painted, PixelPoint{0, 0}, c.overlay);
        const QRegion region = overlayLineRegion(c.overlay) + overlayPointerRegion(c.overlay);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (painted.pixel(x, y) != blank.pixel(x, y)) {
                    ASSERT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
                }
            }
        }
    }
}

// A chain of small rectangles along the line, not its bounding box.
TEST(SceneOverlay, LongLineIsCoveredByAThinChain)
{
    SceneOverlay overlay;
    overlay.handleCentres = {{0, 0}, {1000, 1000}};
    overlay.lastMousePoint = {5000, 5000};
    const QRegion region = overlayLineRegion(overlay);
    EXPECT_TRUE(region.contains(QPoint(500, 500)));
    EXPECT_FALSE(region.contains(QPoint(900, 100)));
    EXPECT_FALSE(region.contains(QPoint(100, 900)));
}

} // namespace
