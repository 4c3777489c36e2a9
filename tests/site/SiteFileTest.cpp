// The .qls file: the round trip, unknown content kept, and each bad input
// loading the rest with a message naming the file and the section.

#include "site/SiteFile.h"

#include "lng/Lng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

const QString fileName = QStringLiteral("/baustelle/Schulhof.qls");

SiteTree sampleTree(const char* number, double x, double y)
{
    SiteTree t;
    t.data.radiusX1 = t.data.radiusY1 = t.data.radiusX2 = t.data.radiusY2 = 4.0;
    t.data.rootOffset = 1.5;
    t.data.radiusTrunk = 0.3;
    t.data.trunkPerimeter = 188.0;
    t.data.pixelSize = 2.0;
    t.data.margin = 1.25;
    t.data.initialPoints = 72;
    t.data.number = QString::fromLatin1(number);
    t.data.nameLat = QStringLiteral("Tilia cordata");
    t.data.nameLocal = QStringLiteral(u"Winterlinde – alt");
    t.data.comment = QStringLiteral("Totholz\r\nim Osten");
    t.position = PointF{x, y};
    t.category = TreeCategory::B;
    t.lifeStage = QStringLiteral("mature");
    t.condition = QStringLiteral("fair");
    return t;
}

Site sampleSite()
{
    Site site;
    site.title = {QStringLiteral(u"Schulhof Süd"), QStringLiteral("Stadt Eichenau"), QStringLiteral("Lindenplatz"),
                  QStringLiteral("2027-01-04"), QStringLiteral("BG-17/3")};
    site.origin = SitePosition{512345.5, 5401234.25, 25832};
    site.trees = {sampleTree("1", 10.0, 5.0), sampleTree("2", -12.5, 8.0)};
    site.trees[1].data.zoneRule = RootZoneRule::Bs5837;
    site.trees[1].retained = false;
    SiteWorks building{QStringLiteral("Turnhalle"), WorksKind::Building, WorksForm::Polygon,
                       {{0, 0}, {20, 0}, {20, -15}, {0, -15}}};
    SiteWorks trench{QStringLiteral("Leitung"), WorksKind::Trench, WorksForm::Strip, {{-30, 2}, {30, 2}}, 0.8};
    SiteWorks wall{QStringLiteral("Mauer"), WorksKind::Barrier, WorksForm::Line, {{-20, -10}, {-20, 20}}, 0.0, true};
    site.works = {building, trench, wall};
    return site;
}

QByteArray lines(std::initializer_list<const char*> text)
{
    QByteArray bytes;
    for (const char* line : text)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

class SiteFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("EN"));
        reloadLanguageTable();
    }
};

TEST_F(SiteFileTest, WrittenReadAndWrittenAgainIsTheSameBytes)
{
    Site site = sampleSite();
    nameNewSections(site);
    const QByteArray first = siteFileBytes(site);
    ASSERT_TRUE(first.startsWith("\xEF\xBB\xBF[Site]\r\n"));
    EXPECT_TRUE(first.contains(QStringLiteral(u"NameLocal=Winterlinde – alt").toUtf8()));

    Site read;
    const SiteLoadResult load = loadSiteFromBytes(first, fileName, read);
    ASSERT_TRUE(load.ok) << load.error.toStdString();
    EXPECT_TRUE(load.warnings.isEmpty()) << load.warnings.join(u'\n').toStdString();
    ASSERT_EQ(read.trees.size(), 2u);
    ASSERT_EQ(read.works.size(), 3u);
    EXPECT_EQ(read.title.name, site.title.name);
    EXPECT_EQ(read.title.reference, site.title.reference);
    ASSERT_TRUE(read.origin);
    EXPECT_EQ(read.origin->northing, 5401234.25);
    EXPECT_EQ(read.trees[1].position.x, -12.5);
    EXPECT_EQ(read.trees[1].data.zoneRule, RootZoneRule::Bs5837);
    EXPECT_FALSE(read.trees[1].retained);
    EXPECT_EQ(read.trees[0].category, TreeCategory::B);
    EXPECT_EQ(read.trees[0].data.comment, site.trees[0].data.comment);
    EXPECT_EQ(read.works[1].form, WorksForm::Strip);
    EXPECT_EQ(read.works[1].width, 0.8);
    EXPECT_TRUE(read.works[2].keepArea);
    EXPECT_EQ(siteFileBytes(read), first);

    // Changed, removed and added items: again the same bytes after a read.
    read.trees.erase(read.trees.begin());
    read.works[0].points.pop_back();
    read.trees.push_back(sampleTree("7", 1.0, 1.0));
    nameNewSections(read);
    const QByteArray second = siteFileBytes(read);
    EXPECT_FALSE(second.contains("[Tree1]"));
    EXPECT_FALSE(second.contains("X3="));
    Site again;
    ASSERT_TRUE(loadSiteFromBytes(second, fileName, again).ok);
    EXPECT_EQ(again.trees.size(), 2u);
    EXPECT_EQ(again.works[0].points.size(), 3u);
    EXPECT_EQ(siteFileBytes(again), second);
}

