#include "DamagePreview.h"

#include "ContainmentIndex.h"
#include "DamageList.h"
#include "IntersectPolygon.h"
#include "Primitives.h"
#include "Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
//
// allInside answers for a whole set of points at once where their box
// decides it: when every edge either spans the box's whole x range or none
// of it, and each spanning edge passes robustly above or below the box, all
// the points get the same answer. Edge (l, r) toggles a point p when
// fl(fl(p.y - l.y) dx) < fl(dy fl(p.x - l.x)), dx and dy the rounded
// differences of the edge; the two products are off by at most 2.1 u of
// themselves (u = 2^-53), so the comparison follows the sign of
// h(p) = dy (p.x - l.x) - dx (p.y - l.y) wherever |h| exceeds 4.2 u S, S
// bounding the products over the box. h is linear, so over the box it is
// smallest and largest at two corners; worked out there in doubles it is
// off by at most 3.1 u S. A corner value beyond 2^-40 S decides the edge
// for every point of the box.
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
        if (!std::isfinite(m_scale)) {
            // Too narrow for its strips (a subnormal width): one strip.
            m_count = 1;
            m_scale = 0.0;
        }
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

    // Whether inside(p) holds for every point p of `points`, whose box is
    // `box` (every points' coordinates within it, its sides taken by
    // points).
    bool allInside(const PolygonF& points, const BoundingBox& box) const
    {
        if (const std::optional<bool> decided = boxInside(box))
            return *decided;
        return std::all_of(points.begin(), points.end(), [&](const PointF& p) { return inside(p); });
    }

