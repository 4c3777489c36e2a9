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

const QString DataDir = QStringLiteral(QUERCULA_TEST_DATA_DIR);
const QByteArray DataUrlPlaceholder = "@TEST_DATA_URL@";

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
TTreeDrawing FixtureDrawing()
{
    TTreeDrawing drawing;
    drawing.RadiusX1 = 5;
    drawing.RadiusX2 = 3;
    drawing.RadiusY1 = 4;
    drawing.RadiusY2 = 4;
    drawing.RootOffset = 1.5;
    drawing.RadiusTrunk = 0.5;
    drawing.TrunkPerimeter = 314.159;
    drawing.PixelSize = 2;
    drawing.Margin = 1.25;
    drawing.InitialPoints = 36;
    BuildTreeOutlines(drawing);

    drawing.RootCut = true;
    drawing.RootPolygon = {{-4.5, -5.5}, {6.5, -5.5}, {6.5, 5.5}, {-4.5, 5.5}};
    drawing.DamageAreas = {{{4, -2}, {6.5, -2}, {6.5, 2}, {4, 2}}, {{-4.5, 2.5}, {-3, 5.5}, {-4.5, 5.5}}};
    drawing.ActiveDamage = 1;

    drawing.Height = QStringLiteral("18,5");
    drawing.Crown = QStringLiteral("3,5");
    drawing.Customer = QStringLiteral(u"Müller & Söhne <GmbH>");
    drawing.Customer2 = QStringLiteral(u" z. Hd. Frau Weiß ");
    drawing.Location = QStringLiteral("Lindenallee 7");
    drawing.Location2 = QStringLiteral("   ");
    drawing.NameLat = QStringLiteral("Quercus robur");
    drawing.NameLocal = QStringLiteral("Stieleiche");
    drawing.Number = QStringLiteral("12");
    drawing.Comment = QStringLiteral("Wurzeln beim Aushub \"gekappt\", Stamm <1 m> frei.\r\nNachkontrolle in 2 Jahren.");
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
    void TearDown() override { SetUserDecimalSeparator(QChar()); }
};

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_P(GoldenReportTest, MatchesTheGoldenFile)
{
    const GoldenCase& c = GetParam();
    SetCurrentLanguage(QString::fromLatin1(c.language));
    ReloadLanguageTable();
    SetUserDecimalSeparator(QChar::fromLatin1(c.separator));

    const TTreeDrawing drawing = FixtureDrawing();
    TReportInput input;
    input.Drawing = &drawing;
    input.Figures = ComputeReportFigures(drawing);
    input.Line1 = QStringLiteral(u"Baumgutachten Jörg Beispiel");
    input.Line2 = QStringLiteral(u"Sachverständiger für Baumpflege & Verkehrssicherheit");
    input.Line3 = QStringLiteral(u"  Waldweg 3, 12345 Süderfeld");
    input.Logo = DataDir + QStringLiteral("/") + QString::fromLatin1(c.logo);
    input.Paths = ReportPathsFor(QString::fromUtf8(c.drawingFile));
    input.BitmapWidth = c.bitmapWidth;
    input.BitmapHeight = c.bitmapHeight;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = dir.filePath(QStringLiteral("report.html"));
    QString error;
    ASSERT_TRUE(WriteReportFile(written, BuildReportLines(input), &error)) << error.toStdString();
    const QByteArray actual = ReadAll(written);

    const QByteArray dataUrl = EncodeWindows1252(HtmlEscape(FileUrl(DataDir)));
    const QString goldenFile = DataDir + QStringLiteral("/report/") + QString::fromLatin1(c.golden);
    if (qEnvironmentVariableIntValue("QUERCULA_UPDATE_GOLDEN") == 1) {
        QFile file(goldenFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(actual).replace(dataUrl, DataUrlPlaceholder));
        GTEST_SKIP() << "rewrote " << goldenFile.toStdString();
    }

    const QByteArray expected = ReadAll(goldenFile).replace(DataUrlPlaceholder, dataUrl);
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
