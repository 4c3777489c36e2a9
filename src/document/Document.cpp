#include "Document.h"

#include "geometry/DamageList.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <utility>

Document::Document(QObject* parent) : QObject(parent), m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    m_figures = computeReportFigures(m_drawing);
}

Document::~Document()
{
    // The undo stack, a child, is deleted after this part of the document is
    // gone: its signals must not reach the lambdas above then.
    m_undoStack->disconnect(this);
}

bool Document::isModified() const
{
    return !m_undoStack->isClean();
}

double Document::candidateLoss(const PolygonF& line)
{
    if (m_damagePreviewStale) {
        m_damagePreview.reset(m_drawing);
        m_damagePreviewStale = false;
    }
    return m_damagePreview.complete(line).rootLoss;
}

void Document::newDrawing(const TreeDrawing& treeData)
{
    TreeDrawing drawing = treeData;
    drawing.rootCut = false;
    drawing.underlay = SitePlanUnderlay();
    // Nothing of the earlier drawing's file belongs to it.
    drawing.keptFileValues.clear();
    drawing.siteFileLines.clear();
    buildTreeOutlines(drawing);
    m_drawing = std::move(drawing);
    m_hasDrawing = true;
    setFileName(QString());
    // Nothing of it is saved yet.
    resetHistory(true);
    emit treeDataChanged();
    announceContentChanged();
}

void Document::changeTreeData(const TreeDrawing& treeData)
{
    const TreeDrawing before = drawingContent(m_drawing);
    const bool outlinesConstructed = !m_drawing.rootCut && m_drawing.damageAreas.empty();
    m_drawing = treeData;
    if (outlinesConstructed)
        buildTreeOutlines(m_drawing);
    updateDamageBoxes(m_drawing);
    emit treeDataChanged();
    recordStep(DrawingStepKind::TreeData, before);
}

void Document::setAutoFit(bool autoFit)
{
    if (m_drawing.autoFit == autoFit)
        return;
    m_drawing.autoFit = autoFit;
    if (m_hasDrawing)
        markModifiedWithoutStep();
}

LoadResult Document::open(const QString& fileName, const TraceSink& trace)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    LoadResult result = loadDrawing(path, m_drawing, trace);
    if (!result.ok)
        return result;
    m_hasDrawing = true;
    setFileName(path);
    resetHistory(false);
    emit treeDataChanged();
    announceContentChanged();
    return result;
}

Document::SaveResult Document::save(SaveMode mode)
{
    if (m_fileName.isEmpty())
        return {};
    return saveAs(m_fileName, mode);
}

Document::SaveResult Document::saveAs(const QString& fileName, SaveMode mode)
{
    SaveResult result;
    result.fileName = QFileInfo(fileName).absoluteFilePath();
    const ::SaveResult saved = saveDrawingFile(result.fileName, m_drawing, mode);
    result.failure = saved.failure;
    result.error = saved.error;
    result.question = saved.question;
    if (!saved.ok)
        return result;
    result.ok = true;
    setFileName(result.fileName);
    m_undoStack->setClean();
    return result;
}

LineCutResult Document::trimRootZone(const PolygonF& line, bool keepArea, const TraceSink& trace)
{
    const TreeDrawing before = drawingContent(m_drawing);
    const LineCutResult result = trimRootZoneAlong(m_drawing, line, keepArea, trace);
    recordStep(DrawingStepKind::RootZoneTrim, before);
    return result;
}

LineCutResult Document::cutDamageArea(const PolygonF& line, const TraceSink& trace)
{
    const TreeDrawing before = drawingContent(m_drawing);
    const LineCutResult result = cutDamageAreaAlong(m_drawing, line, trace);
    recordStep(DrawingStepKind::DamageCut, before);
    return result;
}

void Document::deleteLastDamageArea()
{
    if (m_drawing.activeDamage == -1)
        return;
    const TreeDrawing before = drawingContent(m_drawing);
    ::deleteLastDamageArea(m_drawing);
    recordStep(DrawingStepKind::DeleteLastDamageArea, before);
}

void Document::setDamageKind(int index, DamageKind kind)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_drawing.damageAreas.size()
        || damageKindOf(m_drawing, static_cast<std::size_t>(index)) == kind)
        return;
    const TreeDrawing before = drawingContent(m_drawing);
    m_drawing.damageKinds.resize(m_drawing.damageAreas.size(), DamageKind::Unspecified);
    m_drawing.damageKinds[static_cast<std::size_t>(index)] = kind;
    recordStep(DrawingStepKind::DamageAreaKind, before);
}

void Document::deleteAllDamageAreas()
{
    if (m_drawing.activeDamage == -1)
        return;
    const TreeDrawing before = drawingContent(m_drawing);
    ::deleteAllDamageAreas(m_drawing);
    recordStep(DrawingStepKind::DeleteAllDamageAreas, before);
}

