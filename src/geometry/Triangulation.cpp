#include "Triangulation.h"

#include "ExpandPolygon.h"
#include "Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

PointF triangleCentroid(const Triangle& t)
{
    return PointF{(t[0].x + t[1].x + t[2].x) / 3.0, (t[0].y + t[1].y + t[2].y) / 3.0};
}

double triangleArea(const Triangle& t)
{
    return std::fabs((t[1].x * t[0].y - t[0].x * t[1].y) + (t[2].x * t[1].y - t[1].x * t[2].y)
                     + (t[0].x * t[2].y - t[2].x * t[0].y))
           / 2.0;
}

int wrapIndex(int i, int n)
{
    const int r = i % n;
    return r < 0 ? r + n : r;
}

namespace {

// A quotient n / d is above 0 only when n and d have the same sign: checked
// before dividing, since the triangulation asks this of nearly every vertex
// and most lie outside the triangle.
bool sameSign(double n, double d)
{
    return (n > 0.0 && d > 0.0) || (n < 0.0 && d < 0.0);
}

// pointInTriangle, with the determinant worked out once for the many
// points the triangulation tests against one triangle.
class TriangleInterior {
public:
    TriangleInterior(PointF a, PointF b, PointF c)
        : m_a(a), m_b(b), m_c(c), m_det((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))
    {
    }

    double determinant() const { return m_det; }

    bool contains(PointF q) const
    {
        if (m_det == 0.0)
            return false;
        const PointF a = m_a, b = m_b, c = m_c;
        const double uNumerator = (b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y);
        if (!sameSign(uNumerator, m_det))
            return false;
        const double vNumerator = (c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y);
        if (!sameSign(vNumerator, m_det))
            return false;
        double u = uNumerator / m_det;
        double v = vNumerator / m_det;
        // A quotient that overflows or underflows to nothing usable counts as 0.
        if (!std::isfinite(u) || !std::isfinite(v)) {
            u = 0.0;
            v = 0.0;
        }
        const double w = 1.0 - u - v;
        return u > 0.0 && v > 0.0 && w > 0.0;
    }

private:
    PointF m_a, m_b, m_c;
    double m_det;
};

} // namespace

bool pointInTriangle(PointF q, PointF a, PointF b, PointF c)
{
    return TriangleInterior(a, b, c).contains(q);
}

