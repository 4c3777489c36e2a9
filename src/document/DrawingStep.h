#pragma once
// The undoable steps of a drawing, for the document's QUndoStack
// (Document.h).
//
// A step keeps the drawing's content before and after the change: the tree
// data and texts, RootCut, the outlines in metres, the damage list and the
// site plan. Undo
// and redo hand one of the two to the document's restore function, which
// puts it into the drawing; the views rebuild what follows from it (picture,
// root tool). View values (zoom, picture origin) and ShowNorthArrow, which is
// one value with the settings, belong to no step.
//
// A step is pushed after its change has been made, so the first redo, which
// QUndoStack::push runs, leaves the drawing alone.

#include "model/TreeDrawing.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

enum class DrawingStepKind {
    RootZoneTrim,
    DamageCut,
    DeleteLastDamageArea,
    DeleteAllDamageAreas,
    DamageAreaKind,      // a damage area marked as new hard surfacing, or no longer
    TreeData,
    // The site plan under the drawing.
    PlanChoose,
    PlanScale,
    PlanPlace,
    PlanTurn,
    PlanOpacity,
    PlanShow,
    PlanLock,
    PlanRemove,
};

class DrawingStep : public QUndoCommand {
public:
    using Restore = std::function<void(const TreeDrawing& content, DrawingStepKind kind)>;

    // before and after hold the content alone (drawingContent).
    DrawingStep(DrawingStepKind kind, TreeDrawing before, TreeDrawing after, Restore restore);

    void undo() override;
    void redo() override;

    DrawingStepKind kind() const { return m_kind; }

private:
    DrawingStepKind m_kind;
    TreeDrawing m_before;
    TreeDrawing m_after;
    Restore m_restore;
    bool m_firstRedo = true;
};

// The drawing's content alone: the fields of its content list
// (model/StoredFields.h), every other field at its start value (no view
// values, pixel copies or bounding boxes).
TreeDrawing drawingContent(const TreeDrawing& drawing);

// Puts the content of `content` into drawing: every field of the content
// list but ShowNorthArrow, which belongs to no step. View values, pixel
// copies and bounding boxes stay as they are; the caller recomputes the
// derived ones.
void restoreDrawingContent(TreeDrawing& drawing, const TreeDrawing& content);

// True when a and b hold the same content: every field of the drawing's
// content list (model/StoredFields.h) but ShowNorthArrow, compared exactly.
// View values and pixel copies are no content.
bool sameDrawingContent(const TreeDrawing& a, const TreeDrawing& b);

// The step's name in the current language, as the Edit menu shows it after
// "Rückgängig:" and "Wiederherstellen:".
QString drawingStepText(DrawingStepKind kind);
