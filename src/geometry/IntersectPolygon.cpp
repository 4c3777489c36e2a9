#include "IntersectPolygon.h"

#include "ExpandPolygon.h"
#include "Primitives.h"
#include "ScreenMapping.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

void Trace(const TTraceSink& trace, const std::string& line)
{
    if (trace)
        trace(line);
}

std::string Counts(int idx1, int idx2, int n)
{
    return std::to_string(idx1) + "/" + std::to_string(idx2) + "/" + std::to_string(n);
}

// Index of the first root edge that `s` meets, with the meeting point on s;
// -1 when there is none. The lowest edge index wins.
int FirstCrossedEdge(const TSegment& s, const TPointDoubleArray& root, TPointDouble& x)
{
    const int n = static_cast<int>(root.size());
    for (int k = 0; k < n; ++k)
        if (SegmentIntersection(s, PolygonEdge(k, root), x))
            return k;
    return -1;
}

// Appends the root vertices from the exit crossing's edge round to the entry
// crossing's edge in direction d (+1 or -1). The running index is traced
// before it is reduced modulo n.
void WalkOutline(TPointDoubleArray& piece, const TPointDoubleArray& root, int idx1, int idx2, int d,
                 const std::string& prefix, const TTraceSink& trace)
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
            Trace(trace, prefix + std::to_string(a));
        a += d;
        if (a < 0)
            a = n - 1;
    } while (a % n != idx1);
    if (d == +1)
        piece.push_back(root[static_cast<std::size_t>(idx1)]);
}

// The line part every piece starts with: X1, the inner line points, X2.
void AddLine(TPointDoubleArray& piece, const TPointDoubleArray& lp, TPointDouble x1, TPointDouble x2,
             const std::string& area, bool traceExit, const TTraceSink& trace)
{
    piece.push_back(x1);
    Trace(trace, area + " intersection1 ");
    for (std::size_t k = 1; k + 1 < lp.size(); ++k) {
        piece.push_back(lp[k]);
        Trace(trace, area + " lp " + std::to_string(k));
    }
    piece.push_back(x2);
    if (traceExit)
        Trace(trace, area + " intersection2");
}

void TraceOrientation(const TTraceSink& trace, const char* which, const TPointDoubleArray& poly)
{
    Trace(trace, std::string(which) + (IsClockwise(poly) ? " polygon is CW" : " polygon is CCW"));
}

void StoreWithPixels(const TTreeGeometry& drawing, const TPointDoubleArray& piece, TPointDoubleArray& world,
                     TPointArray& pixels)
{
    const TScreenMapping mapping = ScreenMappingOf(drawing);
    world = piece;
    pixels.resize(piece.size());
    for (std::size_t k = 0; k < piece.size(); ++k)
        pixels[k] = WorldToScreen(mapping, piece[k]);
}

} // namespace

