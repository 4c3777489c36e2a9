#pragma once
// SitePlanSource: the picture of a site plan - a page of a PDF or a raster image
// (PNG, JPEG, TIFF, BMP) - rendered piece by piece at the resolution the
// drawing's picture needs.
//
// Plan units are PDF points (1/72 inch) on a PDF page and pixels on an
// image; plan coordinates start at the top-left corner, v downwards
// (geometry/SitePlanPlacement.h). A rendering's image pixel (i, j) covers
// [i, i + 1) x [j, j + 1) of the image coordinates planToImage gives.
//
// Limits: only local files are read, never a network path or a URL. An
// image is decoded only in the part asked for and at most at the resolution
// asked for, through QImageReader's clip rectangle and scaled size (a region
// a sheet expects in one read, up to half the plan helper's memory limit); an image
// that Qt cannot decode within its allocation limit is refused, naming its
// pixel size, and so is one whose declared size alone exceeds the plan
// helper's memory limit. PDF pages come through Qt PDF, which the program loads only
// when the first PDF plan is opened (SitePlanPdf.h).

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>

struct SitePlanRendering {
    QImage image;             // null when the plan could not be rendered
    QTransform planToImage;   // plan units -> image pixel coordinates
};

class SitePlanSource {
public:
    virtual ~SitePlanSource() = default;

    // The page or image in plan units.
    virtual QSizeF size() const = 0;
    // Number of pages of the PDF; 1 for an image.
    virtual int pageCount() const = 0;
    // The plan units are PDF points, so a stated scale 1:N fixes them.
    virtual bool isPdf() const = 0;
    // The finest resolution that still shows more detail, pixels per plan
    // unit: 1 for an image, none (infinite) for a PDF.
    virtual double nativePixelsPerUnit() const = 0;
    // The part `region` of the plan (plan units, within size()) at about
    // pixelsPerUnit (no more than nativePixelsPerUnit()). The image covers at
    // least the region. A null image and *error on failure.
    virtual SitePlanRendering render(const QRectF& region, double pixelsPerUnit, QString* error) = 0;
    // The renderings that follow lie within `region` at pixelsPerUnit (a
    // sheet asks for its plan tile by tile). An image decodes the region
    // now, once, where that fits its memory, and cuts the renderings from
    // it; a decoding that fails is reported by the renderings. Nothing for
    // a PDF page, whose pieces render on their own.
    virtual void expect(const QRectF& region, double pixelsPerUnit) { (void)region, (void)pixelsPerUnit; }
};

struct SitePlanOpenResult {
    std::unique_ptr<SitePlanSource> source;   // null when the plan cannot be opened
    QString error;                        // the message for the user then
};

// Opens page `page` (from 0) of a PDF, or an image, by its content. The
// path must name a local file. Where the program has its plan helper
// (SitePlanHelper.h) the plan is opened and rendered there.
SitePlanOpenResult openPlanSource(const QString& path, int page = 0);
// The same in this process (what the plan helper does).
SitePlanOpenResult openLocalPlanSource(const QString& path, int page = 0);

// The file's content is a PDF (it starts with "%PDF-").
bool isPdfFile(const QString& path);

// A plan image read through QImageReader (used by openPlanSource). An image
// whose declared size would take more than the plan helper's memory limit
// at 4 bytes a pixel is refused before anything of it is decoded, naming
// that size.
std::unique_ptr<SitePlanSource> openImagePlanSource(const QString& path, QString* error);
