#pragma once
// The results report ("ERGEBNISPROTOKOLL"): the lines of the HTML page and
// writing them, and the paths of the report files next to the drawing file.

#include "ReportFigures.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ReportPaths {
    QString bitmap;   // the drawing file with ".bmp" in place of its extension
    QString html;     // ... with ".html"
};
ReportPaths reportPathsFor(const QString& drawingFileName);
// The names offered when those of reportPathsFor would be the drawing file
// itself (a drawing named "tree.html"): ".report.bmp" and ".report.html" in
// place of the extension ("tree.report.bmp", "tree.report.html").
ReportPaths separateReportPathsFor(const QString& drawingFileName);

// "file:///" + path with "/" separators for Windows paths (a drive letter,
// or any backslash as in "\\server\share\..."), "file://" + path for paths
// that begin with "/". A relative path is made absolute from the current
// folder first. Only the characters that would break the URL are
// percent-encoded: "%", "#", "?", control characters, a "\" in a name of a
// path that begins with "/", and blanks at the end; so an ordinary path,
// blanks and umlauts included, stays as it reads. The caller HTML-escapes
// the URL like any path.
QString fileUrl(const QString& path);

// HTML escaping of & < > and ", with control characters other than tab,
// line feed and carriage return dropped (a NUL or an escape character has
// no place in a page).
QString htmlEscape(const QString& text);
// Text without leading/trailing blanks and control characters, or "&nbsp;".
QString cellText(const QString& text);

struct ReportInput {
    const TreeDrawing* drawing = nullptr;
    ReportFigures figures;
    QString line1, line2, line3, line4;  // company block
    QString logo;                        // logo path; shown when the file exists
    ReportPaths paths;
    int bitmapWidth = 0;                 // size of the report bitmap
    int bitmapHeight = 0;
    ZoneTierLimits zoneTiers;            // the expert's tier limits of AS 4970:2025
};

// The report's lines in order, without line ends. Texts come from the
// language table in the current language, numbers carry the user's decimal
// separator. Everything taken from the drawing, the company block or a path
// is HTML-escaped; the logo line is "&nbsp;" unless the logo file exists now.
// After the result table comes the section of the zone rule (ZoneReport.h),
// for a drawing that follows one of the standards.
QStringList buildReportLines(const ReportInput& input);

// Windows-1252 bytes of text; a character outside the code page becomes a
// numeric character reference "&#NNN;" (decimal code point, a surrogate
// pair as one character).
QByteArray encodeWindows1252(const QString& text);

// Writes lines as Windows-1252 without byte-order mark, CR LF after every
// line including the last; characters outside Windows-1252 become numeric
// character references (&#NNN;). Returns false with *error on failure: the
// refusal of a name that is no regular file (model/WriteTarget.h), or "In
// <file> kann nicht geschrieben werden" in the current language
// (lng/Messages.h) and the system's reason.
bool writeReportFile(const QString& fileName, const QStringList& lines, QString* error = nullptr);
// The bytes writeReportFile writes.
QByteArray reportFileBytes(const QStringList& lines);
