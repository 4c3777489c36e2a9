// Paints a complete drawing with a damage area in the default styles and
// writes it as a PNG for a person to look at: into the folder named by
// QUERCULA_SAMPLE_DIR when set, otherwise into a temporary folder.

#include "ViewTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "view/NorthArrow.h"
#include "view/Scene.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace {

// Counts the pixels of a square of the given half size around p that satisfy `match`.
int countAround(const QImage& image, PixelPoint p, int half, const std::function<bool(ColorRef)>& match)
{
    int count = 0;
    for (int y = p.y - half; y <= p.y + half; ++y)
        for (int x = p.x - half; x <= p.x + half; ++x)
            count += match(pixelColor(image, x, y));
    return count;
}

TEST(SamplePicture, DefaultStylesOnADrawingWithADamageArea)
{
    // A new drawing of a 5-m crown at 2 cm per pixel: 812 x 812 pixels.
    TreeDrawing drawing;
    drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 5.0;
    drawing.rootOffset = NewDrawingDefaults::rootOffset;
    drawing.radiusTrunk = NewDrawingDefaults::radiusTrunk;
    drawing.margin = NewDrawingDefaults::margin;
    drawing.initialPoints = NewDrawingDefaults::initialPoints;
    drawing.pixelSize = 2.0;
    drawing.northArrow = 30;
    const PictureSize size = pictureSize(drawing, 1.0);
    ASSERT_EQ(size.width, 812);
    const int width = int(size.width);
    const int height = int(size.height);
    PictureView view;
    setOrigin(view, width, height);
    buildTreeOutlines(drawing);

    // A trench cutting off the north-east of the root zone.
    appendDamageSlot(drawing);
    ASSERT_TRUE(cutDamageArea(drawing, {{2.0, 7.5}, {5.0, 3.0}, {8.0, 2.0}}, drawing.rootPolygon, {}));

    const AppSettings settings;  // the default colours and fill styles
    SceneInput input;
    input.drawing = &drawing;
    input.settings = &settings;
    input.view = view;
    const int arrow = arrowSize(drawing, view.zoom);
    input.northArrowPoints = buildNorthArrow(arrow, arrowAnchor(width, height, arrow), drawing.northArrow);
    input.legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                    QStringLiteral("Schadensfläche")};
    input.overlay.lastMousePoint = {100000, 100000};

    QImage image = makePictureImage(width, height);
    EXPECT_TRUE(renderScene(image, input));

    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsSet("QUERCULA_SAMPLE_DIR")
                               ? qEnvironmentVariable("QUERCULA_SAMPLE_DIR")
                               : temporary.path();
    const QString path = QDir(folder).filePath(QStringLiteral("quercula_sample.png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_FALSE(QImage(path).isNull());

    auto at = [&](double x, double y) { return worldToScreen(screenMappingOf(drawing, view), PointF{x, y}); };
    auto is = [](ColorRef c) { return [c](ColorRef p) { return p == c; }; };
    // The root zone between crown and root outline in the south-west: black
    // slashes over white and the silver grid, which show through.
    const PixelPoint rootRing = at(-4.2, -4.2);
    EXPECT_GT(countAround(image, rootRing, 8, is(settings.rootStyleColor)), 10);
    EXPECT_GT(countAround(image, rootRing, 8, is(settings.canvasColor)), 100);
    EXPECT_GT(countAround(image, rootRing, 8, is(settings.gridColor)), 10);
    // The crown outline crosses the west axis at 5 m.
    EXPECT_GT(countAround(image, at(-5.0, 0.5), 3, is(settings.crownStyleColor)), 0);
    EXPECT_EQ(countAround(image, at(-3.0, 2.0), 6, is(settings.crownStyleColor)), 0);  // unfilled
    // Trunk and damage area with their hatches.
    EXPECT_GT(countAround(image, at(0.2, 0.2), 6, is(settings.trunkStyleColor)), 5);
    EXPECT_GT(countAround(image, at(4.4, 4.4), 8, is(settings.damageStyleColor)), 20);
    EXPECT_EQ(countAround(image, at(-5.0, -5.0), 8, is(settings.damageStyleColor)), 0);
    // North arrow in the lower right corner.
    EXPECT_GT(countAround(image, arrowAnchor(width, height, arrow), 4, is(0x000000)), 10);
}

} // namespace
