// Cutting the root zone along a drawn line: crossings, walking directions,
// the two pieces, which piece is kept, and the trace lines.
//
// The root zone used throughout is this counter-clockwise octagon around the
// trunk centre (vertex numbers at the corners, edge k from vertex k to k + 1):
//
//              2 (0,4)
//      3 (-3,3)       1 (3,3)
//   4 (-4,0)     +       0 (4,0)
//      5 (-3,-3)      7 (3,-3)
//              6 (0,-4)

#include "GeometryTestSupport.h"

#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/ScreenMapping.h"

#include <string>
#include <vector>

namespace {

const TPointDoubleArray Octagon = Poly({4, 0, 3, 3, 0, 4, -3, 3, -4, 0, -3, -3, 0, -4, 3, -3});

TPointDouble R(int k)
{
    return Octagon[static_cast<std::size_t>(k)];
}

struct TCutRun {
    bool result = false;
    TCutPieces pieces;
    std::vector<std::string> trace;
};

TTreeGeometry OctagonDrawing()
{
    TTreeGeometry d;
    d.PixelSize = 2;
    d.Zoom = 1;
    d.OriginX = 250;
    d.OriginY = 250;
    d.RootPolygon = Octagon;
    UpdatePixelCopies(d);
    return d;
}

TCutRun RunDamageCut(TTreeGeometry& d, const TPointDoubleArray& line)
{
    TCutRun run;
    AppendDamageSlot(d);
    run.result = CutDamageArea(d, line, d.RootPolygon,
                               [&](const std::string& s) { run.trace.push_back(s); }, &run.pieces);
    return run;
}

TCutRun RunRootCut(TTreeGeometry& d, const TPointDoubleArray& line)
{
    TCutRun run;
    run.result = CutRootZone(d, line, d.RootPolygon,
                             [&](const std::string& s) { run.trace.push_back(s); }, &run.pieces);
    return run;
}

// Line crossing edge 6 on the way in and edge 2 on the way out, passing east
// of the trunk: X1 = (1, -11/3) on edge 6, X2 = (-3/7, 27/7) on edge 2.
const TPointDoubleArray LineSouthToNorth = Poly({1, -5, 1, 1, -1, 5});
const TPointDouble X6{1, -11.0 / 3};
const TPointDouble X2{-3.0 / 7, 27.0 / 7};

TEST(CutRootZone, WorkedExampleEdgesSixAndTwo)
{
    TTreeGeometry d = OctagonDrawing();
    const TCutRun run = RunDamageCut(d, LineSouthToNorth);
    ASSERT_TRUE(run.result);
    const TPointDouble lp1{1, 1};
    ExpectPolygonNear(run.pieces.CutArea1, {X6, lp1, X2, R(2), R(1), R(0), R(7)}, 1e-12);
    ExpectPolygonNear(run.pieces.CutArea2, {X6, lp1, X2, R(3), R(4), R(5), R(6)}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "areaId1=6, areaId2=2", "delta1=-1, delta2=1",
        "area1 intersection1 ", "area1 lp 1", "area1 intersection2", "area1 2", "area1 1", "area1 0", "area1 7",
        "area2 intersection1 ", "area2 lp 1", "area2 intersection2", "area2 3", "area2 4", "area2 5",
        "Output polygon is CCW",
    };
    EXPECT_EQ(run.trace, expected);

    // The trunk centre lies in CutArea2: the damage area is CutArea1, with
    // its pixels, and the root zone is untouched.
    ExpectPolygonNear(d.DamageAreas[0], run.pieces.CutArea1, 0);
    ASSERT_EQ(d.DamagePixels[0].size(), 7u);
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(d.DamagePixels[0][k], WorldToScreen(d, d.DamageAreas[0][k]));
    ExpectPolygonNear(d.RootPolygon, Octagon, 0);

    TTreeGeometry r = OctagonDrawing();
    const TCutRun rootRun = RunRootCut(r, LineSouthToNorth);
    ASSERT_TRUE(rootRun.result);
    ExpectPolygonNear(r.RootPolygon, run.pieces.CutArea2, 0);
    ASSERT_EQ(r.RootPixels.size(), 7u);
    EXPECT_EQ(r.RootPixels[3], WorldToScreen(r, R(3)));
    EXPECT_EQ(rootRun.trace.back(), "Output polygon is CCW");
}

TEST(CutRootZone, WalkAgainstTheOutlineLeavesAClockwiseZone)
{
    // The same line drawn north to south: idx1 = 2 < idx2 = 6. The walk of
    // CutArea1 runs upwards past N and traces the index before reduction.
    TTreeGeometry d = OctagonDrawing();
    const TCutRun run = RunRootCut(d, Poly({-1, 5, 1, 1, 1, -5}));
    ASSERT_TRUE(run.result);
    const TPointDouble lp1{1, 1};
    ExpectPolygonNear(run.pieces.CutArea1, {X2, lp1, X6, R(7), R(0), R(1), R(2)}, 1e-12);
    ExpectPolygonNear(run.pieces.CutArea2, {X2, lp1, X6, R(6), R(5), R(4), R(3)}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "areaId1=2, areaId2=6", "delta1=1, delta2=-1",
        "area1 intersection1 ", "area1 lp 1", "area1 intersection2", "area1 7", "area1 8", "area1 9",
        "area2 intersection1 ", "area2 lp 1", "area2 intersection2", "area2 5", "area2 4", "area2 3",
        "Output polygon is CW",
    };
    EXPECT_EQ(run.trace, expected);
    ExpectPolygonNear(d.RootPolygon, run.pieces.CutArea2, 0);
}

TEST(CutRootZone, AdjacentEdges)
{
    struct Case {
        const char* name;
        TPointDoubleArray line;
        std::string ids, deltas;
        std::vector<int> area1Walk; // root vertices after X1, X2
        int smallPieceVertex;
        std::vector<std::string> area1WalkTrace;
    };
    const Case cases[] = {
        {"edges 7 and 0, cutting off vertex 0", Poly({3.8, -2, 3.8, 2}), "areaId1=7, areaId2=0", "delta1=1, delta2=-1",
         {1, 2, 3, 4, 5, 6, 7}, 0, {"area1 1", "area1 2", "area1 3", "area1 4", "area1 5", "area1 6"}},
        {"edges 0 and 7, drawn the other way", Poly({3.8, 2, 3.8, -2}), "areaId1=0, areaId2=7", "delta1=-1, delta2=1",
         {7, 6, 5, 4, 3, 2, 1}, 0,
         {"area1 7", "area1 6", "area1 5", "area1 4", "area1 3", "area1 2", "area1 1"}},
        {"edges 3 and 4, cutting off vertex 4", Poly({-3.8, 2, -3.8, -2}), "areaId1=3, areaId2=4", "delta1=1, delta2=-1",
         {5, 6, 7, 0, 1, 2, 3}, 4, {"area1 5", "area1 6", "area1 7", "area1 8", "area1 9", "area1 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeGeometry d = OctagonDrawing();
        const TCutRun run = RunDamageCut(d, c.line);
        ASSERT_TRUE(run.result);
        ASSERT_GE(run.trace.size(), 3u);
        EXPECT_EQ(run.trace[1], c.ids);
        EXPECT_EQ(run.trace[2], c.deltas);

        const TCutPieces& p = run.pieces;
        ASSERT_EQ(p.CutArea1.size(), 2 + c.area1Walk.size());
        for (std::size_t k = 0; k < c.area1Walk.size(); ++k)
            ExpectPointNear(p.CutArea1[2 + k], R(c.area1Walk[k]), 0);
        ASSERT_EQ(p.CutArea2.size(), 3u);
        ExpectPointNear(p.CutArea2[2], R(c.smallPieceVertex), 0);
        ExpectPolygonNear(d.DamageAreas[0], p.CutArea2, 0); // the corner is the damage

        std::vector<std::string> walkTrace;
        for (const std::string& line : run.trace)
            if (line.rfind("area1 ", 0) == 0 && line.find("intersection") == std::string::npos)
                walkTrace.push_back(line);
        EXPECT_EQ(walkTrace, c.area1WalkTrace);
        EXPECT_EQ(run.trace[run.trace.size() - 2], "area2 intersection2") << "no walk for the corner piece";
    }
}

TEST(CutRootZone, BothCrossingsOnOneEdge)
{
    // A V-shaped notch into edge 6, entering at (1.95, -3.35) and leaving at
    // (0.9375, -3.6875), nearer vertex 6.
    const TPointDouble far{1.95, -3.35};
    const TPointDouble near{0.9375, -3.6875};
    const TPointDouble lp1{1.5, -2};
    TTreeGeometry d = OctagonDrawing();
    const TCutRun run = RunDamageCut(d, Poly({2.5, -5, 1.5, -2, 0.5, -5}));
    ASSERT_TRUE(run.result);
    ExpectPolygonNear(run.pieces.CutArea1,
                      {far, lp1, near, R(6), R(5), R(4), R(3), R(2), R(1), R(0), R(7)}, 1e-12);
    ExpectPolygonNear(run.pieces.CutArea2, {far, lp1, near}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "2nd intersection is closer to area point", "areaId1=6, areaId2=6",
        "delta1=-1, delta2=1", "area1 intersection1 ", "area1 lp 1", "area1 5", "area1 4", "area1 3", "area1 2",
        "area1 1", "area1 0", "area1 7", "area2 intersection1 ", "area2 lp 1", "Output polygon is CCW",
    };
    EXPECT_EQ(run.trace, expected);
    ExpectPolygonNear(d.DamageAreas[0], run.pieces.CutArea2, 0);

    // Drawn the other way the entry is the nearer crossing.
    TTreeGeometry e = OctagonDrawing();
    const TCutRun back = RunDamageCut(e, Poly({0.5, -5, 1.5, -2, 2.5, -5}));
    ASSERT_TRUE(back.result);
    EXPECT_EQ(back.trace[1], "1st intersection is closer to area point");
    EXPECT_EQ(back.trace[3], "delta1=1, delta2=-1");
    ExpectPolygonNear(back.pieces.CutArea1,
                      {near, lp1, far, R(7), R(0), R(1), R(2), R(3), R(4), R(5), R(6)}, 1e-12);
    ExpectPolygonNear(e.DamageAreas[0], {near, lp1, far}, 1e-12);
}

TEST(CutRootZone, TwoPointLineIsHalvedAtItsMidpoint)
{
    TTreeGeometry d = OctagonDrawing();
    const TCutRun run = RunRootCut(d, Poly({1, -5, 1, 5}));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.trace[1], "areaId1=6, areaId2=1");
    ExpectPointNear(run.pieces.CutArea2[0], X6, 1e-12);
    ExpectPointNear(run.pieces.CutArea2[1], {1, 11.0 / 3}, 1e-12);
}

TEST(CutRootZone, CrossingsNotFound)
{
    struct Case {
        const char* name;
        TPointDoubleArray line;
        std::string trace;
    };
    const Case cases[] = {
        // Both crossings lie in the first half; edge 0 wins over edge 7
        // although the line meets edge 7 first.
        {"corner clipped by the first half", Poly({3.8, -2, 3.8, 6}), "Schnittlinie nicht gefunden: 0/-1/8"},
        {"line outside", Poly({10, 0, 10, 5, 12, 5}), "Schnittlinie nicht gefunden: -1/-1/8"},
        {"last segment stays inside", Poly({1, -5, 1, 1, 0, 2}), "Schnittlinie nicht gefunden: 6/-1/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeGeometry d = OctagonDrawing();
        const TCutRun run = RunDamageCut(d, c.line);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.trace, (std::vector<std::string>{"Input polygon is CCW", c.trace}));
        EXPECT_TRUE(d.DamageAreas[0].empty());
        EXPECT_TRUE(d.DamagePixels[0].empty());

        TTreeGeometry r = OctagonDrawing();
        EXPECT_FALSE(RunRootCut(r, c.line).result);
        ExpectPolygonNear(r.RootPolygon, Octagon, 0);
    }
}

TEST(CutRootZone, TrunkCentreInNeitherPiece)
{
    // A stored root zone away from the origin.
    TTreeGeometry d = OctagonDrawing();
    d.RootPolygon = Poly({2, 2, 6, 2, 6, 6, 2, 6});
    UpdatePixelCopies(d);
    const TPointDoubleArray line = Poly({4, 1, 4, 7});

    const TCutRun run = RunDamageCut(d, line);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.trace.back(), "Output polygon is CCW");
    EXPECT_EQ(d.ActiveDamage, 0);
    EXPECT_TRUE(d.DamageAreas[0].empty());

    const TPointDoubleArray before = d.RootPolygon;
    EXPECT_FALSE(RunRootCut(d, line).result);
    ExpectPolygonNear(d.RootPolygon, before, 0);
}

TEST(CutRootZone, MiddleSegmentsOutsideTheZoneAreKept)
{
    // Only the first and last segments are searched: the line's inner points
    // outside the zone become vertices of both pieces.
    TTreeGeometry d = OctagonDrawing();
    const TCutRun run = RunRootCut(d, Poly({2, -5, 2, 0, 6, 0, 6, 1, 2, 1, 2, 5}));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.trace[1], "areaId1=6, areaId2=1");
    ExpectPointNear(run.pieces.CutArea1[2], {6, 0}, 0);
    ExpectPointNear(run.pieces.CutArea2[3], {6, 1}, 0);
}

TEST(CutRootZone, SuccessiveCutsTrimFurther)
{
    TTreeGeometry d = OctagonDrawing();
    ASSERT_TRUE(RunRootCut(d, Poly({3.8, -2, 3.8, 2})).result);
    EXPECT_EQ(d.RootPolygon.size(), 9u);
    ASSERT_TRUE(RunRootCut(d, Poly({-3.8, 2, -3.8, -2})).result);
    EXPECT_EQ(d.RootPolygon.size(), 10u);
    for (const TPointDouble& p : d.RootPolygon)
        EXPECT_TRUE(p.X <= 3.8 && p.X >= -3.8);
}

} // namespace
