// Start and end of a run. The order matters: every window text is looked up
// in the language table, so the language is chosen and the table filled
// before the first window exists; the settings are loaded before the first
// paint; the version record is there before the window sets its title; the
// drawing files are registered with the desktop; a drawing named on the
// command line is loaded before the window shows. The first activation of a
// start without a drawing maximises the window and shows the splash.
// Nothing is saved at the end.

#include "app/FileTypeRegistration.h"
#include "app/FileVersionInfo.h"
#include "app/SplashScreen.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "ui/MainWindow.h"
#include "ui/WebEngineStart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

const char* const kApplicationTitle = "Tannwell - Quercula";

// Debug mode (the Debug menu, missing language keys shown, no splash) is on
// while a debugger is attached to the program, or when a developer sets
// QUERCULA_DEBUG=1.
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

bool debugModeWanted()
{
    return runsUnderDebugger() || qgetenv("QUERCULA_DEBUG") == "1";
}

// The program icon in every size the resources hold.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/quercula/icons/quercula-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Qt's own texts (standard buttons, file dialogs) in the chosen language,
// from the translations Debian installs with qt6-translations-l10n.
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

// The names every run has, the language chosen from the user's locale and
// Qt's own texts in it.
void prepareApplication(QCoreApplication& app, const FileVersionInfo& version)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tannwell"));
    QCoreApplication::setApplicationName(version.productName);
    QCoreApplication::setApplicationVersion(version.fileVersion);
    chooseLanguageFromSystemLocale();
    installQtTranslation(app);
}

// The command line: --help, --version and the drawing to open. Options are
// looked for anywhere; of the other arguments only the first counts, as the
// drawing. Unknown options are ignored.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QCoreApplication::translate("QCommandLineParser", "Displays version information.")};

    explicit CommandLine(const QStringList& arguments)
    {
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("drawing"),
                                     getLngText(QStringLiteral("CMDLINE_DRAWING_ARG"),
                                                QStringLiteral(u"Zeichnung (.qlf), die beim Start geöffnet wird")),
                                     QStringLiteral("[drawing.qlf]"));
        parser.parse(arguments);
    }
    QString drawing() const
    {
        const QStringList positional = parser.positionalArguments();
        return positional.isEmpty() ? QString() : positional.constFirst();
    }
};

// True when the command line asks only for text (--help, --version), which
// is answered without a display.
bool asksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all"
            || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

// Prints the help or the version; returns the exit code.
int answerWithText(CommandLine&& commandLine, const FileVersionInfo& version)
{
    if (commandLine.parser.isSet(commandLine.help))
        commandLine.parser.showHelp(0);  // exits
    std::fputs(versionText(version).toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const FileVersionInfo& version = programVersionInfo();
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        prepareApplication(app, version);
        return answerWithText(CommandLine(QCoreApplication::arguments()), version);
    }

    setWebEngineApplicationAttributes();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("quercula"));
    QApplication::setWindowIcon(programIcon());
    setDebugMode(debugModeWanted());
    setMissingKeyHook([](const QString& message) {
        QMessageBox box(QMessageBox::Information, QLatin1String(kApplicationTitle), message, QMessageBox::Ok);
        box.exec();
    });
    prepareApplication(app, version);
    const CommandLine commandLine(QCoreApplication::arguments());

    QSettings settingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula"));
    AppSettings settings;
    loadAppSettings(settingsStore, settings, defaultLogoPath());

    // Failures are ignored: the program runs the same without it.
    registerFileTypeForCurrentUser(settingsStore);

    TreeDrawing drawing;
    drawing.showNorthArrow = settings.showNorthArrow;

    auto window = std::make_unique<MainWindow>(drawing, settings, settingsStore);
    if (!debugMode()) {
        window->setFirstActivationHandler([&version] {
            SplashScreen::showFor(defaultLogoPath(), {version.productName, version.fileVersion, version.legalCopyright});
        });
    }
    if (const QString file = commandLine.drawing(); !file.isEmpty())
        window->loadCommandLineFile(file);
    window->show();

    const int result = QApplication::exec();
    window.reset();
    return result;
}
