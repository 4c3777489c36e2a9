#include "Scene.h"

#include "geometry/ScreenMapping.h"
#include "view/ImageCanvas.h"
#include "view/Legend.h"
#include "view/MetreScale.h"

#include <cmath>

namespace {

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;

int RoundToInt(double value)
{
    return static_cast<int>(RoundHalfEven(value));
}

void HorizontalLine(TCanvas& canvas, int y)
{
    canvas.MoveTo(0, y);
    canvas.LineTo(canvas.Width(), y);
}

void VerticalLine(TCanvas& canvas, int x)
{
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, canvas.Height());
}

// A line every 10 cm either side of the axes, 2 pixels wide on every metre.
// Horizontal fine lines closer than 2 pixels are left out; vertical ones
// are always drawn.
void DrawGrid(TCanvas& canvas, const TTreeGeometry& drawing, TColor gridColor)
{
    const double g = 100.0 * drawing.Zoom / drawing.PixelSize / 10.0;
    if (!(g > 0.0) || !std::isfinite(g))
        return;
    const int cx = canvas.Width() / 2;
    const int cy = canvas.Height() / 2;
    canvas.Pen.Color = gridColor;
    canvas.Pen.Style = psSolid;

    double d = g;
    for (int t = 1; cy >= d; ++t, d += g) {
        const bool metre = t % 10 == 0;
        canvas.Pen.Width = metre ? 2 : 1;
        if (metre || g >= 2.0) {
            HorizontalLine(canvas, RoundToInt(cy + d));
            HorizontalLine(canvas, RoundToInt(cy - d));
        }
    }
    d = g;
    for (int t = 1; cx >= d; ++t, d += g) {
        canvas.Pen.Width = t % 10 == 0 ? 2 : 1;
        VerticalLine(canvas, RoundToInt(cx + d));
        VerticalLine(canvas, RoundToInt(cx - d));
    }
}

// One outline with a 2-pixel pen, filled in the same colour.
void DrawArea(TCanvas& canvas, const TPointArray& pixels, TColor color, std::uint8_t style)
{
    canvas.Pen = TPen{color, 2, psSolid};
    canvas.Brush = TBrush{color, style};
    canvas.Polygon(pixels);
}

// The line under construction, the pending segment to the pointer and the
// pointer cross.
void DrawOverlay(TCanvas& canvas, const TSceneOverlay& overlay)
{
    const TPoint mouse = overlay.LastMousePoint;
    if (!overlay.HandleCentres.empty()) {
        canvas.Pen = TPen{clBlack, 1, psSolid};
        const TPoint first = overlay.HandleCentres.front();
        canvas.MoveTo(first.X, first.Y);
        for (std::size_t k = 1; k < overlay.HandleCentres.size(); ++k)
            canvas.LineTo(overlay.HandleCentres[k].X, overlay.HandleCentres[k].Y);
        if (mouse.X < overlay.ScreenWidth && mouse.Y < overlay.ScreenHeight) {
            canvas.Pen.Style = psDot;
            if (!overlay.LastMouseValid)
                canvas.Pen.Color = clRed;
            const TPoint last = overlay.HandleCentres.back();
            canvas.MoveTo(last.X, last.Y);
            canvas.LineTo(mouse.X, mouse.Y);
        }
    }
    canvas.Pen = TPen{clRed, 1, psSolid};
    canvas.MoveTo(mouse.X - 3, mouse.Y);
    canvas.LineTo(mouse.X + 3, mouse.Y);
    canvas.MoveTo(mouse.X, mouse.Y - 3);
    canvas.LineTo(mouse.X, mouse.Y + 3);
}

} // namespace

bool PaintScene(TCanvas& canvas, const TSceneInput& input)
{
    if (input.Drawing == nullptr || input.Settings == nullptr)
        return false;
    const TTreeDrawing& drawing = *input.Drawing;
    const TAppSettings& settings = *input.Settings;
    const bool reportEnabled = !drawing.DamageAreas.empty();
    const int width = canvas.Width();
    const int height = canvas.Height();
    const int cx = width / 2;
    const int cy = height / 2;

    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.Brush = TBrush{settings.CanvasColor, bsSolid};
    canvas.FillRect(0, 0, width, height);

    if (settings.ShowGrid)
        DrawGrid(canvas, drawing, settings.GridColor);

    canvas.Pen = TPen{settings.AxesColor, 2, psSolid};
    HorizontalLine(canvas, cy);
    VerticalLine(canvas, cx);

    if (settings.ShowNorthArrow) {
        canvas.Pen = TPen{clBlack, 2, psSolid};
        canvas.Brush = TBrush{clBlack, bsSolid};
        canvas.Polygon(input.NorthArrowPoints);
    }

    DrawArea(canvas, drawing.RootPixels, settings.RootStyleColor, settings.RootStyleBrush);
    DrawArea(canvas, drawing.CrownPixels, settings.CrownStyleColor, settings.CrownStyleBrush);
    DrawArea(canvas, drawing.TrunkPixels, settings.TrunkStyleColor, settings.TrunkStyleBrush);
    for (const TPointArray& damage : drawing.DamagePixels)
        DrawArea(canvas, damage, settings.DamageStyleColor, settings.DamageStyleBrush);

    DrawMetreScale(canvas, drawing, settings.AxesColor);
    DrawLegend(canvas, settings, input.Legend);

    if (!input.ReportMode)
        DrawOverlay(canvas, input.Overlay);
    return reportEnabled;
}

bool Draw16(QImage& bmp, const TSceneInput& input)
{
    if (bmp.isNull())
        return input.Drawing != nullptr && !input.Drawing->DamageAreas.empty();
    TImageCanvas canvas(bmp);
    return PaintScene(canvas, input);
}

QImage MakePictureImage(int width, int height)
{
    // 32 bits per pixel with the top byte unused: the fastest format to paint
    // on. The bitmap file is written with 24-bit rows all the same.
    return QImage(width, height, QImage::Format_RGB32);
}
