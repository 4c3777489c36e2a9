// The edit tools and the line under construction: which positions are
// refused, when a line is complete, what its cut does to the drawing once
// carried out, and the keys, mode buttons, handles and context menu around
// it.

#include "EditingFixture.h"
#include "ValidityCases.h"

#include "geometry/DamageList.h"
#include "geometry/Primitives.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Editing = EditingFixture;

TEST_F(Editing, FirstVertexMustLieOutsideTheRootZone)
{
    for (EditMode mode : {EditMode::Damage, EditMode::RootZone}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
        m_editor.setMode(mode);

        moveTo(-3.0, 0.0);
        EXPECT_EQ(m_editor.cursor, CursorShape::No);
        EXPECT_FALSE(press());
        EXPECT_FALSE(m_editor.setPoint);
        EXPECT_TRUE(m_editor.linePoints.empty());

        moveTo(-8.0, 0.5);
        EXPECT_EQ(m_editor.cursor, CursorShape::Cross);
        EXPECT_TRUE(press());
        ASSERT_EQ(m_editor.linePoints.size(), 1u);
        EXPECT_DOUBLE_EQ(m_editor.linePoints[0].x, -8.0);
        EXPECT_DOUBLE_EQ(m_editor.linePoints[0].y, 0.5);
        const PixelPoint vertex = pixel(-8.0, 0.5);
        ASSERT_EQ(m_editor.lineHandles.size(), 1u);
        EXPECT_EQ(m_editor.lineHandles[0], (PixelPoint{vertex.x - 3, vertex.y - 3}));
        EXPECT_EQ(m_editor.handleCentres(), PixelPolygon{vertex});
    }
}

TEST_F(Editing, NothingModeOnlyFollowsThePointer)
{
    moveTo(-8.0, 0.0);
    EXPECT_EQ(m_editor.cursor, CursorShape::Default);
    EXPECT_TRUE(m_editor.lastMouseValid);
    EXPECT_FALSE(press());
    EXPECT_FALSE(release().completed);
    EXPECT_TRUE(m_editor.linePoints.empty());
}

TEST_F(Editing, PendingSegmentValidity)
{
    for (const ValidityCase& c : validityCases()) {
        SCOPED_TRACE(c.name);
        m_editor.setMode(c.mode);
        for (const PointF& v : c.vertices)
            ASSERT_FALSE(click(v.x, v.y).completed);
        ASSERT_EQ(m_editor.linePoints.size(), c.vertices.size());

        moveTo(c.pointer.x, c.pointer.y);
        EXPECT_EQ(m_editor.cursor, c.expected);
        EXPECT_EQ(m_editor.refusal, c.refusal);
        // Before the first vertex there is no pending segment to draw red.
        EXPECT_EQ(m_editor.lastMouseValid, c.expected == CursorShape::Cross || c.vertices.empty());
        EXPECT_EQ(press(), c.expected == CursorShape::Cross);
    }
}

TEST_F(Editing, DamageLineAcrossTheRootZoneMakesOneArea)
{
    struct Case {
        const char* name;
        std::vector<PointF> vertices;
    };
    const Case cases[] = {
        {"two clicks", {{-8, 2}, {8, 2}}},
        {"three clicks", {{-8, 2}, {0, 3}, {8, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_editor.setMode(EditMode::Damage);
        LineCutResult result;
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            // Vertices inside the root zone keep the line going.
            ASSERT_FALSE(result.completed);
            result = click(c.vertices[i].x, c.vertices[i].y);
        }
        EXPECT_TRUE(result.completed);
        EXPECT_FALSE(result.cutFailed);
        EXPECT_FALSE(result.rootToolEnabled);
        EXPECT_TRUE(m_editor.linePoints.empty());
        EXPECT_TRUE(m_editor.lineHandles.empty());
        EXPECT_FALSE(m_editor.setPoint);

        ASSERT_EQ(m_drawing.activeDamage, 0);
        ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
        const PolygonF& area = m_drawing.damageAreas[0];
        EXPECT_TRUE(pointInPolygon(PointF{0, 5.5}, area));
        EXPECT_FALSE(pointInPolygon(PointF{0, 0}, area));
        EXPECT_EQ(pixelCopiesOf(m_drawing, mapping()).damagePixels[0].size(), area.size());
        EXPECT_FALSE(m_drawing.rootCut);
    }
}

TEST_F(Editing, DamageLineMissingTheRootZoneFailsAtOnce)
{
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 7.0);
    const auto result = click(8.0, 7.0);
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.cutFailed);
    EXPECT_TRUE(m_editor.linePoints.empty());
}

