// The line under construction: which positions are refused, when a line is
// complete, what the cuts do to the drawing, and the keys, mode buttons,
// handles and context menu around it.

#include "EditingFixture.h"

#include "geometry/DamageList.h"
#include "geometry/Primitives.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Editing = EditingFixture;

TEST_F(Editing, FirstVertexMustLieOutsideTheRootZone)
{
    for (TEditMode mode : {emDamage, emRootZone}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        editor.SetMode(mode);

        MoveTo(-3.0, 0.0);
        EXPECT_EQ(editor.Cursor, TCursorShape::No);
        EXPECT_FALSE(editor.MouseDown(drawing));
        EXPECT_FALSE(editor.SetPoint);
        EXPECT_TRUE(editor.LinePoints.empty());

        MoveTo(-8.0, 0.5);
        EXPECT_EQ(editor.Cursor, TCursorShape::Cross);
        EXPECT_TRUE(editor.MouseDown(drawing));
        ASSERT_EQ(editor.LinePoints.size(), 1u);
        EXPECT_DOUBLE_EQ(editor.LinePoints[0].X, -8.0);
        EXPECT_DOUBLE_EQ(editor.LinePoints[0].Y, 0.5);
        const TPoint vertex = Pixel(-8.0, 0.5);
        ASSERT_EQ(editor.LineHandles.size(), 1u);
        EXPECT_EQ(editor.LineHandles[0], (TPoint{vertex.X - 3, vertex.Y - 3}));
        EXPECT_EQ(editor.HandleCentres(), TPointArray{vertex});
    }
}

TEST_F(Editing, NothingModeOnlyFollowsThePointer)
{
    MoveTo(-8.0, 0.0);
    EXPECT_EQ(editor.Cursor, TCursorShape::Default);
    EXPECT_TRUE(editor.lastMouseValid);
    EXPECT_FALSE(editor.MouseDown(drawing));
    EXPECT_FALSE(editor.MouseUp(drawing, trace).Completed);
    EXPECT_TRUE(editor.LinePoints.empty());
}

struct ValidityCase {
    const char* Name;
    TEditMode Mode;
    std::vector<TPointDouble> Vertices;   // clicked in this order
    TPointDouble Pointer;
    TCursorShape Expected;
};

TEST_F(Editing, PendingSegmentValidity)
{
    const ValidityCase cases[] = {
        {"damage: through the trunk", emDamage, {{-8, 0}}, {8, 0}, TCursorShape::No},
        {"root: through the trunk", emRootZone, {{-8, 0}}, {8, 0}, TCursorShape::No},
        // The trunk circle has a vertex at (0.5, 0); x = 0.5 only touches it.
        {"damage: touching a trunk vertex", emDamage, {{0.5, -7}}, {0.5, 7}, TCursorShape::Cross},
        {"root: touching a trunk vertex", emRootZone, {{0.5, -7}}, {0.5, 7}, TCursorShape::Cross},
        {"root: second vertex outside the crown, root zone not entered", emRootZone, {{-7, -7}}, {-7.5, 1},
         TCursorShape::No},
        {"damage: the same segment is fine", emDamage, {{-7, -7}}, {-7.5, 1}, TCursorShape::Cross},
        {"root: second vertex outside the crown, root zone entered", emRootZone, {{-8, 0}}, {-5.8, 0},
         TCursorShape::Cross},
        {"root: second vertex inside the crown", emRootZone, {{-8, 0}}, {-3, 0}, TCursorShape::Cross},
        {"root: third vertex anywhere outside the crown", emRootZone, {{-8, 1}, {-3, 1}}, {-3, 7.5},
         TCursorShape::Cross},
        {"damage: fourth vertex crossing the first segment", emDamage, {{-8, 1}, {0, 3}, {0, 4.5}}, {-4, 0},
         TCursorShape::No},
        {"root: fourth vertex crossing the first segment", emRootZone, {{-8, 1}, {0, 3}, {0, 4.5}}, {-4, 0},
         TCursorShape::No},
        {"damage: fourth vertex clear of the line", emDamage, {{-8, 1}, {0, 3}, {0, 4.5}}, {-4, 4},
         TCursorShape::Cross},
    };
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(c.Name);
        editor.SetMode(c.Mode);
        for (const TPointDouble& v : c.Vertices)
            ASSERT_FALSE(Click(v.X, v.Y).Completed);
        ASSERT_EQ(editor.LinePoints.size(), c.Vertices.size());

        MoveTo(c.Pointer.X, c.Pointer.Y);
        EXPECT_EQ(editor.Cursor, c.Expected);
        EXPECT_EQ(editor.lastMouseValid, c.Expected == TCursorShape::Cross);
        EXPECT_EQ(editor.MouseDown(drawing), c.Expected == TCursorShape::Cross);
    }
}

