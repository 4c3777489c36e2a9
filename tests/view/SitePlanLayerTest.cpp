// The site plan under the scene: a PDF plan lands where the world puts it,
// an image plan is decoded no finer and no larger than the picture needs,
// and plans that cannot or may not be read are refused with their reason.

#include "ViewTestSupport.h"

#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "view/SitePlanLayer.h"
#include "view/SitePlanSource.h"
#include "view/Scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr ColorRef white = 0xFFFFFF;
constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// An A4 page at 1:100 holding a 10 m square (100 mm on paper), its lower-left
// corner 50 mm from the left and 180 mm from the top of the page. Its sides
// are thin and grey; each corner carries a black disk 0.3 m across, whose
// ink shows where the corner landed even where the scene's axes cross it.
struct SquarePlan {
    explicit SquarePlan(const QString& path)
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(160, 160, 160), 0.2 * kPointsPerMillimetre));
        painter.drawRect(QRectF(left, bottom - side, side, side));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QPointF corner : corners())
            painter.drawEllipse(corner, diskRadius, diskRadius);
    }
    static std::array<QPointF, 4> corners()
    {
        return {QPointF(left, bottom), QPointF(left + side, bottom), QPointF(left + side, bottom - side),
                QPointF(left, bottom - side)};
    }
    static constexpr double left = 50 * kPointsPerMillimetre;
    static constexpr double bottom = 180 * kPointsPerMillimetre;
    static constexpr double side = 100 * kPointsPerMillimetre;
    static constexpr double diskRadius = 1.5 * kPointsPerMillimetre;
};

// A tree of 12 m radius at 5 cm per pixel (20 pixels per metre at zoom 1),
// so that the square lies in the picture whichever way it is turned; nothing
// of the tree is drawn, and the axes are green.
struct PlanScene {
    explicit PlanScene(double zoom)
    {
        drawing.radiusX1 = drawing.radiusX2 = drawing.radiusY1 = drawing.radiusY2 = 12.0;
        drawing.rootOffset = 1.0;
        drawing.pixelSize = 5.0;
        drawing.margin = 1.25;
        input.view.zoom = zoom;
        const PictureSize size = pictureSize(drawing, zoom);
        picture = makePictureImage(int(size.width), int(size.height));
        setOrigin(input.view, picture.width(), picture.height());
        settings.showGrid = false;
        settings.showNorthArrow = false;
        settings.axesColor = 0x00FF00;
        input.drawing = &drawing;
        input.settings = &settings;
    }

    const QImage& paint(const SitePlanLayerImage& plan, int opacity)
    {
        input.planBackground = composePlanBackground(plan, opacity, picture.size(), settings.canvasColor);
        renderStaticScene(picture, input);
        return picture;
    }

    // The black of the disks, 0..255; the grey sides, the green axes and the
    // white background count nothing.
    int ink(int x, int y) const
    {
        if (!picture.rect().contains(x, y))
            return 0;
        const QRgb p = picture.pixel(x, y);
        const int darkness = 255 - std::max({qRed(p), qGreen(p), qBlue(p)});
        return darkness > 110 ? darkness : 0;
    }

    // The centre of the ink within `reach` pixels of `around`, or nothing
    // when there is none.
    std::optional<QPointF> inkCentre(QPoint around, int reach) const
    {
        double weight = 0.0;
        QPointF sum;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int w = ink(around.x() + dx, around.y() + dy);
                weight += w;
                sum += QPointF(around.x() + dx, around.y() + dy) * w;
            }
        if (weight == 0.0)
            return std::nullopt;
        return sum / weight;
    }

    TreeDrawing drawing;
    AppSettings settings;
    SceneInput input;
    QImage picture;
};

