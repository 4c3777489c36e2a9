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
int CountAround(const QImage& image, TPoint p, int half, const std::function<bool(TColor)>& match)
{
    int count = 0;
    for (int y = p.Y - half; y <= p.Y + half; ++y)
        for (int x = p.X - half; x <= p.X + half; ++x)
            count += match(PixelColor(image, x, y));
    return count;
}

TEST(SamplePicture, DefaultStylesOnADrawingWithADamageArea)
{
    // A new drawing of a 5-m crown at 2 cm per pixel: 812 x 812 pixels.
    TTreeDrawing drawing;
    drawing.RadiusX1 = drawing.RadiusY1 = drawing.RadiusX2 = drawing.RadiusY2 = 5.0;
    drawing.RootOffset = NewDrawingDefaults::RootOffset;
    drawing.RadiusTrunk = NewDrawingDefaults::RadiusTrunk;
    drawing.Margin = NewDrawingDefaults::Margin;
    drawing.InitialPoints = NewDrawingDefaults::InitialPoints;
    drawing.PixelSize = 2.0;
    drawing.NorthArrow = 30;
    const TPictureSize size = PictureSize(drawing);
    ASSERT_EQ(size.Width, 812);
    const int width = int(size.Width);
    const int height = int(size.Height);
    SetOrigin(drawing, width, height);
    BuildTreeOutlines(drawing);

    // A trench cutting off the north-east of the root zone.
    AppendDamageSlot(drawing);
    ASSERT_TRUE(CutDamageArea(drawing, {{2.0, 7.5}, {5.0, 3.0}, {8.0, 2.0}}, drawing.RootPolygon, {}));

    const TAppSettings settings;  // the default colours and fill styles
    TSceneInput input;
    input.Drawing = &drawing;
    input.Settings = &settings;
    const int arrow = ArrowSize(drawing);
    input.NorthArrowPoints = BuildNorthArrow(arrow, ArrowAnchor(width, height, arrow), drawing.NorthArrow);
    input.Legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                    QStringLiteral("Schadensfläche")};
    input.Overlay.LastMousePoint = {100000, 100000};

    QImage image = MakePictureImage(width, height);
    EXPECT_TRUE(Draw16(image, input));

    QTemporaryDir temporary;
    const QString folder = qEnvironmentVariableIsSet("QUERCULA_SAMPLE_DIR")
                               ? qEnvironmentVariable("QUERCULA_SAMPLE_DIR")
                               : temporary.path();
    const QString path = QDir(folder).filePath(QStringLiteral("quercula_sample.png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    EXPECT_FALSE(QImage(path).isNull());

    auto at = [&](double x, double y) { return WorldToScreen(drawing, TPointDouble{x, y}); };
    auto is = [](TColor c) { return [c](TColor p) { return p == c; }; };
    // The root zone between crown and root outline in the south-west: black
    // slashes over white and the silver grid, which show through.
    const TPoint rootRing = at(-4.2, -4.2);
    EXPECT_GT(CountAround(image, rootRing, 8, is(settings.RootStyleColor)), 10);
    EXPECT_GT(CountAround(image, rootRing, 8, is(settings.CanvasColor)), 100);
    EXPECT_GT(CountAround(image, rootRing, 8, is(settings.GridColor)), 10);
    // The crown outline crosses the west axis at 5 m.
    EXPECT_GT(CountAround(image, at(-5.0, 0.5), 3, is(settings.CrownStyleColor)), 0);
    EXPECT_EQ(CountAround(image, at(-3.0, 2.0), 6, is(settings.CrownStyleColor)), 0);  // unfilled
    // Trunk and damage area with their hatches.
    EXPECT_GT(CountAround(image, at(0.2, 0.2), 6, is(settings.TrunkStyleColor)), 5);
    EXPECT_GT(CountAround(image, at(4.4, 4.4), 8, is(settings.DamageStyleColor)), 20);
    EXPECT_EQ(CountAround(image, at(-5.0, -5.0), 8, is(settings.DamageStyleColor)), 0);
    // North arrow in the lower right corner.
    EXPECT_GT(CountAround(image, ArrowAnchor(width, height, arrow), 4, is(0x000000)), 10);
}

} // namespace