TEST_F(Editing, ReleaseAfterARefusedPressDoesNothing)
{
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 1.0);
    click(-3.0, 1.0);
    ASSERT_EQ(m_editor.linePoints.size(), 2u);

    // Outside the root zone but through the trunk: refused, so the release
    // there must not complete the line.
    moveTo(8.0, -1.0);
    ASSERT_EQ(m_editor.cursor, CursorShape::No);
    EXPECT_FALSE(press());
    EXPECT_FALSE(release().completed);
    EXPECT_EQ(m_editor.linePoints.size(), 2u);
    EXPECT_EQ(m_drawing.activeDamage, -1);
}

// Guards the fault: root-zone handles let presses through to the picture,
// so a press on the first handle added a vertex outside the zone and the
// release cut along a line that doubles back on itself.
TEST_F(Editing, PressOnAHandleAddsNoVertex)
{
    m_editor.setMode(EditMode::RootZone);
    click(-8.0, 3.0);
    click(-3.0, 3.0);
    ASSERT_EQ(m_editor.linePoints.size(), 2u);

    const PixelPoint first = pixel(-8.0, 3.0);
    for (PixelPoint onHandle : {PixelPoint{first.x + 1, first.y + 1}, PixelPoint{first.x - 3, first.y + 3}}) {
        m_pointer = onHandle;
        moveToPixel(m_pointer);
        ASSERT_EQ(m_editor.cursor, CursorShape::Cross);
        EXPECT_FALSE(press());
        EXPECT_FALSE(release().completed);
        EXPECT_EQ(m_editor.linePoints.size(), 2u);
        EXPECT_FALSE(m_drawing.rootCut);
    }

    // Just beside the handle the press counts.
    m_pointer = PixelPoint{first.x + 4, first.y};
    moveToPixel(m_pointer);
    EXPECT_TRUE(press());
    EXPECT_EQ(m_editor.linePoints.size(), 3u);
}

TEST_F(Editing, RootZoneCut)
{
    m_editor.setMode(EditMode::RootZone);
    const PolygonF before = m_drawing.rootPolygon;
    click(-8.0, 3.0);
    const auto result = click(8.0, 3.0);
    EXPECT_TRUE(result.completed);
    EXPECT_FALSE(result.cutFailed);
    EXPECT_TRUE(result.rootToolEnabled);
    EXPECT_TRUE(m_drawing.rootCut);
    EXPECT_TRUE(m_editor.linePoints.empty());
    EXPECT_EQ(m_drawing.activeDamage, -1);
    // The piece holding the trunk stays.
    EXPECT_TRUE(pointInPolygon(PointF{0, 0}, m_drawing.rootPolygon));
    EXPECT_TRUE(pointInPolygon(PointF{0, -6}, m_drawing.rootPolygon));
    EXPECT_FALSE(pointInPolygon(PointF{0, 4}, m_drawing.rootPolygon));
    EXPECT_TRUE(pointInPolygon(PointF{0, 4}, before));
    EXPECT_EQ(pixelCopiesOf(m_drawing, mapping()).rootPixels.size(), m_drawing.rootPolygon.size());
}

TEST_F(Editing, RootZoneCutKeepingTheAreaEnlargesInTheSameCompletion)
{
    m_editor.setMode(EditMode::RootZone);
    m_editor.keepAreaOnTrim = true;
    const double areaBefore = polygonArea(m_drawing.rootPolygon);
    click(-8.0, 3.0);
    const auto result = click(8.0, 3.0);
    EXPECT_TRUE(result.completed);
    EXPECT_FALSE(result.cutFailed);
    EXPECT_TRUE(result.areaKept);
    EXPECT_TRUE(m_drawing.rootCut);
    // Trimmed at y = 3 and grown southwards to the area it had.
    EXPECT_NEAR(polygonArea(m_drawing.rootPolygon), areaBefore, 1e-6 * areaBefore);
    EXPECT_FALSE(pointInPolygon(PointF{0, 4}, m_drawing.rootPolygon));
    EXPECT_TRUE(pointInPolygon(PointF{0, -7}, m_drawing.rootPolygon));
    EXPECT_EQ(pixelCopiesOf(m_drawing, mapping()).rootPixels.size(), m_drawing.rootPolygon.size());

    // Without the option the same line only trims.
    SetUp();
    resetEditor();
    m_editor.setMode(EditMode::RootZone);
    click(-8.0, 3.0);
    EXPECT_FALSE(click(8.0, 3.0).areaKept);
    EXPECT_LT(polygonArea(m_drawing.rootPolygon), 0.9 * areaBefore);
}

TEST_F(Editing, FailedRootZoneCutStillMarksTheRootZone)
{
    // A two-point line is halved at its midpoint for the crossing search;
    // here both crossings lie in the first half, so the cut fails.
    m_editor.setMode(EditMode::RootZone);
    const PolygonF before = m_drawing.rootPolygon;
    click(-2.5, 6.2);
    const auto result = click(8.0, 6.2);
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.cutFailed);
    EXPECT_TRUE(m_drawing.rootCut);
    EXPECT_EQ(m_drawing.rootPolygon.size(), before.size());
    EXPECT_TRUE(m_editor.linePoints.empty());
}

