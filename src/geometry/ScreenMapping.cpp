#include "ScreenMapping.h"

#include "Primitives.h"
#include "RootZoneRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// One coordinate of worldToScreen: origin + Round(100 / pixelSize * v * zoom)
// for the x axis (sign +1) or origin - ... for the y axis (sign -1).
// Falls back to the origin when any step fails.
int screenCoordinate(int origin, int sign, double pixelSize, double zoom, double v)
{
    const double scaled = 100.0 / pixelSize * v * zoom;
    if (!std::isfinite(scaled))
        return origin;
    const double rounded = roundHalfEven(scaled);
    // Anything outside the 32-bit range cannot be a pixel of any picture.
    constexpr double limit = 2147483647.0;
    if (rounded > limit || rounded < -limit)
        return origin;
    const std::int64_t result = static_cast<std::int64_t>(origin) + sign * static_cast<std::int64_t>(rounded);
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return origin;
    return static_cast<int>(result);
}

} // namespace

ScreenMapping screenMappingOf(const TreeGeometry& drawing, const PictureView& view)
{
    return ScreenMapping{drawing.pixelSize, view.zoom, view.originX, view.originY};
}


double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest
    // (ties to even) unless someone changed it; do not rely on that.
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST)
        return std::nearbyint(value);
    std::fesetround(FE_TONEAREST);
    const double result = std::nearbyint(value);
    std::fesetround(mode);
    return result;
}

PixelPoint worldToScreen(const ScreenMapping& m, PointF p)
{
    return PixelPoint{screenCoordinate(m.originX, +1, m.pixelSize, m.zoom, p.x),
                  screenCoordinate(m.originY, -1, m.pixelSize, m.zoom, p.y)};
}

PointF screenToWorld(const ScreenMapping& m, PixelPoint p)
{
    const double pixelsPerMetre = 100.0 * m.zoom / m.pixelSize;
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - m.originX;
    const std::int64_t dy = static_cast<std::int64_t>(m.originY) - p.y;
    return PointF{static_cast<double>(dx) / pixelsPerMetre, static_cast<double>(dy) / pixelsPerMetre};
}

PictureSize pictureSize(const TreeGeometry& d, double zoom)
{
    auto side = [&](double extent) { return extent * 2.0 * d.margin * (100.0 / d.pixelSize) * zoom; };
    // For the default rule the larger crown radius plus RootOffset; adding
    // the margin to each radius first gives the same double, as rounding
    // keeps the order of the sums.
    const ZoneExtents extents = zoneExtents(d);
    const double width = side(std::max(extents.east, extents.west));
    const double height = side(std::max(extents.north, extents.south));
    auto rounded = [](double v) -> std::int64_t {
        if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
            return -1;
        return static_cast<std::int64_t>(roundHalfEven(v));
    };
    return PictureSize{rounded(width), rounded(height), width, height};
}

bool pictureSizeAllowed(const PictureSize& size)
{
    if (size.width < 0 || size.height < 0)
        return false;
    const std::int64_t width = std::max<std::int64_t>(size.width, 1);
    const std::int64_t height = std::max<std::int64_t>(size.height, 1);
    if (width > maxPictureSide || height > maxPictureSide)
        return false;
    return width * height <= maxPicturePixels;
}

PictureSize pictureSizeOf(double width, double height)
{
    auto side = [](double v) -> std::int64_t {
        return std::isfinite(v) && std::fabs(v) <= 9.0e18 ? static_cast<std::int64_t>(v) : -1;
    };
    return {side(width), side(height), width, height};
}

void setOrigin(PictureView& view, int width, int height)
{
    view.originX = width / 2;
    view.originY = height / 2;
}


PixelCopies pixelCopiesOf(const TreeGeometry& d, const ScreenMapping& m)
{
    auto convert = [&](const PolygonF& world) {
        PixelPolygon pixels(world.size());
        for (std::size_t k = 0; k < world.size(); ++k)
            pixels[k] = worldToScreen(m, world[k]);
        return pixels;
    };
    PixelCopies copies;
    copies.damagePixels.reserve(d.damageAreas.size());
    for (const PolygonF& area : d.damageAreas)
        copies.damagePixels.push_back(convert(area));
    copies.crownPixels = convert(d.crownPolygon);
    copies.trunkPixels = convert(d.trunkPolygon);
    copies.rootPixels = convert(d.rootPolygon);
    return copies;
}

void updateDamageBoxes(TreeGeometry& d)
{
    d.damageBoxes.resize(d.damageAreas.size());
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j)
        d.damageBoxes[j] = boundingBox(d.damageAreas[j]);
}