private:
    int strip(double x) const
    {
        const double s = (x - m_minX) * m_scale;
        if (!(s > 0.0))
            return 0;
        return s < m_count - 1 ? static_cast<int>(s) : m_count - 1;
    }

    // The answer for all points of a nonempty set with this box, when the
    // box decides it.
    std::optional<bool> boxInside(const BoundingBox& box) const
    {
        const std::size_t n = m_polygon.size();
        if (n < 3)
            return false;
        if (m_plain)
            return std::nullopt;
        if (!(box.minX > m_minX && box.maxX <= m_maxX))
            return false;   // the point on the box's left or right side is outside
        bool in = false;
        const int first = strip(box.minX);
        const int last = strip(box.maxX);
        for (int s = first; s <= last; ++s) {
            for (std::size_t i : m_strips[static_cast<std::size_t>(s)]) {
                const PointF a = m_polygon[i == 0 ? n - 1 : i - 1];
                const PointF b = m_polygon[i];
                const PointF& l = b.x > a.x ? a : b;
                const PointF& r = b.x > a.x ? b : a;
                if (std::max(strip(l.x), first) != s)
                    continue;   // met in an earlier strip of the box
                if (r.x < box.minX || l.x >= box.maxX)
                    continue;   // spans none of the box's x range
                if (!(l.x < box.minX && box.maxX <= r.x))
                    return std::nullopt;   // spans part of it
                const double dx = r.x - l.x;
                const double dy = r.y - l.y;
                const double size = dx * std::max(std::fabs(box.minY - l.y), std::fabs(box.maxY - l.y))
                                    + std::fabs(dy) * std::max(std::fabs(box.minX - l.x), std::fabs(box.maxX - l.x));
                if (!(size >= 0x1p-900 && size <= 0x1p900))
                    return std::nullopt;
                const double margin = 0x1p-40 * size;
                const double lowest = dy * ((dy > 0.0 ? box.minX : box.maxX) - l.x) - dx * (box.maxY - l.y);
                const double highest = dy * ((dy > 0.0 ? box.maxX : box.minX) - l.x) - dx * (box.minY - l.y);
                if (lowest > margin)
                    in = !in;   // passes above every point
                else if (!(highest < -margin))
                    return std::nullopt;
            }
        }
        return in;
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

// The existing areas as reset() found them, and what the containment check
// would know of them.
struct DamagePreview::State {
    PolygonF root;
    std::vector<PolygonF> areas;
    std::vector<PolygonF> samples;       // containmentSamples of each area
    std::vector<double> sizes;           // polygonArea of each area
    std::vector<AreaProfile> profiles;
    double loss = 0.0;                   // the sizes summed in list order
    // No area of the list holds another, as after every containment check.
    // Then completing a line can only remove the new piece (when an area
    // holds it) or areas the new piece holds, and the indexes below find
    // both; otherwise the whole check is replayed.
    bool settled = true;
    SampleIndex sampleIndex;                    // areas with indexed samples
    std::vector<std::size_t> alwaysTested;     // areas without indexed samples
    OutlineIndex outlineIndex;                  // areas with boxed outlines
    std::vector<std::size_t> unboxedOutlines;   // three or more vertices, not all finite
};

DamagePreview::DamagePreview() : m_state(std::make_unique<State>()) {}
DamagePreview::~DamagePreview() = default;
DamagePreview::DamagePreview(DamagePreview&&) noexcept = default;
DamagePreview& DamagePreview::operator=(DamagePreview&&) noexcept = default;

void DamagePreview::reset(const TreeGeometry& drawing)
{
    auto state = std::make_unique<State>();
    state->root = drawing.rootPolygon;
    state->areas = drawing.damageAreas;
    state->samples = damageAreaSamples(state->areas);
    const std::size_t count = state->areas.size();
    state->sizes.reserve(count);
    state->profiles.reserve(count);
    std::vector<std::size_t> indexed;
    std::vector<std::size_t> boxed;
    for (std::size_t k = 0; k < count; ++k) {
        state->sizes.push_back(polygonArea(state->areas[k]));
        state->loss += state->sizes.back();
        state->profiles.push_back(areaProfile(state->areas[k], state->samples[k]));
        (state->profiles[k].samplesIndexed ? indexed : state->alwaysTested).push_back(k);
        if (state->profiles[k].outlineBoxed)
            boxed.push_back(k);
        else if (state->areas[k].size() >= 3)
            state->unboxedOutlines.push_back(k);
    }
    state->settled = containedAreas(state->areas, state->samples, state->profiles).empty();
    if (state->settled) {
        state->sampleIndex = SampleIndex(state->profiles, indexed);
        state->outlineIndex = OutlineIndex(state->profiles, boxed);
    }
    m_state = std::move(state);
}

double DamagePreview::currentLoss() const
{
    return m_state ? m_state->loss : 0.0;
}

DamagePreview::Outcome DamagePreview::complete(const PolygonF& line) const
{
    static const State empty;
    const State& state = m_state ? *m_state : empty;
    Outcome outcome;

    // The cut, as a completion runs it on a freshly appended slot.
    TreeGeometry scratch;
    appendDamageSlot(scratch);
    outcome.cutSucceeded = cutDamageArea(scratch, line, state.root, {});
    outcome.newArea = std::move(scratch.damageAreas.front());
    const PolygonF& piece = outcome.newArea;
    const PolygonF pieceSamples = containmentSamples(piece);
    const AreaProfile pieceProfile = areaProfile(piece, pieceSamples);

    const std::size_t count = state.areas.size();
    std::vector<std::uint8_t> removed(count, 0);
    bool pieceRemoved = false;
    if (!state.settled) {
        // The whole check over the list with the piece appended.
        std::vector<PolygonF> areas = state.areas;
        std::vector<PolygonF> samples = state.samples;
        std::vector<AreaProfile> profiles = state.profiles;
        areas.push_back(piece);
        samples.push_back(pieceSamples);
        profiles.push_back(pieceProfile);
        for (const auto& pair : containedAreas(areas, samples, profiles)) {
            if (pair.second == count)
                pieceRemoved = true;
            else
                removed[pair.second] = 1;
        }
    } else if (count > 0) {
        // The check looks at the existing areas first: the first one that
        // holds the piece removes it, and none of them holds another.
        auto holdsPiece = [&](std::size_t i) { return samplesInsidePolygon(pieceSamples, state.areas[i]); };
        if (pieceSamples.empty()) {
            pieceRemoved = true;   // held by every area
        } else if (pieceProfile.samplesIndexed) {
            state.outlineIndex.find(pieceProfile, [&](std::size_t i) {
                pieceRemoved = pieceRemoved
                               || (boxesAllowHolding(state.profiles[i], pieceProfile) && holdsPiece(i));
            });
            for (std::size_t k = 0; k < state.unboxedOutlines.size() && !pieceRemoved; ++k)
                pieceRemoved = holdsPiece(state.unboxedOutlines[k]);
        } else {
            for (std::size_t i = 0; i < count && !pieceRemoved; ++i)
                pieceRemoved = state.areas[i].size() >= 3 && holdsPiece(i);
        }

        // Otherwise the piece removes every area it holds.
        if (!pieceRemoved) {
            std::vector<std::size_t> candidates;
            if (pieceProfile.outlineBoxed) {
                state.sampleIndex.find(pieceProfile, [&](std::size_t k) {
                    if (boxesAllowHolding(pieceProfile, state.profiles[k]))
                        candidates.push_back(k);
                });
            } else if (piece.size() >= 3) {
                for (std::size_t k = 0; k < count; ++k)
                    if (state.profiles[k].samplesIndexed)
                        candidates.push_back(k);
            }
            candidates.insert(candidates.end(), state.alwaysTested.begin(), state.alwaysTested.end());
            if (!candidates.empty()) {
                const EdgeStrips strips(piece);
                for (const std::size_t j : candidates) {
                    const PolygonF& samples = state.samples[j];
                    const AreaProfile& profile = state.profiles[j];
                    // An area without samples is held by every area.
                    removed[j] = samples.empty()
                                 || (profile.samplesIndexed ? strips.allInside(samples, profile.samples)
                                                            : std::all_of(samples.begin(), samples.end(),
                                                                          [&](const PointF& sample) {
                                                                              return strips.inside(sample);
                                                                          }));
                }
            }
        }
    }

    double loss = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!removed[k]) {
            outcome.keptAreas.push_back(static_cast<int>(k));
            loss += state.sizes[k];
        }
    }
    if (!pieceRemoved) {
        outcome.newAreaKept = true;
        loss += polygonArea(piece);
    }
    outcome.rootLoss = loss;
    return outcome;
}
