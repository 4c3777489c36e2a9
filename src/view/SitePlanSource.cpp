#include "SitePlanSource.h"

#include "view/SitePlanPdf.h"
#include "view/SitePlanHelper.h"

#include "lng/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// A path that leads off this computer: a URL, or a Windows network share.
bool isNetworkPath(const QString& path)
{
    return path.contains(QStringLiteral("://")) || path.startsWith(QStringLiteral("//"))
           || path.startsWith(QStringLiteral("\\\\"));
}

// An image plan. Each rendering decodes the part asked for, at the
// resolution asked for (never above the image's own); the last decoding is
// kept, and a request it covers at a resolution at least as fine is served
// from it, so that a smaller zoom or a repaint of the same part decodes
// nothing. A region expected (a sheet's plan, asked for tile by tile) is
// decoded once, and each rendering within it is a copy of its part: a JPEG
// is decoded from its start for every clip rectangle, so tiles read one by
// one would decode the upper part of the scan again for each.
class SitePlanImageSource final : public SitePlanSource {
public:
    SitePlanImageSource(const QString& path, QSize size) : m_path(path), m_size(size) {}

    QSizeF size() const override { return QSizeF(m_size); }
    int pageCount() const override { return 1; }
    bool isPdf() const override { return false; }
    double nativePixelsPerUnit() const override { return 1.0; }

    SitePlanRendering render(const QRectF& region, double pixelsPerUnit, QString* error) override
    {
        const QRect asked = region.toAlignedRect() & QRect(QPoint(0, 0), m_size);
        const double scale = std::min(pixelsPerUnit, 1.0);
        if (asked.isEmpty() || !(scale > 0.0))
            return {};
        if (!m_last.image.isNull() && m_lastClip.contains(asked) && m_lastScale >= scale)
            return m_last;
        if (!m_region.isNull() && m_regionClip.contains(asked)) {
            const QRect clip = withMargin(asked) & m_regionClip;
            if (scaledSize(clip, scale) == clip.size())
                return cutFromRegion(clip);
        }
        // A little more than asked, so that the same part asked again a
        // pixel wider (a picture's sides round) is served from this decoding.
        const QRect clip = withMargin(asked);
        // The last decoding goes first: it is not needed any more, and the
        // memory is.
        m_last = SitePlanRendering();
        SitePlanRendering rendering = decode(clip, scale);
        if (rendering.image.isNull()) {
            if (error)
                *error = refusal();
            return {};
        }
        m_last = rendering;
        m_lastClip = clip;
        m_lastScale = scale;
        return rendering;
    }

    void expect(const QRectF& region, double pixelsPerUnit) override
    {
        m_region = QImage();
        const QRect clip = region.toAlignedRect() & QRect(QPoint(0, 0), m_size);
        const double scale = std::min(pixelsPerUnit, 1.0);
        // Only at the image's own resolution: a part cut from a scaled
        // decoding of the region would not be the pixels of the part scaled.
        if (clip.isEmpty() || scaledSize(clip, scale) != clip.size()
            || 4.0 * clip.width() * clip.height() > planHelperLimits().memoryBytes / 2.0)
            return;
        m_last = SitePlanRendering();
        // The region may take more than Qt's allocation limit for one image
        // (within the half of the helper's memory checked above); the limit
        // stands again for everything else.
        const int limitMb = QImageReader::allocationLimit();
        const int regionMb = static_cast<int>(std::ceil(4.0 * clip.width() * clip.height() / (1024.0 * 1024.0))) + 1;
        if (limitMb > 0 && limitMb < regionMb)
            QImageReader::setAllocationLimit(regionMb);
        SitePlanRendering rendering = decode(clip, scale);
        QImageReader::setAllocationLimit(limitMb);
        if (rendering.image.isNull())
            return;   // the renderings decode their parts, and say why they cannot
        m_region = std::move(rendering.image);
        m_regionClip = clip;
    }

private:
    // A little more than asked, so that the same part asked again a pixel
    // wider (a picture's sides round) is served from this decoding.
    QRect withMargin(const QRect& asked) const
    {
        const int margin = std::max(8, std::max(asked.width(), asked.height()) / 64);
        return asked.adjusted(-margin, -margin, margin, margin) & QRect(QPoint(0, 0), m_size);
    }

