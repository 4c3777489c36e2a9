#include "EditTool.h"

#include "geometry/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ToolState::discardLine()
{
    lineHandles.clear();
    linePoints.clear();
    isDown = false;
    lineMode = EditMode::None;
}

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

bool onLineHandle(const ToolState& state, PixelPoint p)
{
    constexpr int size = ToolState::handleSize;
    return std::any_of(state.lineHandles.begin(), state.lineHandles.end(), [p](PixelPoint h) {
        return p.x >= h.x && p.x < h.x + size && p.y >= h.y && p.y < h.y + size;
    });
}

EditTool::Status EditTool::status(const ToolState& state) const
{
    return state.linePoints.empty() ? Status::FirstVertex : Status::NextVertex;
}

void EditTool::snapPoint(const ToolContext& context, ToolState& state, PointF& p)
{
    if (!context.useSnap)
        return;
    p.x = getSnapValue(p.x, context.snapSize);
    p.y = getSnapValue(p.y, context.snapSize);
    state.lastMousePoint = worldToScreen(context.mapping, p);
}

// Keeps the pending segment horizontal or vertical, whichever is closer to
// the pointer's direction from the last vertex; a tie goes vertical. The
// constrained point is aligned with the vertex to the pixel.
void EditTool::constrainToAxis(const ToolContext& context, ToolState& state, PointF& p)
{
    state.lastMousePoint = worldToScreen(context.mapping, p);
    if (state.linePoints.empty())
        return;
    const PointF last = state.linePoints.back();
    const double dx = p.x - last.x;
    const double dy = p.y - last.y;
    if (dx == 0.0 && dy == 0.0)
        return;
    const PixelPoint lastPixel = worldToScreen(context.mapping, last);
    if (std::fabs(dx) > std::fabs(dy))
        state.lastMousePoint.y = lastPixel.y;
    else
        state.lastMousePoint.x = lastPixel.x;
    p = screenToWorld(context.mapping, state.lastMousePoint);
    snapPoint(context, state, p);
}

void EditTool::applyJudgement(ToolState& state, PointRefusal judgement)
{
    if (judgement == PointRefusal::NotEditing) {
        state.cursor = CursorShape::Default;
        state.refusal = PointRefusal::None;   // nothing is drawn, so nothing is refused
        return;
    }
    state.cursor = judgement == PointRefusal::None ? CursorShape::Cross : CursorShape::No;
    state.refusal = judgement;
}

PointerDecision EditTool::pointerMoved(const ToolContext& context, ToolState& state, PointF world, bool shift) const
{
    state.lastMousePoint = worldToScreen(context.mapping, world);
    PointF p = world;
    snapPoint(context, state, p);
    PointerDecision decision{state.lastMousePoint, p};

    state.lastMouseValid = true;
    // The tests judge the snapped point; the constraint comes after them.
    applyJudgement(state, judge(context, state.linePoints, p));
    if (status(state) != Status::NextVertex) {
        // Before the first vertex the pending segment is never red.
        decision.cursor = state.cursor;
        decision.refusal = state.refusal;
        return decision;
    }
    if (shift) {
        constrainToAxis(context, state, p);
        // The vertex goes to the constrained point, so its segment must pass
        // the tests as well: held on the axis, a segment judged free could
        // cross the line itself, and the cut would then be taken from a
        // self-crossing outline (an area larger than the root zone).
        if (state.cursor == CursorShape::Cross)
            applyJudgement(state, judge(context, state.linePoints, p));
    }
    state.lastMouseValid = state.cursor == CursorShape::Cross;
    decision.cursor = state.cursor;
    decision.refusal = state.refusal;
    return decision;
}

bool EditTool::pressed(const ToolContext& context, ToolState& state, PixelPoint pressed) const
{
    state.setPoint = false;
    // Handles that cannot be dragged let the pointer through to the picture;
    // a press on one would put a second vertex on top of the first.
    if (onLineHandle(state, pressed))
        return false;
    state.setPoint = state.cursor == CursorShape::Cross;
    if (!state.setPoint)
        return false;
    if (state.linePoints.empty())
        state.lineMode = mode();
    const int half = ToolState::handleSize / 2;
    state.lineHandles.push_back(PixelPoint{state.lastMousePoint.x - half, state.lastMousePoint.y - half});
    state.linePoints.push_back(screenToWorld(context.mapping, state.lastMousePoint));
    return true;
}

std::optional<CompletedLine> EditTool::released(const ToolContext& context, ToolState& state) const
{
    if (!state.setPoint)
        return std::nullopt;
    return completeAt(context, state, screenToWorld(context.mapping, state.lastMousePoint));
}

