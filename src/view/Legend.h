#pragma once
// The legend in the lower left corner: for trunk, crown, root zone and damage
// area one swatch, filled and outlined like the area it stands for, and the
// area's name. Swatch and font size follow the picture height.

#include "geometry/TreeGeometry.h"
#include "model/AppSettings.h"
#include "view/Canvas.h"

#include <QString>

#include <array>

// texts: trunk, crown, root zone, damage area, already without ":". A
// non-empty structuralRootZoneText adds a row above the four: a dashed line
// as the structural root zone is drawn (structuralRootZoneColor) and that
// text.
void drawLegend(Canvas& canvas, const AppSettings& settings, const std::array<QString, 4>& texts,
                const QString& structuralRootZoneText = {});

// The pen of the structural root zone's dashed circle, 2 pixels wide.
inline constexpr ColorRef structuralRootZoneColor = 0x000000;

// Draws the dashes of a circle of `radius` pixels around `centre`: dashes of
// about 8 pixels with gaps of about 6, at least eight of them, with the
// canvas's pen.
void drawDashedCircle(Canvas& canvas, PixelPoint centre, double radius);

// The legend's name of the root zone: for the default rule the caption the
// window passes (the colour dialog's label), for the standards the zone's
// name in the current language ("Wurzelschutzfläche (RPA)", "Baumschutzzone
// (TPZ)"); for AS 4970:2025 the TPZ with the NRZ it equals, or with the
// NRZ's radius where the expert's TPZ differs from it.
QString zoneLegendCaption(const TreeGeometry& drawing, const QString& defaultCaption);

// The legend's name of the structural root zone in the current language.
QString structuralRootZoneLegendCaption();

// The legend's name of the notional root zone of AS 4970:2025.
QString notionalRootZoneLegendCaption();

// The four captions in the current language (trunk, crown, root zone, damage
// area): the colour dialog's labels without their ":".
std::array<QString, 4> legendCaptions();
