#pragma once
// Reading and writing drawings as .qlf files: INI-style text with the
// sections [Tree], [Root] (only when the root zone was cut) and [Area<j>]
// (one per damage area). Section and key names are matched without regard
// to case; numbers use "." whatever the locale. Files the program creates
// are Windows-1252 with CR LF line ends; a file that starts with a UTF-16LE
// byte-order mark is read and updated as UTF-16LE. Writing updates an
// existing file in place: keys keep their lines, new keys go to the end of
// their section, new sections to the end of the file, and keys and sections
// the drawing does not write keep their content.

#include "TreeDrawing.h"

#include "geometry/GeometryTypes.h"

#include <QString>

struct TLoadResult {
    bool Ok = false;
    QString Error;            // user-facing message when Ok is false
    bool RootToolEnabled = true; // the root-zone tool is available (no damage areas left)
};

// Reads fileName into drawing. Steps: read [Tree]; rebuild the outlines at
// the current Zoom (picture origin from the picture size, BuildTreeOutlines);
// take the stored root zone when RootCut is set and root points exist; read
// the damage areas; drop areas lying inside another (CheckDamageContainment,
// its lines to trace); compute the pixels; select Zoom 1.0 with its origin
// and pixels. The picture itself (bitmap, north arrow, repaint) and enabling
// the Save command are the caller's.
// A file that cannot be read or holds no [Tree] section leaves drawing
// untouched and returns an error.
TLoadResult LoadDrawing(const QString& fileName, TTreeDrawing& drawing, const TTraceSink& trace = {});

// Writes drawing into fileName, replacing the file atomically. Returns false
// with *error = "In <file> kann nicht geschrieben werden" when the file cannot
// be written; the old file then stays as it was.
bool SaveDrawing(const QString& fileName, const TTreeDrawing& drawing, QString* error = nullptr);
