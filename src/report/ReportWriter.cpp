#include "ReportWriter.h"

#include "ReportFigures.h"

#include "geometry/DamageAreaCheck.h"
#include "geometry/ScreenMapping.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "model/ReplaceTogether.h"
#include "model/WriteTarget.h"
#include "view/BitmapFile.h"
#include "view/Legend.h"
#include "view/NorthArrow.h"
#include "view/SitePlanLayer.h"
#include "view/Scene.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kReportWidth = 1024.0;
constexpr double kReportHeight = 768.0;

// The zoom that makes a picture, now width x height at zoom current, 1024
// pixels wide, or 768 high when it would be taller than that.
double reportZoom(double current, double width, double height)
{
    double factor = kReportWidth / width;
    if (height * factor >= kReportHeight)
        factor = kReportHeight / height;
    return current * factor;
}

// A picture is at least one pixel each way, as the window makes it.
double sideOf(std::int64_t side)
{
    return static_cast<double>(std::max<std::int64_t>(side, 1));
}

}  // namespace

QImage makeReportPicture(const TreeDrawing& drawing, const AppSettings& settings, PictureSize* refusedSize,
                         SitePlanSources* plans, QString* planProblem, double shownZoom)
{
    const PictureSize shown = pictureSize(drawing, shownZoom);
    if (shown.width < 0 || shown.height < 0) {
        if (refusedSize)
            *refusedSize = shown;
        return {};
    }

    // The report's own view of the drawing: the window's zoom brought to
    // the report's size, the origin in the middle of its picture.
    const TreeDrawing& report = drawing;
    PictureView view;
    view.zoom = reportZoom(shownZoom, sideOf(shown.width), sideOf(shown.height));
    const PictureSize size = pictureSize(report, view.zoom);
    if (refusedSize)
        *refusedSize = size;
    // The rule above keeps the picture near 1024 x 768; anything else is a
    // drawing without a usable size.
    if (size.width < 0 || size.height < 0 || size.width > 2 * kReportWidth || size.height > 2 * kReportHeight)
        return {};
    QImage picture = makePictureImage(static_cast<int>(sideOf(size.width)), static_cast<int>(sideOf(size.height)));
    if (picture.isNull())
        return {};

    setOrigin(view, picture.width(), picture.height());

    AppSettings noGrid = settings;
    noGrid.showGrid = false;
    SceneInput input;
    input.drawing = &report;
    input.settings = &noGrid;
    input.view = view;
    const int arrow = arrowSize(report, view.zoom);
    input.northArrowPoints =
        buildNorthArrow(arrow, arrowAnchor(picture.width(), picture.height(), arrow), report.northArrow);
    input.legend = legendCaptions();
    input.reportMode = true;
    if (report.underlay.shown && !report.underlay.file.isEmpty()) {
        SitePlanSources ownPlans;
        SitePlanLayerCache layers(plans ? *plans : ownPlans);
        input.planBackground =
            layers.backgroundFor(report.underlay, screenMappingOf(report, view), picture.size(), noGrid.canvasColor);
        if (planProblem)
            *planProblem = layers.problem();
    }
    renderScene(picture, input);
    return picture;
}

namespace {

ReportOutcome refused(ReportOutcome outcome, ReportFailure failure, const QString& error)
{
    outcome.failure = failure;
    outcome.error = error;
    return outcome;
}

// The logo for the page: the settings' logo when it can be shown, else
// empty with *warning saying why. A logo file that does not exist is no
// error (the letterhead then has no logo). The reader's allocation limit is
// checked against the size in the file's header before any pixel is
// decoded, so a huge logo costs nothing.
QString usableLogo(const QString& logo, QString* warning)
{
    if (logo.isEmpty() || !QFileInfo::exists(logo))
        return {};
    // Only a regular file is opened: a named pipe would wait for a writer.
    if (!QFileInfo(logo).isFile()) {
        *warning = logoUnreadableMessage(logo);
        return {};
    }
    QImageReader reader(logo);
    const QSize size = reader.size();
    const int limitMegabytes = QImageReader::allocationLimit();
    constexpr double bytesPerPixel = 4.0;   // as the reader decodes into 32-bit pixels
    if (size.isValid() && limitMegabytes > 0
        && double(size.width()) * double(size.height()) * bytesPerPixel > double(limitMegabytes) * 1024.0 * 1024.0) {
        *warning = logoTooLargeMessage(logo, size.width(), size.height(), limitMegabytes);
        return {};
    }
    if (reader.read().isNull()) {
        *warning = logoUnreadableMessage(logo);
        return {};
    }
    return logo;
}

}  // namespace