TEST_F(Editing, SegmentsMayNotTouchADamageArea)
{
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 2.0);
    ASSERT_TRUE(click(8.0, 2.0).completed);   // the area above y = 2
    click(-8.0, -2.0);

    moveTo(0.0, 4.0);
    EXPECT_EQ(m_editor.cursor, CursorShape::No);   // crosses it
    moveTo(0.0, 2.0);
    EXPECT_EQ(m_editor.cursor, CursorShape::No);   // ends on its cut edge
    moveTo(0.0, 1.9);
    EXPECT_EQ(m_editor.cursor, CursorShape::Cross);
}

TEST_F(Editing, EscapeAndModeButtonsDiscardTheLine)
{
    struct Case {
        const char* name;
        std::function<void(PointerEditor&)> action;
        bool kept;
    };
    const Case cases[] = {
        {"Escape in damage mode", [](PointerEditor& e) { EXPECT_TRUE(e.escape()); }, false},
        {"Escape after switching to nothing",
         [](PointerEditor& e) {
             e.setMode(EditMode::None);
             EXPECT_FALSE(e.escape());
         },
         true},
        {"choosing nothing", [](PointerEditor& e) { e.setMode(EditMode::None); }, true},
        {"choosing damage mode again", [](PointerEditor& e) { e.setMode(EditMode::Damage); }, false},
        {"choosing root zone mode", [](PointerEditor& e) { e.setMode(EditMode::RootZone); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor.setMode(EditMode::Damage);
        click(-8.0, 1.0);
        click(-3.0, 1.0);
        ASSERT_EQ(m_editor.linePoints.size(), 2u);

        c.action(m_editor);
        EXPECT_EQ(m_editor.linePoints.size(), c.kept ? 2u : 0u);
        EXPECT_EQ(m_editor.lineHandles.size(), m_editor.linePoints.size());
    }
}

// Enter ends a line by the release's rule, judged at the last vertex: a
// press outside the root zone whose release came inside leaves the line
// going, and only Enter completes it.
TEST_F(Editing, EnterCompletesALineWhoseLastVertexLiesOutside)
{
    struct Case {
        const char* name;
        EditMode mode;
        bool lastVertexOutside;   // else the line ends inside the root zone
        bool oneVertexOnly;
        bool modeNoneAfterwards;
        bool completes;
    };
    const Case cases[] = {
        {"damage line ending outside", EditMode::Damage, true, false, false, true},
        {"root zone line ending outside", EditMode::RootZone, true, false, false, true},
        {"line ending inside", EditMode::Damage, false, false, false, false},
        {"a single vertex", EditMode::Damage, true, true, false, false},
        {"line left over in nothing mode", EditMode::Damage, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_drawing.damageAreas.clear();
        m_drawing.activeDamage = -1;
        m_drawing.rootCut = false;
        resetEditor();
        m_editor.setMode(c.mode);
        click(-8.0, 1.0);
        if (!c.oneVertexOnly) {
            // Pressed at the second vertex, released elsewhere inside.
            moveTo(c.lastVertexOutside ? 8.0 : 3.0, 1.0);
            ASSERT_TRUE(press());
            moveTo(2.0, 1.0);
            ASSERT_FALSE(release().completed);
        }
        if (c.modeNoneAfterwards)
            m_editor.setMode(EditMode::None);
        const std::size_t vertices = m_editor.linePoints.size();

        const LineCutResult result = finish();
        EXPECT_EQ(result.completed, c.completes);
        EXPECT_FALSE(result.cutFailed);
        if (c.completes) {
            EXPECT_TRUE(m_editor.linePoints.empty());
            EXPECT_TRUE(m_editor.lineHandles.empty());
            if (c.mode == EditMode::Damage) {
                ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
                EXPECT_TRUE(pointInPolygon(PointF{0, 5.5}, m_drawing.damageAreas[0]));
                EXPECT_FALSE(result.rootToolEnabled);
            } else {
                EXPECT_TRUE(m_drawing.rootCut);
                EXPECT_FALSE(pointInPolygon(PointF{0, 5.5}, m_drawing.rootPolygon));
            }
        } else {
            EXPECT_EQ(m_editor.linePoints.size(), vertices);
            EXPECT_TRUE(m_drawing.damageAreas.empty());
            EXPECT_FALSE(m_drawing.rootCut);
        }
    }
}

TEST(ContextMenu, EnabledOnlyInDamageModeWithAreas)
{
    struct Case {
        EditMode mode;
        bool withArea;
        bool expected;
    };
    const Case cases[] = {
        {EditMode::Damage, true, true},
        {EditMode::Damage, false, false},
        {EditMode::RootZone, true, false},
        {EditMode::None, true, false},
    };
    TreeGeometry withArea;
    appendDamageSlot(withArea);
    const TreeGeometry without;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", area " << c.withArea);
        EXPECT_EQ(damageMenuEnabled(c.mode, c.withArea ? withArea : without), c.expected);
    }
}

TEST_F(Editing, DeletingDamageAreasReenablesTheRootTool)
{
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 2.0);
    click(8.0, 2.0);
    click(-8.0, -2.0);
    ASSERT_FALSE(click(8.0, -2.0).rootToolEnabled);
    ASSERT_EQ(m_drawing.activeDamage, 1);

    // Outside damage mode the entries are disabled and do nothing.
    m_editor.setMode(EditMode::RootZone);
    EXPECT_FALSE(deleteLastDamageArea());
    EXPECT_FALSE(deleteAllDamageAreas());
    EXPECT_EQ(m_drawing.activeDamage, 1);

    m_editor.setMode(EditMode::Damage);
    EXPECT_FALSE(deleteLastDamageArea());
    EXPECT_EQ(m_drawing.activeDamage, 0);
    EXPECT_EQ(pixelCopiesOf(m_drawing, mapping()).damagePixels.size(), 1u);
    EXPECT_TRUE(deleteLastDamageArea());
    EXPECT_EQ(m_drawing.activeDamage, -1);
    EXPECT_TRUE(m_drawing.damageAreas.empty());
    EXPECT_TRUE(pixelCopiesOf(m_drawing, mapping()).damagePixels.empty());

    click(-8.0, 2.0);
    click(8.0, 2.0);
    ASSERT_EQ(m_drawing.activeDamage, 0);
    EXPECT_TRUE(deleteAllDamageAreas());
    EXPECT_EQ(m_drawing.activeDamage, -1);
    EXPECT_TRUE(pixelCopiesOf(m_drawing, mapping()).damagePixels.empty());
}

