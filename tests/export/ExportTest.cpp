// The CAD and GIS export's data and writer, and the plan files, with the
// GDAL and plan devices modules' objects linked in (the program loads them
// as modules). The files' content is read back by other readers in
// read_back_exports.py.

#include "export/GisExport.h"
#include "export/SheetOutput.h"
#include "gisexport/OgrWriter.h"
#include "geometry/IntersectPolygon.h"
#include "geometry/DamageList.h"
#include "geometry/Primitives.h"
#include "geometry/RootZoneRules.h"
#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"

#include <gtest/gtest.h>

#include "geometry/SitePlanPlacement.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TreeDrawing damagedTree(int northArrow, std::optional<SitePosition> site = std::nullopt)
{
    TreeDrawing d;
    d.radiusX1 = 5.0;
    d.radiusY1 = 6.0;
    d.radiusX2 = 4.0;
    d.radiusY2 = 3.0;
    d.rootOffset = 1.5;
    d.radiusTrunk = 0.5;
    d.initialPoints = 36;
    d.pixelSize = 1.0;
    d.margin = 1.25;
    d.northArrow = northArrow;
    d.number = QStringLiteral("12");
    d.nameLat = QStringLiteral("Tilia cordata");
    d.nameLocal = QStringLiteral("Winterlinde");
    d.site = site;
    buildTreeOutlines(d);
    appendDamageSlot(d);
    EXPECT_TRUE(cutDamageArea(d, {{3, 9}, {3, -9}}, d.rootPolygon, {}));
    return d;
}

const GisLayer& layerOf(const GisData& data, const char* name)
{
    for (const GisLayer& layer : data.layers)
        if (layer.name == QLatin1String(name))
            return layer;
    static const GisLayer none;
    ADD_FAILURE() << "no layer " << name;
    return none;
}

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

// North up in the export: the drawing's frame turned counter-clockwise by
// the north arrow's angle, then moved to the site position.
TEST(GisData, NorthIsUpAndTheTrunkAtTheSitePosition)
{
    const struct {
        int north;
        std::optional<SitePosition> site;
        double x, y;   // where the crown's north point (0, 6 m) lands
    } cases[] = {
        {0, std::nullopt, 0.0, 6.0},
        {90, std::nullopt, -6.0, 0.0},
        {180, std::nullopt, 0.0, -6.0},
        {90, SitePosition{412345.5, 5312345.25, 25832}, 412345.5 - 6.0, 5312345.25},
    };
    const AppSettings settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.north);
        const TreeDrawing d = damagedTree(c.north, c.site);
        const GisData data = gisDataOf(d, settings);
        EXPECT_EQ(data.epsg, c.site ? std::optional<int>(c.site->epsg) : std::nullopt);
        const GisLayer& crown = layerOf(data, "crown");
        ASSERT_EQ(crown.features.size(), 1u);
        // Vertex 9 of 36 is the one at 90 degrees, on the drawing's +Y axis.
        const auto [x, y] = crown.features[0].points.at(9);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
    }
}

TEST(GisData, LayersAndTheirFigures)
{
    const TreeDrawing d = damagedTree(30);
    const GisData data = gisDataOf(d, AppSettings{});
    QStringList names;
    for (const GisLayer& layer : data.layers)
        names << layer.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("crown"), QStringLiteral("root_zone"), QStringLiteral("trunk"),
                                  QStringLiteral("damage_area"), QStringLiteral("drawn_line")}));
    EXPECT_EQ(data.treeNumber, QStringLiteral("12"));
    EXPECT_EQ(data.species, QStringLiteral("Tilia cordata"));
    const GisFeature& damage = layerOf(data, "damage_area").features.at(0);
    const double rootArea = *layerOf(data, "root_zone").features.at(0).areaM2;
    ASSERT_TRUE(damage.areaM2 && damage.sharePercent);
    EXPECT_DOUBLE_EQ(*damage.sharePercent, *damage.areaM2 / rootArea * 100.0);
    EXPECT_EQ(damage.damageNumber, 1);
    // The cut line x = 3 inside the root zone, turned with the rest.
    const GisLayer& lines = layerOf(data, "drawn_line");
    ASSERT_EQ(lines.features.size(), 1u);
    EXPECT_FALSE(lines.polygons);
    EXPECT_EQ(lines.features[0].kind, QStringLiteral("damage_cut"));
    const double turn = 30.0 * M_PI / 180.0;
    for (const auto& [x, y] : lines.features[0].points)
        EXPECT_NEAR(x * std::cos(turn) + y * std::sin(turn), 3.0, 1e-9);   // back in the drawing's frame
}

