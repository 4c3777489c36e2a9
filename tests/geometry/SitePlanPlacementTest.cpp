// The site plan under the drawing: its scale from a calibration or a PDF's
// stated scale, and the way from a plan point to the world and to a picture
// pixel and back.

#include "GeometryTestSupport.h"

#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"

#include <cmath>
#include <numbers>

namespace {

// A 10 m line on a 1:100 plan is 100 mm long on the page: 100 / 25.4 * 72
// PDF points.
constexpr double kTenMetresAtHundredInPoints = 100.0 / 25.4 * 72.0;

TEST(PlanScale, TwoPointsAndTheirDistanceGiveMetresPerUnit)
{
    struct Case {
        const char* name;
        PointF a, b;
        double metres;
        double expected;
    };
    const Case cases[] = {
        {"horizontal, 200 px are 10 m", {100, 50}, {300, 50}, 10.0, 0.05},
        {"diagonal 3-4-5", {0, 0}, {30, 40}, 5.0, 0.1},
        {"order does not matter", {30, 40}, {0, 0}, 5.0, 0.1},
        {"coincident points", {7, 7}, {7, 7}, 5.0, 0.0},
        {"zero distance", {0, 0}, {10, 0}, 0.0, 0.0},
        {"negative distance", {0, 0}, {10, 0}, -3.0, 0.0},
        {"distance not a number", {0, 0}, {10, 0}, std::nan(""), 0.0},
        {"distance infinite", {0, 0}, {10, 0}, HUGE_VAL, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(metresPerUnitFromPoints(c.a, c.b, c.metres), c.expected);
    }
}

TEST(PlanScale, PdfScaleGivesExactMetresPerPoint)
{
    EXPECT_NEAR(metresPerPdfPoint(100) * kTenMetresAtHundredInPoints, 10.0, 1e-12);
    EXPECT_NEAR(metresPerPdfPoint(200) * kTenMetresAtHundredInPoints, 20.0, 1e-12);
    // One inch of paper is 72 points; at 1:500 it is 12.7 m.
    EXPECT_NEAR(metresPerPdfPoint(500) * 72.0, 12.7, 1e-12);
    for (const double denominator : {1.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
        EXPECT_NEAR(pdfScaleDenominator(metresPerPdfPoint(denominator)), denominator, 1e-9) << denominator;
    EXPECT_EQ(metresPerPdfPoint(0), 0.0);
    EXPECT_EQ(metresPerPdfPoint(-200), 0.0);
}

TEST(SitePlanPlacement, TrunkPointIsTheOriginAndTheTurnIsClockwise)
{
    SitePlanPlacement placement{0.5, {100, 50}, 0.0};
    expectPointNear(planToWorld(placement, {100, 50}), {0, 0}, 1e-12);
    // Right on the plan is east, up on the plan (-v) is north.
    expectPointNear(planToWorld(placement, {102, 50}), {1, 0}, 1e-12);
    expectPointNear(planToWorld(placement, {100, 48}), {0, 1}, 1e-12);

    placement.rotation = 90;
    // Turned a quarter clockwise, the plan's up points east, its right south.
    expectPointNear(planToWorld(placement, {100, 48}), {1, 0}, 1e-12);
    expectPointNear(planToWorld(placement, {102, 50}), {0, -1}, 1e-12);

    placement.rotation = -90;
    expectPointNear(planToWorld(placement, {100, 48}), {-1, 0}, 1e-12);
}

// Plan -> world -> picture pixel agrees with the direct plan -> picture map,
// and pixel -> world -> plan comes back within half a pixel.
TEST(SitePlanPlacement, RoundTripsThroughWorldAndPicture)
{
    const PointF planPoints[] = {{0, 0}, {421.5, 297.25}, {1683.8, 2383.9}, {-50, 10}, {99.5, 0.25}};
    for (const double zoom : {1.0, 4.0}) {
        for (const double rotation : {0.0, 90.0, 37.0}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", rotation " << rotation);
            const SitePlanPlacement placement{metresPerPdfPoint(200), {842.0, 1190.5}, rotation};
            const ScreenMapping mapping{2.0, zoom, 406, 325};
            const AffineMap toPicture = planToPictureMap(placement, mapping);
            const double unitsPerPixel = 1.0 / picturePixelsPerPlanUnit(placement, mapping);
            for (const PointF plan : planPoints) {
                SCOPED_TRACE(testing::Message() << "plan point (" << plan.x << ", " << plan.y << ")");
                const PointF world = planToWorld(placement, plan);
                expectPointNear(worldToPlan(placement, world), plan, 1e-9);

                const PixelPoint pixel = worldToScreen(mapping, world);
                const PointF direct = applyMap(toPicture, plan);
                EXPECT_EQ(pixel.x, static_cast<int>(roundHalfEven(direct.x)));
                EXPECT_EQ(pixel.y, static_cast<int>(roundHalfEven(direct.y)));

                const PointF back = worldToPlan(placement, screenToWorld(mapping, pixel));
                // Half a pixel each way is at most sqrt(0.5) pixels in any
                // direction after the turn.
                EXPECT_LE(std::hypot(back.x - plan.x, back.y - plan.y), std::sqrt(0.5) * unitsPerPixel + 1e-9);
            }
        }
    }
}

TEST(SitePlanPlacement, NoScaleMapsEverythingToTheTrunkPoint)
{
    const SitePlanPlacement placement{0.0, {12, 34}, 0.0};
    expectPointNear(worldToPlan(placement, {5, 5}), {12, 34}, 0.0);
}

TEST(PlanDirection, DegreesClockwiseFromThePlansUp)
{
    const PointF a{10, 10};
    EXPECT_DOUBLE_EQ(planDirection(a, {10, 0}), 0.0);
    EXPECT_DOUBLE_EQ(planDirection(a, {20, 10}), 90.0);
    EXPECT_DOUBLE_EQ(planDirection(a, {10, 20}), 180.0);
    EXPECT_DOUBLE_EQ(planDirection(a, {0, 10}), 270.0);
    EXPECT_DOUBLE_EQ(planDirection(a, {20, 0}), 45.0);
    EXPECT_DOUBLE_EQ(planDirection(a, a), 0.0);
}

TEST(PlanDirection, AngleRanges)
{
    EXPECT_DOUBLE_EQ(normalizedTurn(190), -170);
    EXPECT_DOUBLE_EQ(normalizedTurn(-180), 180);
    EXPECT_DOUBLE_EQ(normalizedTurn(540), 180);
    EXPECT_DOUBLE_EQ(normalizedDirection(-30), 330);
    EXPECT_DOUBLE_EQ(normalizedDirection(720), 0);
    EXPECT_DOUBLE_EQ(normalizedDirection(-1e-20), 0);
    EXPECT_EQ(normalizedTurn(std::nan("")), 0.0);
}

// Turning by two clicked points: after the turn the clicked line runs in
// the picture at the drawing's north arrow plus the line's real bearing.
TEST(PlanDirection, LineOfKnownBearingEndsUpThere)
{
    struct Case {
        PointF a, b;
        double bearing;
        double northArrow;
    };
    const Case cases[] = {
        {{0, 0}, {0, -10}, 0, 0},      // the plan's own north arrow, drawing north up
        {{0, 0}, {10, 0}, 0, 0},       // a north line drawn to the right on the plan
        {{0, 0}, {10, -10}, 90, 30},   // an east-west street on a plan turned 45 degrees
        {{5, 5}, {-3, 12}, 213.5, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bearing " << c.bearing << ", north arrow " << c.northArrow);
        SitePlanPlacement placement{0.02, {0, 0}, 0.0};
        placement.rotation = rotationForNorth(planNorthFromLine(c.a, c.b, c.bearing), c.northArrow);
        const AffineMap map = planToPictureMap(placement, ScreenMapping{1.0, 1.0, 0, 0});
        const PointF a = applyMap(map, c.a);
        const PointF b = applyMap(map, c.b);
        // Picture rows grow downwards: clockwise from up is atan2(dx, -dy).
        const double shown = normalizedDirection(std::atan2(b.x - a.x, -(b.y - a.y)) * 180.0 / std::numbers::pi);
        EXPECT_NEAR(normalizedTurn(shown - (c.northArrow + c.bearing)), 0.0, 1e-9);
    }
}

}  // namespace
