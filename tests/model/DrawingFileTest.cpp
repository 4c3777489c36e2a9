#include "model/DrawingFile.h"
#include "model/FloatText.h"
#include "model/IniFile.h"
#include "model/StoredFields.h"

#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString dataDir = QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/");

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray utf16LeWithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

PolygonF polygonOf(std::initializer_list<double> xy)
{
    PolygonF points;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        points.push_back({*it, *(it + 1)});
    return points;
}

void expectSamePoints(const PolygonF& actual, const PolygonF& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// ---------------------------------------------------------------------------
// Number text

TEST(FileFloatText, WritesShortestTextOfFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5.0, "5"},
        {2.5, "2.5"},
        {1.25, "1.25"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {0.1 + 0.2, "0.3"},           // the binary noise lies beyond 15 digits
        {100.0, "100"},
        {1234567.5, "1234567.5"},     // no digit grouping
        {0.0, "0"},
        {-0.0, "0"},
        {0.00001, "0.00001"},         // exponent -5: still fixed
        {0.000001, "1E-6"},           // below: exponent form
        {1e-7, "1E-7"},
        {-1.25e-9, "-1.25E-9"},
        {123456789012345.0, "123456789012345"}, // 15 digits, exponent 14: fixed
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},  // rounding to 15 digits carries into the exponent
        {1.5e20, "1.5E20"},
        {2.5e300, "2.5E300"},
        {1.79769313486231e308, "1.79769313486231E308"},
        {1.7976931348623157e308, "1.7976931348623157E308"}, // 15 digits would read as infinity
        {-1.7976931348623155e308, "-1.7976931348623155E308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFileFloat(c.value), QString::fromLatin1(c.text));
    }
}

TEST(FileFloatText, ReadsFixedAndExponentFormAndNothingElse)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"5", 5.0},
        {"-12.5", -12.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1E-7", 1e-7},
        {"2.5e+3", 2500.0},
        {"0.333333333333333", 0.333333333333333},
        {"12,5", std::nullopt},       // a decimal comma is no number here
        {"1,5", std::nullopt},        // nor digit grouping (not 15)
        {"1.000,5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"5 m", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-INF", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFileFloat(QString::fromLatin1(c.text)), c.value);
    }
    // Non-ASCII digits are no number either.
    EXPECT_EQ(parseFileFloat(QString::fromUtf8("\u0665")), std::nullopt);
}

TEST(FileFloatText, TellsValuesThatAreNotFiniteFromNoNumber)
{
    using Kind = FileFloat::Kind;
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        Kind kind;
    } cases[] = {
        {"2.5", Kind::Finite},
        {"NAN", Kind::NotFinite},
        {"-nan", Kind::NotFinite},
        {"INF", Kind::NotFinite},
        {"-Infinity", Kind::NotFinite},
        {"1E999", Kind::NotFinite},          // beyond the double range
        {"-1e+400", Kind::NotFinite},
        {"1" + zeros, Kind::NotFinite},      // 401 digits
        {"0.001e312", Kind::NotFinite},     // 1e309
        {"1E-999", Kind::NotANumber},        // below the smallest double
        {"0." + zeros + "1", Kind::NotANumber},
        {"1000e-1000", Kind::NotANumber},
        {"abc", Kind::NotANumber},
        {"12,5", Kind::NotANumber},
        {"", Kind::NotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(classifyFileFloat(QString::fromStdString(c.text)).kind, c.kind);
    }
}

TEST(FileFloatText, IntegersAreDecimalAndFitThirtyTwoBits)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"180", 180},
        {"-3", -3},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"5.0", std::nullopt},
        {"yes", std::nullopt},
        {"", std::nullopt},
        {"0x1F", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFileInteger(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(FileFloatText, WrittenTextReadsBackToTheSameText)
{
    for (double v : {1.0 / 7.0, -123.456789012345678, 6.02214076e23, 1.602e-19, 0.1, 4.35e-6, 987654321.123}) {
        const QString text = formatFileFloat(v);
        SCOPED_TRACE(text.toStdString());
        const auto back = parseFileFloat(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(formatFileFloat(*back), text);
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-14);
    }
}

// ---------------------------------------------------------------------------
// INI text

TEST(IniFileRead, ValuesFollowTheProfileRules)
{
    const QByteArray content =
        "Lost=before any section\r\n"
        "[Tree]\r\n"
        "Plain=value\r\n"
        "  Blanks  =   padded value   \r\n"
        "Double=\"quoted\"\r\n"
        "Single='quoted'\r\n"
        "Mixed=\"quoted'\r\n"
        "Inner=  \" kept blanks \"  \r\n"
        "LoneQuote=\"\r\n"
        "Empty=\r\n"
        "Equals=a=b=c\r\n"
        "rootoffset=2\r\n"
        "Dup=first\r\n"
        "Dup=second\r\n"
        "; Comment=not a key\r\n"
        "no equals sign here\r\n"
        "[tree]\r\n"
        "Second=section of the same name\r\n"
        "[ Other ]\n"
        "Lf=only LF\r"
        "Cr=only CR\n";
    const IniFile ini = IniFile::fromBytes(content);
    const struct {
        const char* section;
        const char* key;
        std::optional<QString> value;
    } cases[] = {
        {"Tree", "Plain", u"value"_qs},
        {"Tree", "Blanks", u"padded value"_qs},
        {"Tree", "Double", u"quoted"_qs},
        {"Tree", "Single", u"quoted"_qs},
        {"Tree", "Mixed", u"\"quoted'"_qs},
        {"Tree", "Inner", u" kept blanks "_qs},
        {"Tree", "LoneQuote", u"\""_qs},
        {"Tree", "Empty", u""_qs},
        {"Tree", "Equals", u"a=b=c"_qs},
        {"Tree", "RootOffset", u"2"_qs},
        {"TREE", "ROOTOFFSET", u"2"_qs},
        {"Tree", "Dup", u"first"_qs},
        {"Tree", "Second", std::nullopt},    // only the first section of a name counts
        {"Tree", "; Comment", std::nullopt},
        {"Tree", "Lost", std::nullopt},
        {"Tree", "Missing", std::nullopt},
        {"Missing", "Plain", std::nullopt},
        {"other", "Lf", u"only LF"_qs},
        {"Other", "Cr", u"only CR"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key);
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.value);
    }
    EXPECT_EQ(ini.sectionLineCount(u"Tree"), 14);
    EXPECT_EQ(ini.sectionLineCount(u"Missing"), 0);
    EXPECT_EQ(ini.sectionNames(), QStringList({u"Tree"_qs, u"tree"_qs, u"Other"_qs}));
}

// Guards the fault: values were cut after 2047 characters, and saving again
// made the loss permanent.
TEST(IniFileRead, ValuesOfAnyLengthAreReadWhole)
{
    const QString longText = QString(3000, u'x') + u"end"_qs;
    const IniFile ini = IniFile::fromBytes("[S]\r\nK=\"" + longText.toLatin1() + "\"\r\nNext=1\r\n");
    EXPECT_EQ(ini.value(u"S", u"K"), longText);
    EXPECT_EQ(ini.value(u"S", u"Next"), u"1"_qs);
}

TEST(IniFileWrite, UpdatesInPlace)
{
    const struct {
        const char* name;
        QByteArray before;
        std::vector<std::array<const char*, 3>> writes; // section, key, value
        QByteArray after;
    } cases[] = {
        {"existing key keeps its line and spelling",
         "[Tree]\r\nrootoffset = 1\r\nOther=x\r\n", {{"TREE", "RootOffset", "2"}},
         "[Tree]\r\nrootoffset=2\r\nOther=x\r\n"},
        {"new key at the end of its section, before blank lines",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2", {{"a", "z", "3"}},
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section at the end",
         "; head\r\n[A]\r\nx=1\r\n", {{"C", "k", "v"}, {"A", "y", "2"}},
         "; head\r\n[A]\r\nx=1\r\ny=2\r\n[C]\r\nk=v\r\n"},
        {"first of two sections and keys of a name",
         "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", {{"A", "K", "9"}},
         "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        {"foreign lines and LF line ends",
         "[A]\nnot an item\n;k=1\nk=2\n", {{"A", "k", "5"}},
         "[A]\r\nnot an item\r\n;k=1\r\nk=5\r\n"},
        {"line breaks in a value stay on the line",
         "", {{"A", "k", "one\r\ntwo\nthree"}},
         "[A]\r\nk=one  two three\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::fromBytes(c.before);
        for (const auto& [section, key, value] : c.writes)
            ini.setValue(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(value));
        EXPECT_EQ(ini.toBytes(), c.after);
    }
}

TEST(IniFileEncoding, Windows1252UnlessTheTextNeedsMore)
{
    // Windows-1252: euro sign, u umlaut, sharp s are single bytes; bytes the
    // code page leaves undefined survive a round trip unchanged.
    IniFile ini = IniFile::fromBytes("[A]\r\nold=\x81\x8D\r\n");
    ini.setValue(u"A", u"k", QString::fromUtf8("€üß"));
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Windows1252);
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\nold=\x81\x8D\r\nk=\x80\xFC\xDF\r\n"));
    EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).value(u"A", u"k"), QString::fromUtf8("€üß"));

    // A character outside Windows-1252 turns the whole file into UTF-16LE.
    ini.setValue(u"A", u"k", QString::fromUtf8("Łódź"));
    const QByteArray wide = ini.toBytes();
    EXPECT_EQ(wide, utf16LeWithBom(QString::fromUtf8("[A]\r\nold=\u0081\u008D\r\nk=Łódź\r\n")));

    // A UTF-16LE file stays UTF-16LE even when it holds only ASCII.
    IniFile utf16 = IniFile::fromBytes(utf16LeWithBom(u"[A]\r\nk=1\r\n"_qs));
    EXPECT_EQ(utf16.encoding(), IniFile::Encoding::Utf16LE);
    EXPECT_EQ(utf16.value(u"a", u"K"), u"1"_qs);
    utf16.setValue(u"A", u"k", u"2"_qs);
    EXPECT_EQ(utf16.toBytes(), utf16LeWithBom(u"[A]\r\nk=2\r\n"_qs));

    // UTF-8 with byte-order mark, as many editors write it, stays UTF-8 with
    // the mark, whatever is written into it.
    IniFile utf8 = IniFile::fromBytes("\xEF\xBB\xBF[A]\r\nk=Gr\xC3\xBC\xC3\x9F\r\n");
    EXPECT_EQ(utf8.encoding(), IniFile::Encoding::Utf8Bom);
    EXPECT_EQ(utf8.value(u"A", u"k"), QString::fromUtf8("Grüß"));
    utf8.setValue(u"A", u"k", QString::fromUtf8("Łódź"));
    EXPECT_EQ(utf8.toBytes(), QByteArray("\xEF\xBB\xBF[A]\r\nk=") + QString::fromUtf8("Łódź").toUtf8() + "\r\n");
}

