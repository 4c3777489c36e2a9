#pragma once
// A round tree for the pointer tests: crown radius 5 m, root zone about
// 6.5 m, trunk 0.5 m, at 1 cm per pixel (100 pixels per metre). The picture
// is 1625 x 1625 pixels with the trunk centre at pixel (812, 812), so every
// world point with whole centimetres has an exact pixel.
//
// The tools only decide; a completed line is carried out here as the
// document carries it out (LineCuts.h), so that a case can follow a line to
// its cut.

#include "editing/PointerEditor.h"
#include "geometry/DamageList.h"
#include "geometry/LineCuts.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class EditingFixture : public ::testing::Test {
protected:
    TreeGeometry m_drawing;
    AppSettings m_settings;
    PointerEditor m_editor;
    PictureView m_view;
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
        const PictureSize size = pictureSize(m_drawing, m_view.zoom);
        setOrigin(m_view, static_cast<int>(size.width), static_cast<int>(size.height));
        buildTreeOutlines(m_drawing);
        m_editor.mapping = mapping();
    }

    // The picture the pointer moves over, as the window's view maps it.
    ScreenMapping mapping() const { return screenMappingOf(m_drawing, m_view); }
    // A fresh editor over the same picture.
    void resetEditor()
    {
        m_editor = PointerEditor();
        m_editor.mapping = mapping();
    }

    PixelPoint pixel(double x, double y) const { return worldToScreen(mapping(), PointF{x, y}); }

    PointerEditor::MoveResult moveTo(double x, double y, bool shift = false)
    {
        m_pointer = pixel(x, y);
        return moveToPixel(m_pointer, shift);
    }

    // The pointer at a picture pixel, handed over as the window hands it:
    // the world point under it.
    PointerEditor::MoveResult moveToPixel(PixelPoint p, bool shift = false)
    {
        return m_editor.mouseMove(m_drawing, m_settings, screenToWorld(mapping(), p), shift);
    }

    // A line the tools completed, carried out on the drawing; not completed
    // (and nothing changed) without one.
    LineCutResult carryOut(const std::optional<CompletedLine>& line)
    {
        if (!line) {
            LineCutResult result;
            result.rootToolEnabled = m_drawing.activeDamage == -1;
            return result;
        }
        return line->mode == EditMode::RootZone ? trimRootZoneAlong(m_drawing, line->line, line->keepArea, m_trace)
                                                : cutDamageAreaAlong(m_drawing, line->line, m_trace);
    }

    // The left button released, and Enter.
    LineCutResult release() { return carryOut(m_editor.mouseUp(m_drawing)); }
    LineCutResult finish() { return carryOut(m_editor.completeLine(m_drawing)); }

    // A typed vertex, and what it completed carried out.
    struct Entry {
        bool added = false;
        PointRefusal refusal = PointRefusal::None;
        LineCutResult release;
    };
    Entry enter(PointF p)
    {
        const PointerEditor::EntryResult entry = m_editor.enterPoint(m_drawing, p);
        return Entry{entry.added, entry.refusal, carryOut(entry.completed)};
    }

    // The left button pressed where the pointer was moved last.
    bool press() { return m_editor.mouseDown(m_drawing, m_pointer); }

    // The picture's context menu entries as the window runs them: nothing
    // unless they are enabled. Both give the root tool's enabling.
    bool deleteLastDamageArea()
    {
        if (damageMenuEnabled(m_editor.editMode, m_drawing))
            ::deleteLastDamageArea(m_drawing);
        return m_drawing.activeDamage == -1;
    }
    bool deleteAllDamageAreas()
    {
        if (damageMenuEnabled(m_editor.editMode, m_drawing))
            ::deleteAllDamageAreas(m_drawing);
        return m_drawing.activeDamage == -1;
    }

    // A whole click at a world point: move, press, release.
    LineCutResult click(double x, double y)
    {
        moveTo(x, y);
        press();
        return release();
    }

    PixelPoint m_pointer; // where moveTo put the pointer
};
