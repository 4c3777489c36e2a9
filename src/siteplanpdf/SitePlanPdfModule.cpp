// The PDF pages of site plans, rendered by Qt PDF: the plan source of a PDF
// page and the function table that SitePlanPdf.h hands out. On Linux this file
// is the module libquercula_planpdf.so, loaded with the first PDF plan.

#include "view/SitePlanPdf.h"
#include "view/SitePlanSource.h"

#include <QHash>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Some versions of Qt PDF (6.4 among them) scale a page rendered with a clip
// rectangle of w x h pixels by (w - 1) / w and (h - 1) / h of the scale
// asked for, about the page's corner (not the clip's), so a clip deep in a
// large page shows a part shifted by clip.x / w pixels. The renderings must say exactly where each plan point lands,
// so the shrink is measured once on a page of known content: a vertical
// line at 50 of 100 points, rendered at 10 pixels per point in a clip 200
// pixels wide from x = 400, lies at x = 100 exactly, or at 97.5 shrunk.
bool measureClipShrink()
{
    QTemporaryFile file;
    if (!file.open())
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(50, 0), QPointF(50, 100));
    }
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None)
        return false;
    QPdfDocumentRenderOptions options;
    options.setScaledSize(QSize(1000, 1000));
    const QRect clip(400, 0, 200, 4);
    options.setScaledClipRect(clip);
    const QImage image = document.render(0, clip.size(), options);
    if (image.isNull())
        return false;
    double weight = 0.0;
    double sum = 0.0;
    for (int x = 0; x < image.width(); ++x) {
        const double ink = qAlpha(image.pixel(x, 2)) * (255 - qGray(image.pixel(x, 2))) / 255.0;
        weight += ink;
        sum += ink * (x + 0.5);
    }
    return weight > 0.0 && sum / weight < 98.75;
}

double clipScale(int clipSide)
{
    static const bool shrinks = measureClipShrink();
    return shrinks && clipSide > 1 ? (clipSide - 1.0) / clipSide : 1.0;
}

// Besides, the scale at which Qt PDF really renders a page, as a factor of
// the one asked for on each axis. Qt PDF 6.4 renders a page of P x H points
// through a page box of floor(P) x floor(H) (Pdfium's page rectangle in whole
// units), so a page of 1190.55 points comes out 0.05 % small; other versions
// may not. The renderings must say exactly where each plan point lands, so
// the factor is measured once for each page size, not assumed: a page of
// that size filled black is rendered about 16,000 pixels wide and high in a
// strip along each axis, and where the black ends gives the page box's real
// size. A factor within the measure's reach of a whole-unit page box (or of
// none) is taken as exactly that.
struct RenderScale {
    double x = 1.0;
    double y = 1.0;
};

