#include "RootZoneAssessment.h"

#include "ExpandPolygon.h"
#include "Primitives.h"
#include "RootZoneRules.h"

#include <algorithm>

namespace {

// Squared distance of the trunk centre from the segment a-b.
double squaredDistanceFromOrigin(PointF a, PointF b)
{
    const PointF ab = b - a;
    const double length2 = dotProduct(ab, ab);
    double t = length2 > 0.0 ? -dotProduct(a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const PointF nearest = a + scaleVector(ab, t);
    return dotProduct(nearest, nearest);
}

} // namespace

bool polygonReachesDisc(const PolygonF& polygon, double radius)
{
    if (polygon.empty())
        return false;
    const double radius2 = radius * radius;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if (squaredDistanceFromOrigin(polygon[j], polygon[i]) <= radius2)
            return true;
    // A polygon around the whole disc holds its centre.
    return polygon.size() >= 3 && pointInPolygon(PointF{}, polygon);
}

namespace {

double shareOf(double loss, double base)
{
    return base != 0.0 ? loss / base * 100.0 : 0.0;
}

// The tier of AS 4970 the share alone gives: 2009 has its 10 %, 2025 the
// expert's limits (None while they are not set).
ZoneReading tierOfShare(const ZoneAssessment& a, const ZoneTierLimits& tiers)
{
    if (a.rule == RootZoneRule::As4970)
        return a.lossShare < As4970::minorEncroachmentShare ? ZoneReading::MinorEncroachment
                                                             : ZoneReading::MajorEncroachment;
    if (!tiers.complete())
        return ZoneReading::None;
    if (a.lossShare < *tiers.minor)
        return ZoneReading::MinorEncroachment;
    if (a.lossShare < *tiers.moderate)
        return ZoneReading::ModerateEncroachment;
    return ZoneReading::MajorEncroachment;
}

} // namespace

ZoneAssessment assessRootZone(const TreeGeometry& drawing, const ZoneTierLimits& tiers)
{
    ZoneAssessment a;
    a.rule = drawing.zoneRule;
    if (drawing.zoneRule == RootZoneRule::CrownMargin)
        return a;
    a.zoneRadius = calculatedZoneRadius(drawing);
    a.tpzRadius = protectionZoneRadius(drawing);
    a.stemDiameter = ruleStemDiameter(drawing);
    a.standardArea = protectionZoneArea(drawing);
    a.zoneArea = polygonArea(drawing.rootPolygon);
    a.zoneAsDrawnDiffers = drawing.rootCut || a.tpzRadius != a.zoneRadius;
    double hardSurfacing = 0.0;
    for (std::size_t k = 0; k < drawing.damageAreas.size(); ++k) {
        const double area = polygonArea(drawing.damageAreas[k]);
        a.rootLoss += area;
        if (damageKindOf(drawing, k) == DamageKind::NewHardSurfacing) {
            a.hasHardSurfacing = true;
            hardSurfacing += area;
        }
    }
    a.shareOfCalculatedZone = shareOf(a.rootLoss, a.standardArea);
    a.shareOfZoneAsDrawn = shareOf(a.rootLoss, a.zoneArea);
    a.shareBase = drawing.shareBase;
    const double base = a.shareBase == ShareBase::CalculatedZone ? a.standardArea : a.zoneArea;
    a.lossShare = shareOf(a.rootLoss, base);
    a.hardSurfacingShare = shareOf(hardSurfacing, base);
    a.structuralRootZoneRadius = structuralRootZoneRadius(drawing);
    if (a.structuralRootZoneRadius > 0.0)
        a.reachesStructuralRootZone =
            std::any_of(drawing.damageAreas.begin(), drawing.damageAreas.end(), [&](const PolygonF& area) {
                return polygonReachesDisc(area, a.structuralRootZoneRadius);
            });

    if (drawing.zoneRule == RootZoneRule::Bs5837) {
        if (a.rootLoss <= 0.0)
            a.reading = ZoneReading::NoEncroachment;
        else if (!a.hasHardSurfacing)
            a.reading = ZoneReading::ShareOnly;
        else {
            a.thresholds = {Bs5837::hardSurfacingShare};
            a.reading = a.hardSurfacingShare < Bs5837::hardSurfacingShare ? ZoneReading::BelowHardSurfacingShare
                                                                            : ZoneReading::AtOrAboveHardSurfacingShare;
        }
        return a;
    }

    // AS 4970, both editions.
    if (drawing.zoneRule == RootZoneRule::As4970)
        a.thresholds = {As4970::minorEncroachmentShare};
    else if (tiers.complete())
        a.thresholds = {*tiers.minor, *tiers.moderate};
    a.tierByShare = tierOfShare(a, tiers);
    if (a.rootLoss <= 0.0)
        a.reading = ZoneReading::NoEncroachment;
    else if (a.reachesStructuralRootZone || a.tierByShare == ZoneReading::MajorEncroachment)
        a.reading = ZoneReading::MajorEncroachment;
    else if (a.tierByShare == ZoneReading::None)
        a.reading = ZoneReading::TierLimitsNotSet;
    else if (a.structuralRootZoneRadius <= 0.0)
        a.reading = ZoneReading::StructuralRootZoneNotChecked;
    else
        a.reading = a.tierByShare;
    return a;
}
