#include "RootZoneRules.h"

#include "ExpandPolygon.h"
#include "Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

double sumOfSquares(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0, [](double sum, double v) { return sum + v * v; });
}

} // namespace

double bs5837CombinedStemDiameter(const std::vector<double>& stems)
{
    if (stems.size() <= 5)
        return std::sqrt(sumOfSquares(stems));
    const double count = static_cast<double>(stems.size());
    const double mean = std::accumulate(stems.begin(), stems.end(), 0.0) / count;
    return std::sqrt(mean * mean * count);
}

double bs5837RootProtectionArea(double stemDiameter)
{
    const double radius = Bs5837::radiusPerDiameter * stemDiameter;
    return std::min(std::numbers::pi * radius * radius, Bs5837::maxArea);
}

double bs5837RootProtectionRadius(double stemDiameter)
{
    const double radius = Bs5837::radiusPerDiameter * stemDiameter;
    if (std::numbers::pi * radius * radius <= Bs5837::maxArea)
        return radius;
    return std::sqrt(Bs5837::maxArea / std::numbers::pi);
}

double as4970CombinedStemDiameter(const std::vector<double>& stems)
{
    return std::sqrt(sumOfSquares(stems));
}

double as4970TreeProtectionRadius(double dbh)
{
    return std::clamp(As4970::radiusPerDiameter * dbh, As4970::minTreeProtectionRadius,
                      As4970::maxTreeProtectionRadius);
}

double as4970StructuralRootZoneRadius(double buttressDiameter)
{
    const double radius = std::pow(buttressDiameter * 50.0, 0.42) * 0.64;
    return std::max(radius, As4970::minStructuralRootZoneRadius);
}

double as4970Of2025NotionalRootRadius(double dsh, bool palmGroup)
{
    const double radius = std::max(As4970Of2025::radiusPerDiameter * dsh, As4970Of2025::minNotionalRootRadius);
    return palmGroup ? radius : std::min(radius, As4970Of2025::maxNotionalRootRadius);
}

double ruleStemDiameter(const TreeGeometry& d)
{
    if (d.stemDiameters.empty())
        return 2.0 * d.radiusTrunk;
    if (isAs4970(d.zoneRule))
        return as4970CombinedStemDiameter(d.stemDiameters);
    return bs5837CombinedStemDiameter(d.stemDiameters);
}

bool ruleStemDiametersPossible(const TreeGeometry& d)
{
    if (d.zoneRule == RootZoneRule::CrownMargin)
        return true;
    auto possible = [](double diameter) { return diameter > 0.0 && diameter <= maxStemDiameter; };
    if (d.stemDiameters.empty())
        return possible(2.0 * d.radiusTrunk);
    return std::all_of(d.stemDiameters.begin(), d.stemDiameters.end(), possible);
}

const ZoneRuleInfo zoneRules[4] = {
    {RootZoneRule::CrownMargin, 0, "FRMPARAMETER_CBZONERULE_ITEM0", "", "", "",
     "", nullptr},
    {RootZoneRule::Bs5837, 1, "FRMPARAMETER_CBZONERULE_ITEM1", "BS 5837",
     "RPA", "RPA", "LEGEND_ZONE_BS5837",
     [](const TreeGeometry& d) { return bs5837RootProtectionRadius(ruleStemDiameter(d)); }},
    {RootZoneRule::As4970, 2, "FRMPARAMETER_CBZONERULE_ITEM2", "AS 4970-2009",
     "TPZ", "TPZ", "LEGEND_ZONE_AS4970",
     [](const TreeGeometry& d) { return as4970TreeProtectionRadius(ruleStemDiameter(d)); }},
    // The legend's caption while the TPZ is the NRZ; beside a TPZ of the
    // expert's (tpzDiffersFromNrz) the legend names the NRZ's radius instead.
    {RootZoneRule::As4970Of2025, 3, "FRMPARAMETER_CBZONERULE_ITEM3", "AS 4970 (2025)", "NRZ", "TPZ",
     "LEGEND_ZONE_AS4970_2025_SAME",
     [](const TreeGeometry& d) { return as4970Of2025NotionalRootRadius(ruleStemDiameter(d), d.palmGroup); }},
};