// The standards' zones are named by their rule, and AS 4970's SRZ (and the
// NRZ of 2025) have layers of their own.
TEST(GisData, ZonesNamedByTheirRuleWithTheSrzAndTheNrz)
{
    TreeDrawing d = damagedTree(0);
    // The default rule's zone stays unnamed, as it always was.
    EXPECT_TRUE(layerOf(gisDataOf(d, AppSettings{}), "root_zone").features.at(0).kind.isEmpty());
    const struct {
        RootZoneRule rule;
        double buttress;
        const char* zone;
        QStringList extra;
    } cases[] = {
        {RootZoneRule::Bs5837, 0.0, "RPA", {}},
        {RootZoneRule::As4970, 0.0, "TPZ", {}},
        {RootZoneRule::As4970, 0.6, "TPZ", {QStringLiteral("structural_root_zone")}},
        {RootZoneRule::As4970Of2025, 0.6, "TPZ",
         {QStringLiteral("structural_root_zone"), QStringLiteral("notional_root_zone")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone + std::to_string(static_cast<int>(c.rule)));
        d.zoneRule = c.rule;
        d.buttressDiameter = c.buttress;
        const GisData data = gisDataOf(d, AppSettings{});
        EXPECT_EQ(layerOf(data, "root_zone").features.at(0).kind, QLatin1String(c.zone));
        EXPECT_TRUE(layerOf(data, "root_zone").features.at(0).label.endsWith(QLatin1String(c.zone)));
        QStringList names;
        for (const GisLayer& layer : data.layers)
            if (layer.name.endsWith(QLatin1String("root_zone")) && layer.name != QLatin1String("root_zone"))
                names << layer.name;
        EXPECT_EQ(names, c.extra);
        if (c.buttress > 0.0) {
            const GisFeature& srz = layerOf(data, "structural_root_zone").features.at(0);
            EXPECT_EQ(srz.kind, QStringLiteral("SRZ"));
            const double r = structuralRootZoneRadius(d);
            EXPECT_NEAR(*srz.areaM2, polygonArea(sampledCircle(r, d.initialPoints)), 1e-9);
        }
    }
}

TEST(GisExport, EveryFormatIsWrittenAndFailuresSayWhy)
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    QTemporaryDir dir;
    const AppSettings settings;
    const TreeDrawing d = damagedTree(0, SitePosition{412345.5, 5312345.25, 25832});
    for (const char* name : {"t.dxf", "t.gpkg", "t.geojson", "t.zip"}) {
        SCOPED_TRACE(name);
        QString error;
        const QString file = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(exportDrawing(d, settings, file, &error)) << error.toStdString();
        EXPECT_GT(QFile(file).size(), 0);
    }
    // Nothing but the files asked for is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 4);
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("t.zip"))).startsWith("PK"));

    const struct {
        int epsg;
        const char* file;
        const char* message;
    } failures[] = {
        {4326, "g.gpkg", "EPSG:4326 (WGS 84) ist kein projiziertes Koordinatensystem in Metern."},
        {999998, "g.gpkg", "EPSG:999998 ist kein bekanntes Koordinatensystem."},
        {25832, "g.kml", "g.kml: Dieses Format kann nicht geschrieben werden."},
        {25832, "missing/g.gpkg", "In "},
        {25832, "folder.dxf", ""},   // a folder of that name: refused, named in the message
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dxf")));
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file);
        QString error;
        TreeDrawing other = d;
        other.site->epsg = f.epsg;
        EXPECT_FALSE(exportDrawing(other, settings, dir.filePath(QLatin1String(f.file)), &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(f.message))) << error.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

