#pragma once
// TreeDrawing: the one open drawing - a tree seen from above with its crown,
// trunk, root protection zone and damage areas, plus the survey's texts.
//
// The geometric fields (radii, outlines, damage areas) live in
// the base TreeGeometry so that the geometry engine, which uses the standard
// library only, works on the drawing directly. Invariants are documented
// there. Start values below are those before any drawing exists; the tree
// data dialog gives a new drawing its "New" values.
//
// The program keeps one drawing for the whole run and hands it by reference
// to the code that works on it; New and Open replace its contents in place.

#include "SitePlanUnderlay.h"

#include "geometry/TreeGeometry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A value of the drawing file that could not be used as it stood: a number
// that is none, a rule the program does not know. The drawing works with a
// stand-in (the key's default); the file's text goes back unchanged on
// saving for as long as the field still holds that stand-in, so that a
// hand-edited value is never lost unseen (model/DrawingFile.h).
struct KeptFileValue {
    QString section;   // "Tree", "Root" or "Area<j>", as the program writes it
    QString key;       // as the program writes it ("RadiusX1")
    QString text;      // the value as the file held it
    QString written;   // the stand-in as the file would get it
    QString instead;   // the stand-in as the load's warning named it to the user
};

// Where the tree stands on the earth, for the CAD and GIS export: the trunk
// centre's easting and northing in metres in the projected coordinate
// reference system of the EPSG code (25832 is ETRS89 / UTM zone 32N). The
// drawing's own frame keeps the trunk at (0, 0); the export adds these.
struct SitePosition {
    double easting = 0.0;    // metres
    double northing = 0.0;   // metres
    int epsg = 0;            // 1 .. 999999
};

struct TreeDrawing : TreeGeometry {
    double trunkPerimeter = 0.0;  // trunk circumference as typed, centimetres
    QString height;               // tree height as typed (may hold a decimal comma), never converted
    QString crown;                // height of the crown base as typed

    QString customer;             // client, two lines
    QString customer2;
    QString location;             // tree location, two lines
    QString location2;
    QString nameLat;              // botanical species name
    QString nameLocal;            // common species name
    QString number;               // tree number, free text
    QString comment;              // remarks, lines separated by CR LF

    // The tree grows in columnar form: the crown-and-margin rule asks for a
    // margin of 5 m (DIN 18920), which the tree data dialog sets in RootOffset.
    bool columnar = false;

    bool autoFit = true;          // PixelSize is chosen so that the picture fits the window at Zoom 1.0
    int northArrow = 0;           // north arrow rotation, degrees clockwise, 0..360

    // The north arrow is painted. One value with AppSettings::ShowNorthArrow:
    // the settings load it at start, a loaded drawing overwrites it, the
    // colours dialog changes it. Whoever changes one copy sets the other too.
    bool showNorthArrow = true;

    // The trunk's position on the earth; none for most drawings.
    std::optional<SitePosition> site;
    // The site plan under the drawing, if any (SitePlanUnderlay.h).
    SitePlanUnderlay underlay;

    // The values of the drawing's file that could not be used, in file
    // order; empty for every drawing the program made itself. Those of
    // [Site] are kept as the section's lines below.
    std::vector<KeptFileValue> keptFileValues;
    // The [Site] section as the file held it, header line first, when it
    // gave no usable position: written back as it stood while the drawing
    // has no site position, until the user enters one or clears the fields.
    QStringList siteFileLines;
};

// The values a new drawing gets when the user enters nothing but RadiusX1
// (the tree data dialog fills the rest): RootOffset 1.5 m, trunk 100 cm
// diameter / 314 cm circumference, Margin 1.25, InitialPoints 180.
namespace NewDrawingDefaults {
inline constexpr double rootOffset = 1.5;
inline constexpr double radiusTrunk = 0.5;
inline constexpr double trunkPerimeter = 314.0;
inline constexpr double margin = 1.25;
inline constexpr int initialPoints = 180;
// The margin the crown-and-margin rule asks for around a columnar tree.
inline constexpr double columnarRootOffset = 5.0;
}

// What a drawing may hold, in the tree data dialog and in a file alike. No
// tree comes near these; they keep every figure a finite number and every
// point the program makes within what a file may hold. The root zone lies
// within ten margins of the crown (offsetPolygon), so its points stay below
// 11 * maxLength, far within maxCoordinate.
namespace DrawingLimits {
inline constexpr double maxLength = 10'000.0;         // crown radii and root margin, m
inline constexpr double maxCoordinate = 1'000'000.0;  // |x| and |y| of a stored point, m
inline constexpr int maxDamageAreas = 10'000;         // damage areas of one drawing
inline constexpr double maxSiteCoordinate = 1.0e9;    // |easting| and |northing| of a site position, m
inline constexpr int maxEpsg = 999'999;               // EPSG codes are positive and below this
}