class SitePlanLayer : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Placed at a corner, the square's corners land within one pixel of where
// worldToScreen puts them: unturned, turned a quarter and turned 37 degrees,
// at 100 % and 400 %, probed in the rendered scene.
TEST_F(SitePlanLayer, PdfSquareLandsWhereTheWorldPutsIt)
{
    const QString path = pathOf(QStringLiteral("square.pdf"));
    SquarePlan square(path);
    const SitePlanOpenResult opened = openPlanSource(path);
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    ASSERT_TRUE(opened.source->isPdf());

    for (const double zoom : {1.0, 4.0}) {
        for (const double rotation : {0.0, 90.0, 37.0}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", rotation " << rotation);
            PlanScene scene(zoom);
            const SitePlanPlacement placement{metresPerPdfPoint(100), {SquarePlan::left, SquarePlan::bottom}, rotation};
            const SitePlanLayerImage layer = renderPlanLayer(*opened.source, placement, screenMappingOf(scene.drawing, scene.input.view),
                                                         scene.picture.size());
            ASSERT_FALSE(layer.image.isNull());
            scene.paint(layer, 100);

            // Unturned, the corners are (0, 0), (10, 0), (10, 10), (0, 10) m.
            if (rotation == 0.0) {
                const PointF expected[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
                for (int k = 0; k < 4; ++k) {
                    const QPointF corner = SquarePlan::corners()[std::size_t(k)];
                    const PointF world = planToWorld(placement, {corner.x(), corner.y()});
                    EXPECT_NEAR(world.x, expected[k].x, 1e-9);
                    EXPECT_NEAR(world.y, expected[k].y, 1e-9);
                }
            }
            const int reach = int(std::ceil(0.3 * 20 * zoom));  // the disk and a bit
            for (const QPointF corner : SquarePlan::corners()) {
                const PointF world = planToWorld(placement, {corner.x(), corner.y()});
                SCOPED_TRACE(testing::Message() << "corner at (" << world.x << ", " << world.y << ") m");
                const PixelPoint expected = worldToScreen(screenMappingOf(scene.drawing, scene.input.view), world);
                const std::optional<QPointF> found = scene.inkCentre(QPoint(expected.x, expected.y), reach);
                ASSERT_TRUE(found);
                EXPECT_LE(std::fabs(found->x() - expected.x), 1.0);
                EXPECT_LE(std::fabs(found->y() - expected.y), 1.0);
            }
        }
    }
}

// The plan lies over the background and under the grid, at its opacity.
TEST_F(SitePlanLayer, PlanLiesBetweenBackgroundAndGridAtItsOpacity)
{
    const QString path = pathOf(QStringLiteral("black.png"));
    QImage black(40, 40, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(path));
    const SitePlanOpenResult opened = openPlanSource(path);
    ASSERT_TRUE(opened.source) << opened.error.toStdString();

    PlanScene scene(1.0);
    scene.settings.showGrid = true;
    scene.settings.gridColor = 0x00FF00;
    // Half a metre per pixel: 40 pixels are 20 m, more than the picture.
    const SitePlanPlacement placement{0.5, {20, 20}, 0.0};
    const SitePlanLayerImage layer =
        renderPlanLayer(*opened.source, placement, screenMappingOf(scene.drawing, scene.input.view), scene.picture.size());
    for (const auto& [opacity, grey] : {std::pair{50, 128}, std::pair{100, 0}, std::pair{0, 255}}) {
        SCOPED_TRACE(opacity);
        const QImage& image = scene.paint(layer, opacity);
        // A pixel between the grid lines (5 cm and 10 cm lines 2 pixels apart).
        EXPECT_NEAR(qRed(image.pixel(scene.input.view.originX + 1, scene.input.view.originY + 1)), grey, 2);
        // The metre line 20 pixels right of the trunk lies over the plan.
        EXPECT_EQ(pixelColor(image, scene.input.view.originX + 20, 5), 0x00FF00u);
    }
}

