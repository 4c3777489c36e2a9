#pragma once
// ReportController: the report command of the main window ("Bericht
// erstellen" on the tool bar, and the hidden Print item that Ctrl+P runs).
//
// Contract: it owns both actions (enabled through setAvailable, exactly when
// a damage area is drawn), the rule that a new drawing is saved before its
// report is written (the report files go next to the drawing file), the
// question and the retry in another place when the drawing's folder takes
// no report, and the showing of the written page. The page goes to the
// report window's own process where one is given (started in the
// background a little after the report first became possible), else to a
// report window of this process made on the first report; whenever neither
// can show it - the web engine cannot start, the process cannot be started,
// ends, fails the page or does not answer - the page is offered in the
// desktop's browser. It asks its host for what belongs to the window: the
// save under a new name, the site plan's sources, whether a drawing is
// shown; it emits aboutToAsk before each message box, so that the window
// puts its pointer back.

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class Document;
class SitePlanSources;
class QAction;
class QMainWindow;
class QWidget;
class ReportProcess;

class ReportController : public QObject {
    Q_OBJECT
public:
    struct Host {
        // A drawing is shown (the report is made only then).
        std::function<bool()> drawingShown;
        // Asks for a file name and saves the drawing there; false when the
        // dialog was cancelled or the save failed.
        std::function<bool()> saveDrawingAs;
        // The site plan's sources the report picture reads through (may be null).
        std::function<SitePlanSources*()> planSources;
        // The zoom the drawing's picture is shown at (1.0 when not given):
        // the report picture's size follows from the picture's.
        std::function<double()> shownZoom;
    };

    // window parents the message boxes and the in-process report window,
    // and is where the report window opens over.
    ReportController(Document& document, AppSettings& settings, QWidget* window, Host host);
    ~ReportController() override;

    // The tool bar's button ("reportAction") and the hidden Print item
    // ("printAction", Ctrl+P); both run createReport. The window places
    // them and gives them their texts.
    QAction* reportAction() const { return m_reportAction; }
    QAction* printAction() const { return m_printAction; }
    // Enables both actions; a report that became possible warms the report
    // process up.
    void setAvailable(bool available);

    // Shows the written report page. The default shows it in the report
    // window, or offers the desktop's browser; an empty handler brings the
    // default back.
    using PageHandler = std::function<void(const QString& htmlFile)>;
    void setPageHandler(PageHandler handler);
    // The report window's own process (reportview/ReportProcess.h; it
    // outlives this object); null for a report window of this process.
    void setReportProcess(ReportProcess* process);
    // Opens a page in the desktop's browser; false when no program can.
    // The default asks the desktop (tests record the page instead).
    using BrowserOpener = std::function<bool(const QString& htmlFile)>;
    void setBrowserOpener(BrowserOpener opener);

    // The report window of this process; null until the first report has
    // been shown, and always with a report process.
    QMainWindow* reportWindow() const { return m_reportWindow; }
    // The stored logo has been checked (by the company dialog); a report
    // does not check it again.
    void setStoredLogoChecked() { m_storedLogoChecked = true; }

    // The report command: checks the drawing's figures, saves a new drawing
    // first, writes the report beside it and shows the page.
    void createReport();

signals:
    // A message box or dialog is about to open.
    void aboutToAsk();

private:
    void showError(const QString& message);
    void showReportWindow(const QString& htmlFile);
    // Says that the page cannot be shown in the program (and why, when a
    // reason is given), where it is, and opens it in the desktop's browser
    // if the user wants.
    void offerReportInBrowser(const QString& htmlFile, const QString& reason = QString());
    void openReportInBrowser(const QString& htmlFile);
    // False, after offering htmlFile in the browser with the reason, when
    // the web engine cannot be started (not installed, or as root with its
    // sandbox on).
    bool webEngineMayStart(const QString& htmlFile);
    // Starts the report process in the background, once, a little after
    // the report first became possible.
    void warmUpReportView();

    Document& m_document;
    AppSettings& m_settings;
    QWidget* m_window;
    Host m_host;
    QAction* m_reportAction = nullptr;
    QAction* m_printAction = nullptr;
    PageHandler m_showPage;
    BrowserOpener m_openInBrowser;
    bool m_storedLogoChecked = false;        // the stored logo was read (the company dialog or a report)
    QMainWindow* m_reportWindow = nullptr;   // made on the first report, then reused
    ReportProcess* m_reportProcess = nullptr; // the report window's process, where one is used
    bool m_reportWarmUpScheduled = false;
};
