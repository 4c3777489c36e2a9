// The geometry driven as the user drives it (GeometryFuzzSteps.h), with the
// invariants of the outlines and the damage areas checked after every step,
// and a trim that kept the area checked not to have lost area.

#include "FuzzCheck.h"
#include "GeometryFuzzSteps.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/DamageList.h"
#include "geometry/Primitives.h"
#include "geometry/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool finite(const PolygonF& polygon)
{
    return std::all_of(polygon.begin(), polygon.end(),
                       [](PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void checkInvariants(const TreeGeometry& d, const PointerEditor& editor, bool rootConvexAndUncut)
{
    FUZZ_CHECK(finite(d.crownPolygon) && finite(d.trunkPolygon) && finite(d.rootPolygon));
    FUZZ_CHECK(finite(editor.linePoints));
    FUZZ_CHECK(d.damageAreas.size() == d.damageBoxes.size());
    FUZZ_CHECK(d.activeDamage == static_cast<int>(d.damageAreas.size()) - 1);
    const double rootArea = polygonArea(d.rootPolygon);
    FUZZ_CHECK(std::isfinite(rootArea) && rootArea >= 0);
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j) {
        const PolygonF& area = d.damageAreas[j];
        FUZZ_CHECK(finite(area));
        FUZZ_CHECK(d.damageBoxes[j] == boundingBox(area));
        const double size = polygonArea(area);
        FUZZ_CHECK(std::isfinite(size) && size >= 0);
        // A piece cut off an uncut convex root zone is part of it: its share
        // lies within 0 .. 100 %.
        if (rootConvexAndUncut && rootArea > 0) {
            const double share = size / rootArea * 100.0;
            FUZZ_CHECK(share >= 0.0 && share <= 100.0 + 1e-9);
        }
    }
    // The containment check leaves no area inside another.
    for (std::size_t i = 0; i < d.damageAreas.size(); ++i)
        for (std::size_t j = 0; j < d.damageAreas.size(); ++j)
            FUZZ_CHECK(i == j || !polygonInsidePolygon(d.damageAreas[j], d.damageAreas[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometryfuzz::play(
        data, size,
        [](const TreeGeometry& d, const PointerEditor& editor, bool rootZoneUncut) {
            checkInvariants(d, editor, rootZoneUncut);
        },
        // A trim that kept the area has at least the root zone's area from
        // before it (more only where the kept piece, following a line that
        // leaves the zone and comes back, was larger already). A zone that
        // was grown is a simple polygon round the trunk centre (the cut
        // alone, with a line whose middle leaves the zone, may give another
        // one). One that fell short names what is missing.
        [](const TreeGeometry& d, const LineCutResult& result, double areaBefore) {
            const double area = polygonArea(d.rootPolygon);
            if (result.keptArea.enlarged)
                FUZZ_CHECK(isSimplePolygon(d.rootPolygon) && pointInPolygon(PointF{0, 0}, d.rootPolygon));
            if (result.areaKept) {
                FUZZ_CHECK(area >= areaBefore * (1.0 - 1e-5));
                FUZZ_CHECK(result.keptArea.shortfall == 0.0);
            } else if (result.keptArea.shortfall > 0.0) {
                FUZZ_CHECK(std::fabs(area + result.keptArea.shortfall - areaBefore) <= 1e-6 * areaBefore);
            }
        });
    return 0;
}