// ---------------------------------------------------------------------------
// Drawing files

// Every stored field set to a value of up to 15 significant digits; the root
// zone cut and two damage areas that lie apart, so that the containment check
// on loading keeps both.
TreeDrawing sampleDrawing()
{
    TreeDrawing d;
    d.radiusX1 = 5.12345678901234;
    d.radiusY1 = 4.5;
    d.radiusX2 = 3.25;
    d.radiusY2 = 6.00000000000001;
    d.rootOffset = 1.5;
    d.initialPoints = 180;
    d.pixelSize = 2.71828182845905;
    d.margin = 1.25;
    d.radiusTrunk = 0.333333333333333;
    d.trunkPerimeter = 314.159265358979;
    d.autoFit = false;
    d.northArrow = 330;
    d.showNorthArrow = false;
    d.rootCut = true;
    d.customer = QStringLiteral("Gärtnerei Müller");
    d.customer2 = QStringLiteral("Straße 5");
    d.location = QStringLiteral("Park");
    d.location2 = QStringLiteral("Nordseite");
    d.nameLat = QStringLiteral("Quercus robur");
    d.nameLocal = QStringLiteral("Stieleiche");
    d.number = QStringLiteral("17a");
    d.comment = QStringLiteral("erste Zeile\r\nzweite Zeile\r\ndritte Zeile");
    d.height = QStringLiteral("12,5");
    d.crown = QStringLiteral("3");
    d.rootPolygon = polygonOf({7.12345678901234, 0, 0, 6.5, -5.5, 0, 1e-7, -8.25});
    d.damageAreas = {polygonOf({1, 1, 3, 1, 2, 3}), polygonOf({-1, -1, -2, -3, -3, -1.12345678901234e-3})};
    d.activeDamage = 1;
    return d;
}

// Every field of the drawing's content list that the file holds
// (model/StoredFields.h), compared bit for bit.
void expectSameStoredFields(const TreeDrawing& a, const TreeDrawing& e)
{
    visitStoredFields([&](const StoredField& field, auto member) {
        if (field.kind != StoredFieldKind::Derived) {
            EXPECT_TRUE(sameStoredValue(a.*member, e.*member)) << field.name.toString().toStdString();
        }
    });
}

// The constructed outlines of the drawing's tree data, as a rebuild makes them.
TreeDrawing constructed(const TreeDrawing& d)
{
    TreeDrawing built = d;
    buildTreeOutlines(built);
    return built;
}

class DrawingFile : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    // Writes content as a file and loads it into a fresh drawing.
    TreeDrawing loadText(const QByteArray& content, LoadResult* result = nullptr)
    {
        const QString path = pathOf(QStringLiteral("case.qlf"));
        writeBytes(path, content);
        TreeDrawing d;
        const LoadResult r = loadDrawing(path, d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (result)
            *result = r;
        return d;
    }

    QTemporaryDir m_dir;
};

