// The complete report of a small drawing, compared byte by byte with the
// golden files in tests/data/report. The logo's folder depends on the
// checkout, so the golden file holds @TEST_DATA_URL@ in its place.
//
// After a deliberate change of the report or of its language texts, run the
// test with QUERCULA_UPDATE_GOLDEN=1 to rewrite the golden files, and read
// the difference before committing it.

#include "report/HtmlReport.h"

#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString dataDir = QStringLiteral(QUERCULA_TEST_DATA_DIR);
const QByteArray dataUrlPlaceholder = "@TEST_DATA_URL@";

// Radii 5 / 3 / 4 / 4 (the y2 column repeats y1 and stays blank), the crown
// sampled with 36 points: crown area 36 / 8 * sin 10 deg * (20 + 12 + 12 + 20)
// = 50.01 m2. The root zone as cut by the user: an 11 m square, 121 m2.
// Damage areas of 10 m2 and 2.25 m2: root loss 12.25 m2, share 10.12 %.
//
//      y
//   5.5 +--+-----------------------+
//       |  /                       |
//       |/ 2.25 m2                 |
//       |                     +----+ 2
//       |           + trunk   |10  |
//       |                     +----+ -2
//  -5.5 +----------------------------+
//     -4.5                        4   6.5  x
TreeDrawing fixtureDrawing()
{
    TreeDrawing drawing;
    drawing.radiusX1 = 5;
    drawing.radiusX2 = 3;
    drawing.radiusY1 = 4;
    drawing.radiusY2 = 4;
    drawing.rootOffset = 1.5;
    drawing.radiusTrunk = 0.5;
    drawing.trunkPerimeter = 314.159;
    drawing.pixelSize = 2;
    drawing.margin = 1.25;
    drawing.initialPoints = 36;
    buildTreeOutlines(drawing);

    drawing.rootCut = true;
    drawing.rootPolygon = {{-4.5, -5.5}, {6.5, -5.5}, {6.5, 5.5}, {-4.5, 5.5}};
    drawing.damageAreas = {{{4, -2}, {6.5, -2}, {6.5, 2}, {4, 2}}, {{-4.5, 2.5}, {-3, 5.5}, {-4.5, 5.5}}};
    drawing.activeDamage = 1;

    drawing.height = QStringLiteral("18,5");
    drawing.crown = QStringLiteral("3,5");
    drawing.customer = QStringLiteral(u"Müller & Söhne <GmbH>");
    drawing.customer2 = QStringLiteral(u" z. Hd. Frau Weiß ");
    drawing.location = QStringLiteral("Lindenallee 7");
    drawing.location2 = QStringLiteral("   ");
    drawing.nameLat = QStringLiteral("Quercus robur");
    drawing.nameLocal = QStringLiteral("Stieleiche");
    drawing.number = QStringLiteral("12");
    drawing.comment = QStringLiteral("Wurzeln beim Aushub \"gekappt\", Stamm <1 m> frei.\r\nNachkontrolle in 2 Jahren.");
    return drawing;
}

struct GoldenCase {
    const char* language;
    char separator;
    const char* drawingFile;
    const char* logo;  // below the test data folder
    int bitmapWidth, bitmapHeight;
    const char* golden;
};

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.golden;
}

class GoldenReportTest : public ::testing::TestWithParam<GoldenCase> {
protected:
    void TearDown() override { setUserDecimalSeparator(QChar()); }
};

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_P(GoldenReportTest, MatchesTheGoldenFile)
{
    const GoldenCase& c = GetParam();
    setCurrentLanguage(QString::fromLatin1(c.language));
    reloadLanguageTable();
    setUserDecimalSeparator(QChar::fromLatin1(c.separator));

    const TreeDrawing drawing = fixtureDrawing();
    ReportInput input;
    input.drawing = &drawing;
    input.figures = computeReportFigures(drawing);
    input.line1 = QStringLiteral(u"Baumgutachten Jörg Beispiel");
    input.line2 = QStringLiteral(u"Sachverständiger für Baumpflege & Verkehrssicherheit");
    input.line3 = QStringLiteral(u"  Waldweg 3, 12345 Süderfeld");
    input.logo = dataDir + QStringLiteral("/") + QString::fromLatin1(c.logo);
    input.paths = reportPathsFor(QString::fromUtf8(c.drawingFile));
    input.bitmapWidth = c.bitmapWidth;
    input.bitmapHeight = c.bitmapHeight;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = dir.filePath(QStringLiteral("report.html"));
    QString error;
    ASSERT_TRUE(writeReportFile(written, buildReportLines(input), &error)) << error.toStdString();
    const QByteArray actual = readAll(written);

    const QByteArray dataUrl = encodeWindows1252(htmlEscape(fileUrl(dataDir)));
    const QString goldenFile = dataDir + QStringLiteral("/report/") + QString::fromLatin1(c.golden);
    if (qEnvironmentVariableIntValue("QUERCULA_UPDATE_GOLDEN") == 1) {
        QFile file(goldenFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(actual).replace(dataUrl, dataUrlPlaceholder));
        GTEST_SKIP() << "rewrote " << goldenFile.toStdString();
    }

    const QByteArray expected = readAll(goldenFile).replace(dataUrlPlaceholder, dataUrl);
    ASSERT_FALSE(expected.isEmpty()) << "missing " << goldenFile.toStdString();

    // Line by line first, so that a difference names its line.
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> actualLines = actual.split('\n');
    for (qsizetype i = 0; i < std::min(expectedLines.size(), actualLines.size()); ++i)
        EXPECT_EQ(actualLines.at(i).toStdString(), expectedLines.at(i).toStdString()) << "line " << i + 1;
    EXPECT_EQ(actualLines.size(), expectedLines.size());
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, GoldenReportTest,
    ::testing::Values(
        // A Windows drawing path, the logo present, a landscape picture.
        GoldenCase{"DE", ',', R"(C:\Gutachten\Eiche 12.qlf)", "report/logo.png", 1024, 731, "golden_de.html"},
        // A Unix drawing path, no logo file, a portrait picture.
        GoldenCase{"EN", '.', "/home/gutachter/Eiche 12.qlf", "report/no-logo.png", 549, 768, "golden_en.html"}),
    [](const auto& info) { return std::string(info.param.language); });

} // namespace
