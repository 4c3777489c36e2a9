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

#include "geometry/RootZoneAssessment.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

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
    // The tier limits of AS 4970:2025 (share of the NRZ, %; the group
    // [ZoneTiers], keys AS4970_2025_Minor and AS4970_2025_Moderate): none
    // until the expert sets them, as no public summary of the standard
    // states them. A limit outside 0..100, a moderate limit below the minor
    // one or only one of the two reads as none.
    ZoneTierLimits as4970Of2025Tiers;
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
// call on the same store succeeds. A store file that is no longer a regular
// file (model/WriteTarget.h) is neither read nor written: false. A store
// without a file (openSettingsStore's stand-in) takes the values in memory:
// true. storeCompanyBlock trims Line1..Line4 in memory first, then writes
// Line1..Line4 and Logo.
bool storeCompanyBlock(QSettings& store, AppSettings& settings);
bool storeDrawingStyles(QSettings& store, const AppSettings& settings);
bool storeSnap(QSettings& store, const AppSettings& settings);
bool storeZoneTiers(QSettings& store, const AppSettings& settings);

// The folder of the program's data files (splash.bmp), with a trailing "/":
// the program's own folder when splash.bmp lies there (the build tree, where
// the build copies it next to the program); otherwise <program folder>/../
// share/quercula when that folder exists (an installed program); otherwise
// the program's own folder. Needs the QCoreApplication to exist.
QString programDataFolder();
// programDataFolder() + "splash.bmp": the default Logo.
QString defaultLogoPath();

// The files QSettings(organization, application) reads on this platform:
// the user's own file, the organisation's file beside it, and the same two
// in the system's settings folder. Empty where the store is the registry.
QStringList settingsStoreFiles(const QString& organization, const QString& application);

struct SettingsStoreOpening {
    std::unique_ptr<QSettings> store;
    // Set when a settings file is not a regular file: the message for the
    // user, to be shown once (lng/Messages.h settingsNotReadMessage).
    QString warning;
};

// The user's settings store, QSettings(organization, application). When one
// of settingsStoreFiles() exists but is not a regular file (a named pipe
// would hold up the start for good, a device never ends), no file is read:
// the store is an empty one held in memory, so every value takes its
// default, and what the dialogs store stays in memory until the program
// ends.
SettingsStoreOpening openSettingsStore(const QString& organization, const QString& application);
