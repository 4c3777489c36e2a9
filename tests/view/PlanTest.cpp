// The plan at scale: the sheet's layout and scales, the hatch lines, and the
// exactness of a PDF measured on a rendering of it (pdftoppm at 600 dpi).

#include "view/SheetLayout.h"
#include "view/SheetPainter.h"
#include "view/SheetPdf.h"

#include "geometry/RootZoneRules.h"
#include "geometry/TreeOutlines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A drawing whose only outline is a square of side metres around the trunk,
// as its root zone (a trimmed one, so no constructed outline comes in).
TreeDrawing squareDrawing(double side)
{
    TreeDrawing d;
    const double h = side / 2;
    d.rootPolygon = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    d.rootCut = true;
    d.radiusX1 = d.radiusX2 = d.radiusY1 = d.radiusY2 = h;
    d.pixelSize = 1.0;
    d.margin = 1.0;
    d.initialPoints = 36;
    return d;
}

} // namespace

TEST(SheetLayout, LargestScaleThatFits)
{
    const struct {
        double side;   // metres
        PaperSize paper;
        PaperOrientation orientation;
        std::optional<int> largest;
    } cases[] = {
        {8.0, PaperSize::A4, PaperOrientation::Portrait, 50},       // 160 mm in 190 x 245
        {10.0, PaperSize::A4, PaperOrientation::Portrait, 100},     // 200 mm at 1:50 is too wide
        {20.0, PaperSize::A3, PaperOrientation::Landscape, 100},    // 200 mm in 400 x 235
        {30.0, PaperSize::A3, PaperOrientation::Landscape, 200},    // 300 mm at 1:100 is too high
        {100.0, PaperSize::A4, PaperOrientation::Landscape, 1000},  // 100 mm
        {300.0, PaperSize::A4, PaperOrientation::Portrait, std::nullopt},
        {300.0, PaperSize::A0, PaperOrientation::Landscape, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " m on " << paperName(c.paper).toStdString());
        const TreeDrawing d = squareDrawing(c.side);
        std::optional<int> largest;
        const auto sheet = layOutPlan(d, c.paper, c.orientation, 0, true, &largest);
        EXPECT_EQ(largest, c.largest);
        ASSERT_EQ(sheet.has_value(), c.largest.has_value());
        if (!sheet)
            continue;
        EXPECT_EQ(sheet->scale, *c.largest);
        // A scale one step larger does not fit; the sheet says none then.
        const auto& scales = planScales();
        const auto at = std::find(scales.begin(), scales.end(), *c.largest);
        if (at != scales.begin()) {
            EXPECT_FALSE(layOutPlan(d, c.paper, c.orientation, *(at - 1), true).has_value());
        }
        // The drawing lies within its area, centred.
        const QPointF low = sheet->toSheet(-c.side / 2, -c.side / 2);
        const QPointF high = sheet->toSheet(c.side / 2, c.side / 2);
        EXPECT_TRUE(sheet->drawingArea.contains(QRectF(low, high).normalized()));
        EXPECT_NEAR(QRectF(low, high).center().x(), sheet->drawingArea.center().x(), 1e-9);
    }
}

TEST(SheetLayout, PapersAndTheirAreas)
{
    EXPECT_EQ(paperSizeMm(PaperSize::A4, PaperOrientation::Portrait), QSizeF(210, 297));
    EXPECT_EQ(paperSizeMm(PaperSize::A0, PaperOrientation::Landscape), QSizeF(1189, 841));
    EXPECT_EQ(paperFromName(QStringLiteral("a2")), PaperSize::A2);
    EXPECT_FALSE(paperFromName(QStringLiteral("A5")).has_value());
    for (PaperSize paper : {PaperSize::A4, PaperSize::A3, PaperSize::A2, PaperSize::A1, PaperSize::A0}) {
        for (PaperOrientation o : {PaperOrientation::Portrait, PaperOrientation::Landscape}) {
            const Sheet sheet = sheetAreas(paper, o);
            const QRectF paperRect(QPointF(0, 0), sheet.paperMm);
            for (const QRectF& area : {sheet.drawingArea, sheet.legendArea, sheet.northArea, sheet.titleArea})
                EXPECT_TRUE(paperRect.contains(area));
            EXPECT_FALSE(sheet.drawingArea.intersects(sheet.titleArea));
            EXPECT_LE(sheet.northArea.right(), sheet.titleArea.left() + 1e-9);
        }
    }
}