TEST_F(SiteFileTest, UnknownSectionsAndKeysStay)
{
    const QByteArray file = lines({"[Site]", "Name=Hof", "Weather=rain", "[Survey]", "Team=2", "[Tree1]",
                                   "RadiusX1=3", "X=1", "Y=2", "Tag=oak-7", "[Works1]", "Kind=Excavation",
                                   "Colour=red", "PointCount=3", "X0=0", "Y0=0", "X1=5", "Y1=0", "X2=5", "Y2=5"});
    Site site;
    ASSERT_TRUE(loadSiteFromBytes(file, fileName, site).ok);
    const QByteArray written = siteFileBytes(site);
    for (const char* kept : {"Weather=rain", "[Survey]\r\nTeam=2", "Tag=oak-7", "Colour=red"})
        EXPECT_TRUE(written.contains(kept)) << kept;
    Site again;
    ASSERT_TRUE(loadSiteFromBytes(written, fileName, again).ok);
    EXPECT_EQ(siteFileBytes(again), written);
}

// Each bad input loads the rest; the broken section stays as it stood.
struct BadInput {
    const char* name;
    QByteArray section;           // the bad section
    std::size_t trees, works;     // what is loaded beside the good tree
    const char* named;            // the message names this
};

class SiteFileBadInput : public SiteFileTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SiteFileBadInput, LoadsTheRestAndNamesFileAndSection)
{
    const BadInput& c = GetParam();
    // A bad [Site] comes first, in place of the good one.
    const QByteArray tree = lines({"[Tree1]", "RadiusX1=3", "Number=1", "X=1", "Y=2"});
    const QByteArray file = c.section.startsWith("[Site]") ? c.section + tree
                                                            : lines({"[Site]", "Name=Hof"}) + tree + c.section;
    Site site;
    const SiteLoadResult load = loadSiteFromBytes(file, fileName, site);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(site.trees.size(), c.trees);
    EXPECT_EQ(site.works.size(), c.works);
    const QString all = load.warnings.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("/baustelle/Schulhof.qls"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::fromLatin1(c.named))) << all.toStdString();
    // Nothing lost: the bad section goes back as it stood.
    const QByteArray written = siteFileBytes(site, QStringLiteral("/baustelle"));
    EXPECT_TRUE(written.contains(c.section)) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteFileBadInput,
    ::testing::Values(
        BadInput{"TreeValueNoDrawingHas", lines({"[Tree2]", "RadiusX1=-4", "X=0", "Y=0"}), 1, 0, "RadiusX1"},
        BadInput{"TreeBeyondTheLimits", lines({"[Tree2]", "RadiusX1=4", "X=2000000", "Y=0"}), 1, 0, "X = 2000000"},
        BadInput{"TreeWithoutPosition", lines({"[Tree2]", "RadiusX1=4", "Y=0"}), 1, 0, "[Tree2]"},
        BadInput{"OriginNoNumber", lines({"[Site]", "EPSG=abc", "Easting=1", "Northing=2"}), 1, 0, "EPSG = abc"},
        BadInput{"OriginBeyondTheLimits", lines({"[Site]", "EPSG=25832", "Easting=1e12", "Northing=2"}), 1, 0,
                 "Easting = 1e12"},
        BadInput{"PlanValueNoDrawingHas",
                 lines({"[Underlay]", "File=plan.pdf", "MetresPerUnit=NAN", "Opacity=40"}), 1, 0, "[Underlay]"},
        BadInput{"DuplicateNumber", lines({"[Tree2]", "RadiusX1=4", "Number=1", "X=9", "Y=0"}), 2, 0,
                 "tree number 1 stands more than once: [Tree1], [Tree2]"},
        BadInput{"WorksBeyondTheLimits",
                 lines({"[Works1]", "Kind=Building", "PointCount=3", "X0=0", "Y0=0", "X1=1e7", "Y1=0", "X2=5", "Y2=5"}),
                 1, 0, "X1 = 1e7"},
        BadInput{"UnknownKind", lines({"[Works1]", "Kind=Pond", "PointCount=2", "X0=0", "Y0=0", "X1=1", "Y1=0"}), 1, 0,
                 "Pond"},
        BadInput{"StripWithoutWidth",
                 lines({"[Works1]", "Kind=Trench", "Form=Strip", "PointCount=2", "X0=0", "Y0=0", "X1=1", "Y1=0"}), 1, 0,
                 "Width"},
        BadInput{"PolygonCrossingItself",
                 lines({"[Works1]", "Kind=Building", "PointCount=4", "X0=0", "Y0=0", "X1=4", "Y1=4", "X2=4", "Y2=0",
                        "X3=0", "Y3=4"}),
                 1, 1, "crosses itself"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(SiteFileTest, ACrossingPolygonIsMarked)
{
    const QByteArray file = lines({"[Site]", "[Works1]", "Kind=Building", "PointCount=4", "X0=0", "Y0=0", "X1=4",
                                   "Y1=4", "X2=4", "Y2=0", "X3=0", "Y3=4", "[Works2]", "Kind=Building", "PointCount=4",
                                   "X0=0", "Y0=0", "X1=4", "Y1=0", "X2=4", "Y2=4", "X3=0", "Y3=4"});
    Site site;
    ASSERT_TRUE(loadSiteFromBytes(file, fileName, site).ok);
    ASSERT_EQ(site.works.size(), 2u);
    EXPECT_TRUE(site.works[0].selfCrossing);
    EXPECT_FALSE(site.works[1].selfCrossing);
}

// The messages come from the language table in each language.
TEST_F(SiteFileTest, MessagesInEveryLanguage)
{
    const QByteArray file = lines({"[Site]", "[Tree1]", "RadiusX1=3", "Number=5", "X=1", "Y=2", "[Tree2]", "RadiusX1=3",
                                   "Number=5", "X=9", "Y=2", "[Works1]", "Kind=Pond"});
    struct Case {
        const char* language;
        const char* duplicate;
        const char* section;
    };
    for (const Case& c :
         {Case{"DE", "Die Baumnummer 5 steht mehrfach: [Tree1], [Tree2].", "Der Abschnitt wird nicht geladen"},
          Case{"EN", "the tree number 5 stands more than once: [Tree1], [Tree2].", "the section is not loaded"},
          Case{"FR", "le numéro d'arbre 5 figure plusieurs fois : [Tree1], [Tree2].", "la section n'est pas chargée"}}) {
        SCOPED_TRACE(c.language);
        setCurrentLanguage(QString::fromLatin1(c.language));
        reloadLanguageTable();
        Site site;
        const SiteLoadResult load = loadSiteFromBytes(file, fileName, site);
        const QString all = load.warnings.join(u'\n');
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.duplicate))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.section))) << all.toStdString();
    }
}

