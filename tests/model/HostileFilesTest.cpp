// Files no program wrote: every one is either refused with its message or
// loaded with the values the table names, and none hangs, crashes or changes
// the drawing on refusal. The small files are in tests/data/model/hostile;
// the large ones, the folder and the named pipe are made here.

#include "lng/DecimalSeparator.h"
#include "model/DrawingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const QString hostileDir = QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/hostile/");

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void expectPoint(const PolygonF& polygon, std::size_t index, double x, double y)
{
    ASSERT_LT(index, polygon.size());
    EXPECT_EQ(polygon[index].x, x) << "point " << index;
    EXPECT_EQ(polygon[index].y, y) << "point " << index;
}

const char* const notReadable = "%1 kann nicht gelesen werden";
const char* const notADrawing = "%1 ist keine Quercula-Zeichnung";

struct HostileFile {
    const char* name;
    LoadFailure failure;                          // None: the file loads
    const char* message;                          // the refusal, %1 = the path
    std::function<void(const TreeDrawing&)> check; // the values of a loaded file
};

// A refusal of one value: the key as [Section] Key, the text, the range.
std::string badValue(const char* key, const char* text, const char* allowed)
{
    return std::string("%1 kann nicht geöffnet werden: ") + key + " = " + text + " ist kein möglicher Wert (erlaubt: " +
           allowed + ").";
}

const std::string lengths = "0 \u2026 10000";
const std::string coordinates = "-1000000 \u2026 1000000";

class HostileFiles : public ::testing::Test {
protected:
    // Loads path into a drawing that holds an earlier drawing, and checks
    // the outcome the case names.
    void expectOutcome(const QString& path, LoadFailure failure, const QString& message,
                       const std::function<void(const TreeDrawing&)>& check)
    {
        TreeDrawing d;
        d.radiusX1 = 7.25;
        d.damageAreas = {PolygonF{{1, 1}, {2, 1}, {1, 2}}};
        d.activeDamage = 0;
        const TreeDrawing before = d;

        const LoadResult result = loadDrawing(path, d);
        EXPECT_EQ(result.failure, failure) << result.error.toStdString();
        if (failure != LoadFailure::None) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.error, message.arg(path));
            EXPECT_EQ(d.radiusX1, before.radiusX1);
            EXPECT_EQ(d.damageAreas.size(), 1u);
            return;
        }
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(pixelCopiesOf(d, screenMappingOf(d, PictureView{})).damagePixels.size(), d.damageAreas.size());
        EXPECT_EQ(d.activeDamage, static_cast<int>(d.damageAreas.size()) - 1);
        if (check)
            check(d);
    }

    QTemporaryDir m_temp;
};

