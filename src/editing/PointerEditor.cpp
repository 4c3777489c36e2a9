#include "PointerEditor.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double getSnapValue(double v, int snapSize)
{
    const long long size = std::clamp(snapSize, 1, 100);
    // Whole centimetres: v rounded to two decimals (halves to even), times
    // 100. Rounding v / 0.01 directly keeps the value whole; multiplying the
    // rounded metres back by 100 could land just below it and lose a
    // centimetre when cut towards zero.
    const double c = roundHalfEven(v / 0.01);
    // Beyond 2^53 centimetres every double is a whole number of them, and
    // beyond 2^63 it has no long long: such a point (far off a picture of an
    // absurd scale) stays as it is.
    if (!(std::fabs(c) < 0x1p53))
        return v;
    const long long sign = c < 0 ? -1 : 1;
    const long long t = static_cast<long long>(c);
    const long long r = std::llabs(t % size);
    const long long adj = 2 * r >= size ? sign * size : 0;
    const long long q = (t / size) * size;
    return static_cast<double>(q + adj) / 100.0;
}

PixelPolygon snapRasterNear(const TreeGeometry& drawing, const AppSettings& settings, PixelPoint pixel, int reach,
                            int minimumSpacing)
{
    if (!settings.useSnap || !(drawing.pixelSize > 0.0) || !(drawing.zoom > 0.0))
        return {};
    const int size = std::clamp(settings.snapSize, 1, 100);
    const double spacing = size * drawing.zoom / drawing.pixelSize;   // pixels between raster points
    if (!std::isfinite(spacing) || spacing < minimumSpacing)
        return {};
    const int steps = std::clamp(static_cast<int>(reach / spacing), 2, 6);
    const PointF pointer = screenToWorld(drawing, pixel);
    // In whole centimetres, so that each point is the very value a snapped
    // position has there and lands on the same pixel.
    const long long centreX = std::llround(getSnapValue(pointer.x, size) * 100.0);
    const long long centreY = std::llround(getSnapValue(pointer.y, size) * 100.0);
    PixelPolygon points;
    points.reserve(static_cast<std::size_t>((2 * steps + 1) * (2 * steps + 1)));
    for (int j = steps; j >= -steps; --j)
        for (int i = -steps; i <= steps; ++i)
            points.push_back(worldToScreen(drawing, PointF{static_cast<double>(centreX + i * size) / 100.0,
                                                           static_cast<double>(centreY + j * size) / 100.0}));
    return points;
}

void PointerEditor::snapPoint(const TreeGeometry& drawing, const AppSettings& settings, PointF& p)
{
    if (!settings.useSnap)
        return;
    p.x = getSnapValue(p.x, settings.snapSize);
    p.y = getSnapValue(p.y, settings.snapSize);
    lastMousePoint = worldToScreen(drawing, p);
}

// Keeps the pending segment horizontal or vertical, whichever is closer to
// the pointer's direction from the last vertex; a tie goes vertical. The
// constrained point is aligned with the vertex to the pixel.
void PointerEditor::constrainToAxis(const TreeGeometry& drawing, const AppSettings& settings, PointF& p)
{
    lastMousePoint = worldToScreen(drawing, p);
    if (linePoints.empty())
        return;
    const PointF last = linePoints.back();
    const double dx = p.x - last.x;
    const double dy = p.y - last.y;
    if (dx == 0.0 && dy == 0.0)
        return;
    const PixelPoint lastPixel = worldToScreen(drawing, last);
    if (std::fabs(dx) > std::fabs(dy))
        lastMousePoint.y = lastPixel.y;
    else
        lastMousePoint.x = lastPixel.x;
    p = screenToWorld(drawing, lastMousePoint);
    snapPoint(drawing, settings, p);
}