namespace {

QStringList workFoldersIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".quercula-export-*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// Guards the faults: the export deleted the old file before moving the new
// one in, so a kill between the two left neither, and the work folders of
// killed runs stayed for good. Killed at every step, each format leaves the
// old file or the complete new one; the next export removes what the killed
// run left; a linked target is replaced through the link.
TEST(GisExport, KilledAtEachStepTheTargetIsTheOldOrTheNewFile)
{
    QTemporaryDir dir;
    const GisData data = gisDataOf(damagedTree(0, SitePosition{412345.5, 5312345.25, 25832}), AppSettings());
    const QByteArray old = "the old export\n";
    const struct {
        GisFormat format;
        const char* name;
        const char* start;   // how the new file begins ("" for any)
    } formats[] = {
        {GisFormat::Dxf, "t.dxf", ""},
        {GisFormat::GeoPackage, "t.gpkg", "SQLite format 3"},
        {GisFormat::GeoJson, "t.geojson", "{"},
        {GisFormat::ShapefileZip, "t.zip", "PK"},
    };
    for (const auto& f : formats) {
        const QString file = dir.filePath(QLatin1String(f.name));
        for (int killAt = 0; killAt <= 2; ++killAt) {
            SCOPED_TRACE(testing::Message() << f.name << " killed after step " << killAt);
            {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(old);
            }
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                writeGisFile(data, f.format, file, nullptr, [killAt](int step) {
                    if (step == killAt)
                        ::raise(SIGKILL);
                });
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const QByteArray left = bytesOf(file);
            if (killAt < 2) {
                EXPECT_EQ(left, old);
                EXPECT_EQ(workFoldersIn(dir.path()).size(), 1);
            } else {
                EXPECT_NE(left, old);
                EXPECT_TRUE(left.startsWith(f.start));
                EXPECT_GT(left.size(), 100);
            }
            // The next export takes the killed run's folder away.
            QString detail;
            ASSERT_TRUE(writeGisFile(data, f.format, file, &detail)) << detail.toStdString();
            EXPECT_TRUE(workFoldersIn(dir.path()).isEmpty()) << workFoldersIn(dir.path()).join(u' ').toStdString();
            EXPECT_TRUE(bytesOf(file).startsWith(f.start));
        }
    }

    // Through a link: the link stays, its target is the new export.
    const QString real = dir.filePath(QStringLiteral("real.geojson"));
    const QString link = dir.filePath(QStringLiteral("link.geojson"));
    {
        QFile out(real);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(old);
    }
    ASSERT_TRUE(QFile::link(real, link));
    QString detail;
    ASSERT_TRUE(writeGisFile(data, GisFormat::GeoJson, link, &detail)) << detail.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(bytesOf(real).startsWith("{"));
}

// The check behind the fields where the code is typed: the CRS's name for a
// usable code, the reason for the others, in the user's language.
TEST(GisExport, CrsCodeIsNamedOrItsProblemSaid)
{
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    const std::optional<CrsCodeCheck> utm = checkCrsCode(25832);
    ASSERT_TRUE(utm.has_value());
    EXPECT_EQ(utm->check, CrsCheck::ProjectedInMetres);
    EXPECT_EQ(utm->name, QStringLiteral("ETRS89 / UTM zone 32N"));
    EXPECT_TRUE(utm->problem.isEmpty());
    const std::optional<CrsCodeCheck> wgs84 = checkCrsCode(4326);
    ASSERT_TRUE(wgs84.has_value());
    EXPECT_EQ(wgs84->check, CrsCheck::NotProjectedInMetres);
    EXPECT_EQ(wgs84->problem, QStringLiteral("EPSG:4326 (WGS 84) is not a projected coordinate system in metres."));
    const std::optional<CrsCodeCheck> unknown = checkCrsCode(999998);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(unknown->problem, QStringLiteral("EPSG:999998 is not a known coordinate system."));
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
}

TEST(SheetOutput, SvgAndPdfAtThePaperSize)
{
    QTemporaryDir dir;
    const TreeDrawing d = damagedTree(0);
    const AppSettings settings;
    SheetRequest request;   // A3 landscape, the largest scale that fits
    const auto sheet = planSheetFor(d, request);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->scale, 100);
    SheetInput input;
    input.drawing = &d;
    input.settings = &settings;
    input.date = QDate(2026, 12, 15);
    QString error;
    const QString svg = dir.filePath(QStringLiteral("plan.svg"));
    ASSERT_TRUE(writePlanFile(svg, input, *sheet, &error)) << error.toStdString();
    const QByteArray content = bytesOf(svg);
    EXPECT_TRUE(content.contains("width=\"420mm\" height=\"297mm\"")) << content.left(600).toStdString();
    EXPECT_TRUE(content.contains("viewBox=\"0 0 4200 2970\""));
    ASSERT_TRUE(writePlanFile(dir.filePath(QStringLiteral("plan.pdf")), input, *sheet, &error));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("plan.pdf"))).startsWith("%PDF"));
    EXPECT_FALSE(writePlanFile(dir.filePath(QStringLiteral("plan.png")), input, *sheet, &error));
    EXPECT_FALSE(writePlanFile(dir.filePath(QStringLiteral("missing/plan.pdf")), input, *sheet, &error));

    // A scale at which the drawing does not fit names the largest that does.
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    request.paper = PaperSize::A4;
    request.orientation = PaperOrientation::Portrait;
    request.scale = 50;
    EXPECT_FALSE(planSheetFor(d, request, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("At 1:50 the drawing does not fit A4 Portrait. The largest scale at which it fits "
                                    "is 1:100."));
}