TEST_F(DrawingFile, RoundTripKeepsEveryStoredField)
{
    const QString path = pathOf(QStringLiteral("tree.qlf"));
    const TreeDrawing saved = sampleDrawing();
    const SaveResult written = saveDrawingFile(path, saved);
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    TreeDrawing loaded;
    std::vector<std::string> trace;
    const LoadResult result = loadDrawing(path, loaded, [&](const std::string& line) { trace.push_back(line); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    expectSameStoredFields(loaded, saved);
    EXPECT_TRUE(trace.empty());

    // Rebuilt around the stored data; its pixel copies in the fit view.
    EXPECT_FALSE(result.rootToolEnabled);
    EXPECT_EQ(loaded.activeDamage, 1);
    EXPECT_EQ(loaded.crownPolygon.size(), 180u);
    EXPECT_EQ(loaded.trunkPolygon.size(), 180u);
    const PictureSize size = pictureSize(loaded, 1.0);
    PictureView fit;
    setOrigin(fit, int(size.width), int(size.height));
    const ScreenMapping view = screenMappingOf(loaded, fit);
    const PixelCopies pixels = pixelCopiesOf(loaded, view);
    ASSERT_EQ(pixels.rootPixels.size(), loaded.rootPolygon.size());
    for (std::size_t k = 0; k < loaded.rootPolygon.size(); ++k)
        EXPECT_EQ(pixels.rootPixels[k], worldToScreen(view, loaded.rootPolygon[k]));
    ASSERT_EQ(pixels.damagePixels.size(), 2u);
    ASSERT_EQ(pixels.damagePixels[1].size(), 3u);
    EXPECT_EQ(pixels.damagePixels[1][2], worldToScreen(view, loaded.damageAreas[1][2]));
    ASSERT_EQ(pixels.crownPixels.size(), 180u);
    EXPECT_EQ(pixels.crownPixels[0], worldToScreen(view, loaded.crownPolygon[0]));

    // Saving the loaded drawing again changes nothing.
    const QByteArray first = readBytes(path);
    ASSERT_TRUE(saveDrawingFile(path, loaded).ok);
    EXPECT_EQ(readBytes(path), first);
}

TEST_F(DrawingFile, WritesTheExactLayout)
{
    // Line order, CR LF line ends, Windows-1252 text (ä ü ß €), float text and
    // "<BR>" of a new file, byte for byte.
    TreeDrawing d = sampleDrawing();
    d.rootPolygon = polygonOf({2.5, 0, 0, 2.5, -2.5, 0, 1.0 / 3.0, -2.5e-6});
    d.damageAreas = {polygonOf({1, 1, 3, 1, 2, 3}), {}};
    d.location2 = QString::fromUtf8("Nordseite, 5 €");
    const QString path = pathOf(QStringLiteral("golden.qlf"));
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_EQ(readBytes(path), readBytes(dataDir + QStringLiteral("golden_new.qlf")));
}

TEST_F(DrawingFile, UpdatesAnOlderFileInPlace)
{
    // The older file: mixed-case keys, a foreign key and section, a larger
    // drawing's root zone and surplus Area sections. The update keeps all of
    // these, changes values on their lines and appends what is new.
    const QString path = pathOf(QStringLiteral("older.qlf"));
    writeBytes(path, readBytes(dataDir + QStringLiteral("update_before.qlf")));
    TreeDrawing d = sampleDrawing();
    d.rootCut = false;
    d.rootPolygon.clear();
    d.damageAreas = {polygonOf({1, 1, 3, 1, 2, 3})};
    d.activeDamage = 0;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_EQ(readBytes(path), readBytes(dataDir + QStringLiteral("update_after.qlf")));

    // Reading it gives exactly the new drawing: the leftovers stay unread.
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    d.rootPolygon = constructed(loaded).rootPolygon;
    expectSameStoredFields(loaded, d);
}

TEST_F(DrawingFile, EdgeCasesOfHandEditedFiles)
{
    using Check = std::function<void(const TreeDrawing&)>;
    const QByteArray rootSection = "[Root]\r\nX0=1\r\nY0=1\r\nX1=-1\r\nY1=1\r\nX2=0\r\nY2=-1\r\n";
    const PolygonF storedRoot = polygonOf({1, 1, -1, 1, 0, -1});
    const struct {
        const char* name;
        QByteArray content;
        Check check;
    } cases[] = {
        {"an empty Tree section gives the defaults", "[Tree]\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 10.0);
             EXPECT_EQ(d.radiusY1, 10.0);
             EXPECT_EQ(d.radiusX2, 10.0);
             EXPECT_EQ(d.radiusY2, 10.0);
             EXPECT_EQ(d.rootOffset, 1.0);
             EXPECT_EQ(d.initialPoints, 36);
             EXPECT_EQ(d.pixelSize, 1.0);
             EXPECT_EQ(d.margin, 1.0);
             EXPECT_EQ(d.radiusTrunk, 0.5);
             EXPECT_EQ(d.trunkPerimeter, 0.0);
             EXPECT_TRUE(d.autoFit);
             EXPECT_EQ(d.northArrow, 0);
             EXPECT_TRUE(d.showNorthArrow);
             EXPECT_TRUE(d.rootCut);
             EXPECT_TRUE(d.customer.isEmpty());
             EXPECT_TRUE(d.comment.isEmpty());
             EXPECT_EQ(d.activeDamage, -1);
             EXPECT_EQ(d.rootPolygon.size(), 36u);
         }},
        {"key and section names in any case", "[TREE]\r\nrootoffset=2\r\nPIXELSIZE=3\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.rootOffset, 2.0);
             EXPECT_EQ(d.pixelSize, 3.0);
         }},
        {"garbage numbers take their defaults",
         "[Tree]\r\nRadiusX1=abc\r\nRadiusY1=12,5\r\nInitialPoints=36.5\r\nAutoFit=yes\r\nNorthArrow=nan\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 10.0);
             EXPECT_EQ(d.radiusY1, 10.0);
             EXPECT_EQ(d.initialPoints, 36);
             EXPECT_TRUE(d.autoFit);
             EXPECT_EQ(d.northArrow, 0);
         }},
        {"booleans are integers: 0 false, 2 true", "[Tree]\r\nAutoFit=0\r\nShowNorthArrow=2\r\n",
         [](const TreeDrawing& d) {
             EXPECT_FALSE(d.autoFit);
             EXPECT_TRUE(d.showNorthArrow);
         }},
        {"heights stay text as typed, quotes removed", "[Tree]\r\nHeight=12,5\r\nCrown=' 3 m '\r\nCustomer=\"Meier\"\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.height, u"12,5"_qs);
             EXPECT_EQ(d.crown, u" 3 m "_qs);
             EXPECT_EQ(d.customer, u"Meier"_qs);
         }},
        {"<BR> in exact case only is a line break", "[Tree]\r\nComment=a<BR>b<br>c<Br><BR>\r\n",
         [](const TreeDrawing& d) { EXPECT_EQ(d.comment, u"a\r\nb<br>c<Br>\r\n"_qs); }},
        {"RootCut 0: a Root section is ignored", "[Tree]\r\nRootCut=0\r\nRootCount=3\r\n" + rootSection,
         [](const TreeDrawing& d) {
             EXPECT_FALSE(d.rootCut);
             expectSamePoints(d.rootPolygon, constructed(d).rootPolygon);
         }},
        {"RootCut 1 without RootCount keeps the constructed zone", "[Tree]\r\nRootCut=1\r\n" + rootSection,
         [](const TreeDrawing& d) {
             EXPECT_TRUE(d.rootCut);
             expectSamePoints(d.rootPolygon, constructed(d).rootPolygon);
         }},
        {"RootCut missing reads as true", "[Tree]\r\nRootCount=3\r\n" + rootSection,
         [&](const TreeDrawing& d) {
             EXPECT_TRUE(d.rootCut);
             expectSamePoints(d.rootPolygon, storedRoot);
         }},
        {"missing coordinates read as 0", "[Tree]\r\nRootCount=3\r\n[Root]\r\nX0=1\r\nY1=2\r\nX2=3\r\n",
         [](const TreeDrawing& d) { expectSamePoints(d.rootPolygon, polygonOf({1, 0, 0, 2, 3, 0})); }},
        {"an area without points", "[Tree]\r\nDamageCount=1\r\n[Area0]\r\nPointCount=0\r\n",
         [](const TreeDrawing& d) {
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_TRUE(d.damageAreas[0].empty());
             EXPECT_EQ(d.activeDamage, 0);
         }},
        {"Area sections beyond DamageCount are not read",
         "[Tree]\r\nDamageCount=1\r\n[Area0]\r\nPointCount=3\r\nX0=1\r\nY0=1\r\nX1=3\r\nY1=1\r\nX2=2\r\nY2=3\r\n"
         "[Area1]\r\nPointCount=3\r\nX0=5\r\nY0=5\r\nX1=7\r\nY1=5\r\nX2=6\r\nY2=7\r\n",
         [](const TreeDrawing& d) {
             ASSERT_EQ(d.damageAreas.size(), 1u);
             expectSamePoints(d.damageAreas[0], polygonOf({1, 1, 3, 1, 2, 3}));
         }},
        {"an area inside another is dropped on loading",
         "[Tree]\r\nDamageCount=2\r\n[Area0]\r\nPointCount=3\r\nX0=0\r\nY0=0\r\nX1=8\r\nY1=0\r\nX2=4\r\nY2=8\r\n"
         "[Area1]\r\nPointCount=3\r\nX0=3\r\nY0=1\r\nX1=5\r\nY1=1\r\nX2=4\r\nY2=3\r\n",
         [](const TreeDrawing& d) {
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_EQ(d.damageAreas[0].size(), 3u);
             EXPECT_EQ(pixelCopiesOf(d, screenMappingOf(d, PictureView{})).damagePixels.size(), 1u);
             EXPECT_EQ(d.activeDamage, 0);
         }},
        {"LF line ends", "[Tree]\nRadiusX1=4\nDamageCount=1\n[Area0]\nPointCount=1\nX0=2\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 4.0);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             expectSamePoints(d.damageAreas[0], polygonOf({2, 0}));
         }},

        // Values no drawing of the program has.
        {"InitialPoints below 4", "[Tree]\r\nInitialPoints=1\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.initialPoints, 4);
             EXPECT_EQ(d.crownPolygon.size(), 4u);
         }},
        {"InitialPoints above 360", "[Tree]\r\nInitialPoints=100000\r\n",
         [](const TreeDrawing& d) { EXPECT_EQ(d.initialPoints, 360); }},
        {"PixelSize and Margin not above 0", "[Tree]\r\nPixelSize=0\r\nMargin=-1.25\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.pixelSize, 1.0);
             EXPECT_EQ(d.margin, 1.0);
         }},
        {"PixelSize and Margin not finite", "[Tree]\r\nPixelSize=inf\r\nMargin=1e999\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.pixelSize, 1.0);
             EXPECT_EQ(d.margin, 1.0);
         }},
        {"pictures too large for any int are read",
         "[Tree]\r\nRadiusX1=10000\r\nRadiusX2=0\r\nRadiusY1=0.00001\r\nRadiusY2=0\r\nRootOffset=0\r\nPixelSize=2E-13\r\n",
         [](const TreeDrawing& d) {
             EXPECT_EQ(d.radiusX1, 10000.0);
         }},
        {"negative counts read as 0",
         "[Tree]\r\nRootCount=-3\r\nDamageCount=-2\r\n" + rootSection + "[Area0]\r\nPointCount=3\r\n",
         [](const TreeDrawing& d) {
             expectSamePoints(d.rootPolygon, constructed(d).rootPolygon);
             EXPECT_TRUE(d.damageAreas.empty());
             EXPECT_EQ(d.activeDamage, -1);
         }},
        {"a negative PointCount reads as 0", "[Tree]\r\nDamageCount=1\r\n[Area0]\r\nPointCount=-7\r\nX0=1\r\n",
         [](const TreeDrawing& d) {
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_TRUE(d.damageAreas[0].empty());
         }},
        // A count of two billion must not allocate two billion entries: it
        // is bounded by what the file can hold.
        {"huge DamageCount", "[Tree]\r\nDamageCount=2000000000\r\n[Area0]\r\nPointCount=3\r\nX0=1\r\nY0=1\r\nX1=3\r\nY1=1\r\nX2=2\r\nY2=3\r\n",
         [](const TreeDrawing& d) {
             ASSERT_EQ(d.damageAreas.size(), 1u);
             expectSamePoints(d.damageAreas[0], polygonOf({1, 1, 3, 1, 2, 3}));
         }},
        {"huge DamageCount without Area sections", "[Tree]\r\nDamageCount=2147483647\r\n",
         [](const TreeDrawing& d) { EXPECT_TRUE(d.damageAreas.empty()); }},
        {"huge PointCount and RootCount",
         "[Tree]\r\nRootCount=2000000000\r\nDamageCount=1\r\n" + rootSection + "[Area0]\r\nPointCount=2000000000\r\nX0=1\r\n",
         [](const TreeDrawing& d) {
             EXPECT_LE(d.rootPolygon.size(), 6u);
             ASSERT_EQ(d.damageAreas.size(), 1u);
             EXPECT_LE(d.damageAreas[0].size(), 2u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadResult result;
        const TreeDrawing d = loadText(c.content, &result);
        c.check(d);
        EXPECT_EQ(result.rootToolEnabled, d.activeDamage == -1);
        EXPECT_EQ(pixelCopiesOf(d, screenMappingOf(d, PictureView{})).damagePixels.size(), d.damageAreas.size());
    }
}

// The keys of the zone rules: a drawing of the default rule writes none of
// them, one of the standards writes them all, and setting the values back
// writes the defaults over them instead of leaving the old values to be read.
TEST_F(DrawingFile, ZoneRuleKeysOnlyWhereUsed)
{
    const QString path = pathOf(QStringLiteral("zone.qlf"));
    TreeDrawing d = sampleDrawing();
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray plain = readBytes(path);
    for (const char* key : {"RootZoneRule", "StemDiameters", "ButtressDiameter", "Columnar"})
        EXPECT_FALSE(plain.contains(key)) << key;
    // Loading and saving it again adds nothing either.
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    ASSERT_TRUE(saveDrawingFile(path, loaded).ok);
    EXPECT_EQ(readBytes(path), plain);

    d.zoneRule = RootZoneRule::As4970;
    d.stemDiameters = {0.3, 0.25, 0.125};
    d.buttressDiameter = 0.75;
    d.columnar = true;
    // A new file has them after Crown; the older one gets them at the end
    // of its Tree section.
    const QString fresh = pathOf(QStringLiteral("zone-new.qlf"));
    ASSERT_TRUE(saveDrawingFile(fresh, d).ok);
    EXPECT_TRUE(readBytes(fresh).contains("\r\nCrown=3\r\nRootZoneRule=2\r\nStemDiameters=0.3;0.25;0.125\r\n"
                                          "ButtressDiameter=0.75\r\nColumnar=1\r\nRootCount=4\r\n"));
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_TRUE(readBytes(path).contains("\r\nDamageCount=2\r\nRootZoneRule=2\r\nStemDiameters=0.3;0.25;0.125\r\n"
                                         "ButtressDiameter=0.75\r\nColumnar=1\r\n[Root]\r\n"));
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    expectSameStoredFields(loaded, d);
    EXPECT_EQ(loaded.zoneRule, RootZoneRule::As4970);
    EXPECT_EQ(loaded.stemDiameters, d.stemDiameters);
    EXPECT_EQ(loaded.buttressDiameter, 0.75);
    EXPECT_TRUE(loaded.columnar);

    d.zoneRule = RootZoneRule::CrownMargin;
    d.stemDiameters.clear();
    d.buttressDiameter = 0.0;
    d.columnar = false;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_TRUE(readBytes(path).contains("\r\nRootZoneRule=0\r\nStemDiameters=\r\nButtressDiameter=0\r\nColumnar=0\r\n"));
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.zoneRule, RootZoneRule::CrownMargin);
    EXPECT_TRUE(loaded.stemDiameters.empty());
    EXPECT_EQ(loaded.buttressDiameter, 0.0);
    EXPECT_FALSE(loaded.columnar);
}

