#include "ContainmentIndex.h"

#include "PolygonEdgeIndex.h"
#include "Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// ---- Which pairs can hold one another -------------------------------------
//
// insidePolygon(c, outer) is false, also after rounding, whenever
//  - c.x <= min x or c.x > max x of outer's vertices: no edge spans c.x;
//  - c.y >= max y: c lies on or above every edge, and the test's products
//    are monotone in c.y;
//  - c.y lies below min y by more than a small margin: c lies below every
//    edge that spans c.x, by more than the rounding of the test can undo,
//    so each such edge toggles, and a closed outline has an even number of
//    them. The margin (lowestInside) is some 2^-30 of the outline's height
//    and size, far above the rounding of a few units in the last place.
// So an area with samples can lie inside `outer` only when its samples'
// bounding box lies within (min x, max x] across and within
// [min y - margin, max y) up and down. The first two rules hold for any
// finite coordinates; the margin rule is used only for outlines whose
// coordinates lie within 2^-500 .. 2^500 in size (or are zero) and samples
// within 2^500, where no product in the test underflows or overflows.
// Anything else is tested pair by pair.

namespace {

constexpr double smallestScaled = 0x1p-500;
constexpr double largestScaled = 0x1p500;

bool withinScale(double v)
{
    const double size = std::fabs(v);
    return size == 0.0 || (size >= smallestScaled && size <= largestScaled);
}

// False for no points or a coordinate that is not finite. `scaled` tells
// whether all coordinates are of a size the rules below can bound the
// rounding for.
bool boxOf(const PolygonF& points, BoundingBox& box, bool& scaled)
{
    if (points.empty())
        return false;
    box = BoundingBox::around(points[0]);
    scaled = true;
    for (const PointF& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        box.widen(p);
        scaled = scaled && withinScale(p.x) && withinScale(p.y);
    }
    return true;
}

// The lowest sample y that can still be inside the area's outline.
double lowestInside(const AreaProfile& area)
{
    const BoundingBox& outline = area.outline;
    if (!area.outlineScaled)
        return -std::numeric_limits<double>::infinity();
    const double margin = 0x1p-30 * ((outline.maxY - outline.minY) + std::fabs(outline.minY)) + 0x1p-399;
    return outline.minY - margin;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

AreaProfile areaProfile(const PolygonF& area, const PolygonF& samples)
{
    AreaProfile profile;
    profile.outlineBoxed = area.size() >= 3 && boxOf(area, profile.outline, profile.outlineScaled);
    const BoundingBox& box = profile.samples;
    bool samplesScaled = true;
    profile.samplesIndexed = boxOf(samples, profile.samples, samplesScaled) && std::fabs(box.minX) <= largestScaled
                             && std::fabs(box.maxX) <= largestScaled && std::fabs(box.minY) <= largestScaled
                             && std::fabs(box.maxY) <= largestScaled;
    return profile;
}

bool boxesAllowHolding(const AreaProfile& outer, const AreaProfile& inner)
{
    const BoundingBox& o = outer.outline;
    const BoundingBox& s = inner.samples;
    return s.minX > o.minX && s.maxX <= o.maxX && s.minY >= lowestInside(outer) && s.maxY < o.maxY
           && s.minX <= o.maxX && s.minY < o.maxY;
}

// ---- The k-d tree ------------------------------------------------------------

template <std::size_t K>
KdTree<K>::KdTree(std::vector<Key> keys, std::vector<std::size_t> ids) : m_keys(std::move(keys)), m_ids(std::move(ids))
{
    build(0, m_ids.size(), 0);
}

template <std::size_t K>
void KdTree<K>::build(std::size_t begin, std::size_t end, std::size_t axis)
{
    if (end - begin <= 1)
        return;
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(m_ids.begin() + static_cast<std::ptrdiff_t>(begin),
                     m_ids.begin() + static_cast<std::ptrdiff_t>(middle),
                     m_ids.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](std::size_t a, std::size_t b) { return m_keys[a][axis] < m_keys[b][axis]; });
    const std::size_t next = axis + 1 == K ? 0 : axis + 1;
    build(begin, middle, next);
    build(middle + 1, end, next);
}

template class KdTree<2>;
template class KdTree<4>;

// ---- The two indexes ------------------------------------------------------

SampleIndex::SampleIndex(const std::vector<AreaProfile>& profiles, const std::vector<std::size_t>& indexed)
{
    std::vector<KdTree<2>::Key> keys(profiles.size());
    for (const std::size_t k : indexed)
        keys[k] = {profiles[k].samples.minX, profiles[k].samples.minY};
    m_tree = KdTree<2>(std::move(keys), indexed);
}

// The samples' lower left corner within [min x, max x] x [lowest, max y]
// of the outer outline.
KdTree<2>::Key SampleIndex::lowCorner(const AreaProfile& outer)
{
    return {outer.outline.minX, lowestInside(outer)};
}

KdTree<2>::Key SampleIndex::highCorner(const AreaProfile& outer)
{
    return {outer.outline.maxX, outer.outline.maxY};
}

OutlineIndex::OutlineIndex(const std::vector<AreaProfile>& profiles, const std::vector<std::size_t>& boxed)
{
    std::vector<KdTree<4>::Key> keys(profiles.size());
    for (const std::size_t k : boxed) {
        const BoundingBox& o = profiles[k].outline;
        keys[k] = {o.minX, o.maxX, lowestInside(profiles[k]), o.maxY};
    }
    m_tree = KdTree<4>(std::move(keys), boxed);
}

// An outline's min x at most the samples' min x, its max x at least their
// max x, its lowest inside y at most their min y and its max y at least
// their max y.
KdTree<4>::Key OutlineIndex::lowCorner(const AreaProfile& inner)
{
    return {-infinity, inner.samples.maxX, -infinity, inner.samples.maxY};
}

KdTree<4>::Key OutlineIndex::highCorner(const AreaProfile& inner)
{
    return {inner.samples.minX, infinity, inner.samples.minY, infinity};
}

// ---- The removals ---------------------------------------------------------

// A removal never makes an area hold one it did not hold before, so the
// areas before i still hold none after i removed j, and the plain check,
// started over, comes back to i and goes on after j. Candidates j for an
// area are those whose samples' box fits (boxesAllowHolding), found
// through SampleIndex, and those the boxes say nothing about.
namespace {
// Outer areas of this many vertices, tested against this many samples in
// all, are tested through their filed edges (PolygonEdgeIndex).
constexpr std::size_t kFiledEdges = 32;
}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> containedAreas(const std::vector<PolygonF>& areas,
                                                                const std::vector<PolygonF>& samples,
                                                                const std::vector<AreaProfile>& profiles)
{
    std::vector<std::pair<std::size_t, std::size_t>> removals;
    const std::size_t count = areas.size();
    if (count <= 1)
        return removals;

    std::vector<std::size_t> indexed;       // areas with samples of sane size
    std::vector<std::size_t> alwaysTested;  // without samples (inside every area), or with odd ones
    for (std::size_t k = 0; k < count; ++k)
        (profiles[k].samplesIndexed ? indexed : alwaysTested).push_back(k);
    const SampleIndex index(profiles, indexed);

    std::vector<std::uint8_t> removed(count, 0);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < count; ++i) {
        if (removed[i])
            continue;
        candidates.clear();
        if (profiles[i].outlineBoxed) {
            index.find(profiles[i], [&](std::size_t k) {
                if (boxesAllowHolding(profiles[i], profiles[k]))
                    candidates.push_back(k);
            });
        } else if (areas[i].size() >= 3) {
            // Not finite: every area is tested.
            candidates = indexed;
        }
        // Below three vertices an area holds only the areas without samples,
        // which are in alwaysTested.
        candidates.insert(candidates.end(), alwaysTested.begin(), alwaysTested.end());
        std::sort(candidates.begin(), candidates.end());

        // A large outer area tested against many samples gets its edges
        // filed once; the answers are insidePolygon's.
        std::size_t sampleCount = 0;
        for (const std::size_t j : candidates)
            sampleCount += j == i || removed[j] ? 0 : samples[j].size();
        const bool filed = areas[i].size() >= kFiledEdges && sampleCount >= kFiledEdges;
        const PolygonEdgeIndex edges = filed ? PolygonEdgeIndex(areas[i]) : PolygonEdgeIndex();
        for (const std::size_t j : candidates) {
            if (j == i || removed[j]
                || !(filed ? edges.containsAll(samples[j]) : samplesInsidePolygon(samples[j], areas[i])))
                continue;
            removed[j] = 1;
            removals.emplace_back(i, j);
        }
        std::erase_if(alwaysTested, [&](std::size_t k) { return removed[k] != 0; });
    }
    return removals;
}
