#include "DamageAreaCheck.h"

#include "Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// ---- Measuring regions slab by slab ---------------------------------------
//
// Two shapes (an area and the root zone, or two areas) are measured over an
// x range. The range is cut into slabs at every vertex x and at every x where
// two edges cross; inside a slab no edge ends and none crosses another, so
// the edges spanning it are ordered bottom to top, and the strip between two
// neighbours is a trapezoid covered by each shape when that shape's winding
// number below it (the sum of the directions of the edges below) is not 0.
// Edges that coincide give strips of no height, so shared outlines measure
// exactly.

struct Edge {
    double x0 = 0.0; // x0 <= x1
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int dir = 0;   // +1 when the outline runs towards +x along this edge, -1 against, 0 vertical
    int owner = 0; // 0: the first shape, 1: the second
};

double yAt(const Edge& e, double x)
{
    if (x <= e.x0)
        return e.y0;
    if (x >= e.x1)
        return e.y1;
    return e.y0 + (e.y1 - e.y0) * ((x - e.x0) / (e.x1 - e.x0));
}

// Edge from a to b for a shape. A vertical edge spans no slab and adds
// nothing to a winding number, but it does bound the shape.
Edge makeEdge(PointF a, PointF b, int owner)
{
    if (a.x == b.x)
        return Edge{a.x, std::min(a.y, b.y), b.x, std::max(a.y, b.y), 0, owner};
    if (a.x < b.x)
        return Edge{a.x, a.y, b.x, b.y, +1, owner};
    return Edge{b.x, b.y, a.x, a.y, -1, owner};
}

// The edges of poly that reach into [fromX, toX], vertical ones left out.
void appendEdges(const PolygonF& poly, int owner, double fromX, double toX, std::vector<Edge>& out)
{
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Edge e = makeEdge(poly[i], poly[(i + 1) % n], owner);
        if (e.dir != 0 && e.x1 >= fromX && e.x0 <= toX)
            out.push_back(e);
    }
}

// Work done so far and what a check may spend: a unit is about one edge
// handled in one slab. The areas of any drawing need a few million.
struct Budget {
    std::uint64_t spent = 0;
    static constexpr std::uint64_t limit = 60'000'000;
    bool exceeded() const { return spent > limit; }
};

struct Coverage {
    double first = 0.0; // m² covered by the first shape
    double both = 0.0;  // m² covered by both shapes
    bool measured = true;
};

struct Ends {
    double left;
    double right;
};

struct Strip {
    double mid;
    double left;
    double right;
    int dir;
    int owner;
};

// The buffers of one check, kept from one measurement to the next.
struct Workspace {
    std::vector<Edge> edges;
    std::vector<double> xs;
    std::vector<Ends> ends;
    std::vector<Strip> order;
    std::vector<const Edge*> active;
    std::vector<const Edge*> spanning;
    std::vector<std::pair<double, int>> floorSteps;
    std::vector<Edge> belowParts;
};

// The edges spanning each slab in turn, for a sweep from left to right over
// edges sorted by x0.
class SlabSweep {
public:
    explicit SlabSweep(Workspace& ws) : m_ws(ws)
    {
        m_ws.active.clear();
    }

    // The edges spanning (a, b); slabs must come in increasing order.
    const std::vector<const Edge*>& spanning(double a, double b)
    {
        const std::vector<Edge>& edges = m_ws.edges;
        while (m_next < edges.size() && edges[m_next].x0 <= a)
            m_ws.active.push_back(&edges[m_next++]);
        std::erase_if(m_ws.active, [a](const Edge* e) { return e->x1 <= a; });
        m_ws.spanning.clear();
        for (const Edge* e : m_ws.active)
            if (e->x1 >= b)
                m_ws.spanning.push_back(e);
        return m_ws.spanning;
    }

private:
    Workspace& m_ws;
    std::size_t m_next = 0;
};