TEST_F(HostileFiles, EachIsRefusedWithItsMessageOrLoadedWithItsValues)
{
    const std::vector<HostileFile> cases = {
        {"empty.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"garbage.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"no-tree-section.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        // Only UTF-16LE and UTF-8 with their byte-order marks are read as
        // such; other encodings look like no drawing.
        {"utf16le-without-bom.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"utf16be-with-bom.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"utf32le-with-bom.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"utf32be-with-bom.qlf", LoadFailure::NotADrawing, notADrawing, {}},
        {"utf8-with-bom.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 3.0);
             EXPECT_EQ(d.customer, QString::fromUtf8("Gärtnerei Müller"));
             EXPECT_EQ(d.nameLocal, QString::fromUtf8("Łódź-Eiche"));
         }},
        // Cut in the middle of a key: what is there is read, the rest is 0.
        {"truncated.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 3.0);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             ASSERT_EQ(d.damageAreas[0].size(), 3u);
             expectPoint(d.damageAreas[0], 0, 1, 1);
             expectPoint(d.damageAreas[0], 1, 3, 0);
             expectPoint(d.damageAreas[0], 2, 0, 0);
         }},
        // Counts never exceed what the file can hold.
        {"counts-two-billion.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.initialPoints, 360);
             EXPECT_EQ(d.rootPolygon.size(), 6u);
             expectPoint(d.rootPolygon, 2, 0, -1);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_EQ(d.damageAreas[0].size(), 3u); // as many as the section has lines
             expectPoint(d.damageAreas[0], 0, 1, 1);
         }},
        {"counts-negative.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.initialPoints, 4);
             EXPECT_EQ(d.rootPolygon.size(), 4u); // the constructed zone
             EXPECT_TRUE(d.damageAreas.empty());
         }},
        // Lengths, trunk and points that no drawing can have.
        {"radius-nan.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"radius-inf.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"radius-1e308.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"radius-1e999.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"radius-negative.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"offset-negative.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"trunk-negative.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"perimeter-minus-inf.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"root-point-nan.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"area-point-1e308.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        {"area-point-beyond-limit.qlf", LoadFailure::ImpossibleValue, nullptr, {}},
        // Without RootCut the stored root zone is not read at all.
        {"root-point-ignored-without-cut.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_FALSE(d.rootCut);
             EXPECT_EQ(d.rootPolygon.size(), 36u);
         }},
        // The first section and the first key of a name count.
        {"duplicate-sections.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 3.0);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_EQ(d.damageAreas[0].size(), 3u);
         }},
        {"cr-only-line-ends.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 3.0);
             EXPECT_EQ(d.rootOffset, 2.0);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             expectPoint(d.damageAreas[0], 2, 2, 3);
         }},
        // A NUL makes a number no number (its default) and a key another key;
        // texts keep it.
        {"nul-bytes.qlf", LoadFailure::None, nullptr,
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 10.0);
             EXPECT_EQ(d.rootOffset, 1.0);
             EXPECT_EQ(d.radiusY1, 2.0);
             EXPECT_EQ(d.customer, QString::fromLatin1("A\0B", 3));
         }},
    };
    // The refused values, by file: key, text, range.
    const std::map<std::string, std::string> refusals = {
        {"radius-nan.qlf", badValue("[Tree] RadiusX1", "NAN", lengths.c_str())},
        {"radius-inf.qlf", badValue("[Tree] RadiusX2", "INF", lengths.c_str())},
        {"radius-1e308.qlf", badValue("[Tree] RadiusY2", "1e308", lengths.c_str())},
        {"radius-1e999.qlf", badValue("[Tree] RadiusY1", "1E999", lengths.c_str())},
        {"radius-negative.qlf", badValue("[Tree] RadiusX1", "-3", lengths.c_str())},
        {"offset-negative.qlf", badValue("[Tree] RootOffset", "-1.5", lengths.c_str())},
        {"trunk-negative.qlf", badValue("[Tree] RadiusTrunk", "-0.5", "\u2265 0")},
        {"perimeter-minus-inf.qlf", badValue("[Tree] TrunkPerimeter", "-INF", "\u2265 0")},
        {"root-point-nan.qlf", badValue("[Root] Y2", "nan", coordinates.c_str())},
        {"area-point-1e308.qlf", badValue("[Area0] X1", "1e308", coordinates.c_str())},
        {"area-point-beyond-limit.qlf", badValue("[Area0] Y0", "-1000000.5", coordinates.c_str())},
    };

    for (const HostileFile& c : cases) {
        SCOPED_TRACE(c.name);
        QString message = c.message ? QString::fromUtf8(c.message) : QString();
        if (const auto refusal = refusals.find(c.name); refusal != refusals.end())
            message = QString::fromStdString(refusal->second);
        expectOutcome(hostileDir + QLatin1String(c.name), c.failure, message, c.check);
    }
}

