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
        return getLngText(QStringLiteral("MAINFORM_STEPROOTZONE_CAP"), QStringLiteral("Wurzelfläche beschneiden"));
    case DrawingStepKind::DamageCut:
        return getLngText(QStringLiteral("MAINFORM_STEPDAMAGE_CAP"), QStringLiteral("Schadensfläche abtrennen"));
    case DrawingStepKind::DeleteLastDamageArea:
        return getLngText(QStringLiteral("MAINFORM_MNUDAMAGEDELETEACTIVE_CAP"),
                          QStringLiteral("Letzte Schadensfläche löschen"));
    case DrawingStepKind::DeleteAllDamageAreas:
        return getLngText(QStringLiteral("MAINFORM_MNUDAMAGEDELETEALL_CAP"),
                          QStringLiteral("Alle Schadensflächen löschen"));
    case DrawingStepKind::DamageAreaKind:
        return getLngText(QStringLiteral("MAINFORM_STEPDAMAGEKIND_CAP"), QStringLiteral("Art der Schadensfläche"));
    case DrawingStepKind::TreeData:
        return getLngText(QStringLiteral("MAINFORM_STEPTREEDATA_CAP"), QStringLiteral("Baumdaten ändern"));
    case DrawingStepKind::PlanChoose:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANCHOOSE_CAP"), QStringLiteral("Lageplan wählen"));
    case DrawingStepKind::PlanScale:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANSCALE_CAP"), QStringLiteral("Maßstab des Lageplans"));
    case DrawingStepKind::PlanPlace:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANPLACE_CAP"), QStringLiteral("Lageplan am Stamm anlegen"));
    case DrawingStepKind::PlanTurn:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANTURN_CAP"), QStringLiteral("Lageplan drehen"));
    case DrawingStepKind::PlanOpacity:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANOPACITY_CAP"), QStringLiteral("Deckkraft des Lageplans"));
    case DrawingStepKind::PlanShow:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANSHOW_CAP"), QStringLiteral("Lageplan zeigen oder ausblenden"));
    case DrawingStepKind::PlanLock:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANLOCK_CAP"), QStringLiteral("Lageplan sperren oder freigeben"));
    case DrawingStepKind::PlanRemove:
        return getLngText(QStringLiteral("MAINFORM_STEPPLANREMOVE_CAP"), QStringLiteral("Lageplan entfernen"));
    }
    return {};
}