TEST_F(DrawingFile, BarriersAndAreaShortfallComeBackWithTheTrimmedZone)
{
    const QString path = pathOf(QStringLiteral("barriers.qlf"));
    TreeDrawing d = sampleDrawing();
    d.rootCut = true;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray plain = readBytes(path);
    for (const char* key : {"BarrierCount", "Barrier0", "AreaShortfall"})
        EXPECT_FALSE(plain.contains(key)) << key;

    d.rootBarriers = {polygonOf({3, -50, 3, 50}), polygonOf({-1, -7, -4, -1, 4, -1, 1, -7})};
    d.areaShortfall = 49.25;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_TRUE(readBytes(path).contains("[Barrier1]\r\nPointCount=4\r\nX0=-1\r\nY0=-7\r\n"));
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    ASSERT_EQ(loaded.rootBarriers.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j)
        expectSamePoints(loaded.rootBarriers[j], d.rootBarriers[j]);
    EXPECT_EQ(loaded.areaShortfall, 49.25);
    const QByteArray saved = readBytes(path);
    ASSERT_TRUE(saveDrawingFile(path, loaded).ok);
    EXPECT_EQ(readBytes(path), saved);

    // The barriers belong to the trimmed zone: a zone built from the rule
    // has none, whatever the file holds.
    d.rootCut = false;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_TRUE(loaded.rootBarriers.empty());
    EXPECT_EQ(loaded.areaShortfall, 0.0);
}

// The keys of AS 4970:2025, the share's base and the damage areas' kind:
// written where used, read back, and absent from files that never had them.
TEST_F(DrawingFile, ZoneKeysOfTheNewerReadingsRoundTrip)
{
    const QString path = pathOf(QStringLiteral("nrz.qlf"));
    TreeDrawing d = sampleDrawing();
    ASSERT_GE(d.damageAreas.size(), 2u);
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray plain = readBytes(path);
    for (const char* key : {"PalmGroup", "TpzRadius", "ShareBase", "NewHardSurfacing"})
        EXPECT_FALSE(plain.contains(key)) << key;

    d.zoneRule = RootZoneRule::As4970Of2025;
    d.palmGroup = true;
    d.tpzRadius = 4.25;
    d.shareBase = ShareBase::ZoneAsDrawn;
    d.damageKinds = {DamageKind::Unspecified, DamageKind::NewHardSurfacing};
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray written = readBytes(path);
    EXPECT_TRUE(written.contains("\r\nRootZoneRule=3\r\n"));
    EXPECT_TRUE(written.contains("\r\nPalmGroup=1\r\nTpzRadius=4.25\r\nShareBase=1\r\n"));
    EXPECT_EQ(written.count("NewHardSurfacing=1"), 1);
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.zoneRule, RootZoneRule::As4970Of2025);
    EXPECT_TRUE(loaded.palmGroup);
    EXPECT_EQ(loaded.tpzRadius, 4.25);
    EXPECT_EQ(loaded.shareBase, ShareBase::ZoneAsDrawn);
    EXPECT_EQ(damageKindOf(loaded, 0), DamageKind::Unspecified);
    EXPECT_EQ(damageKindOf(loaded, 1), DamageKind::NewHardSurfacing);

    // Unmarked again: the key the file has is written as 0.
    d.damageKinds.clear();
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_TRUE(readBytes(path).contains("NewHardSurfacing=0"));
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(damageKindOf(loaded, 1), DamageKind::Unspecified);
}

