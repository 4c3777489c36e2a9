// The GDAL module's function table, registered when the module is loaded
// (or, in a binary that links the writer's objects, at its start).

#include "OgrWriter.h"

namespace {

bool write(const GisData& data, GisFormat format, const QString& fileName, QString* detail)
{
    return writeGisFile(data, format, fileName, detail);
}

const GisExportFunctions functions{&write, &checkProjectedCrs};

[[maybe_unused]] const bool registeredAtLoad = [] {
    registerGisExport(&functions);
    return true;
}();

}  // namespace
