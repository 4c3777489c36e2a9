// The zones of the two standards: their formulas and limits, the zone's
// circle, the structural root zone, the standards' reading of a loss, and the
// area kept after a barrier.

#include "GeometryTestSupport.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/ExpandPolygon.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/RootZoneAssessment.h"
#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <cmath>
#include <numbers>

namespace {

// The view the tests look at the drawing in: zoom 1.0, the trunk centre at (0, 0).
ScreenMapping viewOf(const TreeGeometry& d)
{
    return screenMappingOf(d, PictureView{1.0, 0, 0});
}

constexpr double pi = std::numbers::pi;

TreeGeometry tree(RootZoneRule rule, double trunkDiameter)
{
    TreeGeometry d;
    d.zoneRule = rule;
    d.initialPoints = 180;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 4.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = trunkDiameter / 2.0;
    d.pixelSize = 2.0;
    d.margin = 1.25;
    return d;
}

// Single stems, radius 12 d and area pi (12 d)^2 (BS 5837:2012, 4.6.1 and
// Annex D), the area capped at 707 m^2. 1.25 m gives 706.86 m^2, just below
// the cap; 1.5 m would give 1017.9 m^2.
TEST(ZoneRuleTable, EachRuleOnceWithAFileCodeOfItsOwn)
{
    const RootZoneRule rules[] = {RootZoneRule::CrownMargin, RootZoneRule::Bs5837, RootZoneRule::As4970,
                                  RootZoneRule::As4970Of2025};
    EXPECT_EQ(zoneRules[0].rule, RootZoneRule::CrownMargin);  // the default, and the dialog's first entry
    for (const RootZoneRule rule : rules) {
        const ZoneRuleInfo& info = zoneRuleInfo(rule);
        EXPECT_EQ(info.rule, rule);
        EXPECT_EQ(zoneRuleOfFileCode(info.fileCode), &info);
        // A standard has its name, zones, caption and radius; the crown-and-margin rule none of them.
        const bool standard = rule != RootZoneRule::CrownMargin;
        for (const char* text : {info.standard, info.calculatedZone, info.drawnZone, info.legendKey})
            EXPECT_EQ(*text != '\0', standard) << info.nameKey;
        EXPECT_EQ(info.calculatedRadius != nullptr, standard) << info.nameKey;
    }
    EXPECT_EQ(zoneRuleOfFileCode(-1), nullptr);
    EXPECT_EQ(zoneRuleOfFileCode(9), nullptr);
}

TEST(Bs5837, SingleStemRootProtectionArea)
{
    struct Case {
        double diameter, radius, area;
    };
    const Case cases[] = {
        {0.2, 2.4, 18.0956},
        {0.5, 6.0, 113.0973},
        {1.0, 12.0, 452.3893},
        {1.25, 15.0, 706.8583},
        {1.5, 15.0015, 707.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stem " << c.diameter << " m");
        EXPECT_NEAR(bs5837RootProtectionRadius(c.diameter), c.radius, 1e-4);
        EXPECT_NEAR(bs5837RootProtectionArea(c.diameter), c.area, 1e-4);
        // The radius is the circle of that area, capped or not.
        const double r = bs5837RootProtectionRadius(c.diameter);
        EXPECT_NEAR(pi * r * r, bs5837RootProtectionArea(c.diameter), 1e-9);
    }
    EXPECT_EQ(bs5837RootProtectionArea(3.0), 707.0);
}

// BS 5837:2012, 4.6.1: two to five stems sqrt(sum d^2); more than five
// sqrt(mean d^2 * n), with the mean diameter squared. AS 4970-2009 takes
// sqrt(sum d^2) for any number of stems.
TEST(StemDiameters, CombinedByEachStandard)
{
    struct Case {
        const char* name;
        std::vector<double> stems;
        double bs5837, as4970;
    };
    const Case cases[] = {
        {"one stem", {0.45}, 0.45, 0.45},
        {"two stems", {0.3, 0.4}, 0.5, 0.5},
        {"five stems", {0.1, 0.2, 0.3, 0.4, 0.5}, std::sqrt(0.55), std::sqrt(0.55)},
        {"seven equal stems", std::vector<double>(7, 0.2), std::sqrt(0.28), std::sqrt(0.28)},
        // The mean diameter is 0.2 m; squaring each stem first would give 0.84 m.
        {"seven unequal stems", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.8}, std::sqrt(0.28), std::sqrt(0.7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(bs5837CombinedStemDiameter(c.stems), c.bs5837, 1e-12);
        EXPECT_NEAR(as4970CombinedStemDiameter(c.stems), c.as4970, 1e-12);
    }
    EXPECT_EQ(bs5837CombinedStemDiameter({}), 0.0);

    // Five stems of 0.1 .. 0.5 m: an RPA of radius 8.9 m, 248.8 m^2.
    EXPECT_NEAR(bs5837RootProtectionArea(bs5837CombinedStemDiameter({0.1, 0.2, 0.3, 0.4, 0.5})), 248.8141, 1e-4);
}

// AS 4970-2009, 3.2: TPZ radius 12 DBH, at least 2 m and at most 15 m.
TEST(As4970, TreeProtectionRadiusWithinItsLimits)
{
    struct Case {
        double dbh, radius;
    };
    const Case cases[] = {
        {0.0, 2.0},
        {0.1, 2.0},        // 1.2 m raised to the least radius
        {1.0 / 6.0, 2.0},  // exactly at the lower limit
        {0.32, 3.84},
        {1.25, 15.0},      // exactly at the upper limit
        {1.5, 15.0},       // 18 m capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DBH " << c.dbh << " m");
        EXPECT_NEAR(as4970TreeProtectionRadius(c.dbh), c.radius, 1e-12);
    }
}

// AS 4970-2009, 3.3.5: SRZ radius (D * 50)^0.42 * 0.64, at least 1.5 m (the
// curve of its Figure 1 reaches 1.5 m at D = 0.15 m).
TEST(As4970, StructuralRootZoneRadius)
{
    struct Case {
        double diameter, radius;
    };
    const Case cases[] = {
        {0.1, 1.5},  // 1.26 m raised to the least radius
        {0.5, 2.4735},
        {1.2, 3.5728},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << c.diameter << " m");
        EXPECT_NEAR(as4970StructuralRootZoneRadius(c.diameter), c.radius, 1e-4);
    }
}

TEST(ZoneOutline, StandardsDrawACircleAtTheTrunksAngles)
{
    TreeGeometry d = tree(RootZoneRule::Bs5837, 0.5);
    buildTreeOutlines(d);
    ASSERT_EQ(d.rootPolygon.size(), 180u);
    const PixelCopies pixels = pixelCopiesOf(d, viewOf(d));
    ASSERT_EQ(pixels.rootPixels.size(), 180u);
    for (std::size_t i = 0; i < d.rootPolygon.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(vectorLength(d.rootPolygon[i]), 6.0, 1e-12);
        // On the ray of trunk vertex i.
        const PointF t = d.trunkPolygon[i];
        EXPECT_NEAR(d.rootPolygon[i].x * t.y - d.rootPolygon[i].y * t.x, 0.0, 1e-12);
        EXPECT_GT(dotProduct(d.rootPolygon[i], t), 0.0);
        EXPECT_EQ(pixels.rootPixels[i], worldToScreen(viewOf(d), d.rootPolygon[i]));
    }
    expectPointNear(d.rootPolygon[0], PointF{6.0, 0.0}, 0.0);

    // Several stems: the combined diameter of the rule, not the trunk's.
    d.stemDiameters = {0.3, 0.4};
    d.radiusTrunk = 0.1;
    buildTreeOutlines(d);
    EXPECT_NEAR(vectorLength(d.rootPolygon[45]), 6.0, 1e-12);
    d.zoneRule = RootZoneRule::As4970;
    buildTreeOutlines(d);
    EXPECT_NEAR(vectorLength(d.rootPolygon[45]), 6.0, 1e-12);

    // The default rule keeps the crown widened by the margin.
    d.zoneRule = RootZoneRule::CrownMargin;
    buildTreeOutlines(d);
    PolygonF widened;
    offsetPolygon(d.crownPolygon, d.rootOffset, widened, -1);
    expectPolygonNear(d.rootPolygon, widened, 0.0);
}

TEST(ZoneOutline, StructuralRootZoneOnlyForAs4970WithItsDiameter)
{
    TreeGeometry d = tree(RootZoneRule::As4970, 0.6);
    EXPECT_TRUE(structuralRootZoneOutline(d).empty());
    d.buttressDiameter = 0.5;
    const PolygonF srz = structuralRootZoneOutline(d);
    ASSERT_EQ(srz.size(), 180u);
    EXPECT_NEAR(vectorLength(srz[17]), 2.4735, 1e-4);
    d.zoneRule = RootZoneRule::Bs5837;
    EXPECT_TRUE(structuralRootZoneOutline(d).empty());
}

TEST(ZoneExtents, PictureSpansTheZoneOrTheCrownWhicheverIsLarger)
{
    // A crown of 4 m and an RPA of 6 m: the picture follows the RPA, 6 m *
    // 2 * 1.25 at 50 pixels per metre.
    TreeGeometry d = tree(RootZoneRule::Bs5837, 0.5);
    d.radiusX2 = 7.0;
    const ZoneExtents e = zoneExtents(d);
    EXPECT_EQ(e.east, 6.0);
    EXPECT_EQ(e.west, 7.0);
    EXPECT_EQ(e.north, 6.0);
    EXPECT_EQ(pictureSize(d, 1.0).width, 875);
    EXPECT_EQ(pictureSize(d, 1.0).height, 750);

    // A zone of the user's that reaches beyond the circle widens the picture.
    d.rootCut = true;
    d.rootPolygon = polygonOf({-3, -2, 6.5, -2, 6.5, 9, -3, 1});
    EXPECT_EQ(zoneExtents(d).east, 6.5);
    EXPECT_EQ(zoneExtents(d).north, 9.0);
    EXPECT_EQ(zoneExtents(d).west, 7.0);
    EXPECT_EQ(pictureSize(d, 1.0).height, 1125);

    // The default rule: each crown radius plus the margin, as always, also
    // for a zone of the user's.
    d.zoneRule = RootZoneRule::CrownMargin;
    EXPECT_EQ(zoneExtents(d).west, 8.5);
    EXPECT_EQ(pictureSize(d, 1.0).width, 1062);   // 8.5 * 2 * 1.25 * 50 = 1062.5, halves to even
    EXPECT_EQ(pictureSize(d, 1.0).height, 688);   // 5.5 * 2 * 1.25 * 50 = 687.5
}

// A rectangle from x = left to left + width, symmetric about the x axis,
// of the given area.
PolygonF strip(double left, double width, double area)
{
    const double h = area / width / 2.0;
    return polygonOf({left, -h, left + width, -h, left + width, h, left, h});
}

TEST(ZoneAssessment, As4970MinorOrMajorEncroachment)
{
    TreeGeometry d = tree(RootZoneRule::As4970, 10.0 / 12.0);   // TPZ radius 10 m
    d.buttressDiameter = 0.5;                                    // SRZ radius 2.4735 m
    buildTreeOutlines(d);
    const double zone = polygonArea(d.rootPolygon);
    const double srz = as4970StructuralRootZoneRadius(0.5);

    struct Case {
        const char* name;
        PolygonF damage;
        ZoneReading reading;
        bool reachesSrz;
    };
    const Case cases[] = {
        {"share just below 10 %", strip(6.0, 3.0, 0.0999 * zone), ZoneReading::MinorEncroachment, false},
        {"share just above 10 %", strip(6.0, 3.0, 0.1001 * zone), ZoneReading::MajorEncroachment, false},
        {"small area touching the SRZ", strip(srz, 1.0, 2.0), ZoneReading::MajorEncroachment, true},
        {"small area reaching into the SRZ", strip(srz - 0.3, 1.0, 2.0), ZoneReading::MajorEncroachment, true},
        {"small area just outside the SRZ", strip(srz + 0.01, 1.0, 2.0), ZoneReading::MinorEncroachment, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.damageAreas = {c.damage};
        const ZoneAssessment a = assessRootZone(d);
        EXPECT_EQ(a.reading, c.reading);
        EXPECT_EQ(a.reachesStructuralRootZone, c.reachesSrz);
        // The share of the TPZ as calculated, the standard's base.
        EXPECT_NEAR(a.lossShare, polygonArea(c.damage) / (100.0 * pi) * 100.0, 1e-9);
        EXPECT_NEAR(a.shareOfZoneAsDrawn, polygonArea(c.damage) / zone * 100.0, 1e-9);
        EXPECT_NEAR(a.zoneRadius, 10.0, 1e-12);
        EXPECT_NEAR(a.standardArea, 100.0 * pi, 1e-9);
        EXPECT_NEAR(a.structuralRootZoneRadius, srz, 0.0);
    }

    // Without the diameter above the root buttress there is no SRZ to
    // check: never minor, while a share of 10 % or more is major all the same.
    d.buttressDiameter = 0.0;
    d.damageAreas = {strip(1.0, 1.0, 2.0)};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::StructuralRootZoneNotChecked);
    EXPECT_FALSE(assessRootZone(d).reachesStructuralRootZone);
    d.damageAreas = {strip(6.0, 3.0, 0.11 * zone)};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::MajorEncroachment);
}

TEST(ZoneAssessment, Bs5837ShareBesideTheHardSurfacingGuidance)
{
    TreeGeometry d = tree(RootZoneRule::Bs5837, 0.5);
    buildTreeOutlines(d);
    const double rpa = bs5837RootProtectionArea(0.5);
    // The 20 % is named for new hard surfacing only.
    d.damageKinds = {DamageKind::NewHardSurfacing, DamageKind::NewHardSurfacing};
    d.damageAreas = {strip(3.0, 2.0, 0.1999 * rpa)};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::BelowHardSurfacingShare);
    d.damageAreas = {strip(3.0, 2.0, 0.2 * rpa)};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::AtOrAboveHardSurfacingShare);
    // Two areas add up.
    d.damageAreas = {strip(3.0, 2.0, 0.1 * rpa), strip(-5.0, 2.0, 0.1 * rpa)};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::AtOrAboveHardSurfacingShare);
    // A trench beside new hard surfacing: only the surfacing counts for the 20 %.
    d.damageKinds = {DamageKind::Unspecified, DamageKind::NewHardSurfacing};
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::BelowHardSurfacingShare);
    EXPECT_NEAR(assessRootZone(d).hardSurfacingShare, 10.0, 1e-9);
    // Without new hard surfacing the share stands alone.
    d.damageKinds.clear();
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::ShareOnly);
    EXPECT_TRUE(assessRootZone(d).thresholds.empty());
    d.damageAreas.clear();
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::NoEncroachment);

    d.zoneRule = RootZoneRule::CrownMargin;
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::None);
    EXPECT_EQ(assessRootZone(d).zoneRadius, 0.0);
}

