#pragma once
// The CAD and GIS export: a drawing as DXF, GeoPackage, GeoJSON or a zipped
// set of shapefiles, written by GDAL/OGR.
//
// GDAL is a large library with many dependencies of its own, so the writer
// lives in a module (libquercula_gisexport.so, beside the program or in
// <libdir>/quercula) that is loaded with the first export; the program does
// not link GDAL and starts without it. A binary that links the writer's
// objects (its tests) has it registered from the start.
//
// Layers (a "layer" field in GeoJSON, whose file holds one collection; DXF
// layers of those names): crown, root_zone (as trimmed), trunk, damage_area
// (one feature each, with area_m2 and share_pct of the root zone) and
// drawn_line (the lines drawn across the root zone, DrawnLines.h). Every
// feature carries tree_no, species and common (the common name); DXF, which
// has no fields, gets a text on the layer of each area instead. Units are
// metres (DXF: $INSUNITS 6).

#include "export/GisData.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QString>

#include <optional>

// What the module says of an EPSG code.
enum class CrsCheck { ProjectedInMetres, Unknown, NotProjectedInMetres };

struct GisExportFunctions {
    // Writes data into fileName, which is replaced only once the new file
    // is complete. False with *detail (GDAL's or the system's reason) when
    // it cannot be written.
    bool (*write)(const GisData& data, GisFormat format, const QString& fileName, QString* detail);
    // What the EPSG code names; *name gets the CRS's name when it is known.
    CrsCheck (*checkCrs)(int epsg, QString* name);
};

// The writer, loaded on the first call. Null when it cannot be loaded;
// *error then says why.
const GisExportFunctions* gisExportModule(QString* error = nullptr);
// Called by the module when it is loaded or linked in.
void registerGisExport(const GisExportFunctions* functions);

// An EPSG code as the export sees it: what the module says of it, the CRS's
// name where the code is known, and for a code the export cannot use the
// message for the user (empty for a projected CRS in metres).
struct CrsCodeCheck {
    CrsCheck check = CrsCheck::Unknown;
    QString name;
    QString problem;
};
// Checks the code through the module, loaded on the first call, as the
// export does before it writes; for the fields where the code is typed.
// None when the module cannot be loaded (*error then says why).
std::optional<CrsCodeCheck> checkCrsCode(int epsg, QString* error = nullptr);

// The format a file name asks for: .dxf, .gpkg, .geojson (or .json), .zip
// (shapefiles); none for any other ending.
std::optional<GisFormat> gisFormatOf(const QString& fileName);

// The layers of the drawing in the export's frame. site replaces the
// drawing's own site position when given.
GisData gisDataOf(const TreeDrawing& drawing, const AppSettings& settings,
                  const std::optional<SitePosition>& site = std::nullopt);

// The export of a drawing into fileName, the format by its ending: the
// figures checked as the report checks them (report/ReportWriter.h
// figuresRefusal), the module loaded, the CRS checked, the file written.
// drawingFile is the drawing's own file (empty for a new drawing), which is
// never written over. False with *error, the message for the user, when any
// of that fails.
bool exportDrawing(const TreeDrawing& drawing, const AppSettings& settings, const QString& fileName,
                   QString* error = nullptr, const std::optional<SitePosition>& site = std::nullopt,
                   const QString& drawingFile = {});
