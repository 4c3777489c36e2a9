// Appending, deleting and the containment check of the damage areas.

#include "GeometryTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/Triangulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The view the tests look at the drawing in: zoom 1, the trunk centre at (200, 200).
ScreenMapping viewOf(const TreeGeometry& d)
{
    return screenMappingOf(d, PictureView{1, 200, 200});
}

PolygonF square(double x, double y, double side)
{
    return polygonOf({x, y, x + side, y, x + side, y + side, x, y + side});
}

// A drawing holding the given areas with their bounding boxes.
TreeGeometry withAreas(const std::vector<PolygonF>& areas)
{
    TreeGeometry d;
    d.pixelSize = 10;
    d.damageAreas = areas;
    d.activeDamage = static_cast<int>(areas.size()) - 1;
    updateDamageBoxes(d);
    return d;
}

void expectConsistent(const TreeGeometry& d)
{
    const PixelCopies pixels = pixelCopiesOf(d, viewOf(d));
    ASSERT_EQ(d.damageAreas.size(), pixels.damagePixels.size());
    ASSERT_EQ(d.damageAreas.size(), d.damageBoxes.size());
    EXPECT_EQ(d.activeDamage, static_cast<int>(d.damageAreas.size()) - 1);
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j) {
        EXPECT_EQ(d.damageBoxes[j], boundingBox(d.damageAreas[j])) << "area " << j;
        ASSERT_EQ(pixels.damagePixels[j].size(), d.damageAreas[j].size());
        for (std::size_t k = 0; k < d.damageAreas[j].size(); ++k)
            EXPECT_EQ(pixels.damagePixels[j][k], worldToScreen(viewOf(d), d.damageAreas[j][k]));
    }
}

TEST(DamageList, AppendAndDeleteLastAndAll)
{
    TreeGeometry d;
    appendDamageSlot(d);
    appendDamageSlot(d);
    EXPECT_EQ(d.activeDamage, 1);
    EXPECT_TRUE(d.damageAreas[1].empty());
    expectConsistent(d);

    deleteLastDamageArea(d);
    EXPECT_EQ(d.activeDamage, 0);
    expectConsistent(d);
    deleteLastDamageArea(d);
    EXPECT_EQ(d.activeDamage, -1);
    deleteLastDamageArea(d);
    EXPECT_EQ(d.activeDamage, -1) << "an empty list stays empty";
    expectConsistent(d);

    d = withAreas({square(0, 0, 1), square(3, 0, 1)});
    deleteAllDamageAreas(d);
    EXPECT_EQ(d.activeDamage, -1);
    expectConsistent(d);
}

TEST(DamageList, DeletingAreaZeroShiftsTheOthersWithTheirPixels)
{
    const PolygonF a = square(0, 0, 1), b = square(3, 0, 2), c = square(-6, 1, 3);
    TreeGeometry d = withAreas({a, b, c});
    const PixelPolygon bPixels = pixelCopiesOf(d, viewOf(d)).damagePixels[1];
    deleteDamageArea(d, 0);
    ASSERT_EQ(d.activeDamage, 1);
    expectPolygonNear(d.damageAreas[0], b, 0);
    expectPolygonNear(d.damageAreas[1], c, 0);
    EXPECT_EQ(pixelCopiesOf(d, viewOf(d)).damagePixels[0], bPixels);
    expectConsistent(d);

    deleteDamageArea(d, -1);
    deleteDamageArea(d, 2);
    EXPECT_EQ(d.activeDamage, 1) << "indices outside the list change nothing";
    deleteDamageArea(d, 1);
    expectPolygonNear(d.damageAreas[0], b, 0);
    expectConsistent(d);
}

