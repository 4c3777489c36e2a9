#include "MetreScale.h"

#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"

#include <cmath>

namespace {

// Steps beyond this are never reached by a picture that can be allocated.
constexpr double largestStep = 1.0e9;

QString metreLabel(int metres)
{
    return QString::number(metres) + QStringLiteral(" m");
}

int roundToInt(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

} // namespace

int scaleLabelStep(int textWidth, double pixelsPerMetre)
{
    if (!(pixelsPerMetre > 0.0) || !std::isfinite(pixelsPerMetre))
        return 2;
    // Start near the answer, then settle it with the same comparison as the
    // plain count-up from 2 would make.
    const double estimate = 2.0 * std::ceil(textWidth / (2.0 * pixelsPerMetre));
    if (estimate > largestStep)
        return static_cast<int>(largestStep);
    int step = std::max(2, static_cast<int>(estimate));
    while (step > 2 && textWidth <= (step - 2) * pixelsPerMetre)
        step -= 2;
    while (textWidth > step * pixelsPerMetre)
        step += 2;
    return step;
}

void drawMetreScale(Canvas& canvas, const TreeGeometry& drawing, const ScreenMapping& mapping, ColorRef axesColor)
{
    const int width = canvas.width();
    const int height = canvas.height();
    const int cx = width / 2;
    const int cy = height / 2;

    const int fontSize = roundToInt(height / 40.0);
    const int tick = fontSize / 2;
    canvas.fontSize = fontSize;
    const double ppm = mapping.zoom * 100.0 / mapping.pixelSize;
    if (!(ppm > 0.0) || !std::isfinite(ppm))
        return;
    const int step = scaleLabelStep(canvas.textWidth(metreLabel(10)), ppm);

    canvas.pen = Pen{axesColor, 2, PenStyle::Solid};
    canvas.brush.style = NoFill;

    // Ticks further out than the picture's own size cannot be seen; the
    // bound only matters for hand-edited drawings with a tiny margin.
    auto inReach = [&](int i, int size) { return i * ppm <= size; };
    // Each crown radius plus RootOffset, or the zone's circle for the standards.
    const ZoneExtents extents = zoneExtents(drawing);

    canvas.textAlign = TextAlign::Center;
    auto eastWestTick = [&](int i, int x) {
        canvas.moveTo(x, cy - tick);
        canvas.lineTo(x, cy + tick);
        if (i % step == 0)
            canvas.textOut(x, cy + tick, metreLabel(i));
    };
    for (int i = 1; i <= extents.east && inReach(i, width); ++i)
        eastWestTick(i, cx + roundToInt(i * ppm));
    for (int i = 1; i <= extents.west && inReach(i, width); ++i)
        eastWestTick(i, cx - roundToInt(i * ppm));

    canvas.textAlign = TextAlign::Left;
    auto northSouthTick = [&](int i, int y) {
        canvas.moveTo(cx - tick, y);
        canvas.lineTo(cx + tick, y);
        if (i % step == 0)
            canvas.textOut(cx + fontSize, y - fontSize, metreLabel(i));
    };
    for (int i = 1; i <= extents.north && inReach(i, height); ++i)
        northSouthTick(i, cy - roundToInt(i * ppm));
    for (int i = 1; i <= extents.south && inReach(i, height); ++i)
        northSouthTick(i, cy + roundToInt(i * ppm));
}