// The slab bounds within [fromX, toX] into ws.xs: the ends, every vertex x
// and every x where two edges cross. False when the budget ran out.
bool slabBounds(Workspace& ws, double fromX, double toX, Budget& budget)
{
    std::vector<double>& xs = ws.xs;
    xs.clear();
    xs.push_back(fromX);
    xs.push_back(toX);
    for (const Edge& e : ws.edges) {
        if (e.x0 > fromX && e.x0 < toX)
            xs.push_back(e.x0);
        if (e.x1 > fromX && e.x1 < toX)
            xs.push_back(e.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    // Two edges cross inside a slab exactly when their order at its left
    // end differs from that at its right end.
    const std::size_t vertexBounds = xs.size();
    SlabSweep sweep(ws);
    for (std::size_t s = 0; s + 1 < vertexBounds; ++s) {
        const double a = xs[s];
        const double b = xs[s + 1];
        const std::vector<const Edge*>& span = sweep.spanning(a, b);
        const std::size_t k = span.size();
        budget.spent += k * k + 1;
        if (budget.exceeded())
            return false;
        ws.ends.clear();
        for (const Edge* e : span)
            ws.ends.push_back(Ends{yAt(*e, a), yAt(*e, b)});
        std::sort(ws.ends.begin(), ws.ends.end(),
                  [](const Ends& p, const Ends& q) { return p.left < q.left || (p.left == q.left && p.right < q.right); });
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t j = i + 1; j < k; ++j) {
                if (ws.ends[j].right >= ws.ends[i].right)
                    continue;
                // Where the gap between them, left - right apart, closes.
                const double gapLeft = ws.ends[j].left - ws.ends[i].left;
                const double gapRight = ws.ends[j].right - ws.ends[i].right;
                const double x = a + (b - a) * (gapLeft / (gapLeft - gapRight));
                if (x > a && x < b)
                    xs.push_back(x);
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return true;
}

// The areas covered by the first shape and by both, within [fromX, toX], by
// the non-zero winding rule. ws.edges must hold every edge of both shapes
// that reaches into the range below the region of interest (edges above it
// may be left out: a winding number counts the edges below).
Coverage measure(Workspace& ws, double fromX, double toX, Budget& budget)
{
    Coverage coverage;
    if (!(fromX < toX) || ws.edges.empty())
        return coverage;
    std::sort(ws.edges.begin(), ws.edges.end(), [](const Edge& a, const Edge& b) { return a.x0 < b.x0; });
    if (!slabBounds(ws, fromX, toX, budget)) {
        coverage.measured = false;
        return coverage;
    }

    SlabSweep sweep(ws);
    const std::vector<double>& xs = ws.xs;
    for (std::size_t s = 0; s + 1 < xs.size(); ++s) {
        const double a = xs[s];
        const double b = xs[s + 1];
        const std::vector<const Edge*>& span = sweep.spanning(a, b);
        budget.spent += span.size() + 1;
        if (budget.exceeded()) {
            coverage.measured = false;
            return coverage;
        }
        if (span.size() < 2)
            continue;
        const double m = a + (b - a) * 0.5;
        ws.order.clear();
        for (const Edge* e : span)
            ws.order.push_back(Strip{yAt(*e, m), yAt(*e, a), yAt(*e, b), e->dir, e->owner});
        std::sort(ws.order.begin(), ws.order.end(), [](const Strip& p, const Strip& q) { return p.mid < q.mid; });
        int winding[2] = {0, 0};
        const double width = b - a;
        for (std::size_t i = 0; i + 1 < ws.order.size(); ++i) {
            const Strip& below = ws.order[i];
            const Strip& above = ws.order[i + 1];
            winding[below.owner] += below.dir;
            if (winding[0] == 0)
                continue;
            const double strip = 0.5 * ((above.left - below.left) + (above.right - below.right)) * width;
            coverage.first += strip;
            if (winding[1] != 0)
                coverage.both += strip;
        }
    }
    return coverage;
}

// ---- Boxes ----------------------------------------------------------------

// False when poly encloses nothing: fewer than three points, or a
// coordinate that is not finite.
bool boxOf(const PolygonF& poly, BoundingBox& box)
{
    if (poly.size() < 3)
        return false;
    box = BoundingBox::around(poly[0]);
    for (const PointF& p : poly) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        box.widen(p);
    }
    return true;
}

double overlapArea(const BoundingBox& a, const BoundingBox& b)
{
    const double width = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
    const double height = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
    return width > 0.0 && height > 0.0 ? width * height : 0.0;
}

// The root zone's edges, found by x: each edge is listed in the buckets of
// equal width that its x range touches.
class RootEdges {
public:
    explicit RootEdges(const PolygonF& root)
    {
        BoundingBox box;
        if (!boxOf(root, box))
            return;
        const std::size_t n = root.size();
        for (std::size_t i = 0; i < n; ++i)
            m_edges.push_back(makeEdge(root[i], root[(i + 1) % n], 1));
        m_minX = box.minX;
        m_maxX = box.maxX;
        m_buckets.resize(m_edges.size());
        m_bucketWidth = (m_maxX - m_minX) / static_cast<double>(m_buckets.size());
        for (std::size_t i = 0; i < m_edges.size(); ++i) {
            const auto [first, last] = bucketsOf(m_edges[i].x0, m_edges[i].x1);
            for (std::size_t k = first; k <= last; ++k)
                m_buckets[k].push_back(i);
        }
        m_seen.assign(m_edges.size(), 0);
    }

    // Calls visit(edge) once for every edge, vertical ones included, whose x
    // range meets [fromX, toX]; returns the edges looked at.
    template <class Visit>
    std::size_t find(double fromX, double toX, const Visit& visit)
    {
        if (m_edges.empty() || toX < m_minX || fromX > m_maxX)
            return 0;
        ++m_stamp;
        std::size_t looked = 0;
        const auto [first, last] = bucketsOf(fromX, toX);
        for (std::size_t k = first; k <= last; ++k) {
            for (const std::size_t i : m_buckets[k]) {
                ++looked;
                if (m_seen[i] == m_stamp)
                    continue;
                m_seen[i] = m_stamp;
                const Edge& e = m_edges[i];
                if (e.x1 >= fromX && e.x0 <= toX)
                    visit(e);
            }
        }
        return looked;
    }

private:
    std::pair<std::size_t, std::size_t> bucketsOf(double fromX, double toX) const
    {
        auto bucket = [this](double x) -> std::size_t {
            if (!(m_bucketWidth > 0.0) || x <= m_minX)
                return 0;
            const double k = std::floor((x - m_minX) / m_bucketWidth);
            return std::min(m_buckets.size() - 1, static_cast<std::size_t>(std::min(k, 1e18)));
        };
        return {bucket(fromX), bucket(toX)};
    }

    std::vector<Edge> m_edges;
    std::vector<std::vector<std::size_t>> m_buckets;
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_stamp = 0;
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_bucketWidth = 0.0;
};

// How far `area` (with its box) reaches outside the root zone, in m².
//
// Only the root zone's outline just around the box is measured: parts above
// the box count for no point in it, and parts below it count the same for
// every point of the box above them, so they become horizontal edges just
// below the box, one per stretch of equal winding. That winding changes only
// where the outline crosses the line they lie on.
Coverage outsideRootZone(const PolygonF& area, const BoundingBox& box, RootEdges& root, Workspace& ws, Budget& budget)
{
    // Just beyond the box, so that nothing of the area lies on them.
    const double margin = 1e-3 * ((box.maxX - box.minX) + (box.maxY - box.minY)) + 1e-9;
    const double low = box.minY - margin;
    const double high = box.maxY + margin;
    bool meetsBox = false;
    bool verticalCrossing = false;
    ws.edges.clear();
    ws.floorSteps.clear();
    ws.belowParts.clear();
    budget.spent += area.size() + root.find(box.minX, box.maxX, [&](const Edge& e) {
        const double yMin = std::min(e.y0, e.y1);
        const double yMax = std::max(e.y0, e.y1);
        meetsBox = meetsBox || (yMax >= box.minY && yMin <= box.maxY);
        if (yMin >= high)
            return;
        if (e.dir == 0) {
            verticalCrossing = verticalCrossing || (yMin <= low && yMax > low);
            return;
        }
        if (yMax <= low) {
            ws.belowParts.push_back(e);
            return;
        }
        // The x where the edge reaches y (it is not horizontal here).
        auto xAt = [&e](double y) { return e.x0 + (e.x1 - e.x0) * ((y - e.y0) / (e.y1 - e.y0)); };
        Edge piece = e;
        const bool rising = e.y1 > e.y0;
        if (yMin <= low) {
            // The outline crosses `low` here: the part below runs left of
            // x when the edge rises, right of it when it falls.
            const double x = xAt(low);
            Edge below = e;
            (rising ? below.x1 : below.x0) = x;
            ws.belowParts.push_back(below);
            if (x > box.minX && x < box.maxX)
                ws.floorSteps.emplace_back(x, rising ? -e.dir : e.dir);
            (rising ? piece.x0 : piece.x1) = x;
            (rising ? piece.y0 : piece.y1) = low;
        }
        if (yMax > high) {
            const double x = xAt(high);
            (rising ? piece.x1 : piece.x0) = x;
            (rising ? piece.y1 : piece.y0) = high;
        }
        if (piece.x1 > piece.x0)
            ws.edges.push_back(piece);
    });

    if (!meetsBox) {
        // The outline stays out of the box, so the whole box lies on one
        // side of it: the winding number below the box's centre tells which.
        const double cx = box.minX + (box.maxX - box.minX) * 0.5;
        int winding = 0;
        root.find(cx, cx, [&](const Edge& e) {
            if (e.x0 <= cx && e.x1 > cx && yAt(e, cx) < box.minY)
                winding += e.dir;
        });
        if (winding != 0)
            return Coverage{0.0, 0.0, true};
        ws.edges.clear();
        appendEdges(area, 0, box.minX, box.maxX, ws.edges);
        const Coverage alone = measure(ws, box.minX, box.maxX, budget);
        return Coverage{alone.first, 0.0, alone.measured};
    }

    // The parts below, as horizontal edges at `low`. Their winding changes
    // where the outline crosses `low`; a vertical edge does not say by how
    // much, so then every end of a part below counts.
    int floorAtLeft = 0;
    if (verticalCrossing)
        ws.floorSteps.clear();
    for (const Edge& part : ws.belowParts) {
        if (part.x0 <= box.minX && box.minX < part.x1)
            floorAtLeft += part.dir;
        if (verticalCrossing) {
            if (part.x0 > box.minX && part.x0 < box.maxX)
                ws.floorSteps.emplace_back(part.x0, part.dir);
            if (part.x1 > box.minX && part.x1 < box.maxX)
                ws.floorSteps.emplace_back(part.x1, -part.dir);
        }
    }
    std::sort(ws.floorSteps.begin(), ws.floorSteps.end());
    int sum = floorAtLeft;
    double from = box.minX;
    for (std::size_t i = 0; i < ws.floorSteps.size();) {
        const double x = ws.floorSteps[i].first;
        int next = sum;
        for (; i < ws.floorSteps.size() && ws.floorSteps[i].first == x; ++i)
            next += ws.floorSteps[i].second;
        if (next == sum)
            continue;
        if (sum != 0 && x > from)
            ws.edges.push_back(Edge{from, low, x, low, sum, 1});
        from = x;
        sum = next;
    }
    if (sum != 0 && box.maxX > from)
        ws.edges.push_back(Edge{from, low, box.maxX, low, sum, 1});

    appendEdges(area, 0, box.minX, box.maxX, ws.edges);
    const Coverage both = measure(ws, box.minX, box.maxX, budget);
    return Coverage{std::max(0.0, both.first - both.both), 0.0, both.measured};
}

// ---- Two areas -------------------------------------------------------------

double cross(PointF o, PointF a, PointF b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True when the segments share a point, end points and collinear overlaps
// included.
bool segmentsMeet(PointF a, PointF b, PointF c, PointF d)
{
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x)
        || std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

// The winding number of poly around p (p not on its outline).
int windingAround(PointF p, const PolygonF& poly)
{
    int winding = 0;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointF& a = poly[i];
        const PointF& b = poly[(i + 1) % n];
        if (a.y <= p.y) {
            if (b.y > p.y && cross(a, b, p) > 0)
                ++winding;
        } else if (b.y <= p.y && cross(a, b, p) < 0) {
            --winding;
        }
    }
    return winding;
}

// True when two areas certainly share no region: their outlines have no
// point in common, and neither holds a vertex of the other (so neither
// holds the other). Small outlines only; larger ones are measured.
bool certainlyApart(const PolygonF& a, const PolygonF& b, Budget& budget)
{
    budget.spent += a.size() * b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (segmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]))
                return false;
    return windingAround(a[0], b) == 0 && windingAround(b[0], a) == 0;
}

