#pragma once
// The edit modes and the line under construction: what pointer moves, presses,
// releases and keys do to the drawing. The window translates its Qt events
// into these calls and applies what they return (cursor, status texts,
// repaint, beep, enabling of the root tool); nothing here touches a widget.
//
// Call order for one click: mouseMove (decides the cursor), mouseDown (adds a
// vertex exactly when the cursor is the cross), mouseUp (completes the line
// when the vertex lies outside the root zone and runs the cut).
//
// The window's part, event by event:
//  - pointer move over the picture: mouseMove with the picture pixel and the
//    Shift state; show Pixel and World of the result in the status bar
//    ("x: %d y: %d", "x: %.2f m y: %.2f m") and set the application cursor
//    from Cursor, and show the moved pending segment and cross. While
//    refusal is not PointRefusal::None, the status bar names the rule
//    (pointRefusalMessage).
//  - a typed vertex: enterPoint; when nothing was added, the status bar
//    names the rule (pointRefusalMessage of the result's refusal) and the
//    entry's fields are marked.
//  - left press on the picture: mouseDown with the pixel pressed; on true
//    create a 7 x 7 handle
//    widget at lineHandles.back() and repaint. After every mouseDown set the
//    application cursor from Cursor again (EditMode::None resets it to the default).
//  - left release on the picture: mouseUp; when Completed: beep if cutFailed,
//    drop every handle widget (lineHandles is empty again), enable the root-zone tool
//    as rootToolEnabled, repaint.
//  - pointer leaving the picture: mouseLeave with the screen size, set the
//    cursor from Cursor, repaint.
//  - Shift pressed: shiftPressed, then as for a move. Shift released: deliver
//    a fresh move at the current pointer position (mouseMove, shift false).
//  - Escape: Escape; on true drop the handle widgets and repaint.
//  - Enter: completeLine; when Completed as after a release.
//  - mode buttons: setMode; drop the handle widgets when lineHandles became
//    empty; repaint.
//  - handle widgets (draggable only while handlesDraggable()): press ->
//    handleMouseDown, release -> handleMouseUp, move -> handleMouseMove with
//    the position inside the handle; on true move the widget to
//    lineHandles[index], beep and repaint.
//  - context menu of the picture: both entries enabled as damageMenuEnabled;
//    deleteLastDamageArea / deleteAllDamageAreas return the enabling of
//    the root-zone tool; repaint.
//
// Beyond the first sketch of this class: the drawing parameters take the
// geometric base TreeGeometry (a TreeDrawing binds to it), and these were
// added: isDown, handlesDraggable, handleMouseDown, handleMouseUp,
// handleMouseMove, shiftPressed, deleteLastDamageArea, deleteAllDamageAreas,
// for typed vertices and the live figures enterPoint and
// completionAtPointer, the reason of a refusal, refusal, and the root
// tool's option keepAreaOnTrim.

#include "PointRefusal.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/GeometryTypes.h"
#include "geometry/TreeGeometry.h"
#include "model/AppSettings.h"

enum class EditMode { None, RootZone, Damage };

// The application-wide pointer shape as the editor sets it.
enum class CursorShape { Default, Cross, No };

// The multiple of snapSize centimetres nearest to v (metres); halfway goes
// away from zero. v is first rounded to whole centimetres (halves to even).
// snapSize is clamped to 1..100, so a damaged stored setting cannot divide by
// zero. A value of 2^53 cm (about 9e13 m) or more, or one that is not finite,
// comes back unchanged.
double getSnapValue(double v, int snapSize);

// The snap raster near a picture pixel, to show the raster while snapping is
// on: the raster points up to `reach` pixels either way of the raster point
// nearest to pixel (at least two and at most six raster steps), row by row
// from the top. Empty while snapping is off, and while the raster points lie
// closer than minimumSpacing pixels (they would cover the picture).
PixelPolygon snapRasterNear(const TreeGeometry& drawing, const AppSettings& settings, PixelPoint pixel,
                            int reach = 48, int minimumSpacing = 5);

class PointerEditor {
public:
    static constexpr int handleSize = 7;   // handles are 7 x 7 pixels, vertex = top-left + 3

    EditMode editMode = EditMode::None;
    PolygonF linePoints;   // vertices in metres, in click order
    PixelPolygon lineHandles;        // top-left corner of each vertex's handle, pixels
    PixelPoint lastMousePoint;          // pointer after snapping and axis constraint, pixels
    bool lastMouseValid = false;    // the pending segment is allowed
    bool setPoint = false;          // the current press added a vertex
    bool isDown = false;            // the left button is held on a handle
    CursorShape cursor = CursorShape::Default;
    // Why the pointer's position is refused (cursor No); None while it is
    // allowed, in EditMode::None and after the pointer left the picture.
    PointRefusal refusal = PointRefusal::None;
    // The root tool's option "keep the area": a completed trim also enlarges
    // the rest of the zone, away from the cut edge, to its area before the
    // trim (cutRootZoneKeepingArea). The window sets it from its option.
    bool keepAreaOnTrim = false;

