// Appending, deleting and the containment check of the damage areas.

#include "GeometryTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/ScreenMapping.h"

#include <string>
#include <vector>

namespace {

PolygonF square(double x, double y, double side)
{
    return polygonOf({x, y, x + side, y, x + side, y + side, x, y + side});
}

// A drawing holding the given areas with matching pixel copies.
TreeGeometry withAreas(const std::vector<PolygonF>& areas)
{
    TreeGeometry d;
    d.pixelSize = 10;
    d.zoom = 1;
    d.originX = 200;
    d.originY = 200;
    d.damageAreas = areas;
    d.activeDamage = static_cast<int>(areas.size()) - 1;
    updatePixelCopies(d);
    return d;
}

void expectConsistent(const TreeGeometry& d)
{
    ASSERT_EQ(d.damageAreas.size(), d.damagePixels.size());
    EXPECT_EQ(d.activeDamage, static_cast<int>(d.damageAreas.size()) - 1);
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j) {
        ASSERT_EQ(d.damagePixels[j].size(), d.damageAreas[j].size());
        for (std::size_t k = 0; k < d.damageAreas[j].size(); ++k)
            EXPECT_EQ(d.damagePixels[j][k], worldToScreen(d, d.damageAreas[j][k]));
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
    const PixelPolygon bPixels = d.damagePixels[1];
    deleteDamageArea(d, 0);
    ASSERT_EQ(d.activeDamage, 1);
    expectPolygonNear(d.damageAreas[0], b, 0);
    expectPolygonNear(d.damageAreas[1], c, 0);
    EXPECT_EQ(d.damagePixels[0], bPixels);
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

} // namespace