TEST(SheetPainter, HatchLinesStayInsideTheAreaAtTheirPeriod)
{
    // A square 10 mm wide whose corners touch diagonal hatch lines (which
    // give no line of no length there) and an area with a notch: every
    // hatch line's midpoint lies inside, and horizontal lines come every
    // period.
    const QPolygonF square(QRectF(2.0, 3.0, 10.0, 10.0));
    const QPolygonF notched{{0.3, 0.4}, {20.1, 0.4}, {20.1, 19.7}, {10.2, 6.1}, {0.3, 19.7}};
    for (const QPolygonF& polygon : {square, notched}) {
        for (std::uint8_t style = 0; style < 8; ++style) {
            SCOPED_TRACE(int(style));
            const std::vector<QLineF> lines = hatchLines(polygon, style, 2.5);
            EXPECT_EQ(lines.empty(), style == SolidFill || style == NoFill);
            for (const QLineF& l : lines)
                EXPECT_TRUE(polygon.containsPoint(l.center(), Qt::OddEvenFill));
        }
    }
    const std::vector<QLineF> rows = hatchLines(square, HorizontalHatch, 2.5);
    ASSERT_EQ(rows.size(), 4u);   // y = 5, 7.5, 10, 12.5
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].y1(), 5.0 + 2.5 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(std::fabs(rows[i].dx()), 10.0);
    }
    // The notch splits the lines above its tip in two.
    EXPECT_EQ(hatchLines(notched, HorizontalHatch, 2.5).size(), 2u + 2u * 5u);
}

// 10 m at 1:100 is 100 mm on the paper, 2362.2 pixels at 600 dpi; 20 m at
// 1:200 on A3 landscape is the same. Measured between the centres of the
// square's left and right outlines on a band of the rendered page.
TEST(SheetPdf, TenMetresAreOneHundredMillimetresAtOneToOneHundred)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const struct {
        double side;
        int scale;
        PaperSize paper;
        PaperOrientation orientation;
    } cases[] = {
        {10.0, 100, PaperSize::A4, PaperOrientation::Portrait},
        {20.0, 200, PaperSize::A3, PaperOrientation::Landscape},
    };
    AppSettings settings;
    settings.rootStyleColor = 0x000000;
    settings.rootStyleBrush = NoFill;
    settings.showGrid = false;
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        TreeDrawing d = squareDrawing(c.side);
        const auto sheet = layOutPlan(d, c.paper, c.orientation, c.scale, false);
        ASSERT_TRUE(sheet.has_value());
        SheetInput input;
        input.drawing = &d;
        input.settings = &settings;
        input.date = QDate(2026, 12, 15);
        const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
        QString error;
        ASSERT_TRUE(writePlanPdf(pdf, input, *sheet, &error)) << error.toStdString();

        // A band 40 pixels high across the square, 10 mm above its centre
        // (clear of the axis through the trunk).
        constexpr double dpi = 600.0;
        const double pxPerMm = dpi / 25.4;
        const QPointF row = sheet->toSheet(0.0, c.side / 4);
        const int top = static_cast<int>(row.y() * pxPerMm) - 20;
        const int width = static_cast<int>(sheet->paperMm.width() * pxPerMm);
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QString::number(top),
                                QStringLiteral("-W"), QString::number(width), QStringLiteral("-H"),
                                QStringLiteral("40"), pdf, dir.filePath(QStringLiteral("band"))});
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage band(dir.filePath(QStringLiteral("band-1.pgm")));
        ASSERT_FALSE(band.isNull());

        // Runs of dark pixels on the middle row, inside the drawing area.
        const int y = 20;
        std::vector<double> centres;
        const int from = static_cast<int>(sheet->drawingArea.left() * pxPerMm) + 40;
        const int to = static_cast<int>(sheet->drawingArea.right() * pxPerMm) - 40;
        for (int x = from; x < to;) {
            if (qGray(band.pixel(x, y)) >= 128) {
                ++x;
                continue;
            }
            double weight = 0, sum = 0;
            for (; x < to && qGray(band.pixel(x, y)) < 250; ++x) {
                const double ink = 255.0 - qGray(band.pixel(x, y));
                weight += ink;
                sum += ink * x;
            }
            centres.push_back(sum / weight);
        }
        // The square's two sides with the vertical axis between them.
        ASSERT_EQ(centres.size(), 3u);
        EXPECT_NEAR(centres[2] - centres[0], 2362.2, 3.0);
    }
}