    // Result of a pointer move: the point shown in the status bar. It is the
    // position after snapping but before the axis constraint, which may move
    // lastMousePoint further.
    struct MoveResult {
        PixelPoint pixel;          // lastMousePoint after snapping
        PointF world;    // snapped world point
    };
    MoveResult mouseMove(const TreeGeometry& drawing, const AppSettings& settings, PixelPoint pixel, bool shift);

    // Shift went down: the move is evaluated again at lastMousePoint with the
    // constraint on, so the pending segment snaps to the axis at once.
    MoveResult shiftPressed(const TreeGeometry& drawing, const AppSettings& settings);

    // Left button pressed on the picture at `pressed` (picture pixels).
    // Returns true when a vertex (and its handle) was added; the caller
    // repaints. A press on one of the line's handles never adds a vertex.
    bool mouseDown(const TreeGeometry& drawing, PixelPoint pressed);

    struct ReleaseResult {
        bool completed = false;        // the line was completed and a cut was run
        bool cutFailed = false;        // the cut reported failure: beep
        bool rootToolEnabled = true;   // the drawing has no damage areas (the root-zone tool), valid in every result
        // A trim with keepAreaOnTrim reached the area before the trim again.
        // False after a trim that kept it not (the zone then grew as far as
        // the barriers let it; keptArea names what is missing) and in every
        // other result.
        bool areaKept = false;
        // How that trim's enlargement went: the area missing, and how far
        // the zone now reaches against the rule's zone. Empty in every other
        // result.
        KeptArea keptArea;
    };
    // Left button released. Runs cutRootZone or cutDamageArea (with the
    // containment check) when the line is complete.
    ReleaseResult mouseUp(TreeGeometry& drawing, const TraceSink& trace);

    // A vertex typed in metres. It is judged as a pointer at exactly that
    // world point would be (the same checks, but no snapping and no axis
    // constraint) and, when allowed, added as a click there would add it,
    // completing the line by the same rule as mouseUp. The vertex keeps the
    // typed metres; its handle sits on the nearest pixel. Nothing is added
    // in EditMode::None or at a refused position; refusal then says why.
    // The pointer's own judgement (cursor, lastMouseValid, refusal) is left
    // alone.
    struct EntryResult {
        bool added = false;            // the vertex was added
        PointRefusal refusal = PointRefusal::None;   // why it was not
        ReleaseResult release;         // as mouseUp would report it
    };
    EntryResult enterPoint(TreeGeometry& drawing, PointF p, const TraceSink& trace);

    // The line a press at the pointer would complete in damage mode: the
    // vertices so far and the pointer's vertex. False when a press there
    // would add no vertex or would not complete the line.
    bool completionAtPointer(const TreeGeometry& drawing, PolygonF& line) const;

    // Enter: completes the line by the rule of a release - at least two
    // vertices and the last one outside the root zone - and runs the cut.
    // Does nothing in EditMode::None.
    ReleaseResult completeLine(TreeGeometry& drawing, const TraceSink& trace);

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
    // Discards the line: no vertices, no handles, no handle held.
    void discardLine();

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
    bool onHandle(PixelPoint p) const;

    // The context menu's two entries; each does nothing unless
    // damageMenuEnabled holds. Both return the new enabling of the root tool.
    bool deleteLastDamageArea(TreeGeometry& drawing) const;
    bool deleteAllDamageAreas(TreeGeometry& drawing) const;

private:
    EditMode m_lineMode = EditMode::None;   // the mode the current line was started in

    // The rule that refuses a vertex at the (snapped) world point p, None
    // when none does: the checks of a pointer move before any axis
    // constraint. EditMode::None refuses everything (NotEditing).
    PointRefusal judge(const TreeGeometry& drawing, PointF p) const;
    // The pointer's cursor and refusal from a judgement.
    void applyJudgement(PointRefusal judgement);
    // The completion rule: a line of two or more vertices whose last vertex
    // p lies outside the root zone is cut and discarded.
    ReleaseResult completeAt(TreeGeometry& drawing, PointF p, const TraceSink& trace);
    void snapPoint(const TreeGeometry& drawing, const AppSettings& settings, PointF& p);
    void constrainToAxis(const TreeGeometry& drawing, const AppSettings& settings, PointF& p);
};

// The picture's context menu: both entries are enabled exactly in damage
// mode with at least one damage area.
bool damageMenuEnabled(EditMode mode, const TreeGeometry& drawing);
