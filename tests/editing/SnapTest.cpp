// Snapping to the raster, the status bar point and the Shift axis constraint.

#include "EditingFixture.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase {
    int snapSize;
    double v;
    double expected;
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
        // Far beyond any tree (a pointer dragged off a picture of an absurd
        // scale): no conversion out of the integer range, the value stays.
        {10, 1e300, 1e300},
        {10, -9.1e16, -9.1e16},
        {10, 9.0e13, 9.0e13},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "SnapSize " << c.snapSize << ", v " << c.v);
        EXPECT_DOUBLE_EQ(getSnapValue(c.v, c.snapSize), c.expected);
    }
}

TEST(StatusPoint, ShowsPixelAndMetresAfterSnapping)
{
    TreeGeometry drawing;
    drawing.pixelSize = 1.0;
    const ScreenMapping mapping = screenMappingOf(drawing, PictureView{1.0, 100, 100});
    AppSettings settings;
    PointerEditor editor;
    editor.mapping = mapping;

    const auto free = editor.mouseMove(drawing, settings, screenToWorld(mapping, PixelPoint{120, 80}), false);
    EXPECT_EQ(free.pixel, (PixelPoint{120, 80}));
    EXPECT_DOUBLE_EQ(free.world.x, 0.20);
    EXPECT_DOUBLE_EQ(free.world.y, 0.20);
    EXPECT_EQ(editor.cursor, CursorShape::Default);

    // (0.23 m, 0.24 m) lies nearest to the raster point (0.2 m, 0.2 m); the
    // status and the cross move there.
    settings.useSnap = true;
    settings.snapSize = 10;
    const auto snapped = editor.mouseMove(drawing, settings, screenToWorld(mapping, PixelPoint{123, 76}), false);
    EXPECT_EQ(snapped.pixel, (PixelPoint{120, 80}));
    EXPECT_DOUBLE_EQ(snapped.world.x, 0.20);
    EXPECT_DOUBLE_EQ(snapped.world.y, 0.20);
    EXPECT_EQ(editor.lastMousePoint, (PixelPoint{120, 80}));
}

class AxisConstraint : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_editor.setMode(EditMode::Damage);
    }
};

TEST_F(AxisConstraint, ShiftBeforeTheFirstVertexOnlySnaps)
{
    const PixelPoint pointer{113, 1107};
    moveToPixel(pointer, true);
    EXPECT_EQ(m_editor.lastMousePoint, pointer);

    m_settings.useSnap = true;
    moveToPixel(pointer, true);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-7.0, -3.0));   // (-6.99, -2.95) snapped
}

TEST_F(AxisConstraint, FollowsTheCloserAxisFromTheLastVertex)
{
    struct Case {
        const char* name;
        PointF pointer;
        PointF expected;
        bool addsVertex;
    };
    const Case cases[] = {
        {"3 m right, 1 m below: horizontal", {-5.0, -4.0}, {-5.0, -3.0}, true},
        {"1 m right, 1 m below: vertical", {-7.0, -4.0}, {-8.0, -4.0}, true},
        {"1 m left, 2 m above: vertical", {-9.0, -1.0}, {-8.0, -1.0}, true},
        // A press there is a press on the vertex's handle.
        {"on the vertex: unchanged", {-8.0, -3.0}, {-8.0, -3.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor.discardLine();
        ASSERT_FALSE(click(-8.0, -3.0).completed);
        ASSERT_EQ(m_editor.linePoints.size(), 1u);

        const auto status = moveTo(c.pointer.x, c.pointer.y, true);
        // The status bar shows where the pointer is; the cross and the next
        // vertex go to the constrained point.
        EXPECT_EQ(status.pixel, pixel(c.pointer.x, c.pointer.y));
        EXPECT_EQ(m_editor.lastMousePoint, pixel(c.expected.x, c.expected.y));

        ASSERT_EQ(press(), c.addsVertex);
        if (!c.addsVertex)
            continue;
        EXPECT_DOUBLE_EQ(m_editor.linePoints.back().x, c.expected.x);
        EXPECT_DOUBLE_EQ(m_editor.linePoints.back().y, c.expected.y);
    }
}

TEST_F(AxisConstraint, ConstrainedPointIsSnappedAgain)
{
    // The vertex lies off the raster; the constrained point goes back onto it.
    click(-8.03, -3.03);
    m_settings.useSnap = true;
    m_settings.snapSize = 10;
    moveTo(-4.96, -4.02, true);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-5.0, -3.0));
}

