#pragma once
// Reading and writing drawings as .qlf files: INI-style text with the
// sections [Tree], [Root] (only when the root zone was cut), [Area<j>] (one
// per damage area), [Site] (Easting, Northing, EPSG: the trunk's position on
// the earth, only for a drawing that has one) and [Underlay] (only when the
// drawing has a site plan). Section and key names are matched without regard
// to case; numbers use "." whatever the locale (FloatText.h). Files the
// program creates are Windows-1252 with CR LF line ends, or UTF-16LE with
// byte-order mark when the drawing holds characters Windows-1252 lacks; a file
// that starts with a UTF-16LE or UTF-8 byte-order mark is read and updated in
// that encoding. Values of any length are read.
// The keys of the zone rules (RootZoneRule: 0 crown and margin, 1 BS 5837,
// 2 AS 4970-2009, 3 AS 4970:2025; StemDiameters: the metres of each stem,
// ";" between them; ButtressDiameter, metres; Columnar; PalmGroup; TpzRadius,
// metres, 0 while the TPZ of 2025 is its NRZ; ShareBase: 0 the zone as
// calculated, 1 as drawn), and NewHardSurfacing of an [Area<j>], are written
// only when they differ from their defaults or stand in the file already, so
// a drawing of the default rule saves exactly as before they existed.
// Writing updates an existing file in place: keys keep their lines, new keys
// go to the end of their section, new sections to the end of the file, and
// keys and sections the drawing does not write keep their content
// (IniFile.h).

#include "TreeDrawing.h"

#include "geometry/DamageAreaCheck.h"
#include "geometry/GeometryTypes.h"

#include <QByteArray>
#include <QString>

enum class LoadFailure {
    None,
    Unreadable,         // not a regular file (a folder, a named pipe, a device), or it cannot be opened or read
    NotADrawing,        // no [Tree] section (a foreign or empty file), or far too large for a drawing
    ImpossibleValue,    // a length or a point no drawing can have (negative, not finite, beyond DrawingLimits)
    TooManyDamageAreas, // more than DrawingLimits::maxDamageAreas damage areas
};

struct LoadResult {
    bool ok = false;
    LoadFailure failure = LoadFailure::None;
    QString error;               // message for the user when ok is false (lng/Messages.h)
    bool rootToolEnabled = true; // the root-zone tool is available (no damage areas left)
    // When ok: whether the damage areas give possible figures
    // (geometry/DamageAreaCheck.h). The drawing is loaded all the same, its
    // areas as they are; warning is then the message to show once the
    // drawing is on the screen, naming the file and the areas concerned
    // (lng/Messages.h damageAreasMessage), empty otherwise.
    DamageAreaCheck damageAreaCheck;
    QString warning;
    // The part of warning about the file's values (below), empty when they
    // are all usable: what a command line that refuses the damage areas on
    // its own still prints.
    QString valuesWarning;
};

// Reads fileName into drawing. Steps: read [Tree]; rebuild the outlines
// (buildTreeOutlines);
// take the stored root zone when RootCut is set and root points exist; read
// the damage areas; drop areas lying inside another (checkDamageContainment,
// its lines to trace). The view of it (Zoom 1.0, the picture origin), the
// picture itself (bitmap, north arrow, repaint) and enabling the Save
// command are the caller's.
//
// Values no drawing made by the program has are mended on reading: negative
// counts read as 0, and a count never exceeds what the file could hold:
// DamageCount the number of [Area<j>] sections, RootCount the lines of
// [Root], PointCount the lines of its [Area<j>]. So a count of two billion
// allocates no more than the file itself. InitialPoints is clamped into
// 4..360; a PixelSize or Margin that is not a finite number > 0 takes its
// default.
//
// Values no drawing can have refuse the file, with a message naming the key
// and the range allowed: a crown radius or RootOffset that is negative, not
// finite (NAN, INF, 1E999) or above DrawingLimits::maxLength, and so is a
// ButtressDiameter or an item of StemDiameters; a RadiusTrunk
// or TrunkPerimeter that is negative or not finite; a coordinate of a stored
// root zone or damage area point that is not finite or beyond
// DrawingLimits::maxCoordinate. So is a file with more than
// DrawingLimits::maxDamageAreas damage areas. A value that is no number at all
// still gives its key's default.
//
// A value that is there but cannot be used - a number that is none
// (RadiusX1=abc, an item of StemDiameters), a boolean that is no integer
// (Columnar=true), an InitialPoints outside 4..360, a PixelSize or Margin
// not above 0, a RootZoneRule the program does not know, a coordinate of a
// point that is no number - gives the key's default as the drawing's
// stand-in. So does a [Site] section whose EPSG is missing or no whole
// number, or whose Easting or Northing is missing or no number: the drawing
// then has no site position (never one at 0). Each is named in
// valuesWarning (key, value, stand-in) and kept in
// TreeDrawing::keptFileValues (the [Site] section whole in siteFileLines),
// and so is a stem diameter the drawing's rule takes that no tree has (0,
// or more than 5 m: centimetres in the file).
// The counts are no such values: they are mended as above and always
// written from the points.
//
// After loading, the damage areas are checked (checkDamageAreas): areas
// reaching outside the root zone or overlapping each other are kept as they
// are and reported in damageAreaCheck and warning.
//
// A file that is not a regular file (a folder, a named pipe, a device) is
// refused before it is opened. Such a file, one that cannot be read, holds
// no [Tree] section, is larger than any drawing (over 4 MiB) or holds a value
// refused above leaves drawing untouched and returns the failure with its
// message in the current language (lng/Messages.h): "<file> kann nicht
// gelesen werden", "<file> ist keine Quercula-Zeichnung", or the message of
// the refused value or count.
LoadResult loadDrawing(const QString& fileName, TreeDrawing& drawing, const TraceSink& trace = {});

