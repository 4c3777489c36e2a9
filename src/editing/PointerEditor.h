#pragma once
// The drawing window's edit tools: the edit mode, the tool that serves it
// (EditTool.h) and the line under construction that the tools share. The
// window translates its Qt events into these calls, passing world points it
// got from its own mapping (screenToWorld), and applies what they return
// (cursor, status texts, repaint, beep). Nothing here changes the drawing:
// a completed line comes back as a CompletedLine, and the window hands it
// to the document, which carries it out as one undo step.
//
// The window's part, event by event:
//  - pointer move over the picture: mouseMove with the world point under
//    the pointer and the Shift state; show pixel and world of the result in
//    the status bar and set the cursor from `cursor`. While refusal is not
//    PointRefusal::None, the status bar names the rule.
//  - a typed vertex: enterPoint; when nothing was added, the status bar
//    names the rule of the result's refusal.
//  - left press on the picture: mouseDown with the pixel pressed (the line's
//    handles are hit in pixels); on true show a handle at lineHandles.back().
//    Set the cursor from `cursor` again.
//  - left release on the picture and Enter: mouseUp / completeLine; a line
//    they return goes to the document, and the handles go.
//  - pointer leaving the picture: mouseLeave with the screen size.
//  - Shift pressed: shiftPressed. Shift released: a fresh move without it.
//  - Escape: escape; on true drop the handles.
//  - mode buttons: setMode.
//  - handle widgets (draggable only while handlesDraggable()): press ->
//    handleMouseDown, release -> handleMouseUp, move -> handleMouseMove.

#include "EditTool.h"

#include "geometry/GeometryTypes.h"
#include "geometry/TreeGeometry.h"
#include "model/AppSettings.h"

#include <optional>

// The context a drawing and the settings give the tools: the drawing's
// outlines and its view values, and snapping (off without the settings).
ToolContext toolContextOf(const TreeGeometry& drawing, const ScreenMapping& mapping);
ToolContext toolContextOf(const TreeGeometry& drawing, const ScreenMapping& mapping, const AppSettings& settings);

// The snap raster near a picture pixel, to show the raster while snapping is
// on: the raster points up to `reach` pixels either way of the raster point
// nearest to pixel (at least two and at most six raster steps), row by row
// from the top. Empty while snapping is off, and while the raster points lie
// closer than minimumSpacing pixels (they would cover the picture).
PixelPolygon snapRasterNear(const TreeGeometry& drawing, const ScreenMapping& mapping, const AppSettings& settings,
                            PixelPoint pixel, int reach = 48, int minimumSpacing = 5);

class PointerEditor : public ToolState {
public:
    // The mode chosen; the tool that serves it handles every event.
    EditMode editMode = EditMode::None;
    // The root tool's option "keep the area": a completed trim asks the
    // document to enlarge the rest of the zone to its area before the trim.
    // The window sets it from its option.
    bool keepAreaOnTrim = false;
    // The mapping of the picture the pointer moves over; the view sets it
    // whenever its zoom or origin change.
    ScreenMapping mapping;

    using MoveResult = PointerDecision;
    MoveResult mouseMove(const TreeGeometry& drawing, const AppSettings& settings, PointF world, bool shift);

    // Shift went down: the move is evaluated again at lastMousePoint with the
    // constraint on, so the pending segment snaps to the axis at once.
    MoveResult shiftPressed(const TreeGeometry& drawing, const AppSettings& settings);

    // Left button pressed on the picture at `pressed` (picture pixels).
    // Returns true when a vertex (and its handle) was added.
    bool mouseDown(const TreeGeometry& drawing, PixelPoint pressed);

    // Left button released: the line, when the press completed it.
    std::optional<CompletedLine> mouseUp(const TreeGeometry& drawing);

    // A vertex typed in metres (EditTool::pointEntered).
    using EntryResult = EntryDecision;
    EntryResult enterPoint(const TreeGeometry& drawing, PointF p);

    // The line a press at the pointer would complete in damage mode: the
    // vertices so far and the pointer's vertex. False when a press there
    // would add no vertex or would not complete the line.
    bool completionAtPointer(const TreeGeometry& drawing, PolygonF& line) const;

    // Enter: the line by the rule of a release - at least two vertices and
    // the last one outside the root zone. Nothing in EditMode::None.
    std::optional<CompletedLine> completeLine(const TreeGeometry& drawing);

    // Pointer left the picture: the cross and the pending segment move out of
    // sight (to twice the screen size).
    void mouseLeave(int screenWidth, int screenHeight);

    // Choosing a mode button; every mode but EditMode::None discards the line.
    void setMode(EditMode mode);
    // Escape: discards the line unless the mode is EditMode::None. Returns true when
    // it did (the caller repaints).
    bool escape();
    // Drags handle index so that its centre follows the pointer (picture
    // pixels); the position is clamped to the picture. The vertex itself does
    // not move: the preview follows the handle, the cut uses the click.
    void dragHandle(int index, PixelPoint centre, int pictureWidth, int pictureHeight);

    // Handles are draggable when the line was drawn in damage mode.
    bool handlesDraggable() const;
    // Button pressed / released on a handle.
    void handleMouseDown(bool leftButton);
    void handleMouseUp();
    // Pointer moved over handle index, posInHandle relative to the handle's
    // top-left corner. Returns true when the handle moved (the caller moves
    // the widget, beeps and repaints).
    bool handleMouseMove(int index, PixelPoint posInHandle, int pictureWidth, int pictureHeight);

    // Handle centres for the renderer.
    PixelPolygon handleCentres() const;
    // True when the picture pixel p lies on one of the line's handles.
    bool onHandle(PixelPoint p) const { return onLineHandle(*this, p); }

    // The tool of a mode.
    const EditTool& tool(EditMode mode) const;

private:
    // The tool of editMode, with the window's options.
    const EditTool& currentTool();

    NoEditTool m_noEditTool;
    RootZoneTool m_rootZoneTool;
    DamageTool m_damageTool;
};

// The picture's context menu: both entries are enabled exactly in damage
// mode with at least one damage area.
bool damageMenuEnabled(EditMode mode, const TreeGeometry& drawing);