namespace {

// The site plan is drawn under the plan at scale, where its placement puts
// it: a PDF plan at 1:100 with black disks 1 m across on the corners of a
// 10 m square, placed with one corner on the trunk, shows the other three
// disks 10 m off on the sheet (probed on a 100 dpi rendering, clear of the
// axes and their ticks), and nothing where the hidden plan would be.
TEST(SheetOutput, SitePlanLiesUnderThePlanAtItsPlace)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    constexpr double pointsPerMm = 72.0 / 25.4;
    const QPointF lowerLeft(50 * pointsPerMm, 180 * pointsPerMm);   // plan points, v downwards
    const double side = 100 * pointsPerMm;                          // 10 m at 1:100
    const QString planFile = dir.filePath(QStringLiteral("site.pdf"));
    {
        QPdfWriter writer(planFile);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QPointF offset : {QPointF(0, 0), QPointF(side, 0), QPointF(side, -side), QPointF(0, -side)})
            painter.drawEllipse(lowerLeft + offset, 5 * pointsPerMm, 5 * pointsPerMm);
    }

    TreeDrawing d;
    d.radiusX1 = d.radiusY1 = d.radiusX2 = d.radiusY2 = 12.0;
    d.rootOffset = 1.0;
    d.radiusTrunk = 0.2;
    d.initialPoints = 36;
    d.pixelSize = 1.0;
    d.margin = 1.25;
    buildTreeOutlines(d);
    d.underlay.file = planFile;
    d.underlay.placement.metresPerUnit = metresPerPdfPoint(100);
    d.underlay.placement.trunk = PointF{lowerLeft.x(), lowerLeft.y()};
    d.underlay.opacity = 100;
    AppSettings settings;
    for (ColorRef* colour : {&settings.rootStyleColor, &settings.crownStyleColor, &settings.trunkStyleColor})
        *colour = 0xC0C0C0;
    settings.rootStyleBrush = settings.crownStyleBrush = settings.trunkStyleBrush = NoFill;
    const auto sheet = layOutPlan(d, PaperSize::A3, PaperOrientation::Portrait, 100, false);
    ASSERT_TRUE(sheet.has_value());

    // The sheet rendered at 100 dpi, with the plan shown or hidden.
    auto renderSheet = [&](bool shown) {
        d.underlay.shown = shown;
        const SheetInput input = planInputFor(d, settings, QDate(2026, 12, 15));
        EXPECT_EQ(static_cast<bool>(input.underlay), shown);
        const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
        QString error;
        EXPECT_TRUE(writePlanFile(pdf, input, *sheet, &error)) << error.toStdString();
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), pdf,
                                dir.filePath(QStringLiteral("page"))});
        EXPECT_TRUE(render.waitForFinished(60000));
        return QImage(dir.filePath(QStringLiteral("page-1.pgm")));
    };
    const double pxPerMm = 100.0 / 25.4;
    auto inkAt = [&](const QImage& page, QPointF world) {
        const QPointF mm = sheet->toSheet(world.x(), world.y());
        return qGray(page.pixel(static_cast<int>(mm.x() * pxPerMm), static_cast<int>(mm.y() * pxPerMm))) < 80;
    };
    const QPointF onDisks[] = {{10.25, 0.25}, {10.25, 10.25}, {0.25, 10.25}};
    const QPointF besideDisks[] = {{5, 5}, {10.25, 5}, {10.9, 10.9}};
    const QImage withPlan = renderSheet(true);
    const QImage withoutPlan = renderSheet(false);
    ASSERT_FALSE(withPlan.isNull());
    ASSERT_FALSE(withoutPlan.isNull());
    for (const QPointF p : onDisks) {
        EXPECT_TRUE(inkAt(withPlan, p)) << p.x() << ", " << p.y();
        EXPECT_FALSE(inkAt(withoutPlan, p)) << p.x() << ", " << p.y();
    }
    for (const QPointF p : besideDisks)
        EXPECT_FALSE(inkAt(withPlan, p)) << p.x() << ", " << p.y();
}

}  // namespace

