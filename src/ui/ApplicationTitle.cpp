#include "ApplicationTitle.h"

#include <QCoreApplication>

QString applicationTitle()
{
    const QString title = QStringLiteral("Tannwell - Quercula");
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? title : title + QLatin1Char(' ') + version;
}
