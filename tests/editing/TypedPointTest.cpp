// Vertices typed in metres are judged and completed exactly as clicks at
// the same places, without snapping.

#include "EditingFixture.h"
#include "ValidityCases.h"

#include "geometry/Primitives.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TypedPoint = EditingFixture;

TEST_F(TypedPoint, AcceptedAndRefusedLikeAClick)
{
    for (const ValidityCase& c : validityCases()) {
        SCOPED_TRACE(c.name);
        SetUp();   // an accepted vertex outside the root zone completes the line and cuts
        resetEditor();
        m_editor.setMode(c.mode);
        for (const PointF& v : c.vertices)
            ASSERT_TRUE(enter(v).added);
        ASSERT_EQ(m_editor.linePoints.size(), c.vertices.size());

        const auto result = enter(c.pointer);
        EXPECT_EQ(result.added, c.expected == CursorShape::Cross);
        EXPECT_EQ(result.refusal, c.refusal);
        const std::size_t expected = result.release.completed ? 0 : c.vertices.size() + (result.added ? 1 : 0);
        EXPECT_EQ(m_editor.linePoints.size(), expected);
        EXPECT_EQ(m_editor.lineHandles.size(), m_editor.linePoints.size());
    }
}

TEST_F(TypedPoint, FirstVertexInsideTheRootZoneAndNothingModeAddNothing)
{
    EXPECT_FALSE(enter({-8, 0}).added);   // nothing mode
    m_editor.setMode(EditMode::Damage);
    EXPECT_FALSE(enter({-3, 0}).added);   // inside the root zone
    EXPECT_TRUE(m_editor.linePoints.empty());
}

// The typed metres are the vertex, even with snapping on and off any pixel;
// the handle sits on the nearest pixel.
TEST_F(TypedPoint, VertexKeepsTheTypedMetres)
{
    m_settings.useSnap = true;
    m_settings.snapSize = 50;
    m_editor.setMode(EditMode::Damage);
    ASSERT_TRUE(enter({-8.0037, 1.2341}).added);
    EXPECT_EQ(m_editor.linePoints[0].x, -8.0037);
    EXPECT_EQ(m_editor.linePoints[0].y, 1.2341);
    const PixelPoint pixel = worldToScreen(mapping(), {-8.0037, 1.2341});
    EXPECT_EQ(m_editor.lineHandles[0], (PixelPoint{pixel.x - 3, pixel.y - 3}));
}

TEST_F(TypedPoint, CompletesLikeTheSameClicks)
{
    struct Case {
        const char* name;
        EditMode mode;
        std::vector<PointF> vertices;
    };
    const Case cases[] = {
        {"damage, two vertices", EditMode::Damage, {{-8, 2}, {8, 2}}},
        {"damage, through the root zone", EditMode::Damage, {{-8, 2}, {0, 3}, {8, 2}}},
        {"root zone", EditMode::RootZone, {{-8, 3}, {8, 3}}},
        {"damage, missing the root zone: failed cut", EditMode::Damage, {{-8, 7}, {8, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        resetEditor();
        m_editor.setMode(c.mode);
        LineCutResult clicked;
        for (const PointF& v : c.vertices)
            clicked = click(v.x, v.y);
        const TreeGeometry byClicks = m_drawing;

        SetUp();
        resetEditor();
        m_editor.setMode(c.mode);
        Entry typed;
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            // Vertices inside the root zone keep the line going.
            ASSERT_FALSE(typed.release.completed);
            typed = enter(c.vertices[i]);
            ASSERT_TRUE(typed.added);
        }
        EXPECT_TRUE(typed.release.completed);
        EXPECT_EQ(typed.release.completed, clicked.completed);
        EXPECT_EQ(typed.release.cutFailed, clicked.cutFailed);
        EXPECT_EQ(typed.release.rootToolEnabled, clicked.rootToolEnabled);
        EXPECT_TRUE(m_editor.linePoints.empty());
        EXPECT_EQ(m_drawing.rootCut, byClicks.rootCut);
        ASSERT_EQ(m_drawing.rootPolygon.size(), byClicks.rootPolygon.size());
        EXPECT_EQ(std::memcmp(m_drawing.rootPolygon.data(), byClicks.rootPolygon.data(),
                              byClicks.rootPolygon.size() * sizeof(PointF)), 0);
        ASSERT_EQ(m_drawing.damageAreas.size(), byClicks.damageAreas.size());
        for (std::size_t j = 0; j < byClicks.damageAreas.size(); ++j) {
            ASSERT_EQ(m_drawing.damageAreas[j].size(), byClicks.damageAreas[j].size());
            EXPECT_EQ(polygonArea(m_drawing.damageAreas[j]), polygonArea(byClicks.damageAreas[j]));
        }
    }
}

// The live figures ask which line a press at the pointer would complete.
TEST_F(TypedPoint, CompletionAtPointerOnlyWhereAPressCompletesADamageLine)
{
    PolygonF line;
    m_editor.setMode(EditMode::Damage);
    moveTo(-8, 2);
    EXPECT_FALSE(m_editor.completionAtPointer(m_drawing, line));   // no vertex yet
    click(-8, 2);
    moveTo(0, 3);
    EXPECT_FALSE(m_editor.completionAtPointer(m_drawing, line));   // inside: the line goes on
    moveTo(8, -2);
    EXPECT_FALSE(m_editor.completionAtPointer(m_drawing, line));   // through the trunk: refused
    moveTo(8, 2);
    ASSERT_TRUE(m_editor.completionAtPointer(m_drawing, line));
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].x, 8.0);
    EXPECT_EQ(line[1].y, 2.0);

    m_editor.setMode(EditMode::RootZone);
    click(-8, 2);
    moveTo(8, 2);
    EXPECT_FALSE(m_editor.completionAtPointer(m_drawing, line));
}

}  // namespace