// A columnar drawing whose margin is not the rule's 5 m opens as it is, with
// a warning naming both margins.
TEST_F(DrawingFile, ColumnarDrawingWithAnotherMarginWarns)
{
    LoadResult result;
    TreeDrawing d = loadText("[Tree]\r\nRadiusX1=3\r\nRootOffset=3\r\nColumnar=1\r\n", &result);
    EXPECT_EQ(d.rootOffset, 3.0);
    EXPECT_TRUE(d.columnar);
    EXPECT_TRUE(result.warning.contains(QStringLiteral("5 m"))) << result.warning.toStdString();
    EXPECT_TRUE(result.warning.contains(QStringLiteral("3,00 m")) || result.warning.contains(QStringLiteral("3.00 m")))
        << result.warning.toStdString();
    loadText("[Tree]\r\nRadiusX1=3\r\nRootOffset=5\r\nColumnar=1\r\n", &result);
    EXPECT_TRUE(result.warning.isEmpty());
    loadText("[Tree]\r\nRadiusX1=3\r\nRootOffset=3\r\n", &result);
    EXPECT_TRUE(result.warning.isEmpty());
}

TEST_F(DrawingFile, ZoneRuleKeysOfHandEditedFiles)
{
    const struct {
        const char* name;
        QByteArray tree;
        RootZoneRule rule;
        std::vector<double> stems;
    } cases[] = {
        {"a rule the program does not know is the default", "RootZoneRule=7", RootZoneRule::CrownMargin, {}},
        {"BS 5837", "RootZoneRule=1", RootZoneRule::Bs5837, {}},
        {"blanks and empty items between the diameters", "StemDiameters= 0.3 ; ;0.4;", RootZoneRule::CrownMargin,
         {0.3, 0.4}},
        {"an item that is no number drops the list", "StemDiameters=0.3;abc", RootZoneRule::CrownMargin, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TreeDrawing d = loadText("[Tree]\r\n" + c.tree + "\r\n");
        EXPECT_EQ(d.zoneRule, c.rule);
        EXPECT_EQ(d.stemDiameters, c.stems);
    }

    // A loaded drawing of a standard gets its zone: a stem of 0.5 m by
    // BS 5837 gives a circle of 6 m.
    const TreeDrawing rpa = loadText("[Tree]\r\nRootZoneRule=1\r\nRadiusTrunk=0.25\r\nRootCut=0\r\n");
    ASSERT_EQ(rpa.rootPolygon.size(), 36u);
    EXPECT_NEAR(std::hypot(rpa.rootPolygon[7].x, rpa.rootPolygon[7].y), 6.0, 1e-12);

    // Diameters no tree has refuse the file, naming the key.
    for (const QByteArray& tree : {QByteArray("StemDiameters=0.3;-0.1"), QByteArray("StemDiameters=INF"),
                                   QByteArray("ButtressDiameter=-1"), QByteArray("ButtressDiameter=1E999")}) {
        SCOPED_TRACE(tree.toStdString());
        const QString path = pathOf(QStringLiteral("refused.qlf"));
        writeBytes(path, "[Tree]\r\n" + tree + "\r\n");
        TreeDrawing d;
        const LoadResult result = loadDrawing(path, d);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, LoadFailure::ImpossibleValue);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(tree.left(tree.indexOf('=')))));
    }
}

TEST_F(DrawingFile, CommentLineBreaksBecomeBr)
{
    const struct {
        const char* name;
        QString comment;
        const char* written;
        QString readBack;
    } cases[] = {
        {"three lines", u"one\r\ntwo\r\nthree"_qs, "Comment=one<BR>two<BR>three", u"one\r\ntwo\r\nthree"_qs},
        {"typed <BR> comes back as a line break", u"a<BR>b"_qs, "Comment=a<BR>b", u"a\r\nb"_qs},
        {"lower case stays", u"a<br>b"_qs, "Comment=a<br>b", u"a<br>b"_qs},
        {"lone line feeds are line breaks too", u"a\nb\rc"_qs, "Comment=a<BR>b<BR>c", u"a\r\nb\r\nc"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathOf(QStringLiteral("comment.qlf"));
        QFile::remove(path);
        TreeDrawing d = sampleDrawing();
        d.comment = c.comment;
        ASSERT_TRUE(saveDrawingFile(path, d).ok);
        EXPECT_TRUE(readBytes(path).contains(QByteArray("\r\n") + c.written + "\r\n"));
        TreeDrawing loaded;
        ASSERT_TRUE(loadDrawing(path, loaded).ok);
        EXPECT_EQ(loaded.comment, c.readBack);
    }
}

TEST_F(DrawingFile, TextOutsideWindows1252IsSavedAsUtf16)
{
    const QString path = pathOf(QStringLiteral("wide.qlf"));
    TreeDrawing d = sampleDrawing();
    d.nameLocal = QString::fromUtf8("Dąb szypułkowy 橡树");
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray bytes = readBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(bytes.contains(utf16LeWithBom(u"\r\n[Root]\r\n"_qs).mid(2)));

    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    expectSameStoredFields(loaded, d);

    // Updated in place, the file stays UTF-16LE even when the drawing no
    // longer needs it.
    d.nameLocal = QStringLiteral("Stieleiche");
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    EXPECT_TRUE(readBytes(path).startsWith("\xFF\xFE"));
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    expectSameStoredFields(loaded, d);
}

TEST_F(DrawingFile, FilesThatAreNoDrawingLeaveTheDrawingUntouched)
{
    const TreeDrawing before = [] {
        TreeDrawing d = sampleDrawing();
        return d;
    }();
    QByteArray tooLarge = "[Tree]\r\n";
    tooLarge.append(QByteArray(4 * 1024 * 1024, ' '));

    const struct {
        const char* name;
        std::optional<QByteArray> content; // none: the path is a folder
        LoadFailure failure;
        const char* message;
    } cases[] = {
        {"empty file", QByteArray(), LoadFailure::NotADrawing, "%1 ist keine Quercula-Zeichnung"},
        {"foreign INI file", QByteArray("[Other]\r\nRadiusX1=3\r\n"), LoadFailure::NotADrawing,
         "%1 ist keine Quercula-Zeichnung"},
        {"Tree keys without their section", QByteArray("RadiusX1=3\r\n"), LoadFailure::NotADrawing,
         "%1 ist keine Quercula-Zeichnung"},
        {"binary data", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), LoadFailure::NotADrawing,
         "%1 ist keine Quercula-Zeichnung"},
        {"larger than any drawing", tooLarge, LoadFailure::NotADrawing, "%1 ist keine Quercula-Zeichnung"},
        {"a folder", std::nullopt, LoadFailure::Unreadable, "%1 kann nicht gelesen werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pathOf(QString::fromLatin1(c.name));
        if (c.content)
            writeBytes(path, *c.content);
        else
            ASSERT_TRUE(QDir().mkdir(path));
        TreeDrawing d = before;
        const LoadResult result = loadDrawing(path, d);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.error, QString::fromLatin1(c.message).arg(path));
        expectSameStoredFields(d, before);
    }

    TreeDrawing d = before;
    const QString missing = pathOf(QStringLiteral("missing.qlf"));
    EXPECT_EQ(loadDrawing(missing, d).error, missing + u" kann nicht gelesen werden"_qs);
    expectSameStoredFields(d, before);
}

