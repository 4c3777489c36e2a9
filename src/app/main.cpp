// Start and end of a run. The order matters: every window text is looked up
// in the language table, so the language is chosen and the table filled
// before the first window exists; the settings are loaded before the first
// paint; the version record is there before the window sets its title; the
// drawing files are registered with the desktop; a drawing named on the
// command line is loaded before the window shows (a failure is reported
// after it). The first activation of a start without a drawing maximises
// the window and shows the splash. Nothing is saved at the end.
//
// The report window lives in a second run of the program, started by the
// window when a report is near ("quercula --report-window NAME",
// ReportProcess.h): only that run, and the command line's PDF, start the web
// engine, and only they set up OpenGL for it; the window's own run goes
// without OpenGL (WebEngineStart.h).
//
// A command line with --report or --pdf writes reports instead
// (BatchReport.h), one with --plan or --export the plan at scale and the CAD
// and GIS export (BatchExport.h), and ends without showing a window; --help
// and --version only print text (CommandLine.h). A line that cannot be
// carried out, and a window start without a display, end with a message and
// exit code 2.
//
// The settings are read only from regular files (openSettingsStore): with a
// named pipe or a device in their place the program starts with the
// defaults and says so once, on the error stream for reports, in a message
// box once the window is on the screen.

#include "app/BatchExport.h"
#include "app/BatchReport.h"
#include "app/CommandLine.h"
#include "app/FileTypeRegistration.h"
#include "app/FileVersionInfo.h"
#include "app/PlatformStartGuard.h"
#include "app/QtTranslation.h"
#include "app/SplashScreen.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/PictureFiles.h"
#include "view/SitePlanHelper.h"
#include "report/ReportFigures.h"
#include "document/Document.h"
#include "ui/DeferredIconStyle.h"
#include "ui/MainWindow.h"
#include "reportview/ReportChannel.h"
#include "reportview/ReportProcess.h"
#include "reportview/ReportView.h"
#include "reportview/WebEngineStart.h"

#include <QApplication>
#include <QLocale>
#include <QFile>
#include <QIcon>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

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

// The program icon in every size the resources hold (read without the
// image format plugins, view/PictureFiles.h).
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(readPictureByName(QStringLiteral(":/quercula/icons/quercula-%1.png").arg(size))));
    return icon;
}

// The language: the one --lang asks for, else the one of the user's locale.
// With --lang the decimal separator follows the language ("," for German and
// French, "." for English), in the report and in the entry fields alike.
void chooseRunLanguage(const QString& requested)
{
    if (requested.isEmpty()) {
        chooseLanguageFromSystemLocale();
        return;
    }
    setCurrentLanguage(requested);
    reloadLanguageTable();
    const QLocale locale(requested == QLatin1String("DE")   ? QLocale::German
                         : requested == QLatin1String("FR") ? QLocale::French
                                                            : QLocale::English,
                         requested == QLatin1String("DE")   ? QLocale::Germany
                         : requested == QLatin1String("FR") ? QLocale::France
                                                            : QLocale::UnitedStates);
    QLocale::setDefault(locale);
    setUserDecimalSeparator(requested == QLatin1String("EN") ? QLatin1Char('.') : QLatin1Char(','));
}

// The names every run has, and Qt's own texts in the run's language.
void prepareApplication(QCoreApplication& app, const FileVersionInfo& version)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tannwell"));
    QCoreApplication::setApplicationName(version.productName);
    QCoreApplication::setApplicationVersion(version.fileVersion);
    installQtTranslation(app);
}