bool SplitRootZone(const TPointDoubleArray& linePoints, const TPointDoubleArray& root, TCutPieces& pieces,
                   const TTraceSink& trace)
{
    pieces.CutArea1.clear();
    pieces.CutArea2.clear();
    TraceOrientation(trace, "Input", root);

    const int m = static_cast<int>(linePoints.size());
    const int n = static_cast<int>(root.size());
    int idx1 = -1;
    int idx2 = -1;
    TPointDouble x1;
    TPointDouble x2;
    if (m >= 2) {
        TSegment s1{linePoints[0], linePoints[1]};
        TSegment s2;
        if (m == 2) {
            const TPointDouble mid{(linePoints[0].X + linePoints[1].X) / 2, (linePoints[0].Y + linePoints[1].Y) / 2};
            s1.P2 = mid;
            s2 = TSegment{mid, linePoints[1]};
        } else {
            s2 = TSegment{linePoints[static_cast<std::size_t>(m - 2)], linePoints[static_cast<std::size_t>(m - 1)]};
        }
        idx1 = FirstCrossedEdge(s1, root, x1);
        idx2 = FirstCrossedEdge(s2, root, x2);
    }
    if (idx1 == -1 || idx2 == -1) {
        Trace(trace, "Schnittlinie nicht gefunden: " + Counts(idx1, idx2, n));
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
        const TPointDouble start = root[static_cast<std::size_t>(idx1)];
        if (VectorLength(x1 - start) >= VectorLength(x2 - start)) {
            delta1 = -1;
            delta2 = +1;
            Trace(trace, "2nd intersection is closer to area point");
        } else {
            Trace(trace, "1st intersection is closer to area point");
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
    Trace(trace, "areaId1=" + std::to_string(idx1) + ", areaId2=" + std::to_string(idx2));
    Trace(trace, "delta1=" + std::to_string(delta1) + ", delta2=" + std::to_string(delta2));

    const int low = std::min(idx1, idx2);
    const int high = std::max(idx1, idx2);
    const bool adjacent = (high - low == 1) || (low == 0 && high == n - 1);

    try {
        TPointDoubleArray& area1 = pieces.CutArea1;
        TPointDoubleArray& area2 = pieces.CutArea2;
        AddLine(area1, linePoints, x1, x2, "area1", !sameEdge, trace);
        if (!sameEdge && delta1 == -1)
            Trace(trace, "area1 " + std::to_string(idx2));
        WalkOutline(area1, root, idx1, idx2, delta1, "area1 ", trace);

        AddLine(area2, linePoints, x1, x2, "area2", !sameEdge, trace);
        if (!sameEdge) {
            if (adjacent)
                area2.push_back(root[static_cast<std::size_t>(low == 0 && high == n - 1 ? 0 : low + 1)]);
            else
                WalkOutline(area2, root, idx1, idx2, delta2, "area2 ", trace);
        }
    } catch (const std::bad_alloc&) {
        Trace(trace, "Erster " + Counts(idx1, idx2, n));
        return false;
    }
    return true;
}

bool CutDamageArea(TTreeGeometry& drawing, const TPointDoubleArray& linePoints, TPointDoubleArray root,
                   const TTraceSink& trace, TCutPieces* pieces)
{
    TCutPieces local;
    TCutPieces& cut = pieces ? *pieces : local;
    if (!SplitRootZone(linePoints, root, cut, trace))
        return false;

    const TPointDouble origin{};
    const TPointDoubleArray* stored = nullptr;
    if (PointInPolygon(origin, cut.CutArea2))
        stored = &cut.CutArea1;
    else if (PointInPolygon(origin, cut.CutArea1))
        stored = &cut.CutArea2;

    const int slot = drawing.ActiveDamage;
    const bool haveSlot = slot >= 0 && static_cast<std::size_t>(slot) < drawing.DamageAreas.size()
                          && static_cast<std::size_t>(slot) < drawing.DamagePixels.size();
    if (stored && haveSlot)
        StoreWithPixels(drawing, *stored, drawing.DamageAreas[static_cast<std::size_t>(slot)],
                        drawing.DamagePixels[static_cast<std::size_t>(slot)]);
    TraceOrientation(trace, "Output", drawing.RootPolygon);
    return stored && haveSlot;
}

bool CutRootZone(TTreeGeometry& drawing, const TPointDoubleArray& linePoints, TPointDoubleArray root,
                 const TTraceSink& trace, TCutPieces* pieces)
{
    TCutPieces local;
    TCutPieces& cut = pieces ? *pieces : local;
    if (!SplitRootZone(linePoints, root, cut, trace))
        return false;

    const TPointDouble origin{};
    const TPointDoubleArray* stored = nullptr;
    if (PointInPolygon(origin, cut.CutArea1))
        stored = &cut.CutArea1;
    else if (PointInPolygon(origin, cut.CutArea2))
        stored = &cut.CutArea2;

    if (stored)
        StoreWithPixels(drawing, *stored, drawing.RootPolygon, drawing.RootPixels);
    TraceOrientation(trace, "Output", drawing.RootPolygon);
    return stored != nullptr;
}