void Document::choosePlan(const SitePlanUnderlay& plan)
{
    changePlan(DrawingStepKind::PlanChoose, [&](SitePlanUnderlay& current) { current = plan; });
}

void Document::setPlanScale(double metresPerUnit)
{
    if (!(std::isfinite(metresPerUnit) && metresPerUnit > 0.0) || m_drawing.underlay.locked)
        return;
    changePlan(DrawingStepKind::PlanScale, [&](SitePlanUnderlay& plan) { plan.placement.metresPerUnit = metresPerUnit; });
}

void Document::placePlan(PointF trunkOnPlan)
{
    if (!std::isfinite(trunkOnPlan.x) || !std::isfinite(trunkOnPlan.y) || m_drawing.underlay.locked)
        return;
    changePlan(DrawingStepKind::PlanPlace, [&](SitePlanUnderlay& plan) { plan.placement.trunk = trunkOnPlan; });
}

void Document::turnPlan(double rotation)
{
    if (!std::isfinite(rotation) || m_drawing.underlay.locked)
        return;
    changePlan(DrawingStepKind::PlanTurn, [&](SitePlanUnderlay& plan) { plan.placement.rotation = rotation; });
}

void Document::setPlanOpacity(int percent)
{
    changePlan(DrawingStepKind::PlanOpacity, [&](SitePlanUnderlay& plan) { plan.opacity = std::clamp(percent, 0, 100); });
}

void Document::setPlanShown(bool shown)
{
    changePlan(DrawingStepKind::PlanShow, [&](SitePlanUnderlay& plan) { plan.shown = shown; });
}

void Document::setPlanLocked(bool locked)
{
    changePlan(DrawingStepKind::PlanLock, [&](SitePlanUnderlay& plan) { plan.locked = locked; });
}

void Document::removePlan()
{
    changePlan(DrawingStepKind::PlanRemove, [](SitePlanUnderlay& plan) { plan = SitePlanUnderlay(); });
}

void Document::changePlan(DrawingStepKind kind, const std::function<void(SitePlanUnderlay& plan)>& change)
{
    if (!m_hasDrawing || (kind != DrawingStepKind::PlanChoose && !m_drawing.underlay.present()))
        return;
    const TreeDrawing before = drawingContent(m_drawing);
    SitePlanUnderlay plan = m_drawing.underlay;
    change(plan);
    TreeDrawing candidate = before;
    candidate.underlay = plan;
    if (sameDrawingContent(before, candidate))
        return;
    // Changed: from now on written with its values.
    plan.fileLines.clear();
    m_drawing.underlay = std::move(plan);
    recordStep(kind, before);
}

void Document::undo()
{
    m_undoStack->undo();
}

void Document::redo()
{
    m_undoStack->redo();
}

void Document::markModifiedWithoutStep()
{
    m_undoStack->resetClean();
}

void Document::close()
{
    clearHistory();
    m_drawing = TreeDrawing();
    m_hasDrawing = false;
    setFileName(QString());
    m_damagePreviewStale = true;
    m_figures = computeReportFigures(m_drawing);
    m_damageAreaCheck = checkDamageAreas(m_drawing);
}

void Document::recordStep(DrawingStepKind kind, const TreeDrawing& before)
{
    if (!sameDrawingContent(before, m_drawing)) {
        auto restore = [this](const TreeDrawing& content, DrawingStepKind stepKind) {
            restoreContent(content, stepKind);
        };
        m_undoStack->push(new DrawingStep(kind, drawingContent(before), drawingContent(m_drawing), restore));
    }
    announceContentChanged();
}

void Document::restoreContent(const TreeDrawing& content, DrawingStepKind kind)
{
    emit contentRestored();

    restoreDrawingContent(m_drawing, content);
    updateDamageBoxes(m_drawing);

    if (kind == DrawingStepKind::TreeData)
        emit treeDataChanged();
    announceContentChanged();
}

// Qt's clear() leaves an empty stack as it is, and with it a change made
// without a step (markModifiedWithoutStep): the stack is made clean here.
void Document::clearHistory()
{
    m_undoStack->clear();
    m_undoStack->setClean();
}

void Document::resetHistory(bool modified)
{
    clearHistory();
    if (modified)
        m_undoStack->resetClean();
}

void Document::setFileName(const QString& fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(m_fileName);
}

void Document::announceContentChanged()
{
    m_damagePreviewStale = true;
    m_figures = computeReportFigures(m_drawing);
    m_damageAreaCheck = checkDamageAreas(m_drawing);
    emit contentChanged();
    emit figuresChanged();
}