TEST(ZoneAssessment, PolygonReachesDisc)
{
    EXPECT_FALSE(polygonReachesDisc({}, 1.0));
    // An edge passing the centre at 1 m, without a vertex near it.
    EXPECT_TRUE(polygonReachesDisc(polygonOf({-5, 1, 5, 1, 5, 3, -5, 3}), 1.0));
    EXPECT_FALSE(polygonReachesDisc(polygonOf({-5, 1.001, 5, 1.001, 5, 3, -5, 3}), 1.0));
    // A polygon round the whole disc.
    EXPECT_TRUE(polygonReachesDisc(polygonOf({-5, -5, 5, -5, 5, 5, -5, 5}), 1.0));
}

// The zone of a 10 m circle, trimmed along a straight barrier 4 m east of
// the trunk.
class AreaKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        d = tree(RootZoneRule::As4970, 10.0 / 12.0);
        d.initialPoints = 360;
        buildTreeOutlines(d);
        original = d.rootPolygon;
    }

    TreeGeometry d;
    PolygonF original;
};

TEST_F(AreaKept, StraightBarrierKeepsTheCirclesArea)
{
    const PolygonF barrier = polygonOf({4, -12, 4, 12});
    TreeGeometry trimmedOnly = d;
    ASSERT_TRUE(cutRootZone(trimmedOnly, barrier, trimmedOnly.rootPolygon, {}));

    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, barrier, {}, &kept));
    ASSERT_TRUE(kept.reached);

    EXPECT_NEAR(polygonArea(d.rootPolygon), polygonArea(original), 1e-6 * polygonArea(original));
    EXPECT_NEAR(polygonArea(d.rootPolygon), 100.0 * pi, 0.001 * 100.0 * pi);

    // The barrier edge stays: its two crossings are those of the plain trim,
    // and the outline meets it on its own line further out.
    ASSERT_GT(d.rootPolygon.size(), 4u);
    expectPointNear(d.rootPolygon[0], trimmedOnly.rootPolygon[0], 0.0);
    expectPointNear(d.rootPolygon[1], trimmedOnly.rootPolygon[1], 0.0);
    EXPECT_NEAR(d.rootPolygon[2].x, 4.0, 1e-9);
    EXPECT_NEAR(d.rootPolygon.back().x, 4.0, 1e-9);
    EXPECT_GT(std::fabs(d.rootPolygon[2].y), std::fabs(d.rootPolygon[1].y));
    EXPECT_GT(std::fabs(d.rootPolygon.back().y), std::fabs(d.rootPolygon[0].y));

    // The rest of the outline lies outside the original circle and on the
    // trunk's side of the barrier.
    for (std::size_t i = 2; i < d.rootPolygon.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_GT(vectorLength(d.rootPolygon[i]), 10.0);
        EXPECT_LE(d.rootPolygon[i].x, 4.0 + 1e-9);
    }
    ASSERT_EQ(pixelCopiesOf(d, viewOf(d)).rootPixels.size(), d.rootPolygon.size());
    EXPECT_EQ(pixelCopiesOf(d, viewOf(d)).rootPixels[5], worldToScreen(viewOf(d), d.rootPolygon[5]));
}