TEST_F(AxisConstraint, ShiftPressAndReleaseReevaluate)
{
    click(-8.0, -3.0);
    moveTo(-5.0, -4.0);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-5.0, -4.0));

    m_editor.shiftPressed(m_drawing, m_settings);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-5.0, -3.0));

    // Releasing Shift delivers a fresh move at the real pointer position.
    moveTo(-5.0, -4.0, false);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-5.0, -4.0));
}

TEST_F(AxisConstraint, ValidityIsJudgedBeforeTheConstraint)
{
    // The free segment runs through the trunk and is refused; held on the
    // axis it would pass above the trunk, but the verdict stands.
    click(-8.0, 0.6);
    moveTo(8.0, -0.3, true);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(8.0, 0.6));
    EXPECT_EQ(m_editor.cursor, CursorShape::No);
    EXPECT_FALSE(m_editor.lastMouseValid);
}

TEST_F(AxisConstraint, ConstrainedSegmentMustPassTheTestsToo)
{
    // The free segment from (-4, 4) passes right of the line's first segment
    // (y = 2, x -8 .. -3.5); held vertical it would cross it at (-4, 2) and
    // the line would cross itself.
    click(-8.0, 2.0);
    click(-3.5, 2.0);
    click(-4.0, 4.0);
    ASSERT_EQ(m_editor.linePoints.size(), 3u);
    moveTo(-1.0, -1.0);
    ASSERT_EQ(m_editor.cursor, CursorShape::Cross);

    moveTo(-1.0, -1.0, true);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-4.0, -1.0));
    EXPECT_EQ(m_editor.cursor, CursorShape::No);
    EXPECT_FALSE(m_editor.lastMouseValid);
    EXPECT_FALSE(press());
    EXPECT_EQ(m_editor.linePoints.size(), 3u);
}

// The raster shown near the pointer (100 pixels a metre in the fixture).
class SnapRaster : public EditingFixture {};

TEST_F(SnapRaster, PointsAreTheSnappedPositionsAroundThePointer)
{
    m_settings.snapSize = 25;
    EXPECT_TRUE(snapRasterNear(m_drawing, mapping(), m_settings, pixel(1.1, 0.4)).empty());  // snapping off

    m_settings.useSnap = true;
    const PixelPolygon points = snapRasterNear(m_drawing, mapping(), m_settings, pixel(1.1, 0.4));
    // 25 pixels apart, so two steps each way of the nearest point (1.0, 0.5).
    ASSERT_EQ(points.size(), 25u);
    EXPECT_EQ(points.front(), pixel(0.5, 1.0));
    EXPECT_EQ(points[12], pixel(1.0, 0.5));
    EXPECT_EQ(points.back(), pixel(1.5, 0.0));
    // Each point is where a pointer move there snaps to.
    for (const PixelPoint p : points) {
        PointerEditor editor;
        editor.mapping = mapping();
        EXPECT_EQ(editor.mouseMove(m_drawing, m_settings, screenToWorld(mapping(), PixelPoint{p.x + 3, p.y - 2}), false).pixel, p);
    }
}

TEST_F(SnapRaster, TooFineARasterIsNotShown)
{
    m_settings.useSnap = true;
    struct Case {
        int snapSize;
        double zoom;
        bool shown;
    };
    // Points closer than 5 pixels would cover the picture.
    const Case cases[] = {{5, 1.0, true}, {4, 1.0, false}, {10, 0.5, true}, {1, 4.0, false}, {2, 4.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.snapSize << " cm at zoom " << c.zoom);
        m_settings.snapSize = c.snapSize;
        m_view.zoom = c.zoom;
        EXPECT_EQ(snapRasterNear(m_drawing, mapping(), m_settings, PixelPoint{800, 800}).empty(), !c.shown);
    }
}

} // namespace