namespace {

// ---- The working list -----------------------------------------------------
//
// The vertices not yet clipped, as a ring linked both ways over the indices
// of the polygon. The ear clipping walks it as the plain form walks a list
// it erases from: position 0 of that list is `head`, and "index i wraps to
// 0" is "the current vertex is the head again".

struct WorkingRing {
    explicit WorkingRing(std::size_t count) : next(count), previous(count)
    {
        for (std::size_t k = 0; k < count; ++k) {
            next[k] = k + 1 == count ? 0 : k + 1;
            previous[k] = k == 0 ? count - 1 : k - 1;
        }
    }
    void remove(std::size_t k)
    {
        next[previous[k]] = next[k];
        previous[next[k]] = previous[k];
        if (head == k)
            head = next[k];
        --size;
    }
    std::vector<std::size_t> next;
    std::vector<std::size_t> previous;
    std::size_t head = 0;
    std::size_t size = next.size();
};

// ---- Which vertices an ear test must look at ------------------------------
//
// The ear test asks whether any other vertex lies strictly inside the
// candidate triangle (E, P, F) (TriangleInterior::contains). A vertex whose exact
// barycentric weight for one corner is at most -mu (below) gets false from
// that test whatever the rounding, so only the vertices near the
// triangle need the test: they are filed in a grid of cells over the
// polygon's box, and an ear test visits the cells of the triangle's box,
// widened, leaving out the cells that lie wholly beyond one of the
// triangle's sides. The answer is the plain scan's, bit for bit.
//
// Why. Let W be the larger side of the triangle's box, E that of the
// polygon's box (every coordinate difference the test forms is at most E in
// size), d the computed determinant and u = 2^-53. The determinant is off
// by at most 8 u W², a numerator by at most 8 u E² (two differences, a
// product and the final difference rounded in each term). With
// |d| >= 2^21 u W² the determinant is right to 2^-18 of itself, and a point
// whose exact weight for some corner is at most -mu, with
// mu = 2^-10 + 2^-40 E² / |d|, gets false: for the weights u and v the
// numerator keeps its sign; for w, u and v come out right to 2^-17 of
// themselves plus 2^4 u E² / |d|, so 1 - u - v stays below 0. Such points
// are passed over without a test:
//  - a point beyond the triangle's box by M = 2 W mu has a weight of at
//    most -M / (2W) = -mu;
//  - a corner's weight is cross(side, q - origin) / det, linear in q, so
//    over a cell it is largest at one of the cell's corners. Worked out in
//    doubles at that corner it is off by at most 2^-50 W E; a cell where it
//    stays below -mu |d| (1 + 2^-17) - 2^-48 W E holds no vertex to test.
// For a determinant below the bound, for coordinates beyond 2^200 in size
// or a determinant that may have underflowed (|d| < 2^-900), every vertex
// is tested.
class VertexGrid {
public:
    explicit VertexGrid(const PolygonF& poly)
    {
        const std::size_t n = poly.size();
        m_minX = m_maxX = poly[0].x;
        m_minY = m_maxY = poly[0].y;
        for (const PointF& p : poly) {
            if (!(std::fabs(p.x) <= maxCoordinate && std::fabs(p.y) <= maxCoordinate))
                return;   // not finite, or too large to bound the rounding
            m_minX = std::min(m_minX, p.x);
            m_maxX = std::max(m_maxX, p.x);
            m_minY = std::min(m_minY, p.y);
            m_maxY = std::max(m_maxY, p.y);
        }
        const double width = m_maxX - m_minX;
        const double height = m_maxY - m_minY;
        m_extent = std::max(width, height);
        // A few vertices per cell, the cells as square as the box allows.
        const double cells = std::max(1.0, static_cast<double>(n) / verticesPerCell);
        const double side = std::sqrt(width * height / cells);
        if (side > 0.0) {
            m_columns = static_cast<int>(std::clamp(width / side, 1.0, cells));
            m_rows = static_cast<int>(std::clamp(height / side, 1.0, cells));
        } else {
            // A line, a point, or sides whose product underflows: one band.
            m_columns = width >= height && width > 0.0 ? static_cast<int>(cells) : 1;
            m_rows = height > width ? static_cast<int>(cells) : 1;
        }
        m_scaleX = width > 0.0 ? m_columns / width : 0.0;
        m_scaleY = height > 0.0 ? m_rows / height : 0.0;
        // A box too narrow for its columns (a subnormal width) gets one.
        if (!std::isfinite(m_scaleX)) {
            m_columns = 1;
            m_scaleX = 0.0;
        }
        if (!std::isfinite(m_scaleY)) {
            m_rows = 1;
            m_scaleY = 0.0;
        }

        const std::size_t cellCount = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
        m_cells.assign(cellCount, Cell{});
        m_cellOf.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            m_cellOf[k] = cellAt(column(poly[k].x), row(poly[k].y));
            Cell& cell = m_cells[m_cellOf[k]];
            if (cell.size == 0)
                cell.box = BoundingBox::around(poly[k]);
            else
                cell.box.widen(poly[k]);
            ++cell.size;
        }
        std::size_t begin = 0;
        for (Cell& cell : m_cells) {
            cell.begin = begin;
            begin += cell.size;
            cell.size = 0;
        }
        m_items.resize(n);
        m_slot.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            Cell& cell = m_cells[m_cellOf[k]];
            m_slot[k] = cell.begin + cell.size++;
            m_items[m_slot[k]] = Item{poly[k], k};
        }
        m_usable = true;
    }

    bool usable() const { return m_usable; }

    // A clipped vertex leaves its cell. (The cell's box stays as it was,
    // still holding every vertex left.)
    void remove(std::size_t k)
    {
        Cell& cell = m_cells[m_cellOf[k]];
        const std::size_t last = cell.begin + --cell.size;
        std::swap(m_items[m_slot[k]], m_items[last]);
        m_slot[m_items[m_slot[k]].vertex] = m_slot[k];
        m_slot[k] = last;
    }

    // Whether some vertex still filed, other than the triangle's own three
    // (skip), lies strictly inside `triangle` = (a, b, c). Empty when the
    // triangle is too thin for the bounds above; the caller then tests
    // every vertex.
    std::optional<bool> anyInside(const TriangleInterior& triangle, PointF a, PointF b, PointF c,
                                  const std::array<std::size_t, 3>& skip) const
    {
        const double det = triangle.determinant();
        const BoundingBox box{std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                              std::max({a.y, b.y, c.y}), true};
        const double w = std::max(box.maxX - box.minX, box.maxY - box.minY);
        const double size = std::fabs(det);
        if (!(size >= 0x1p-900) || !(size >= 0x1p-32 * w * w))
            return std::nullopt;
        const double mu = 0x1p-10 + 0x1p-40 * (m_extent * m_extent / size);
        const double margin = 2.0 * w * mu;
        const double floor = -(mu * size * (1.0 + 0x1p-17) + 0x1p-48 * w * m_extent);
        if (!std::isfinite(margin) || !std::isfinite(floor))
            return std::nullopt;
        const BoundingBox search{box.minX - margin, box.maxX + margin, box.minY - margin, box.maxY + margin, true};
        // The three corners' weights times the determinant's sign, each
        // as cross(side, q - origin).
        const double sign = det > 0.0 ? 1.0 : -1.0;
        const Side sides[3] = {{b, PointF{c.x - b.x, c.y - b.y}}, {c, PointF{a.x - c.x, a.y - c.y}},
                               {a, PointF{b.x - a.x, b.y - a.y}}};
        auto beyondASide = [&](const BoundingBox& cell) {
            for (const Side& side : sides) {
                // The corner of the cell where the weight is largest.
                const double x = sign * side.direction.y > 0.0 ? cell.minX : cell.maxX;
                const double y = sign * side.direction.x > 0.0 ? cell.maxY : cell.minY;
                const double weight =
                    sign * (side.direction.x * (y - side.origin.y) - side.direction.y * (x - side.origin.x));
                if (weight < floor)
                    return true;
            }
            return false;
        };

        const int c0 = column(search.minX);
        const int c1 = column(search.maxX);
        const int r0 = row(search.minY);
        const int r1 = row(search.maxY);
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                const Cell& cell = m_cells[cellAt(col, r)];
                if (cell.size == 0 || beyondASide(cell.box))
                    continue;
                for (std::size_t at = cell.begin; at < cell.begin + cell.size; ++at) {
                    const Item& item = m_items[at];
                    const PointF q = item.point;
                    if (q.x < search.minX || q.x > search.maxX || q.y < search.minY || q.y > search.maxY)
                        continue;
                    if (item.vertex != skip[0] && item.vertex != skip[1] && item.vertex != skip[2]
                        && triangle.contains(q))
                        return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr double maxCoordinate = 0x1p200;
    static constexpr double verticesPerCell = 4.0;

    struct Cell {
        BoundingBox box{};               // of the vertices filed here
        std::size_t begin = 0;   // m_items[begin .. begin + size) are the vertices not yet clipped
        std::size_t size = 0;
    };
    struct Item {
        PointF point;
        std::size_t vertex;
    };
    struct Side {
        PointF origin;
        PointF direction;
    };

    // Monotone in x, so the cells of [left, right] hold every vertex there.
    int column(double x) const { return band((x - m_minX) * m_scaleX, m_columns); }
    int row(double y) const { return band((y - m_minY) * m_scaleY, m_rows); }
    static int band(double at, int count)
    {
        if (!(at > 0.0))
            return 0;
        return at < count - 1 ? static_cast<int>(at) : count - 1;
    }
    std::size_t cellAt(int c, int r) const
    {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c);
    }

    bool m_usable = false;
    double m_minX = 0.0, m_maxX = 0.0, m_minY = 0.0, m_maxY = 0.0;
    double m_extent = 0.0;
    int m_columns = 1, m_rows = 1;
    double m_scaleX = 0.0, m_scaleY = 0.0;
    std::vector<Cell> m_cells;
    std::vector<Item> m_items;
    std::vector<std::size_t> m_cellOf;
    std::vector<std::size_t> m_slot;   // where vertex k stands in m_items
};

