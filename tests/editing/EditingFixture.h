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
    TTreeGeometry drawing;
    TAppSettings settings;
    TPointerEditor editor;
    std::vector<std::string> traceLines;
    TTraceSink trace = [this](const std::string& line) { traceLines.push_back(line); };

    void SetUp() override
    {
        drawing.RadiusX1 = drawing.RadiusY1 = drawing.RadiusX2 = drawing.RadiusY2 = 5.0;
        drawing.RootOffset = 1.5;
        drawing.RadiusTrunk = 0.5;
        drawing.InitialPoints = 180;
        drawing.Margin = 1.25;
        drawing.PixelSize = 1.0;
        drawing.Zoom = 1.0;
        const TPictureSize size = PictureSize(drawing);
        SetOrigin(drawing, static_cast<int>(size.Width), static_cast<int>(size.Height));
        BuildTreeOutlines(drawing);
    }

    TPoint Pixel(double x, double y) const { return WorldToScreen(drawing, TPointDouble{x, y}); }

    TPointerEditor::TMoveResult MoveTo(double x, double y, bool shift = false)
    {
        return editor.MouseMove(drawing, settings, Pixel(x, y), shift);
    }

    // A whole click at a world point: move, press, release.
    TPointerEditor::TReleaseResult Click(double x, double y)
    {
        MoveTo(x, y);
        editor.MouseDown(drawing);
        return editor.MouseUp(drawing, trace);
    }
};