TEST_F(SiteFileTest, NoSiteSectionIsNoSite)
{
    Site site;
    const SiteLoadResult load = loadSiteFromBytes(lines({"[Tree]", "RadiusX1=3"}), fileName, site);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.error, QStringLiteral("/baustelle/Schulhof.qls is not a Quercula site"));
}

TEST_F(SiteFileTest, FiveHundredTreesAndFiftyWorksStayWellUnderOneMegabyte)
{
    Site site;
    for (int i = 0; i < 500; ++i) {
        SiteTree t = sampleTree("100", i * 3.0, i * 2.0);
        t.data.number = QString::number(i + 1);
        site.trees.push_back(t);
    }
    // Areas of 4 to 400 vertices at centimetres, as drawn on a plan.
    for (int i = 0; i < 50; ++i) {
        SiteWorks w{QStringLiteral("Baugrube"), WorksKind::Excavation, WorksForm::Polygon, {}};
        const int vertices = 4 + i * 396 / 49;
        for (int k = 0; k < vertices; ++k)
            w.points.push_back(PointF{std::round((i * 10.0 + k * 0.123) * 100) / 100,
                                      std::round((i * 7.0 + k * 0.654) * 100) / 100});
        site.works.push_back(w);
    }
    nameNewSections(site);
    const qsizetype size = siteFileBytes(site).size();
    EXPECT_LT(size, 1'000'000);
    std::cout << "500 trees and 50 works: " << size << " bytes\n";
}

}  // namespace
