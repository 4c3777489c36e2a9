#include "DrawingStep.h"

#include "lng/Lng.h"

#include <algorithm>
#include <cstring>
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
    TreeDrawing content = drawing;
    content.crownPixels.clear();
    content.trunkPixels.clear();
    content.rootPixels.clear();
    content.damagePixels.clear();
    return content;
}

namespace {

// Bit for bit, so that -0 and 0 or two NaNs from a hand-edited file do not
// make a change vanish or appear.
bool samePolygon(const PolygonF& a, const PolygonF& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
}

bool sameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePlan(const PlanUnderlay& a, const PlanUnderlay& b)
{
    return a.file == b.file && a.page == b.page && sameNumber(a.placement.metresPerUnit, b.placement.metresPerUnit)
           && sameNumber(a.placement.trunk.x, b.placement.trunk.x)
           && sameNumber(a.placement.trunk.y, b.placement.trunk.y)
           && sameNumber(a.placement.rotation, b.placement.rotation) && a.opacity == b.opacity
           && a.shown == b.shown && a.locked == b.locked && a.fileLines == b.fileLines;
}

}  // namespace

bool sameDrawingContent(const TreeDrawing& a, const TreeDrawing& b)
{
    const bool sameNumbers = sameNumber(a.radiusX1, b.radiusX1) && sameNumber(a.radiusY1, b.radiusY1)
                             && sameNumber(a.radiusX2, b.radiusX2) && sameNumber(a.radiusY2, b.radiusY2)
                             && sameNumber(a.rootOffset, b.rootOffset) && sameNumber(a.radiusTrunk, b.radiusTrunk)
                             && sameNumber(a.pixelSize, b.pixelSize) && sameNumber(a.margin, b.margin)
                             && a.initialPoints == b.initialPoints && a.rootCut == b.rootCut
                             && sameNumber(a.trunkPerimeter, b.trunkPerimeter) && a.autoFit == b.autoFit
                             && a.northArrow == b.northArrow && a.activeDamage == b.activeDamage
                             && a.zoneRule == b.zoneRule && sameNumber(a.buttressDiameter, b.buttressDiameter)
                             && a.columnar == b.columnar && a.palmGroup == b.palmGroup
                             && sameNumber(a.tpzRadius, b.tpzRadius) && a.shareBase == b.shareBase
                             && a.stemDiameters.size() == b.stemDiameters.size()
                             && std::equal(a.stemDiameters.begin(), a.stemDiameters.end(), b.stemDiameters.begin(),
                                           sameNumber);
    const bool sameTexts = a.height == b.height && a.crown == b.crown && a.customer == b.customer
                           && a.customer2 == b.customer2 && a.location == b.location && a.location2 == b.location2
                           && a.nameLat == b.nameLat && a.nameLocal == b.nameLocal && a.number == b.number
                           && a.comment == b.comment;
    if (!sameNumbers || !sameTexts || !samePlan(a.underlay, b.underlay) || a.siteFileLines != b.siteFileLines)
        return false;
    if (a.site.has_value() != b.site.has_value()
        || (a.site && (!sameNumber(a.site->easting, b.site->easting) || !sameNumber(a.site->northing, b.site->northing)
                       || a.site->epsg != b.site->epsg)))
        return false;
    if (!samePolygon(a.crownPolygon, b.crownPolygon) || !samePolygon(a.trunkPolygon, b.trunkPolygon)
        || !samePolygon(a.rootPolygon, b.rootPolygon) || a.damageAreas.size() != b.damageAreas.size())
        return false;
    for (std::size_t j = 0; j < a.damageAreas.size(); ++j)
        if (!samePolygon(a.damageAreas[j], b.damageAreas[j]) || damageKindOf(a, j) != damageKindOf(b, j))
            return false;
    if (a.rootBarriers.size() != b.rootBarriers.size() || !sameNumber(a.areaShortfall, b.areaShortfall))
        return false;
    for (std::size_t j = 0; j < a.rootBarriers.size(); ++j)
        if (!samePolygon(a.rootBarriers[j], b.rootBarriers[j]))
            return false;
    return true;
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
