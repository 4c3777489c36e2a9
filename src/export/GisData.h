#pragma once
// GisData: what the CAD and GIS export writes, as plain data that the GDAL
// module (src/gisexport) turns into a file. Header only, Qt core types only:
// the module and the program both use it, and nothing of it needs code of
// the other.
//
// Coordinates are metres in the export's frame: with a site position the
// projected CRS of its EPSG code, the trunk at (easting, northing) and north
// up; without one the drawing's own frame turned so that north is up, the
// trunk at (0, 0).

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

struct GisFeature {
    // A polygon's ring without the closing point, or a polyline's points.
    std::vector<std::pair<double, double>> points;
    std::optional<double> areaM2;          // polygons: the area, m²
    std::optional<double> sharePercent;    // damage areas: their share of the root zone, %
    std::optional<int> damageNumber;       // damage areas and their cut lines: 1, 2, ...
    QString kind;                          // drawn lines: "damage_cut" or "root_zone_trim"; zones: RPA, TPZ, SRZ, NRZ
    QString label;                         // a short text for formats without fields (DXF)
};

struct GisLayer {
    QString name;                          // crown, root_zone, trunk, structural_root_zone, notional_root_zone,
                                           // damage_area, drawn_line
    bool polygons = true;                  // polygons, else polylines
    QString colour;                        // "#RRGGBB", the colour settings' colour of the layer
    std::vector<GisFeature> features;
};

enum class GisFormat { Dxf, GeoPackage, GeoJson, ShapefileZip };

struct GisData {
    QString treeNumber;
    QString species;                       // botanical name
    QString commonName;
    std::optional<int> epsg;               // the CRS; none: a local frame without CRS
    std::vector<GisLayer> layers;
};
