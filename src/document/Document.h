#pragma once
// Document: the one open drawing with its file, its history and its live
// figures. Views (the main window) observe it through its signals and change
// it through its operations; nothing here shows a message or touches a widget.
//
// What it owns:
//  - the drawing (tree data, texts, outlines, damage list, RootCut);
//  - the file the drawing belongs to (empty for a new drawing);
//  - the undo stack of drawing steps (DrawingStep.h); the drawing is modified
//    exactly when the stack is not clean. A change the file stores but no
//    step holds (the fit-to-window choice, the north arrow switch) marks it
//    modified until the next save, whatever is undone (markModifiedWithoutStep);
//  - the live figures (the report's figures of the drawing as it is), the
//    check that its damage areas give possible figures, and the damage
//    preview behind the candidate loss while a damage line is drawn.
//
// The drawing holds no view values: Zoom and the picture origin are the
// view's (PictureView), so undo and redo never reach them. The outlines are
// in metres only: the view makes their pixel copies when it paints
// (pixelCopiesOf). The document keeps the damage areas'
// bounding boxes after its own changes, so the drawing can be painted and
// edited at any time.
//
// Signals, for one change in this order:
//  1. contentRestored: undo or redo put a step's content in place (a line
//     under construction was judged against the content before it);
//  2. treeDataChanged: the tree data were replaced (a new or opened drawing,
//     changed tree data, or their undo and redo): the picture's size may
//     differ, and the view shows it at Zoom 1.0 again;
//  3. contentChanged: the content may have changed (always follows 2);
//  4. figuresChanged: the live figures are those of the content now.
// fileNameChanged and modifiedChanged come when the file or the modified
// state change, whatever the reason.
//
// Results carry the message for the user (in the current language); the
// view shows it.

#include "DrawingStep.h"

