#include "PointerEditor.h"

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
    const long long sign = c < 0 ? -1 : 1;
    const long long t = static_cast<long long>(c);
    const long long r = std::llabs(t % size);
    const long long adj = 2 * r >= size ? sign * size : 0;
    const long long q = (t / size) * size;
    return static_cast<double>(q + adj) / 100.0;
}

void TPointerEditor::snapPoint(const TTreeGeometry& drawing, const TAppSettings& settings, TPointDouble& p)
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
void TPointerEditor::constrainToAxis(const TTreeGeometry& drawing, const TAppSettings& settings, TPointDouble& p)
{
    lastMousePoint = worldToScreen(drawing, p);
    if (linePoints.empty())
        return;
    const TPointDouble last = linePoints.back();
    const double dx = p.x - last.x;
    const double dy = p.y - last.y;
    if (dx == 0.0 && dy == 0.0)
        return;
    const TPoint lastPixel = worldToScreen(drawing, last);
    if (std::fabs(dx) > std::fabs(dy))
        lastMousePoint.y = lastPixel.y;
    else
        lastMousePoint.x = lastPixel.x;
    p = screenToWorld(drawing, lastMousePoint);
    snapPoint(drawing, settings, p);
}

TPointerEditor::TMoveResult TPointerEditor::mouseMove(const TTreeGeometry& drawing, const TAppSettings& settings,
                                                      TPoint pixel, bool shift)
{
    lastMousePoint = pixel;
    TPointDouble p = screenToWorld(drawing, lastMousePoint);
    snapPoint(drawing, settings, p);
    const TMoveResult status{lastMousePoint, p};

    lastMouseValid = true;
    cursor = TCursorShape::Cross;
    if (editMode == emNone) {
        cursor = TCursorShape::Default;
        return status;
    }

    // A line starts outside the root zone.
    if (linePoints.empty()) {
        cursor = pointInPolygon(p, drawing.rootPolygon) ? TCursorShape::No : TCursorShape::Cross;
        return status;
    }

    // The tests judge the snapped point; the constraint comes after them.
    const TSegment s{linePoints.back(), p};
    if (editMode == emDamage) {
        cursor = segmentCrossesPolygon(s, -1, drawing.trunkPolygon) ? TCursorShape::No : TCursorShape::Cross;
        if (cursor == TCursorShape::Cross && segmentCrossesPolyline(s, linePoints))
            cursor = TCursorShape::No;
        if (cursor == TCursorShape::Cross && segmentCrossesDamageAreas(s, drawing.damageAreas))
            cursor = TCursorShape::No;
        if (shift)
            constrainToAxis(drawing, settings, p);
        lastMouseValid = cursor == TCursorShape::Cross;
    } else {
        if (segmentCrossesPolygon(s, -1, drawing.trunkPolygon)) {
            cursor = TCursorShape::No;
        } else if (!pointInPolygon(p, drawing.crownPolygon)) {
            // Outside the crown the first segment must enter the root zone.
            if (linePoints.size() == 1)
                cursor = segmentCrossesPolygon(s, -1, drawing.rootPolygon) ? TCursorShape::Cross : TCursorShape::No;
            else
                cursor = TCursorShape::Cross;
        }
        if (cursor == TCursorShape::Cross && segmentCrossesPolyline(s, linePoints))
            cursor = TCursorShape::No;
        lastMouseValid = cursor == TCursorShape::Cross;
        if (shift)
            constrainToAxis(drawing, settings, p);
    }
    return status;
}

TPointerEditor::TMoveResult TPointerEditor::shiftPressed(const TTreeGeometry& drawing, const TAppSettings& settings)
{
    return mouseMove(drawing, settings, lastMousePoint, true);
}

bool TPointerEditor::mouseDown(const TTreeGeometry& drawing)
{
    setPoint = false;
    if (editMode == emNone) {
        cursor = TCursorShape::Default;
        return false;
    }
    setPoint = cursor == TCursorShape::Cross;
    if (!setPoint)
        return false;
    if (linePoints.empty())
        m_lineMode = editMode;
    const int half = handleSize / 2;
    lineHandles.push_back(TPoint{lastMousePoint.x - half, lastMousePoint.y - half});
    linePoints.push_back(screenToWorld(drawing, lastMousePoint));
    return true;
}

