// Writing the report files of a drawing: the report picture's size rule, the
// two files next to the drawing, a folder that cannot be written, names that
// are no regular files or the drawing itself, drawings whose damage areas
// give impossible figures, and a logo that cannot be shown.

#include "../support/WriteTargetCases.h"

#include "report/ReportWriter.h"

#include "geometry/DamageList.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "lng/DecimalSeparator.h"
#include "lng/Lng.h"
#include "model/DrawingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <iostream>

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
        const TreeDrawing before = drawing;
        AppSettings settings;
        EXPECT_EQ(makeReportPicture(drawing, settings, nullptr, nullptr, nullptr, c.zoom).size(), c.picture);
        // The drawing as shown is left alone.
        const ScreenMapping shown = screenMappingOf(drawing, PictureView{c.zoom, 0, 0});
        EXPECT_EQ(pixelCopiesOf(drawing, shown).crownPixels, pixelCopiesOf(before, shown).crownPixels);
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

// Picture and page are replaced together: a report whose page cannot be
// put in place leaves the earlier picture too, so the page never shows
// another run's picture (a kill on the way did that). Here the page's
// temporary name is one character too long for the folder (NAME_MAX 255),
// the picture's is not. No temporary file stays behind.
TEST(WriteReport, PictureAndPageAreReplacedTogether)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawingFile = dir.filePath(QString(244, QLatin1Char('b')) + QStringLiteral(".qlf"));
    const ReportOutcome first = writeReport(drawingOfPicture(2, 2), AppSettings(), drawingFile);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    QFile bitmap(first.paths.bitmap);
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QByteArray picture = bitmap.readAll();
    bitmap.close();
    QFile html(first.paths.html);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    html.close();

    const ReportOutcome second = writeReport(drawingOfPicture(3, 2), AppSettings(), drawingFile);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.failure, ReportFailure::NotWritable);
    EXPECT_TRUE(second.error.contains(QDir::toNativeSeparators(second.paths.html))) << second.error.toStdString();
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bitmap.readAll() == picture) << "the picture was replaced without its page";
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll() == page);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A name of the usual length: replaced, the page naming the new
    // picture's size, and nothing else left in the folder.
    const QString oak = dir.filePath(QStringLiteral("oak.qlf"));
    ASSERT_TRUE(writeReport(drawingOfPicture(2, 2), AppSettings(), oak).ok);
    const ReportOutcome again = writeReport(drawingOfPicture(3, 2), AppSettings(), oak);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(QImage(again.paths.bitmap).size(), QSize(1024, 683));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// The messages are compared in German.
void useGerman()
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Guards the fault: the report replaced X.bmp or X.html linked to a device
// with a regular file (as root, /dev/null). Each of the two names is put
// through every kind; a refused one leaves the folder as it was, the other
// report file included.
TEST(WriteReport, OverEveryKindOfName)
{
    useGerman();
    for (const char* suffix : {".html", ".bmp"}) {
        for (const WriteTargetCase& c : writeTargetCases()) {
            SCOPED_TRACE(testing::Message() << "tree" << suffix << " is a " << c.name);
            WriteTargetScene scene(c, QStringLiteral("tree") + QLatin1String(suffix));
            SKIP_UNLESS_MADE(scene, c);
            const QString drawingFile = scene.folder() + QStringLiteral("/tree.qlf");
            const ReportOutcome outcome = writeReport(drawingOfPicture(2, 2), AppSettings(), drawingFile);
            EXPECT_EQ(outcome.ok, c.allowed) << outcome.error.toStdString();
            if (!c.allowed) {
                EXPECT_EQ(outcome.failure, ReportFailure::NotARegularFile);
                EXPECT_EQ(outcome.error, QStringLiteral("Quercula schreibt nicht in %1: Das ist keine gewöhnliche Datei (%2).")
                                             .arg(scene.target(), QString::fromUtf8(c.what)));
                EXPECT_EQ(scene.snapshot(), scene.expectedAfter({}));
                continue;
            }
            // The target holds its part of the report; the other file is new.
            const QString other = QString(suffix) == QLatin1String(".html") ? outcome.paths.bitmap : outcome.paths.html;
            ASSERT_TRUE(QFileInfo(other).isFile());
            std::map<std::string, std::string> after = scene.snapshot();
            after.erase(QFileInfo(other).fileName().toStdString());
            EXPECT_EQ(after, scene.expectedAfter(scene.written()));
            EXPECT_TRUE(scene.written().startsWith(QString(suffix) == QLatin1String(".html") ? "<!DOCTYPE" : "BM"));
        }
    }
}

