#include "DrawingStep.h"

#include "lng/Lng.h"
#include "model/StoredFields.h"

#include <utility>

DrawingStep::DrawingStep(DrawingStepKind kind, TreeDrawing before, TreeDrawing after, Restore restore)
    : m_kind(kind), m_before(std::move(before)), m_after(std::move(after)), m_restore(std::move(restore))
{
    setText(drawingStepText(kind));
}

void DrawingStep::undo()
{
    m_restore(m_before, m_kind);
}

void DrawingStep::redo()
{
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    m_restore(m_after, m_kind);
}

TreeDrawing drawingContent(const TreeDrawing& drawing)
{
    TreeDrawing content;
    visitStoredFields([&](const StoredField&, auto member) { content.*member = drawing.*member; });
    return content;
}

void restoreDrawingContent(TreeDrawing& drawing, const TreeDrawing& content)
{
    visitStoredFields([&](const StoredField& field, auto member) {
        if (field.kind != StoredFieldKind::StoredOutsideHistory)
            drawing.*member = content.*member;
    });
}

bool sameDrawingContent(const TreeDrawing& a, const TreeDrawing& b)
{
    return sameStoredContent(a, b, false);
}

QString drawingStepText(DrawingStepKind kind)
{
    switch (kind) {
    case DrawingStepKind::RootZoneTrim:
        return getLngText(QStringLiteral("MAINFORM_STEPROOTZONE_CAP"));
    case DrawingStepKind::DamageCut:
        return getLngText(QStringLiteral("MAINFORM_STEPDAMAGE_CAP"));
    case DrawingStepKind::DeleteLastDamageArea:
        return getLngText(QStringLiteral("MAINFORM_MNUDAMAGEDELETEACTIVE_CAP"));
    case DrawingStepKind::DeleteAllDamageAreas:
        return getLngText(QStringLiteral("MAINFORM_MNUDAMAGEDELETEALL_CAP"));
    case DrawingStepKind::DamageAreaKind:
        return getLngText(QStringLiteral("MAINFORM_STEPDAMAGEKIND_CAP"));
    case DrawingStepKind::TreeData:
        return getLngText(QStringLiteral("MAINFORM_STEPTREEDATA_CAP"));
    case DrawingStepKind::PlanChoose:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANCHOOSE_CAP"));
    case DrawingStepKind::PlanScale:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANSCALE_CAP"));
    case DrawingStepKind::PlanPlace:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANPLACE_CAP"));
    case DrawingStepKind::PlanTurn:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANTURN_CAP"));
    case DrawingStepKind::PlanOpacity:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANOPACITY_CAP"));
    case DrawingStepKind::PlanShow:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANSHOW_CAP"));
    case DrawingStepKind::PlanLock:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANLOCK_CAP"));
    case DrawingStepKind::PlanRemove:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANREMOVE_CAP"));
    }
    return {};
}
