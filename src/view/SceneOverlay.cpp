#include "SceneOverlay.h"

#include "view/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr ColorRef clBlack = 0x000000;
constexpr ColorRef clRed = 0x0000FF;
// The snap points: a muted blue, visible on white and on the grid without
// competing with the drawing.
constexpr ColorRef snapPointColor = 0xD07040;

// Half the cross: it reaches 3 pixels each way from the pointer.
constexpr int crossReach = 3;

// A line's cover is a chain of rectangles, each about this many pixels
// along the line; very long lines get fewer, longer links.
constexpr int linkLength = 32;
constexpr int maxLinks = 256;

// Rectangles that hold the pixels of the line from a to b. A stepped line
// keeps within half a pixel of the exact one, so each link is the bounding
// box of its piece of the exact line, grown by a pixel.
void addLine(QRegion& region, PixelPoint a, PixelPoint b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::max(std::fabs(dx), std::fabs(dy));
    const int links = std::clamp(static_cast<int>(length / linkLength) + 1, 1, maxLinks);
    for (int i = 0; i < links; ++i) {
        const double t0 = double(i) / links;
        const double t1 = double(i + 1) / links;
        const double x0 = a.x + dx * t0;
        const double x1 = a.x + dx * t1;
        const double y0 = a.y + dy * t0;
        const double y1 = a.y + dy * t1;
        const int left = static_cast<int>(std::floor(std::min(x0, x1))) - 1;
        const int top = static_cast<int>(std::floor(std::min(y0, y1))) - 1;
        const int right = static_cast<int>(std::ceil(std::max(x0, x1))) + 1;
        const int bottom = static_cast<int>(std::ceil(std::max(y0, y1))) + 1;
        region += QRect(QPoint(left, top), QPoint(right, bottom));
    }
}

} // namespace

bool SceneOverlay::showsPendingSegment() const
{
    return !handleCentres.empty() && lastMousePoint.x < screenWidth && lastMousePoint.y < screenHeight;
}

void drawOverlay(Canvas& canvas, const SceneOverlay& overlay, PixelPoint origin)
{
    auto moveTo = [&](PixelPoint p) { canvas.moveTo(p.x - origin.x, p.y - origin.y); };
    auto lineTo = [&](PixelPoint p) { canvas.lineTo(p.x - origin.x, p.y - origin.y); };
    const PixelPoint mouse = overlay.lastMousePoint;
    if (!overlay.snapPoints.empty()) {
        canvas.brush = Brush{snapPointColor, SolidFill};
        for (const PixelPoint p : overlay.snapPoints)
            canvas.fillRect(p.x - origin.x, p.y - origin.y, p.x - origin.x + 1, p.y - origin.y + 1);
    }
    if (!overlay.handleCentres.empty()) {
        canvas.pen = Pen{clBlack, 1, PenStyle::Solid};
        moveTo(overlay.handleCentres.front());
        for (std::size_t k = 1; k < overlay.handleCentres.size(); ++k)
            lineTo(overlay.handleCentres[k]);
        if (overlay.showsPendingSegment()) {
            canvas.pen.style = PenStyle::Dot;
            if (!overlay.lastMouseValid)
                canvas.pen.color = clRed;
            moveTo(overlay.handleCentres.back());
            lineTo(mouse);
        }
    }
    canvas.pen = Pen{clRed, 1, PenStyle::Solid};
    moveTo({mouse.x - crossReach, mouse.y});
    lineTo({mouse.x + crossReach, mouse.y});
    moveTo({mouse.x, mouse.y - crossReach});
    lineTo({mouse.x, mouse.y + crossReach});
}

void paintOverlay(QImage& part, PixelPoint origin, const SceneOverlay& overlay)
{
    ImageCanvas canvas(part);
    drawOverlay(canvas, overlay, origin);
}

QRegion overlayLineRegion(const SceneOverlay& overlay)
{
    QRegion region;
    const PixelPolygon& centres = overlay.handleCentres;
    for (std::size_t k = 1; k < centres.size(); ++k)
        addLine(region, centres[k - 1], centres[k]);
    return region;
}

QRegion overlayPointerRegion(const SceneOverlay& overlay)
{
    const PixelPoint mouse = overlay.lastMousePoint;
    QRegion region(mouse.x - crossReach, mouse.y - crossReach, 2 * crossReach + 1, 2 * crossReach + 1);
    if (overlay.showsPendingSegment())
        addLine(region, overlay.handleCentres.back(), mouse);
    if (!overlay.snapPoints.empty()) {
        QRect points(overlay.snapPoints.front().x, overlay.snapPoints.front().y, 1, 1);
        for (const PixelPoint p : overlay.snapPoints)
            points |= QRect(p.x, p.y, 1, 1);
        region += points;
    }
    return region;
}