TEST_F(Editing, DraggingAHandleIsClampedAndLeavesTheVertex)
{
    const int width = 1625;
    const int height = 1625;
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 0.0);
    const PixelPoint start = m_editor.lineHandles[0];   // (9, 809)

    EXPECT_FALSE(m_editor.handleMouseMove(0, PixelPoint{13, 8}, width, height));   // not held
    m_editor.handleMouseDown(false);
    EXPECT_FALSE(m_editor.handleMouseMove(0, PixelPoint{13, 8}, width, height));   // right button
    m_editor.handleMouseDown(true);

    struct Case {
        const char* name;
        PixelPoint posInHandle;
        PixelPoint expected;   // top-left after the move
    };
    const Case cases[] = {
        {"centre follows the pointer", {13, 8}, {start.x + 10, start.y + 5}},
        {"clamped at the left and top", {-500, -2000}, {0, 0}},
        {"clamped at the right and bottom", {3000, 3000}, {width - 3, height - 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor.lineHandles[0] = start;
        EXPECT_TRUE(m_editor.handleMouseMove(0, c.posInHandle, width, height));
        EXPECT_EQ(m_editor.lineHandles[0], c.expected);
        EXPECT_DOUBLE_EQ(m_editor.linePoints[0].x, -8.0);
        EXPECT_DOUBLE_EQ(m_editor.linePoints[0].y, 0.0);
    }

    m_editor.handleMouseUp();
    EXPECT_FALSE(m_editor.handleMouseMove(0, PixelPoint{13, 8}, width, height));
}

TEST_F(Editing, RootZoneHandlesAreNotDraggable)
{
    m_editor.setMode(EditMode::RootZone);
    click(-8.0, 0.0);
    EXPECT_FALSE(m_editor.handlesDraggable());
    m_editor.handleMouseDown(true);
    EXPECT_FALSE(m_editor.handleMouseMove(0, PixelPoint{13, 8}, 1625, 1625));
}

TEST_F(Editing, PointerLeavingHidesTheCrossUntilTheNextMove)
{
    m_editor.setMode(EditMode::Damage);
    moveTo(-8.0, 0.0);
    ASSERT_EQ(m_editor.cursor, CursorShape::Cross);

    m_editor.mouseLeave(1920, 1080);
    EXPECT_EQ(m_editor.lastMousePoint, (PixelPoint{3840, 2160}));
    EXPECT_EQ(m_editor.cursor, CursorShape::Default);

    moveTo(-7.0, 1.0);
    EXPECT_EQ(m_editor.lastMousePoint, pixel(-7.0, 1.0));
    EXPECT_EQ(m_editor.cursor, CursorShape::Cross);
}

} // namespace
