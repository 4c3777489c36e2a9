#include "Scene.h"

#include "geometry/RootZoneRules.h"
#include "geometry/ScreenMapping.h"
#include "view/ImageCanvas.h"
#include "view/Legend.h"
#include "view/MetreScale.h"

#include <cmath>

namespace {

constexpr ColorRef clBlack = 0x000000;

int roundToInt(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

void horizontalLine(Canvas& canvas, int y)
{
    canvas.moveTo(0, y);
    canvas.lineTo(canvas.width(), y);
}

void verticalLine(Canvas& canvas, int x)
{
    canvas.moveTo(x, 0);
    canvas.lineTo(x, canvas.height());
}

// A line every 10 cm either side of the axes, 2 pixels wide on every metre.
// Horizontal fine lines closer than 2 pixels are left out; vertical ones
// are always drawn.
void drawGrid(Canvas& canvas, const ScreenMapping& mapping, ColorRef gridColor)
{
    const double g = 100.0 * mapping.zoom / mapping.pixelSize / 10.0;
    if (!(g > 0.0) || !std::isfinite(g))
        return;
    const int cx = canvas.width() / 2;
    const int cy = canvas.height() / 2;
    canvas.pen.color = gridColor;
    canvas.pen.style = PenStyle::Solid;

    double d = g;
    for (int t = 1; cy >= d; ++t, d += g) {
        const bool metre = t % 10 == 0;
        canvas.pen.width = metre ? 2 : 1;
        if (metre || g >= 2.0) {
            horizontalLine(canvas, roundToInt(cy + d));
            horizontalLine(canvas, roundToInt(cy - d));
        }
    }
    d = g;
    for (int t = 1; cx >= d; ++t, d += g) {
        canvas.pen.width = t % 10 == 0 ? 2 : 1;
        verticalLine(canvas, roundToInt(cx + d));
        verticalLine(canvas, roundToInt(cx - d));
    }
}

// One outline with a 2-pixel pen, filled in the same colour.
void drawArea(Canvas& canvas, const PixelPolygon& pixels, ColorRef color, std::uint8_t style)
{
    canvas.pen = Pen{color, 2, PenStyle::Solid};
    canvas.brush = Brush{color, style};
    canvas.polygon(pixels);
}

// Everything but the overlay.
bool paintStaticScene(Canvas& canvas, const SceneInput& input)
{
    if (input.drawing == nullptr || input.settings == nullptr)
        return false;
    const TreeDrawing& drawing = *input.drawing;
    const ScreenMapping mapping = screenMappingOf(drawing, input.view);
    const AppSettings& settings = *input.settings;
    const bool reportEnabled = !drawing.damageAreas.empty();
    const int width = canvas.width();
    const int height = canvas.height();
    const int cx = width / 2;
    const int cy = height / 2;

    canvas.pen.width = 1;
    canvas.pen.style = PenStyle::Solid;
    canvas.brush = Brush{settings.canvasColor, SolidFill};
    if (!input.backgroundInPicture) {
        if (!input.planBackground.isNull() && input.planBackground.size() == QSize(width, height))
            canvas.fillFromImage(input.planBackground);
        else
            canvas.fillRect(0, 0, width, height);
    }

    if (settings.showGrid)
        drawGrid(canvas, mapping, settings.gridColor);

    canvas.pen = Pen{settings.axesColor, 2, PenStyle::Solid};
    horizontalLine(canvas, cy);
    verticalLine(canvas, cx);

    if (settings.showNorthArrow) {
        canvas.pen = Pen{clBlack, 2, PenStyle::Solid};
        canvas.brush = Brush{clBlack, SolidFill};
        canvas.polygon(input.northArrowPoints);
    }

    const PixelCopies pixels = pixelCopiesOf(drawing, mapping);
    drawArea(canvas, pixels.rootPixels, settings.rootStyleColor, settings.rootStyleBrush);
    drawArea(canvas, pixels.crownPixels, settings.crownStyleColor, settings.crownStyleBrush);
    drawArea(canvas, pixels.trunkPixels, settings.trunkStyleColor, settings.trunkStyleBrush);
    for (const PixelPolygon& damage : pixels.damagePixels)
        drawArea(canvas, damage, settings.damageStyleColor, settings.damageStyleBrush);

    // AS 4970: the structural root zone as a dashed circle over the
    // areas. Its radius in pixels from the same mapping as every outline.
    const double srzRadius = structuralRootZoneRadius(drawing);
    if (srzRadius > 0.0) {
        const PixelPoint centre = worldToScreen(mapping, PointF{});
        const PixelPoint east = worldToScreen(mapping, PointF{srzRadius, 0.0});
        canvas.pen = Pen{structuralRootZoneColor, 2, PenStyle::Solid};
        drawDashedCircle(canvas, centre, east.x - centre.x);
    }
    // AS 4970:2025: the NRZ beside a TPZ of the expert's, dashed in the root
    // zone's colour (the legend's zone caption names it with its radius).
    if (tpzDiffersFromNrz(drawing)) {
        const PixelPoint centre = worldToScreen(mapping, PointF{});
        const PixelPoint east = worldToScreen(mapping, PointF{calculatedZoneRadius(drawing), 0.0});
        canvas.pen = Pen{settings.rootStyleColor, 1, PenStyle::Solid};
        drawDashedCircle(canvas, centre, east.x - centre.x);
    }

    drawMetreScale(canvas, drawing, mapping, settings.axesColor);
    std::array<QString, 4> legend = input.legend;
    legend[2] = zoneLegendCaption(drawing, legend[2]);
    drawLegend(canvas, settings, legend, srzRadius > 0.0 ? structuralRootZoneLegendCaption() : QString());
    return reportEnabled;
}

} // namespace

bool paintScene(Canvas& canvas, const SceneInput& input)
{
    const bool reportEnabled = paintStaticScene(canvas, input);
    if (input.drawing != nullptr && input.settings != nullptr && !input.reportMode)
        drawOverlay(canvas, input.overlay);
    return reportEnabled;
}

bool renderScene(QImage& picture, const SceneInput& input)
{
    if (picture.isNull())
        return input.drawing != nullptr && !input.drawing->damageAreas.empty();
    ImageCanvas canvas(picture);
    return paintScene(canvas, input);
}

bool renderStaticScene(QImage& picture, const SceneInput& input)
{
    if (picture.isNull())
        return input.drawing != nullptr && !input.drawing->damageAreas.empty();
    ImageCanvas canvas(picture);
    return paintStaticScene(canvas, input);
}

QImage makePictureImage(int width, int height)
{
    // 32 bits per pixel with the top byte unused: the fastest format to paint
    // on. The bitmap file is written with 24-bit rows all the same.
    return QImage(width, height, QImage::Format_RGB32);
}
