#pragma once
// The edit tools: one per edit mode, behind one small interface that any
// view of a drawing can drive. A tool turns a view's events - a pointer at
// a world point with its modifiers, a press, a release, a typed vertex,
// Enter, Escape - into a decision: whether the position may take the next
// vertex (or the rule that refuses it), the vertex added, and a completed
// line. A tool never changes the drawing: the view hands a completed line
// to the document, which carries it out as one undo step.
//
// A tool reads a narrow context (the outlines its rules judge, the view's
// mapping, snapping) and keeps its line in a ToolState that the tools
// share, so that a line drawn in one mode stays in sight in another.

#include "PointRefusal.h"

#include "geometry/GeometryTypes.h"
#include "geometry/ScreenMapping.h"

#include <optional>
#include <vector>

enum class EditMode { None, RootZone, Damage };

// The application-wide pointer shape as a tool asks for it.
enum class CursorShape { Default, Cross, No };

// What a tool reads of the drawing and of the view. The outlines are in
// metres; the mapping holds the pointer on whole pixels of the view (the
// axis constraint aligns with the last vertex's pixel); snapping rounds the
// pointer to a raster of snapSize centimetres.
struct ToolContext {
    const PolygonF& rootZone;
    const PolygonF& crown;
    const PolygonF& trunk;
    const std::vector<PolygonF>& damageAreas;
    const std::vector<BoundingBox>& damageBoxes;
    ScreenMapping mapping;
    bool useSnap = false;
    int snapSize = 1;
};

// A line a tool completed: what the document is asked to carry out.
struct CompletedLine {
    EditMode mode = EditMode::None;   // RootZone: trim the zone; Damage: cut off a damage area
    PolygonF line;                    // metres, click order
    bool keepArea = false;            // RootZone: the rest of the zone keeps its area
};

// The line under construction and the pointer, shared by the tools.
struct ToolState {
    static constexpr int handleSize = 7;   // handles are 7 x 7 pixels, vertex = top-left + 3

    PolygonF linePoints;          // vertices in metres, in click order
    PixelPolygon lineHandles;     // top-left corner of each vertex's handle, pixels
    PixelPoint lastMousePoint;    // pointer after snapping and axis constraint, pixels
    bool lastMouseValid = false;  // the pending segment is allowed
    bool setPoint = false;        // the current press added a vertex
    bool isDown = false;          // the left button is held on a handle
    CursorShape cursor = CursorShape::Default;
    // Why the pointer's position is refused (cursor No); None while it is
    // allowed, in EditMode::None and after the pointer left the picture.
    PointRefusal refusal = PointRefusal::None;
    EditMode lineMode = EditMode::None;   // the mode the current line was started in

    // Discards the line: no vertices, no handles, no handle held.
    void discardLine();
};

// The multiple of snapSize centimetres nearest to v (metres); halfway goes
// away from zero. v is first rounded to whole centimetres (halves to even).
// snapSize is clamped to 1..100, so a damaged stored setting cannot divide by
// zero. A value of 2^53 cm (about 9e13 m) or more, or one that is not finite,
// comes back unchanged.
double getSnapValue(double v, int snapSize);

// True when the view's pixel p lies on one of the line's handles.
bool onLineHandle(const ToolState& state, PixelPoint p);

// A pointer move's result: the point shown in the status bar. It is the
// position after snapping but before the axis constraint, which may move
// lastMousePoint further.
struct PointerDecision {
    PixelPoint pixel;   // lastMousePoint after snapping
    PointF world;       // snapped world point
    // The pointer the view shows, and the rule it names while the position
    // is refused (None while allowed).
    CursorShape cursor = CursorShape::Default;
    PointRefusal refusal = PointRefusal::None;
};

// A typed vertex's result.
struct EntryDecision {
    bool added = false;                          // the vertex was added
    PointRefusal refusal = PointRefusal::None;   // why it was not
    std::optional<CompletedLine> completed;      // the line it completed
};

class EditTool {
public:
    // Where a tool stands: Inactive (EditMode::None draws nothing), waiting
    // for a line's first vertex, or for its next one.
    enum class Status { Inactive, FirstVertex, NextVertex };

    virtual ~EditTool() = default;
    virtual EditMode mode() const = 0;
    virtual Status status(const ToolState& state) const;

