// What the zone rules change in the picture: the legend's name of the root
// zone, the structural root zone's dashed circle and its legend row; and
// that a drawing of the default rule paints as it always did.

#include "RecordingCanvas.h"
#include "ViewTestSupport.h"

#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "view/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A crown of 4 m, a stem of 50 cm (RPA and TPZ 6 m), a buttress of 50 cm
// (SRZ 2.47 m), at 2 cm per pixel: 50 pixels per metre.
struct ZoneScene {
    explicit ZoneScene(RootZoneRule rule)
    {
        drawing.zoneRule = rule;
        drawing.radiusX1 = drawing.radiusX2 = drawing.radiusY1 = drawing.radiusY2 = 4.0;
        drawing.rootOffset = 1.5;
        drawing.radiusTrunk = 0.25;
        drawing.buttressDiameter = 0.5;
        drawing.initialPoints = 180;
        drawing.pixelSize = 2.0;
        drawing.margin = 1.25;
        rebuild();
        settings.showGrid = false;
        input.drawing = &drawing;
        input.settings = &settings;
        input.legend = {QStringLiteral("Stamm"), QStringLiteral("Krone"), QStringLiteral("Wurzel"),
                        QStringLiteral("Schadensfläche")};
        input.overlay.lastMousePoint = {100000, 100000};
    }

    void rebuild()
    {
        const PictureSize size = pictureSize(drawing, input.view.zoom);
        width = static_cast<int>(size.width);
        height = static_cast<int>(size.height);
        setOrigin(input.view, width, height);
        buildTreeOutlines(drawing);
    }

    RecordingCanvas record()
    {
        RecordingCanvas canvas(width, height, 30);
        paintScene(canvas, input);
        return canvas;
    }

    QImage paint()
    {
        QImage image = makePictureImage(width, height);
        renderScene(image, input);
        return image;
    }

    TreeDrawing drawing;
    AppSettings settings;
    SceneInput input;
    int width = 0;
    int height = 0;
};

QStringList textsOf(const RecordingCanvas& canvas)
{
    QStringList texts;
    for (const RecordedText& t : canvas.texts)
        texts << t.text;
    return texts;
}

TEST(ZoneScene, LegendNamesTheZoneOfTheRule)
{
    struct Case {
        RootZoneRule rule;
        const char* zone;
        bool srzRow;
    };
    const Case cases[] = {
        {RootZoneRule::CrownMargin, "Wurzel", false},
        {RootZoneRule::Bs5837, "Wurzelschutzfläche (RPA)", false},
        {RootZoneRule::As4970, "Baumschutzzone (TPZ)", true},
        {RootZoneRule::As4970Of2025, "Baumschutzzone (TPZ) = rechnerische Wurzelzone (NRZ)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneScene scene(c.rule);
        const QStringList texts = textsOf(scene.record());
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.zone)));
        EXPECT_EQ(texts.contains(QStringLiteral("Wurzel")), c.rule == RootZoneRule::CrownMargin);
        EXPECT_EQ(texts.contains(QStringLiteral("Strukturwurzelzone (SRZ)")), c.srzRow);
    }
    // The expert's own TPZ names the NRZ it was determined from.
    ZoneScene scene(RootZoneRule::As4970Of2025);
    scene.drawing.tpzRadius = 5.0;
    scene.rebuild();
    const QStringList texts = textsOf(scene.record());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Baumschutzzone (TPZ), festgelegt aus der NRZ mit 6"));
    })) << texts.join(QStringLiteral(" | ")).toStdString();
}

TEST(ZoneScene, StructuralRootZoneIsADashedCircle)
{
    ZoneScene scene(RootZoneRule::As4970);
    const RecordingCanvas canvas = scene.record();
    const PixelPoint centre{scene.input.view.originX, scene.input.view.originY};
    // 2.4735 m at 50 pixels per metre, in whole pixels as the outlines are.
    const double radius = worldToScreen(screenMappingOf(scene.drawing, scene.input.view), PointF{as4970StructuralRootZoneRadius(0.5), 0.0}).x - centre.x;
    EXPECT_EQ(radius, 124.0);

    // The circle's chords: black, 2 pixels wide, on the circle; the scale's
    // ticks and the legend's dashes lie elsewhere.
    int chords = 0;
    int dashes = 0;
    PixelPoint previousEnd{-1, -1};
    for (const RecordedLine& line : canvas.lines) {
        auto distance = [&](PixelPoint p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
        if (line.pen.color != 0x000000 || std::fabs(distance(line.from) - radius) > 1.0)
            continue;
        EXPECT_EQ(line.pen.width, 2);
        EXPECT_NEAR(distance(line.to), radius, 1.0);
        ++chords;
        if (!(line.from == previousEnd))
            ++dashes;
        previousEnd = line.to;
    }
    // Dashes of about 8 pixels, 14 pixels apart: 2 pi 124 / 14 = 55.7.
    EXPECT_EQ(dashes, 55);
    EXPECT_GE(chords, dashes);

    // Without the diameter above the root buttress: no circle, no legend row.
    scene.drawing.buttressDiameter = 0.0;
    const RecordingCanvas without = scene.record();
    EXPECT_LT(without.lines.size(), canvas.lines.size());
    EXPECT_FALSE(textsOf(without).contains(QStringLiteral("Strukturwurzelzone (SRZ)")));
}

// The standards' measurements do nothing to a drawing of the default rule;
// choosing a standard changes its picture.
TEST(ZoneScene, DefaultRulePictureIgnoresTheStandardsValues)
{
    ZoneScene plain(RootZoneRule::CrownMargin);
    plain.drawing.buttressDiameter = 0.0;
    plain.rebuild();
    const QImage before = plain.paint();

    ZoneScene withValues(RootZoneRule::CrownMargin);
    withValues.drawing.stemDiameters = {0.3, 0.4};
    withValues.rebuild();
    EXPECT_EQ(withValues.paint(), before);

    ZoneScene rpa(RootZoneRule::Bs5837);
    EXPECT_NE(rpa.paint(), before);
}

} // namespace
