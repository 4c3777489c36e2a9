#pragma once
// The machinery behind the damage areas' containment check
// (checkDamageContainment) and its preview (DamagePreview), internal to the
// geometry engine: which areas can hold which, judged by boxes, and the
// removals of the plain check found without starting over.
//
// Area i holds area j when every sample of j (containmentSamples: the
// centroids of its larger triangles) lies inside i by insidePolygon; an area
// without samples is held by every area. The boxes only ever rule pairs out
// that the full test would reject.

#include "GeometryTypes.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

// What the containment check knows of an area besides its points.
struct AreaProfile {
    bool outlineBoxed = false;    // three or more vertices, all finite: `outline` holds
    BoundingBox outline;
    bool outlineScaled = true;    // all of the outline's coordinates of a size the rounding can be bounded for
    bool samplesIndexed = false;  // samples, all finite and of sane size: `samples` holds
    BoundingBox samples;
};

AreaProfile areaProfile(const PolygonF& area, const PolygonF& samples);

// Whether `outer` may hold `inner` by the box rules (see the source); only
// for outer.outlineBoxed and inner.samplesIndexed. False means the full test
// would find a sample of inner outside outer.
bool boxesAllowHolding(const AreaProfile& outer, const AreaProfile& inner);

// A static k-d tree over points of K coordinates: find(low, high, visit)
// calls visit(id) for at least every point within the closed box
// [low, high] (and possibly a few more, which the caller filters).
template <std::size_t K>
class KdTree {
public:
    using Key = std::array<double, K>;

    KdTree() = default;
    // Points with ids 0 .. keys.size() - 1; only the ids listed are filed.
    KdTree(std::vector<Key> keys, std::vector<std::size_t> ids);

    template <class Visit>
    void find(const Key& low, const Key& high, const Visit& visit) const
    {
        find(0, m_ids.size(), 0, low, high, visit);
    }

private:
    void build(std::size_t begin, std::size_t end, std::size_t axis);

    template <class Visit>
    void find(std::size_t begin, std::size_t end, std::size_t axis, const Key& low, const Key& high,
              const Visit& visit) const
    {
        while (begin < end) {
            const std::size_t middle = begin + (end - begin) / 2;
            const std::size_t id = m_ids[middle];
            const Key& key = m_keys[id];
            bool within = true;
            for (std::size_t k = 0; k < K && within; ++k)
                within = key[k] >= low[k] && key[k] <= high[k];
            if (within)
                visit(id);
            const double split = key[axis];
            const std::size_t next = axis + 1 == K ? 0 : axis + 1;
            const bool left = low[axis] <= split;
            const bool right = high[axis] >= split;
            if (left && right)
                find(begin, middle, next, low, high, visit);
            if (right) {
                begin = middle + 1;
            } else if (left) {
                end = middle;
            } else {
                return;
            }
            axis = next;
        }
    }

    std::vector<Key> m_keys;
    std::vector<std::size_t> m_ids;
};

// The areas with indexed samples, found by the lower left corner of their
// samples' box: find(outer, visit) visits at least every area that
// boxesAllowHolding(outer, area) lets through.
class SampleIndex {
public:
    SampleIndex() = default;
    SampleIndex(const std::vector<AreaProfile>& profiles, const std::vector<std::size_t>& indexed);
    template <class Visit>
    void find(const AreaProfile& outer, const Visit& visit) const
    {
        m_tree.find(lowCorner(outer), highCorner(outer), visit);
    }

private:
    static KdTree<2>::Key lowCorner(const AreaProfile& outer);
    static KdTree<2>::Key highCorner(const AreaProfile& outer);
    KdTree<2> m_tree;
};

// The areas with boxed outlines, found by their outline's box: find(inner,
// visit) visits at least every area that boxesAllowHolding(area, inner)
// lets through.
class OutlineIndex {
public:
    OutlineIndex() = default;
    OutlineIndex(const std::vector<AreaProfile>& profiles, const std::vector<std::size_t>& boxed);
    template <class Visit>
    void find(const AreaProfile& inner, const Visit& visit) const
    {
        m_tree.find(lowCorner(inner), highCorner(inner), visit);
    }

private:
    static KdTree<4>::Key lowCorner(const AreaProfile& inner);
    static KdTree<4>::Key highCorner(const AreaProfile& inner);
    KdTree<4> m_tree;
};

// The removals of the plain check - take the first area i that holds
// another area j (j in list order), remove j, start again from the first
// area - as (i, j) pairs of indices into `areas`, in the order the plain
// check makes them. samples[k] and profiles[k] belong to areas[k].
std::vector<std::pair<std::size_t, std::size_t>> containedAreas(const std::vector<PolygonF>& areas,
                                                                const std::vector<PolygonF>& samples,
                                                                const std::vector<AreaProfile>& profiles);
