#include "PointerEditor.h"

#include "geometry/DamageList.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double GetSnapValue(double v, int snapSize)
{
    const long long size = std::clamp(snapSize, 1, 100);
    // Whole centimetres: v rounded to two decimals (halves to even), times
    // 100. Rounding v / 0.01 directly keeps the value whole; multiplying the
    // rounded metres back by 100 could land just below it and lose a
    // centimetre when cut towards zero.
    const double c = RoundHalfEven(v / 0.01);
    const long long sign = c < 0 ? -1 : 1;
    const long long t = static_cast<long long>(c);
    const long long r = std::llabs(t % size);
    const long long adj = 2 * r >= size ? sign * size : 0;
    const long long q = (t / size) * size;
    return static_cast<double>(q + adj) / 100.0;
}

void TPointerEditor::SnapPoint(const TTreeGeometry& drawing, const TAppSettings& settings, TPointDouble& p)
{
    if (!settings.UseSnap)
        return;
    p.X = GetSnapValue(p.X, settings.SnapSize);
    p.Y = GetSnapValue(p.Y, settings.SnapSize);
    lastMousePoint = WorldToScreen(drawing, p);
}

// Keeps the pending segment horizontal or vertical, whichever is closer to
// the pointer's direction from the last vertex; a tie goes vertical. The
// constrained point is aligned with the vertex to the pixel.
void TPointerEditor::ConstrainToAxis(const TTreeGeometry& drawing, const TAppSettings& settings, TPointDouble& p)
{
    lastMousePoint = WorldToScreen(drawing, p);
    if (LinePoints.empty())
        return;
    const TPointDouble last = LinePoints.back();
    const double dx = p.X - last.X;
    const double dy = p.Y - last.Y;
    if (dx == 0.0 && dy == 0.0)
        return;
    const TPoint lastPixel = WorldToScreen(drawing, last);
    if (std::fabs(dx) > std::fabs(dy))
        lastMousePoint.Y = lastPixel.Y;
    else
        lastMousePoint.X = lastPixel.X;
    p = ScreenToWorld(drawing, lastMousePoint);
    SnapPoint(drawing, settings, p);
}

TPointerEditor::TMoveResult TPointerEditor::MouseMove(const TTreeGeometry& drawing, const TAppSettings& settings,
                                                      TPoint pixel, bool shift)
{
    lastMousePoint = pixel;
    TPointDouble p = ScreenToWorld(drawing, lastMousePoint);
    SnapPoint(drawing, settings, p);
    const TMoveResult status{lastMousePoint, p};

    lastMouseValid = true;
    Cursor = TCursorShape::Cross;
    if (EditMode == emNone) {
        Cursor = TCursorShape::Default;
        return status;
    }

    // A line starts outside the root zone.
    if (LinePoints.empty()) {
        Cursor = PointInPolygon(p, drawing.RootPolygon) ? TCursorShape::No : TCursorShape::Cross;
        return status;
    }

    // The tests judge the snapped point; the constraint comes after them.
    const TSegment s{LinePoints.back(), p};
    if (EditMode == emDamage) {
        Cursor = SegmentCrossesPolygon(s, -1, drawing.TrunkPolygon) ? TCursorShape::No : TCursorShape::Cross;
        if (Cursor == TCursorShape::Cross && SegmentCrossesPolyline(s, LinePoints))
            Cursor = TCursorShape::No;
        if (Cursor == TCursorShape::Cross && SegmentCrossesDamageAreas(s, drawing.DamageAreas))
            Cursor = TCursorShape::No;
        if (shift)
            ConstrainToAxis(drawing, settings, p);
        lastMouseValid = Cursor == TCursorShape::Cross;
    } else {
        if (SegmentCrossesPolygon(s, -1, drawing.TrunkPolygon)) {
            Cursor = TCursorShape::No;
        } else if (!PointInPolygon(p, drawing.CrownPolygon)) {
            // Outside the crown the first segment must enter the root zone.
            if (LinePoints.size() == 1)
                Cursor = SegmentCrossesPolygon(s, -1, drawing.RootPolygon) ? TCursorShape::Cross : TCursorShape::No;
            else
                Cursor = TCursorShape::Cross;
        }
        if (Cursor == TCursorShape::Cross && SegmentCrossesPolyline(s, LinePoints))
            Cursor = TCursorShape::No;
        lastMouseValid = Cursor == TCursorShape::Cross;
        if (shift)
            ConstrainToAxis(drawing, settings, p);
    }
    return status;
}

TPointerEditor::TMoveResult TPointerEditor::ShiftPressed(const TTreeGeometry& drawing, const TAppSettings& settings)
{
    return MouseMove(drawing, settings, lastMousePoint, true);
}

bool TPointerEditor::MouseDown(const TTreeGeometry& drawing)
{
    SetPoint = false;
    if (EditMode == emNone) {
        Cursor = TCursorShape::Default;
        return false;
    }
    SetPoint = Cursor == TCursorShape::Cross;
    if (!SetPoint)
        return false;
    if (LinePoints.empty())
        lineMode = EditMode;
    const int half = HandleSize / 2;
    LineHandles.push_back(TPoint{lastMousePoint.X - half, lastMousePoint.Y - half});
    LinePoints.push_back(ScreenToWorld(drawing, lastMousePoint));
    return true;
}