TEST(DamageContainment, Cases)
{
    const PolygonF big = square(0, 0, 10);
    const PolygonF small = square(2, 2, 3);
    const PolygonF apart = square(20, 0, 4);
    const PolygonF overlapping = square(5, 5, 10);
    const PolygonF tiny = square(30, 30, 0.3);
    struct Case {
        const char* name;
        std::vector<PolygonF> before;
        std::vector<PolygonF> after;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"new area inside an earlier one", {big, apart, small}, {big, apart},
         {"Damage area #0 conatins all points of area #2"}},
        {"new area contains an earlier one", {small, apart, big}, {apart, big},
         {"Damage area #2 conatins all points of area #0"}},
        {"identical areas: the higher index goes", {big, big}, {big},
         {"Damage area #0 conatins all points of area #1"}},
        {"tiny area counts as inside any other", {apart, tiny}, {apart},
         {"Damage area #0 conatins all points of area #1"}},
        {"empty slot after a failed cut", {big, {}}, {big}, {"Damage area #0 conatins all points of area #1"}},
        {"empty slot alone stays", {{}}, {{}}, {}},
        {"overlapping areas both stay", {big, overlapping}, {big, overlapping}, {}},
        {"chain: the check starts over after each removal", {small, square(1, 1, 8), square(0, 0, 20)},
         {square(0, 0, 20)},
         {"Damage area #1 conatins all points of area #0", "Damage area #1 conatins all points of area #0"}},
        // The check samples triangle centroids only: both centroids of the
        // larger square (1,1)-(6,6) fall inside the square (2,2)-(5,5).
        {"coarse: a larger area whose centroids fall inside", {small, square(1, 1, 5)}, {small},
         {"Damage area #0 conatins all points of area #1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGeometry d = withAreas(c.before);
        std::vector<std::string> trace;
        checkDamageContainment(d, [&](const std::string& line) { trace.push_back(line); });
        ASSERT_EQ(d.damageAreas.size(), c.after.size());
        for (std::size_t j = 0; j < c.after.size(); ++j)
            expectPolygonNear(d.damageAreas[j], c.after[j], 0);
        EXPECT_EQ(trace, c.trace);
        expectConsistent(d);
    }
}

TEST(DamageContainment, WorksWithoutATraceSink)
{
    TreeGeometry d = withAreas({square(0, 0, 10), square(1, 1, 2)});
    checkDamageContainment(d, {});
    EXPECT_EQ(d.activeDamage, 0);
}

// The check as first written: after each removal it starts over from the
// first area, testing every ordered pair. The fast check must remove the
// same areas in the same order, with the same trace lines.
void checkEveryPair(TreeGeometry& d, std::vector<std::string>& trace)
{
    int len = static_cast<int>(d.damageAreas.size());
    for (int i = 0; i < len; ++i) {
        for (int j = 0; j < len; ++j) {
            if (j != i && polygonInsidePolygon(d.damageAreas[static_cast<std::size_t>(j)],
                                               d.damageAreas[static_cast<std::size_t>(i)])) {
                trace.push_back("Damage area #" + std::to_string(i) + " conatins all points of area #"
                                + std::to_string(j));
                deleteDamageArea(d, j);
                --len;
                i = -1;
                break;
            }
        }
    }
}

// Random lists of squares, stars (either way round), copies, slivers and
// empty slots on a coarse raster, so that areas nest, touch, overlap and
// share borders; also at tiny and huge scales, where the fast check tests
// pairs one by one.
TEST(DamageContainment, SameRemovalsAndTraceAsTestingEveryPair)
{
    std::mt19937 random(2024);
    auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 400; ++trial) {
        const double scale = trial % 40 == 0 ? 1e-200 : trial % 40 == 1 ? 1e200 : 1.0;
        std::vector<PolygonF> areas;
        const int count = uniform(2, 24);
        for (int k = 0; k < count; ++k) {
            const double cx = uniform(-6, 6) * 0.5 * scale;
            const double cy = uniform(-6, 6) * 0.5 * scale;
            const int kind = uniform(0, 9);
            PolygonF area;
            if (kind <= 3) {
                const double side = std::array{0.3, 1.0, 2.0, 4.0}[static_cast<std::size_t>(kind)] * scale;
                area = square(cx, cy, side);
            } else if (kind <= 6) {
                const int points = uniform(3, 12);
                for (int p = 0; p < points; ++p) {
                    const double angle = 6.283185307179586 * p / points;
                    const double radius = uniform(1, 8) * 0.5 * scale;
                    area.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
                }
                if (kind == 6)
                    std::reverse(area.begin(), area.end());
            } else if (kind <= 8 && !areas.empty()) {
                area = areas[static_cast<std::size_t>(uniform(0, static_cast<int>(areas.size()) - 1))];
            }
            areas.push_back(area);
        }
        SCOPED_TRACE(testing::Message() << "trial " << trial);

        TreeGeometry expected = withAreas(areas);
        std::vector<std::string> expectedTrace;
        checkEveryPair(expected, expectedTrace);
        // Twice: the second run finds the samples kept from the first.
        for (int run = 0; run < 2; ++run) {
            TreeGeometry d = withAreas(areas);
            std::vector<std::string> trace;
            checkDamageContainment(d, [&](const std::string& line) { trace.push_back(line); });
            ASSERT_EQ(trace, expectedTrace);
            ASSERT_EQ(d.damageAreas.size(), expected.damageAreas.size());
            for (std::size_t j = 0; j < d.damageAreas.size(); ++j)
                expectPolygonNear(d.damageAreas[j], expected.damageAreas[j], 0);
            expectConsistent(d);
        }
    }
}

} // namespace
