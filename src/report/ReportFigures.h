#pragma once
// The figures of the results report, computed afresh from the drawing, and
// the two formatters of every number the user sees.

#include "lng/DecimalSeparator.h"
#include "model/TreeDrawing.h"

#include <QChar>
#include <QString>

#include <array>
#include <vector>

struct ReportFigures {
    double crownArea = 0.0;      // m², area of crownPolygon
    double rootArea = 0.0;       // m², area of rootPolygon (the rootable area)
    double rootLoss = 0.0;       // m², sum of the damage areas' areas
    double rootLossShare = 0.0;  // %, rootLoss / rootArea * 100 (0 when rootArea is 0)
    std::array<double, 4> dripLine{};  // RadiusX1, RadiusX2, RadiusY1, RadiusY2
    std::array<double, 4> rootZone{};  // each of those + RootOffset; the zone's radius for the standards' circles
    std::array<bool, 4> shown{};       // which radius columns carry a value
    double trunkPerimeter = 0.0;       // cm
};

ReportFigures computeReportFigures(const TreeDrawing& drawing);

// The share of the root loss in the rootable area, in %, as the report
// computes it: rootLoss / rootArea * 100, and 0 for a root zone without area.
double rootLossShare(double rootLoss, double rootArea);

// True when every figure is a finite number; a report is made only then.
bool reportFiguresFinite(const ReportFigures& figures);

// Fixed-point text with one decimal / no decimals: decimal rounding half
// away from zero after expanding to 18 significant digits, no digit grouping,
// no minus sign on an all-zero result. The separator is the user's regional
// one (userDecimalSeparator()) unless given. Values of any size come out in
// plain digits (1e20 gives 21 integer digits). NaN and infinities give "NaN",
// "INF" and "-INF".
QString formatOneDecimal(double value);
QString formatNoDecimals(double value);
QString formatOneDecimal(double value, QChar decimalSeparator);
QString formatNoDecimals(double value, QChar decimalSeparator);

// A share in % beside the limits a reading names: one decimal, and more
// (up to six) where one decimal would show a limit that the share does not
// equal, so 9.994 beside 10 gives "9,99" and never "10,0". A share that
// equals a limit exactly keeps one decimal.
QString formatShare(double share, const std::vector<double>& limits);
QString formatShare(double share, const std::vector<double>& limits, QChar decimalSeparator);
