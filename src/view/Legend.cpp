#include "Legend.h"

#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"

#include <cmath>

void drawLegend(Canvas& canvas, const AppSettings& settings, const std::array<QString, 4>& texts)
{
    const int height = canvas.height();
    const int s = static_cast<int>(roundHalfEven(height / 80.0));
    canvas.fontSize = s;
    canvas.textAlign = TextAlign::Left;
    canvas.pen.style = PenStyle::Solid;
    canvas.pen.width = 1;

    struct Row {
        double k;  // the row's top lies Trunc(s * k) pixels above the bottom edge
        ColorRef color;
        std::uint8_t style;
    };
    const Row rows[4] = {
        {8.0, settings.trunkStyleColor, settings.trunkStyleBrush},
        {6.5, settings.crownStyleColor, settings.crownStyleBrush},
        {5.0, settings.rootStyleColor, settings.rootStyleBrush},
        {3.5, settings.damageStyleColor, settings.damageStyleBrush},
    };
    auto above = [&](double k) { return static_cast<int>(std::trunc(s * k)); };
    for (std::size_t r = 0; r < 4; ++r) {
        const Row& row = rows[r];
        canvas.pen.color = row.color;
        canvas.brush = Brush{row.color, row.style};
        canvas.rectangle(s, height - above(row.k), 2 * s, height - above(row.k - 1.0));
        canvas.pen.color = 0;
        canvas.brush.style = NoFill;
        canvas.textOut(3 * s, height - above(row.k) - s / 2, texts[r]);
    }
}

std::array<QString, 4> legendCaptions()
{
    auto text = [](const char* key, const char* german) {
        QString caption = getLngText(QLatin1String(key), QString::fromUtf8(german));
        caption.remove(QLatin1Char(':'));
        return caption;
    };
    return {text("COLORFORM_LBTRUNK_CAP", "Stamm:"), text("COLORFORM_LABEL3_CAP", "Krone:"),
            text("COLORFORM_LABEL6_CAP", "Wurzel:"), text("COLORFORM_LABEL9_CAP", "Schadensfläche:")};
}
