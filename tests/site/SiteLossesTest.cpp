// What the trees of a site lose to its works: a trench across three trees
// (and moved away), a trunk inside a building, a cut line that ends in a
// zone, overlapping works, and a one-tree site beside the drawing made by
// hand: the same figures and the same report bytes.

#include "site/SiteLosses.h"

#include "geometry/DamageList.h"
#include "geometry/LineCuts.h"
#include "geometry/Primitives.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"
#include "model/DrawingFile.h"
#include "report/HtmlReport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

SiteTree treeAt(double x, double y, const char* number)
{
    SiteTree t;
    t.data.radiusX1 = t.data.radiusY1 = t.data.radiusX2 = t.data.radiusY2 = 4.0;
    t.data.rootOffset = 1.5;
    t.data.radiusTrunk = 0.4;
    t.data.pixelSize = 2.0;
    t.data.margin = 1.25;
    t.data.initialPoints = 72;
    t.data.number = QString::fromLatin1(number);
    t.position = PointF{x, y};
    return t;
}

// The part of the polygon with y >= cut (Sutherland-Hodgman against one
// line): an independent reckoning of what a strip across a zone takes.
double areaNorthOf(const PolygonF& polygon, double cut)
{
    PolygonF out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PointF a = polygon[i];
        const PointF b = polygon[(i + 1) % polygon.size()];
        const bool aIn = a.y >= cut;
        const bool bIn = b.y >= cut;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn)
            out.push_back(PointF{a.x + (b.x - a.x) * (cut - a.y) / (b.y - a.y), cut});
    }
    return std::abs(polygonArea(out));
}

PolygonF ruleZone(const SiteTree& tree)
{
    TreeDrawing d = tree.data;
    buildTreeOutlines(d);
    return d.rootPolygon;
}

class SiteLossesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("EN"));
        reloadLanguageTable();
    }
};

TEST_F(SiteLossesTest, ATrenchAcrossThreeTreesAndMovedAway)
{
    Site site;
    site.trees = {treeAt(0, 0, "1"), treeAt(20, 0, "2"), treeAt(40, 0, "3"), treeAt(200, 0, "4")};
    // 1 m wide at y = 3: everything of each zone north of y = 2.5 is lost,
    // the strip's part inside and the cap it separates from the trunk.
    site.works = {SiteWorks{QStringLiteral("Leitung"), WorksKind::Trench, WorksForm::Strip, {{-10, 3}, {50, 3}}, 1.0}};
    SiteLosses losses;
    losses.computeAll(site);
    const double zoneArea = std::abs(polygonArea(ruleZone(site.trees[0])));
    const double expected = areaNorthOf(ruleZone(site.trees[0]), 2.5);
    const double inside = expected - areaNorthOf(ruleZone(site.trees[0]), 3.5);
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const TreeLosses& l = losses.tree(t);
        EXPECT_NEAR(l.figures.rootLoss, expected, 1e-9);
        EXPECT_NEAR(l.withinWorks, inside, 1e-9);
        EXPECT_NEAR(l.cutOff, expected - inside, 1e-9);
        EXPECT_NEAR(l.byKind[static_cast<std::size_t>(WorksKind::Trench)], inside, 1e-9);
        EXPECT_NEAR(l.figures.rootArea, zoneArea, 1e-9);
        EXPECT_NEAR(l.figures.rootLossShare, expected / zoneArea * 100.0, 1e-9);
        EXPECT_EQ(l.works, std::vector<std::size_t>{0});
    }
    EXPECT_EQ(losses.tree(3).figures.rootLoss, 0.0);
    EXPECT_TRUE(losses.tree(3).works.empty());

    // Moved 30 m south: the three are recomputed and lose nothing; the
    // fourth tree is not touched.
    const BoundingBox before = worksBox(site.works[0]);
    site.works[0].points = {{-10, -30}, {50, -30}};
    const std::vector<std::size_t> recomputed = losses.worksChanged(site, before, worksBox(site.works[0]));
    EXPECT_EQ(recomputed, (std::vector<std::size_t>{0, 1, 2}));
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(losses.tree(t).figures.rootLoss, 0.0);
        EXPECT_TRUE(losses.tree(t).works.empty());
    }
    // And back (an undo): the figures of before.
    const BoundingBox away = worksBox(site.works[0]);
    site.works[0].points = {{-10, 3}, {50, 3}};
    losses.worksChanged(site, away, worksBox(site.works[0]));
    EXPECT_NEAR(losses.tree(1).figures.rootLoss, expected, 1e-9);

    // A building at the fourth tree added, then the trench removed: the
    // building is works item 0 for the fourth tree, which was not
    // recomputed.
    site.works.push_back(SiteWorks{QStringLiteral("Halle"), WorksKind::Building, WorksForm::Polygon,
                                   {{203, -10}, {210, -10}, {210, 10}, {203, 10}}});
    EXPECT_EQ(losses.worksChanged(site, BoundingBox{}, worksBox(site.works[1])), std::vector<std::size_t>{3});
    EXPECT_EQ(losses.tree(3).works, std::vector<std::size_t>{1});
    const BoundingBox trench = worksBox(site.works[0]);
    site.works.erase(site.works.begin());
    EXPECT_EQ(losses.worksRemoved(site, 0, trench), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(losses.tree(3).works, std::vector<std::size_t>{0});
    EXPECT_GT(losses.tree(3).figures.rootLoss, 0.0);
    EXPECT_EQ(losses.tree(1).figures.rootLoss, 0.0);
}