PointRefusal PointerEditor::judge(const TreeGeometry& drawing, PointF p) const
{
    if (editMode == EditMode::None)
        return PointRefusal::NotEditing;

    // A line starts outside the root zone.
    if (linePoints.empty())
        return pointInPolygon(p, drawing.rootPolygon) ? PointRefusal::StartsInRootZone : PointRefusal::None;

    const Segment s{linePoints.back(), p};
    if (segmentCrossesPolygon(s, -1, drawing.trunkPolygon))
        return PointRefusal::CrossesTrunk;
    if (editMode == EditMode::RootZone && linePoints.size() == 1 && !pointInPolygon(p, drawing.crownPolygon)
        && !segmentCrossesPolygon(s, -1, drawing.rootPolygon)) {
        // Outside the crown the first segment must enter the root zone.
        return PointRefusal::MissesRootZone;
    }
    if (segmentCrossesPolyline(s, linePoints))
        return PointRefusal::CrossesLine;
    if (editMode == EditMode::Damage && segmentCrossesDamageAreas(s, drawing.damageAreas, drawing.damageBoxes))
        return PointRefusal::CrossesDamageArea;
    return PointRefusal::None;
}

void PointerEditor::applyJudgement(PointRefusal judgement)
{
    if (judgement == PointRefusal::NotEditing) {
        cursor = CursorShape::Default;
        refusal = PointRefusal::None;   // nothing is drawn, so nothing is refused
        return;
    }
    cursor = judgement == PointRefusal::None ? CursorShape::Cross : CursorShape::No;
    refusal = judgement;
}

PointerEditor::MoveResult PointerEditor::mouseMove(const TreeGeometry& drawing, const AppSettings& settings,
                                                      PixelPoint pixel, bool shift)
{
    lastMousePoint = pixel;
    PointF p = screenToWorld(drawing, lastMousePoint);
    snapPoint(drawing, settings, p);
    const MoveResult status{lastMousePoint, p};

    lastMouseValid = true;
    // The tests judge the snapped point; the constraint comes after them.
    applyJudgement(judge(drawing, p));
    if (editMode == EditMode::None || linePoints.empty())
        return status;   // before the first vertex the pending segment is never red
    if (shift) {
        constrainToAxis(drawing, settings, p);
        // The vertex goes to the constrained point, so its segment must pass
        // the tests as well: held on the axis, a segment judged free could
        // cross the line itself, and the cut would then be taken from a
        // self-crossing outline (an area larger than the root zone).
        if (cursor == CursorShape::Cross)
            applyJudgement(judge(drawing, p));
    }
    lastMouseValid = cursor == CursorShape::Cross;
    return status;
}

PointerEditor::MoveResult PointerEditor::shiftPressed(const TreeGeometry& drawing, const AppSettings& settings)
{
    return mouseMove(drawing, settings, lastMousePoint, true);
}

bool PointerEditor::mouseDown(const TreeGeometry& drawing, PixelPoint pressed)
{
    setPoint = false;
    if (editMode == EditMode::None) {
        cursor = CursorShape::Default;
        return false;
    }
    // Handles that cannot be dragged let the pointer through to the picture;
    // a press on one would put a second vertex on top of the first.
    if (onHandle(pressed))
        return false;
    setPoint = cursor == CursorShape::Cross;
    if (!setPoint)
        return false;
    if (linePoints.empty())
        m_lineMode = editMode;
    const int half = handleSize / 2;
    lineHandles.push_back(PixelPoint{lastMousePoint.x - half, lastMousePoint.y - half});
    linePoints.push_back(screenToWorld(drawing, lastMousePoint));
    return true;
}

PointerEditor::ReleaseResult PointerEditor::mouseUp(TreeGeometry& drawing, const TraceSink& trace)
{
    if (!setPoint) {
        ReleaseResult result;
        result.rootToolEnabled = drawing.activeDamage == -1;
        return result;
    }
    return completeAt(drawing, screenToWorld(drawing, lastMousePoint), trace);
}