// Guards the fault: "quercula --report tree.html" and Ctrl+P replaced a
// drawing named tree.html (or tree.bmp) with its own report. The drawing
// stays byte for byte; the names beside it are offered and can be used.
TEST(WriteReport, NeverOverTheDrawingItself)
{
    useGerman();
    QTemporaryDir dir;
    const QByteArray drawingBytes = bytesOf(QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf"));
    struct Case {
        const char* drawing;  // the drawing's name
        const char* link;     // a name linked to the drawing, or nullptr
        const char* refused;  // the report file refused
        const char* offered;  // the names offered, without extension
    };
    const Case cases[] = {
        {"tree.html", nullptr, "tree.html", "tree.report"},
        {"Eiche.bmp", nullptr, "Eiche.bmp", "Eiche.report"},
        {"linde.qlf", "linde.html", "linde.html", "linde.report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        const QString drawingFile = dir.filePath(QLatin1String(c.drawing));
        writeBytes(drawingFile, drawingBytes);
        if (c.link) {
            ASSERT_TRUE(QFile::link(drawingFile, dir.filePath(QLatin1String(c.link))));
        }
        TreeDrawing drawing;
        ASSERT_TRUE(loadDrawing(drawingFile, drawing).ok);

        const ReportOutcome refused = writeReport(drawing, AppSettings(), drawingFile);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.failure, ReportFailure::ReportIsDrawing);
        const QString base = dir.filePath(QLatin1String(c.offered));
        EXPECT_EQ(refused.alternative.html, base + QStringLiteral(".html"));
        EXPECT_EQ(refused.alternative.bitmap, base + QStringLiteral(".bmp"));
        EXPECT_EQ(refused.error, QStringLiteral("Der Bericht wird nicht nach %1 geschrieben: Das ist die Zeichnung "
                                                "selbst.\nDaneben kann er als %2 und %3 geschrieben werden.")
                                     .arg(dir.filePath(QLatin1String(c.refused)), refused.alternative.html,
                                          refused.alternative.bitmap));
        EXPECT_EQ(refused.question, QStringLiteral("Soll der Bericht unter diesen Namen geschrieben werden?"));
        EXPECT_EQ(bytesOf(drawingFile), drawingBytes);
        EXPECT_FALSE(QFile::exists(refused.alternative.html));

        const ReportOutcome beside = writeReportTo(drawing, AppSettings(), drawingFile, refused.alternative);
        EXPECT_TRUE(beside.ok) << beside.error.toStdString();
        EXPECT_TRUE(bytesOf(beside.paths.html).startsWith("<!DOCTYPE"));
        EXPECT_EQ(bytesOf(drawingFile), drawingBytes);
    }
}

// Guards the fault: damage areas that overlap or reach outside the root zone
// gave a report with a loss above 100 % (or on a root zone of 0 m²). Such a
// drawing gets no report, with the message the load warns with; once the
// offending area is deleted the report is written again.
TEST(WriteReport, RefusedForImpossibleDamageAreas)
{
    useGerman();
    setUserDecimalSeparator(QLatin1Char('.'));
    QTemporaryDir dir;
    for (const char* name : {"overlapping-areas.qlf", "escaping-areas.qlf"}) {
        SCOPED_TRACE(name);
        const QString drawingFile = dir.filePath(QLatin1String(name));
        writeBytes(drawingFile, bytesOf(QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/") + QLatin1String(name)));
        TreeDrawing drawing;
        const LoadResult loaded = loadDrawing(drawingFile, drawing);
        ASSERT_TRUE(loaded.ok);
        const ReportOutcome outcome = writeReport(drawing, AppSettings(), drawingFile);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.failure, ReportFailure::ImpossibleDamageAreas);
        EXPECT_EQ(outcome.error, loaded.warning);
        EXPECT_FALSE(QFile::exists(outcome.paths.html));
        EXPECT_FALSE(QFile::exists(outcome.paths.bitmap));

        if (QLatin1String(name) == QLatin1String("overlapping-areas.qlf")) {
            // Without the second area: 10 m² of a root zone of 16 m².
            deleteDamageArea(drawing, 1);
            const ReportOutcome again = writeReport(drawing, AppSettings(), drawingFile);
            ASSERT_TRUE(again.ok) << again.error.toStdString();
            const QByteArray page = bytesOf(again.paths.html);
            EXPECT_TRUE(page.contains("16.0 m&sup2;"));
            EXPECT_TRUE(page.contains("10.0 m&sup2;"));
            EXPECT_TRUE(page.contains("<B>62.5 %</B>"));
        }
    }
    setUserDecimalSeparator(QChar());
}

// Guards the fault: a stem of 0, stems written in centimetres, a rule the
// program does not know or a radius that is no number gave a report of a 0 m²
// zone, of 50 m stems or of a stand-in. Such a drawing gets no report, with
// the values named, until they are mended.
TEST(WriteReport, RefusedForTreeDataThatCannotBeUsed)
{
    useGerman();
    QTemporaryDir dir;
    const QByteArray area = "DamageCount=1\r\nRootCut=0\r\n[Area0]\r\nPointCount=3\r\nX0=0.5\r\nY0=0.5\r\n"
                            "X1=1.5\r\nY1=0.5\r\nX2=1\r\nY2=1.5\r\n";
    const struct {
        const char* tree;
        const char* named;
        void (*mend)(TreeDrawing&);
    } cases[] = {
        {"RootZoneRule=1\r\nRadiusTrunk=0", "[Tree] RadiusTrunk = 0", [](TreeDrawing& d) { d.radiusTrunk = 0.25; }},
        {"RootZoneRule=2\r\nStemDiameters=30;40", "[Tree] StemDiameters = 30;40",
         [](TreeDrawing& d) { d.stemDiameters = {0.3, 0.4}; }},
        {"RootZoneRule=9", "[Tree] RootZoneRule = 9", [](TreeDrawing& d) { d.zoneRule = RootZoneRule::Bs5837; }},
        {"RadiusY1=abc", "[Tree] RadiusY1 = abc", [](TreeDrawing& d) { d.radiusY1 = 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        const QString drawingFile = dir.filePath(QString::fromUtf8(c.named).section(u' ', 1, 1) + u".qlf"_qs);
        writeBytes(drawingFile, "[Tree]\r\n" + QByteArray(c.tree) + "\r\n" + area);
        TreeDrawing drawing;
        ASSERT_TRUE(loadDrawing(drawingFile, drawing).ok);
        const ReportOutcome outcome = writeReport(drawing, AppSettings(), drawingFile);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.failure, ReportFailure::UnusableTreeData);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.named))) << outcome.error.toStdString();
        EXPECT_FALSE(QFile::exists(outcome.paths.html));
        EXPECT_FALSE(QFile::exists(outcome.paths.bitmap));

        c.mend(drawing);
        buildTreeOutlines(drawing);
        const ReportOutcome again = writeReport(drawing, AppSettings(), drawingFile);
        EXPECT_TRUE(again.ok) << again.error.toStdString();
    }
}