namespace {

// A drawing on A3 landscape at 1:100 over a site plan of one blue (0, 0,
// 255) A0 page at 1:100, which covers the whole drawing area turned by any
// angle; no grid, the tree's colours grey, so that blue on the sheet is the
// plan's.
struct BluePlanSheet {
    QTemporaryDir dir;
    TreeDrawing drawing;
    AppSettings settings;
    std::optional<Sheet> sheet;

    // A blue A0 page of a PDF at 1:100, or a blue scan (a JPEG of 10 cm
    // pixels) as large, the tree on its middle.
    explicit BluePlanSheet(double rotation, bool scan = false)
    {
        const QString planFile = dir.filePath(scan ? QStringLiteral("blue.jpg") : QStringLiteral("blue.pdf"));
        if (scan) {
            QImage blue(1000, 1300, QImage::Format_RGB32);
            blue.fill(QColor(0, 0, 255));
            blue.save(planFile, "JPEG", 100);
        } else {
            QPdfWriter writer(planFile);
            writer.setPageSize(QPageSize(QPageSize::A0));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.fillRect(QRectF(-10, -10, 4000, 4000), QColor(0, 0, 255));
        }
        drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 3.0;
        drawing.rootOffset = 1.0;
        drawing.radiusTrunk = 0.2;
        drawing.initialPoints = 36;
        drawing.pixelSize = 1.0;
        drawing.margin = 1.25;
        buildTreeOutlines(drawing);
        drawing.underlay.file = planFile;
        drawing.underlay.placement.metresPerUnit = scan ? 0.1 : metresPerPdfPoint(100);
        drawing.underlay.placement.trunk = scan ? PointF{500.0, 650.0} : PointF{1190.0, 1684.0};   // the middle
        drawing.underlay.placement.rotation = rotation;
        drawing.underlay.opacity = 50;
        for (ColorRef* colour : {&settings.rootStyleColor, &settings.crownStyleColor, &settings.trunkStyleColor,
                                 &settings.damageStyleColor, &settings.axesColor})
            *colour = 0x808080;
        settings.rootStyleBrush = settings.crownStyleBrush = settings.trunkStyleBrush = NoFill;
        settings.canvasColor = 0xFFFFFF;
        sheet = layOutPlan(drawing, PaperSize::A3, PaperOrientation::Landscape, 100, false);
    }

    // Whether a point of the sheet (mm) lies clear of the frame, the axes
    // and the tree, where the plan alone shows.
    bool planAloneAt(QPointF mm) const
    {
        const QRectF inner = sheet->drawingArea.adjusted(1.5, 1.5, -1.5, -1.5);
        const QPointF trunk = sheet->trunkMm;
        const double tree = (4.5 * sheet->mmPerMetre());
        return inner.contains(mm) && std::fabs(mm.x() - trunk.x()) > 1.5 && std::fabs(mm.y() - trunk.y()) > 1.5
               && QLineF(mm, trunk).length() > tree;
    }
};

bool bluish(QRgb pixel)
{
    return qBlue(pixel) - std::max(qRed(pixel), qGreen(pixel)) > 40;
}

}  // namespace

