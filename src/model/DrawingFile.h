#pragma once
// Reading and writing drawings as .qlf files: INI-style text with the
// sections [Tree], [Root] (only when the root zone was cut) and [Area<j>]
// (one per damage area). Section and key names are matched without regard
// to case; numbers use "." whatever the locale (FloatText.h). Files the
// program creates are Windows-1252 with CR LF line ends, or UTF-16LE with
// byte-order mark when the drawing holds characters Windows-1252 lacks; a file
// that starts with a UTF-16LE byte-order mark is read and updated as UTF-16LE.
// Writing updates an existing file in place: keys keep their lines, new keys
// go to the end of their section, new sections to the end of the file, and
// keys and sections the drawing does not write keep their content
// (IniFile.h).

#include "TreeDrawing.h"

#include "geometry/GeometryTypes.h"

#include <QString>

enum class LoadFailure {
    None,
    Unreadable,  // the file cannot be opened or read
    NotADrawing, // no [Tree] section (a foreign or empty file), or far too large for a drawing
};

struct LoadResult {
    bool ok = false;
    LoadFailure failure = LoadFailure::None;
    QString error;               // message for the user when ok is false (lng/Messages.h)
    bool rootToolEnabled = true; // the root-zone tool is available (no damage areas left)
};

// Reads fileName into drawing. Steps: read [Tree]; rebuild the outlines at
// the current Zoom (picture origin from the picture size, buildTreeOutlines);
// take the stored root zone when RootCut is set and root points exist; read
// the damage areas; drop areas lying inside another (checkDamageContainment,
// its lines to trace); select Zoom 1.0 with its origin and pixels. The
// picture itself (bitmap, north arrow, repaint) and enabling the Save command
// are the caller's.
//
// Values no drawing made by the program has are mended on reading: negative
// counts read as 0, and a count never exceeds what the file could hold:
// DamageCount the number of [Area<j>] sections, RootCount the lines of
// [Root], PointCount the lines of its [Area<j>]. So a count of two billion
// allocates no more than the file itself. InitialPoints is clamped into
// 4..360; a PixelSize or Margin that is not a finite number > 0 takes its
// default.
//
// A file that cannot be read, holds no [Tree] section or is larger than any
// drawing (over 4 MiB) leaves drawing untouched and returns the failure with
// its message in the current language (lng/Messages.h, which also says how a
// new kind of refusal is added): "<file> kann nicht gelesen werden" or
// "<file> ist keine Quercula-Zeichnung".
LoadResult loadDrawing(const QString& fileName, TreeDrawing& drawing, const TraceSink& trace = {});

// Writes drawing into fileName, replacing the file atomically with its
// updated content. Returns false with *error = "In <file> kann nicht
// geschrieben werden" (in the current language) when the file cannot be read for the update or cannot
// be written; the old file then stays as it was.
bool saveDrawing(const QString& fileName, const TreeDrawing& drawing, QString* error = nullptr);
