#include "IntersectPolygon.h"

#include "ExpandPolygon.h"
#include "Primitives.h"
#include "ScreenMapping.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

void writeTrace(const TraceSink& trace, const std::string& line)
{
    if (trace)
        trace(line);
}

std::string counts(int idx1, int idx2, int n)
{
    return std::to_string(idx1) + "/" + std::to_string(idx2) + "/" + std::to_string(n);
}

// Index of the first root edge that `s` meets, with the meeting point on s;
// -1 when there is none. The lowest edge index wins.
int firstCrossedEdge(const Segment& s, const PolygonF& root, PointF& x)
{
    const int n = static_cast<int>(root.size());
    for (int k = 0; k < n; ++k)
        if (segmentIntersection(s, polygonEdge(k, root), x))
            return k;
    return -1;
}

// Appends the root vertices from the exit crossing's edge round to the entry
// crossing's edge in direction d (+1 or -1). The running index is traced
// before it is reduced modulo n.
void walkOutline(PolygonF& piece, const PolygonF& root, int idx1, int idx2, int d,
                 const std::string& prefix, const TraceSink& trace)
{
    const int n = static_cast<int>(root.size());
    if (d == -1)
        piece.push_back(root[static_cast<std::size_t>(idx2)]);
    int a = (idx2 + d) % n;
    if (a < 0)
        a = n - 1;
    do {
        piece.push_back(root[static_cast<std::size_t>(a % n)]);
        if (!prefix.empty())
            writeTrace(trace, prefix + std::to_string(a));
        a += d;
        if (a < 0)
            a = n - 1;
    } while (a % n != idx1);
    if (d == +1)
        piece.push_back(root[static_cast<std::size_t>(idx1)]);
}

// The line part every piece starts with: X1, the inner line points, X2.
void addLine(PolygonF& piece, const PolygonF& lp, PointF x1, PointF x2,
             const std::string& area, bool traceExit, const TraceSink& trace)
{
    piece.push_back(x1);
    writeTrace(trace, area + " intersection1 ");
    for (std::size_t k = 1; k + 1 < lp.size(); ++k) {
        piece.push_back(lp[k]);
        writeTrace(trace, area + " lp " + std::to_string(k));
    }
    piece.push_back(x2);
    if (traceExit)
        writeTrace(trace, area + " intersection2");
}

void traceOrientation(const TraceSink& trace, const char* which, const PolygonF& poly)
{
    writeTrace(trace, std::string(which) + (isClockwise(poly) ? " polygon is CW" : " polygon is CCW"));
}

} // namespace

