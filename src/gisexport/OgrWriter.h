#pragma once
// The CAD and GIS files of the export, written with GDAL/OGR. Only the
// GDAL module (and its tests) use this; the program reaches it through
// export/GisExport.h.

#include "export/GisData.h"
#include "export/GisExport.h"

#include <QString>

#include <functional>

// Writes data into fileName, replacing it (through a link, its target) in
// one rename once the new file is complete. afterStep (for tests that stop
// the write there) runs once the work folder is made and locked (step 0),
// once the new file is complete beside the old one (1) and after the
// rename (2).
bool writeGisFile(const GisData& data, GisFormat format, const QString& fileName, QString* detail,
                  const std::function<void(int step)>& afterStep = {});
CrsCheck checkProjectedCrs(int epsg, QString* name);
