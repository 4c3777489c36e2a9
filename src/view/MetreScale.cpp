#include "MetreScale.h"

#include "geometry/ScreenMapping.h"

#include <cmath>

namespace {

// Steps beyond this are never reached by a picture that can be allocated.
constexpr double LargestStep = 1.0e9;

QString MetreLabel(int metres)
{
    return QString::number(metres) + QStringLiteral(" m");
}

int RoundToInt(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace

int ScaleLabelStep(int textWidth, double pixelsPerMetre)
{
    if (!(pixelsPerMetre > 0.0) || !std::isfinite(pixelsPerMetre))
        return 2;
    // Start near the answer, then settle it with the same comparison as the
    // plain count-up from 2 would make.
    const double estimate = 2.0 * std::ceil(textWidth / (2.0 * pixelsPerMetre));
    if (estimate > LargestStep)
        return static_cast<int>(LargestStep);
    int step = std::max(2, static_cast<int>(estimate));
    while (step > 2 && textWidth <= (step - 2) * pixelsPerMetre)
        step -= 2;
    while (textWidth > step * pixelsPerMetre)
        step += 2;
    return step;
}

void DrawMetreScale(TCanvas& canvas, const TTreeGeometry& drawing, TColor axesColor)
{
    const int width = canvas.Width();
    const int height = canvas.Height();
    const int cx = width / 2;
    const int cy = height / 2;

    const int fontSize = RoundToInt(height / 40.0);
    const int tick = fontSize / 2;
    canvas.FontSize = fontSize;
    const double ppm = drawing.Zoom * 100.0 / drawing.PixelSize;
    if (!(ppm > 0.0) || !std::isfinite(ppm))
        return;
    const int step = ScaleLabelStep(canvas.TextWidth(MetreLabel(10)), ppm);

    canvas.Pen = TPen{axesColor, 2, psSolid};
    canvas.Brush.Style = bsClear;

    // Ticks further out than the picture's own size cannot be seen; the
    // bound only matters for hand-edited drawings with a tiny margin.
    auto inReach = [&](int i, int size) { return i * ppm <= size; };

    canvas.TextAlign = TA_CENTER;
    auto eastWestTick = [&](int i, int x) {
        canvas.MoveTo(x, cy - tick);
        canvas.LineTo(x, cy + tick);
        if (i % step == 0)
            canvas.TextOut(x, cy + tick, MetreLabel(i));
    };
    for (int i = 1; i <= drawing.RadiusX1 + drawing.RootOffset && inReach(i, width); ++i)
        eastWestTick(i, cx + RoundToInt(i * ppm));
    for (int i = 1; i <= drawing.RadiusX2 + drawing.RootOffset && inReach(i, width); ++i)
        eastWestTick(i, cx - RoundToInt(i * ppm));

    canvas.TextAlign = TA_LEFT;
    auto northSouthTick = [&](int i, int y) {
        canvas.MoveTo(cx - tick, y);
        canvas.LineTo(cx + tick, y);
        if (i % step == 0)
            canvas.TextOut(cx + fontSize, y - fontSize, MetreLabel(i));
    };
    for (int i = 1; i <= drawing.RadiusY1 + drawing.RootOffset && inReach(i, height); ++i)
        northSouthTick(i, cy - RoundToInt(i * ppm));
    for (int i = 1; i <= drawing.RadiusY2 + drawing.RootOffset && inReach(i, height); ++i)
        northSouthTick(i, cy + RoundToInt(i * ppm));
}