TEST_F(HostileFiles, LargeFilesFoldersAndPipesAreRefused)
{
    ASSERT_TRUE(m_temp.isValid());
    // A line of 10 MB: larger than any drawing, refused before it is read.
    const QString longLine = m_temp.filePath(QStringLiteral("long-line.qlf"));
    writeBytes(longLine, "[Tree]\r\nComment=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n");
    expectOutcome(longLine, LoadFailure::NotADrawing, QLatin1String(notADrawing), {});

    const QString folder = m_temp.filePath(QStringLiteral("folder.qlf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    expectOutcome(folder, LoadFailure::Unreadable, QLatin1String(notReadable), {});

    // Opening a named pipe would wait for a writer for ever.
    const QString pipe = m_temp.filePath(QStringLiteral("pipe.qlf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    expectOutcome(pipe, LoadFailure::Unreadable, QLatin1String(notReadable), {});

    // A device never ends.
    expectOutcome(QStringLiteral("/dev/zero"), LoadFailure::Unreadable, QLatin1String(notReadable), {});
}

TEST_F(HostileFiles, MoreThanTenThousandDamageAreasAreRefused)
{
    ASSERT_TRUE(m_temp.isValid());
    auto areas = [](int count) {
        QByteArray content = "[Tree]\r\nRootCut=0\r\nDamageCount=" + QByteArray::number(count) + "\r\n";
        for (int j = 0; j < count; ++j)
            content += "[Area" + QByteArray::number(j) + "]\r\nPointCount=0\r\n";
        return content;
    };
    const QString many = m_temp.filePath(QStringLiteral("many.qlf"));
    writeBytes(many, areas(10001));
    expectOutcome(many, LoadFailure::TooManyDamageAreas,
                  QStringLiteral("%1 kann nicht geöffnet werden: Die Zeichnung hat 10001 Schadensflächen, möglich sind "
                                 "höchstens 10000."),
                  {});

    // The limit itself still loads (the empty areas lie inside one another
    // and all but one go).
    writeBytes(many, areas(10000));
    expectOutcome(many, LoadFailure::None, {}, [](const TreeDrawing& d) { EXPECT_EQ(d.damageAreas.size(), 1u); });
}

} // namespace

namespace {

// Guards the fault: hand-edited damage areas that overlap or reach outside
// the root zone gave a loss above 100 %, or a loss on a root zone of 0 m²,
// without a word. The drawing loads as it is, with the warning naming the
// areas; nothing is repaired.
TEST(ImpossibleDamageAreas, LoadWithAWarningNamingTheAreas)
{
    const QString dir = QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/");
    struct Case {
        const char* file;
        std::size_t areas;
        const char* lines;   // the message's lines after the first
    };
    const Case cases[] = {
        {"overlapping-areas.qlf", 2, "Schadensflächen 1 und 2 überschneiden sich auf 4.00 m².\n"
                                     "Der Wurzelverlust von 20.00 m² wäre größer als die durchwurzelbare Fläche von 16.00 m²."},
        {"escaping-areas.qlf", 1, "Schadensfläche 1 liegt mit 48.00 m² außerhalb der Wurzelfläche.\n"
                                  "Der Wurzelverlust von 48.00 m² wäre größer als die durchwurzelbare Fläche von 0.00 m²."},
    };
    setUserDecimalSeparator(QLatin1Char('.'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir + QLatin1String(c.file);
        TreeDrawing d;
        const LoadResult result = loadDrawing(path, d);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(d.damageAreas.size(), c.areas);
        EXPECT_FALSE(result.damageAreaCheck.ok());
        EXPECT_EQ(result.warning, QStringLiteral("Die Schadensflächen von %1 ergeben unmögliche Zahlen:\n").arg(path)
                                      + QString::fromUtf8(c.lines)
                                      + QStringLiteral("\nSolange das so ist, wird kein Bericht erstellt. Bitte die "
                                                       "genannten Flächen löschen (oder rückgängig machen) oder die "
                                                       "Datei berichtigen."));
    }

    setUserDecimalSeparator(QChar());

    // A drawing of the program's own has no warning.
    TreeDrawing d;
    const LoadResult result = loadDrawing(QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf"), d);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.damageAreaCheck.ok());
    EXPECT_TRUE(result.warning.isEmpty());
}

} // namespace
