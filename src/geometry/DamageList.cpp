#include "DamageList.h"

#include "ContainmentIndex.h"
#include "Triangulation.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

void appendDamageSlot(TreeGeometry& drawing)
{
    ++drawing.activeDamage;
    drawing.damageAreas.resize(static_cast<std::size_t>(drawing.activeDamage) + 1);
    drawing.damageBoxes.resize(static_cast<std::size_t>(drawing.activeDamage) + 1);
}

void deleteLastDamageArea(TreeGeometry& drawing)
{
    if (drawing.activeDamage < 0)
        return;
    drawing.damageAreas.resize(static_cast<std::size_t>(drawing.activeDamage));
    drawing.damageBoxes.resize(static_cast<std::size_t>(drawing.activeDamage));
    if (drawing.damageKinds.size() > static_cast<std::size_t>(drawing.activeDamage))
        drawing.damageKinds.resize(static_cast<std::size_t>(drawing.activeDamage));
    --drawing.activeDamage;
}

void deleteAllDamageAreas(TreeGeometry& drawing)
{
    drawing.activeDamage = -1;
    drawing.damageAreas.clear();
    drawing.damageBoxes.clear();
    drawing.damageKinds.clear();
}

void deleteDamageArea(TreeGeometry& drawing, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= drawing.damageAreas.size())
        return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    drawing.damageAreas.erase(drawing.damageAreas.begin() + at);
    if (static_cast<std::size_t>(index) < drawing.damageBoxes.size())
        drawing.damageBoxes.erase(drawing.damageBoxes.begin() + at);
    if (static_cast<std::size_t>(index) < drawing.damageKinds.size())
        drawing.damageKinds.erase(drawing.damageKinds.begin() + at);
    drawing.activeDamage = static_cast<int>(drawing.damageAreas.size()) - 1;
}

namespace {

// ---- The samples of each area, kept from one check to the next -----------
//
// An area's samples (the centroids of its triangles) depend on its points
// alone, and triangulating is the dearest part of the check. The areas of a
// drawing change one at a time, so the samples of the last check are kept,
// found again by the areas' points (bit for bit), and only new areas are
// triangulated.

std::uint64_t hashPoints(const PolygonF& points)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ points.size();
    for (const PointF& p : points) {
        for (const double v : {p.x, p.y}) {
            hash ^= std::bit_cast<std::uint64_t>(v);
            hash *= 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
        }
    }
    return hash;
}

bool samePoints(const PolygonF& a, const PolygonF& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
}

struct KeptSamples {
    std::uint64_t hash = 0;
    PolygonF points;
    PolygonF samples;
};

// One memory per thread: the geometry is free of shared state.
thread_local std::vector<KeptSamples> lastCheckSamples;

std::vector<PolygonF> samplesOf(const std::vector<PolygonF>& areas)
{
    std::unordered_multimap<std::uint64_t, std::size_t> kept;
    kept.reserve(lastCheckSamples.size());
    for (std::size_t k = 0; k < lastCheckSamples.size(); ++k)
        kept.emplace(lastCheckSamples[k].hash, k);

    std::vector<PolygonF> samples;
    samples.reserve(areas.size());
    for (const PolygonF& area : areas) {
        const std::uint64_t hash = hashPoints(area);
        const PolygonF* found = nullptr;
        const auto [first, last] = kept.equal_range(hash);
        for (auto it = first; it != last && !found; ++it)
            if (samePoints(lastCheckSamples[it->second].points, area))
                found = &lastCheckSamples[it->second].samples;
        samples.push_back(found ? *found : containmentSamples(area));
    }
    return samples;
}

void keepSamples(const std::vector<PolygonF>& areas, std::vector<PolygonF>& samples)
{
    lastCheckSamples.clear();
    lastCheckSamples.reserve(areas.size());
    for (std::size_t k = 0; k < areas.size(); ++k)
        lastCheckSamples.push_back(KeptSamples{hashPoints(areas[k]), areas[k], std::move(samples[k])});
}

// The current index of an area while others are being removed: the number
// of areas before it still in the list (a Fenwick tree over the survivors).
class Survivors {
public:
    explicit Survivors(std::size_t count) : m_tree(count + 1, 0)
    {
        for (std::size_t i = 1; i <= count; ++i) {
            m_tree[i] += 1;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= count)
                m_tree[parent] += m_tree[i];
        }
    }
    void remove(std::size_t index)
    {
        for (std::size_t i = index + 1; i < m_tree.size(); i += i & (~i + 1))
            --m_tree[i];
    }
    int before(std::size_t index) const
    {
        int count = 0;
        for (std::size_t i = index; i > 0; i -= i & (~i + 1))
            count += m_tree[i];
        return count;
    }

private:
    std::vector<int> m_tree;
};

} // namespace

std::vector<PolygonF> damageAreaSamples(const std::vector<PolygonF>& areas)
{
    return samplesOf(areas);
}

void checkDamageContainment(TreeGeometry& drawing, const TraceSink& trace)
{
    std::vector<PolygonF>& areas = drawing.damageAreas;
    const std::size_t count = areas.size();
    if (count <= 1)
        return;

    std::vector<PolygonF> samples = samplesOf(areas);
    std::vector<AreaProfile> profiles;
    profiles.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        profiles.push_back(areaProfile(areas[k], samples[k]));
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = containedAreas(areas, samples, profiles);

    std::vector<std::uint8_t> removed(count, 0);
    std::vector<std::size_t> removals;  // in the order of the plain check
    Survivors survivors(count);
    for (const auto& [i, j] : pairs) {
        if (trace)
            trace("Damage area #" + std::to_string(survivors.before(i)) + " conatins all points of area #"
                  + std::to_string(survivors.before(j)));
        removed[j] = 1;
        survivors.remove(j);
        removals.push_back(j);
    }

    if (removals.empty()) {
        keepSamples(areas, samples);
        return;
    }
    // Remove as deleteDamageArea would, one area after the other; the
    // boxes follow as long as there is one for the area.
    std::vector<BoundingBox>& boxes = drawing.damageBoxes;
    if (boxes.size() == count) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (removed[k])
                continue;
            if (kept != k) {
                areas[kept] = std::move(areas[k]);
                boxes[kept] = boxes[k];
                samples[kept] = std::move(samples[k]);
            }
            ++kept;
        }
        areas.resize(kept);
        boxes.resize(kept);
        samples.resize(kept);
    } else {
        Survivors order(count);
        for (const std::size_t j : removals) {
            const auto at = static_cast<std::size_t>(order.before(j));
            order.remove(j);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(at));
            samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(at));
            if (at < boxes.size())
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    drawing.activeDamage = static_cast<int>(areas.size()) - 1;
    keepSamples(areas, samples);
}
