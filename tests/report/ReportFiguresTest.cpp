#include "report/ReportFigures.h"

#include "geometry/TreeOutlines.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <iomanip>
#include <numbers>

namespace {

PolygonF polygonOf(std::initializer_list<double> xy)
{
    PolygonF poly;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        poly.push_back({*it, *(it + 1)});
    return poly;
}

PolygonF square(double x0, double y0, double side)
{
    return polygonOf({x0, y0, x0 + side, y0, x0 + side, y0 + side, x0, y0 + side});
}

// A drawing with its outlines built from the given radii, as after New.
TreeDrawing treeWithRadii(double x1, double x2, double y1, double y2, int points)
{
    TreeDrawing drawing;
    drawing.radiusX1 = x1;
    drawing.radiusX2 = x2;
    drawing.radiusY1 = y1;
    drawing.radiusY2 = y2;
    drawing.rootOffset = 1.5;
    drawing.radiusTrunk = 0.5;
    drawing.pixelSize = 2.0;
    drawing.margin = 1.25;
    drawing.initialPoints = points;
    buildTreeOutlines(drawing);
    return drawing;
}

struct FormatCase {
    double value;
    int decimals;
    char separator;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << std::setprecision(17) << c.value << " with " << c.decimals << " decimal(s)";
}

class FormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatterTest, RoundsHalfAwayFromZeroOnTheDecimalText)
{
    const FormatCase& c = GetParam();
    const QChar separator = QChar::fromLatin1(c.separator);
    const QString text = c.decimals == 1 ? formatOneDecimal(c.value, separator) : formatNoDecimals(c.value, separator);
    EXPECT_EQ(text.toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatterTest,
    ::testing::Values(
        // Halves go away from zero, also where binary rounding would not.
        FormatCase{1.25, 1, '.', "1.3"}, FormatCase{1.25, 1, ',', "1,3"}, FormatCase{-1.25, 1, '.', "-1.3"},
        FormatCase{12.5, 0, '.', "13"}, FormatCase{2.5, 0, ',', "3"}, FormatCase{-2.5, 0, '.', "-3"},
        FormatCase{0.5, 0, '.', "1"}, FormatCase{12.25, 1, ',', "12,3"}, FormatCase{12.25, 1, '.', "12.3"},
        // The stored double of 0.15 lies just below, that of 0.45 just above.
        FormatCase{0.15, 1, '.', "0.1"}, FormatCase{0.45, 1, '.', "0.5"}, FormatCase{1.45, 1, ',', "1,4"},
        // Carries through nines into a new digit.
        FormatCase{0.96, 1, '.', "1.0"}, FormatCase{9.96, 1, ',', "10,0"}, FormatCase{99.95, 1, '.', "100.0"},
        FormatCase{9.5, 0, '.', "10"},
        // No minus sign on a zero result; a real negative keeps it.
        FormatCase{-0.04, 1, '.', "0.0"}, FormatCase{-0.0, 1, ',', "0,0"}, FormatCase{-0.4, 0, '.', "0"},
        FormatCase{-0.05, 1, '.', "-0.1"}, FormatCase{0.0, 0, '.', "0"}, FormatCase{1e-10, 1, '.', "0.0"},
        FormatCase{-3.04, 1, ',', "-3,0"},
        // Plain digits: no grouping, no exponent, whatever the size.
        FormatCase{314.159, 0, ',', "314"}, FormatCase{1234567.89, 1, ',', "1234567,9"},
        FormatCase{1e20, 1, '.', "100000000000000000000.0"}, FormatCase{-1e20, 0, '.', "-100000000000000000000"},
        // 18 significant digits: 1e15 + 0.25 is exact and needs all 18 to
        // see its half; 2^60 has 19 and is cut to 18 before printing.
        FormatCase{1e15 + 0.25, 1, '.', "1000000000000000.3"},
        FormatCase{1152921504606846976.0, 0, '.', "1152921504606846980"}));

TEST(UserDecimalSeparator, FollowsTheOverrideAndFallsBackToTheSystem)
{
    setUserDecimalSeparator(u',');
    EXPECT_EQ(formatOneDecimal(12.25), QStringLiteral("12,3"));
    EXPECT_EQ(formatNoDecimals(314.159), QStringLiteral("314"));
    setUserDecimalSeparator(u'.');
    EXPECT_EQ(formatOneDecimal(12.25), QStringLiteral("12.3"));

    setUserDecimalSeparator(QChar());
    EXPECT_EQ(userDecimalSeparator(), QLocale::system().decimalPoint().at(0));
}

struct ShownCase {
    const char* name;
    double x1, x2, y1, y2;
    std::array<bool, 4> shown;
};

class ShownColumnsTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownColumnsTest, DecidedOnTheCrownRadii)
{
    const ShownCase& c = GetParam();
    TreeDrawing drawing;
    drawing.radiusX1 = c.x1;
    drawing.radiusX2 = c.x2;
    drawing.radiusY1 = c.y1;
    drawing.radiusY2 = c.y2;
    drawing.rootOffset = 1.5;
    EXPECT_EQ(computeReportFigures(drawing).shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownColumnsTest,
    ::testing::Values(ShownCase{"AllEqual", 5, 5, 5, 5, {true, false, false, false}},
                      ShownCase{"Ellipse", 5, 5, 3, 3, {true, false, true, false}},
                      ShownCase{"OnlyX2Differs", 5, 3, 5, 5, {true, true, false, false}},
                      ShownCase{"Y1LikeX1ButY2Differs", 5, 5, 5, 3, {true, false, true, true}},
                      ShownCase{"AllDifferent", 5, 3, 4, 2, {true, true, true, true}},
                      // Exact comparison: 0.1 + 0.2 is not the double 0.3.
                      ShownCase{"NoTolerance", 0.3, 0.1 + 0.2, 0.3, 0.3, {true, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFigures, RadiusRowsCarryCrownRadiiAndRootZone)
{
    TreeDrawing drawing;
    drawing.radiusX1 = 5;
    drawing.radiusX2 = 3;
    drawing.radiusY1 = 4;
    drawing.radiusY2 = 2;
    drawing.rootOffset = 1.5;
    drawing.trunkPerimeter = 314.159;
    const ReportFigures f = computeReportFigures(drawing);
    EXPECT_EQ(f.dripLine, (std::array<double, 4>{5, 3, 4, 2}));
    EXPECT_EQ(f.rootZone, (std::array<double, 4>{6.5, 4.5, 5.5, 3.5}));
    EXPECT_EQ(f.trunkPerimeter, 314.159);
}

struct CrownCase {
    double x1, x2, y1, y2;
    int points;
    const char* shown;  // one decimal, "." separator
};

class CrownAreaTest : public ::testing::TestWithParam<CrownCase> {};

// The crown area is that of the sampled outline: each quarter-ellipse of
// radii a, b with n / 4 steps of 2 pi / n adds n / 8 * a * b * sin(2 pi / n).
TEST_P(CrownAreaTest, IsTheAreaOfTheSampledOutline)
{
    const CrownCase& c = GetParam();
    const ReportFigures f = computeReportFigures(treeWithRadii(c.x1, c.x2, c.y1, c.y2, c.points));
    const double quarters = c.x1 * c.y1 + c.x2 * c.y1 + c.x2 * c.y2 + c.x1 * c.y2;
    const double expected = c.points / 8.0 * std::sin(2 * std::numbers::pi / c.points) * quarters;
    EXPECT_NEAR(f.crownArea, expected, 1e-9);
    EXPECT_EQ(formatOneDecimal(f.crownArea, u'.').toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrownAreaTest,
                         ::testing::Values(CrownCase{5, 5, 5, 5, 36, "78.1"}, CrownCase{5, 5, 5, 5, 180, "78.5"},
                                           CrownCase{5, 3, 4, 4, 36, "50.0"}));

struct LossCase {
    const char* name;
    PolygonF root;
    std::vector<PolygonF> damage;
    double loss;
    double share;
};

class RootLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(RootLossTest, SumsTheDamageAreas)
{
    const LossCase& c = GetParam();
    TreeDrawing drawing;
    drawing.rootPolygon = c.root;
    drawing.damageAreas = c.damage;
    drawing.activeDamage = static_cast<int>(c.damage.size()) - 1;
    const ReportFigures f = computeReportFigures(drawing);
    EXPECT_DOUBLE_EQ(f.rootLoss, c.loss);
    EXPECT_DOUBLE_EQ(f.rootLossShare, c.share);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootLossTest,
    ::testing::Values(
        LossCase{"CoversTheRootZone", square(-5, -5, 10), {square(-5, -5, 10)}, 100.0, 100.0},
        // Overlaps are not subtracted, and a clockwise area counts positive.
        LossCase{"OverlapCountsTwice",
                 square(-5, -5, 10),
                 {square(0, 0, 2), polygonOf({1, 1, 1, 3, 3, 3, 3, 1})},
                 8.0,
                 8.0},
        LossCase{"NoDamage", square(-5, -5, 10), {}, 0.0, 0.0},
        // A root zone without area would divide by zero: the share is 0.
        LossCase{"RootZoneWithoutArea", {}, {square(0, 0, 2)}, 4.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