// The messages come from the language table: with French texts loaded, the
// load and save failures speak French (the tests above run on the German
// defaults of an empty table).
TEST_F(DrawingFile, FailureMessagesFollowTheLanguage)
{
    setCurrentLanguage(QStringLiteral("FR"));
    reloadLanguageTable();
    const QString notes = pathOf(QStringLiteral("notes.qlf"));
    writeBytes(notes, "shopping list\r\n");
    const QString missing = pathOf(QStringLiteral("missing.qlf"));
    TreeDrawing d;
    const QString notADrawing = loadDrawing(notes, d).error;
    const QString unreadable = loadDrawing(missing, d).error;
    const QString unwritable = saveDrawingFile(notes + u"/tree.qlf"_qs, sampleDrawing()).error;
    // Back to the empty table of the other tests.
    setCurrentLanguage(QString());
    reloadLanguageTable();
    setCurrentLanguage(QStringLiteral("EN"));

    EXPECT_EQ(notADrawing, notes + u" n'est pas un dessin Quercula"_qs);
    EXPECT_EQ(unreadable, u"Impossible de lire "_qs + missing);
    EXPECT_EQ(unwritable, u"Impossible d'écrire dans "_qs + notes + u"/tree.qlf"_qs);
}

TEST_F(DrawingFile, FailedSaveReportsAndLeavesTheOldFile)
{
    // A path below a regular file: the folder cannot exist.
    const QString plain = pathOf(QStringLiteral("plain"));
    writeBytes(plain, "not a folder");
    const QString below = plain + u"/tree.qlf"_qs;
    SaveResult result = saveDrawingFile(below, sampleDrawing());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"In "_qs + below + u" kann nicht geschrieben werden"_qs);
    EXPECT_EQ(readBytes(plain), QByteArray("not a folder"));

    // A folder where the file should be stays a folder with its content.
    const QString folder = pathOf(QStringLiteral("folder.qlf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(folder + u"/inside"_qs, "kept");
    result = saveDrawingFile(folder, sampleDrawing());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"Quercula schreibt nicht in "_qs + folder + u": Das ist keine gewöhnliche Datei (Ordner)."_qs);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(readBytes(folder + u"/inside"_qs), QByteArray("kept"));
    EXPECT_FALSE(saveDrawingFile(folder, sampleDrawing()).ok); // no error text wanted
}

TEST_F(DrawingFile, WriteFailingHalfwayLeavesTheOldFile)
{
    // A file size limit makes the write fail after the first bytes, for root
    // as for anyone: a save that wrote into the old file would leave it cut.
    const QString path = pathOf(QStringLiteral("tree.qlf"));
    writeBytes(path, "[Tree]\r\nRadiusX1=3\r\n");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult result = saveDrawingFile(path, sampleDrawing());
    const bool saved = result.ok;
    const QString& error = result.error;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(error, u"In "_qs + path + u" kann nicht geschrieben werden"_qs);
    EXPECT_EQ(readBytes(path), QByteArray("[Tree]\r\nRadiusX1=3\r\n"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"tree.qlf"_qs}); // no temporary file left
}

// Runs body in a child process as an unprivileged user when the test runs
// as root, for whom permissions do not bind; returns body's result.
bool asOrdinaryUser(const std::function<bool()>& body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Guards the fault: with a folder that takes no new file, saving failed
// although the file itself could be written.
TEST_F(DrawingFile, SaveIntoReadOnlyFolderWritesTheFileInPlace)
{
    const QString folder = pathOf(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + u"/tree.qlf"_qs;
    const QString locked = folder + u"/locked.qlf"_qs;
    ASSERT_TRUE(saveDrawingFile(path, sampleDrawing()).ok);
    ASSERT_TRUE(saveDrawingFile(locked, sampleDrawing()).ok);
    const QByteArray lockedBefore = readBytes(locked);
    const auto all = [](bool write) {
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (write)
            p |= QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        return p;
    };
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), all(false) | enter | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, all(false) | enter));
    ASSERT_TRUE(QFile::setPermissions(path, all(true)));
    ASSERT_TRUE(QFile::setPermissions(locked, all(false)));

    TreeDrawing changed = sampleDrawing();
    changed.customer = QStringLiteral("Someone else");
    const bool savedInPlace = asOrdinaryUser([&] { return saveDrawingFile(path, changed).ok; });
    // A file that may not be written either still fails, with its message.
    const bool lockedFailed = asOrdinaryUser([&] {
        const SaveResult result = saveDrawingFile(locked, changed);
        return !result.ok && result.error == u"In "_qs + locked + u" kann nicht geschrieben werden"_qs;
    });
    QFile::setPermissions(folder, all(true) | enter);

    EXPECT_TRUE(savedInPlace);
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.customer, changed.customer);
    EXPECT_TRUE(lockedFailed);
    EXPECT_EQ(readBytes(locked), lockedBefore);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({u"locked.qlf"_qs, u"tree.qlf"_qs}));
}

// Guards the fault: a long remark came back cut to 2047 characters.
TEST_F(DrawingFile, LongRemarkWithLineBreaksComesBackExactly)
{
    QString remark;
    for (int line = 0; remark.size() < 10000; ++line)
        remark += QStringLiteral("Zeile %1: Wurzelanläufe freigelegt, Rinde verletzt.\r\n").arg(line);
    remark.truncate(10000);
    TreeDrawing d = sampleDrawing();
    d.comment = remark;
    const QString path = pathOf(QStringLiteral("remark.qlf"));
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.comment, remark);

    // Saving what was read keeps it whole.
    ASSERT_TRUE(saveDrawingFile(path, loaded).ok);
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.comment, remark);
}

// Whatever the program itself can hold, it can read back: lengths and points
// up to their limits, the trunk of any finite size, the smallest numbers.
TEST_F(DrawingFile, ValuesAtTheLimitsLoadAgain)
{
    TreeDrawing d = sampleDrawing();
    d.radiusX1 = DrawingLimits::maxLength;
    d.radiusY1 = 0.0;
    d.radiusX2 = 4.9406564584124654e-324; // the smallest double
    d.rootOffset = DrawingLimits::maxLength;
    d.radiusTrunk = 1e300;
    d.trunkPerimeter = 6.283185307179586e300;
    d.rootPolygon = polygonOf({DrawingLimits::maxCoordinate, 0, -DrawingLimits::maxCoordinate, 1e-300, 0,
                               -DrawingLimits::maxCoordinate});
    d.damageAreas = {polygonOf({1e-7, 2.2250738585072e-308, 999999.999999999, 1, -0.0, 3})};
    const QString path = pathOf(QStringLiteral("limits.qlf"));
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    TreeDrawing loaded;
    const LoadResult result = loadDrawing(path, loaded);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(loaded.radiusX1, d.radiusX1);
    EXPECT_EQ(loaded.radiusX2, d.radiusX2);
    EXPECT_EQ(loaded.rootOffset, d.rootOffset);
    EXPECT_EQ(loaded.radiusTrunk, d.radiusTrunk);
    EXPECT_EQ(loaded.trunkPerimeter, 6.28318530717959e300); // 15 digits
    expectSamePoints(loaded.rootPolygon, d.rootPolygon);
    ASSERT_EQ(loaded.damageAreas.size(), 1u);
    expectSamePoints(loaded.damageAreas[0], d.damageAreas[0]);
}

TEST_F(DrawingFile, Utf8WithBomIsUpdatedAsUtf8WithBom)
{
    const QString path = pathOf(QStringLiteral("editor.qlf"));
    writeBytes(path, "\xEF\xBB\xBF[Tree]\r\nRadiusX1=4\r\nCustomer=M\xC3\xBCller\r\n");
    TreeDrawing d;
    ASSERT_TRUE(loadDrawing(path, d).ok);
    EXPECT_EQ(d.customer, QString::fromUtf8("Müller"));
    d.nameLocal = QString::fromUtf8("Dąb 橡树");
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Tree]\r\nRadiusX1=4\r\nCustomer=M\xC3\xBCller\r\n"));
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("NameLocal=Dąb 橡树\r\n").toUtf8()));
    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    EXPECT_EQ(loaded.nameLocal, d.nameLocal);
}

} // namespace