// How much two areas overlap, in m².
Coverage overlap(const PolygonF& a, const BoundingBox& boxA, const PolygonF& b, const BoundingBox& boxB, Workspace& ws,
                 Budget& budget)
{
    constexpr std::size_t smallPair = 4096;   // segment pairs worth testing before measuring
    if (a.size() * b.size() <= smallPair && certainlyApart(a, b, budget))
        return Coverage{0.0, 0.0, true};
    const double fromX = std::max(boxA.minX, boxB.minX);
    const double toX = std::min(boxA.maxX, boxB.maxX);
    ws.edges.clear();
    appendEdges(a, 0, fromX, toX, ws.edges);
    appendEdges(b, 1, fromX, toX, ws.edges);
    budget.spent += a.size() + b.size();
    const Coverage both = measure(ws, fromX, toX, budget);
    return Coverage{both.both, 0.0, both.measured};
}

class ProblemList {
public:
    explicit ProblemList(DamageAreaCheck& check) : m_check(check) {}
    void add(const DamageAreaProblem& problem)
    {
        if (m_check.problems.size() < DamageAreaCheck::maxListed)
            m_check.problems.push_back(problem);
        else
            ++m_check.more;
    }

private:
    DamageAreaCheck& m_check;
};

} // namespace

std::vector<int> DamageAreaCheck::areasConcerned() const
{
    std::vector<int> areas;
    for (const DamageAreaProblem& p : problems) {
        if (p.area >= 0)
            areas.push_back(p.area);
        if (p.otherArea >= 0)
            areas.push_back(p.otherArea);
    }
    std::sort(areas.begin(), areas.end());
    areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
    return areas;
}