enum class SaveFailure {
    None,
    NotARegularFile, // the name is a folder, a named pipe, a device, ... (model/WriteTarget.h): nothing was touched
    OldContentNotKept, // the existing file is larger than any drawing or cannot be read: its unknown keys cannot be kept
    NotWritable,     // the file cannot be written
};

// Whether a save keeps what it does not write of the existing file (its
// other keys and sections), or replaces the file with the drawing alone.
enum class SaveMode { KeepUnknownContent, ReplaceWhole };

struct SaveResult {
    bool ok = false;
    SaveFailure failure = SaveFailure::None;
    QString error;    // message for the user when ok is false (lng/Messages.h)
    // OldContentNotKept: the question to put to the user (replace the file
    // whole?); on yes, save again with SaveMode::ReplaceWhole.
    QString question;
};

// Writes drawing into fileName, replacing the file atomically with its
// updated content (a hard link to the old file keeps the old content).
//
// Steps: the name must be a regular file, a link to one, or new (else
// NotARegularFile with the message naming the file and what it is, before
// anything is opened). An existing file that may not be written gives
// NotWritable. With KeepUnknownContent the existing file is read, with the
// size limit of a load (4 MiB): a larger file or one that cannot be read is
// left as it is and gives OldContentNotKept with the reason and the
// question; ReplaceWhole writes the drawing without reading it.
//
// Where the folder takes no new file but the file may be written, the file
// is overwritten in place (InPlaceWrite.h); a failure halfway then leaves a
// mix of new and old content, never an empty file. Otherwise a failure
// leaves the old file as it was. The failure message is "In <file> kann
// nicht geschrieben werden" in the current language.
SaveResult saveDrawingFile(const QString& fileName, const TreeDrawing& drawing,
                           SaveMode mode = SaveMode::KeepUnknownContent);

// The values the figures are made from that cannot be used, one line each
// for a message (lng/Messages.h): those read from the file as unusable
// (keptFileValues of the crown, the zone and its rule, the points) while the
// drawing still holds their stand-in, and a diameter of the rule no tree
// has (ruleStemDiametersPossible). Empty when the figures can be made.
QStringList unusableTreeData(const TreeDrawing& drawing);
// The refusal of a report (or of another output of the figures) for those
// values, naming them; empty when there are none.
QString unusableTreeDataRefusal(const TreeDrawing& drawing);

// The reading of loadDrawing on the bytes of a file already read; fileName
// names the file in messages (and see [Underlay] below).
LoadResult loadDrawingFromBytes(const QByteArray& bytes, const QString& fileName, TreeDrawing& drawing,
                                const TraceSink& trace = {});

// The content saveDrawingFile writes: the bytes of the existing file (empty for a
// new one) updated with drawing, for a file in `folder` (the plan's path is
// stored relative to it). A value of keptFileValues goes back as the file
// held it while the drawing's field still holds its stand-in, and a [Site]
// section read without a usable position (siteFileLines) is written as it
// stood while the drawing has no site position, into a new file too. The points of [Root] beyond the zone
// written (an earlier, longer zone's) are removed; every other key of the
// section stays.
QByteArray drawingFileBytes(const QByteArray& existing, const TreeDrawing& drawing, const QString& folder = {});

// The site plan, [Underlay]: File (the plan's path, relative to the
// drawing's folder when the two share a folder below the file system's
// root), Page (from 1), MetresPerUnit, TrunkX and TrunkY (the plan point of
// the trunk, plan units), Rotation (degrees clockwise), Opacity (percent),
// Shown and Locked. A relative path is read against the drawing's folder.
// Values that cannot be used take their defaults, named in the load's
// warning: 1 m per unit outside 1 micrometre .. 1 km, 0 for a plan point
// beyond a billion units or a rotation beyond a full turn, page 1 below 1;
// the opacity is clamped into 0..100 %. The
// section's lines are kept with the plan (SitePlanUnderlay::fileLines) and
// written back unchanged until the plan is changed; a drawing without a
// plan writes no section and removes one left in the file by an earlier
// plan.
//
// fileName of loadDrawingFromBytes names the file in messages and gives
// the folder a relative plan path is read against.
