#include "SitePlanLayer.h"

#include "lng/Messages.h"
#include "view/ImageCanvas.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One rendering of the plan holds at most this many pixels (64 MB), well
// within what an image reader may allocate; a larger layer is rendered in
// tiles of at most kLargestTile pixels a side.
constexpr double kLargestRendering = 16e6;
constexpr int kLargestTile = 2048;
// A turned plan is rendered in one piece while the region under the layer
// holds at most this many times the layer's pixels, else in square tiles.
constexpr double kMostRegionPerLayer = 2.2;
// Turned plans are rendered in square tiles no smaller than this.
constexpr int kSmallestTurnedTile = 256;
// Each tile's plan region reaches this many pixels beyond it, so that the
// smooth scaling at a tile's edge reads plan, not the rendering's border.
constexpr int kTileMargin = 2;

bool isFinite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
           && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// The picture pixels that the rectangle `plan` covers once mapped, within
// the picture; empty when none. Computed in doubles, so that a plan placed
// far off the picture cannot overflow.
QRect coveredPixels(const QTransform& toPicture, const QRectF& plan, QSize pictureSize)
{
    const QPointF corners[] = {toPicture.map(plan.topLeft()), toPicture.map(plan.topRight()),
                               toPicture.map(plan.bottomLeft()), toPicture.map(plan.bottomRight())};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& c : corners) {
        left = std::min(left, c.x());
        right = std::max(right, c.x());
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
    }
    left = std::max(std::floor(left), 0.0);
    top = std::max(std::floor(top), 0.0);
    right = std::min(std::ceil(right), double(pictureSize.width()));
    bottom = std::min(std::ceil(bottom), double(pictureSize.height()));
    if (!(left < right && top < bottom))
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

// Whether the plan is turned by a whole number of quarter turns, so that a
// tile's plan region is the tile itself.
bool quarterTurn(double rotation)
{
    const double quarters = rotation / 90.0;
    return std::fabs(quarters - std::round(quarters)) < 1e-9;
}

bool sameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

SitePlanLayerImage renderPlanLayer(SitePlanSource& source, const SitePlanPlacement& placement, const ScreenMapping& mapping,
                               QSize pictureSize, QString* error)
{
    const AffineMap map = planToPictureMap(placement, mapping);
    // Picture positions round to their pixel: half a pixel on, painter
    // pixel i spans [i, i + 1).
    const QTransform toPicture(map.m11, map.m12, map.m21, map.m22, map.dx + 0.5, map.dy + 0.5);
    const double pixelsPerUnit = picturePixelsPerPlanUnit(placement, mapping);
    if (!isFinite(toPicture) || !toPicture.isInvertible() || !(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit))
        return {};
    const QTransform toPlan = toPicture.inverted();
    const QRectF page(QPointF(0, 0), source.size());
    const QRect layerRect = coveredPixels(toPicture, page, pictureSize);
    if (layerRect.isEmpty())
        return {};

    SitePlanLayerImage layer;
    layer.offset = layerRect.topLeft();
    layer.image = QImage(layerRect.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.image.isNull())
        return {};
    layer.image.fill(Qt::transparent);

    const double resolution = std::min(pixelsPerUnit, source.nativePixelsPerUnit());
    const QTransform pictureToLayer = QTransform::fromTranslate(-layerRect.x(), -layerRect.y());

    // In one piece where that keeps within the limits: an image is then
    // decoded once (a JPEG's decoding costs about the same for a part as for
    // all rows above it). Else in tiles as near to squares as the layer
    // allows: a turned square's region holds at most twice its pixels, a
    // turned strip's far more.
    const QRectF whole = toPlan.mapRect(QRectF(layerRect)) & page;
    const double wholePixels = whole.width() * whole.height() * resolution * resolution;
    const double layerPixels = double(layerRect.width()) * layerRect.height();
    const double neededPixels = std::min(layerPixels, page.width() * page.height() * resolution * resolution);
    int tileWidth = layerRect.width();
    int tileHeight = layerRect.height();
    if (wholePixels > kLargestRendering || wholePixels > kMostRegionPerLayer * neededPixels) {
        int side = kLargestTile;
        if (!quarterTurn(placement.rotation))
            side = std::clamp(std::min(layerRect.width(), layerRect.height()), kSmallestTurnedTile, kLargestTile);
        const int columns = (layerRect.width() + side - 1) / side;
        const int rows = (layerRect.height() + side - 1) / side;
        tileWidth = (layerRect.width() + columns - 1) / columns;
        tileHeight = (layerRect.height() + rows - 1) / rows;
    }

    QPainter painter(&layer.image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int y = layerRect.top(); y <= layerRect.bottom(); y += tileHeight) {
        for (int x = layerRect.left(); x <= layerRect.right(); x += tileWidth) {
            const QRect tile = QRect(x, y, tileWidth, tileHeight) & layerRect;
            const QRectF wanted = toPlan.mapRect(QRectF(tile.adjusted(-kTileMargin, -kTileMargin, kTileMargin, kTileMargin)));
            const QRectF region = wanted & page;
            if (region.isEmpty())
                continue;
            const SitePlanRendering rendering = source.render(region, resolution, error);
            if (rendering.image.isNull() || !rendering.planToImage.isInvertible())
                return {};
            painter.resetTransform();
            painter.setClipRect(tile.translated(-layerRect.topLeft()));
            painter.setTransform(rendering.planToImage.inverted() * toPicture * pictureToLayer);
            painter.drawImage(QPointF(0, 0), rendering.image);
        }
    }
    return layer;
}

