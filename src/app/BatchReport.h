#pragma once
// Reports from the command line: for each drawing named, the report picture
// and page next to it (and its PDF when asked), exactly as the window's
// report command writes them for the drawing opened at zoom 1.0, with the
// user's settings. No window is shown.
//
// Drawings are reported one after the other; a drawing that cannot be read
// or written is reported on the error stream and the next one goes on. So
// is one whose report the writer refuses (report/ReportWriter.h): a drawing
// named like its own report (X.html, X.bmp; its PDF, X.pdf) stays as it is,
// and a drawing whose damage areas give impossible figures gets no report.
// A PDF name that holds a plan at scale is not replaced without force; a
// site plan that cannot be read is said on the error stream (BatchChecks.h).
// The paths written go to the output stream, one a line; a report written
// without its logo says why on the error stream.

#include "model/AppSettings.h"

#include <QString>
#include <QStringList>

#include <cstdio>

struct BatchRequest {
    QStringList drawings;
    // Names among drawings that no text can name exactly (not valid UTF-8,
    // CommandLine::undecodableArguments): reported as such, not read.
    QStringList undecodable;
    bool pdf = false;
    QString pdfFile;    // for a single drawing; empty: next to the drawing
    bool strict = false;   // a site plan that cannot be used is an error (BatchChecks.h)
    bool force = false;    // a plan at scale of the PDF's name is replaced
};

// Returns the exit code: 0 when every drawing was reported (a warning
// aside), 1 otherwise.
int runBatchReports(const BatchRequest& request, const AppSettings& settings, std::FILE* out = stdout,
                    std::FILE* err = stderr);
