#pragma once
// The only conversions between metres and picture pixels, and the rule that
// sizes the picture. One pixel covers PixelSize / Zoom centimetres, so there
// are 100 * Zoom / PixelSize pixels per metre. Rounding is to the nearest
// integer with exact halves going to the even neighbour.

#include "GeometryTypes.h"
#include "TreeGeometry.h"

#include <cstdint>

// The view values the mapping needs.
struct ScreenMapping {
    double pixelSize = 1.0;
    double zoom = 1.0;
    int originX = 0;
    int originY = 0;
};

// What a view adds to a drawing to map it: its zoom and the picture
// position of the trunk centre. The pixel size is the drawing's own (its
// file holds it); these values are the view's and no file holds them.
struct PictureView {
    double zoom = 1.0;
    int originX = 0;          // picture column of the trunk centre
    int originY = 0;          // picture row of the trunk centre
};

// The mapping of a drawing shown in a view.
ScreenMapping screenMappingOf(const TreeGeometry& drawing, const PictureView& view);

// Round to nearest, halves to even (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// X = originX + Round(100 / PixelSize * p.X * Zoom),
// Y = originY - Round(100 / PixelSize * p.Y * Zoom).
// Never fails: a coordinate whose conversion fails (PixelSize 0, a value that
// is not finite, a result outside the 32-bit pixel range) is the origin's
// coordinate; the other coordinate is still computed.
PixelPoint worldToScreen(const ScreenMapping& mapping, PointF p);

// X = (p.X - originX) / (100 * Zoom / PixelSize), Y likewise with the row
// counted upwards from originY. No rounding. Requires Zoom > 0 and PixelSize > 0.
PointF screenToWorld(const ScreenMapping& mapping, PixelPoint p);

// Picture size in pixels of a drawing at the view's Zoom:
//   width  = Round(max(east, west) * 2 * Margin * (100 / PixelSize) * Zoom)
//   height = Round(max(north, south) * 2 * Margin * (100 / PixelSize) * Zoom)
// with the extents of zoneExtents (RootZoneRules.h); for the default rule
// max(RadiusX1, RadiusX2) + RootOffset and max(RadiusY1, RadiusY2) + RootOffset.
// The values are 64-bit so that callers can refuse sizes too large to
// allocate before they try; a side that is not finite or beyond 64 bits
// comes back as -1. exactWidth and exactHeight keep the unrounded sides
// (possibly infinite or NaN), so that a refusal can name the size asked for.
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    double exactWidth = 0.0;
    double exactHeight = 0.0;
};
PictureSize pictureSize(const TreeGeometry& drawing, double zoom);

// The largest picture the program makes. A large tree at a fine scale and a
// high zoom asks for pictures of tens of thousands of pixels a side, each
// held in memory and repainted at every change, so the program refuses
// pictures above maxPicturePixels pixels or with a side above
// maxPictureSide, and the picture shown stays as it is.
inline constexpr std::int64_t maxPictureSide = 32767;
inline constexpr std::int64_t maxPicturePixels = 200'000'000;

// True when a picture of this size may be made. Sizes below one pixel (a
// tree of no extent) count as one pixel; a size that is not a number (-1)
// is refused.
bool pictureSizeAllowed(const PictureSize& size);

// The size of a picture of width x height pixels given as doubles (whole
// numbers of any size); a side that is not finite or beyond 64 bits comes
// back as -1, which pictureSizeAllowed refuses.
PictureSize pictureSizeOf(double width, double height);

// Sets originX = width div 2 and originY = height div 2 for a picture of the
// given size.
void setOrigin(PictureView& view, int width, int height);

// The picture copies of a drawing's outlines, as the view paints them: point
// k of each is worldToScreen of world point k. No drawing stores them; the
// view makes them from the outlines in metres and its mapping.
struct PixelCopies {
    PixelPolygon crownPixels;
    PixelPolygon trunkPixels;
    PixelPolygon rootPixels;
    std::vector<PixelPolygon> damagePixels;   // one per damage area
};
PixelCopies pixelCopiesOf(const TreeGeometry& drawing, const ScreenMapping& mapping);

// Recomputes the damage areas' bounding boxes (damageBoxes) from the areas,
// one per area.
void updateDamageBoxes(TreeGeometry& drawing);
