#include "ReportFigures.h"

#include "geometry/Primitives.h"
#include "geometry/RootZoneRules.h"


#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

ReportFigures computeReportFigures(const TreeDrawing& drawing)
{
    ReportFigures figures;
    figures.crownArea = polygonArea(drawing.crownPolygon);
    figures.rootArea = polygonArea(drawing.rootPolygon);

    // Damage areas are already kept inside the root zone and apart from one
    // another by the cut and the containment check; an overlap is not
    // subtracted here.
    double loss = 0.0;
    for (const PolygonF& area : drawing.damageAreas)
        loss += polygonArea(area);
    figures.rootLoss = loss;

    // A root zone without area leaves the share undefined; it is shown as 0
    // rather than as the result of a division by zero.
    figures.rootLossShare = rootLossShare(figures.rootLoss, figures.rootArea);

    figures.dripLine = {drawing.radiusX1, drawing.radiusX2, drawing.radiusY1, drawing.radiusY2};
    // The standards' zones are circles: every direction has their radius.
    const bool circle = drawing.zoneRule != RootZoneRule::CrownMargin;
    const double zoneRadius = circle ? protectionZoneRadius(drawing) : 0.0;
    for (std::size_t c = 0; c < figures.dripLine.size(); ++c)
        figures.rootZone[c] = circle ? zoneRadius : figures.dripLine[c] + drawing.rootOffset;

    // Exact comparison of the stored radii: a column repeats a neighbour's
    // value when it is left blank.
    figures.shown[0] = true;
    figures.shown[1] = drawing.radiusX2 != drawing.radiusX1;
    figures.shown[2] = !(drawing.radiusY1 == drawing.radiusX1 && drawing.radiusY1 == drawing.radiusY2);
    figures.shown[3] = drawing.radiusY2 != drawing.radiusY1;

    figures.trunkPerimeter = drawing.trunkPerimeter;
    return figures;
}

double rootLossShare(double rootLoss, double rootArea)
{
    return rootArea != 0.0 ? rootLoss / rootArea * 100.0 : 0.0;
}

bool reportFiguresFinite(const ReportFigures& figures)
{
    auto finite = [](const auto& values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    return finite(std::array{figures.crownArea, figures.rootArea, figures.rootLoss, figures.rootLossShare,
                             figures.trunkPerimeter}) &&
           finite(figures.dripLine) && finite(figures.rootZone);
}

namespace {

// Fixed-point text of value with the given number of decimals. The value is
// expanded to 18 significant decimal digits first; the digits beyond the
// wanted decimal are cut off and the last kept digit goes up by one when the
// first cut digit is 5 or more (halves away from zero, on the decimal text,
// so 1.25 gives 1.3 while 0.15, stored just below, gives 0.1).
QString formatFixed(double value, int decimals, QChar separator)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    constexpr int significantDigits = 18;
    char buffer[64];
    // "d.ddddddddddddddddde+XX": 18 significant digits, correctly rounded.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer, result.ptr);
    const std::size_t ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    const int exponent = std::stoi(text.substr(ePos + 1));

    // value = 0.d1d2...d18 * 10^(exponent + 1); keep the digits down to the
    // wanted decimal.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep >= significantDigits) {
        kept = digits + std::string(static_cast<std::size_t>(keep - significantDigits), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    }
    // keep < 0: every significant digit lies beyond the wanted decimal and
    // the first cut digit is an implied zero, so the result is zero.

    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }

    // kept now holds the result in units of the last decimal; give it at
    // least one integer digit.
    if (kept.size() < static_cast<std::size_t>(decimals) + 1)
        kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');

    QString out;
    if (std::signbit(value) && kept.find_first_not_of('0') != std::string::npos)
        out += QLatin1Char('-');
    const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
    out += QLatin1String(kept.data(), static_cast<qsizetype>(integerDigits));
    if (decimals > 0) {
        out += separator;
        out += QLatin1String(kept.data() + integerDigits, decimals);
    }
    return out;
}

} // namespace

QString formatOneDecimal(double value, QChar decimalSeparator)
{
    return formatFixed(value, 1, decimalSeparator);
}

QString formatNoDecimals(double value, QChar decimalSeparator)
{
    return formatFixed(value, 0, decimalSeparator);
}

QString formatShare(double share, const std::vector<double>& limits, QChar decimalSeparator)
{
    constexpr int maxDecimals = 6;
    int decimals = 1;
    for (double limit : limits) {
        if (share == limit)
            continue;
        while (decimals < maxDecimals
               && formatFixed(share, decimals, decimalSeparator) == formatFixed(limit, decimals, decimalSeparator))
            ++decimals;
        // Closer still: the last digit cut towards the share's side.
        if (formatFixed(share, decimals, decimalSeparator) == formatFixed(limit, decimals, decimalSeparator)) {
            const double step = std::pow(10.0, -maxDecimals);
            return formatFixed(share < limit ? limit - step : limit + step, maxDecimals, decimalSeparator);
        }
    }
    return formatFixed(share, decimals, decimalSeparator);
}

QString formatShare(double share, const std::vector<double>& limits)
{
    return formatShare(share, limits, userDecimalSeparator());
}

QString formatOneDecimal(double value)
{
    return formatOneDecimal(value, userDecimalSeparator());
}

QString formatNoDecimals(double value)
{
    return formatNoDecimals(value, userDecimalSeparator());
}
