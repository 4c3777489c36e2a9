#pragma once
// The tool bar's pictures, painted in code so that they stay sharp at any
// size: each is drawn on a 24 x 24 design grid and scaled.

#include <QIcon>

QIcon editToolIcon();     // tbEdit: a mouse pointer - nothing is edited
QIcon rootToolIcon();     // tbRoot: a hatched root zone trimmed by a red line
QIcon damageToolIcon();   // tbDamage: a root zone with a cross-hatched damage area cut off by a red line
QIcon reportToolIcon();   // tbTest: a report sheet with text lines and a figure
QIcon pointToolIcon();    // tbOk: a point with a tick