TEST_F(AreaKept, BentBarrierKeepsItsVertices)
{
    // A wall with a corner: in from the south-east, a corner at (3, 2), out
    // to the north-east.
    const PolygonF barrier = polygonOf({5, -12, 3, 2, 12, 8});
    KeptArea kept;
    ASSERT_TRUE(cutRootZoneKeepingArea(d, barrier, {}, &kept));
    ASSERT_TRUE(kept.reached);
    EXPECT_NEAR(polygonArea(d.rootPolygon), polygonArea(original), 1e-6 * polygonArea(original));
    expectPointNear(d.rootPolygon[1], PointF{3, 2}, 0.0);
    for (std::size_t i = 3; i + 1 < d.rootPolygon.size(); ++i)
        EXPECT_GT(vectorLength(d.rootPolygon[i]), 10.0) << "vertex " << i;
}

TEST_F(AreaKept, EnlargementAndItsLimits)
{
    // A zone that already has the area stays as it is.
    PolygonF zone = original;
    EXPECT_TRUE(enlargeToArea(zone, 2, polygonArea(original)));
    expectPolygonNear(zone, original, 0.0);
    // Offset 0 changes nothing but adds the two points where the outline
    // meets the barrier's extensions (here the crossings themselves).
    TreeGeometry trimmed = d;
    ASSERT_TRUE(cutRootZone(trimmed, polygonOf({4, -12, 4, 12}), trimmed.rootPolygon, {}));
    EXPECT_NEAR(polygonArea(offsetBeyondBarrier(trimmed.rootPolygon, 2, 0.0)), polygonArea(trimmed.rootPolygon),
                1e-9);
    // No barrier, or a target no offset reaches: nothing changes.
    zone = trimmed.rootPolygon;
    EXPECT_FALSE(enlargeToArea(zone, 1, 1000.0));
    EXPECT_FALSE(enlargeToArea(zone, 2, 1e12));
    expectPolygonNear(zone, trimmed.rootPolygon, 0.0);
}

} // namespace

