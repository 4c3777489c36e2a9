#include "DrawnLines.h"

#include "TreeOutlines.h"

#include <algorithm>
#include <cmath>

namespace {

double distanceToSegment(PointF p, PointF a, PointF b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool edgeOnOutline(PointF a, PointF b, const PolygonF& outline, double tolerance)
{
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        const PointF& p = outline[k];
        const PointF& q = outline[(k + 1) % n];
        if (distanceToSegment(a, p, q) <= tolerance && distanceToSegment(b, p, q) <= tolerance)
            return true;
    }
    return false;
}

// Whether both ends of a-b lie within tolerance of one segment of the open
// polyline.
bool edgeOnPolyline(PointF a, PointF b, const PolygonF& polyline, double tolerance)
{
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k)
        if (distanceToSegment(a, polyline[k], polyline[k + 1]) <= tolerance
            && distanceToSegment(b, polyline[k], polyline[k + 1]) <= tolerance)
            return true;
    return false;
}

// The runs of consecutive edges of the closed polygon that `keep` marks
// (keep[i] for the edge from vertex i to i + 1), each as a polyline in the
// polygon's vertex order; all edges kept give the closed polygon as one
// polyline.
std::vector<PolygonF> runsOfEdges(const PolygonF& polygon, const std::vector<bool>& keep)
{
    const std::size_t n = polygon.size();
    std::vector<PolygonF> runs;
    if (std::none_of(keep.begin(), keep.end(), [](bool b) { return b; }))
        return runs;
    // Start right after an edge left out, so that a run through the first
    // vertex comes out in one piece.
    std::size_t start = 0;
    if (!std::all_of(keep.begin(), keep.end(), [](bool b) { return b; })) {
        while (keep[start] || !keep[(start + 1) % n])
            ++start;
        start = (start + 1) % n;
    }
    PolygonF current;
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (start + step) % n;
        if (keep[i]) {
            if (current.empty())
                current.push_back(polygon[i]);
            current.push_back(polygon[(i + 1) % n]);
        } else if (!current.empty()) {
            runs.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty())
        runs.push_back(std::move(current));
    return runs;
}

// The runs of the closed outline's edges that lie on one of the open lines.
std::vector<PolygonF> edgesOnLines(const PolygonF& outline, const std::vector<PolygonF>& lines, double tolerance)
{
    const std::size_t n = outline.size();
    if (n < 2)
        return {};
    std::vector<bool> on(n);
    for (std::size_t i = 0; i < n; ++i)
        on[i] = std::any_of(lines.begin(), lines.end(), [&](const PolygonF& line) {
            return edgeOnPolyline(outline[i], outline[(i + 1) % n], line, tolerance);
        });
    return runsOfEdges(outline, on);
}

} // namespace

std::vector<PolygonF> edgesOffOutline(const PolygonF& piece, const PolygonF& outline, double tolerance)
{
    const std::size_t n = piece.size();
    if (n < 2)
        return {};
    std::vector<bool> off(n);
    for (std::size_t i = 0; i < n; ++i)
        off[i] = !edgeOnOutline(piece[i], piece[(i + 1) % n], outline, tolerance);
    return runsOfEdges(piece, off);
}

std::vector<DrawnLine> drawnLines(const TreeGeometry& drawing)
{
    std::vector<DrawnLine> result;
    for (std::size_t j = 0; j < drawing.damageAreas.size(); ++j)
        for (PolygonF& line : edgesOffOutline(drawing.damageAreas[j], drawing.rootPolygon))
            result.push_back({DrawnLine::Kind::DamageCut, static_cast<int>(j), std::move(line)});

    if (drawing.rootCut && !drawing.rootPolygon.empty() && !drawing.rootBarriers.empty()) {
        // The trims' own lines are kept: the zone's edges on them. (A zone
        // enlarged to keep its area shares no edge with the constructed
        // one, so the comparison below would find none.)
        for (const PolygonF& line : edgesOnLines(drawing.rootPolygon, drawing.rootBarriers, 1e-6))
            result.push_back({DrawnLine::Kind::RootZoneTrim, -1, line});
    } else if (drawing.rootCut && !drawing.rootPolygon.empty()) {
        // The zone the measurements and the zone rule give, as the
        // rebuild makes it.
        TreeGeometry constructed = drawing;
        constructed.damageAreas.clear();
        if (!(constructed.pixelSize > 0.0))
            constructed.pixelSize = 1.0;
        buildTreeOutlines(constructed);
        // A root zone that shares no edge with the constructed one (stored
        // under other measurements) tells nothing about a trim.
        const std::vector<PolygonF> trims = edgesOffOutline(drawing.rootPolygon, constructed.rootPolygon);
        const bool sharesAnEdge = !(trims.size() == 1 && trims.front().size() == drawing.rootPolygon.size() + 1);
        if (sharesAnEdge)
            for (const PolygonF& line : trims)
                result.push_back({DrawnLine::Kind::RootZoneTrim, -1, line});
    }
    return result;
}
