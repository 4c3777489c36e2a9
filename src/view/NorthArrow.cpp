#include "NorthArrow.h"

#include <cmath>
#include <numbers>

int arrowSize(const TreeGeometry& drawing, double zoom)
{
    const double size = std::trunc(100.0 / drawing.pixelSize * drawing.margin * zoom);
    // Only a drawing without a usable scale gets here with no sensible size.
    if (!std::isfinite(size) || std::fabs(size) > 1.0e9)
        return 0;
    return static_cast<int>(size);
}

PixelPoint arrowAnchor(int pictureWidth, int pictureHeight, int arrowSize)
{
    const int inset = static_cast<int>(std::trunc(arrowSize * 0.75));
    return PixelPoint{pictureWidth - inset, pictureHeight - inset};
}

PixelPolygon buildNorthArrow(int size, PixelPoint anchor, int northArrowDegrees)
{
    // Local frame with y up: tail, tip, barb on the left of the shaft, notch.
    // C++ integer division truncates towards zero, as the construction wants.
    const int half = size / 2;
    const int quarter = size / 4;
    const PixelPoint local[4] = {{0, -half}, {0, half}, {-quarter, -quarter}, {0, -quarter}};

    // Clockwise turn by the north angle, each coordinate truncated.
    const double theta = northArrowDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    PixelPolygon points;
    points.reserve(4);
    for (const PixelPoint& p : local) {
        const int x = static_cast<int>(std::trunc(c * p.x + s * p.y));
        const int y = static_cast<int>(std::trunc(-s * p.x + c * p.y));
        points.push_back(PixelPoint{anchor.x + x, anchor.y - y});
    }
    return points;
}