// One straight line across three zones: each tree loses its cap north of
// it, though the line's middle lies in only one of them and its first and
// last segments cross none but the outer two.
TEST_F(SiteLossesTest, ACutLineAcrossSeveralTreesCutsEach)
{
    Site site;
    site.trees = {treeAt(0, 0, "1"), treeAt(20, 0, "2"), treeAt(40, 0, "3")};
    for (const PolygonF& line : {PolygonF{{-10, 3}, {50, 3}}, PolygonF{{-10, 3}, {10, 3}, {30, 3}, {50, 3}}}) {
        site.works = {SiteWorks{QStringLiteral("Baugrube"), WorksKind::CutLine, WorksForm::Line, line}};
        SiteLosses losses;
        losses.computeAll(site);
        for (std::size_t t = 0; t < 3; ++t) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(losses.tree(t).figures.rootLoss, areaNorthOf(ruleZone(site.trees[t]), 3.0), 1e-9);
            EXPECT_NEAR(losses.tree(t).byKind[static_cast<std::size_t>(WorksKind::CutLine)],
                        losses.tree(t).figures.rootLoss, 1e-12);
        }
    }
}

// Four foundations around the trunk keep only the 4 x 4 m square inside
// them: the loss surrounds what is kept, and as damage areas (which have no
// holes) it is split into pieces that add up to it.
TEST_F(SiteLossesTest, WorksAroundTheTrunkKeepOnlyWhatTheyEnclose)
{
    Site site;
    site.trees = {treeAt(0, 0, "1")};
    auto box = [](double x0, double y0, double x1, double y1) {
        return SiteWorks{QStringLiteral("Fundament"), WorksKind::Building, WorksForm::Polygon,
                         {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    };
    site.works = {box(-3, 2, 3, 3), box(-3, -3, 3, -2), box(-3, -2, -2, 2), box(2, -2, 3, 2)};
    SiteLosses losses;
    losses.computeAll(site);
    const TreeLosses& l = losses.tree(0);
    EXPECT_NEAR(l.figures.rootLoss, l.figures.rootArea - 16.0, 1e-9);
    EXPECT_NEAR(l.withinWorks, 36.0 - 16.0, 1e-9);
    EXPECT_NEAR(l.cutOff, l.figures.rootArea - 36.0, 1e-9);
    const TreeDrawing exported = exportTreeAsDrawing(site, 0);
    EXPECT_GT(exported.damageAreas.size(), 1u);
    for (const PolygonF& area : exported.damageAreas)
        EXPECT_FALSE(insidePolygon(PointF{0, 0}, area));
}

TEST_F(SiteLossesTest, ATrunkInsideABuildingLosesTheWholeZone)
{
    Site site;
    site.trees = {treeAt(5, 5, "8")};
    site.works = {SiteWorks{QStringLiteral("Halle"), WorksKind::Building, WorksForm::Polygon,
                            {{0, 0}, {8, 0}, {8, 8}, {0, 8}}}};
    SiteLosses losses;
    losses.computeAll(site);
    const TreeLosses& l = losses.tree(0);
    EXPECT_TRUE(l.trunkWithinWorks);
    EXPECT_NEAR(l.figures.rootLoss, l.figures.rootArea, 1e-9);
    EXPECT_NEAR(l.figures.rootLossShare, 100.0, 1e-9);
    EXPECT_EQ(lossNotes(site, 0, l),
              QStringList{QStringLiteral("The trunk of tree 8 stands within the works: the whole root zone is lost, "
                                         "and the tree cannot be retained as planned.")});
}

TEST_F(SiteLossesTest, ACutLineEndingInsideCutsNothingAndSaysSo)
{
    Site site;
    site.trees = {treeAt(0, 0, "3")};
    site.works = {SiteWorks{QStringLiteral("Baugrube Ost"), WorksKind::CutLine, WorksForm::Line, {{3, -10}, {3, 1}}}};
    SiteLosses losses;
    losses.computeAll(site);
    EXPECT_EQ(losses.tree(0).figures.rootLoss, 0.0);
    EXPECT_EQ(losses.tree(0).cutLinesEndingInside, std::vector<std::size_t>{0});
    EXPECT_EQ(lossNotes(site, 0, losses.tree(0)),
              QStringList{QStringLiteral("Baugrube Ost ends inside the root zone of tree 3 and cuts nothing off it.")});
}

TEST_F(SiteLossesTest, OverlappingWorksCountOnceAndACrossingPolygonNotAtAll)
{
    Site site;
    site.trees = {treeAt(0, 0, "1")};
    const SiteWorks slab{QStringLiteral("Platte"), WorksKind::HardSurfacing, WorksForm::Polygon,
                         {{2, -10}, {10, -10}, {10, 10}, {2, 10}}};
    site.works = {slab};
    SiteLosses losses;
    losses.computeAll(site);
    const double one = losses.tree(0).figures.rootLoss;
    // The slab takes all of the zone east of x = 2 (the clip with x and y
    // swapped).
    PolygonF swapped;
    for (const PointF& p : ruleZone(site.trees[0]))
        swapped.push_back(PointF{p.y, p.x});
    EXPECT_NEAR(one, areaNorthOf(swapped, 2.0), 1e-9);

    SiteWorks second = slab;
    second.kind = WorksKind::Storage;
    second.points = {{1, -1}, {9, -1}, {9, 1}, {1, 1}};
    SiteWorks bowTie{QStringLiteral("Falsch"), WorksKind::Building, WorksForm::Polygon, {{-5, -5}, {5, 5}, {5, -5}, {-5, 5}}};
    bowTie.selfCrossing = true;
    site.works = {slab, slab, second, bowTie};
    losses.computeAll(site);
    EXPECT_NEAR(losses.tree(0).figures.rootLoss, one + std::abs(polygonArea({{1, -1}, {2, -1}, {2, 1}, {1, 1}})), 1e-9);
    EXPECT_FALSE(losses.tree(0).trunkWithinWorks);
}

// The drawing's own tree, a barrier trim and a damage line made by hand,
// beside a site of that one tree at (96, -32) whose works are the same
// lines: every figure and the report bytes equal, with the barrier's
// area kept and without.
TEST_F(SiteLossesTest, AOneTreeSiteIsItsDrawingToTheLastDigit)
{
    TreeDrawing loaded;
    const LoadResult load = loadDrawing(QStringLiteral(QUERCULA_TEST_DATA_DIR "/report/damaged.qlf"), loaded);
    ASSERT_TRUE(load.ok) << load.error.toStdString();
    deleteAllDamageAreas(loaded);
    loaded.damageKinds.clear();
    loaded.rootCut = false;
    buildTreeOutlines(loaded);

    for (const bool keepArea : {false, true}) {
        SCOPED_TRACE(keepArea);
        const PolygonF barrier{{-8, -5.5}, {8, -5.5}};
        const PolygonF damageLine{{3.5, -9}, {3.5, 9}};
        TreeDrawing byHand = loaded;
        ASSERT_FALSE(trimRootZoneAlong(byHand, barrier, keepArea, {}).cutFailed);
        ASSERT_FALSE(cutDamageAreaAlong(byHand, damageLine, {}).cutFailed);
        ASSERT_EQ(byHand.damageAreas.size(), 1u);

        Site site;
        SiteTree tree;
        tree.data = loaded;
        tree.position = PointF{96, -32};
        site.trees = {tree};
        site.works = {SiteWorks{QStringLiteral("Mauer"), WorksKind::Barrier, WorksForm::Line, shifted(barrier, 96, -32),
                                0.0, keepArea},
                      SiteWorks{QStringLiteral("Graben"), WorksKind::CutLine, WorksForm::Line, shifted(damageLine, 96, -32)}};
        const TreeDrawing exported = exportTreeAsDrawing(site, 0);

        const ReportFigures expected = computeReportFigures(byHand);
        SiteLosses losses;
        losses.computeAll(site);
        for (const ReportFigures& f : {computeReportFigures(exported), losses.tree(0).figures}) {
            EXPECT_EQ(f.crownArea, expected.crownArea);
            EXPECT_EQ(f.rootArea, expected.rootArea);
            EXPECT_EQ(f.rootLoss, expected.rootLoss);
            EXPECT_EQ(f.rootLossShare, expected.rootLossShare);
        }
        EXPECT_GT(expected.rootLoss, 1.0);

        // The report of each drawing's file, read back as the program would.
        auto reportOf = [](const TreeDrawing& drawing) {
            TreeDrawing read;
            EXPECT_TRUE(loadDrawingFromBytes(drawingFileBytes({}, drawing), QStringLiteral("/gutachten/Eiche 12.qlf"), read).ok);
            ReportInput input;
            input.drawing = &read;
            input.figures = computeReportFigures(read);
            input.line1 = QStringLiteral("Baumgutachten");
            input.paths = reportPathsFor(QStringLiteral("/gutachten/Eiche 12.qlf"));
            input.bitmapWidth = 800;
            input.bitmapHeight = 600;
            return encodeWindows1252(buildReportLines(input).join(QStringLiteral("\r\n")));
        };
        EXPECT_EQ(reportOf(exported), reportOf(byHand));
        EXPECT_EQ(drawingFileBytes({}, exported), drawingFileBytes({}, byHand));
    }
}

}  // namespace