TPointerEditor::TReleaseResult TPointerEditor::mouseUp(TTreeGeometry& drawing, const TTraceSink& trace)
{
    TReleaseResult result;
    const TPointDouble p = screenToWorld(drawing, lastMousePoint);
    result.rootToolEnabled = drawing.activeDamage == -1;
    if (!setPoint)
        return result;
    // A line is complete when a vertex other than the first lies outside the
    // root zone.
    if (linePoints.size() < 2 || pointInPolygon(p, drawing.rootPolygon))
        return result;

    if (editMode == emRootZone) {
        result.completed = true;
        result.cutFailed = !cutRootZone(drawing, linePoints, drawing.rootPolygon, trace);
        // Even a failed cut marks the root zone as the user's own.
        drawing.rootCut = true;
        setPoint = false;
        cleanUpLineHandles();
    } else if (editMode == emDamage) {
        result.completed = true;
        appendDamageSlot(drawing);
        result.cutFailed = !cutDamageArea(drawing, linePoints, drawing.rootPolygon, trace);
        setPoint = false;
        cleanUpLineHandles();
        // A failed cut leaves an empty slot, which the check removes when
        // another area exists.
        checkDamageContainment(drawing, trace);
    }
    result.rootToolEnabled = drawing.activeDamage == -1;
    return result;
}

void TPointerEditor::mouseLeave(int screenWidth, int screenHeight)
{
    cursor = TCursorShape::Default;
    // Far outside every picture: the renderer leaves out the cross and the
    // pending segment.
    lastMousePoint = TPoint{2 * screenWidth, 2 * screenHeight};
}

void TPointerEditor::setMode(TEditMode mode)
{
    editMode = mode;
    // "Nothing" keeps a line under construction visible until another mode
    // is chosen.
    if (mode != emNone)
        cleanUpLineHandles();
}

bool TPointerEditor::escape()
{
    if (editMode == emNone)
        return false;
    cleanUpLineHandles();
    return true;
}

void TPointerEditor::dragHandle(int index, TPoint centre, int pictureWidth, int pictureHeight)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lineHandles.size())
        return;
    const int half = handleSize / 2;
    TPoint& handle = lineHandles[static_cast<std::size_t>(index)];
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

void TPointerEditor::cleanUpLineHandles()
{
    lineHandles.clear();
    linePoints.clear();
    isDown = false;
    m_lineMode = emNone;
}

bool TPointerEditor::handlesDraggable() const
{
    return m_lineMode == emDamage && !lineHandles.empty();
}

void TPointerEditor::handleMouseDown(bool leftButton)
{
    isDown = leftButton && handlesDraggable();
}

void TPointerEditor::handleMouseUp()
{
    isDown = false;
}

bool TPointerEditor::handleMouseMove(int index, TPoint posInHandle, int pictureWidth, int pictureHeight)
{
    if (!isDown || index < 0 || static_cast<std::size_t>(index) >= lineHandles.size())
        return false;
    const TPoint handle = lineHandles[static_cast<std::size_t>(index)];
    dragHandle(index, TPoint{handle.x + posInHandle.x, handle.y + posInHandle.y}, pictureWidth, pictureHeight);
    return true;
}

TPointArray TPointerEditor::handleCentres() const
{
    const int half = handleSize / 2;
    TPointArray centres;
    centres.reserve(lineHandles.size());
    for (const TPoint& h : lineHandles)
        centres.push_back(TPoint{h.x + half, h.y + half});
    return centres;
}

bool TPointerEditor::deleteLastDamageArea(TTreeGeometry& drawing) const
{
    if (damageMenuEnabled(editMode, drawing))
        ::deleteLastDamageArea(drawing);
    return drawing.activeDamage == -1;
}

bool TPointerEditor::deleteAllDamageAreas(TTreeGeometry& drawing) const
{
    if (damageMenuEnabled(editMode, drawing))
        ::deleteAllDamageAreas(drawing);
    return drawing.activeDamage == -1;
}

bool damageMenuEnabled(TEditMode mode, const TTreeGeometry& drawing)
{
    return mode == emDamage && drawing.activeDamage != -1;
}
