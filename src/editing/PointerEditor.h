#pragma once
// The edit modes and the line under construction: what pointer moves, presses,
// releases and keys do to the drawing. The window translates its Qt events
// into these calls and applies what they return (cursor, status texts,
// repaint, beep, enabling of the root tool); nothing here touches a widget.
//
// Call order for one click: MouseMove (decides the cursor), MouseDown (adds a
// vertex exactly when the cursor is the cross), MouseUp (completes the line
// when the vertex lies outside the root zone and runs the cut).

#include "geometry/GeometryTypes.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

enum TEditMode { emNone = 0, emRootZone = 1, emDamage = 2 };

// The application-wide pointer shape as the editor sets it.
enum class TCursorShape { Default, Cross, No };

// The multiple of snapSize centimetres nearest to v (metres); halfway goes
// away from zero.
double GetSnapValue(double v, int snapSize);

class TPointerEditor {
public:
    static constexpr int HandleSize = 7;   // handles are 7 x 7 pixels, vertex = top-left + 3

    TEditMode EditMode = emNone;
    TPointDoubleArray LinePoints;   // vertices in metres, in click order
    TPointArray LineHandles;        // top-left corner of each vertex's handle, pixels
    TPoint lastMousePoint;          // pointer after snapping and axis constraint, pixels
    bool lastMouseValid = false;    // the pending segment is allowed
    bool SetPoint = false;          // the current press added a vertex
    TCursorShape Cursor = TCursorShape::Default;

    // Result of a pointer move: the point shown in the status bar.
    struct TMoveResult {
        TPoint Pixel;          // lastMousePoint after snapping
        TPointDouble World;    // snapped world point
    };
    TMoveResult MouseMove(const TTreeDrawing& drawing, const TAppSettings& settings, TPoint pixel, bool shift);

    // Left button pressed on the picture. Returns true when a vertex (and its
    // handle) was added; the caller repaints.
    bool MouseDown(const TTreeDrawing& drawing);

    struct TReleaseResult {
        bool Completed = false;        // the line was completed and a cut was run
        bool CutFailed = false;        // the cut reported failure: beep
        bool RootToolEnabled = true;   // enabling of the root tool after the change
    };
    // Left button released. Runs CutRootZone or CutDamageArea (with the
    // containment check) when the line is complete.
    TReleaseResult MouseUp(TTreeDrawing& drawing, const TTraceSink& trace);

    // Pointer left the picture: the cross and the pending segment move out of
    // sight (to twice the screen size).
    void MouseLeave(int screenWidth, int screenHeight);

    // Choosing a mode button; every mode but emNone discards the line.
    void SetMode(TEditMode mode);
    // Escape: discards the line unless the mode is emNone. Returns true when
    // something was discarded or the mode allows it (the caller repaints).
    bool Escape();
    // Drags handle index so that its centre follows the pointer; the
    // position is clamped to the picture. The vertex itself does not move.
    void DragHandle(int index, TPoint centre, int pictureWidth, int pictureHeight);
    void CleanUpLineHandles();

    // Handle centres for the renderer.
    TPointArray HandleCentres() const;
};

// The picture's context menu: both entries are enabled exactly in damage
// mode with at least one damage area.
bool DamageMenuEnabled(TEditMode mode, const TTreeGeometry& drawing);
