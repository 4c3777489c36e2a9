// Start and end of a run. The order matters: every window text is looked up
// in the language table, so the language is chosen and the table filled
// before the first window exists; the settings are loaded before the first
// paint; a drawing named on the command line is loaded before the window
// shows. Nothing is saved at the end.

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace {

const char* const kApplicationTitle = "Tannwell - Quercula";

// Debug mode is on while a debugger is attached to the program.
bool runsUnderDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

// Qt's own texts (standard buttons, file dialogs) in the chosen language,
// from the translations Debian installs with qt6-translations-l10n.
void installQtTranslation(QApplication& app)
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

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tannwell"));
    QApplication::setApplicationName(QStringLiteral("Quercula"));
    QApplication::setApplicationVersion(QStringLiteral(QUERCULA_VERSION));

    setDebugMode(runsUnderDebugger());
    setMissingKeyHook([](const QString& message) {
        QMessageBox box(QMessageBox::Information, QLatin1String(kApplicationTitle), message, QMessageBox::Ok);
        box.exec();
    });
    chooseLanguageFromSystemLocale();
    installQtTranslation(app);

    QSettings settingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula"));
    AppSettings settings;
    loadAppSettings(settingsStore, settings, defaultLogoPath());

    TreeDrawing drawing;
    drawing.showNorthArrow = settings.showNorthArrow;

    auto window = std::make_unique<MainWindow>(drawing, settings, settingsStore);
    // Only the first argument counts; a name that is no file is ignored.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window->loadCommandLineFile(arguments.at(1));
    window->show();

    const int result = QApplication::exec();
    window.reset();
    return result;
}
