#include "DamagePreview.h"

#include "DamageList.h"
#include "IntersectPolygon.h"
#include "Primitives.h"
#include "Triangulation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// insidePolygon(p, polygon) for many points against one polygon, with the
// same answer bit for bit: an edge changes the crossing count only for
// points with min(x) < p.x <= max(x) of its ends, so the edges are filed by
// vertical strips of the polygon's x range and a point tests only the edges
// of its strip, in the same arithmetic. The strip of an x is a monotone
// function of x, so a point between an edge's ends always finds that edge
// in its strip. A polygon with a coordinate that is not finite is left to
// insidePolygon itself.
class EdgeStrips {
public:
    explicit EdgeStrips(const PolygonF& polygon) : m_polygon(polygon)
    {
        const std::size_t n = polygon.size();
        if (n < 3)
            return;
        m_minX = m_maxX = polygon.front().x;
        for (const PointF& p : polygon) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                m_plain = true;
                return;
            }
            m_minX = std::min(m_minX, p.x);
            m_maxX = std::max(m_maxX, p.x);
        }
        m_count = static_cast<int>(std::clamp<std::size_t>(n / 2, 1, 256));
        m_scale = m_maxX > m_minX ? m_count / (m_maxX - m_minX) : 0.0;
        m_strips.resize(static_cast<std::size_t>(m_count));
        for (std::size_t i = 0; i < n; ++i) {
            const PointF a = polygon[i == 0 ? n - 1 : i - 1];
            const PointF b = polygon[i];
            const double lo = std::min(a.x, b.x);
            const double hi = std::max(a.x, b.x);
            if (!(lo < hi))
                continue;   // an upright edge is never counted
            for (int s = strip(lo); s <= strip(hi); ++s)
                m_strips[static_cast<std::size_t>(s)].push_back(i);
        }
    }

    bool inside(PointF pt) const
    {
        const std::size_t n = m_polygon.size();
        if (n < 3)
            return false;
        if (m_plain)
            return insidePolygon(pt, m_polygon);
        if (!(pt.x > m_minX && pt.x <= m_maxX))
            return false;   // no edge has min(x) < pt.x <= max(x)
        bool in = false;
        for (std::size_t i : m_strips[static_cast<std::size_t>(strip(pt.x))]) {
            if (edgeTogglesInside(pt, m_polygon[i == 0 ? n - 1 : i - 1], m_polygon[i]))
                in = !in;
        }
        return in;
    }

private:
    int strip(double x) const
    {
        const double s = (x - m_minX) * m_scale;
        return static_cast<int>(std::clamp(s, 0.0, static_cast<double>(m_count - 1)));
    }

    const PolygonF& m_polygon;
    bool m_plain = false;
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_scale = 0.0;
    int m_count = 0;
    std::vector<std::vector<std::size_t>> m_strips;
};

}  // namespace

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

    // The new piece is the outer polygon for every existing area's
    // samples; its edges are filed once.
    std::optional<EdgeStrips> newStrips;
    auto samplesInsideNew = [&](const PolygonF& samples) {
        if (samples.empty())
            return true;
        const Bounds& b = boundsOfId(-1);
        if (!b.valid)
            return false;
        if (!newStrips)
            newStrips.emplace(outcome.newArea);
        for (const PointF& sample : samples) {
            if (sample.x <= b.minX || sample.x > b.maxX || sample.y > b.maxY || !newStrips->inside(sample))
                return false;
        }
        return true;
    };

    // Whether outer holds inner. Each pair gives the same answer every time
    // the search starts over, so it is worked out once.
    const std::size_t ids = m_areas.size() + 1;
    std::vector<signed char> known(ids * ids, -1);
    auto holds = [&](int outer, int inner) {
        signed char& answer = known[static_cast<std::size_t>(outer + 1) * ids + static_cast<std::size_t>(inner + 1)];
        if (answer < 0) {
            const PolygonF& samples = samplesOf(inner);
            answer = (outer >= 0 ? samplesInside(samples, polygonOf(outer), boundsOfId(outer))
                                 : samplesInsideNew(samples))
                         ? 1
                         : 0;
        }
        return answer == 1;
    };

    int len = static_cast<int>(list.size());
    if (len > 1) {
        int i = 0;
        while (i < len) {
            const int outer = list[static_cast<std::size_t>(i)];
            for (int j = 0; j < len; ++j) {
                if (j == i)
                    continue;
                if (holds(outer, list[static_cast<std::size_t>(j)])) {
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
