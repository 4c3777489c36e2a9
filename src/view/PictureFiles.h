#pragma once
// Reading the program's own pictures (its icon, the splash picture) without
// loading the image format plugins.
//
// Qt's image reader asks every image format plugin about a file before it
// uses a format Qt reads itself, and so loads them all (nine with
// qt6-image-formats-plugins, Qt SVG's among them), even when told the
// format, unless it is told not to look further. The program's pictures
// are PNG and BMP files, which Qt reads itself.

#include <QImage>
#include <QString>

// The picture in fileName, read as the format its suffix names without
// asking other formats; a file that is not of that format is read as any
// picture is (which may load the plugins). Null when there is no such
// file or no picture in it.
QImage readPictureByName(const QString& fileName);