PointerEditor::ReleaseResult PointerEditor::completeAt(TreeGeometry& drawing, PointF p, const TraceSink& trace)
{
    ReleaseResult result;
    result.rootToolEnabled = drawing.activeDamage == -1;
    // A line is complete when a vertex other than the first lies outside the
    // root zone.
    if (linePoints.size() < 2 || pointInPolygon(p, drawing.rootPolygon))
        return result;

    if (editMode == EditMode::RootZone) {
        result.completed = true;
        // Trim and enlargement in one completion, so that the window's one
        // step for a completed line undoes both.
        if (keepAreaOnTrim) {
            result.cutFailed = !cutRootZoneKeepingArea(drawing, linePoints, trace, &result.keptArea);
            result.areaKept = !result.cutFailed && result.keptArea.reached;
        } else {
            result.cutFailed = !trimRootZone(drawing, linePoints, trace);
        }
        // Even a failed cut marks the root zone as the user's own.
        drawing.rootCut = true;
        setPoint = false;
        discardLine();
    } else if (editMode == EditMode::Damage) {
        result.completed = true;
        appendDamageSlot(drawing);
        result.cutFailed = !cutDamageArea(drawing, linePoints, drawing.rootPolygon, trace);
        setPoint = false;
        discardLine();
        // A failed cut leaves an empty slot, which the check removes when
        // another area exists.
        checkDamageContainment(drawing, trace);
    }
    result.rootToolEnabled = drawing.activeDamage == -1;
    return result;
}

PointerEditor::ReleaseResult PointerEditor::completeLine(TreeGeometry& drawing, const TraceSink& trace)
{
    if (linePoints.empty()) {
        ReleaseResult result;
        result.rootToolEnabled = drawing.activeDamage == -1;
        return result;
    }
    // In EditMode::None the rule finds nothing to cut.
    return completeAt(drawing, linePoints.back(), trace);
}

PointerEditor::EntryResult PointerEditor::enterPoint(TreeGeometry& drawing, PointF p, const TraceSink& trace)
{
    EntryResult result;
    result.release.rootToolEnabled = drawing.activeDamage == -1;
    result.refusal = judge(drawing, p);
    if (result.refusal != PointRefusal::None)
        return result;
    if (linePoints.empty())
        m_lineMode = editMode;
    const int half = handleSize / 2;
    const PixelPoint pixel = worldToScreen(drawing, p);
    lineHandles.push_back(PixelPoint{pixel.x - half, pixel.y - half});
    linePoints.push_back(p);
    result.added = true;
    result.release = completeAt(drawing, p, trace);
    return result;
}

bool PointerEditor::completionAtPointer(const TreeGeometry& drawing, PolygonF& line) const
{
    if (editMode != EditMode::Damage || cursor != CursorShape::Cross || linePoints.empty())
        return false;
    const PointF vertex = screenToWorld(drawing, lastMousePoint);
    if (pointInPolygon(vertex, drawing.rootPolygon))
        return false;
    line = linePoints;
    line.push_back(vertex);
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
    if (editMode == EditMode::None)
        return false;
    discardLine();
    return true;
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

void PointerEditor::discardLine()
{
    lineHandles.clear();
    linePoints.clear();
    isDown = false;
    m_lineMode = EditMode::None;
}

bool PointerEditor::handlesDraggable() const
{
    return m_lineMode == EditMode::Damage && !lineHandles.empty();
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

bool PointerEditor::onHandle(PixelPoint p) const
{
    return std::any_of(lineHandles.begin(), lineHandles.end(), [p](PixelPoint h) {
        return p.x >= h.x && p.x < h.x + handleSize && p.y >= h.y && p.y < h.y + handleSize;
    });
}

bool PointerEditor::deleteLastDamageArea(TreeGeometry& drawing) const
{
    if (damageMenuEnabled(editMode, drawing))
        ::deleteLastDamageArea(drawing);
    return drawing.activeDamage == -1;
}

bool PointerEditor::deleteAllDamageAreas(TreeGeometry& drawing) const
{
    if (damageMenuEnabled(editMode, drawing))
        ::deleteAllDamageAreas(drawing);
    return drawing.activeDamage == -1;
}

bool damageMenuEnabled(EditMode mode, const TreeGeometry& drawing)
{
    return mode == EditMode::Damage && drawing.activeDamage != -1;
}