namespace {

// A drawing of AS 4970:2025 with a DSH of 50 cm (NRZ 6 m) and a buttress of
// 60 cm (SRZ about 2.68 m).
TreeGeometry nrzTree()
{
    TreeGeometry d = tree(RootZoneRule::As4970Of2025, 0.5);
    d.buttressDiameter = 0.6;
    buildTreeOutlines(d);
    return d;
}

} // namespace

// The NRZ of AS 4970:2025: 12 DSH within 2 and 15 m; palms, cycads and tree
// ferns at least 2 m, without the cap.
TEST(As4970Of2025, NotionalRootZoneLimits)
{
    const struct {
        double dsh;
        bool palm;
        double radius;
    } cases[] = {
        {0.1, false, 2.0},   {0.5, false, 6.0},  {1.25, false, 15.0}, {1.3, false, 15.0},
        {0.05, true, 2.0},   {0.5, true, 6.0},   {1.3, true, 15.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dsh << (c.palm ? " palm" : ""));
        EXPECT_NEAR(as4970Of2025NotionalRootRadius(c.dsh, c.palm), c.radius, 1e-12);
        TreeGeometry d = tree(RootZoneRule::As4970Of2025, c.dsh);
        d.palmGroup = c.palm;
        EXPECT_NEAR(calculatedZoneRadius(d), c.radius, 1e-12);
        EXPECT_NEAR(protectionZoneArea(d), pi * c.radius * c.radius, 1e-9);
        // The TPZ is the NRZ until the expert sets its radius.
        EXPECT_NEAR(protectionZoneRadius(d), c.radius, 1e-12);
        EXPECT_FALSE(tpzDiffersFromNrz(d));
        d.tpzRadius = 4.0;
        EXPECT_EQ(protectionZoneRadius(d), 4.0);
        EXPECT_NEAR(calculatedZoneRadius(d), c.radius, 1e-12);
        EXPECT_TRUE(tpzDiffersFromNrz(d));
    }
    // The SRZ has the formula of 2009.
    TreeGeometry d = tree(RootZoneRule::As4970Of2025, 0.5);
    d.buttressDiameter = 0.5;
    EXPECT_EQ(structuralRootZoneRadius(d), as4970StructuralRootZoneRadius(0.5));
    // The picture spans the NRZ beside a smaller TPZ of the expert's.
    d.tpzRadius = 3.0;
    EXPECT_NEAR(zoneExtents(d).east, 6.0, 1e-12);
}

