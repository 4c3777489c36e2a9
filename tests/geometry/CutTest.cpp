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
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"

#include <string>
#include <vector>

namespace {

// The view the tests look at the drawing in: zoom 1, the trunk centre at (250, 250).
ScreenMapping viewOf(const TreeGeometry& d)
{
    return screenMappingOf(d, PictureView{1, 250, 250});
}

const PolygonF octagon = polygonOf({4, 0, 3, 3, 0, 4, -3, 3, -4, 0, -3, -3, 0, -4, 3, -3});

PointF octagonVertex(int k)
{
    return octagon[static_cast<std::size_t>(k)];
}

struct CutRun {
    bool result = false;
    CutPieces pieces;
    std::vector<std::string> trace;
};

TreeGeometry octagonDrawing()
{
    TreeGeometry d;
    d.pixelSize = 2;
    d.rootPolygon = octagon;
    updateDamageBoxes(d);
    return d;
}

CutRun runDamageCut(TreeGeometry& d, const PolygonF& line)
{
    CutRun run;
    appendDamageSlot(d);
    run.result = cutDamageArea(d, line, d.rootPolygon,
                               [&](const std::string& s) { run.trace.push_back(s); }, &run.pieces);
    return run;
}

CutRun runRootCut(TreeGeometry& d, const PolygonF& line)
{
    CutRun run;
    run.result = cutRootZone(d, line, d.rootPolygon,
                             [&](const std::string& s) { run.trace.push_back(s); }, &run.pieces);
    return run;
}

// Line crossing edge 6 on the way in and edge 2 on the way out, passing east
// of the trunk: X1 = (1, -11/3) on edge 6, X2 = (-3/7, 27/7) on edge 2.
const PolygonF lineSouthToNorth = polygonOf({1, -5, 1, 1, -1, 5});
const PointF x6{1, -11.0 / 3};
const PointF x2{-3.0 / 7, 27.0 / 7};

TEST(CutRootZone, WorkedExampleEdgesSixAndTwo)
{
    TreeGeometry d = octagonDrawing();
    const CutRun run = runDamageCut(d, lineSouthToNorth);
    ASSERT_TRUE(run.result);
    const PointF lp1{1, 1};
    expectPolygonNear(run.pieces.cutArea1, {x6, lp1, x2, octagonVertex(2), octagonVertex(1), octagonVertex(0), octagonVertex(7)}, 1e-12);
    expectPolygonNear(run.pieces.cutArea2, {x6, lp1, x2, octagonVertex(3), octagonVertex(4), octagonVertex(5), octagonVertex(6)}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "areaId1=6, areaId2=2", "delta1=-1, delta2=1",
        "area1 intersection1 ", "area1 lp 1", "area1 intersection2", "area1 2", "area1 1", "area1 0", "area1 7",
        "area2 intersection1 ", "area2 lp 1", "area2 intersection2", "area2 3", "area2 4", "area2 5",
        "Output polygon is CCW",
    };
    EXPECT_EQ(run.trace, expected);

    // The trunk centre lies in cutArea2: the damage area is cutArea1, with
    // its pixels, and the root zone is untouched.
    expectPolygonNear(d.damageAreas[0], run.pieces.cutArea1, 0);
    const PixelCopies pixels = pixelCopiesOf(d, viewOf(d));
    ASSERT_EQ(pixels.damagePixels[0].size(), 7u);
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(pixels.damagePixels[0][k], worldToScreen(viewOf(d), d.damageAreas[0][k]));
    EXPECT_EQ(d.damageBoxes[0], boundingBox(d.damageAreas[0]));
    expectPolygonNear(d.rootPolygon, octagon, 0);

    TreeGeometry r = octagonDrawing();
    const CutRun rootRun = runRootCut(r, lineSouthToNorth);
    ASSERT_TRUE(rootRun.result);
    expectPolygonNear(r.rootPolygon, run.pieces.cutArea2, 0);
    const PixelCopies rootPixels = pixelCopiesOf(r, viewOf(r));
    ASSERT_EQ(rootPixels.rootPixels.size(), 7u);
    EXPECT_EQ(rootPixels.rootPixels[3], worldToScreen(viewOf(r), octagonVertex(3)));
    EXPECT_EQ(rootRun.trace.back(), "Output polygon is CCW");
}

TEST(CutRootZone, WalkAgainstTheOutlineLeavesAClockwiseZone)
{
    // The same line drawn north to south: idx1 = 2 < idx2 = 6. The walk of
    // cutArea1 runs upwards past N and traces the index before reduction.
    TreeGeometry d = octagonDrawing();
    const CutRun run = runRootCut(d, polygonOf({-1, 5, 1, 1, 1, -5}));
    ASSERT_TRUE(run.result);
    const PointF lp1{1, 1};
    expectPolygonNear(run.pieces.cutArea1, {x2, lp1, x6, octagonVertex(7), octagonVertex(0), octagonVertex(1), octagonVertex(2)}, 1e-12);
    expectPolygonNear(run.pieces.cutArea2, {x2, lp1, x6, octagonVertex(6), octagonVertex(5), octagonVertex(4), octagonVertex(3)}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "areaId1=2, areaId2=6", "delta1=1, delta2=-1",
        "area1 intersection1 ", "area1 lp 1", "area1 intersection2", "area1 7", "area1 8", "area1 9",
        "area2 intersection1 ", "area2 lp 1", "area2 intersection2", "area2 5", "area2 4", "area2 3",
        "Output polygon is CW",
    };
    EXPECT_EQ(run.trace, expected);
    expectPolygonNear(d.rootPolygon, run.pieces.cutArea2, 0);
}

TEST(CutRootZone, AdjacentEdges)
{
    struct Case {
        const char* name;
        PolygonF line;
        std::string ids, deltas;
        std::vector<int> area1Walk; // root vertices after X1, X2
        int smallPieceVertex;
        std::vector<std::string> area1WalkTrace;
    };
    const Case cases[] = {
        {"edges 7 and 0, cutting off vertex 0", polygonOf({3.8, -2, 3.8, 2}), "areaId1=7, areaId2=0", "delta1=1, delta2=-1",
         {1, 2, 3, 4, 5, 6, 7}, 0, {"area1 1", "area1 2", "area1 3", "area1 4", "area1 5", "area1 6"}},
        {"edges 0 and 7, drawn the other way", polygonOf({3.8, 2, 3.8, -2}), "areaId1=0, areaId2=7", "delta1=-1, delta2=1",
         {7, 6, 5, 4, 3, 2, 1}, 0,
         {"area1 7", "area1 6", "area1 5", "area1 4", "area1 3", "area1 2", "area1 1"}},
        {"edges 3 and 4, cutting off vertex 4", polygonOf({-3.8, 2, -3.8, -2}), "areaId1=3, areaId2=4", "delta1=1, delta2=-1",
         {5, 6, 7, 0, 1, 2, 3}, 4, {"area1 5", "area1 6", "area1 7", "area1 8", "area1 9", "area1 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGeometry d = octagonDrawing();
        const CutRun run = runDamageCut(d, c.line);
        ASSERT_TRUE(run.result);
        ASSERT_GE(run.trace.size(), 3u);
        EXPECT_EQ(run.trace[1], c.ids);
        EXPECT_EQ(run.trace[2], c.deltas);

        const CutPieces& p = run.pieces;
        ASSERT_EQ(p.cutArea1.size(), 2 + c.area1Walk.size());
        for (std::size_t k = 0; k < c.area1Walk.size(); ++k)
            expectPointNear(p.cutArea1[2 + k], octagonVertex(c.area1Walk[k]), 0);
        ASSERT_EQ(p.cutArea2.size(), 3u);
        expectPointNear(p.cutArea2[2], octagonVertex(c.smallPieceVertex), 0);
        expectPolygonNear(d.damageAreas[0], p.cutArea2, 0); // the corner is the damage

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
    const PointF far{1.95, -3.35};
    const PointF near{0.9375, -3.6875};
    const PointF lp1{1.5, -2};
    TreeGeometry d = octagonDrawing();
    const CutRun run = runDamageCut(d, polygonOf({2.5, -5, 1.5, -2, 0.5, -5}));
    ASSERT_TRUE(run.result);
    expectPolygonNear(run.pieces.cutArea1,
                      {far, lp1, near, octagonVertex(6), octagonVertex(5), octagonVertex(4), octagonVertex(3), octagonVertex(2), octagonVertex(1), octagonVertex(0), octagonVertex(7)}, 1e-12);
    expectPolygonNear(run.pieces.cutArea2, {far, lp1, near}, 1e-12);
    const std::vector<std::string> expected = {
        "Input polygon is CCW", "2nd intersection is closer to area point", "areaId1=6, areaId2=6",
        "delta1=-1, delta2=1", "area1 intersection1 ", "area1 lp 1", "area1 5", "area1 4", "area1 3", "area1 2",
        "area1 1", "area1 0", "area1 7", "area2 intersection1 ", "area2 lp 1", "Output polygon is CCW",
    };
    EXPECT_EQ(run.trace, expected);
    expectPolygonNear(d.damageAreas[0], run.pieces.cutArea2, 0);

    // Drawn the other way the entry is the nearer crossing.
    TreeGeometry e = octagonDrawing();
    const CutRun back = runDamageCut(e, polygonOf({0.5, -5, 1.5, -2, 2.5, -5}));
    ASSERT_TRUE(back.result);
    EXPECT_EQ(back.trace[1], "1st intersection is closer to area point");
    EXPECT_EQ(back.trace[3], "delta1=1, delta2=-1");
    expectPolygonNear(back.pieces.cutArea1,
                      {near, lp1, far, octagonVertex(7), octagonVertex(0), octagonVertex(1), octagonVertex(2), octagonVertex(3), octagonVertex(4), octagonVertex(5), octagonVertex(6)}, 1e-12);
    expectPolygonNear(e.damageAreas[0], {near, lp1, far}, 1e-12);
}

TEST(CutRootZone, TwoPointLineIsHalvedAtItsMidpoint)
{
    TreeGeometry d = octagonDrawing();
    const CutRun run = runRootCut(d, polygonOf({1, -5, 1, 5}));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.trace[1], "areaId1=6, areaId2=1");
    expectPointNear(run.pieces.cutArea2[0], x6, 1e-12);
    expectPointNear(run.pieces.cutArea2[1], {1, 11.0 / 3}, 1e-12);
}

TEST(CutRootZone, CrossingsNotFound)
{
    struct Case {
        const char* name;
        PolygonF line;
        std::string trace;
    };
    const Case cases[] = {
        // Both crossings lie in the first half; edge 0 wins over edge 7
        // although the line meets edge 7 first.
        {"corner clipped by the first half", polygonOf({3.8, -2, 3.8, 6}), "Schnittlinie nicht gefunden: 0/-1/8"},
        {"line outside", polygonOf({10, 0, 10, 5, 12, 5}), "Schnittlinie nicht gefunden: -1/-1/8"},
        {"last segment stays inside", polygonOf({1, -5, 1, 1, 0, 2}), "Schnittlinie nicht gefunden: 6/-1/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeGeometry d = octagonDrawing();
        const CutRun run = runDamageCut(d, c.line);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.trace, (std::vector<std::string>{"Input polygon is CCW", c.trace}));
        EXPECT_TRUE(d.damageAreas[0].empty());
        EXPECT_TRUE(pixelCopiesOf(d, viewOf(d)).damagePixels[0].empty());

        TreeGeometry r = octagonDrawing();
        EXPECT_FALSE(runRootCut(r, c.line).result);
        expectPolygonNear(r.rootPolygon, octagon, 0);
    }
}

TEST(CutRootZone, TrunkCentreInNeitherPiece)
{
    // A stored root zone away from the origin.
    TreeGeometry d = octagonDrawing();
    d.rootPolygon = polygonOf({2, 2, 6, 2, 6, 6, 2, 6});
    updateDamageBoxes(d);
    const PolygonF line = polygonOf({4, 1, 4, 7});

    const CutRun run = runDamageCut(d, line);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.trace.back(), "Output polygon is CCW");
    EXPECT_EQ(d.activeDamage, 0);
    EXPECT_TRUE(d.damageAreas[0].empty());

    const PolygonF before = d.rootPolygon;
    EXPECT_FALSE(runRootCut(d, line).result);
    expectPolygonNear(d.rootPolygon, before, 0);
}

TEST(CutRootZone, MiddleSegmentsOutsideTheZoneAreKept)
{
    // Only the first and last segments are searched: the line's inner points
    // outside the zone become vertices of both pieces.
    TreeGeometry d = octagonDrawing();
    const CutRun run = runRootCut(d, polygonOf({2, -5, 2, 0, 6, 0, 6, 1, 2, 1, 2, 5}));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.trace[1], "areaId1=6, areaId2=1");
    expectPointNear(run.pieces.cutArea1[2], {6, 0}, 0);
    expectPointNear(run.pieces.cutArea2[3], {6, 1}, 0);
}

TEST(CutRootZone, SuccessiveCutsTrimFurther)
{
    TreeGeometry d = octagonDrawing();
    ASSERT_TRUE(runRootCut(d, polygonOf({3.8, -2, 3.8, 2})).result);
    EXPECT_EQ(d.rootPolygon.size(), 9u);
    ASSERT_TRUE(runRootCut(d, polygonOf({-3.8, 2, -3.8, -2})).result);
    EXPECT_EQ(d.rootPolygon.size(), 10u);
    for (const PointF& p : d.rootPolygon)
        EXPECT_TRUE(p.x <= 3.8 && p.x >= -3.8);
}

} // namespace