std::optional<CompletedLine> EditTool::completeAt(const ToolContext& context, ToolState& state, PointF p) const
{
    // A line is complete when a vertex other than the first lies outside the
    // root zone.
    if (state.linePoints.size() < 2 || pointInPolygon(p, context.rootZone))
        return std::nullopt;
    std::optional<CompletedLine> completed = completedLine(state.linePoints);
    if (completed) {
        state.setPoint = false;
        state.discardLine();
    }
    return completed;
}

std::optional<CompletedLine> EditTool::finishRequested(const ToolContext& context, ToolState& state) const
{
    if (state.linePoints.empty())
        return std::nullopt;
    return completeAt(context, state, state.linePoints.back());
}

EntryDecision EditTool::pointEntered(const ToolContext& context, ToolState& state, PointF p) const
{
    EntryDecision decision;
    decision.refusal = judge(context, state.linePoints, p);
    if (decision.refusal != PointRefusal::None)
        return decision;
    if (state.linePoints.empty())
        state.lineMode = mode();
    const int half = ToolState::handleSize / 2;
    const PixelPoint pixel = worldToScreen(context.mapping, p);
    state.lineHandles.push_back(PixelPoint{pixel.x - half, pixel.y - half});
    state.linePoints.push_back(p);
    decision.added = true;
    decision.completed = completeAt(context, state, p);
    return decision;
}

bool EditTool::cancelRequested(ToolState& state) const
{
    state.discardLine();
    return true;
}

std::optional<PolygonF> EditTool::completionAtPointer(const ToolContext&, const ToolState&) const
{
    return std::nullopt;
}

// --- EditMode::None -----------------------------------------------------------

bool NoEditTool::pressed(const ToolContext&, ToolState& state, PixelPoint) const
{
    state.setPoint = false;
    state.cursor = CursorShape::Default;
    return false;
}

bool NoEditTool::cancelRequested(ToolState&) const
{
    return false;
}

PointRefusal NoEditTool::judge(const ToolContext&, const PolygonF&, PointF) const
{
    return PointRefusal::NotEditing;
}

std::optional<CompletedLine> NoEditTool::completedLine(const PolygonF&) const
{
    return std::nullopt;   // the rule finds nothing to cut
}

// --- The checks both line tools make -------------------------------------------

namespace {

// A line starts outside the root zone; no segment crosses the trunk.
PointRefusal commonRefusal(const ToolContext& context, const PolygonF& line, PointF p)
{
    if (line.empty())
        return pointInPolygon(p, context.rootZone) ? PointRefusal::StartsInRootZone : PointRefusal::None;
    if (segmentCrossesPolygon(Segment{line.back(), p}, -1, context.trunk))
        return PointRefusal::CrossesTrunk;
    return PointRefusal::None;
}

}  // namespace

// --- EditMode::RootZone ---------------------------------------------------------

PointRefusal RootZoneTool::judge(const ToolContext& context, const PolygonF& line, PointF p) const
{
    if (const PointRefusal refusal = commonRefusal(context, line, p); refusal != PointRefusal::None || line.empty())
        return refusal;
    const Segment s{line.back(), p};
    if (line.size() == 1 && !pointInPolygon(p, context.crown) && !segmentCrossesPolygon(s, -1, context.rootZone)) {
        // Outside the crown the first segment must enter the root zone.
        return PointRefusal::MissesRootZone;
    }
    if (segmentCrossesPolyline(s, line))
        return PointRefusal::CrossesLine;
    return PointRefusal::None;
}

std::optional<CompletedLine> RootZoneTool::completedLine(const PolygonF& line) const
{
    return CompletedLine{EditMode::RootZone, line, keepArea};
}

// --- EditMode::Damage -----------------------------------------------------------

PointRefusal DamageTool::judge(const ToolContext& context, const PolygonF& line, PointF p) const
{
    if (const PointRefusal refusal = commonRefusal(context, line, p); refusal != PointRefusal::None || line.empty())
        return refusal;
    const Segment s{line.back(), p};
    if (segmentCrossesPolyline(s, line))
        return PointRefusal::CrossesLine;
    if (segmentCrossesDamageAreas(s, context.damageAreas, context.damageBoxes))
        return PointRefusal::CrossesDamageArea;
    return PointRefusal::None;
}

std::optional<CompletedLine> DamageTool::completedLine(const PolygonF& line) const
{
    return CompletedLine{EditMode::Damage, line, false};
}

std::optional<PolygonF> DamageTool::completionAtPointer(const ToolContext& context, const ToolState& state) const
{
    if (state.cursor != CursorShape::Cross || state.linePoints.empty())
        return std::nullopt;
    const PointF vertex = screenToWorld(context.mapping, state.lastMousePoint);
    if (pointInPolygon(vertex, context.rootZone))
        return std::nullopt;
    PolygonF line = state.linePoints;
    line.push_back(vertex);
    return line;
}