DamageAreaCheck checkDamageAreas(const PolygonF& rootZone, const std::vector<PolygonF>& damageAreas)
{
    DamageAreaCheck check;
    const std::size_t count = damageAreas.size();
    if (count == 0)
        return check;
    Budget budget;
    Workspace ws;
    std::vector<DamageAreaProblem> found;
    auto byAreas = [](const DamageAreaProblem& a, const DamageAreaProblem& b) {
        return a.area < b.area || (a.area == b.area && a.otherArea < b.otherArea);
    };
    // When the work runs out, the problems found so far are enough to
    // refuse the figures; without any the drawing cannot be judged.
    auto stopped = [&check, &found, &byAreas] {
        if (found.empty()) {
            DamageAreaProblem problem;
            problem.kind = DamageAreaProblem::Kind::NotCheckable;
            check.problems.push_back(problem);
            return check;
        }
        std::stable_sort(found.begin(), found.end(), byAreas);
        ProblemList list(check);
        for (const DamageAreaProblem& problem : found)
            list.add(problem);
        return check;
    };

    std::vector<BoundingBox> boxes(count);
    std::vector<std::size_t> boxed;
    for (std::size_t k = 0; k < count; ++k)
        if (boxOf(damageAreas[k], boxes[k]))
            boxed.push_back(k);

    // Each area against the root zone, and each pair whose boxes overlap by
    // more than the tolerance (found by a sweep over the boxes' left sides).
    RootEdges root(rootZone);
    for (const std::size_t k : boxed) {
        const Coverage outside = outsideRootZone(damageAreas[k], boxes[k], root, ws, budget);
        if (!outside.measured)
            return stopped();
        if (outside.first > damageAreaTolerance)
            found.push_back(DamageAreaProblem{DamageAreaProblem::Kind::OutsideRootZone, static_cast<int>(k), -1,
                                              outside.first, 0.0});
    }

    std::vector<std::size_t> byLeft = boxed;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) { return boxes[a].minX < boxes[b].minX; });
    std::vector<std::size_t> open;
    for (const std::size_t k : byLeft) {
        const BoundingBox& box = boxes[k];
        std::erase_if(open, [&](std::size_t j) { return boxes[j].maxX <= box.minX; });
        budget.spent += open.size();
        for (const std::size_t j : open) {
            if (overlapArea(boxes[j], box) <= damageAreaTolerance)
                continue;
            const Coverage shared = overlap(damageAreas[j], boxes[j], damageAreas[k], box, ws, budget);
            if (!shared.measured)
                return stopped();
            if (shared.first > damageAreaTolerance)
                found.push_back(DamageAreaProblem{DamageAreaProblem::Kind::Overlap, static_cast<int>(std::min(j, k)),
                                                  static_cast<int>(std::max(j, k)), shared.first, 0.0});
        }
        if (budget.exceeded())
            return stopped();
        open.push_back(k);
    }
    std::stable_sort(found.begin(), found.end(), byAreas);
    ProblemList list(check);
    for (const DamageAreaProblem& problem : found)
        list.add(problem);

    // The figures as the report computes them: an outline that winds round
    // twice or crosses itself counts differently there than its region does.
    // The share is shown with one decimal, so up to 100.05 % reads 100.0 %.
    double loss = 0.0;
    for (const PolygonF& area : damageAreas)
        loss += polygonArea(area);
    const double rootArea = polygonArea(rootZone);
    const bool lossTooLarge = rootArea > 0.0 ? loss >= rootArea * 1.0005 : loss > damageAreaTolerance;
    if (lossTooLarge)
        list.add(DamageAreaProblem{DamageAreaProblem::Kind::LossAboveRootArea, -1, -1, loss, rootArea});
    return check;
}

DamageAreaCheck checkDamageAreas(const TreeGeometry& drawing)
{
    return checkDamageAreas(drawing.rootPolygon, drawing.damageAreas);
}
