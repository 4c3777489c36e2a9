#include "DamageList.h"

#include "Triangulation.h"

#include <string>

void AppendDamageSlot(TTreeGeometry& drawing)
{
    ++drawing.ActiveDamage;
    drawing.DamageAreas.resize(static_cast<std::size_t>(drawing.ActiveDamage) + 1);
    drawing.DamagePixels.resize(static_cast<std::size_t>(drawing.ActiveDamage) + 1);
}

void DeleteLastDamageArea(TTreeGeometry& drawing)
{
    if (drawing.ActiveDamage < 0)
        return;
    drawing.DamageAreas.resize(static_cast<std::size_t>(drawing.ActiveDamage));
    drawing.DamagePixels.resize(static_cast<std::size_t>(drawing.ActiveDamage));
    --drawing.ActiveDamage;
}

void DeleteAllDamageAreas(TTreeGeometry& drawing)
{
    drawing.ActiveDamage = -1;
    drawing.DamageAreas.clear();
    drawing.DamagePixels.clear();
}

void DeleteDamageArea(TTreeGeometry& drawing, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= drawing.DamageAreas.size())
        return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    drawing.DamageAreas.erase(drawing.DamageAreas.begin() + at);
    if (static_cast<std::size_t>(index) < drawing.DamagePixels.size())
        drawing.DamagePixels.erase(drawing.DamagePixels.begin() + at);
    drawing.ActiveDamage = static_cast<int>(drawing.DamageAreas.size()) - 1;
}

void CheckDamageContainment(TTreeGeometry& drawing, const TTraceSink& trace)
{
    int len = static_cast<int>(drawing.DamageAreas.size());
    if (len <= 1)
        return;

    // The samples of an area do not depend on the area it is tested against,
    // so each area is triangulated once and its samples move with it when an
    // earlier area is removed.
    std::vector<TPointDoubleArray> samples;
    samples.reserve(static_cast<std::size_t>(len));
    for (const TPointDoubleArray& area : drawing.DamageAreas)
        samples.push_back(ContainmentSamples(area));

    int i = 0;
    while (i < len) {
        for (int j = 0; j < len; ++j) {
            if (j == i)
                continue;
            if (SamplesInsidePolygon(samples[static_cast<std::size_t>(j)],
                                     drawing.DamageAreas[static_cast<std::size_t>(i)])) {
                if (trace)
                    trace("Damage area #" + std::to_string(i) + " conatins all points of area #" + std::to_string(j));
                DeleteDamageArea(drawing, j);
                samples.erase(samples.begin() + j);
                --len;
                i = -1;
                break;
            }
        }
        ++i;
    }
}
