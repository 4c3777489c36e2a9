#include "SitePlanPlacement.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Metres per PDF point at the scale 1:1.
constexpr double kMetresPerPdfPoint = 0.0254 / 72.0;

bool positiveFinite(double value)
{
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

PointF planToWorld(const SitePlanPlacement& placement, PointF plan)
{
    const double a = placement.rotation * kRadiansPerDegree;
    const double x0 = placement.metresPerUnit * (plan.x - placement.trunk.x);
    const double y0 = -placement.metresPerUnit * (plan.y - placement.trunk.y);
    return PointF{x0 * std::cos(a) + y0 * std::sin(a), -x0 * std::sin(a) + y0 * std::cos(a)};
}

PointF worldToPlan(const SitePlanPlacement& placement, PointF world)
{
    if (!positiveFinite(placement.metresPerUnit))
        return placement.trunk;
    // Turn back counter-clockwise, then undo the scale and the flip of v.
    const double a = placement.rotation * kRadiansPerDegree;
    const double x0 = world.x * std::cos(a) - world.y * std::sin(a);
    const double y0 = world.x * std::sin(a) + world.y * std::cos(a);
    return PointF{placement.trunk.x + x0 / placement.metresPerUnit, placement.trunk.y - y0 / placement.metresPerUnit};
}

PointF applyMap(const AffineMap& map, PointF p)
{
    return PointF{map.m11 * p.x + map.m21 * p.y + map.dx, map.m12 * p.x + map.m22 * p.y + map.dy};
}

AffineMap planToPictureMap(const SitePlanPlacement& placement, const ScreenMapping& mapping)
{
    // picture = origin + ppm * (x, -y) with (x, y) = planToWorld(u, v), which
    // is linear in (u, v): its columns are the images of the unit steps.
    const double ppm = 100.0 * mapping.zoom / mapping.pixelSize;
    const double a = placement.rotation * kRadiansPerDegree;
    const double s = placement.metresPerUnit * ppm;
    const double c = std::cos(a);
    const double n = std::sin(a);
    // A step of one unit along u is (s, 0) before the turn in the world
    // frame, along v (0, -s); turned clockwise and with y flipped for the
    // picture's rows.
    AffineMap map;
    map.m11 = s * c;
    map.m12 = s * n;
    map.m21 = -s * n;
    map.m22 = s * c;
    const PointF trunk = placement.trunk;
    map.dx = mapping.originX - (map.m11 * trunk.x + map.m21 * trunk.y);
    map.dy = mapping.originY - (map.m12 * trunk.x + map.m22 * trunk.y);
    return map;
}

double picturePixelsPerPlanUnit(const SitePlanPlacement& placement, const ScreenMapping& mapping)
{
    return placement.metresPerUnit * 100.0 * mapping.zoom / mapping.pixelSize;
}

double metresPerUnitFromPoints(PointF a, PointF b, double metres)
{
    const double units = std::hypot(b.x - a.x, b.y - a.y);
    if (!positiveFinite(metres) || !positiveFinite(units))
        return 0.0;
    const double result = metres / units;
    return positiveFinite(result) ? result : 0.0;
}

double metresPerPdfPoint(double scaleDenominator)
{
    return positiveFinite(scaleDenominator) ? scaleDenominator * kMetresPerPdfPoint : 0.0;
}

double pdfScaleDenominator(double metresPerUnit)
{
    return metresPerUnit / kMetresPerPdfPoint;
}

double planDirection(PointF a, PointF b)
{
    const double du = b.x - a.x;
    const double dv = b.y - a.y;
    if (du == 0.0 && dv == 0.0)
        return 0.0;
    // Up is -v; clockwise on the page turns up towards +u.
    return normalizedDirection(std::atan2(du, -dv) / kRadiansPerDegree);
}

double rotationForNorth(double planNorth, double northArrow)
{
    return normalizedTurn(northArrow - planNorth);
}

double planNorthFromLine(PointF a, PointF b, double bearing)
{
    return normalizedDirection(planDirection(a, b) - bearing);
}

double normalizedTurn(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double turn = std::fmod(degrees, 360.0);
    if (turn <= -180.0)
        turn += 360.0;
    else if (turn > 180.0)
        turn -= 360.0;
    return turn;
}

double normalizedDirection(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double direction = std::fmod(degrees, 360.0);
    if (direction < 0.0)
        direction += 360.0;
    // fmod of a tiny negative value plus 360 can round to 360 itself.
    return direction >= 360.0 ? 0.0 : direction;
}
