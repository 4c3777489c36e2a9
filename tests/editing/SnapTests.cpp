// Snapping to the raster, the status bar point and the Shift axis constraint.

#include "EditingFixture.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase {
    int SnapSize;
    double V;
    double Expected;
};

TEST(GetSnapValue, NearestMultipleWithHalvesAwayFromZero)
{
    const SnapCase cases[] = {
        {10, 1.234, 1.20},
        {10, 1.25, 1.30},     // halfway goes away from zero
        {10, -1.25, -1.30},
        {10, -1.24, -1.20},
        {10, 0.04, 0.00},
        {10, 1.2496, 1.30},   // rounded to 1.25 m first, then halfway
        {5, 1.02, 1.00},
        {5, 1.03, 1.05},
        {5, -1.03, -1.05},
        {1, 1.234, 1.23},
        {1, 1.00, 1.00},
        {1, 0.29, 0.29},      // 0.29 * 100 is just below 29 in doubles; must not lose a centimetre
        {1, -0.57, -0.57},
        {100, 0.49, 0.00},
        {100, 0.50, 1.00},
        {100, -0.50, -1.00},
        {0, 1.234, 1.23},     // a damaged stored size acts as 1 cm ...
        {250, 0.50, 1.00},    // ... or as 100 cm
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "SnapSize " << c.SnapSize << ", v " << c.V);
        EXPECT_DOUBLE_EQ(GetSnapValue(c.V, c.SnapSize), c.Expected);
    }
}

TEST(StatusPoint, ShowsPixelAndMetresAfterSnapping)
{
    TTreeGeometry drawing;
    drawing.PixelSize = 1.0;
    drawing.Zoom = 1.0;
    drawing.OriginX = 100;
    drawing.OriginY = 100;
    TAppSettings settings;
    TPointerEditor editor;

    const auto free = editor.MouseMove(drawing, settings, TPoint{120, 80}, false);
    EXPECT_EQ(free.Pixel, (TPoint{120, 80}));
    EXPECT_DOUBLE_EQ(free.World.X, 0.20);
    EXPECT_DOUBLE_EQ(free.World.Y, 0.20);
    EXPECT_EQ(editor.Cursor, TCursorShape::Default);

    // (0.23 m, 0.24 m) lies nearest to the raster point (0.2 m, 0.2 m); the
    // status and the cross move there.
    settings.UseSnap = true;
    settings.SnapSize = 10;
    const auto snapped = editor.MouseMove(drawing, settings, TPoint{123, 76}, false);
    EXPECT_EQ(snapped.Pixel, (TPoint{120, 80}));
    EXPECT_DOUBLE_EQ(snapped.World.X, 0.20);
    EXPECT_DOUBLE_EQ(snapped.World.Y, 0.20);
    EXPECT_EQ(editor.lastMousePoint, (TPoint{120, 80}));
}

class AxisConstraint : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        editor.SetMode(emDamage);
    }
};

TEST_F(AxisConstraint, ShiftBeforeTheFirstVertexOnlySnaps)
{
    const TPoint pointer{113, 1107};
    editor.MouseMove(drawing, settings, pointer, true);
    EXPECT_EQ(editor.lastMousePoint, pointer);

    settings.UseSnap = true;
    editor.MouseMove(drawing, settings, pointer, true);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-7.0, -3.0));   // (-6.99, -2.95) snapped
}

TEST_F(AxisConstraint, FollowsTheCloserAxisFromTheLastVertex)
{
    struct Case {
        const char* Name;
        TPointDouble Pointer;
        TPointDouble Expected;
    };
    const Case cases[] = {
        {"3 m right, 1 m below: horizontal", {-5.0, -4.0}, {-5.0, -3.0}},
        {"1 m right, 1 m below: vertical", {-7.0, -4.0}, {-8.0, -4.0}},
        {"1 m left, 2 m above: vertical", {-9.0, -1.0}, {-8.0, -1.0}},
        {"on the vertex: unchanged", {-8.0, -3.0}, {-8.0, -3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        editor.CleanUpLineHandles();
        ASSERT_FALSE(Click(-8.0, -3.0).Completed);
        ASSERT_EQ(editor.LinePoints.size(), 1u);

        const auto status = MoveTo(c.Pointer.X, c.Pointer.Y, true);
        // The status bar shows where the pointer is; the cross and the next
        // vertex go to the constrained point.
        EXPECT_EQ(status.Pixel, Pixel(c.Pointer.X, c.Pointer.Y));
        EXPECT_EQ(editor.lastMousePoint, Pixel(c.Expected.X, c.Expected.Y));

        ASSERT_TRUE(editor.MouseDown(drawing));
        EXPECT_DOUBLE_EQ(editor.LinePoints.back().X, c.Expected.X);
        EXPECT_DOUBLE_EQ(editor.LinePoints.back().Y, c.Expected.Y);
    }
}

TEST_F(AxisConstraint, ConstrainedPointIsSnappedAgain)
{
    // The vertex lies off the raster; the constrained point goes back onto it.
    Click(-8.03, -3.03);
    settings.UseSnap = true;
    settings.SnapSize = 10;
    MoveTo(-4.96, -4.02, true);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-5.0, -3.0));
}

TEST_F(AxisConstraint, ShiftPressAndReleaseReevaluate)
{
    Click(-8.0, -3.0);
    MoveTo(-5.0, -4.0);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-5.0, -4.0));

    editor.ShiftPressed(drawing, settings);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-5.0, -3.0));

    // Releasing Shift delivers a fresh move at the real pointer position.
    MoveTo(-5.0, -4.0, false);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-5.0, -4.0));
}

TEST_F(AxisConstraint, ValidityIsJudgedBeforeTheConstraint)
{
    // The free segment runs through the trunk and is refused; held on the
    // axis it would pass above the trunk, but the verdict stands.
    Click(-8.0, 0.6);
    MoveTo(8.0, -0.3, true);
    EXPECT_EQ(editor.lastMousePoint, Pixel(8.0, 0.6));
    EXPECT_EQ(editor.Cursor, TCursorShape::No);
    EXPECT_FALSE(editor.lastMouseValid);
}

} // namespace
