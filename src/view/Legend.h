#pragma once
// The legend in the lower left corner: for trunk, crown, root zone and damage
// area one swatch, filled and outlined like the area it stands for, and the
// area's name. Swatch and font size follow the picture height.

#include "model/AppSettings.h"
#include "view/Canvas.h"

#include <QString>

#include <array>

// texts: trunk, crown, root zone, damage area, already without ":".
void drawLegend(Canvas& canvas, const AppSettings& settings, const std::array<QString, 4>& texts);

// The four captions in the current language (trunk, crown, root zone, damage
// area): the colour dialog's labels without their ":".
std::array<QString, 4> legendCaptions();