// Three tiers with the expert's limits, the SRZ always major; without the
// limits no tier is guessed.
TEST(As4970Of2025, TiersWithAndWithoutTheExpertsLimits)
{
    TreeGeometry d = nrzTree();
    const double nrz = pi * 36.0;
    const double srz = structuralRootZoneRadius(d);
    const ZoneTierLimits limits{10.0, 25.0};
    struct Case {
        const char* name;
        std::vector<PolygonF> damage;
        double buttress;
        ZoneReading withLimits;
        ZoneReading withoutLimits;
    };
    const Case cases[] = {
        {"no loss", {}, 0.6, ZoneReading::NoEncroachment, ZoneReading::NoEncroachment},
        {"below the minor limit", {strip(3.5, 2.0, 0.05 * nrz)}, 0.6, ZoneReading::MinorEncroachment,
         ZoneReading::TierLimitsNotSet},
        {"at the minor limit", {strip(3.0, 2.5, 0.10 * nrz)}, 0.6, ZoneReading::ModerateEncroachment,
         ZoneReading::TierLimitsNotSet},
        {"at the moderate limit", {strip(3.0, 2.9, 0.25 * nrz)}, 0.6, ZoneReading::MajorEncroachment,
         ZoneReading::TierLimitsNotSet},
        {"a small area into the SRZ", {strip(srz - 0.2, 0.5, 0.5)}, 0.6, ZoneReading::MajorEncroachment,
         ZoneReading::MajorEncroachment},
        {"no SRZ to check", {strip(3.5, 2.0, 0.05 * nrz)}, 0.0, ZoneReading::StructuralRootZoneNotChecked,
         ZoneReading::TierLimitsNotSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.buttressDiameter = c.buttress;
        d.damageAreas = c.damage;
        EXPECT_EQ(assessRootZone(d, limits).reading, c.withLimits);
        EXPECT_EQ(assessRootZone(d).reading, c.withoutLimits);
        EXPECT_EQ(assessRootZone(d, limits).thresholds, (std::vector<double>{10.0, 25.0}));
        EXPECT_TRUE(assessRootZone(d).thresholds.empty());
    }
    // Only one limit set counts as none.
    d.buttressDiameter = 0.6;
    d.damageAreas = {strip(3.5, 2.0, 0.05 * nrz)};
    EXPECT_EQ(assessRootZone(d, ZoneTierLimits{10.0, std::nullopt}).reading, ZoneReading::TierLimitsNotSet);
}

// The share's base: the zone as the standard calculates it unless the
// drawing chooses the zone as drawn; after a trim the two differ.
TEST(ZoneAssessment, ShareOfTheCalculatedZoneOrOfTheZoneAsDrawn)
{
    TreeGeometry d = tree(RootZoneRule::As4970, 0.5);   // TPZ 6 m, 113.1 m²
    d.buttressDiameter = 0.4;
    buildTreeOutlines(d);
    // A barrier along x = 3 keeps the part west of it.
    d.rootCut = true;
    d.rootPolygon = polygonOf({3, -5.196152, 3, 5.196152, -6, 5.196152, -6, -5.196152});
    const double drawn = polygonArea(d.rootPolygon);
    d.damageAreas = {strip(-5.0, 2.0, 10.0)};
    ZoneAssessment a = assessRootZone(d);
    EXPECT_TRUE(a.zoneAsDrawnDiffers);
    EXPECT_EQ(a.shareBase, ShareBase::CalculatedZone);
    EXPECT_NEAR(a.lossShare, 10.0 / (36.0 * pi) * 100.0, 1e-9);   // 8.8 %: minor
    EXPECT_NEAR(a.shareOfZoneAsDrawn, 10.0 / drawn * 100.0, 1e-9); // 10.7 %
    EXPECT_EQ(a.reading, ZoneReading::MinorEncroachment);
    d.shareBase = ShareBase::ZoneAsDrawn;
    a = assessRootZone(d);
    EXPECT_NEAR(a.lossShare, a.shareOfZoneAsDrawn, 0.0);
    EXPECT_EQ(a.reading, ZoneReading::MajorEncroachment);
    // No loss at all is no encroachment under either base.
    d.damageAreas.clear();
    EXPECT_EQ(assessRootZone(d).reading, ZoneReading::NoEncroachment);
}