// Guards the fault: "cannot write X.bmp" was all the command line said when
// the picture could not be made.
TEST(WriteReport, APictureThatCannotBeMadeNamesTheReason)
{
    useGerman();
    QTemporaryDir dir;
    TreeDrawing drawing = drawingOfPicture(2, 2);
    drawing.pixelSize = 1e-320;   // 100 / PixelSize is infinite
    const ReportOutcome outcome = writeReport(drawing, AppSettings(), dir.filePath(QStringLiteral("tree.qlf")));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failure, ReportFailure::PictureNotMade);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("Das Bild hätte keine endliche Größe"))) << outcome.error.toStdString();
    EXPECT_FALSE(QFile::exists(outcome.paths.bitmap));
}

// Guards the fault: a logo that could not be read, or was beyond the
// picture reader's memory limit, showed as a broken image.
TEST(WriteReport, ALogoThatCannotBeShownIsLeftOutAndSaid)
{
    useGerman();
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    writeBytes(broken, "\x89PNG\r\n\x1A\n not really");
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QImage picture(1000, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(large));
    const QString good = QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/logo.png");
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(2);   // MB: 1000 x 600 x 4 bytes are more

    struct Case {
        QString logo;
        QString warning;
    };
    const Case cases[] = {
        {good, QString()},
        {dir.filePath(QStringLiteral("missing.png")), QString()},   // no logo: no word
        {broken, QStringLiteral("Das Logo %1 kann nicht gelesen werden und fehlt im Bericht.").arg(broken)},
        {dir.path(), QStringLiteral("Das Logo %1 kann nicht gelesen werden und fehlt im Bericht.").arg(dir.path())},
        {large, QStringLiteral("Das Logo %1 ist mit 1000 x 600 Pixeln zu groß (mehr als 2 MB im Speicher) und fehlt im "
                               "Bericht.")
                    .arg(large)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo.toStdString());
        AppSettings settings;
        settings.logo = c.logo;
        const ReportOutcome outcome = writeReport(drawingOfPicture(2, 2), settings, dir.filePath(QStringLiteral("tree.qlf")));
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(outcome.warning, c.warning);
        EXPECT_EQ(bytesOf(outcome.paths.html).contains("<IMG SRC=\"file://" + QFile::encodeName(c.logo) + "\"  height"),
                  c.logo == good);
    }
    QImageReader::setAllocationLimit(oldLimit);
}

}  // namespace
