#pragma once
// TTreeDrawing: the one open drawing - a tree seen from above with its crown,
// trunk, root protection zone and damage areas, plus the survey's texts.
//
// The geometric fields (radii, outlines, damage areas, view values) live in
// the base TTreeGeometry so that the geometry engine, which uses the standard
// library only, works on the drawing directly. Invariants are documented
// there. Start values below are those before any drawing exists; the tree
// data dialog gives a new drawing its "New" values.
//
// The program keeps one drawing for the whole run and hands it by reference
// to the code that works on it; New and Open replace its contents in place.

#include "geometry/TreeGeometry.h"

#include <QString>

struct TTreeDrawing : TTreeGeometry {
    double TrunkPerimeter = 0.0;  // trunk circumference as typed, centimetres
    QString Height;               // tree height as typed (may hold a decimal comma), never converted
    QString Crown;                // height of the crown base as typed

    QString Customer;             // client, two lines
    QString Customer2;
    QString Location;             // tree location, two lines
    QString Location2;
    QString NameLat;              // botanical species name
    QString NameLocal;            // common species name
    QString Number;               // tree number, free text
    QString Comment;              // remarks, lines separated by CR LF

    bool AutoFit = true;          // PixelSize is chosen so that the picture fits the window at Zoom 1.0
    int NorthArrow = 0;           // north arrow rotation, degrees clockwise, 0..360

    // The north arrow is painted. One value with TAppSettings::ShowNorthArrow:
    // the settings load it at start, a loaded drawing overwrites it, the
    // colours dialog changes it. Whoever changes one copy sets the other too.
    bool ShowNorthArrow = true;
};

// The values a new drawing gets when the user enters nothing but RadiusX1
// (the tree data dialog fills the rest): RootOffset 1.5 m, trunk 100 cm
// diameter / 314 cm circumference, Margin 1.25, InitialPoints 180.
namespace NewDrawingDefaults {
inline constexpr double RootOffset = 1.5;
inline constexpr double RadiusTrunk = 0.5;
inline constexpr double TrunkPerimeter = 314.0;
inline constexpr double Margin = 1.25;
inline constexpr int InitialPoints = 180;
}
