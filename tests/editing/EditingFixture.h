#pragma once
// A round tree for the pointer tests: crown radius 5 m, root zone about
// 6.5 m, trunk 0.5 m, at 1 cm per pixel (100 pixels per metre). The picture
// is 1625 x 1625 pixels with the trunk centre at pixel (812, 812), so every
// world point with whole centimetres has an exact pixel.

#include "editing/PointerEditor.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EditingFixture : public ::testing::Test {
protected:
    TreeGeometry m_drawing;
    AppSettings m_settings;
    PointerEditor m_editor;
    std::vector<std::string> m_traceLines;
    TraceSink m_trace = [this](const std::string& line) { m_traceLines.push_back(line); };

    void SetUp() override
    {
        m_drawing.radiusX1 = m_drawing.radiusY1 = m_drawing.radiusX2 = m_drawing.radiusY2 = 5.0;
        m_drawing.rootOffset = 1.5;
        m_drawing.radiusTrunk = 0.5;
        m_drawing.initialPoints = 180;
        m_drawing.margin = 1.25;
        m_drawing.pixelSize = 1.0;
        m_drawing.zoom = 1.0;
        const PictureSize size = pictureSize(m_drawing);
        setOrigin(m_drawing, static_cast<int>(size.width), static_cast<int>(size.height));
        buildTreeOutlines(m_drawing);
    }

    PixelPoint pixel(double x, double y) const { return worldToScreen(m_drawing, PointF{x, y}); }

    PointerEditor::MoveResult moveTo(double x, double y, bool shift = false)
    {
        m_pointer = pixel(x, y);
        return m_editor.mouseMove(m_drawing, m_settings, m_pointer, shift);
    }

    // The left button pressed where the pointer was moved last.
    bool press() { return m_editor.mouseDown(m_drawing, m_pointer); }

    // A whole click at a world point: move, press, release.
    PointerEditor::ReleaseResult click(double x, double y)
    {
        moveTo(x, y);
        press();
        return m_editor.mouseUp(m_drawing, m_trace);
    }

    PixelPoint m_pointer; // where moveTo put the pointer
};