TPointerEditor::TReleaseResult TPointerEditor::MouseUp(TTreeGeometry& drawing, const TTraceSink& trace)
{
    TReleaseResult result;
    const TPointDouble p = ScreenToWorld(drawing, lastMousePoint);
    result.RootToolEnabled = drawing.ActiveDamage == -1;
    if (!SetPoint)
        return result;
    // A line is complete when a vertex other than the first lies outside the
    // root zone.
    if (LinePoints.size() < 2 || PointInPolygon(p, drawing.RootPolygon))
        return result;

    if (EditMode == emRootZone) {
        result.Completed = true;
        result.CutFailed = !CutRootZone(drawing, LinePoints, drawing.RootPolygon, trace);
        // Even a failed cut marks the root zone as the user's own.
        drawing.RootCut = true;
        SetPoint = false;
        CleanUpLineHandles();
    } else if (EditMode == emDamage) {
        result.Completed = true;
        AppendDamageSlot(drawing);
        result.CutFailed = !CutDamageArea(drawing, LinePoints, drawing.RootPolygon, trace);
        SetPoint = false;
        CleanUpLineHandles();
        // A failed cut leaves an empty slot, which the check removes when
        // another area exists.
        CheckDamageContainment(drawing, trace);
    }
    result.RootToolEnabled = drawing.ActiveDamage == -1;
    return result;
}

void TPointerEditor::MouseLeave(int screenWidth, int screenHeight)
{
    Cursor = TCursorShape::Default;
    // Far outside every picture: the renderer leaves out the cross and the
    // pending segment.
    lastMousePoint = TPoint{2 * screenWidth, 2 * screenHeight};
}

void TPointerEditor::SetMode(TEditMode mode)
{
    EditMode = mode;
    // "Nothing" keeps a line under construction visible until another mode
    // is chosen.
    if (mode != emNone)
        CleanUpLineHandles();
}

bool TPointerEditor::Escape()
{
    if (EditMode == emNone)
        return false;
    CleanUpLineHandles();
    return true;
}

void TPointerEditor::DragHandle(int index, TPoint centre, int pictureWidth, int pictureHeight)
{
    if (index < 0 || static_cast<std::size_t>(index) >= LineHandles.size())
        return;
    const int half = HandleSize / 2;
    TPoint& handle = LineHandles[static_cast<std::size_t>(index)];
    handle.X = centre.X - half;
    handle.Y = centre.Y - half;
    // Applied in this order, so a picture narrower than 3 pixels ends at
    // width - 3.
    if (handle.X < 0)
        handle.X = 0;
    if (handle.X > pictureWidth - 3)
        handle.X = pictureWidth - 3;
    if (handle.Y < 0)
        handle.Y = 0;
    if (handle.Y > pictureHeight - 3)
        handle.Y = pictureHeight - 3;
}

void TPointerEditor::CleanUpLineHandles()
{
    LineHandles.clear();
    LinePoints.clear();
    isDown = false;
    lineMode = emNone;
}

bool TPointerEditor::HandlesDraggable() const
{
    return lineMode == emDamage && !LineHandles.empty();
}

void TPointerEditor::HandleMouseDown(bool leftButton)
{
    isDown = leftButton && HandlesDraggable();
}

void TPointerEditor::HandleMouseUp()
{
    isDown = false;
}

bool TPointerEditor::HandleMouseMove(int index, TPoint posInHandle, int pictureWidth, int pictureHeight)
{
    if (!isDown || index < 0 || static_cast<std::size_t>(index) >= LineHandles.size())
        return false;
    const TPoint handle = LineHandles[static_cast<std::size_t>(index)];
    DragHandle(index, TPoint{handle.X + posInHandle.X, handle.Y + posInHandle.Y}, pictureWidth, pictureHeight);
    return true;
}

TPointArray TPointerEditor::HandleCentres() const
{
    const int half = HandleSize / 2;
    TPointArray centres;
    centres.reserve(LineHandles.size());
    for (const TPoint& h : LineHandles)
        centres.push_back(TPoint{h.X + half, h.Y + half});
    return centres;
}

bool TPointerEditor::DeleteLastDamageArea(TTreeGeometry& drawing) const
{
    if (DamageMenuEnabled(EditMode, drawing))
        ::DeleteLastDamageArea(drawing);
    return drawing.ActiveDamage == -1;
}

bool TPointerEditor::DeleteAllDamageAreas(TTreeGeometry& drawing) const
{
    if (DamageMenuEnabled(EditMode, drawing))
        ::DeleteAllDamageAreas(drawing);
    return drawing.ActiveDamage == -1;
}

bool DamageMenuEnabled(TEditMode mode, const TTreeGeometry& drawing)
{
    return mode == emDamage && drawing.ActiveDamage != -1;
}
