#pragma once
// The title of the program's windows and message boxes: its name and, when
// the application states one, its version.

#include <QString>

QString applicationTitle();
