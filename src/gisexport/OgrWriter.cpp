#include "OgrWriter.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <algorithm>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

// GDAL's messages go nowhere while one of these lives; the last error
// stays readable.
struct QuietGdal {
    QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietGdal() { CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
};

void registerDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's last error, or a general word when it has none.
QString lastGdalError()
{
    const char* message = CPLGetLastErrorMsg();
    return message && *message ? QString::fromUtf8(message) : QString();
}

const char* driverName(GisFormat format)
{
    switch (format) {
    case GisFormat::Dxf: return "DXF";
    case GisFormat::GeoPackage: return "GPKG";
    case GisFormat::GeoJson: return "GeoJSON";
    case GisFormat::ShapefileZip: return "ESRI Shapefile";
    }
    return "";
}

// The file the driver writes in the temporary folder; the shapefile driver
// zips the set of every layer itself when the name ends in ".shp.zip".
QString workName(GisFormat format)
{
    switch (format) {
    case GisFormat::Dxf: return QStringLiteral("export.dxf");
    case GisFormat::GeoPackage: return QStringLiteral("export.gpkg");
    case GisFormat::GeoJson: return QStringLiteral("export.geojson");
    case GisFormat::ShapefileZip: return QStringLiteral("export.shp.zip");
    }
    return {};
}

// GDAL's DXF header template with the drawing units set to metres
// ($INSUNITS 6) and metric measurement ($MEASUREMENT 1). Empty when the
// template is not found; the driver's own is used then.
QString metricDxfHeader(const QString& folder)
{
    const char* found = CPLFindFile("GDAL", "header.dxf");
    if (!found)
        return {};
    QFile in(QString::fromUtf8(found));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = in.readAll();
    auto setInteger = [&text](const QByteArray& variable, int value) {
        const qsizetype at = text.indexOf("\n" + variable + "\n");
        if (at < 0)
            return;
        // Group code line, then the value line.
        const qsizetype codeEnd = text.indexOf('\n', at + variable.size() + 2);
        const qsizetype valueEnd = codeEnd < 0 ? -1 : text.indexOf('\n', codeEnd + 1);
        if (valueEnd < 0)
            return;
        const bool crlf = text.at(valueEnd - 1) == '\r';
        text.replace(codeEnd + 1, valueEnd - codeEnd - 1, QByteArray::number(value).rightJustified(6) + (crlf ? "\r" : ""));
    };
    setInteger("$INSUNITS", 6);
    setInteger("$MEASUREMENT", 1);
    const QString path = folder + QStringLiteral("/header.dxf");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    return path;
}

struct Fields {
    bool area = false;
    bool share = false;
    bool damage = false;
    bool kind = false;
    bool layer = false;
};

bool addField(OGRLayer* layer, const char* name, OGRFieldType type)
{
    OGRFieldDefn field(name, type);
    if (type == OFTString)
        field.SetWidth(name == std::string("kind") || name == std::string("layer") ? 20 : 80);
    return layer->CreateField(&field) == OGRERR_NONE;
}

bool addFields(OGRLayer* layer, const Fields& fields)
{
    bool ok = true;
    if (fields.layer)
        ok = ok && addField(layer, "layer", OFTString);
    ok = ok && addField(layer, "tree_no", OFTString) && addField(layer, "species", OFTString)
         && addField(layer, "common", OFTString);
    if (fields.area)
        ok = ok && addField(layer, "area_m2", OFTReal);
    if (fields.share)
        ok = ok && addField(layer, "share_pct", OFTReal);
    if (fields.damage)
        ok = ok && addField(layer, "damage_no", OFTInteger);
    if (fields.kind)
        ok = ok && addField(layer, "kind", OFTString);
    return ok;
}

std::unique_ptr<OGRGeometry> geometryOf(const GisFeature& feature, bool polygon)
{
    if (polygon) {
        auto ring = std::make_unique<OGRLinearRing>();
        for (const auto& [x, y] : feature.points)
            ring->addPoint(x, y);
        ring->closeRings();
        auto result = std::make_unique<OGRPolygon>();
        result->addRingDirectly(ring.release());
        return result;
    }
    auto line = std::make_unique<OGRLineString>();
    for (const auto& [x, y] : feature.points)
        line->addPoint(x, y);
    return line;
}

void setText(OGRFeature& f, const char* field, const QString& value)
{
    if (f.GetFieldIndex(field) >= 0)
        f.SetField(field, value.toUtf8().constData());
}

bool writeFeature(OGRLayer* target, const GisData& data, const GisLayer& layer, const GisFeature& feature,
                  GisFormat format)
{
    OGRFeature f(target->GetLayerDefn());
    if (format == GisFormat::Dxf) {
        f.SetField("Layer", layer.name.toUtf8().constData());
        f.SetStyleString(QStringLiteral("PEN(c:%1)").arg(layer.colour).toUtf8().constData());
    } else {
        setText(f, "layer", layer.name);
        setText(f, "tree_no", data.treeNumber);
        setText(f, "species", data.species);
        setText(f, "common", data.commonName);
        if (feature.areaM2 && f.GetFieldIndex("area_m2") >= 0)
            f.SetField("area_m2", *feature.areaM2);
        if (feature.sharePercent && f.GetFieldIndex("share_pct") >= 0)
            f.SetField("share_pct", *feature.sharePercent);
        if (feature.damageNumber && f.GetFieldIndex("damage_no") >= 0)
            f.SetField("damage_no", *feature.damageNumber);
        if (!feature.kind.isEmpty())
            setText(f, "kind", feature.kind);
    }
    f.SetGeometryDirectly(geometryOf(feature, layer.polygons).release());
    if (target->CreateFeature(&f) != OGRERR_NONE)
        return false;

    // DXF has no fields: the tree (and a damage area's figures) as a text
    // on the layer, at the area's topmost point.
    if (format == GisFormat::Dxf && layer.polygons && !feature.label.isEmpty() && !feature.points.empty()) {
        auto top = feature.points.front();
        for (const auto& p : feature.points)
            if (p.second > top.second)
                top = p;
        OGRFeature label(target->GetLayerDefn());
        label.SetField("Layer", layer.name.toUtf8().constData());
        QString text = feature.label;
        text.replace(QLatin1Char('"'), QLatin1Char('\''));
        label.SetStyleString(
            QStringLiteral("LABEL(f:\"Arial\",t:\"%1\",s:0.25g,p:2,c:%2)").arg(text, layer.colour).toUtf8().constData());
        label.SetGeometryDirectly(new OGRPoint(top.first, top.second));
        if (target->CreateFeature(&label) != OGRERR_NONE)
            return false;
    }
    return true;
}

std::unique_ptr<OGRSpatialReference> spatialReference(const GisData& data)
{
    if (!data.epsg)
        return nullptr;
    auto srs = std::make_unique<OGRSpatialReference>();
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (srs->importFromEPSG(*data.epsg) != OGRERR_NONE)
        return nullptr;
    return srs;
}

bool writeDataset(GDALDataset* dataset, const GisData& data, GisFormat format)
{
    const std::unique_ptr<OGRSpatialReference> srs = spatialReference(data);
    if (format == GisFormat::Dxf || format == GisFormat::GeoJson) {
        // One collection of every layer's features; GeoJSON names the layer
        // in a field, DXF puts each feature on its layer.
        OGRLayer* layer = dataset->CreateLayer(format == GisFormat::Dxf ? "entities" : "tree", srs.get(), wkbUnknown,
                                               nullptr);
        if (!layer)
            return false;
        if (format == GisFormat::GeoJson && !addFields(layer, {true, true, true, true, true}))
            return false;
        for (const GisLayer& l : data.layers)
            for (const GisFeature& feature : l.features)
                if (!writeFeature(layer, data, l, feature, format))
                    return false;
        return true;
    }
    for (const GisLayer& l : data.layers) {
        OGRLayer* layer = dataset->CreateLayer(l.name.toUtf8().constData(), srs.get(),
                                               l.polygons ? wkbPolygon : wkbLineString, nullptr);
        if (!layer)
            return false;
        const bool damage = l.name == QLatin1String("damage_area");
        const bool lines = !l.polygons;
        // A layer whose features carry a kind (drawn lines, the zones named
        // by their rule) has the field.
        const bool kinds = lines || std::any_of(l.features.begin(), l.features.end(),
                                                [](const GisFeature& f) { return !f.kind.isEmpty(); });
        if (!addFields(layer, {l.polygons, damage, damage || lines, kinds, false}))
            return false;
        for (const GisFeature& feature : l.features)
            if (!writeFeature(layer, data, l, feature, format))
                return false;
    }
    return true;
}

const QString workPrefix = QStringLiteral(".quercula-export-");
const QString workLockName = QStringLiteral("lock");

std::filesystem::path nativePath(const QString& fileName)
{
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// Removes the work folders that earlier exports into this folder left
// behind (killed between making the folder and moving the file out): those
// whose lock no running export holds, and those without a lock that are
// older than a minute (killed before the lock was made). Never follows a
// link.
void removeLeftWorkFolders(const QDir& folder)
{
    const QStringList names =
        folder.entryList({workPrefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        std::error_code error;
        if (std::filesystem::symlink_status(nativePath(path), error).type() != std::filesystem::file_type::directory)
            continue;
        const QString lockFile = QDir(path).filePath(workLockName);
        bool left = false;
        if (QFileInfo::exists(lockFile)) {
            QLockFile lock(lockFile);
            lock.setStaleLockTime(0);
            left = lock.tryLock(0);
            if (left)
                lock.unlock();
        } else {
            left = QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) > 60;
        }
        if (left)
            QDir(path).removeRecursively();
    }
}

} // namespace

CrsCheck checkProjectedCrs(int epsg, QString* name)
{
    registerDrivers();
    OGRSpatialReference srs;
    const QuietGdal quiet;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        return CrsCheck::Unknown;
    if (name)
        *name = QString::fromUtf8(srs.GetName() ? srs.GetName() : "");
    if (!srs.IsProjected() || srs.GetLinearUnits() != 1.0)
        return CrsCheck::NotProjectedInMetres;
    return CrsCheck::ProjectedInMetres;
}

bool writeGisFile(const GisData& data, GisFormat format, const QString& fileName, QString* detail,
                  const std::function<void(int step)>& afterStep)
{
    registerDrivers();
    auto fail = [&](const QString& reason) {
        if (detail)
            *detail = reason;
        return false;
    };
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName(format));
    if (!driver)
        return fail(QStringLiteral("GDAL: no driver %1").arg(QLatin1String(driverName(format))));

