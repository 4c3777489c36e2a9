#include "PolygonEdgeIndex.h"

#include "Primitives.h"
#include "SegmentMeeting.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kRunEdges = 8;

BoundingBox unite(const BoundingBox& a, const BoundingBox& b)
{
    return BoundingBox{std::min(a.minX, b.minX), std::max(a.maxX, b.maxX), std::min(a.minY, b.minY),
                       std::max(a.maxY, b.maxY), true};
}

}  // namespace

PolygonEdgeIndex::Bands::Bands(const PolygonF& polygon, double PointF::*axis)
{
    const std::size_t n = polygon.size();
    low = high = polygon[0].*axis;
    for (const PointF& p : polygon) {
        low = std::min(low, p.*axis);
        high = std::max(high, p.*axis);
    }
    const double extent = high - low;
    if (!(extent > 0.0) || !std::isfinite(extent))
        return;
    // About one band per edge: a band then holds the few edges a line
    // across the polygon meets there and their neighbours.
    const std::size_t bands = n;
    perUnit = double(bands) / extent;
    start.assign(bands + 1, 0);
    const auto eachBandOfEachEdge = [&](const auto& visit) {
        PointF previous = polygon[n - 1];
        for (const PointF& p : polygon) {
            const std::size_t last = bandOf(std::max(previous.*axis, p.*axis));
            for (std::size_t k = bandOf(std::min(previous.*axis, p.*axis)); k <= last; ++k)
                visit(k, previous, p);
            previous = p;
        }
    };
    eachBandOfEachEdge([&](std::size_t k, PointF, PointF) { ++start[k + 1]; });
    for (std::size_t k = 0; k < bands; ++k)
        start[k + 1] += start[k];
    edges.resize(start[bands]);
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    eachBandOfEachEdge([&](std::size_t k, PointF a, PointF b) { edges[next[k]++] = Edge{a, b}; });
    filed = true;
}

std::size_t PolygonEdgeIndex::Bands::bandOf(double v) const
{
    const double at = std::floor((v - low) * perUnit);
    const std::size_t bands = start.size() - 1;
    return at <= 0.0 ? 0 : std::min(bands - 1, static_cast<std::size_t>(at));
}

PolygonEdgeIndex::PolygonEdgeIndex(const PolygonF& polygon) : m_polygon(polygon)
{
    if (polygon.size() < 3)
        return;
    for (const PointF& p : polygon)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
    m_byX = Bands(polygon, &PointF::x);
    m_byY = Bands(polygon, &PointF::y);
    buildRunBoxes();
}

void PolygonEdgeIndex::buildRunBoxes()
{
    const std::size_t n = m_polygon.size();
    const std::size_t runs = (n + kRunEdges - 1) / kRunEdges;
    m_runBoxes.assign(4 * runs, BoundingBox{});
    // Node `node` covers runs [first, last).
    const auto build = [&](const auto& self, std::size_t node, std::size_t first, std::size_t last) -> void {
        if (last - first == 1) {
            // Run `first`: edges first * 8 .. and the vertex after its last edge.
            const std::size_t from = first * kRunEdges;
            const std::size_t to = std::min(n, from + kRunEdges);
            BoundingBox box{m_polygon[from].x, m_polygon[from].x, m_polygon[from].y, m_polygon[from].y, true};
            for (std::size_t v = from; v <= to; ++v) {
                const PointF& p = m_polygon[v == n ? 0 : v];
                box = unite(box, BoundingBox{p.x, p.x, p.y, p.y, true});
            }
            m_runBoxes[node] = box;
            return;
        }
        const std::size_t middle = first + (last - first) / 2;
        self(self, 2 * node, first, middle);
        self(self, 2 * node + 1, middle, last);
        m_runBoxes[node] = unite(m_runBoxes[2 * node], m_runBoxes[2 * node + 1]);
    };
    build(build, 1, 0, runs);
}

bool PolygonEdgeIndex::contains(PointF p) const
{
    if (!m_byX.filed)
        return insidePolygon(p, m_polygon);
    // No edge toggles outside the polygon's x-range (nor at a NaN).
    if (!(p.x > m_byX.low && p.x <= m_byX.high))
        return false;
    const std::size_t band = m_byX.bandOf(p.x);
    bool inside = false;
    for (std::size_t e = m_byX.start[band]; e < m_byX.start[band + 1]; ++e)
        if (edgeTogglesInside(p, m_byX.edges[e].a, m_byX.edges[e].b))
            inside = !inside;
    return inside;
}

bool PolygonEdgeIndex::pointInPolygon(PointF p) const
{
    if (!m_byY.filed)
        return ::pointInPolygon(p, m_polygon);
    // No edge counts outside the polygon's y-range (nor at a NaN).
    if (!(p.y > m_byY.low && p.y <= m_byY.high))
        return false;
    const std::size_t band = m_byY.bandOf(p.y);
    int counter = 0;
    for (std::size_t e = m_byY.start[band]; e < m_byY.start[band + 1]; ++e) {
        // pointInPolygon's test of the edge (q1, q2).
        const PointF q1 = m_byY.edges[e].a;
        const PointF q2 = m_byY.edges[e].b;
        if (p.y > std::min(q1.y, q2.y) && p.y <= std::max(q1.y, q2.y) && p.x <= std::max(q1.x, q2.x)
            && q1.y != q2.y) {
            if (q1.x == q2.x || p.x <= (p.y - q1.y) * (q2.x - q1.x) / (q2.y - q1.y) + q1.x)
                ++counter;
        }
    }
    return counter % 2 != 0;
}

template <class Sides>
bool PolygonEdgeIndex::runsCross(const Segment& s, int skip, const Sides& sides, std::size_t node,
                                 std::size_t first, std::size_t last) const
{
    if (sides.boxBeside(m_runBoxes[node]))
        return false;
    if (last - first > 1) {
        const std::size_t middle = first + (last - first) / 2;
        return runsCross(s, skip, sides, 2 * node, first, middle)
            || runsCross(s, skip, sides, 2 * node + 1, middle, last);
    }
    const std::size_t n = m_polygon.size();
    const std::size_t to = std::min(n, (first + 1) * kRunEdges);
    for (std::size_t i = first * kRunEdges; i < to; ++i) {
        if (static_cast<int>(i) == skip)
            continue;
        const PointF& a = m_polygon[i];
        const PointF& b = m_polygon[i + 1 == n ? 0 : i + 1];
        PointF x;
        if (segmentsMeet(s.p1, s.p2, a, b, x) && !pointsEqual(x, s.p1) && !pointsEqual(x, s.p2)
            && !pointsEqual(x, a) && !pointsEqual(x, b))
            return true;
    }
    return false;
}

bool PolygonEdgeIndex::segmentCrosses(const Segment& s, int skip) const
{
    if (m_runBoxes.empty())
        return segmentCrossesPolygon(s, skip, m_polygon);
    const std::size_t runs = (m_polygon.size() + kRunEdges - 1) / kRunEdges;
    return runsCross(s, skip, LineSides(s), 1, 0, runs);
}

bool PolygonEdgeIndex::containsAll(const PolygonF& samples) const
{
    for (const PointF& c : samples)
        if (!contains(c))
            return false;
    return true;
}