#include "geometry/DamageAreaCheck.h"
#include "geometry/DamagePreview.h"
#include "geometry/GeometryTypes.h"
#include "geometry/LineCuts.h"
#include "model/DrawingFile.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    const TreeDrawing& drawing() const { return m_drawing; }
    // For the view's pixel copies, and for the dialogs that write
    // a value outside the history (the north arrow switch). Content changes
    // go through the operations below.
    TreeDrawing& drawing() { return m_drawing; }

    // A drawing was made (New) or opened; false before the first one.
    bool hasDrawing() const { return m_hasDrawing; }
    // The absolute path of the drawing's file; empty for a new drawing.
    QString fileName() const { return m_fileName; }
    bool isModified() const;
    QUndoStack* undoStack() const { return m_undoStack; }

    // --- Live figures --------------------------------------------------------
    // The report's figures of the drawing as it is.
    const ReportFigures& figures() const { return m_figures; }
    // Whether the damage areas lie within the root zone and do not overlap
    // (a hand-edited file may hold such areas; they are not repaired). A
    // report is made only while they do.
    const DamageAreaCheck& damageAreaCheck() const { return m_damageAreaCheck; }
    // The root loss in m² that completing the damage line `line` (the
    // vertices so far and the final one, metres) would leave, with the real
    // cut and containment rules.
    double candidateLoss(const PolygonF& line);

    // --- Operations ----------------------------------------------------------
    // A new drawing from the tree data and texts of treeData: the outlines
    // are built from the measurements (RootCut off, no damage areas, no
    // plan), the file is forgotten and the history emptied; the drawing counts as
    // modified, nothing of it being saved yet.
    void newDrawing(const TreeDrawing& treeData);

    // The tree data dialog confirmed for the open drawing: treeData is the
    // drawing with the dialog's values. Outlines the user has not changed
    // (RootCut off, no damage areas) are rebuilt from the new measurements;
    // otherwise the root zone and the damage areas stay. One undo step when
    // the content changed.
    void changeTreeData(const TreeDrawing& treeData);

    // The fit-to-window choice of the tree data dialog takes effect at once,
    // even when the dialog is cancelled: a value the file stores, so an
    // existing drawing is modified when it changes.
    void setAutoFit(bool autoFit);

    // Reads fileName (loadDrawing, its progress lines to trace). On success
    // the drawing, its file and an empty history replace the old ones; on
    // failure nothing changes and the result carries the message.
    LoadResult open(const QString& fileName, const TraceSink& trace = {});

    struct SaveResult {
        bool ok = false;
        SaveFailure failure = SaveFailure::None;
        QString fileName;   // the absolute path written (or meant to be)
        QString error;      // the message for the user when ok is false
        // OldContentNotKept: whether to replace the file whole; on yes, save
        // again with SaveMode::ReplaceWhole.
        QString question;
    };
    // Writes the drawing to its file. Without a file it fails with no
    // message: the view asks for a name and calls saveAs.
    SaveResult save(SaveMode mode = SaveMode::KeepUnknownContent);
    // Writes the drawing to fileName (saveDrawingFile), which becomes its
    // file; the saved state is the clean state of the history.
    SaveResult saveAs(const QString& fileName, SaveMode mode = SaveMode::KeepUnknownContent);

    // A line the user completed (metres, click order; an edit tool decides
    // when a line is complete). Each is carried out as one undo step when
    // it changes the drawing: the root zone trimmed along the line, with
    // keepArea the rest of the zone enlarged to its area before the trim in
    // the same step; or a damage area cut off the root zone along the line.
    LineCutResult trimRootZone(const PolygonF& line, bool keepArea, const TraceSink& trace = {});
    LineCutResult cutDamageArea(const PolygonF& line, const TraceSink& trace = {});

    // The picture's context menu; each is one undo step.
    void deleteLastDamageArea();
    void deleteAllDamageAreas();
    // Marks damage area `index` as new hard surfacing or as unspecified
    // work, as one step; an index outside the list or the kind it has
    // already does nothing.
    void setDamageKind(int index, DamageKind kind);

    // --- The site plan (model/SitePlanUnderlay.h) ---------------------------------
    // Each is one undo step when it changes the drawing, and a changed plan is
    // written with its values from then on (its section as read is dropped).
    // While the plan is locked its scale, position and direction stay: those
    // three do nothing then.
    // A plan chosen for the drawing, or the plan's file found again: replaces
    // the drawing's plan.
    void choosePlan(const SitePlanUnderlay& plan);
    // Metres per plan unit (> 0, finite); the trunk's plan point stays.
    void setPlanScale(double metresPerUnit);
    // The plan point that lies on the trunk centre.
    void placePlan(PointF trunkOnPlan);
    // Degrees clockwise.
    void turnPlan(double rotation);
    // Percent, clamped into 0..100.
    void setPlanOpacity(int percent);
    void setPlanShown(bool shown);
    void setPlanLocked(bool locked);
    void removePlan();

    void undo();
    void redo();

    // A change the file stores but no undo step holds was made through
    // drawing(): the drawing is modified until the next save.
    void markModifiedWithoutStep();

    // Drops the drawing, its file and its history: the document as it is
    // before the first drawing. Views must be rebuilt afterwards (no signal
    // says that the tree data are gone).
    void close();

signals:
    void contentRestored();
    void treeDataChanged();
    void contentChanged();
    void figuresChanged();
    void fileNameChanged(const QString& fileName);
    void modifiedChanged(bool modified);

private:
    // Changes the plan as one step of the kind given; a plan that did not
    // change gives no step.
    void changePlan(DrawingStepKind kind, const std::function<void(SitePlanUnderlay& plan)>& change);
    // Pushes the step that turned `before` into the content now; nothing
    // when the content did not change. Announces the change either way.
    void recordStep(DrawingStepKind kind, const TreeDrawing& before);
    // Undo and redo: puts a step's content in place (restoreDrawingContent).
    void restoreContent(const TreeDrawing& content, DrawingStepKind kind);
    // Empties the history; modified when nothing of the drawing is saved.
    void clearHistory();
    void resetHistory(bool modified);
    void setFileName(const QString& fileName);
    // Live figures afresh, then contentChanged and figuresChanged.
    void announceContentChanged();

    TreeDrawing m_drawing;
    QString m_fileName;
    bool m_hasDrawing = false;
    QUndoStack* m_undoStack = nullptr;
    ReportFigures m_figures;
    DamageAreaCheck m_damageAreaCheck;
    DamagePreview m_damagePreview;   // the damage list if the line were finished at the pointer
    bool m_damagePreviewStale = true;
};
