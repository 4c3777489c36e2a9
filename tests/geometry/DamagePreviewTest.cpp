// The preview of a damage line's completion must leave exactly the list a
// real completion leaves (append a slot, cut, containment check), with the
// same root loss to the last bit.

#include "GeometryTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/DamagePreview.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A round tree: crown 5 m, root zone 6.5 m, 72 outline points.
TreeGeometry roundTree()
{
    TreeGeometry d;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 5.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.5;
    d.initialPoints = 72;
    d.pixelSize = 1.0;
    buildTreeOutlines(d);
    return d;
}

// What a real completion of `line` leaves.
TreeGeometry completed(TreeGeometry d, const PolygonF& line)
{
    appendDamageSlot(d);
    cutDamageArea(d, line, d.rootPolygon, {});
    checkDamageContainment(d, {});
    return d;
}

double lossOf(const TreeGeometry& d)
{
    double loss = 0.0;
    for (const PolygonF& area : d.damageAreas)
        loss += polygonArea(area);
    return loss;
}

bool samePolygon(const PolygonF& a, const PolygonF& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
}

void expectSameAsCompletion(const TreeGeometry& before, const PolygonF& line)
{
    DamagePreview preview;
    preview.reset(before);
    const DamagePreview::Outcome outcome = preview.complete(line);
    const TreeGeometry after = completed(before, line);

    std::vector<PolygonF> previewed;
    for (int k : outcome.keptAreas)
        previewed.push_back(before.damageAreas[static_cast<std::size_t>(k)]);
    if (outcome.newAreaKept)
        previewed.push_back(outcome.newArea);
    ASSERT_EQ(previewed.size(), after.damageAreas.size());
    for (std::size_t j = 0; j < previewed.size(); ++j)
        EXPECT_TRUE(samePolygon(previewed[j], after.damageAreas[j])) << "area " << j;
    EXPECT_EQ(outcome.rootLoss, lossOf(after));   // bit for bit
}

// Adds the damage areas cut off by the given lines, one completion each.
TreeGeometry withCuts(const std::vector<PolygonF>& lines)
{
    TreeGeometry d = roundTree();
    for (const PolygonF& line : lines)
        d = completed(d, line);
    return d;
}