// Prints the version, or the help for every other text request (-h,
// --help, and -? where Qt's parser does not know it); returns the exit code.
int answerWithText(const CommandLine& commandLine, const FileVersionInfo& version)
{
    const bool onlyVersion = commandLine.wantsVersion() && !commandLine.wantsHelp();
    const QString text = onlyVersion ? versionText(version) : commandLine.helpText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

// Reports a line that cannot be carried out on stderr; true when there was
// such a fault (exit code 2).
bool refusedLine(const CommandLine& commandLine)
{
    const QString error = commandLine.error();
    if (error.isEmpty())
        return false;
    std::fprintf(stderr, "%s\n%s\n", error.toLocal8Bit().constData(),
                 CommandLine::helpHint().toLocal8Bit().constData());
    return true;
}

// The user's settings store; a settings file that is no regular file is
// not read (warning says so).
SettingsStoreOpening openUserSettings()
{
    return openSettingsStore(QStringLiteral("Tannwell"), QStringLiteral("Quercula"));
}

// Writes the reports the command line asks for; returns the exit code.
int writeReports(const CommandLine& commandLine, const QStringList& undecodable)
{
    if (refusedLine(commandLine))
        return 2;
    const SettingsStoreOpening opened = openUserSettings();
    if (!opened.warning.isEmpty())
        std::fprintf(stderr, "%s\n", opened.warning.toLocal8Bit().constData());
    AppSettings settings;
    loadAppSettings(*opened.store, settings, defaultLogoPath());
    int exitCode = 0;
    if (commandLine.wantsReports()) {
        BatchRequest request;
        request.drawings = commandLine.drawings();
        request.undecodable = undecodable;
        request.pdf = commandLine.wantsPdf();
        request.pdfFile = commandLine.pdfFile();
        request.strict = commandLine.strict();
        request.force = commandLine.force();
        exitCode = runBatchReports(request, settings);
    }
    if (commandLine.wantsPlan() || commandLine.wantsExport()) {
        BatchSheetRequest request;
        request.drawing = commandLine.drawings().constFirst();
        if (commandLine.wantsPlan())
            request.planFile = commandLine.planFile();
        request.scale = commandLine.planScale();
        request.paper = commandLine.planPaper();
        request.portrait = commandLine.planPortrait();
        request.grid = commandLine.planGrid();
        if (commandLine.wantsExport())
            request.exportFile = commandLine.exportFile();
        request.strict = commandLine.strict();
        request.force = commandLine.force();
        if (commandLine.hasSite())
            request.site = SitePosition{commandLine.siteEasting(), commandLine.siteNorthing(), commandLine.siteEpsg()};
        exitCode = std::max(exitCode, runBatchPlanAndExport(request, settings));
    }
    return exitCode;
}

// The arguments the report window's run gets besides --report-window: the
// options Qt took from this run's line (rawArguments before, arguments
// after the QApplication; -platform, -display, ...), the language asked
// for, and what follows --webEngineArgs, which is the engine's.
QStringList reportWindowArguments(const QStringList& rawArguments, const QStringList& arguments)
{
    QStringList passed;
    qsizetype kept = 1;
    for (qsizetype i = 1; i < rawArguments.size(); ++i) {
        if (kept < arguments.size() && rawArguments.at(i) == arguments.at(kept))
            ++kept;
        else
            passed << rawArguments.at(i);
    }
    if (const QString language = CommandLine::requestedLanguage(rawArguments); !language.isEmpty())
        passed << QStringLiteral("--lang") << language.toLower();
    const qsizetype engine = arguments.indexOf(QStringLiteral("--webEngineArgs"));
    if (engine >= 0)
        passed += arguments.mid(engine);
    return passed;
}

// The report window's run (ReportProcess.h): connects to the program that
// started it, loads the report view and shows the program's reports until
// the program closes the connection. Without the report view it says why,
// to the program and on stderr.
int serveReportWindowFor(const QString& server)
{
    auto* socket = new QLocalSocket;
    socket->connectToServer(server);
    if (!socket->waitForConnected(10000)) {
        delete socket;
        return 1;
    }
    ReportChannel channel(socket);
    QString error;
    const ReportViewFunctions* view = reportView(&error);
    if (!view) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        ReportMessage unavailable;
        unavailable.type = ReportMessage::Type::Unavailable;
        unavailable.text = error;
        channel.send(unavailable);
        channel.flush();
        return 1;
    }
    return view->serveReportWindow(channel);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The plan helper's run (view/SitePlanHelper.h) is nothing else.
    if (const int helper = runPlanHelperIfAsked(argc, argv); helper >= 0)
        return helper;
    const FileVersionInfo& version = programVersionInfo();
    // The names as the file system gives them.
    const QStringList rawArguments = CommandLine::argumentsOf(argc, argv);
    const CommandLine::Run run = CommandLine::runOf(rawArguments);
    // The language first, so that a start that fails says so in it too.
    chooseRunLanguage(CommandLine::requestedLanguage(rawArguments));

    const bool helpAll = run == CommandLine::Run::Text && CommandLine::asksForHelpAll(rawArguments);
    if (run == CommandLine::Run::Text && !helpAll) {
        QCoreApplication app(argc, argv);
        prepareApplication(app, version);
        return answerWithText(CommandLine(CommandLine::argumentsOf(argc, argv)), version);
    }

    // Reports, and the help with the options of Qt's application class, need
    // no display: without a platform named, none is opened. The report
    // window's run has the window's display.
    const bool windowRun = run == CommandLine::Run::Window;
    if (!windowRun && run != CommandLine::Run::ReportWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (windowRun)
        useGraphicsWithoutWebEngine();
    else
        setWebEngineApplicationAttributes();
    // A window start whose line cannot be carried out says so, also where
    // no display can be reached: the line is judged once more, without Qt's
    // own options, before Qt opens its platform.
    QString earlyFault;
    if (windowRun) {
        if (const QString error = CommandLine(CommandLine::withoutQtOptions(rawArguments)).error(); !error.isEmpty())
            earlyFault = error + QLatin1Char('\n') + CommandLine::helpHint();
    }
    std::optional<PlatformStartGuard> startGuard(std::in_place, earlyFault);
    QApplication app(argc, argv);
    startGuard.reset();
    // Site plans are opened and drawn in the plan helper, in every run.
    enablePlanHelper();
    if (windowRun)
        restoreGraphicsEnvironment();
    // QApplication takes its own options (-platform, -style, ...) out of
    // argv; the names are read after that.
    const QStringList arguments = CommandLine::argumentsOf(argc, argv);
    const QStringList undecodable = CommandLine::undecodableArguments(argc, argv);
    if (helpAll) {
        prepareApplication(app, version);
        CommandLine(arguments).printHelpAll(app);
    }
    if (run == CommandLine::Run::Reports) {
        prepareApplication(app, version);
        return writeReports(CommandLine(arguments), undecodable);
    }

    QGuiApplication::setDesktopFileName(QStringLiteral("quercula"));
    QApplication::setWindowIcon(programIcon());
    setDebugMode(debugModeWanted());
    setMissingKeyHook([](const QString& message) {
        QMessageBox box(QMessageBox::Information, QLatin1String(kApplicationTitle), message, QMessageBox::Ok);
        box.exec();
    });
    prepareApplication(app, version);
    if (run == CommandLine::Run::ReportWindow)
        return serveReportWindowFor(CommandLine::reportWindowServer(rawArguments));
    const CommandLine commandLine(arguments);
    if (refusedLine(commandLine))
        return 2;

    const SettingsStoreOpening opened = openUserSettings();
    QSettings& settingsStore = *opened.store;
    AppSettings settings;
    loadAppSettings(settingsStore, settings, defaultLogoPath());

    // Failures are ignored: the program runs the same without it.
    registerFileTypeForCurrentUser(settingsStore);

    Document document;
    document.drawing().showNorthArrow = settings.showNorthArrow;

    // The style's icons of the bars' extension buttons come when first
    // drawn, not with the window (they would load every image plugin).
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));

    // Destroyed after the window: the report window's run then sees its
    // connection close and ends by itself.
    ReportProcess::Launch reportLaunch;
    reportLaunch.program = QCoreApplication::applicationFilePath();
    reportLaunch.arguments = reportWindowArguments(rawArguments, arguments);
    reportLaunch.environment = QProcessEnvironment::systemEnvironment();
    ReportProcess reportProcess(reportLaunch);

    auto window = std::make_unique<MainWindow>(document, settings, settingsStore);
    window->setReportProcess(&reportProcess);
    if (!debugMode()) {
        window->setFirstActivationHandler([&version] {
            SplashScreen::showFor(defaultLogoPath(), {version.productName, version.fileVersion, version.legalCopyright});
        });
    }
    // Only the first drawing counts; a name of nothing is ignored. A file that
    // does not load is reported once the window is on the screen, and so is
    // a name that is not valid UTF-8, which cannot be opened at all.
    QStringList startMessages;
    if (!opened.warning.isEmpty())
        startMessages << opened.warning;
    if (const QStringList files = commandLine.drawings(); !files.isEmpty()) {
        if (undecodable.contains(files.constFirst()))
            startMessages << fileNameNotUtf8Message(files.constFirst());
        else
            window->loadCommandLineFile(files.constFirst());
    }
    window->show();
    // After the window is on the screen and painted, each once.
    if (!startMessages.isEmpty()) {
        QTimer::singleShot(0, window.get(), [&window, startMessages] {
            for (const QString& message : startMessages)
                QMessageBox::warning(window.get(), QLatin1String(kApplicationTitle), message);
        });
    }

    const int result = QApplication::exec();
    window.reset();
    return result;
}
