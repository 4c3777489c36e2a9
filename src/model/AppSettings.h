#pragma once
// AppSettings: what belongs to the user rather than to a drawing - the
// letterhead for the report, the colours and fill styles of the picture, the
// grid and north-arrow switches and the point snap. Loaded once at start,
// written back only by the three store operations (never at exit).
//
// Stored with QSettings (organisation "Tannwell", application "Quercula"),
// groups "Company" and "Options", every value as a string: numbers as decimal
// text, booleans "1"/"0". On Windows that is the registry key
// HKEY_CURRENT_USER\Software\Tannwell\Quercula.
//
// Colours are 0x00BBGGRR (red in the low byte). Fill styles are brush-style
// ordinals: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal
// (like "\"), 5 backward diagonal (like "/"), 6 cross, 7 diagonal cross.

#include <QString>

#include <cstdint>

class QSettings;

using ColorRef = std::uint32_t;

enum BrushStyle : std::uint8_t {
    SolidFill = 0,
    NoFill = 1,
    HorizontalHatch = 2,
    VerticalHatch = 3,
    ForwardDiagonalHatch = 4,
    BackwardDiagonalHatch = 5,
    CrossHatch = 6,
    DiagonalCrossHatch = 7,
};

struct AppSettings {
    // Company block; empty until loaded.
    QString line1;
    QString line2;
    QString line3;
    QString line4;
    QString logo;             // full path of the logo picture; empty = no logo

    // Options, holding their defaults before loading.
    ColorRef crownStyleColor = 8421376;   // 0x808000: teal
    std::uint8_t crownStyleBrush = NoFill;
    ColorRef rootStyleColor = 0;          // black
    std::uint8_t rootStyleBrush = BackwardDiagonalHatch;
    ColorRef damageStyleColor = 17919;    // 0x0045FF: orange-red
    std::uint8_t damageStyleBrush = CrossHatch;
    ColorRef trunkStyleColor = 2763429;   // 0x2A2AA5: brown
    std::uint8_t trunkStyleBrush = DiagonalCrossHatch;
    ColorRef canvasColor = 16777215;      // white
    ColorRef gridColor = 12632256;        // silver
    ColorRef axesColor = 0;               // black
    bool showGrid = true;
    bool showNorthArrow = true;         // one value with TreeDrawing::ShowNorthArrow
    bool useSnap = false;
    std::int32_t snapSize = 10;         // snap raster, centimetres, 1..100
};

// Loads every value: Company first, then the colours, then fill styles,
// switches and SnapSize. Missing values give their defaults (the company
// block defaults to "Tannwell UG", "Lindenweg 12", "79100 Freiburg",
// "Deutschland/Germany"); an existing empty text stays empty. A colour, fill style,
// boolean or SnapSize that is not an integer gives its default; a fill style
// outside 0..7 gives its default; SnapSize is clamped to 1..100.
// defaultLogo is the data folder followed by "splash.bmp" (defaultLogoPath()).
void loadAppSettings(QSettings& store, AppSettings& settings, const QString& defaultLogo);

// The three store operations. Each returns false when the store could not be
// written (the caller tells the user); the in-memory values stay as they are.
// A failed write does not spoil later ones: once the cause is gone, the next
// call on the same store succeeds. storeCompanyBlock trims Line1..Line4 in
// memory first, then writes Line1..Line4 and Logo.
bool storeCompanyBlock(QSettings& store, AppSettings& settings);
bool storeDrawingStyles(QSettings& store, const AppSettings& settings);
bool storeSnap(QSettings& store, const AppSettings& settings);

// The folder of the program's data files (splash.bmp), with a trailing "/":
// the program's own folder when splash.bmp lies there (the build tree, where
// the build copies it next to the program); otherwise <program folder>/../
// share/quercula when that folder exists (an installed program); otherwise
// the program's own folder. Needs the QCoreApplication to exist.
QString programDataFolder();
// programDataFolder() + "splash.bmp": the default Logo.
QString defaultLogoPath();