// A PDF of one page of size points, filled black.
QByteArray filledPage(const QSizeF& size)
{
    const QByteArray w = QByteArray::number(size.width(), 'f', 6);
    const QByteArray h = QByteArray::number(size.height(), 'f', 6);
    const QByteArray content = "0 0 " + w + " " + h + " re f\n";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<</Type /Catalog /Pages 2 0 R>>");
    object("<</Type /Pages /Kids [3 0 R] /Count 1>>");
    object("<</Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents 4 0 R>>");
    object("<</Length " + QByteArray::number(content.size()) + ">>\nstream\n" + content + "endstream");
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
    for (const qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n\r\n";
    pdf += "trailer\n<</Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R>>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

// Where the ink of a strip ends along it, in pixels (partly covered pixels
// counted by their coverage).
double inkExtent(const QImage& strip, bool alongX)
{
    const int length = alongX ? strip.width() : strip.height();
    double extent = 0.0;
    for (int i = 0; i < length; ++i) {
        const double cover = qAlpha(alongX ? strip.pixel(i, 0) : strip.pixel(0, i)) / 255.0;
        if (cover <= 0.0)
            break;
        extent += cover;
    }
    return extent;
}

// The measured factor, taken as exact where it lies within tolerance of
// one the renderer is known to give.
double snappedFactor(double measured, double points, double tolerance)
{
    for (const double known : {1.0, std::floor(points) / points})
        if (std::fabs(measured - known) <= tolerance)
            return known;
    return measured;
}

RenderScale measureRenderScale(const QSizeF& size)
{
    QTemporaryFile file;
    if (!file.open() || file.write(filledPage(size)) <= 0 || !file.flush())
        return {};
    file.close();
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() != 1)
        return {};
    constexpr double side = 16384.0;
    const double perPoint = side / std::max(size.width(), size.height());
    const QSize scaled(static_cast<int>(std::lround(size.width() * perPoint)),
                       static_cast<int>(std::lround(size.height() * perPoint)));
    if (scaled.width() < 16 || scaled.height() < 16)
        return {};
    RenderScale scale;
    for (const bool alongX : {true, false}) {
        const QRect clip = alongX ? QRect(0, 0, scaled.width(), 2) : QRect(0, 0, 2, scaled.height());
        QPdfDocumentRenderOptions options;
        options.setScaledSize(scaled);
        options.setScaledClipRect(clip);
        const QImage strip = document.render(0, clip.size(), options);
        if (strip.isNull())
            return {};
        const double pixels = alongX ? scaled.width() : scaled.height();
        const double measured = inkExtent(strip, alongX) / pixels / clipScale(static_cast<int>(pixels));
        // Two pixels of the strip: the edge's rounding, and a pixel to spare.
        const double factor = snappedFactor(measured, alongX ? size.width() : size.height(), 2.0 / pixels);
        (alongX ? scale.x : scale.y) = factor;
    }
    return scale;
}

RenderScale renderScaleOf(const QSizeF& size)
{
    static QMutex mutex;
    static QHash<QPair<double, double>, RenderScale> known;
    const QMutexLocker lock(&mutex);
    const QPair<double, double> key(size.width(), size.height());
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    const RenderScale scale = measureRenderScale(size);
    known.insert(key, scale);
    return scale;
}

class SitePlanPdfSource final : public SitePlanSource {
public:
    bool open(const QString& path, int page)
    {
        if (m_document.load(path) != QPdfDocument::Error::None || page < 0 || page >= m_document.pageCount())
            return false;
        m_page = page;
        m_size = m_document.pagePointSize(page);
        if (!(m_size.width() > 0.0 && m_size.height() > 0.0))
            return false;
        m_renderScale = renderScaleOf(m_size);
        return true;
    }

    QSizeF size() const override { return m_size; }
    int pageCount() const override { return m_document.pageCount(); }
    bool isPdf() const override { return true; }
    double nativePixelsPerUnit() const override { return std::numeric_limits<double>::infinity(); }

    SitePlanRendering render(const QRectF& region, double pixelsPerUnit, QString*) override
    {
        // The whole page at that resolution, of which only the clip is
        // rendered; both in whole pixels within what QImage holds.
        constexpr double maxSide = 1 << 30;
        const double width = std::round(m_size.width() * pixelsPerUnit);
        const double height = std::round(m_size.height() * pixelsPerUnit);
        if (!(width >= 1.0 && height >= 1.0 && width <= maxSide && height <= maxSide))
            return {};
        const QSize scaled(static_cast<int>(width), static_cast<int>(height));
        const double sx = scaled.width() / m_size.width();
        const double sy = scaled.height() / m_size.height();
        // The clip in the renderer's pixels along one axis, chosen where the
        // region really lands - at the scale really rendered, which depends
        // on the clip's length - so that the image covers the region; at
        // least two pixels, as a shrunk clip of one would be scaled to
        // nothing. The factor returned is that scale's share of the one
        // asked for.
        const auto clipAlong = [](double from, double to, double scale, double pageFactor, int limit, int* origin,
                                  int* length) {
            int side = std::max(2, static_cast<int>(std::ceil(to * scale * pageFactor))
                                       - static_cast<int>(std::floor(from * scale * pageFactor)));
            for (int pass = 0; pass < 2; ++pass) {
                const double real = scale * pageFactor * clipScale(side);
                *origin = std::clamp(static_cast<int>(std::floor(from * real)), 0, std::max(0, limit - 2));
                side = std::max(2, static_cast<int>(std::ceil(to * real)) - *origin);
            }
            *length = side;
            return pageFactor * clipScale(side);
        };
        if (region.isEmpty())
            return {};
        int x = 0, y = 0, w = 0, h = 0;
        const double fx = clipAlong(region.left(), region.right(), sx, m_renderScale.x, scaled.width(), &x, &w);
        const double fy = clipAlong(region.top(), region.bottom(), sy, m_renderScale.y, scaled.height(), &y, &h);
        const QRect clip(x, y, w, h);

        QPdfDocumentRenderOptions options;
        options.setScaledSize(scaled);
        options.setScaledClipRect(clip);
        SitePlanRendering rendering;
        rendering.image = m_document.render(m_page, clip.size(), options);
        if (rendering.image.isNull())
            return {};
        // Image pixel = plan point * the scale really rendered - clip corner.
        rendering.planToImage = QTransform(sx * fx, 0, 0, sy * fy, -clip.x(), -clip.y());
        return rendering;
    }

private:
    QPdfDocument m_document;
    int m_page = 0;
    QSizeF m_size;
    RenderScale m_renderScale;
};

SitePlanSource* openPdfPlan(const QString& path, int page, QString*)
{
    auto* source = new SitePlanPdfSource;
    if (!source->open(path, page)) {
        delete source;
        return nullptr;
    }
    return source;
}

const SitePlanPdfFunctions functions{&openPdfPlan};

[[maybe_unused]] const bool registeredAtLoad = [] {
    registerPdfPlan(&functions);
    return true;
}();

}  // namespace

// Where the PDF plan code is linked into the program, this reference keeps
// it there.
const SitePlanPdfFunctions* linkedPdfPlan()
{
    return &functions;
}