    // Written into a folder of its own beside the target, then renamed over
    // it in one step: a failure or a kill leaves the old file or the new one,
    // never neither. A link is replaced through: its target gets the new
    // content, and the work folder lies beside that target, on its file
    // system. The folder is locked while it is used, so that a later export
    // can tell the folders of killed runs, and removes them.
    const QFileInfo named(fileName);
    const QString finalName = named.isSymLink() ? named.canonicalFilePath() : named.absoluteFilePath();
    if (finalName.isEmpty())
        return fail(QFile(fileName).errorString());
    const QFileInfo target(finalName);
    removeLeftWorkFolders(target.absoluteDir());
    QTemporaryDir work(target.absoluteDir().filePath(workPrefix + QStringLiteral("XXXXXX")));
    if (!work.isValid())
        return fail(work.errorString());
    QLockFile workLock(work.filePath(workLockName));
    workLock.setStaleLockTime(0);
    if (!workLock.tryLock(0))
        return fail(workLock.error() == QLockFile::PermissionError ? QFile(work.path()).errorString() : QString());
    if (afterStep)
        afterStep(0);
    const QString workFile = work.filePath(workName(format));

    CPLErrorReset();
    const QuietGdal quiet;
    CPLStringList options;
    if (format == GisFormat::Dxf) {
        // Areas as closed polylines, not as solid hatches.
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", "NO");
        const QString header = metricDxfHeader(work.path());
        if (!header.isEmpty())
            options.SetNameValue("HEADER", header.toUtf8().constData());
    }
    bool ok = false;
    QString reason;
    if (GDALDataset* dataset = driver->Create(workFile.toUtf8().constData(), 0, 0, 0, GDT_Unknown, options.List())) {
        // Every feature in one transaction where the format has them
        // (GeoPackage: SQLite would otherwise commit, and journal, each
        // feature on its own).
        const bool transaction = dataset->TestCapability(ODsCTransactions)
                                 && dataset->StartTransaction() == OGRERR_NONE;
        ok = writeDataset(dataset, data, format);
        if (transaction) {
            if (ok)
                ok = dataset->CommitTransaction() == OGRERR_NONE;
            else
                dataset->RollbackTransaction();
        }
        reason = ok ? QString() : lastGdalError();
        // Closing writes the rest (the DXF trailer, the zip).
        CPLErrorReset();
        GDALClose(dataset);
        if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
            ok = false;
    }
    if (reason.isEmpty())
        reason = lastGdalError();
    if (format == GisFormat::Dxf)
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", nullptr);
    if (!ok)
        return fail(reason);
    if (afterStep)
        afterStep(1);

    std::error_code error;
    std::filesystem::rename(nativePath(workFile), nativePath(finalName), error);
    if (error)
        return fail(QString::fromLocal8Bit(error.message().c_str()));
    if (afterStep)
        afterStep(2);
    return true;
}