// A source that renders nothing but counts the pixels asked of it.
class CountingSource final : public SitePlanSource {
public:
    QSizeF size() const override { return {20000, 20000}; }
    int pageCount() const override { return 1; }
    bool isPdf() const override { return true; }
    double nativePixelsPerUnit() const override { return HUGE_VAL; }
    SitePlanRendering render(const QRectF& region, double pixelsPerUnit, QString*) override
    {
        const QSize size(int(std::ceil(region.width() * pixelsPerUnit)), int(std::ceil(region.height() * pixelsPerUnit)));
        pixels += double(size.width()) * size.height();
        SitePlanRendering rendering;
        rendering.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        rendering.image.fill(Qt::black);
        rendering.planToImage = QTransform::fromScale(pixelsPerUnit, pixelsPerUnit).translate(-region.x(), -region.y());
        return rendering;
    }
    double pixels = 0.0;
};

// Whatever the turn and the picture's shape, a plan covering the picture is
// rendered at no more than about twice the picture's pixels.
TEST_F(SitePlanLayer, PlanIsRenderedAtAboutThePicturesPixels)
{
    const struct {
        QSize picture;
        double rotation;
    } cases[] = {
        {{800, 600}, 0}, {{800, 600}, 45}, {{800, 600}, 37}, {{3000, 400}, 45}, {{5000, 4000}, 0}, {{5000, 4000}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " x " << c.picture.height() << ", turned " << c.rotation);
        CountingSource source;
        const ScreenMapping mapping{1.0, 1.0, c.picture.width() / 2, c.picture.height() / 2};
        const SitePlanPlacement placement{0.01, {10000, 10000}, c.rotation};
        const SitePlanLayerImage layer = renderPlanLayer(source, placement, mapping, c.picture);
        EXPECT_EQ(layer.image.size(), c.picture);
        const double picturePixels = double(c.picture.width()) * c.picture.height();
        EXPECT_LE(source.pixels, 2.2 * picturePixels);
        EXPECT_GE(source.pixels, picturePixels);
    }
}

// An image is decoded only in the part asked for, no finer than asked.
TEST_F(SitePlanLayer, ImageIsDecodedInThePartAndAtTheResolutionAskedFor)
{
    const QString path = pathOf(QStringLiteral("scan.jpg"));
    QImage scan(2400, 1800, QImage::Format_RGB32);
    scan.fill(Qt::white);
    ASSERT_TRUE(scan.save(path, "JPEG"));
    const SitePlanOpenResult opened = openPlanSource(path);
    ASSERT_TRUE(opened.source);
    EXPECT_FALSE(opened.source->isPdf());
    EXPECT_EQ(opened.source->size(), QSizeF(2400, 1800));

    QString error;
    const QRectF region(600, 400, 800, 600);
    const SitePlanRendering part = opened.source->render(region, 0.25, &error);
    ASSERT_FALSE(part.image.isNull()) << error.toStdString();
    // A quarter of the part's pixels each way, with a margin of a few.
    EXPECT_NEAR(part.planToImage.m11(), 0.25, 0.005);
    EXPECT_NEAR(part.planToImage.m22(), 0.25, 0.005);
    EXPECT_LE(part.image.width(), 200 + 8);
    EXPECT_LE(part.image.height(), 150 + 8);
    EXPECT_TRUE(QRectF(part.image.rect()).contains(part.planToImage.mapRect(region)));
    // Finer than its own pixels it is not decoded.
    const SitePlanRendering fine = opened.source->render(QRectF(0, 0, 100, 50), 4.0, &error);
    EXPECT_EQ(fine.planToImage.m11(), 1.0);
    EXPECT_LE(fine.image.width(), 100 + 16);
}

