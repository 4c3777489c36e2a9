#include "GisExport.h"

#include "geometry/DrawnLines.h"
#include "geometry/Primitives.h"
#include "geometry/RootZoneRules.h"
#include "lng/Messages.h"
#include "loader/ProgramModule.h"
#include "model/WriteTarget.h"
#include "report/ReportFigures.h"
#include "report/ReportWriter.h"

#include <QFileInfo>

#include <cmath>
#include <numbers>

namespace {

constinit ProgramModule<GisExportFunctions> module("libquercula_gisexport.so");

// The drawing's frame to the export's: turned counter-clockwise by the north
// angle (the arrow, clockwise from the drawing's up, then points up), then
// moved to the site position.
class ToExportFrame {
public:
    ToExportFrame(int northDegrees, double easting, double northing)
        : m_cos(std::cos(northDegrees * std::numbers::pi / 180.0)),
          m_sin(std::sin(northDegrees * std::numbers::pi / 180.0)),
          m_easting(easting),
          m_northing(northing)
    {
        // Exact quarter turns, so that a north arrow of 90 degrees puts a
        // point of the drawing's Y axis exactly on the export's X axis.
        for (double* v : {&m_cos, &m_sin})
            if (std::fabs(*v) < 1e-15)
                *v = 0.0;
    }

    std::vector<std::pair<double, double>> operator()(const PolygonF& points) const
    {
        std::vector<std::pair<double, double>> out;
        out.reserve(points.size());
        for (const PointF& p : points)
            out.emplace_back(m_easting + (m_cos * p.x - m_sin * p.y), m_northing + (m_sin * p.x + m_cos * p.y));
        return out;
    }

private:
    double m_cos;
    double m_sin;
    double m_easting;
    double m_northing;
};

QString colourText(ColorRef color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(QLatin1Char(' '));
}

}  // namespace

void registerGisExport(const GisExportFunctions* functions)
{
    module.provide(functions);
}

const GisExportFunctions* gisExportModule(QString* error)
{
    QString reason;
    if (const GisExportFunctions* functions = module.functions(&reason))
        return functions;
    if (error)
        *error = lngFormat("MSG_EXPORT_NO_MODULE",
                           {module.fileName()})
                 + QLatin1Char('\n') + reason;
    return nullptr;
}

std::optional<CrsCodeCheck> checkCrsCode(int epsg, QString* error)
{
    const GisExportFunctions* module = gisExportModule(error);
    if (!module)
        return std::nullopt;
    CrsCodeCheck result;
    result.check = module->checkCrs(epsg, &result.name);
    const QString code = QString::number(epsg);
    switch (result.check) {
    case CrsCheck::ProjectedInMetres: break;
    case CrsCheck::Unknown:
        result.problem = lngFormat("MSG_EXPORT_CRS_UNKNOWN", {code});
        break;
    case CrsCheck::NotProjectedInMetres:
        result.problem = lngFormat("MSG_EXPORT_CRS_NOT_METRES",
                                   {code, result.name});
        break;
    }
    return result;
}

std::optional<GisFormat> gisFormatOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        return GisFormat::Dxf;
    if (suffix == QLatin1String("gpkg"))
        return GisFormat::GeoPackage;
    if (suffix == QLatin1String("geojson") || suffix == QLatin1String("json"))
        return GisFormat::GeoJson;
    if (suffix == QLatin1String("zip"))
        return GisFormat::ShapefileZip;
    return std::nullopt;
}

