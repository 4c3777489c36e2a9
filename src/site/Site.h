#pragma once
// Site: a building site as one document - its title data, its frame, the
// site plan under everything, the surveyed trees and the works planned
// among them, all in metres of the site frame (east and north of the site
// origin, north up).
//
// Each tree holds a drawing's tree data unchanged (TreeDrawing: the radii,
// margin, trunk, texts, zone rule) with its outlines in the drawing's own
// frame, trunk at (0, 0); its position places that frame in the site. The
// works are drawn once for the whole site and cut every tree they reach
// (SiteLosses.h).

#include "model/SitePlanUnderlay.h"
#include "model/TreeDrawing.h"

#include "geometry/GeometryTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct SiteTitle {
    QString name;
    QString client;
    QString location;
    QString date;        // as typed
    QString reference;   // the expert's reference
};

// The British survey's retention categories (A high quality ... U unsuitable
// for retention); None while the survey has not given one.
enum class TreeCategory { None, A, B, C, U };

struct SiteTree {
    TreeDrawing data;       // the tree data of a drawing, outlines about the trunk at (0, 0)
    PointF position;        // the trunk centre in the site frame, m
    TreeCategory category = TreeCategory::None;
    QString lifeStage;      // as the survey names it ("young", "mature", ...)
    QString condition;      // as the survey names it
    bool retained = true;   // false: the tree is to be removed

    // The section of the site file the tree came from ("Tree3"); empty for
    // a tree added in this run (it gets the next free number on saving).
    QString section;
};

// What a works item stands for. The first seven are area works, which take
// the part of a zone inside them and what they separate from the trunk;
// a cut line takes what a damage line takes in a drawing; a barrier trims
// the zones it crosses as the root tool does.
enum class WorksKind { Building, Excavation, Trench, HardSurfacing, LevelChange, Storage, Other, CutLine, Barrier };
inline constexpr int worksKindCount = 9;

inline bool isAreaWorks(WorksKind kind) { return kind != WorksKind::CutLine && kind != WorksKind::Barrier; }

// How a works item's points are meant: a closed polygon (area works), a
// centre line with a width (a strip: a trench), an open polyline (cut
// lines and barriers).
enum class WorksForm { Polygon, Strip, Line };

struct SiteWorks {
    QString name;
    WorksKind kind = WorksKind::Other;
    WorksForm form = WorksForm::Polygon;
    PolygonF points;        // site frame, m; a polygon without its closing point
    double width = 0.0;     // m, the strip's full width
    bool keepArea = false;  // a barrier: the zones it trims keep their area
    // A polygon whose edges cross each other (read from a file so): kept
    // and shown, but left out of every figure until it is mended.
    bool selfCrossing = false;
    QString section{};      // as for SiteTree
};

struct Site {
    SiteTitle title;
    // The site origin on the earth, when georeferenced: its easting and
    // northing in the EPSG code's projected system.
    std::optional<SitePosition> origin;
    // The site plan; its placement's "trunk" point is the plan point of the
    // site origin.
    SitePlanUnderlay underlay;
    std::vector<SiteTree> trees;
    std::vector<SiteWorks> works;

    // The origin's keys of [Site] (Easting, Northing, EPSG) gave no usable
    // origin, or the origin or the plan held a value no drawing can have:
    // while the site has no origin (no plan), those keys ([Underlay]) are
    // written back as they stand.
    bool originNotRead = false;
    bool planNotRead = false;

    // The file as it was read (empty for a new site): what the site does
    // not hold of it - unknown sections and keys, sections that could not be
    // read - is written back from it unchanged.
    QByteArray fileContent;
};

// The box of the works item in the site frame: of its points, for a strip
// widened as far as its mitred corners reach (5 half widths).
BoundingBox worksBox(const SiteWorks& works);

// The points of works moved by (dx, dy): the site frame to a tree's frame
// with the trunk's position negated.
PolygonF shifted(const PolygonF& points, double dx, double dy);
