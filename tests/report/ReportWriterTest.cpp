// Writing the report files of a drawing: the report picture's size rule, the
// two files next to the drawing, and a folder that cannot be written.

#include "report/ReportWriter.h"

#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A drawing whose picture at zoom 1.0 is (200 * rx) x (200 * ry) pixels:
// 1 cm per pixel, no root margin, no picture margin.
TreeDrawing drawingOfPicture(double rx, double ry)
{
    TreeDrawing drawing;
    drawing.radiusX1 = drawing.radiusX2 = rx;
    drawing.radiusY1 = drawing.radiusY2 = ry;
    drawing.rootOffset = 0;
    drawing.radiusTrunk = 0.5;
    drawing.pixelSize = 1;
    drawing.margin = 1;
    drawing.initialPoints = 36;
    buildTreeOutlines(drawing);
    drawing.damageAreas = {{{0, 0}, {1, 0}, {1, 1}}};
    drawing.activeDamage = 0;
    return drawing;
}

TEST(ReportPicture, WidthOf1024OrHeightOf768WhateverTheViewZoom)
{
    struct Case {
        double rx, ry, zoom;
        QSize picture;
    };
    const Case cases[] = {
        {7, 5, 1.0, {1024, 731}},   // 1400 x 1000
        {5, 7, 1.0, {549, 768}},    // 1000 x 1400
        {7, 5, 2.0, {1024, 731}},   // the same drawing shown at 200 %
        {2, 2, 0.5, {768, 768}},    // 400 x 400 at 50 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << " x " << c.ry << " at " << c.zoom);
        TreeDrawing drawing = drawingOfPicture(c.rx, c.ry);
        drawing.zoom = c.zoom;
        const TreeDrawing before = drawing;
        AppSettings settings;
        EXPECT_EQ(makeReportPicture(drawing, settings).size(), c.picture);
        // The drawing as shown is left alone.
        EXPECT_EQ(drawing.zoom, before.zoom);
        EXPECT_EQ(drawing.crownPixels, before.crownPixels);
        EXPECT_TRUE(settings.showGrid);
    }
}

TEST(ReportPicture, NoGridEvenWhenTheViewShowsIt)
{
    const TreeDrawing drawing = drawingOfPicture(2, 2);
    AppSettings settings;
    settings.showGrid = true;
    settings.gridColor = 0x00FF00;  // a colour nothing else uses
    const QImage picture = makeReportPicture(drawing, settings);
    ASSERT_FALSE(picture.isNull());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_NE(picture.pixel(x, y) & 0xFFFFFF, 0x00FF00u) << x << "," << y;
}

TEST(WriteReport, WritesPictureAndPageNextToTheDrawing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawingFile = dir.filePath(QStringLiteral("Eiche 12.qlf"));
    const ReportOutcome outcome = writeReport(drawingOfPicture(2, 2), AppSettings(), drawingFile);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.paths.bitmap, dir.filePath(QStringLiteral("Eiche 12.bmp")));
    EXPECT_EQ(outcome.paths.html, dir.filePath(QStringLiteral("Eiche 12.html")));
    EXPECT_EQ(QImage(outcome.paths.bitmap).size(), QSize(768, 768));
    QFile page(outcome.paths.html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("<IMG SRC=\"file://" + QFile::encodeName(outcome.paths.bitmap) + "\" width=\"59%\">"));
}

TEST(WriteReport, UnwritableFolderNamesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawingFile = dir.filePath(QStringLiteral("missing/tree.qlf"));
    const ReportOutcome outcome = writeReport(drawingOfPicture(2, 2), AppSettings(), drawingFile);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("In ") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("missing/tree.bmp")))))
        << outcome.error.toStdString();
    EXPECT_FALSE(QFile::exists(outcome.paths.html));
}

}  // namespace