    // The pixels of a decoding of the clip at scale.
    static QSize scaledSize(const QRect& clip, double scale)
    {
        return QSize(std::max(1, static_cast<int>(std::ceil(clip.width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(clip.height() * scale))));
    }

    // The image's pixels of the clip, scaled down where less is needed.
    SitePlanRendering decode(const QRect& clip, double scale) const
    {
        const QSize scaled = scaledSize(clip, scale);
        QImageReader reader(m_path);
        reader.setClipRect(clip);
        if (scaled != clip.size())
            reader.setScaledSize(scaled);
        QImage image = reader.read();
        if (image.isNull())
            return {};
        // Image pixel = (plan point - clip corner) * scale; QTransform's
        // translate() acts before the scale it is appended to.
        SitePlanRendering rendering;
        rendering.planToImage = QTransform::fromScale(double(image.width()) / clip.width(),
                                                      double(image.height()) / clip.height())
                                    .translate(-clip.x(), -clip.y());
        rendering.image = std::move(image);
        return rendering;
    }

    // The clip of a part asked for, cut from the expected region, which
    // holds the image's own pixels.
    SitePlanRendering cutFromRegion(const QRect& clip) const
    {
        SitePlanRendering rendering;
        rendering.image = m_region.copy(clip.translated(-m_regionClip.topLeft()));
        if (rendering.image.isNull())
            return {};
        rendering.planToImage = QTransform::fromTranslate(-clip.x(), -clip.y());
        return rendering;
    }

    // Why a decoding failed: an image whose whole decoding would not fit
    // Qt's allocation limit (some formats are decoded whole before they are
    // clipped), or one that cannot be read.
    QString refusal() const
    {
        const double bytes = 4.0 * m_size.width() * m_size.height();
        const double limit = QImageReader::allocationLimit() * 1024.0 * 1024.0;
        if (QImageReader::allocationLimit() > 0 && bytes > limit)
            return planTooLargeMessage(m_path, m_size.width(), m_size.height());
        return planNotReadableMessage(m_path);
    }

    QString m_path;
    QSize m_size;
    SitePlanRendering m_last;
    QRect m_lastClip;
    double m_lastScale = 0.0;
    QImage m_region;   // the expected region, decoded
    QRect m_regionClip;
};

}  // namespace

bool isPdfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

namespace {

// A TIFF file (by its first bytes, "II*\0" or "MM\0*", or by its name)
// where Qt's image reader has no TIFF format: its plugin is not installed.
bool tiffWithoutReader(const QString& path)
{
    if (QImageReader::supportedImageFormats().contains("tiff"))
        return false;
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return start == QByteArray("II*\0", 4) || start == QByteArray("MM\0*", 4) || suffix == QLatin1String("tif")
        || suffix == QLatin1String("tiff");
}

}  // namespace

std::unique_ptr<SitePlanSource> openImagePlanSource(const QString& path, QString* error)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
        if (error)
            *error = tiffWithoutReader(path) ? planNoTiffReaderMessage(path) : planNotReadableMessage(path);
        return nullptr;
    }
    // Decoded whole, it would take more than the helper may.
    if (4.0 * size.width() * size.height() > double(planHelperLimits().memoryBytes)) {
        if (error)
            *error = planTooLargeMessage(path, size.width(), size.height());
        return nullptr;
    }
    return std::make_unique<SitePlanImageSource>(path, size);
}

namespace {

// Why path may not or cannot be opened as a plan at all; empty when it may.
QString openRefusal(const QString& path)
{
    if (isNetworkPath(path))
        return planNotLocalMessage(path);
    if (!QFileInfo(path).isFile())
        return planNotReadableMessage(path);
    return {};
}

}  // namespace

SitePlanOpenResult openPlanSource(const QString& path, int page)
{
    if (!planHelperEnabled())
        return openLocalPlanSource(path, page);
    SitePlanOpenResult result;
    result.error = openRefusal(path);
    if (result.error.isEmpty())
        result.source = openGuardedPlanSource(path, page, &result.error);
    return result;
}

SitePlanOpenResult openLocalPlanSource(const QString& path, int page)
{
    SitePlanOpenResult result;
    result.error = openRefusal(path);
    if (!result.error.isEmpty())
        return result;
    if (isPdfFile(path)) {
        QString reason;
        const SitePlanPdfFunctions* pdf = pdfPlanFunctions(&reason);
        if (!pdf) {
            result.error = planPdfUnavailableMessage(path, reason);
            return result;
        }
        QString error;
        result.source.reset(pdf->open(path, page, &error));
        if (!result.source)
            result.error = error.isEmpty() ? planNotReadableMessage(path) : error;
        return result;
    }
    result.source = openImagePlanSource(path, &result.error);
    return result;
}