TEST(DamagePreviewTest, CompletionMatchesTheRealCutAndContainmentCheck)
{
    struct Case {
        const char* name;
        std::vector<PolygonF> earlier;   // lines completed before
        PolygonF line;
    };
    const Case cases[] = {
        {"first area", {}, polygonOf({-8, 2, 8, 2})},
        {"second area apart from the first", {polygonOf({-8, 2, 8, 2})}, polygonOf({-8, -2, 8, -2})},
        // The new cap holds the earlier, smaller one, which goes.
        {"new area holds an earlier one", {polygonOf({-8, 4, 8, 4})}, polygonOf({-8, 1, 8, 1})},
        {"new area holds two earlier ones", {polygonOf({-8, 4, -3, 4, -3, 8}), polygonOf({3, 8, 3, 4, 8, 4})},
         polygonOf({-8, 1, 8, 1})},
        // A line that misses the root zone fails; its empty slot goes when
        // another area exists, and stays when it is the only one.
        {"failed cut beside an area", {polygonOf({-8, 2, 8, 2})}, polygonOf({-8, -7, 8, -7})},
        {"failed cut alone", {}, polygonOf({-8, -7, 8, -7})},
        {"failed earlier cut, then a real one", {polygonOf({-8, -7, 8, -7})}, polygonOf({-8, 2, 8, 2})},
        {"three-vertex line", {polygonOf({-8, -3, 8, -3})}, polygonOf({-8, 2, 0, 3.5, 8, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsCompletion(withCuts(c.earlier), c.line);
    }
}

// Many lines across a drawing with several areas: every one previews as it
// completes. The lines are fanned around the tree at different depths, so
// some pieces hold earlier areas, some lie beside them and some cuts fail.
TEST(DamagePreviewTest, FanOfLinesMatchesTheRealCompletion)
{
    const TreeGeometry before = withCuts({polygonOf({-8, 5, 8, 5}), polygonOf({5, -8, 5, 8}),
                                          polygonOf({-8, -5.5, 8, -5.5})});
    ASSERT_EQ(before.damageAreas.size(), 3u);
    constexpr double pi = 3.141592653589793;
    for (int a = 0; a < 24; ++a) {
        for (double depth : {1.0, 3.0, 4.5, 6.0, 7.0}) {
            const double angle = 2 * pi * a / 24;
            const PointF normal{std::cos(angle), std::sin(angle)};
            const PointF along{-normal.y, normal.x};
            const PolygonF line = {{depth * normal.x - 9 * along.x, depth * normal.y - 9 * along.y},
                                   {depth * normal.x + 9 * along.x, depth * normal.y + 9 * along.y}};
            SCOPED_TRACE(testing::Message() << "angle " << a * 15 << ", depth " << depth);
            expectSameAsCompletion(before, line);
        }
    }
}

// A drawing of 1,000 small areas (rings of 0.8 m, 24 points) on a raster in
// a root zone of 60 m, and a cap cut off its north edge, as after the
// containment check. With `nested`, a copy of one ring is added: two
// identical areas hold each other, a list no check leaves behind, which
// the preview must still replay exactly.
TreeGeometry thousandAreas(bool nested)
{
    TreeGeometry d;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 58.5;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.5;
    d.initialPoints = 180;
    d.pixelSize = 10.0;
    buildTreeOutlines(d);
    d = completed(d, polygonOf({-70, 50, 70, 50}));
    constexpr double pi = 3.141592653589793;
    for (int j = 0; j < 1000; ++j) {
        const double cx = -42.9 + 2.2 * (j % 40);
        const double cy = -27.5 + 2.2 * (j / 40) + (j % 40 == 20 ? 0.0 : 0.1);
        PolygonF ring;
        for (int k = 0; k < 24; ++k) {
            const double a = 2 * pi * k / 24;
            const double r = 0.8 * (1 + 0.1 * std::sin(3 * a + j));
            ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        d.damageAreas.push_back(ring);
    }
    if (nested)
        d.damageAreas.push_back(d.damageAreas[500]);
    d.activeDamage = static_cast<int>(d.damageAreas.size()) - 1;
    updateDamageBoxes(d);
    if (!nested)
        checkDamageContainment(d, {});
    return d;
}

// Lines at every 30 degrees and several depths: pieces beside the areas,
// pieces holding a few or hundreds of them, pieces inside the cap (which
// the cap holds) and lines that miss the root zone.
TEST(DamagePreviewTest, ThousandAreasMatchTheRealCompletion)
{
    for (const bool nested : {false, true}) {
        const TreeGeometry before = thousandAreas(nested);
        ASSERT_EQ(before.damageAreas.size(), nested ? 1002u : 1001u);
        constexpr double pi = 3.141592653589793;
        for (int a = 0; a < 12; a += nested ? 3 : 1) {
            for (double depth : {5.0, 25.0, 40.0, 55.0, 65.0}) {
                const double angle = 2 * pi * a / 12 + 0.05;
                const PointF normal{std::cos(angle), std::sin(angle)};
                const PointF along{-normal.y, normal.x};
                const PolygonF line = {{depth * normal.x - 80 * along.x, depth * normal.y - 80 * along.y},
                                       {depth * normal.x + 80 * along.x, depth * normal.y + 80 * along.y}};
                SCOPED_TRACE(testing::Message() << (nested ? "nested, " : "") << "angle " << a * 30 << ", depth "
                                                << depth);
                expectSameAsCompletion(before, line);
            }
        }
    }
}

TEST(DamagePreviewTest, CurrentLossSumsTheAreasInListOrder)
{
    const TreeGeometry d = withCuts({polygonOf({-8, 2, 8, 2}), polygonOf({-8, -3, 8, -3})});
    DamagePreview preview;
    preview.reset(d);
    EXPECT_EQ(preview.currentLoss(), lossOf(d));
    preview.reset(roundTree());
    EXPECT_EQ(preview.currentLoss(), 0.0);
}

}  // namespace