// The trunk's position on the earth lives in [Site], written only for a
// drawing that has one; a drawing without it keeps the golden layouts above.
TEST_F(DrawingFile, SitePositionIsKeptInItsOwnSectionOnlyWhenThereIsOne)
{
    const QString path = pathOf(QStringLiteral("site.qlf"));
    TreeDrawing d = sampleDrawing();
    d.site = SitePosition{412345.678, 5312345.125, 25832};
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const QByteArray withSite = readBytes(path);
    EXPECT_TRUE(withSite.endsWith("[Site]\r\nEasting=412345.678\r\nNorthing=5312345.125\r\nEPSG=25832\r\n"));

    TreeDrawing loaded;
    ASSERT_TRUE(loadDrawing(path, loaded).ok);
    ASSERT_TRUE(loaded.site.has_value());
    EXPECT_EQ(loaded.site->easting, 412345.678);
    EXPECT_EQ(loaded.site->northing, 5312345.125);
    EXPECT_EQ(loaded.site->epsg, 25832);

    // Removing the position removes the section: the file is that of the
    // drawing without it, byte for byte.
    loaded.site.reset();
    ASSERT_TRUE(saveDrawingFile(path, loaded).ok);
    const QString plainPath = pathOf(QStringLiteral("plain.qlf"));
    TreeDrawing plain = sampleDrawing();
    ASSERT_TRUE(saveDrawingFile(plainPath, plain).ok);
    EXPECT_EQ(readBytes(path), readBytes(plainPath));
    TreeDrawing reloaded;
    ASSERT_TRUE(loadDrawing(path, reloaded).ok);
    EXPECT_FALSE(reloaded.site.has_value());
}

