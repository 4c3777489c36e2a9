#include "PointerEditor.h"

#include "geometry/ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

ToolContext toolContextOf(const TreeGeometry& drawing, const ScreenMapping& mapping)
{
    return ToolContext{drawing.rootPolygon, drawing.crownPolygon, drawing.trunkPolygon,
                       drawing.damageAreas, drawing.damageBoxes,  mapping};
}

ToolContext toolContextOf(const TreeGeometry& drawing, const ScreenMapping& mapping, const AppSettings& settings)
{
    ToolContext context = toolContextOf(drawing, mapping);
    context.useSnap = settings.useSnap;
    context.snapSize = settings.snapSize;
    return context;
}

PixelPolygon snapRasterNear(const TreeGeometry&, const ScreenMapping& mapping, const AppSettings& settings,
                            PixelPoint pixel, int reach, int minimumSpacing)
{
    if (!settings.useSnap || !(mapping.pixelSize > 0.0) || !(mapping.zoom > 0.0))
        return {};
    const int size = std::clamp(settings.snapSize, 1, 100);
    const double spacing = size * mapping.zoom / mapping.pixelSize;   // pixels between raster points
    if (!std::isfinite(spacing) || spacing < minimumSpacing)
        return {};
    const int steps = std::clamp(static_cast<int>(reach / spacing), 2, 6);
    const PointF pointer = screenToWorld(mapping, pixel);
    // In whole centimetres, so that each point is the very value a snapped
    // position has there and lands on the same pixel.
    const long long centreX = std::llround(getSnapValue(pointer.x, size) * 100.0);
    const long long centreY = std::llround(getSnapValue(pointer.y, size) * 100.0);
    PixelPolygon points;
    points.reserve(static_cast<std::size_t>((2 * steps + 1) * (2 * steps + 1)));
    for (int j = steps; j >= -steps; --j)
        for (int i = -steps; i <= steps; ++i)
            points.push_back(worldToScreen(mapping, PointF{static_cast<double>(centreX + i * size) / 100.0,
                                                           static_cast<double>(centreY + j * size) / 100.0}));
    return points;
}

const EditTool& PointerEditor::tool(EditMode mode) const
{
    switch (mode) {
    case EditMode::RootZone:
        return m_rootZoneTool;
    case EditMode::Damage:
        return m_damageTool;
    case EditMode::None:
        break;
    }
    return m_noEditTool;
}

const EditTool& PointerEditor::currentTool()
{
    m_rootZoneTool.keepArea = keepAreaOnTrim;
    return tool(editMode);
}

PointerEditor::MoveResult PointerEditor::mouseMove(const TreeGeometry& drawing, const AppSettings& settings,
                                                   PointF world, bool shift)
{
    return currentTool().pointerMoved(toolContextOf(drawing, mapping, settings), *this, world, shift);
}

PointerEditor::MoveResult PointerEditor::shiftPressed(const TreeGeometry& drawing, const AppSettings& settings)
{
    return mouseMove(drawing, settings, screenToWorld(mapping, lastMousePoint), true);
}

bool PointerEditor::mouseDown(const TreeGeometry& drawing, PixelPoint pressed)
{
    return currentTool().pressed(toolContextOf(drawing, mapping), *this, pressed);
}

std::optional<CompletedLine> PointerEditor::mouseUp(const TreeGeometry& drawing)
{
    return currentTool().released(toolContextOf(drawing, mapping), *this);
}

std::optional<CompletedLine> PointerEditor::completeLine(const TreeGeometry& drawing)
{
    return currentTool().finishRequested(toolContextOf(drawing, mapping), *this);
}

PointerEditor::EntryResult PointerEditor::enterPoint(const TreeGeometry& drawing, PointF p)
{
    return currentTool().pointEntered(toolContextOf(drawing, mapping), *this, p);
}

bool PointerEditor::completionAtPointer(const TreeGeometry& drawing, PolygonF& line) const
{
    std::optional<PolygonF> completion = tool(editMode).completionAtPointer(toolContextOf(drawing, mapping), *this);
    if (!completion)
        return false;
    line = std::move(*completion);
    return true;
}

void PointerEditor::mouseLeave(int screenWidth, int screenHeight)
{
    cursor = CursorShape::Default;
    refusal = PointRefusal::None;
    // Far outside every picture: the renderer leaves out the cross and the
    // pending segment.
    lastMousePoint = PixelPoint{2 * screenWidth, 2 * screenHeight};
}

void PointerEditor::setMode(EditMode mode)
{
    editMode = mode;
    // "Nothing" keeps a line under construction visible until another mode
    // is chosen.
    if (mode != EditMode::None)
        discardLine();
}

bool PointerEditor::escape()
{
    return currentTool().cancelRequested(*this);
}

void PointerEditor::dragHandle(int index, PixelPoint centre, int pictureWidth, int pictureHeight)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lineHandles.size())
        return;
    const int half = handleSize / 2;
    PixelPoint& handle = lineHandles[static_cast<std::size_t>(index)];
    handle.x = centre.x - half;
    handle.y = centre.y - half;
    // Applied in this order, so a picture narrower than 3 pixels ends at
    // width - 3.
    if (handle.x < 0)
        handle.x = 0;
    if (handle.x > pictureWidth - 3)
        handle.x = pictureWidth - 3;
    if (handle.y < 0)
        handle.y = 0;
    if (handle.y > pictureHeight - 3)
        handle.y = pictureHeight - 3;
}

bool PointerEditor::handlesDraggable() const
{
    return tool(lineMode).dragsHandles() && !lineHandles.empty();
}

void PointerEditor::handleMouseDown(bool leftButton)
{
    isDown = leftButton && handlesDraggable();
}

void PointerEditor::handleMouseUp()
{
    isDown = false;
}

bool PointerEditor::handleMouseMove(int index, PixelPoint posInHandle, int pictureWidth, int pictureHeight)
{
    if (!isDown || index < 0 || static_cast<std::size_t>(index) >= lineHandles.size())
        return false;
    const PixelPoint handle = lineHandles[static_cast<std::size_t>(index)];
    dragHandle(index, PixelPoint{handle.x + posInHandle.x, handle.y + posInHandle.y}, pictureWidth, pictureHeight);
    return true;
}

PixelPolygon PointerEditor::handleCentres() const
{
    const int half = handleSize / 2;
    PixelPolygon centres;
    centres.reserve(lineHandles.size());
    for (const PixelPoint& h : lineHandles)
        centres.push_back(PixelPoint{h.x + half, h.y + half});
    return centres;
}

bool damageMenuEnabled(EditMode mode, const TreeGeometry& drawing)
{
    return mode == EditMode::Damage && drawing.activeDamage != -1;
}
