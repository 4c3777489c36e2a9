#include "DamageList.h"

#include "Triangulation.h"

#include <string>

void appendDamageSlot(TreeGeometry& drawing)
{
    ++drawing.activeDamage;
    drawing.damageAreas.resize(static_cast<std::size_t>(drawing.activeDamage) + 1);
    drawing.damagePixels.resize(static_cast<std::size_t>(drawing.activeDamage) + 1);
}

void deleteLastDamageArea(TreeGeometry& drawing)
{
    if (drawing.activeDamage < 0)
        return;
    drawing.damageAreas.resize(static_cast<std::size_t>(drawing.activeDamage));
    drawing.damagePixels.resize(static_cast<std::size_t>(drawing.activeDamage));
    --drawing.activeDamage;
}

void deleteAllDamageAreas(TreeGeometry& drawing)
{
    drawing.activeDamage = -1;
    drawing.damageAreas.clear();
    drawing.damagePixels.clear();
}

void deleteDamageArea(TreeGeometry& drawing, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= drawing.damageAreas.size())
        return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    drawing.damageAreas.erase(drawing.damageAreas.begin() + at);
    if (static_cast<std::size_t>(index) < drawing.damagePixels.size())
        drawing.damagePixels.erase(drawing.damagePixels.begin() + at);
    drawing.activeDamage = static_cast<int>(drawing.damageAreas.size()) - 1;
}

void checkDamageContainment(TreeGeometry& drawing, const TraceSink& trace)
{
    int len = static_cast<int>(drawing.damageAreas.size());
    if (len <= 1)
        return;

    // The samples of an area do not depend on the area it is tested against,
    // so each area is triangulated once and its samples move with it when an
    // earlier area is removed.
    std::vector<PolygonF> samples;
    samples.reserve(static_cast<std::size_t>(len));
    for (const PolygonF& area : drawing.damageAreas)
        samples.push_back(containmentSamples(area));

    int i = 0;
    while (i < len) {
        for (int j = 0; j < len; ++j) {
            if (j == i)
                continue;
            if (samplesInsidePolygon(samples[static_cast<std::size_t>(j)],
                                     drawing.damageAreas[static_cast<std::size_t>(i)])) {
                if (trace)
                    trace("Damage area #" + std::to_string(i) + " conatins all points of area #" + std::to_string(j));
                deleteDamageArea(drawing, j);
                samples.erase(samples.begin() + j);
                --len;
                i = -1;
                break;
            }
        }
        ++i;
    }
}
