#include "QtTranslation.h"

#include "lng/Lng.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installQtTranslation(QCoreApplication& app)
{
    const QString language = currentLanguage().toLower();
    if (language != QLatin1String("de") && language != QLatin1String("fr"))
        return;
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}