const ZoneRuleInfo& zoneRuleInfo(RootZoneRule rule)
{
    for (const ZoneRuleInfo& info : zoneRules)
        if (info.rule == rule)
            return info;
    return zoneRules[0];
}

const ZoneRuleInfo* zoneRuleOfFileCode(int code)
{
    for (const ZoneRuleInfo& info : zoneRules)
        if (info.fileCode == code)
            return &info;
    return nullptr;
}

double calculatedZoneRadius(const TreeGeometry& d)
{
    const ZoneRuleInfo& info = zoneRuleInfo(d.zoneRule);
    return info.calculatedRadius ? info.calculatedRadius(d) : 0.0;
}

double protectionZoneRadius(const TreeGeometry& d)
{
    if (d.zoneRule == RootZoneRule::As4970Of2025 && d.tpzRadius > 0.0)
        return d.tpzRadius;
    return calculatedZoneRadius(d);
}

double protectionZoneArea(const TreeGeometry& d)
{
    if (d.zoneRule == RootZoneRule::Bs5837)
        return bs5837RootProtectionArea(ruleStemDiameter(d));
    const double radius = calculatedZoneRadius(d);
    return std::numbers::pi * radius * radius;
}

bool tpzDiffersFromNrz(const TreeGeometry& d)
{
    return d.zoneRule == RootZoneRule::As4970Of2025
           && (d.rootCut || (d.tpzRadius > 0.0 && d.tpzRadius != calculatedZoneRadius(d)));
}

PolygonF notionalRootZoneOutline(const TreeGeometry& d)
{
    if (d.zoneRule != RootZoneRule::As4970Of2025)
        return {};
    return sampledCircle(calculatedZoneRadius(d), d.initialPoints);
}

double structuralRootZoneRadius(const TreeGeometry& d)
{
    if (!isAs4970(d.zoneRule) || !(d.buttressDiameter > 0.0))
        return 0.0;
    return as4970StructuralRootZoneRadius(d.buttressDiameter);
}

PolygonF sampledCircle(double radius, int points)
{
    if (points <= 0)
        return {};
    // The angles and products of the trunk circle, so the zone's vertices
    // lie at the very angles of the crown's and the trunk's.
    const double step = 360.0 / points;
    PolygonF circle(static_cast<std::size_t>(points));
    for (std::size_t i = 0; i < circle.size(); ++i) {
        const double r = degToRad(static_cast<double>(i) * step);
        circle[i] = PointF{std::cos(r) * radius, std::sin(r) * radius};
    }
    return circle;
}

PolygonF ruleZoneOutline(const TreeGeometry& d)
{
    if (d.zoneRule == RootZoneRule::CrownMargin) {
        PolygonF zone;
        offsetPolygon(d.crownPolygon, d.rootOffset, zone, -1);
        return zone;
    }
    return sampledCircle(protectionZoneRadius(d), d.initialPoints);
}

PolygonF structuralRootZoneOutline(const TreeGeometry& d)
{
    const double radius = structuralRootZoneRadius(d);
    return radius > 0.0 ? sampledCircle(radius, d.initialPoints) : PolygonF{};
}

ZoneExtents zoneExtents(const TreeGeometry& d)
{
    if (d.zoneRule == RootZoneRule::CrownMargin)
        return ZoneExtents{d.radiusX1 + d.rootOffset, d.radiusX2 + d.rootOffset, d.radiusY1 + d.rootOffset,
                           d.radiusY2 + d.rootOffset};
    // The NRZ of 2025 is drawn beside a TPZ of the expert's.
    const double radius = std::max(protectionZoneRadius(d), calculatedZoneRadius(d));
    ZoneExtents extents{std::max(d.radiusX1, radius), std::max(d.radiusX2, radius), std::max(d.radiusY1, radius),
                        std::max(d.radiusY2, radius)};
    // A zone enlarged after a barrier may reach beyond its circle.
    if (d.rootCut) {
        for (const PointF& p : d.rootPolygon) {
            extents.east = std::max(extents.east, p.x);
            extents.west = std::max(extents.west, -p.x);
            extents.north = std::max(extents.north, p.y);
            extents.south = std::max(extents.south, -p.y);
        }
    }
    return extents;
}