GisData gisDataOf(const TreeDrawing& drawing, const AppSettings& settings, const std::optional<SitePosition>& site)
{
    const std::optional<SitePosition> position = site ? site : drawing.site;
    GisData data;
    data.treeNumber = drawing.number.trimmed();
    data.species = drawing.nameLat.trimmed();
    data.commonName = drawing.nameLocal.trimmed();
    if (position)
        data.epsg = position->epsg;
    const ToExportFrame frame(drawing.northArrow, position ? position->easting : 0.0,
                              position ? position->northing : 0.0);
    const QString tree = joined({data.treeNumber, data.species});

    auto polygonLayer = [&](const QString& name, ColorRef colour, const PolygonF& outline) {
        GisLayer layer{name, true, colourText(colour), {}};
        if (outline.size() >= 3)
            layer.features.push_back({frame(outline), polygonArea(outline), std::nullopt, std::nullopt, {}, tree});
        return layer;
    };
    data.layers.push_back(polygonLayer(QStringLiteral("crown"), settings.crownStyleColor, drawing.crownPolygon));
    // The root zone named by its rule (RPA, TPZ; the default rule's zone
    // stays unnamed, as it always was).
    GisLayer root = polygonLayer(QStringLiteral("root_zone"), settings.rootStyleColor, drawing.rootPolygon);
    const QString zone = QLatin1String(zoneRuleInfo(drawing.zoneRule).drawnZone);
    for (GisFeature& feature : root.features) {
        feature.kind = zone;
        if (!zone.isEmpty())
            feature.label = joined({tree, zone});
    }
    data.layers.push_back(std::move(root));
    data.layers.push_back(polygonLayer(QStringLiteral("trunk"), settings.trunkStyleColor, drawing.trunkPolygon));
    // AS 4970: the structural root zone, and for 2025 the NRZ the TPZ was
    // determined from, each a layer of its own where the drawing has it.
    auto zoneLayer = [&](const QString& name, const QString& kind, const PolygonF& outline) {
        GisLayer layer = polygonLayer(name, settings.rootStyleColor, outline);
        for (GisFeature& feature : layer.features) {
            feature.kind = kind;
            feature.label = joined({tree, kind});
        }
        return layer;
    };
    if (const PolygonF srz = structuralRootZoneOutline(drawing); !srz.empty())
        data.layers.push_back(zoneLayer(QStringLiteral("structural_root_zone"), QStringLiteral("SRZ"), srz));
    if (drawing.zoneRule == RootZoneRule::As4970Of2025)
        data.layers.push_back(
            zoneLayer(QStringLiteral("notional_root_zone"), QStringLiteral("NRZ"), notionalRootZoneOutline(drawing)));

    const double rootArea = polygonArea(drawing.rootPolygon);
    GisLayer damage{QStringLiteral("damage_area"), true, colourText(settings.damageStyleColor), {}};
    for (std::size_t j = 0; j < drawing.damageAreas.size(); ++j) {
        const PolygonF& area = drawing.damageAreas[j];
        if (area.size() < 3)
            continue;
        const double m2 = polygonArea(area);
        const double share = rootLossShare(m2, rootArea);
        const QString label = joined({tree, QStringLiteral("%1:").arg(j + 1),
                                      QString::number(m2, 'f', 2) + QStringLiteral(" m\u00B2"),
                                      QString::number(share, 'f', 1) + QStringLiteral(" %")});
        damage.features.push_back({frame(area), m2, share, static_cast<int>(j + 1), {}, label});
    }
    data.layers.push_back(std::move(damage));

    GisLayer lines{QStringLiteral("drawn_line"), false, QStringLiteral("#000000"), {}};
    for (const DrawnLine& line : drawnLines(drawing)) {
        GisFeature feature;
        feature.points = frame(line.points);
        if (line.kind == DrawnLine::Kind::DamageCut) {
            feature.kind = QStringLiteral("damage_cut");
            feature.damageNumber = line.damageIndex + 1;
        } else {
            feature.kind = QStringLiteral("root_zone_trim");
        }
        lines.features.push_back(std::move(feature));
    }
    data.layers.push_back(std::move(lines));
    return data;
}

bool exportDrawing(const TreeDrawing& drawing, const AppSettings& settings, const QString& fileName, QString* error,
                   const std::optional<SitePosition>& site, const QString& drawingFile)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (const QString refusal = figuresRefusal(drawing, drawingFile); !refusal.isEmpty())
        return fail(refusal);
    // Never over the drawing itself (a drawing named X.dxf), through
    // whatever link or second name.
    if (!drawingFile.isEmpty() && sameFile(fileName, drawingFile))
        return fail(outputIsDrawingMessage(fileName));
    const std::optional<GisFormat> format = gisFormatOf(fileName);
    if (!format)
        return fail(lngFormat("MSG_EXPORT_FORMAT",
                              {QFileInfo(fileName).fileName()}));
    // Nothing but a regular file (or a new one) is replaced.
    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty())
        return fail(refusal);
    QString moduleError;
    const GisExportFunctions* module = gisExportModule(&moduleError);
    if (!module)
        return fail(moduleError);
    const GisData data = gisDataOf(drawing, settings, site);
    if (data.epsg) {
        if (const std::optional<CrsCodeCheck> crs = checkCrsCode(*data.epsg); crs && !crs->problem.isEmpty())
            return fail(crs->problem);
    }
    QString detail;
    if (!module->write(data, *format, fileName, &detail))
        return fail(fileNotWritableMessage(fileName, detail));
    return true;
}
