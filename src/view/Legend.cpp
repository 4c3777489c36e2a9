#include "Legend.h"

#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"
#include "lng/DecimalSeparator.h"
#include "lng/Lng.h"

#include <algorithm>
#include <cmath>

void drawDashedCircle(Canvas& canvas, PixelPoint centre, double radius)
{
    constexpr double dash = 8.0;
    constexpr double period = 14.0;
    constexpr double twoPi = 6.283185307179586;
    if (!(radius > 0.0) || !std::isfinite(radius))
        return;
    const double circumference = twoPi * radius;
    // Beyond a million dashes the circle is far larger than any picture.
    const int dashes = static_cast<int>(std::clamp(circumference / period, 8.0, 1.0e6));
    const double step = twoPi / dashes;
    const double dashAngle = step * dash / period;
    // Each dash as short chords of at most 4 pixels, so it follows the circle.
    const int chords = std::max(1, static_cast<int>(std::ceil(radius * dashAngle / 4.0)));
    auto at = [&](double angle) {
        return PixelPoint{centre.x + static_cast<int>(roundHalfEven(radius * std::cos(angle))),
                          centre.y - static_cast<int>(roundHalfEven(radius * std::sin(angle)))};
    };
    for (int k = 0; k < dashes; ++k) {
        const double start = k * step;
        const PixelPoint first = at(start);
        canvas.moveTo(first.x, first.y);
        for (int j = 1; j <= chords; ++j) {
            const PixelPoint p = at(start + dashAngle * j / chords);
            canvas.lineTo(p.x, p.y);
        }
    }
}

void drawLegend(Canvas& canvas, const AppSettings& settings, const std::array<QString, 4>& texts,
                const QString& structuralRootZoneText)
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

    if (!structuralRootZoneText.isEmpty()) {
        // A row above the trunk's: two dashes across the swatch's width.
        constexpr double k = 9.5;
        const int top = height - above(k);
        const int middle = (top + height - above(k - 1.0)) / 2;
        canvas.pen = Pen{structuralRootZoneColor, 2, PenStyle::Solid};
        const int dash = std::max(1, (s + 1) / 3);
        canvas.moveTo(s, middle);
        canvas.lineTo(s + dash, middle);
        canvas.moveTo(2 * s - dash, middle);
        canvas.lineTo(2 * s, middle);
        canvas.pen = Pen{0, 1, PenStyle::Solid};
        canvas.brush.style = NoFill;
        canvas.textOut(3 * s, top - s / 2, structuralRootZoneText);
    }
}

QString zoneLegendCaption(const TreeGeometry& drawing, const QString& defaultCaption)
{
    // AS 4970:2025 with a TPZ of the expert's: the NRZ it was determined from.
    if (tpzDiffersFromNrz(drawing))
        return getLngText(QStringLiteral("LEGEND_ZONE_AS4970_2025"))
            .arg(QString::number(calculatedZoneRadius(drawing), 'f', 1).replace(QLatin1Char('.'), userDecimalSeparator()));
    const ZoneRuleInfo& info = zoneRuleInfo(drawing.zoneRule);
    if (*info.legendKey == '\0')
        return defaultCaption;
    return getLngText(QLatin1String(info.legendKey));
}

QString notionalRootZoneLegendCaption()
{
    return getLngText(QStringLiteral("LEGEND_NRZ"));
}

QString structuralRootZoneLegendCaption()
{
    return getLngText(QStringLiteral("LEGEND_SRZ"));
}

std::array<QString, 4> legendCaptions()
{
    auto text = [](const char* key) {
        QString caption = getLngText(QLatin1String(key));
        caption.remove(QLatin1Char(':'));
        return caption;
    };
    return {text("COLORFORM_LBTRUNK_CAP"), text("COLORFORM_LABEL3_CAP"),
            text("COLORFORM_LABEL6_CAP"), text("COLORFORM_LABEL9_CAP")};
}