// A sheet's tiles of a scan, cut from the region it expects (decoded once
// in the helper), are the scan's own pixels where a tile decoded on its
// own has them; a tile outside the region is decoded on its own, and so
// is one at a resolution below the scan's.
TEST_F(SitePlanLayer, TilesCutFromAnExpectedRegionAreTheScansPixels)
{
    const QString path = pathOf(QStringLiteral("noisy.jpg"));
    QImage scan(900, 700, QImage::Format_RGB32);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            scan.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * x + y) % 256, (x ^ y) % 256));
    ASSERT_TRUE(scan.save(path, "JPEG", 90));
    const SitePlanOpenResult sheet = openPlanSource(path);
    const SitePlanOpenResult alone = openPlanSource(path);
    ASSERT_TRUE(sheet.source && alone.source);
    sheet.source->expect(QRectF(100.5, 50.2, 600, 500), 1.0);
    const struct {
        QRectF tile;
        double pixelsPerUnit;
    } cases[] = {
        {{100.5, 50.2, 250, 200}, 1.0},    // the region's corner
        {{340, 240, 360.5, 310}, 1.0},     // its opposite corner
        {{500, 100, 100, 100}, 1.0},       // within
        {{650, 500, 200, 150}, 1.0},       // reaching out of it
        {{200, 100, 200, 200}, 0.5},       // coarser than the scan
    };
    for (const auto& c : cases) {
        QString error;
        const SitePlanRendering cut = sheet.source->render(c.tile, c.pixelsPerUnit, &error);
        const SitePlanRendering decoded = alone.source->render(c.tile, c.pixelsPerUnit, &error);
        ASSERT_FALSE(cut.image.isNull() || decoded.image.isNull()) << error.toStdString();
        EXPECT_EQ(cut.planToImage.m11(), decoded.planToImage.m11());
        int differing = 0;
        for (double y = c.tile.top(); y < c.tile.bottom(); y += 3.0) {
            for (double x = c.tile.left(); x < c.tile.right(); x += 3.0) {
                const QPoint a = cut.planToImage.map(QPointF(x, y)).toPoint();
                const QPoint b = decoded.planToImage.map(QPointF(x, y)).toPoint();
                ASSERT_TRUE(cut.image.rect().contains(a) && decoded.image.rect().contains(b));
                differing += cut.image.pixel(a) != decoded.image.pixel(b);
            }
        }
        EXPECT_EQ(differing, 0) << c.tile.x() << "," << c.tile.y();
    }
}

// The CRC of a PNG chunk (type and data).
quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(pngCrc(type + data));
}

TEST_F(SitePlanLayer, PlansThatCannotOrMayNotBeReadAreRefusedWithTheirReason)
{
    // The messages in English; the language of the other tests afterwards.
    const QString language = currentLanguage();
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    const std::shared_ptr<void> restore(nullptr, [language](void*) {
        setCurrentLanguage(language);
        reloadLanguageTable();
    });

    // A PNG that says it is 30000 x 30000 pixels: decoded whole, 3.6 GB,
    // far beyond the plan helper's memory; refused before it is decoded.
    const QString huge = pathOf(QStringLiteral("huge.png"));
    QByteArray header;
    header += bigEndian(30000) + bigEndian(30000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty zlib stream as the image data: the header is all that is read.
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
               + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", {}));
    file.close();
    const SitePlanOpenResult opened = openPlanSource(huge);
    EXPECT_FALSE(opened.source);
    EXPECT_TRUE(opened.error.contains(QStringLiteral("huge.png"))) << opened.error.toStdString();
    EXPECT_TRUE(opened.error.contains(QStringLiteral("30000 x 30000"))) << opened.error.toStdString();

    const struct {
        QString path;
        const char* reason;
    } refused[] = {
        {pathOf(QStringLiteral("missing.pdf")), "cannot be read"},
        {QStringLiteral("https://example.org/site.pdf"), "not on this computer"},
        {QStringLiteral("//server/share/site.pdf"), "not on this computer"},
        {QStringLiteral("\\\\server\\share\\site.pdf"), "not on this computer"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        const SitePlanOpenResult result = openPlanSource(r.path);
        EXPECT_FALSE(result.source);
        EXPECT_TRUE(result.error.contains(QLatin1String(r.reason))) << result.error.toStdString();
    }
}

// Without Qt's TIFF plugin (qt6-image-formats-plugins, a recommendation of
// the package) a TIFF plan that is there is not called missing: the message
// names the package that reads it.
TEST_F(SitePlanLayer, ATiffWithoutItsReaderNamesThePackage)
{
    const QString language = currentLanguage();
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    const std::shared_ptr<void> restore(nullptr, [language, libraryPaths](void*) {
        QCoreApplication::setLibraryPaths(libraryPaths);
        setCurrentLanguage(language);
        reloadLanguageTable();
    });
    // No plugin folder: Qt's own formats only, as on a machine without the
    // plugins.
    QCoreApplication::setLibraryPaths({pathOf(QStringLiteral("no-plugins"))});
    if (QImageReader::supportedImageFormats().contains("tiff"))
        GTEST_SKIP() << "the TIFF plugin was loaded before in this process";

    // A little-endian TIFF header and an empty first directory.
    const QString tiff = pathOf(QStringLiteral("site plan.tif"));
    QFile file(tiff);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("II*\0\x08\0\0\0\0\0\0\0\0\0", 14));
    file.close();
    // Read in this process, whose plugin folders the test took away (the
    // plan helper, a process of its own, reads a plan the same way with the
    // plugins its installation has).
    const SitePlanOpenResult opened = openLocalPlanSource(tiff);
    EXPECT_FALSE(opened.source);
    EXPECT_EQ(opened.error.toStdString(),
              QStringLiteral("The site plan %1 cannot be read: no TIFF reader installed (package "
                             "qt6-image-formats-plugins).")
                  .arg(QDir::toNativeSeparators(tiff))
                  .toStdString());
}

}  // namespace

