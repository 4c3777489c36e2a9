#include "DamagePreview.h"

#include "DamageList.h"
#include "IntersectPolygon.h"
#include "Primitives.h"
#include "Triangulation.h"

#include <optional>

void DamagePreview::reset(const TreeGeometry& drawing)
{
    m_root = drawing.rootPolygon;
    m_areas = drawing.damageAreas;
    m_samples.clear();
    m_sizes.clear();
    m_bounds.clear();
    for (const PolygonF& area : m_areas) {
        m_samples.push_back(containmentSamples(area));
        m_sizes.push_back(polygonArea(area));
        m_bounds.push_back(boundsOf(area));
    }
}

double DamagePreview::currentLoss() const
{
    double loss = 0.0;
    for (double size : m_sizes)
        loss += size;
    return loss;
}

DamagePreview::Bounds DamagePreview::boundsOf(const PolygonF& polygon)
{
    Bounds b;
    if (polygon.size() < 3)
        return b;
    b.valid = true;
    b.minX = b.maxX = polygon.front().x;
    b.maxY = polygon.front().y;
    for (const PointF& p : polygon) {
        if (p.x < b.minX)
            b.minX = p.x;
        if (p.x > b.maxX)
            b.maxX = p.x;
        if (p.y > b.maxY)
            b.maxY = p.y;
    }
    return b;
}

// samplesInsidePolygon with a quick answer for samples that insidePolygon
// must call outside: its crossing count only counts edges with
// min(x) < p.x <= max(x) that pass above p, so a point at or left of the
// leftmost vertex, right of the rightmost one or above the highest one is
// outside whatever the rounding. Every other sample gets the full test.
bool DamagePreview::samplesInside(const PolygonF& samples, const PolygonF& outer, const Bounds& outerBounds)
{
    if (samples.empty())
        return true;
    if (!outerBounds.valid)
        return false;
    for (const PointF& s : samples) {
        if (s.x <= outerBounds.minX || s.x > outerBounds.maxX || s.y > outerBounds.maxY)
            return false;
        if (!insidePolygon(s, outer))
            return false;
    }
    return true;
}

DamagePreview::Outcome DamagePreview::complete(const PolygonF& line) const
{
    Outcome outcome;

    // The cut, as a completion runs it on a freshly appended slot.
    TreeGeometry scratch;
    appendDamageSlot(scratch);
    outcome.cutSucceeded = cutDamageArea(scratch, line, m_root, {});
    outcome.newArea = std::move(scratch.damageAreas.front());

    // The containment check over the existing areas and the new slot, in
    // the order checkDamageContainment tests them: area i holds area j when
    // every sample of j lies inside i; j is removed and the search starts
    // over. Entry -1 stands for the new slot.
    std::vector<int> list;
    list.reserve(m_areas.size() + 1);
    for (int k = 0; k < static_cast<int>(m_areas.size()); ++k)
        list.push_back(k);
    list.push_back(-1);

    std::optional<PolygonF> newSamples;
    std::optional<Bounds> newBounds;
    auto samplesOf = [&](int id) -> const PolygonF& {
        if (id >= 0)
            return m_samples[static_cast<std::size_t>(id)];
        if (!newSamples)
            newSamples = containmentSamples(outcome.newArea);
        return *newSamples;
    };
    auto polygonOf = [&](int id) -> const PolygonF& {
        return id >= 0 ? m_areas[static_cast<std::size_t>(id)] : outcome.newArea;
    };
    auto boundsOfId = [&](int id) -> const Bounds& {
        if (id >= 0)
            return m_bounds[static_cast<std::size_t>(id)];
        if (!newBounds)
            newBounds = boundsOf(outcome.newArea);
        return *newBounds;
    };

    int len = static_cast<int>(list.size());
    if (len > 1) {
        int i = 0;
        while (i < len) {
            const int outer = list[static_cast<std::size_t>(i)];
            for (int j = 0; j < len; ++j) {
                if (j == i)
                    continue;
                if (samplesInside(samplesOf(list[static_cast<std::size_t>(j)]), polygonOf(outer), boundsOfId(outer))) {
                    list.erase(list.begin() + j);
                    --len;
                    i = -1;
                    break;
                }
            }
            ++i;
        }
    }

    double loss = 0.0;
    for (int id : list) {
        if (id >= 0) {
            outcome.keptAreas.push_back(id);
            loss += m_sizes[static_cast<std::size_t>(id)];
        } else {
            outcome.newAreaKept = true;
            loss += polygonArea(outcome.newArea);
        }
    }
    outcome.rootLoss = loss;
    return outcome;
}