// Guards the fault: the site plan was laid on the sheet in 300 ppi tiles
// that overlapped by a pixel, each drawn at the plan's opacity, so every
// seam was dark blue (63, 63, 254) instead of (127, 127, 254), diagonal on a
// turned plan. The sheet rendered at 150 dpi shows one even tone wherever
// the plan alone shows: every seam is crossed by the rows and columns
// sampled, as all of them are.
TEST(SheetOutput, SitePlanHasOneEvenToneAcrossItsTiles)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    for (const double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << "plan turned by " << rotation);
        BluePlanSheet plan(rotation);
        ASSERT_TRUE(plan.sheet.has_value());
        const SheetInput input = planInputFor(plan.drawing, plan.settings, QDate(2026, 12, 15));
        const QString pdf = plan.dir.filePath(QStringLiteral("plan.pdf"));
        QString error;
        ASSERT_TRUE(writePlanFile(pdf, input, *plan.sheet, &error)) << error.toStdString();
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), pdf, plan.dir.filePath(QStringLiteral("page"))});
        ASSERT_TRUE(render.waitForFinished(60000));
        const QImage page(plan.dir.filePath(QStringLiteral("page-1.ppm")));
        ASSERT_FALSE(page.isNull());
        const double pxPerMm = 150.0 / 25.4;
        int sampled = 0;
        int off = 0;
        QString firstOff;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (!plan.planAloneAt(QPointF((x + 0.5) / pxPerMm, (y + 0.5) / pxPerMm)))
                    continue;
                ++sampled;
                const QRgb p = page.pixel(x, y);
                if (std::abs(qRed(p) - 127) > 6 || std::abs(qGreen(p) - 127) > 6 || qBlue(p) < 248) {
                    if (off++ == 0)
                        firstOff = QStringLiteral("(%1, %2) at %3, %4 mm")
                                       .arg(qRed(p)).arg(qGreen(p))
                                       .arg(x / pxPerMm, 0, 'f', 1).arg(y / pxPerMm, 0, 'f', 1);
                }
            }
        }
        EXPECT_GT(sampled, 1000000);
        EXPECT_EQ(off, 0) << "first: " << firstOff.toStdString();
    }
}

// Guards the fault: the SVG sheet did not clip the site plan, which spilled
// over the legend, the title block and past the sheet's frame. Rendered by
// rsvg-convert, no plan colour lies outside the drawing area, and inside it
// the plan shows at its opacity: a PDF plan, and a scan, whose layers the
// SVG carries as JPEG data (none as PNG).
TEST(SheetOutput, SvgSheetKeepsTheSitePlanInTheDrawingArea)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const struct {
        double rotation;
        bool scan;
    } cases[] = {{0.0, false}, {30.0, false}, {30.0, true}};
    for (const auto& c : cases) {
        const double rotation = c.rotation;
        SCOPED_TRACE(testing::Message() << "plan turned by " << rotation << (c.scan ? ", a scan" : ", a PDF"));
        BluePlanSheet plan(rotation, c.scan);
        ASSERT_TRUE(plan.sheet.has_value());
        const SheetInput input = planInputFor(plan.drawing, plan.settings, QDate(2026, 12, 15));
        const QString svg = plan.dir.filePath(QStringLiteral("plan.svg"));
        const QString png = plan.dir.filePath(QStringLiteral("plan.png"));
        QString error;
        ASSERT_TRUE(writePlanFile(svg, input, *plan.sheet, &error)) << error.toStdString();
        if (c.scan) {
            QFile written(svg);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray text = written.readAll();
            EXPECT_GT(text.count("data:image/jpeg;base64,"), 0);
            EXPECT_EQ(text.count("data:image/png;base64,"), 0);
        }
        QProcess render;
        render.start(rsvg, {QStringLiteral("-w"), QStringLiteral("1680"), QStringLiteral("-b"), QStringLiteral("white"),
                            QStringLiteral("-o"), png, svg});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage page(png);
        ASSERT_EQ(page.width(), 1680);
        const double pxPerMm = 1680.0 / 420.0;
        const QRectF area = plan.sheet->drawingArea;
        int outside = 0;
        QString firstOff;
        int insideShown = 0;
        int inside = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QPointF mm((x + 0.5) / pxPerMm, (y + 0.5) / pxPerMm);
                const QRgb p = page.pixel(x, y);
                if (!area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(mm)) {
                    outside += bluish(p) ? 1 : 0;
                } else if (plan.planAloneAt(mm)) {
                    ++inside;
                    const bool shown = std::abs(qRed(p) - 127) <= 8 && qBlue(p) >= 245;
                    insideShown += shown ? 1 : 0;
                    if (!shown && firstOff.isEmpty())
                        firstOff = QStringLiteral("(%1, %2, %3) at %4, %5 mm")
                                       .arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p))
                                       .arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1);
                }
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 100000);
        EXPECT_EQ(insideShown, inside) << "first: " << firstOff.toStdString();
    }
}
