#pragma once
// Writing a drawing's report files: the report picture as a bitmap and the
// HTML page, both next to the drawing file. The main window's report command
// and the command line both come here, so for the same drawing, settings
// and language they write the same files, byte for byte.

#include "HtmlReport.h"

#include "geometry/ScreenMapping.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QImage>
#include <QString>

class SitePlanSources;

// The picture of the report: the drawing's picture made 1024 pixels wide, or
// 768 pixels high when it would be taller than that, painted without grid
// and without the line under construction or the pointer. The report zoom is
// the view's zoom times 1024 / (the picture's width at that zoom), or the
// like for the height, so the picture stays near 1024 x 768 whatever zoom
// the view shows: the report does not depend on how the view was zoomed.
// The drawing itself is not changed. A shown site plan lies under it, read
// through `plans` when given (the window's, which has the plan open already)
// or opened for this picture; a plan that cannot be read is left out
// (*planProblem, when given, says why; empty when it is drawn). A null
// image when the picture cannot be made; *refusedSize (when given) is then the size that could not be made,
// for pictureTooLargeMessage (the drawing's own picture when its size is no
// finite number). shownZoom is the zoom of the window's picture, whose
// size the report picture's zoom is worked out from.
QImage makeReportPicture(const TreeDrawing& drawing, const AppSettings& settings, PictureSize* refusedSize = nullptr,
                         SitePlanSources* plans = nullptr, QString* planProblem = nullptr, double shownZoom = 1.0);

// Why no output that shows the drawing's figures (the report, the plan at
// scale, the CAD and GIS export) is made of it: a figure that is no finite
// number, tree data that cannot be used (stand-ins for values the file
// held unusable, stem diameters no tree has: model/DrawingFile.h
// unusableTreeDataRefusal), or damage areas that give impossible figures (overlapping, or
// reaching outside the root zone: geometry/DamageAreaCheck.h), with the
// message naming drawingFile. Empty when the figures can be shown.
QString figuresRefusal(const TreeDrawing& drawing, const QString& drawingFile);

enum class ReportFailure {
    None,
    FiguresNotFinite,      // a figure is no finite number
    ImpossibleDamageAreas, // the damage areas give impossible figures (geometry/DamageAreaCheck.h)
    UnusableTreeData,      // values the figures are made from cannot be used (model/DrawingFile.h unusableTreeData)
    ReportIsDrawing,       // a report file would be the drawing file itself
    NotARegularFile,       // a report file is a folder, a named pipe, a device, ... (model/WriteTarget.h)
    PictureNotMade,        // the report picture cannot be made
    NotWritable,           // a report file cannot be written
};

struct ReportOutcome {
    bool ok = false;
    ReportFailure failure = ReportFailure::None;
    ReportPaths paths;      // the bitmap and the page written (or refused)
    QString error;          // the message for the user when ok is false
    // When ok: what the user should know although the report was written
    // (the logo left out, and why); empty otherwise.
    QString warning;
    // ReportIsDrawing: the names beside the drawing that error offers
    // (separateReportPathsFor), and the question whether to write the report
    // under them (writeReportTo).
    ReportPaths alternative;
    QString question;
};

// Writes the report picture to the bitmap file and the page to the HTML
// file of reportPathsFor(drawingFile), with the figures computed now and the
// texts of the current language. Each file replaces an older one of its name;
// both are written whole first and then renamed over the old ones together,
// the picture first (model/ReplaceTogether.h), so that a failure or a kill on
// the way leaves both old files.
//
// Nothing is written, and the failure says why, when: a figure is not a
// finite number; the damage areas give impossible figures (the message of
// damageAreasMessage, naming the drawing file); either report file would be
// the drawing file itself (compared on disk, so also through a link; the
// message names the names beside it offered in `alternative`); either is no
// regular file (model/WriteTarget.h); the picture cannot be made (the
// picture-limit message naming the reason and the size). The first write
// that fails ends it with the message for that file (lng/Messages.h).
//
// A logo that exists but cannot be read as a picture, or would need more
// memory than the picture reader allows (QImageReader::allocationLimit), is
// left out of the page, and `warning` says so; a logo file that does not
// exist is left out without a word.
//
// The site plan's file is read through `plans` when given (makeReportPicture).
ReportOutcome writeReport(const TreeDrawing& drawing, const AppSettings& settings, const QString& drawingFile,
                          SitePlanSources* plans = nullptr, double shownZoom = 1.0);

// writeReport with the report files named by paths (the alternative offered
// when the usual names would be the drawing itself), checked in the same way.
ReportOutcome writeReportTo(const TreeDrawing& drawing, const AppSettings& settings, const QString& drawingFile,
                            const ReportPaths& paths, SitePlanSources* plans = nullptr, double shownZoom = 1.0);
