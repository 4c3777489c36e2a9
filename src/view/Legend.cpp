#include "Legend.h"

#include "geometry/ScreenMapping.h"

#include <cmath>

void DrawLegend(TCanvas& canvas, const TAppSettings& settings, const std::array<QString, 4>& texts)
{
    const int height = canvas.Height();
    const int s = static_cast<int>(RoundHalfEven(height / 80.0));
    canvas.FontSize = s;
    canvas.TextAlign = TA_LEFT;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;

    struct Row {
        double k;  // the row's top lies Trunc(s * k) pixels above the bottom edge
        TColor color;
        std::uint8_t style;
    };
    const Row rows[4] = {
        {8.0, settings.TrunkStyleColor, settings.TrunkStyleBrush},
        {6.5, settings.CrownStyleColor, settings.CrownStyleBrush},
        {5.0, settings.RootStyleColor, settings.RootStyleBrush},
        {3.5, settings.DamageStyleColor, settings.DamageStyleBrush},
    };
    auto above = [&](double k) { return static_cast<int>(std::trunc(s * k)); };
    for (std::size_t r = 0; r < 4; ++r) {
        const Row& row = rows[r];
        canvas.Pen.Color = row.color;
        canvas.Brush = TBrush{row.color, row.style};
        canvas.Rectangle(s, height - above(row.k), 2 * s, height - above(row.k - 1.0));
        canvas.Pen.Color = 0;
        canvas.Brush.Style = bsClear;
        canvas.TextOut(3 * s, height - above(row.k) - s / 2, texts[r]);
    }
}
