#include "ScreenMapping.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// One coordinate of WorldToScreen: origin + Round(100 / pixelSize * v * zoom)
// for the x axis (sign +1) or origin - ... for the y axis (sign -1).
// Falls back to the origin when any step fails.
int ScreenCoordinate(int origin, int sign, double pixelSize, double zoom, double v)
{
    const double scaled = 100.0 / pixelSize * v * zoom;
    if (!std::isfinite(scaled))
        return origin;
    const double rounded = RoundHalfEven(scaled);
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

TScreenMapping ScreenMappingOf(const TTreeGeometry& drawing)
{
    return TScreenMapping{drawing.PixelSize, drawing.Zoom, drawing.OriginX, drawing.OriginY};
}

double RoundHalfEven(double value)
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

TPoint WorldToScreen(const TScreenMapping& m, TPointDouble p)
{
    return TPoint{ScreenCoordinate(m.OriginX, +1, m.PixelSize, m.Zoom, p.X),
                  ScreenCoordinate(m.OriginY, -1, m.PixelSize, m.Zoom, p.Y)};
}

TPoint WorldToScreen(const TTreeGeometry& drawing, TPointDouble p)
{
    return WorldToScreen(ScreenMappingOf(drawing), p);
}

TPointDouble ScreenToWorld(const TScreenMapping& m, TPoint p)
{
    const double pixelsPerMetre = 100.0 * m.Zoom / m.PixelSize;
    const std::int64_t dx = static_cast<std::int64_t>(p.X) - m.OriginX;
    const std::int64_t dy = static_cast<std::int64_t>(m.OriginY) - p.Y;
    return TPointDouble{static_cast<double>(dx) / pixelsPerMetre, static_cast<double>(dy) / pixelsPerMetre};
}

TPointDouble ScreenToWorld(const TTreeGeometry& drawing, TPoint p)
{
    return ScreenToWorld(ScreenMappingOf(drawing), p);
}

TPictureSize PictureSize(const TTreeGeometry& d)
{
    auto side = [&](double extent) -> std::int64_t {
        const double v = (extent + d.RootOffset) * 2.0 * d.Margin * (100.0 / d.PixelSize) * d.Zoom;
        if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
            return -1;
        return static_cast<std::int64_t>(RoundHalfEven(v));
    };
    return TPictureSize{side(std::max(d.RadiusX1, d.RadiusX2)), side(std::max(d.RadiusY1, d.RadiusY2))};
}

void SetOrigin(TTreeGeometry& drawing, int width, int height)
{
    drawing.OriginX = width / 2;
    drawing.OriginY = height / 2;
}

void UpdatePixelCopies(TTreeGeometry& d)
{
    const TScreenMapping m = ScreenMappingOf(d);
    auto convert = [&](const TPointDoubleArray& world, TPointArray& pixels) {
        pixels.resize(world.size());
        for (std::size_t k = 0; k < world.size(); ++k)
            pixels[k] = WorldToScreen(m, world[k]);
    };
    d.DamagePixels.resize(d.DamageAreas.size());
    for (std::size_t j = 0; j < d.DamageAreas.size(); ++j)
        convert(d.DamageAreas[j], d.DamagePixels[j]);
    convert(d.CrownPolygon, d.CrownPixels);
    convert(d.TrunkPolygon, d.TrunkPixels);
    convert(d.RootPolygon, d.RootPixels);
}