bool splitRootZone(const PolygonF& linePoints, const PolygonF& root, CutPieces& pieces,
                   const TraceSink& trace)
{
    pieces.cutArea1.clear();
    pieces.cutArea2.clear();
    traceOrientation(trace, "Input", root);

    const int m = static_cast<int>(linePoints.size());
    const int n = static_cast<int>(root.size());
    int idx1 = -1;
    int idx2 = -1;
    PointF x1;
    PointF x2;
    if (m >= 2) {
        Segment s1{linePoints[0], linePoints[1]};
        Segment s2;
        if (m == 2) {
            const PointF mid{(linePoints[0].x + linePoints[1].x) / 2, (linePoints[0].y + linePoints[1].y) / 2};
            s1.p2 = mid;
            s2 = Segment{mid, linePoints[1]};
        } else {
            s2 = Segment{linePoints[static_cast<std::size_t>(m - 2)], linePoints[static_cast<std::size_t>(m - 1)]};
        }
        idx1 = firstCrossedEdge(s1, root, x1);
        idx2 = firstCrossedEdge(s2, root, x2);
    }
    if (idx1 == -1 || idx2 == -1) {
        writeTrace(trace, "Schnittlinie nicht gefunden: " + counts(idx1, idx2, n));
        return false;
    }

    int delta1 = 0;
    int delta2 = 0;
    bool sameEdge = false;
    if (idx1 > idx2) {
        delta1 = -1;
        delta2 = +1;
    } else if (idx1 < idx2) {
        delta1 = +1;
        delta2 = -1;
    } else {
        const PointF start = root[static_cast<std::size_t>(idx1)];
        if (vectorLength(x1 - start) >= vectorLength(x2 - start)) {
            delta1 = -1;
            delta2 = +1;
            writeTrace(trace, "2nd intersection is closer to area point");
        } else {
            writeTrace(trace, "1st intersection is closer to area point");
            delta1 = +1;
            delta2 = -1;
        }
        sameEdge = true;
    }
    if (idx1 == 0 && idx2 == n - 1) {
        delta1 = -1;
        delta2 = +1;
    }
    if (idx2 == 0 && idx1 == n - 1) {
        delta1 = +1;
        delta2 = -1;
    }
    writeTrace(trace, "areaId1=" + std::to_string(idx1) + ", areaId2=" + std::to_string(idx2));
    writeTrace(trace, "delta1=" + std::to_string(delta1) + ", delta2=" + std::to_string(delta2));

    const int low = std::min(idx1, idx2);
    const int high = std::max(idx1, idx2);
    const bool adjacent = (high - low == 1) || (low == 0 && high == n - 1);

    try {
        PolygonF& area1 = pieces.cutArea1;
        PolygonF& area2 = pieces.cutArea2;
        addLine(area1, linePoints, x1, x2, "area1", !sameEdge, trace);
        if (!sameEdge && delta1 == -1)
            writeTrace(trace, "area1 " + std::to_string(idx2));
        walkOutline(area1, root, idx1, idx2, delta1, "area1 ", trace);

        addLine(area2, linePoints, x1, x2, "area2", !sameEdge, trace);
        if (!sameEdge) {
            if (adjacent)
                area2.push_back(root[static_cast<std::size_t>(low == 0 && high == n - 1 ? 0 : low + 1)]);
            else
                walkOutline(area2, root, idx1, idx2, delta2, "area2 ", trace);
        }
    } catch (const std::bad_alloc&) {
        writeTrace(trace, "Erster " + counts(idx1, idx2, n));
        return false;
    }
    return true;
}

bool cutDamageArea(TreeGeometry& drawing, const PolygonF& linePoints, PolygonF root,
                   const TraceSink& trace, CutPieces* pieces)
{
    CutPieces local;
    CutPieces& cut = pieces ? *pieces : local;
    if (!splitRootZone(linePoints, root, cut, trace))
        return false;

    const PointF origin{};
    const PolygonF* stored = nullptr;
    if (pointInPolygon(origin, cut.cutArea2))
        stored = &cut.cutArea1;
    else if (pointInPolygon(origin, cut.cutArea1))
        stored = &cut.cutArea2;

    const int slot = drawing.activeDamage;
    const bool haveSlot = slot >= 0 && static_cast<std::size_t>(slot) < drawing.damageAreas.size();
    if (stored && haveSlot) {
        drawing.damageAreas[static_cast<std::size_t>(slot)] = *stored;
        if (static_cast<std::size_t>(slot) < drawing.damageBoxes.size())
            drawing.damageBoxes[static_cast<std::size_t>(slot)] = boundingBox(*stored);
    }
    traceOrientation(trace, "Output", drawing.rootPolygon);
    return stored && haveSlot;
}

bool cutRootZone(TreeGeometry& drawing, const PolygonF& linePoints, PolygonF root,
                 const TraceSink& trace, CutPieces* pieces)
{
    CutPieces local;
    CutPieces& cut = pieces ? *pieces : local;
    if (!splitRootZone(linePoints, root, cut, trace))
        return false;

    const PointF origin{};
    const PolygonF* stored = nullptr;
    if (pointInPolygon(origin, cut.cutArea1))
        stored = &cut.cutArea1;
    else if (pointInPolygon(origin, cut.cutArea2))
        stored = &cut.cutArea2;

    if (stored)
        drawing.rootPolygon = *stored;
    traceOrientation(trace, "Output", drawing.rootPolygon);
    return stored != nullptr;
}
