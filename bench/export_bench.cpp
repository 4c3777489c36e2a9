// The CAD and GIS export of a drawing with 10,000 small damage areas, by
// format, beside GDAL's own ogr2ogr turning the same features (written once
// as GeoJSON by the program) into a GeoPackage: the floor for the
// GeoPackage row.

#include "export/GisData.h"
#include "export/GisExport.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include "gisexport/OgrWriter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A 60-m tree with `count` squares of 0.5 m on a 1-m raster.
GisData manyAreas(int count)
{
    TreeDrawing drawing;
    drawing.radiusX1 = drawing.radiusY1 = drawing.radiusX2 = drawing.radiusY2 = 60.0;
    drawing.crownPolygon = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
    drawing.rootPolygon = {{-61, -61}, {61, -61}, {61, 61}, {-61, 61}};
    drawing.trunkPolygon = {{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}, {-0.3, 0.3}};
    for (int j = 0; j < count; ++j) {
        const double x = -50.0 + j % 100;
        const double y = -50.0 + j / 100;
        drawing.damageAreas.push_back({{x, y}, {x + 0.5, y}, {x + 0.5, y + 0.5}, {x, y + 0.5}});
    }
    drawing.site = SitePosition{500000.0, 5700000.0, 25832};
    return gisDataOf(drawing, AppSettings{});
}

void bmWrite(benchmark::State& state, GisFormat format, const char* name)
{
    const GisData data = manyAreas(static_cast<int>(state.range(0)));
    const QTemporaryDir folder;
    const QString target = folder.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        QString detail;
        if (!writeGisFile(data, format, target, &detail))
            state.SkipWithError(detail.toUtf8().constData());
    }
}

void bmGeoPackage(benchmark::State& state)
{
    bmWrite(state, GisFormat::GeoPackage, "areas.gpkg");
}
BENCHMARK(bmGeoPackage)->Arg(10000)->Unit(benchmark::kMillisecond);

void bmGeoJson(benchmark::State& state)
{
    bmWrite(state, GisFormat::GeoJson, "areas.geojson");
}
BENCHMARK(bmGeoJson)->Arg(10000)->Unit(benchmark::kMillisecond);

void bmDxf(benchmark::State& state)
{
    bmWrite(state, GisFormat::Dxf, "areas.dxf");
}
BENCHMARK(bmDxf)->Arg(10000)->Unit(benchmark::kMillisecond);

void bmShapefiles(benchmark::State& state)
{
    bmWrite(state, GisFormat::ShapefileZip, "areas.zip");
}
BENCHMARK(bmShapefiles)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer: ogr2ogr from the GeoJSON of the same features into a GeoPackage.
void bmOgr2ogrGeoPackage(benchmark::State& state)
{
    const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr2ogr.isEmpty()) {
        state.SkipWithError("ogr2ogr is not installed (gdal-bin)");
        return;
    }
    const GisData data = manyAreas(static_cast<int>(state.range(0)));
    const QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("areas.geojson"));
    const QString target = folder.filePath(QStringLiteral("peer.gpkg"));
    QString detail;
    if (!writeGisFile(data, GisFormat::GeoJson, source, &detail)) {
        state.SkipWithError(detail.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        QFile::remove(target);
        if (QProcess::execute(ogr2ogr, {QStringLiteral("-f"), QStringLiteral("GPKG"), target, source}) != 0)
            state.SkipWithError("ogr2ogr failed");
    }
}
BENCHMARK(bmOgr2ogrGeoPackage)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
