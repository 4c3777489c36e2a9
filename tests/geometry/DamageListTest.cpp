// Appending, deleting and the containment check of the damage areas.

#include "GeometryTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/ScreenMapping.h"

#include <string>
#include <vector>

namespace {

TPointDoubleArray Square(double x, double y, double side)
{
    return Poly({x, y, x + side, y, x + side, y + side, x, y + side});
}

// A drawing holding the given areas with matching pixel copies.
TTreeGeometry WithAreas(const std::vector<TPointDoubleArray>& areas)
{
    TTreeGeometry d;
    d.PixelSize = 10;
    d.Zoom = 1;
    d.OriginX = 200;
    d.OriginY = 200;
    d.DamageAreas = areas;
    d.ActiveDamage = static_cast<int>(areas.size()) - 1;
    UpdatePixelCopies(d);
    return d;
}

void ExpectConsistent(const TTreeGeometry& d)
{
    ASSERT_EQ(d.DamageAreas.size(), d.DamagePixels.size());
    EXPECT_EQ(d.ActiveDamage, static_cast<int>(d.DamageAreas.size()) - 1);
    for (std::size_t j = 0; j < d.DamageAreas.size(); ++j) {
        ASSERT_EQ(d.DamagePixels[j].size(), d.DamageAreas[j].size());
        for (std::size_t k = 0; k < d.DamageAreas[j].size(); ++k)
            EXPECT_EQ(d.DamagePixels[j][k], WorldToScreen(d, d.DamageAreas[j][k]));
    }
}

TEST(DamageList, AppendAndDeleteLastAndAll)
{
    TTreeGeometry d;
    AppendDamageSlot(d);
    AppendDamageSlot(d);
    EXPECT_EQ(d.ActiveDamage, 1);
    EXPECT_TRUE(d.DamageAreas[1].empty());
    ExpectConsistent(d);

    DeleteLastDamageArea(d);
    EXPECT_EQ(d.ActiveDamage, 0);
    ExpectConsistent(d);
    DeleteLastDamageArea(d);
    EXPECT_EQ(d.ActiveDamage, -1);
    DeleteLastDamageArea(d);
    EXPECT_EQ(d.ActiveDamage, -1) << "an empty list stays empty";
    ExpectConsistent(d);

    d = WithAreas({Square(0, 0, 1), Square(3, 0, 1)});
    DeleteAllDamageAreas(d);
    EXPECT_EQ(d.ActiveDamage, -1);
    ExpectConsistent(d);
}

TEST(DamageList, DeletingAreaZeroShiftsTheOthersWithTheirPixels)
{
    const TPointDoubleArray a = Square(0, 0, 1), b = Square(3, 0, 2), c = Square(-6, 1, 3);
    TTreeGeometry d = WithAreas({a, b, c});
    const TPointArray bPixels = d.DamagePixels[1];
    DeleteDamageArea(d, 0);
    ASSERT_EQ(d.ActiveDamage, 1);
    ExpectPolygonNear(d.DamageAreas[0], b, 0);
    ExpectPolygonNear(d.DamageAreas[1], c, 0);
    EXPECT_EQ(d.DamagePixels[0], bPixels);
    ExpectConsistent(d);

    DeleteDamageArea(d, -1);
    DeleteDamageArea(d, 2);
    EXPECT_EQ(d.ActiveDamage, 1) << "indices outside the list change nothing";
    DeleteDamageArea(d, 1);
    ExpectPolygonNear(d.DamageAreas[0], b, 0);
    ExpectConsistent(d);
}

TEST(DamageContainment, Cases)
{
    const TPointDoubleArray big = Square(0, 0, 10);
    const TPointDoubleArray small = Square(2, 2, 3);
    const TPointDoubleArray apart = Square(20, 0, 4);
    const TPointDoubleArray overlapping = Square(5, 5, 10);
    const TPointDoubleArray tiny = Square(30, 30, 0.3);
    struct Case {
        const char* name;
        std::vector<TPointDoubleArray> before;
        std::vector<TPointDoubleArray> after;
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
        {"chain: the check starts over after each removal", {small, Square(1, 1, 8), Square(0, 0, 20)},
         {Square(0, 0, 20)},
         {"Damage area #1 conatins all points of area #0", "Damage area #1 conatins all points of area #0"}},
        // The check samples triangle centroids only: both centroids of the
        // larger square (1,1)-(6,6) fall inside the square (2,2)-(5,5).
        {"coarse: a larger area whose centroids fall inside", {small, Square(1, 1, 5)}, {small},
         {"Damage area #0 conatins all points of area #1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeGeometry d = WithAreas(c.before);
        std::vector<std::string> trace;
        CheckDamageContainment(d, [&](const std::string& line) { trace.push_back(line); });
        ASSERT_EQ(d.DamageAreas.size(), c.after.size());
        for (std::size_t j = 0; j < c.after.size(); ++j)
            ExpectPolygonNear(d.DamageAreas[j], c.after[j], 0);
        EXPECT_EQ(trace, c.trace);
        ExpectConsistent(d);
    }
}

TEST(DamageContainment, WorksWithoutATraceSink)
{
    TTreeGeometry d = WithAreas({Square(0, 0, 10), Square(1, 1, 2)});
    CheckDamageContainment(d, {});
    EXPECT_EQ(d.ActiveDamage, 0);
}

} // namespace