TEST_F(Editing, DamageLineAcrossTheRootZoneMakesOneArea)
{
    struct Case {
        const char* Name;
        std::vector<TPointDouble> Vertices;
    };
    const Case cases[] = {
        {"two clicks", {{-8, 2}, {8, 2}}},
        {"three clicks", {{-8, 2}, {0, 3}, {8, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        editor.SetMode(emDamage);
        TPointerEditor::TReleaseResult result;
        for (std::size_t i = 0; i < c.Vertices.size(); ++i) {
            // Vertices inside the root zone keep the line going.
            ASSERT_FALSE(result.Completed);
            result = Click(c.Vertices[i].X, c.Vertices[i].Y);
        }
        EXPECT_TRUE(result.Completed);
        EXPECT_FALSE(result.CutFailed);
        EXPECT_FALSE(result.RootToolEnabled);
        EXPECT_TRUE(editor.LinePoints.empty());
        EXPECT_TRUE(editor.LineHandles.empty());
        EXPECT_FALSE(editor.SetPoint);

        ASSERT_EQ(drawing.ActiveDamage, 0);
        ASSERT_EQ(drawing.DamageAreas.size(), 1u);
        const TPointDoubleArray& area = drawing.DamageAreas[0];
        EXPECT_TRUE(PointInPolygon(TPointDouble{0, 5.5}, area));
        EXPECT_FALSE(PointInPolygon(TPointDouble{0, 0}, area));
        EXPECT_EQ(drawing.DamagePixels[0].size(), area.size());
        EXPECT_FALSE(drawing.RootCut);
    }
}

TEST_F(Editing, DamageLineMissingTheRootZoneFailsAtOnce)
{
    editor.SetMode(emDamage);
    Click(-8.0, 7.0);
    const auto result = Click(8.0, 7.0);
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(result.CutFailed);
    EXPECT_TRUE(editor.LinePoints.empty());
}

TEST_F(Editing, ReleaseAfterARefusedPressDoesNothing)
{
    editor.SetMode(emDamage);
    Click(-8.0, 1.0);
    Click(-3.0, 1.0);
    ASSERT_EQ(editor.LinePoints.size(), 2u);

    // Outside the root zone but through the trunk: refused, so the release
    // there must not complete the line.
    MoveTo(8.0, -1.0);
    ASSERT_EQ(editor.Cursor, TCursorShape::No);
    EXPECT_FALSE(editor.MouseDown(drawing));
    EXPECT_FALSE(editor.MouseUp(drawing, trace).Completed);
    EXPECT_EQ(editor.LinePoints.size(), 2u);
    EXPECT_EQ(drawing.ActiveDamage, -1);
}

TEST_F(Editing, RootZoneCut)
{
    editor.SetMode(emRootZone);
    const TPointDoubleArray before = drawing.RootPolygon;
    Click(-8.0, 3.0);
    const auto result = Click(8.0, 3.0);
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.CutFailed);
    EXPECT_TRUE(result.RootToolEnabled);
    EXPECT_TRUE(drawing.RootCut);
    EXPECT_TRUE(editor.LinePoints.empty());
    EXPECT_EQ(drawing.ActiveDamage, -1);
    // The piece holding the trunk stays.
    EXPECT_TRUE(PointInPolygon(TPointDouble{0, 0}, drawing.RootPolygon));
    EXPECT_TRUE(PointInPolygon(TPointDouble{0, -6}, drawing.RootPolygon));
    EXPECT_FALSE(PointInPolygon(TPointDouble{0, 4}, drawing.RootPolygon));
    EXPECT_TRUE(PointInPolygon(TPointDouble{0, 4}, before));
    EXPECT_EQ(drawing.RootPixels.size(), drawing.RootPolygon.size());
}

TEST_F(Editing, FailedRootZoneCutStillMarksTheRootZone)
{
    // A two-point line is halved at its midpoint for the crossing search;
    // here both crossings lie in the first half, so the cut fails.
    editor.SetMode(emRootZone);
    const TPointDoubleArray before = drawing.RootPolygon;
    Click(-2.5, 6.2);
    const auto result = Click(8.0, 6.2);
    EXPECT_TRUE(result.Completed);
    EXPECT_TRUE(result.CutFailed);
    EXPECT_TRUE(drawing.RootCut);
    EXPECT_EQ(drawing.RootPolygon.size(), before.size());
    EXPECT_TRUE(editor.LinePoints.empty());
}

TEST_F(Editing, SegmentsMayNotTouchADamageArea)
{
    editor.SetMode(emDamage);
    Click(-8.0, 2.0);
    ASSERT_TRUE(Click(8.0, 2.0).Completed);   // the area above y = 2
    Click(-8.0, -2.0);

    MoveTo(0.0, 4.0);
    EXPECT_EQ(editor.Cursor, TCursorShape::No);   // crosses it
    MoveTo(0.0, 2.0);
    EXPECT_EQ(editor.Cursor, TCursorShape::No);   // ends on its cut edge
    MoveTo(0.0, 1.9);
    EXPECT_EQ(editor.Cursor, TCursorShape::Cross);
}

TEST_F(Editing, EscapeAndModeButtonsDiscardTheLine)
{
    struct Case {
        const char* Name;
        std::function<void(TPointerEditor&)> Action;
        bool Kept;
    };
    const Case cases[] = {
        {"Escape in damage mode", [](TPointerEditor& e) { EXPECT_TRUE(e.Escape()); }, false},
        {"Escape after switching to nothing",
         [](TPointerEditor& e) {
             e.SetMode(emNone);
             EXPECT_FALSE(e.Escape());
         },
         true},
        {"choosing nothing", [](TPointerEditor& e) { e.SetMode(emNone); }, true},
        {"choosing damage mode again", [](TPointerEditor& e) { e.SetMode(emDamage); }, false},
        {"choosing root zone mode", [](TPointerEditor& e) { e.SetMode(emRootZone); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        editor.SetMode(emDamage);
        Click(-8.0, 1.0);
        Click(-3.0, 1.0);
        ASSERT_EQ(editor.LinePoints.size(), 2u);

        c.Action(editor);
        EXPECT_EQ(editor.LinePoints.size(), c.Kept ? 2u : 0u);
        EXPECT_EQ(editor.LineHandles.size(), editor.LinePoints.size());
    }
}

TEST(ContextMenu, EnabledOnlyInDamageModeWithAreas)
{
    struct Case {
        TEditMode Mode;
        bool WithArea;
        bool Expected;
    };
    const Case cases[] = {
        {emDamage, true, true},
        {emDamage, false, false},
        {emRootZone, true, false},
        {emNone, true, false},
    };
    TTreeGeometry withArea;
    AppendDamageSlot(withArea);
    const TTreeGeometry without;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", area " << c.WithArea);
        EXPECT_EQ(DamageMenuEnabled(c.Mode, c.WithArea ? withArea : without), c.Expected);
    }
}

TEST_F(Editing, DeletingDamageAreasReenablesTheRootTool)
{
    editor.SetMode(emDamage);
    Click(-8.0, 2.0);
    Click(8.0, 2.0);
    Click(-8.0, -2.0);
    ASSERT_FALSE(Click(8.0, -2.0).RootToolEnabled);
    ASSERT_EQ(drawing.ActiveDamage, 1);

    // Outside damage mode the entries are disabled and do nothing.
    editor.SetMode(emRootZone);
    EXPECT_FALSE(editor.DeleteLastDamageArea(drawing));
    EXPECT_FALSE(editor.DeleteAllDamageAreas(drawing));
    EXPECT_EQ(drawing.ActiveDamage, 1);

    editor.SetMode(emDamage);
    EXPECT_FALSE(editor.DeleteLastDamageArea(drawing));
    EXPECT_EQ(drawing.ActiveDamage, 0);
    EXPECT_EQ(drawing.DamagePixels.size(), 1u);
    EXPECT_TRUE(editor.DeleteLastDamageArea(drawing));
    EXPECT_EQ(drawing.ActiveDamage, -1);
    EXPECT_TRUE(drawing.DamageAreas.empty());
    EXPECT_TRUE(drawing.DamagePixels.empty());

    Click(-8.0, 2.0);
    Click(8.0, 2.0);
    ASSERT_EQ(drawing.ActiveDamage, 0);
    EXPECT_TRUE(editor.DeleteAllDamageAreas(drawing));
    EXPECT_EQ(drawing.ActiveDamage, -1);
    EXPECT_TRUE(drawing.DamagePixels.empty());
}

TEST_F(Editing, DraggingAHandleIsClampedAndLeavesTheVertex)
{
    const int width = 1625;
    const int height = 1625;
    editor.SetMode(emDamage);
    Click(-8.0, 0.0);
    const TPoint start = editor.LineHandles[0];   // (9, 809)

    EXPECT_FALSE(editor.HandleMouseMove(0, TPoint{13, 8}, width, height));   // not held
    editor.HandleMouseDown(false);
    EXPECT_FALSE(editor.HandleMouseMove(0, TPoint{13, 8}, width, height));   // right button
    editor.HandleMouseDown(true);

    struct Case {
        const char* Name;
        TPoint PosInHandle;
        TPoint Expected;   // top-left after the move
    };
    const Case cases[] = {
        {"centre follows the pointer", {13, 8}, {start.X + 10, start.Y + 5}},
        {"clamped at the left and top", {-500, -2000}, {0, 0}},
        {"clamped at the right and bottom", {3000, 3000}, {width - 3, height - 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        editor.LineHandles[0] = start;
        EXPECT_TRUE(editor.HandleMouseMove(0, c.PosInHandle, width, height));
        EXPECT_EQ(editor.LineHandles[0], c.Expected);
        EXPECT_DOUBLE_EQ(editor.LinePoints[0].X, -8.0);
        EXPECT_DOUBLE_EQ(editor.LinePoints[0].Y, 0.0);
    }

    editor.HandleMouseUp();
    EXPECT_FALSE(editor.HandleMouseMove(0, TPoint{13, 8}, width, height));
}

TEST_F(Editing, RootZoneHandlesAreNotDraggable)
{
    editor.SetMode(emRootZone);
    Click(-8.0, 0.0);
    EXPECT_FALSE(editor.HandlesDraggable());
    editor.HandleMouseDown(true);
    EXPECT_FALSE(editor.HandleMouseMove(0, TPoint{13, 8}, 1625, 1625));
}

TEST_F(Editing, PointerLeavingHidesTheCrossUntilTheNextMove)
{
    editor.SetMode(emDamage);
    MoveTo(-8.0, 0.0);
    ASSERT_EQ(editor.Cursor, TCursorShape::Cross);

    editor.MouseLeave(1920, 1080);
    EXPECT_EQ(editor.lastMousePoint, (TPoint{3840, 2160}));
    EXPECT_EQ(editor.Cursor, TCursorShape::Default);

    MoveTo(-7.0, 1.0);
    EXPECT_EQ(editor.lastMousePoint, Pixel(-7.0, 1.0));
    EXPECT_EQ(editor.Cursor, TCursorShape::Cross);
}

} // namespace
