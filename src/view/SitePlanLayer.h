#pragma once
// The site plan as a layer of the picture: the part of the plan that lies in
// the picture, rendered at the picture's scale, placed at the trunk and
// turned; and the picture's background with that layer laid over the canvas
// colour at the plan's opacity, which the scene paints instead of the plain
// colour (SceneInput::planBackground). The window keeps both with its
// picture, so that a change of the drawing repaints the scene as fast as
// without a plan, and a pointer move paints only the overlay.
//
// Where it lands: planToPictureMap gives a plan point's continuous picture
// position c, and worldToScreen puts that point into pixel round(c); so
// picture pixel i spans [i - 0.5, i + 0.5) of those positions, and the plan
// is drawn shifted by half a pixel.
//
// What it costs: the plan is rendered from the region under the picture, at
// the picture's resolution (no finer than the plan's own), in one piece
// where that region holds no more than about twice the picture's pixels,
// else in square tiles of the picture, whose regions, even turned, hold at
// most twice their pixels. So a plan is decoded at most at about twice the
// picture's pixels.

#include "view/SitePlanSource.h"

#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"
#include "model/AppSettings.h"
#include "model/SitePlanUnderlay.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

struct SitePlanLayerImage {
    QImage image;       // premultiplied ARGB, transparent where no plan lies; null: nothing to draw
    QPoint offset;      // picture pixel of the image's top-left corner
};

// The layer of `source` placed by `placement` on a picture of pictureSize at
// mapping. Nothing to draw when no part of the plan lies in the picture;
// null with *error when the plan cannot be rendered.
SitePlanLayerImage renderPlanLayer(SitePlanSource& source, const SitePlanPlacement& placement, const ScreenMapping& mapping,
                               QSize pictureSize, QString* error = nullptr);

// A picture's background: the canvas colour with the layer laid over it at
// opacity percent; 32 bits per pixel, opaque, pictureSize.
QImage composePlanBackground(const SitePlanLayerImage& layer, int opacity, QSize pictureSize, ColorRef canvasColor);

// The plan files of one view (the window, or one report): the drawing's plan
// opened once and kept while the drawing names it.
class SitePlanSources {
public:
    // The plan source of file and page, opened on first use; null with
    // *error when it cannot be read. A file that failed is not tried again
    // until forget().
    SitePlanSource* sourceFor(const QString& file, int page, QString* error = nullptr);
    // Closes the plan, so that the next sourceFor reads it afresh.
    void forget();

private:
    QString m_file;
    int m_page = -1;
    std::unique_ptr<SitePlanSource> m_source;
    QString m_error;
};

// The drawing's plan as a picture's background, kept while the plan's file,
// page and placement and the picture's scale, origin and size stay (its
// layer), and while its opacity and the canvas colour stay (the background
// over the layer).
class SitePlanLayerCache {
public:
    explicit SitePlanLayerCache(SitePlanSources& sources) : m_sources(sources) {}

    // The background of a picture of pictureSize at mapping with `plan`
    // over the canvas colour; null when the drawing has no plan or hides it,
    // or when the plan cannot be read (problem() says why then).
    QImage backgroundFor(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize,
                         ColorRef canvasColor);
    // True when backgroundFor would render nothing anew: the plan's layer for
    // that picture is kept.
    bool holds(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize) const;
    // A stand-in for the background at another scale, made at once from the
    // background kept for the same plan, placement, opacity and colour: that
    // image scaled about the trunk and cut to the picture, coarse but with
    // the plan where it lies. Null when no such background is kept.
    QImage standIn(const SitePlanUnderlay& plan, const ScreenMapping& mapping, QSize pictureSize,
                   ColorRef canvasColor) const;
    // Why the plan last asked for could not be shown, for the user; empty
    // when it could.
    const QString& problem() const { return m_problem; }
    // Drops what is kept.
    void clear();

private:
    struct Key {
        QString file;
        int page = 0;
        SitePlanPlacement placement;
        ScreenMapping mapping;
        QSize pictureSize;
        bool same(const Key& other) const;
        bool samePlan(const Key& other) const;
    };

    SitePlanSources& m_sources;
    Key m_key;
    bool m_valid = false;
    SitePlanLayerImage m_layer;
    QString m_problem;
    // The background over m_layer, for this opacity and canvas colour.
    QImage m_background;
    int m_backgroundOpacity = -1;
    ColorRef m_backgroundColor = 0;
};