QString figuresRefusal(const TreeDrawing& drawing, const QString& drawingFile)
{
    if (!reportFiguresFinite(computeReportFigures(drawing)))
        return reportNotFiniteMessage();
    if (const QString refusal = unusableTreeDataRefusal(drawing); !refusal.isEmpty())
        return refusal;
    if (const DamageAreaCheck check = checkDamageAreas(drawing); !check.ok())
        return damageAreasMessage(check, drawingFile);
    return {};
}

ReportOutcome writeReport(const TreeDrawing& drawing, const AppSettings& settings, const QString& drawingFile,
                          SitePlanSources* plans, double shownZoom)
{
    return writeReportTo(drawing, settings, drawingFile, reportPathsFor(drawingFile), plans, shownZoom);
}

ReportOutcome writeReportTo(const TreeDrawing& drawing, const AppSettings& settings, const QString& drawingFile,
                            const ReportPaths& paths, SitePlanSources* plans, double shownZoom)
{
    ReportOutcome outcome;
    outcome.paths = paths;

    // A report never says "INF" or "NaN", nor shows a loss above 100 % or
    // areas outside the root zone: nothing is written then.
    const ReportFigures figures = computeReportFigures(drawing);
    if (!reportFiguresFinite(figures))
        return refused(outcome, ReportFailure::FiguresNotFinite, reportNotFiniteMessage());
    // Nor figures made from stand-ins for values the file held unusable, or
    // from a stem diameter no tree has (whose zone of 0 m² every damage area
    // then lies outside of: named first, as the cause).
    if (const QString refusal = unusableTreeDataRefusal(drawing); !refusal.isEmpty())
        return refused(outcome, ReportFailure::UnusableTreeData, refusal);
    if (const DamageAreaCheck check = checkDamageAreas(drawing); !check.ok())
        return refused(outcome, ReportFailure::ImpossibleDamageAreas, damageAreasMessage(check, drawingFile));

    // The report's files are never the drawing's own (a drawing named
    // X.html or X.bmp): the names beside it are offered instead.
    for (const QString& file : {paths.html, paths.bitmap}) {
        if (!sameFile(file, drawingFile))
            continue;
        outcome.alternative = separateReportPathsFor(drawingFile);
        outcome.question = reportAlternativeQuestion();
        return refused(outcome, ReportFailure::ReportIsDrawing,
                       reportIsDrawingMessage(file, outcome.alternative.html, outcome.alternative.bitmap));
    }
    for (const QString& file : {paths.bitmap, paths.html}) {
        if (const QString refusal = writeTargetRefusal(file); !refusal.isEmpty())
            return refused(outcome, ReportFailure::NotARegularFile, refusal);
    }

    PictureSize refusedSize;
    QString planProblem;
    const QImage picture = makeReportPicture(drawing, settings, &refusedSize, plans, &planProblem, shownZoom);
    if (picture.isNull())
        return refused(outcome, ReportFailure::PictureNotMade, pictureTooLargeMessage(refusedSize));
    const QByteArray bitmap = bitmapFileBytes(picture);
    if (bitmap.isEmpty())
        return refused(outcome, ReportFailure::NotWritable, fileNotWritableMessage(outcome.paths.bitmap, {}));

    ReportInput input;
    input.drawing = &drawing;
    input.figures = figures;
    input.line1 = settings.line1;
    input.zoneTiers = settings.as4970Of2025Tiers;
    input.line2 = settings.line2;
    input.line3 = settings.line3;
    input.line4 = settings.line4;
    input.logo = usableLogo(settings.logo, &outcome.warning);
    // The picture without its site plan: why.
    if (!planProblem.isEmpty())
        outcome.warning = outcome.warning.isEmpty() ? planProblem : outcome.warning + QLatin1Char('\n') + planProblem;
    input.paths = outcome.paths;
    input.bitmapWidth = picture.width();
    input.bitmapHeight = picture.height();
    // Picture and page are written whole under temporary names first and
    // then renamed over the old ones together, the picture first: a run
    // stopped on the way leaves both of the earlier run, and the page never
    // shows another run's picture.
    QString failedFile;
    QString reason;
    if (!replaceFilesTogether({{outcome.paths.bitmap, bitmap}, {outcome.paths.html, reportFileBytes(buildReportLines(input))}},
                              &failedFile, &reason))
        return refused(outcome, ReportFailure::NotWritable, fileNotWritableMessage(failedFile, reason));

    outcome.ok = true;
    return outcome;
}
