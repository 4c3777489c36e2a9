// The drawing file reader fed raw bytes. What it accepts must give finite
// figures and a report, and what the program then writes must load again
// with the same values.

#include "FuzzCheck.h"

#include "geometry/Primitives.h"
#include "model/DrawingFile.h"
#include "model/FloatText.h"
#include "report/HtmlReport.h"
#include "report/ReportFigures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool finite(const PolygonF& polygon)
{
    for (const PointF& p : polygon)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// The value a number has after it was written to the file and read back.
double asWritten(double value)
{
    return parseFileFloat(formatFileFloat(value)).value_or(NAN);
}

void checkDrawing(const TreeDrawing& d)
{
    FUZZ_CHECK(d.damageAreas.size() == d.damageBoxes.size());
    FUZZ_CHECK(d.activeDamage == static_cast<int>(d.damageAreas.size()) - 1);
    FUZZ_CHECK(d.initialPoints >= 4 && d.initialPoints <= 360);
    FUZZ_CHECK(d.pixelSize > 0 && std::isfinite(d.pixelSize));
    FUZZ_CHECK(d.margin > 0 && std::isfinite(d.margin));
    FUZZ_CHECK(finite(d.crownPolygon) && finite(d.trunkPolygon) && finite(d.rootPolygon));
    for (std::size_t j = 0; j < d.damageAreas.size(); ++j) {
        FUZZ_CHECK(finite(d.damageAreas[j]));
        FUZZ_CHECK(d.damageBoxes[j] == boundingBox(d.damageAreas[j]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = QStringLiteral("/tmp/fuzz.qlf");
    TreeDrawing drawing;
    const LoadResult loaded = loadDrawingFromBytes(bytes, name, drawing);
    if (!loaded.ok) {
        FUZZ_CHECK(loaded.failure != LoadFailure::None && !loaded.error.isEmpty());
        return 0;
    }
    checkDrawing(drawing);

    const ReportFigures figures = computeReportFigures(drawing);
    FUZZ_CHECK(std::isfinite(figures.crownArea) && figures.crownArea >= 0);
    FUZZ_CHECK(std::isfinite(figures.rootArea) && figures.rootArea >= 0);
    FUZZ_CHECK(std::isfinite(figures.rootLoss) && figures.rootLoss >= 0);
    FUZZ_CHECK(std::isfinite(figures.rootLossShare) && figures.rootLossShare >= 0);

    ReportInput input;
    input.drawing = &drawing;
    input.figures = figures;
    input.line1 = QStringLiteral("Fuzz & Co <GmbH>");
    input.paths = reportPathsFor(name);
    input.bitmapWidth = 1024;
    input.bitmapHeight = 768;
    const QStringList lines = buildReportLines(input);
    FUZZ_CHECK(lines.size() > 10);
    FUZZ_CHECK(!encodeWindows1252(lines.join(QStringLiteral("\r\n"))).isEmpty());

    // Saved over its own file and read again: it loads, with the numbers and
    // points as the file holds them now. The containment check may drop an
    // area that the rounding to 15 digits put inside another.
    const QByteArray saved = drawingFileBytes(bytes, drawing, QStringLiteral("/tmp"));
    if (saved.size() > 4 * 1024 * 1024)
        return 0; // the update grew beyond the largest file read
    TreeDrawing again;
    const LoadResult reread = loadDrawingFromBytes(saved, name, again);
    FUZZ_CHECK(reread.ok);
    checkDrawing(again);
    FUZZ_CHECK(again.radiusX1 == asWritten(drawing.radiusX1));
    FUZZ_CHECK(again.radiusY1 == asWritten(drawing.radiusY1));
    FUZZ_CHECK(again.radiusX2 == asWritten(drawing.radiusX2));
    FUZZ_CHECK(again.radiusY2 == asWritten(drawing.radiusY2));
    FUZZ_CHECK(again.rootOffset == asWritten(drawing.rootOffset));
    FUZZ_CHECK(again.radiusTrunk == asWritten(drawing.radiusTrunk));
    FUZZ_CHECK(again.trunkPerimeter == asWritten(drawing.trunkPerimeter));
    FUZZ_CHECK(again.initialPoints == drawing.initialPoints);
    FUZZ_CHECK(again.rootCut == drawing.rootCut);
    FUZZ_CHECK(again.comment == drawing.comment || drawing.comment.trimmed() != drawing.comment ||
               drawing.comment.startsWith(u'"') || drawing.comment.startsWith(u'\''));
    if (drawing.rootCut) {
        FUZZ_CHECK(again.rootPolygon.size() == drawing.rootPolygon.size());
        for (std::size_t i = 0; i < again.rootPolygon.size(); ++i) {
            FUZZ_CHECK(again.rootPolygon[i].x == asWritten(drawing.rootPolygon[i].x));
            FUZZ_CHECK(again.rootPolygon[i].y == asWritten(drawing.rootPolygon[i].y));
        }
    }
    FUZZ_CHECK(again.damageAreas.size() <= drawing.damageAreas.size());
    // Values that could not be used go back as they stood, and so does a
    // [Site] section without a usable position.
    FUZZ_CHECK(again.siteFileLines == drawing.siteFileLines);
    FUZZ_CHECK(again.site.has_value() == drawing.site.has_value());
    for (const KeptFileValue& kept : drawing.keptFileValues) {
        if (kept.section != QStringLiteral("Tree"))
            continue;
        FUZZ_CHECK(std::any_of(again.keptFileValues.begin(), again.keptFileValues.end(), [&](const KeptFileValue& k) {
            return k.section == kept.section && k.key == kept.key && k.text == kept.text;
        }));
    }
    // A site plan read from the file goes back as it came.
    FUZZ_CHECK(again.underlay.fileLines == drawing.underlay.fileLines);
    FUZZ_CHECK(again.underlay.file == drawing.underlay.file);
    return 0;
}
