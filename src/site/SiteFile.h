#pragma once
// Reading and writing sites as .qls files: UTF-8 text in the INI form of
// the drawing file (model/IniFile.h), CR LF line ends, with a UTF-8
// byte-order mark; a file without the mark is read as UTF-8 too.
//
//  [Site]      Name, Client, Location, Date, Reference; EPSG, Easting and
//              Northing (the site origin on the earth) only when georeferenced
//  [Underlay]  the site plan, with the drawing file's keys (model/DrawingFile.h)
//  [Tree<n>]   one per tree: the keys of a drawing's [Tree] section, unchanged,
//              plus X and Y (the trunk in the site frame, m), Category (A, B,
//              C, U or empty), LifeStage, Condition, Retained (1, or 0 for a
//              tree to be removed)
//  [Works<n>]  one per works item: Name, Kind (Building, Excavation, Trench,
//              HardSurfacing, LevelChange, Storage, Other, CutLine, Barrier),
//              Form (Polygon, Strip, Line), Width (a strip's, m), KeepArea
//              (a barrier's), PointCount and X<i>, Y<i> (site frame, m)
//
// Numbers use "." whatever the locale. Writing updates the content the
// site was read from: sections and keys the site does not know stay as they
// stand, and so does a section that could not be read; a file written, read
// and written again is the same bytes.
//
// Bad input never loses the rest: a tree or works section that cannot be
// read (a value no drawing can have, a coordinate beyond the drawing's
// limits, an unknown kind) is left out and kept in the file as it stands;
// duplicate tree numbers are named; a works polygon whose edges cross is
// loaded, marked (SiteWorks::selfCrossing) and left out of the figures.
// Each is a line of the load's warning, naming the file and the section.

#include "Site.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SiteLoadResult {
    bool ok = false;
    QString error;          // when not ok: the file cannot be read or is no site
    QStringList warnings;   // when ok: one message per problem, each naming file and section
};

// A site file is never larger than this (500 trees and 50 works take
// about 200 KB).
inline constexpr qsizetype maxSiteFileSize = 16 * 1024 * 1024;

SiteLoadResult loadSite(const QString& fileName, Site& site);
SiteLoadResult loadSiteFromBytes(const QByteArray& bytes, const QString& fileName, Site& site);

// The bytes of the site's file in `folder` (the plan's path is stored
// relative to it), built on site.fileContent.
QByteArray siteFileBytes(const Site& site, const QString& folder = {});
// Gives the trees and works added in this run (no section yet) the next
// free section names, as saving does.
void nameNewSections(Site& site);
// Writes the file whole through a temporary file; on success the site's
// fileContent is the content written. False with error on failure.
bool saveSite(const QString& fileName, Site& site, QString& error);

// The file's texts of the kinds and forms, and the kind of a text
// (nullopt when unknown).
QString worksKindText(WorksKind kind);
std::optional<WorksKind> worksKindOfText(const QString& text);