    // --- Events --------------------------------------------------------------
    // The pointer at world point `world` (the view's screenToWorld of the
    // pixel under it), Shift held or not: snapping, the judgement of the
    // position (cursor, refusal, lastMouseValid) and with Shift the axis
    // constraint from the last vertex.
    PointerDecision pointerMoved(const ToolContext& context, ToolState& state, PointF world, bool shift) const;
    // Left press at the view's pixel `pressed`: adds the pointer's vertex
    // exactly when the cursor is the cross; a press on one of the line's
    // handles adds none. True when a vertex was added.
    virtual bool pressed(const ToolContext& context, ToolState& state, PixelPoint pressed) const;
    // Left release: the line when the press added a vertex that completes
    // it (the line is then discarded here).
    std::optional<CompletedLine> released(const ToolContext& context, ToolState& state) const;
    // A vertex typed in metres: judged as a pointer exactly there would be
    // (no snapping, no axis constraint), added when allowed as a click there
    // would add it (its handle on the nearest pixel), completing the line by
    // the same rule. The pointer's own judgement is left alone.
    EntryDecision pointEntered(const ToolContext& context, ToolState& state, PointF p) const;
    // Enter: the line, by the rule of a release at its last vertex.
    std::optional<CompletedLine> finishRequested(const ToolContext& context, ToolState& state) const;
    // Escape: discards the line; true when it did.
    virtual bool cancelRequested(ToolState& state) const;

    // The line a press at the pointer would complete, for a preview of its
    // result; only tools whose completion is previewed give one.
    virtual std::optional<PolygonF> completionAtPointer(const ToolContext& context, const ToolState& state) const;
    // Whether a line started with this tool has handles that can be dragged.
    virtual bool dragsHandles() const { return false; }

protected:
    // The rule that refuses a vertex at world point p after the line so
    // far, None when none does.
    virtual PointRefusal judge(const ToolContext& context, const PolygonF& line, PointF p) const = 0;
    // What the document is asked to do with a complete line.
    virtual std::optional<CompletedLine> completedLine(const PolygonF& line) const = 0;

    // The completion rule shared by the line tools: a line of two or more
    // vertices whose last vertex p lies outside the root zone is complete.
    std::optional<CompletedLine> completeAt(const ToolContext& context, ToolState& state, PointF p) const;

private:
    static void applyJudgement(ToolState& state, PointRefusal judgement);
    static void snapPoint(const ToolContext& context, ToolState& state, PointF& p);
    static void constrainToAxis(const ToolContext& context, ToolState& state, PointF& p);
};

// EditMode::None: follows the pointer, draws nothing and refuses every
// typed vertex (NotEditing); a line drawn before stays in sight.
class NoEditTool : public EditTool {
public:
    EditMode mode() const override { return EditMode::None; }
    Status status(const ToolState&) const override { return Status::Inactive; }
    bool pressed(const ToolContext& context, ToolState& state, PixelPoint pressed) const override;
    bool cancelRequested(ToolState& state) const override;

protected:
    PointRefusal judge(const ToolContext& context, const PolygonF& line, PointF p) const override;
    std::optional<CompletedLine> completedLine(const PolygonF& line) const override;
};

// EditMode::RootZone: a line that trims the root zone. Outside the crown a
// first segment must enter the root zone. With keepArea the trim also
// enlarges the rest of the zone to its area before the trim.
class RootZoneTool : public EditTool {
public:
    bool keepArea = false;

    EditMode mode() const override { return EditMode::RootZone; }

protected:
    PointRefusal judge(const ToolContext& context, const PolygonF& line, PointF p) const override;
    std::optional<CompletedLine> completedLine(const PolygonF& line) const override;
};

// EditMode::Damage: a line that cuts a damage area off the root zone; its
// segments may not touch a damage area, its handles can be dragged, and the
// loss a press at the pointer would leave is previewed.
class DamageTool : public EditTool {
public:
    EditMode mode() const override { return EditMode::Damage; }
    std::optional<PolygonF> completionAtPointer(const ToolContext& context, const ToolState& state) const override;
    bool dragsHandles() const override { return true; }

protected:
    PointRefusal judge(const ToolContext& context, const PolygonF& line, PointF p) const override;
    std::optional<CompletedLine> completedLine(const PolygonF& line) const override;
};