TEST_F(DrawingFile, HandEditedSitePositions)
{
    const QByteArray tree = "[Tree]\r\nRadiusX1=5\r\n";
    const struct {
        const char* site;
        bool loads;
        std::optional<int> epsg;
    } cases[] = {
        {"[site]\r\neasting=1.5\r\nnorthing=-2\r\nepsg=4647\r\n", true, 4647},  // keys in any case
        {"[Site]\r\nEasting=1\r\nNorthing=2\r\n", true, std::nullopt},           // no EPSG: no position
        {"[Site]\r\nEasting=1\r\nNorthing=2\r\nEPSG=utm\r\n", true, std::nullopt},
        {"[Site]\r\nEPSG=25832\r\n", true, std::nullopt},                       // missing coordinates: none
        {"[Site]\r\nEasting=1\r\nNorthing=2\r\nEPSG=0\r\n", false, std::nullopt},
        {"[Site]\r\nEasting=1\r\nNorthing=2\r\nEPSG=25832.5\r\n", true, std::nullopt},   // no code
        {"[Site]\r\nEasting=1E10\r\nNorthing=2\r\nEPSG=25832\r\n", false, std::nullopt},
        {"[Site]\r\nEasting=1\r\nNorthing=NAN\r\nEPSG=25832\r\n", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        const QString path = pathOf(QStringLiteral("hand.qlf"));
        writeBytes(path, tree + c.site);
        TreeDrawing d;
        const LoadResult result = loadDrawing(path, d);
        ASSERT_EQ(result.ok, c.loads) << result.error.toStdString();
        if (!c.loads) {
            EXPECT_EQ(result.failure, LoadFailure::ImpossibleValue);
            EXPECT_TRUE(result.error.contains(QStringLiteral("[Site]"))) << result.error.toStdString();
            continue;
        }
        EXPECT_EQ(d.site.has_value(), c.epsg.has_value());
        if (d.site) {
            EXPECT_EQ(d.site->epsg, *c.epsg);
        }
    }
}

namespace {

// A file the program wrote for a BS 5837 drawing with two stems, a columnar
// mark and a site position, to be edited by hand line by line.
QByteArray handEditableFile()
{
    TreeDrawing d = sampleDrawing();
    d.zoneRule = RootZoneRule::Bs5837;
    d.stemDiameters = {0.45, 0.3};
    d.columnar = true;
    d.site = SitePosition{412345.678, 5312345.125, 25832};
    return drawingFileBytes({}, d);
}

QByteArray replacedLine(const QByteArray& file, const QByteArray& line, const QByteArray& by)
{
    const QByteArray whole = "\r\n" + line + "\r\n";
    EXPECT_EQ(file.count(whole), 1) << line.toStdString();
    QByteArray edited = file;
    return edited.replace(whole, "\r\n" + by + "\r\n");
}

bool hasLine(const QByteArray& file, const char* line)
{
    return file.contains("\r\n" + QByteArray(line) + "\r\n");
}

} // namespace

// A value the program cannot use is named at load (key, value, stand-in),
// written back exactly as it stood while the drawing keeps the stand-in, and
// replaced once the field is changed. The figures are refused while a value
// they are made from is such a stand-in, never made from it.
TEST_F(DrawingFile, HandEditedValuesAreNamedAndSavedAsTheyStood)
{
    using Change = std::function<void(TreeDrawing&)>;
    const Change siteEntered = [](TreeDrawing& d) {
        d.site = SitePosition{1, 2, 25833};
        d.siteFileLines.clear();
    };
    const QByteArray base = handEditableFile();
    const struct {
        const char* line;
        const char* edited;
        const char* named;    // in the load's warning
        bool noFigures;       // the report is refused
        bool noSite;          // the drawing has no site position
        Change change;        // the user changes the field...
        const char* written;  // ...and the file gets this line
    } cases[] = {
        {"EPSG=25832", "EPSG=abc", "[Site] EPSG = abc: stattdessen gilt keine Lage des Stamms", false, true,
         siteEntered, "EPSG=25833"},
        {"EPSG=25832", "EPSG=25832.5", "[Site] EPSG = 25832.5: stattdessen gilt keine Lage", false, true,
         siteEntered, "Easting=1"},
        {"EPSG=25832", "EPSG=", "[Site] EPSG = : stattdessen gilt keine Lage", false, true, siteEntered,
         "Northing=2"},
        {"Easting=412345.678", "Easting=abc", "[Site] Easting = abc: stattdessen gilt keine Lage", false, true,
         siteEntered, "Easting=1"},
        {"Northing=5312345.125", "; no northing yet", "[Site] Northing = (fehlt): stattdessen gilt keine Lage", false,
         true, siteEntered, "Northing=2"},
        {"StemDiameters=0.45;0.3", "StemDiameters=0.45;abc",
         "[Tree] StemDiameters = 0.45;abc: stattdessen gilt ein Stamm mit dem Stammdurchmesser", true, false,
         [](TreeDrawing& d) { d.stemDiameters = {0.45, 0.4}; }, "StemDiameters=0.45;0.4"},
        {"Columnar=1", "Columnar=true", "[Tree] Columnar = true: stattdessen gilt 0 (nein)", false, false,
         [](TreeDrawing& d) { d.columnar = true; }, "Columnar=1"},
        {"RootZoneRule=1", "RootZoneRule=9",
         "[Tree] RootZoneRule = 9: stattdessen gilt Kronentraufe und Zuschlag (DIN 18920)", true, false,
         [](TreeDrawing& d) { d.zoneRule = RootZoneRule::As4970; }, "RootZoneRule=2"},
        {"RootZoneRule=1", "RootZoneRule=abc", "[Tree] RootZoneRule = abc: stattdessen gilt Kronentraufe", true, false,
         [](TreeDrawing& d) { d.zoneRule = RootZoneRule::Bs5837; }, "RootZoneRule=1"},
        {"RadiusX1=5.12345678901234", "RadiusX1=abc", "[Tree] RadiusX1 = abc: stattdessen gilt 10", true, false,
         [](TreeDrawing& d) { d.radiusX1 = 4; }, "RadiusX1=4"},
        {"InitialPoints=180", "InitialPoints=1", "[Tree] InitialPoints = 1: stattdessen gilt 4", true, false,
         [](TreeDrawing& d) { d.initialPoints = 36; }, "InitialPoints=36"},
        {"PixelSize=2.71828182845905", "PixelSize=0", "[Tree] PixelSize = 0: stattdessen gilt 1", false, false,
         [](TreeDrawing& d) { d.pixelSize = 2; }, "PixelSize=2"},
        {"AutoFit=0", "AutoFit=no", "[Tree] AutoFit = no: stattdessen gilt 1 (ja)", false, false,
         [](TreeDrawing& d) { d.autoFit = false; }, "AutoFit=0"},
        {"NorthArrow=330", "NorthArrow=330.5", "[Tree] NorthArrow = 330.5: stattdessen gilt 0", false, false,
         [](TreeDrawing& d) { d.northArrow = 330; }, "NorthArrow=330"},
        {"X1=0", "X1=east", "[Root] X1 = east: stattdessen gilt 0", true, false,
         [](TreeDrawing& d) { d.rootPolygon[1].x = 0.5; }, "X1=0.5"},
    };
    const QString path = pathOf(QStringLiteral("hand.qlf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edited);
        const QByteArray edited = replacedLine(base, c.line, c.edited);
        writeBytes(path, edited);
        TreeDrawing d;
        const LoadResult loaded = loadDrawing(path, d);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.valuesWarning.contains(QString::fromUtf8(c.named))) << loaded.valuesWarning.toStdString();
        EXPECT_TRUE(loaded.valuesWarning.startsWith(u"In "_qs + path));
        EXPECT_TRUE(loaded.warning.contains(loaded.valuesWarning));
        EXPECT_EQ(loaded.valuesWarning.contains(u"kein Bericht"_qs), c.noFigures);
        EXPECT_EQ(unusableTreeDataRefusal(d).isEmpty(), !c.noFigures);
        EXPECT_EQ(d.site.has_value(), !c.noSite);

        // Saved unchanged: byte for byte the file as it was; into a new file
        // (Save As) with the value as it stood.
        ASSERT_TRUE(saveDrawingFile(path, d).ok);
        EXPECT_EQ(readBytes(path), edited);
        EXPECT_TRUE(hasLine(drawingFileBytes({}, d), c.edited));

        // Changed by the user: the new value replaces the old text (a
        // comment line of the section stays), and the figures are made again.
        c.change(d);
        ASSERT_TRUE(saveDrawingFile(path, d).ok);
        const QByteArray changed = readBytes(path);
        EXPECT_TRUE(hasLine(changed, c.written)) << changed.toStdString();
        EXPECT_EQ(hasLine(changed, c.edited), c.edited[0] == ';');
        EXPECT_TRUE(unusableTreeDataRefusal(d).isEmpty()) << unusableTreeDataRefusal(d).toStdString();
    }

    // The site plan's values too; its section goes back as it stood.
    const QByteArray withPlan = base + "[Underlay]\r\nFile=plan.pdf\r\nMetresPerUnit=abc\r\nOpacity=150\r\n";
    writeBytes(path, withPlan);
    TreeDrawing planned;
    const LoadResult planLoaded = loadDrawing(path, planned);
    EXPECT_TRUE(planLoaded.valuesWarning.contains(u"[Underlay] MetresPerUnit = abc: stattdessen gilt 1"_qs));
    EXPECT_TRUE(planLoaded.valuesWarning.contains(u"[Underlay] Opacity = 150: stattdessen gilt 100"_qs));
    EXPECT_FALSE(planLoaded.valuesWarning.contains(u"kein Bericht"_qs));
    EXPECT_EQ(planned.underlay.opacity, 100);
    ASSERT_TRUE(saveDrawingFile(path, planned).ok);
    EXPECT_EQ(readBytes(path), withPlan);

    // Every value usable: no warning, and the file saves as it was.
    writeBytes(path, base);
    TreeDrawing plain;
    const LoadResult loaded = loadDrawing(path, plain);
    EXPECT_TRUE(loaded.warning.isEmpty());
    EXPECT_TRUE(plain.keptFileValues.empty());
    EXPECT_TRUE(plain.siteFileLines.isEmpty());
    ASSERT_TRUE(saveDrawingFile(path, plain).ok);
    EXPECT_EQ(readBytes(path), base);
}

// Stem diameters the rule takes that no tree has - 0, or above 5 m, as when
// centimetres are written where the file holds metres - are named at load
// and refuse the figures until they are mended; the file keeps them.
TEST_F(DrawingFile, StemDiametersNoTreeHasAreNamedAtLoad)
{
    const struct {
        const char* tree;
        const char* named;   // nullptr: no warning
        bool noFigures = true;
    } cases[] = {
        {"RootZoneRule=1\r\nStemDiameters=30;40", "[Tree] StemDiameters = 30;40: Einen Stammdurchmesser von 0 oder über 5 m"},
        {"RootZoneRule=2\r\nStemDiameters=0.3;0", "[Tree] StemDiameters = 0.3;0:"},
        {"RootZoneRule=1\r\nRadiusTrunk=0", "[Tree] RadiusTrunk = 0:"},
        {"RootZoneRule=2\r\nRadiusTrunk=2.6", "[Tree] RadiusTrunk = 2.6:"},
        {"RootZoneRule=1\r\nRadiusTrunk=0\r\nStemDiameters=0.3;0.4", nullptr},   // the stems are the rule's
        {"RootZoneRule=1\r\nStemDiameters=0.3;5", nullptr},
        // The crown-and-margin rule takes none: named, but the figures stand.
        {"RootZoneRule=0\r\nStemDiameters=30;40", "[Tree] StemDiameters = 30;40:", false},
        {"RootZoneRule=0\r\nRadiusTrunk=0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        const QByteArray file = "[Tree]\r\n" + QByteArray(c.tree) + "\r\nRootCut=0\r\n";
        LoadResult result;
        const TreeDrawing d = loadText(file, &result);
        if (!c.named) {
            EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
            EXPECT_TRUE(unusableTreeDataRefusal(d).isEmpty());
            continue;
        }
        EXPECT_TRUE(result.valuesWarning.contains(QString::fromUtf8(c.named))) << result.valuesWarning.toStdString();
        EXPECT_EQ(result.valuesWarning.contains(u"kein Bericht"_qs), c.noFigures);
        const QString refusal = unusableTreeDataRefusal(d);
        EXPECT_EQ(refusal.startsWith(u"Der Bericht kann nicht erstellt werden"_qs), c.noFigures);
        EXPECT_EQ(refusal.contains(QString::fromUtf8(c.named)), c.noFigures);
        // They are numbers: the file keeps them as they are.
        const QByteArray lastLine = QByteArray(c.tree).mid(QByteArray(c.tree).lastIndexOf('\n') + 1);
        EXPECT_TRUE(hasLine(drawingFileBytes(file, d), lastLine.constData()));
    }
}

// A zone saved over a file whose zone had more points leaves none of them:
// a reader going by the keys alone finds the zone that was saved. Keys of
// [Root] that are no points stay, as do Area sections beyond DamageCount.
TEST_F(DrawingFile, ShorterZoneRemovesTheOldPoints)
{
    const QString path = pathOf(QStringLiteral("zone.qlf"));
    TreeDrawing d = sampleDrawing();
    d.rootPolygon = polygonOf({4, 0, 0, 4, -4, 0, 0, -4, 1, -5, 2, -6});
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    writeBytes(path, readBytes(path).replace("[Root]\r\n", "[Root]\r\nSurveyor=hand\r\nx12=9\r\nX04=7\r\n"));
    d.rootPolygon = polygonOf({3, 0, 0, 3, -3, 0});
    d.damageAreas.resize(1);
    d.activeDamage = 0;
    ASSERT_TRUE(saveDrawingFile(path, d).ok);
    const IniFile saved = IniFile::fromBytes(readBytes(path));
    EXPECT_EQ(saved.sectionLines(u"Root"),
              (QStringList{u"Surveyor=hand"_qs, u"X04=7"_qs, u"X0=3"_qs, u"Y0=0"_qs, u"X1=0"_qs, u"Y1=3"_qs, u"X2=-3"_qs, u"Y2=0"_qs}));
    EXPECT_EQ(saved.value(u"Tree", u"RootCount"), u"3"_qs);
    EXPECT_TRUE(saved.hasSection(u"Area1"));
}
