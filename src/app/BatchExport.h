#pragma once
// The plan at scale and the CAD and GIS export from the command line (--plan,
// --export): one drawing, read as the window opens it, written with the
// user's colour settings and letterhead. No window is shown.
//
// The path written goes to the output stream; a drawing that cannot be read,
// does not fit the paper at the scale asked for, whose figures the report
// refuses, an output that would be the drawing itself or (without force) a
// file the report's PDF writer made, or a file that cannot be written is
// reported on the error stream. So is a site plan that cannot be read
// (BatchChecks.h).

#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QDate>
#include <QString>

#include <cstdio>
#include <optional>

struct BatchSheetRequest {
    QString drawing;
    QString planFile;        // empty: no plan
    int scale = 0;           // 0: the largest that fits
    int paper = 1;           // PaperSize ordinal, A3
    bool portrait = false;
    bool grid = true;
    QString exportFile;      // empty: no export
    std::optional<SitePosition> site;   // replaces the drawing's own for the export
    QDate date;              // the plan's date; today when null
    bool strict = false;     // a site plan that cannot be used is an error (BatchChecks.h)
    bool force = false;      // a report's PDF of that name is replaced
};

// Returns the exit code: 0 when everything asked for was written, 1 otherwise.
int runBatchPlanAndExport(const BatchSheetRequest& request, const AppSettings& settings, std::FILE* out = stdout,
                          std::FILE* err = stderr);