namespace {

// The ink of an image painted with the plan, at 10 pixels per millimetre.
struct PaintedPlan {
    QImage image;
    Sheet sheet;
    static constexpr double pxPerMm = 10.0;

    // True when a dark pixel lies within 0.4 mm of the point `metres` from
    // the trunk in the direction of `degrees`.
    bool inkAt(double metres, double degrees) const
    {
        const double a = degrees * M_PI / 180.0;
        const QPointF mm = sheet.toSheet(metres * std::cos(a), metres * std::sin(a));
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = static_cast<int>(mm.x() * pxPerMm) + dx;
                const int y = static_cast<int>(mm.y() * pxPerMm) + dy;
                if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128)
                    return true;
            }
        return false;
    }
};

PaintedPlan paintedPlan(const TreeDrawing& d, const AppSettings& settings)
{
    const auto sheet = layOutPlan(d, PaperSize::A4, PaperOrientation::Portrait, 100, false);
    EXPECT_TRUE(sheet.has_value());
    QImage image(static_cast<int>(sheet->paperMm.width() * PaintedPlan::pxPerMm),
                 static_cast<int>(sheet->paperMm.height() * PaintedPlan::pxPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(PaintedPlan::pxPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(PaintedPlan::pxPerMm * 1000));
    image.fill(Qt::white);
    SheetInput input;
    input.drawing = &d;
    input.settings = &settings;
    input.date = QDate(2026, 12, 15);
    QPainter painter(&image);
    paintPlan(painter, input, *sheet);
    painter.end();
    return {image, *sheet};
}

} // namespace

// AS 4970: the structural root zone is drawn at scale as a dashed circle
// (most directions meet a dash at its radius), and only where there is one.
TEST(SheetPainter, StructuralRootZoneAtScale)
{
    TreeDrawing d;
    d.zoneRule = RootZoneRule::As4970;
    d.radiusX1 = d.radiusX2 = d.radiusY1 = d.radiusY2 = 4.0;
    d.radiusTrunk = 0.25;
    d.buttressDiameter = 0.5;   // SRZ 2.47 m
    d.initialPoints = 180;
    d.pixelSize = 1.0;
    d.margin = 1.25;
    buildTreeOutlines(d);
    AppSettings settings;
    settings.showGrid = false;
    settings.rootStyleBrush = NoFill;
    settings.crownStyleBrush = NoFill;
    settings.trunkStyleBrush = NoFill;
    const double srz = structuralRootZoneRadius(d);
    auto directionsWithInk = [&](const PaintedPlan& plan, double radius) {
        int count = 0;
        for (int deg = 10; deg < 360; deg += 4)
            if (deg % 90 > 8 && deg % 90 < 82 && plan.inkAt(radius, deg))
                ++count;
        return count;
    };
    const PaintedPlan with = paintedPlan(d, settings);
    EXPECT_GT(directionsWithInk(with, srz), 40);          // of 64 directions
    EXPECT_EQ(directionsWithInk(with, srz + 0.6), 0);     // nothing between it and the crown
    d.buttressDiameter = 0.0;
    EXPECT_EQ(directionsWithInk(paintedPlan(d, settings), srz), 0);
}
