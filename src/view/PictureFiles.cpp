#include "PictureFiles.h"

#include <QFileInfo>
#include <QImageReader>

QImage readPictureByName(const QString& fileName)
{
    QImageReader byName(fileName, QFileInfo(fileName).suffix().toLower().toLatin1());
    byName.setAutoDetectImageFormat(false);
    QImage picture = byName.read();
    if (picture.isNull() && QFileInfo(fileName).isFile())
        picture = QImageReader(fileName).read();
    return picture;
}