SitePlanSource* SitePlanSources::sourceFor(const QString& file, int page, QString* error)
{
    if (file != m_file || page != m_page) {
        m_file = file;
        m_page = page;
        m_error.clear();
        m_source.reset();
        SitePlanOpenResult opened = openPlanSource(file, page);
        m_source = std::move(opened.source);
        m_error = opened.error;
    }
    if (!m_source && error)
        *error = m_error;
    return m_source.get();
}

void SitePlanSources::forget()
{
    m_file.clear();
    m_page = -1;
    m_source.reset();
    m_error.clear();
}

bool SitePlanLayerCache::Key::samePlan(const Key& other) const
{
    return file == other.file && page == other.page
           && sameNumber(placement.metresPerUnit, other.placement.metresPerUnit)
           && sameNumber(placement.trunk.x, other.placement.trunk.x)
           && sameNumber(placement.trunk.y, other.placement.trunk.y)
           && sameNumber(placement.rotation, other.placement.rotation);
}

bool SitePlanLayerCache::Key::same(const Key& other) const
{
    return samePlan(other) && sameNumber(mapping.pixelSize, other.mapping.pixelSize)
           && sameNumber(mapping.zoom, other.mapping.zoom) && mapping.originX == other.mapping.originX
           && mapping.originY == other.mapping.originY && pictureSize == other.pictureSize;
}

QImage composePlanBackground(const SitePlanLayerImage& layer, int opacity, QSize pictureSize, ColorRef canvasColor)
{
    QImage background(pictureSize, QImage::Format_RGB32);
    if (background.isNull())
        return {};
    background.fill(toQColor(canvasColor));
    if (!layer.image.isNull() && opacity > 0) {
        QPainter painter(&background);
        painter.setOpacity(std::min(opacity, 100) / 100.0);
        painter.drawImage(layer.offset, layer.image);
    }
    return background;
}

bool SitePlanLayerCache::holds(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize) const
{
    return m_valid && Key{plan.file, plan.page, plan.placement, mapping, pictureSize}.same(m_key);
}

QImage SitePlanLayerCache::backgroundFor(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize,
                                     ColorRef canvasColor)
{
    if (plan.file.isEmpty()) {
        m_problem.clear();
        return {};
    }
    if (!plan.shown)
        return {};
    if (!holds(plan, mapping, pictureSize)) {
        clear();
        m_problem.clear();
        SitePlanSource* source = m_sources.sourceFor(plan.file, plan.page, &m_problem);
        if (source == nullptr)
            return {};
        m_layer = renderPlanLayer(*source, plan.placement, mapping, pictureSize, &m_problem);
        m_key = Key{plan.file, plan.page, plan.placement, mapping, pictureSize};
        m_valid = true;
    }
    if (m_layer.image.isNull())
        return {};
    if (m_background.isNull() || m_backgroundOpacity != plan.opacity || m_backgroundColor != canvasColor) {
        m_background = QImage();
        m_background = composePlanBackground(m_layer, plan.opacity, pictureSize, canvasColor);
        m_backgroundOpacity = plan.opacity;
        m_backgroundColor = canvasColor;
    }
    return m_background;
}

QImage SitePlanLayerCache::standIn(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize,
                               ColorRef canvasColor) const
{
    const Key key{plan.file, plan.page, plan.placement, mapping, pictureSize};
    if (!m_valid || m_background.isNull() || !plan.shown || !key.samePlan(m_key)
        || m_backgroundOpacity != plan.opacity || m_backgroundColor != canvasColor)
        return {};
    // Both pictures are centred on the trunk: a kept pixel's position from
    // the old origin, scaled by the ratio of the scales, is its position from
    // the new one.
    const double factor = (mapping.zoom / mapping.pixelSize) / (m_key.mapping.zoom / m_key.mapping.pixelSize);
    if (!(factor > 0.0) || !std::isfinite(factor))
        return {};
    QImage background(pictureSize, QImage::Format_RGB32);
    if (background.isNull())
        return {};
    const QRectF placed(mapping.originX - m_key.mapping.originX * factor, mapping.originY - m_key.mapping.originY * factor,
                        m_background.width() * factor, m_background.height() * factor);
    // Where the kept background does not reach, the canvas colour.
    if (!placed.contains(QRectF(QPointF(0, 0), QSizeF(pictureSize))))
        background.fill(toQColor(canvasColor));
    QPainter painter(&background);
    painter.drawImage(placed, m_background);
    return background;
}

void SitePlanLayerCache::clear()
{
    m_layer = SitePlanLayerImage();
    m_background = QImage();
    m_backgroundOpacity = -1;
    m_valid = false;
}