// Below this many vertices the plain scan is as quick as the grid.
constexpr std::size_t gridFrom = 24;

} // namespace

// The ear clipping of the plain form - a list erased from, an index i that
// stays on the successor after a clip and wraps to 0 past the end - on a
// linked ring, so that a clip costs nothing; the ear test looks up the
// vertices near the candidate in VertexGrid. Same ears in the same order.
bool triangulate(const PolygonF& poly, Triangles& triangles, PolygonF& centroids)
{
    centroids.clear();
    if (poly.size() < 3)
        return false;

    const bool ccw = !isClockwise(poly);
    const std::size_t firstNew = triangles.size();
    WorkingRing ring(poly.size());
    std::optional<VertexGrid> grid;
    if (poly.size() >= gridFrom) {
        grid.emplace(poly);
        if (!grid->usable())
            grid.reset();
    }

    std::size_t current = ring.head;
    bool clipped = false;
    do {
        clipped = false;
        const std::size_t before = ring.previous[current];
        const std::size_t after = ring.next[current];
        const PointF p = poly[current];
        const PointF e = ccw ? poly[before] : poly[after];
        const PointF f = ccw ? poly[after] : poly[before];
        const double cross = (e.x - p.x) * (f.y - p.y) - (e.y - p.y) * (f.x - p.x);
        if (cross < 0.0) {
            // Every vertex but P and its two neighbours; none when three or
            // fewer are left.
            bool empty = true;
            if (ring.size > 3) {
                const TriangleInterior triangle(e, p, f);
                const std::optional<bool> found =
                    grid ? grid->anyInside(triangle, e, p, f, {current, before, after}) : std::nullopt;
                if (found) {
                    empty = !*found;
                } else {
                    for (std::size_t k = ring.next[after]; k != before && empty; k = ring.next[k])
                        empty = !triangle.contains(poly[k]);
                }
            }
            if (empty) {
                triangles.push_back(Triangle{e, p, f});
                ring.remove(current);
                if (grid)
                    grid->remove(current);
                clipped = true;
            }
        }
        current = after;
    } while ((current != ring.head || clipped) && ring.size != 3);

    const bool complete = ring.size == 3;
    if (complete) {
        const std::size_t second = ring.next[ring.head];
        triangles.push_back(Triangle{poly[ring.head], poly[second], poly[ring.next[second]]});
    }

    for (std::size_t t = firstNew; t < triangles.size(); ++t)
        if (triangleArea(triangles[t]) > minCentroidTriangleArea)
            centroids.push_back(triangleCentroid(triangles[t]));
    return complete;
}

PolygonF containmentSamples(const PolygonF& inner)
{
    Triangles triangles;
    PolygonF centroids;
    triangulate(inner, triangles, centroids);
    return centroids;
}

bool samplesInsidePolygon(const PolygonF& samples, const PolygonF& outer)
{
    for (const PointF& c : samples)
        if (!insidePolygon(c, outer))
            return false;
    return true;
}

bool polygonInsidePolygon(const PolygonF& inner, const PolygonF& outer)
{
    return samplesInsidePolygon(containmentSamples(inner), outer);
}