namespace {

// A PDF of one page of width x height points, written by hand: QPdfWriter
// gives pages in whole points only. Black disks of `radius` points at the
// plan points (u, v from the top-left corner), drawn as four Bezier
// curves each.
QByteArray pdfWithDisks(double width, double height, const std::vector<QPointF>& centres, double radius)
{
    constexpr double k = 0.5522847498;   // a quarter circle's control points
    QByteArray content = "0 g\n";
    auto number = [](double v) { return QByteArray::number(v, 'f', 4); };
    for (const QPointF c : centres) {
        const double x = c.x();
        const double y = height - c.y();
        const double r = radius;
        content += number(x + r) + " " + number(y) + " m\n";
        content += number(x + r) + " " + number(y + k * r) + " " + number(x + k * r) + " " + number(y + r) + " "
                   + number(x) + " " + number(y + r) + " c\n";
        content += number(x - k * r) + " " + number(y + r) + " " + number(x - r) + " " + number(y + k * r) + " "
                   + number(x - r) + " " + number(y) + " c\n";
        content += number(x - r) + " " + number(y - k * r) + " " + number(x - k * r) + " " + number(y - r) + " "
                   + number(x) + " " + number(y - r) + " c\n";
        content += number(x + k * r) + " " + number(y - r) + " " + number(x + r) + " " + number(y - k * r) + " "
                   + number(x + r) + " " + number(y) + " c\nf\n";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray& body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<</Type /Catalog /Pages 2 0 R>>");
    object("<</Type /Pages /Kids [3 0 R] /Count 1>>");
    object("<</Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(width) + " " + number(height)
           + "] /Contents 4 0 R>>");
    object("<</Length " + QByteArray::number(content.size()) + ">>\nstream\n" + content + "endstream");
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f\r\n";
    for (const qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n\r\n";
    pdf += "trailer\n<</Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R>>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

// The centre of the ink in the image within `reach` pixels of `around`.
std::optional<QPointF> inkCentreOf(const QImage& image, QPointF around, int reach)
{
    double weight = 0.0;
    QPointF sum;
    const QPoint centre = around.toPoint();
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const double w = qAlpha(image.pixel(x, y)) * (255 - qGray(image.pixel(x, y))) / 255.0;
            weight += w;
            sum += QPointF(x + 0.5, y + 0.5) * w;
        }
    if (weight == 0.0)
        return std::nullopt;
    return sum / weight;
}

}  // namespace

// Guards the fault: Qt PDF 6.4 renders a page of P points through a page box
// of floor(P), so on an A3 page of 1190.55 x 841.89 points a point clicked
// in the plan's dialog was stored up to a point off, and the plan drawn
// 0.05 % small. The renderings say where each plan point really lands: on
// that page, at the resolutions the dialogs show, a disk lies within 0.1
// pixel of where planToImage puts it, and the 10 m square at 1:100 read back
// from the rendering measures 10 m within 0.05 %.
TEST_F(SitePlanLayer, PdfRenderingsOfAnIsoPageSayExactlyWherePointsLand)
{
    const QString path = pathOf(QStringLiteral("a3.pdf"));
    const double side = 100 * kPointsPerMillimetre;   // 10 m at 1:100
    const QPointF lowerLeft(780.0, 780.0);
    const std::vector<QPointF> disks{lowerLeft, lowerLeft + QPointF(side, 0), lowerLeft + QPointF(side, -side),
                                     lowerLeft + QPointF(0, -side), QPointF(1150.0, 60.0), QPointF(40.0, 800.0)};
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdfWithDisks(1190.55, 841.89, disks, 6.0));
    }
    const SitePlanOpenResult opened = openPlanSource(path);
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    EXPECT_NEAR(opened.source->size().width(), 1190.55, 1e-3);
    EXPECT_NEAR(opened.source->size().height(), 841.89, 1e-3);
    for (const double resolution : {0.75, 1.5, 3.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << resolution << " pixels per point");
        QString error;
        const SitePlanRendering rendering =
            opened.source->render(QRectF(QPointF(0, 0), opened.source->size()), resolution, &error);
        ASSERT_FALSE(rendering.image.isNull()) << error.toStdString();
        const QTransform imageToPlan = rendering.planToImage.inverted();
        std::vector<QPointF> found;
        for (const QPointF disk : disks) {
            const QPointF expected = rendering.planToImage.map(disk);
            const std::optional<QPointF> centre =
                inkCentreOf(rendering.image, expected, static_cast<int>(std::ceil(6.0 * resolution)) + 4);
            ASSERT_TRUE(centre) << disk.x() << ", " << disk.y();
            EXPECT_LE(std::fabs(centre->x() - expected.x()), 0.1) << disk.x() << ", " << disk.y();
            EXPECT_LE(std::fabs(centre->y() - expected.y()), 0.1) << disk.x() << ", " << disk.y();
            found.push_back(imageToPlan.map(*centre));
        }
        for (int k = 0; k < 4; ++k) {
            const double measured = QLineF(found[std::size_t(k)], found[std::size_t((k + 1) % 4)]).length();
            EXPECT_NEAR(measured / side, 1.0, 0.0005) << "side " << k;
        }
        // A piece of the page around each disk, as the picture and the
        // sheet render it.
        for (const QPointF disk : disks) {
            const QRectF piece = QRectF(disk - QPointF(37.3, 21.7), QSizeF(90.0, 60.0)).intersected(
                QRectF(QPointF(0, 0), opened.source->size()));
            const SitePlanRendering part = opened.source->render(piece, resolution, &error);
            ASSERT_FALSE(part.image.isNull()) << error.toStdString();
            const QPointF expected = part.planToImage.map(disk);
            const std::optional<QPointF> centre =
                inkCentreOf(part.image, expected, static_cast<int>(std::ceil(6.0 * resolution)) + 4);
            ASSERT_TRUE(centre) << "piece " << disk.x() << ", " << disk.y();
            EXPECT_LE(std::fabs(centre->x() - expected.x()), 0.1) << "piece " << disk.x() << ", " << disk.y();
            EXPECT_LE(std::fabs(centre->y() - expected.y()), 0.1) << "piece " << disk.x() << ", " << disk.y();
        }
    }
}
