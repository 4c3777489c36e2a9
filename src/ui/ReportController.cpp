// The report command: the report picture and the HTML page are written next
// to the drawing file (report/ReportWriter.h) and the page is shown in the
// report window, which opens the print preview once the page has loaded.
// The window's own picture, zoom and grid are not touched: the report
// picture is made on a copy.
//
// The program's report window lives in a process of its own
// (reportview/ReportProcess.h), started in the background a little after a
// report first becomes possible; without that process (tests) the report
// window is made in this process on the first report.

#include "ReportController.h"

#include "ApplicationTitle.h"
#include "CompanyDataDialog.h"
#include "ToolIcons.h"

#include "reportview/ReportProcess.h"
#include "reportview/ReportView.h"
#include "reportview/WebEngineStart.h"

#include "document/Document.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "report/ReportWriter.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// How long after the report first becomes possible its process starts in
// the background: after the start's own work (a drawing with damage areas
// makes the report possible as it loads).
constexpr int kReportWarmUpDelayMs = 2000;

}  // namespace

ReportController::ReportController(Document& document, AppSettings& settings, QWidget* window, Host host)
    : QObject(window), m_document(document), m_settings(settings), m_window(window), m_host(std::move(host))
{
    setPageHandler({});
    setBrowserOpener({});
    // Print is never shown: it lives outside the menu (a hidden QAction
    // could not be enabled) and is reached by Ctrl+P only.
    m_printAction = new QAction(window);
    m_printAction->setObjectName(QStringLiteral("printAction"));
    m_printAction->setEnabled(false);
    connect(m_printAction, &QAction::triggered, this, &ReportController::createReport);
    m_reportAction = new QAction(reportToolIcon(), QString(), window);
    m_reportAction->setObjectName(QStringLiteral("reportAction"));
    m_reportAction->setEnabled(false);
    connect(m_reportAction, &QAction::triggered, this, &ReportController::createReport);
}

ReportController::~ReportController() = default;

void ReportController::setAvailable(bool available)
{
    m_reportAction->setEnabled(available);
    m_printAction->setEnabled(available);
    if (available)
        warmUpReportView();
}

void ReportController::setPageHandler(PageHandler handler)
{
    if (handler)
        m_showPage = std::move(handler);
    else
        m_showPage = [this](const QString& htmlFile) { showReportWindow(htmlFile); };
}

void ReportController::setBrowserOpener(BrowserOpener opener)
{
    if (opener)
        m_openInBrowser = std::move(opener);
    else
        m_openInBrowser = [](const QString& htmlFile) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(htmlFile));
        };
}

void ReportController::setReportProcess(ReportProcess* process)
{
    if (m_reportProcess)
        m_reportProcess->disconnect(this);
    m_reportProcess = process;
    if (process)
        connect(process, &ReportProcess::failed, this, [this](const QString& page) { offerReportInBrowser(page); });
}

bool ReportController::webEngineMayStart(const QString& htmlFile)
{
    // Starting an engine that is not installed, or as root with its
    // sandbox on, would end the program (or the report window's process).
    if (!webEngineInstalled()) {
        offerReportInBrowser(htmlFile);
        return false;
    }
    if (const QString refusal = webEngineStartRefusal(); !refusal.isEmpty()) {
        offerReportInBrowser(htmlFile, refusal);
        return false;
    }
    return true;
}

void ReportController::warmUpReportView()
{
    if (!m_reportProcess || m_reportWarmUpScheduled)
        return;
    m_reportWarmUpScheduled = true;
    QTimer::singleShot(kReportWarmUpDelayMs, this, [this] {
        if (m_reportProcess && webEngineInstalled() && webEngineStartRefusal().isEmpty())
            m_reportProcess->warmUp();
    });
}

void ReportController::showReportWindow(const QString& htmlFile)
{
    if (m_reportProcess) {
        if (!m_reportProcess->isRunning() && !webEngineMayStart(htmlFile))
            return;
        // The report window opens over the main window, in front of it.
        ReportProcess::Placement placement;
        const QRect outer = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        placement.centre = outer.center();
        placement.frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (const QScreen* screen = m_window->screen())
            placement.screenArea = screen->availableGeometry();
        placement.window = m_window->winId();
        m_reportProcess->showReport(htmlFile, placement);
        return;
    }
    if (!m_reportWindow) {
        // The report view (ReportView.h) is loaded only now; without it the
        // page is offered in the browser.
        if (!webEngineMayStart(htmlFile))
            return;
        const ReportViewFunctions* view = reportView();
        if (!view) {
            offerReportInBrowser(htmlFile);
            return;
        }
        m_reportWindow = view->createWindow(m_window, [this](const QString& page) { offerReportInBrowser(page); });
    }
    reportView()->showReport(m_reportWindow, htmlFile);
}

void ReportController::offerReportInBrowser(const QString& htmlFile, const QString& reason)
{
    emit aboutToAsk();
    QString message = lngFormat("MSG_REPORT_VIEW_FAILED");
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    message += QStringLiteral("\n\n") + lngFormat("MSG_REPORT_SAVED")
        + QLatin1Char('\n') + QDir::toNativeSeparators(htmlFile) + QStringLiteral("\n\n")
        + lngFormat("MSG_REPORT_OPEN_BROWSER");
    if (QMessageBox::question(m_window, applicationTitle(), message, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes)
        == QMessageBox::Yes)
        openReportInBrowser(htmlFile);
}

void ReportController::openReportInBrowser(const QString& htmlFile)
{
    if (m_openInBrowser(htmlFile))
        return;
    // No program to show web pages: at least say where the report is.
    QMessageBox::information(m_window, applicationTitle(),
                             lngFormat("MSG_REPORT_SAVED") + QLatin1Char('\n')
                                 + QDir::toNativeSeparators(htmlFile));
}

void ReportController::showError(const QString& message)
{
    emit aboutToAsk();
    QMessageBox::critical(m_window, applicationTitle(), message);
}

void ReportController::createReport()
{
    const TreeDrawing& drawing = m_document.drawing();
    if (!m_host.drawingShown() || drawing.damageAreas.empty())
        return;
    emit aboutToAsk();

    // A report never says "INF" or "NaN"; refused before a new drawing is
    // saved for it.
    if (!reportFiguresFinite(m_document.figures())) {
        showError(reportNotFiniteMessage());
        return;
    }
    // Nor figures from tree data that cannot be used: values of a
    // hand-edited file the drawing holds stand-ins for, or a stem diameter
    // no tree has.
    if (const QString refusal = unusableTreeDataRefusal(drawing); !refusal.isEmpty()) {
        showError(refusal);
        return;
    }
    // Nor does it show impossible figures: damage areas that overlap or
    // reach outside the root zone (a hand-edited file) are named instead.
    if (const DamageAreaCheck& check = m_document.damageAreaCheck(); !check.ok()) {
        showError(damageAreasMessage(check, m_document.fileName()));
        return;
    }

    // A stored logo that is no picture is left out of the report as the
    // company dialog leaves it out: checked once, by whichever comes first.
    if (!m_storedLogoChecked) {
        CompanyDataDialog::checkStoredLogo(m_settings);
        m_storedLogoChecked = true;
    }

    // The report files go next to the drawing file, so a new drawing is
    // saved first; cancelling the dialog ends the command.
    if (m_document.fileName().isEmpty() && !m_host.saveDrawingAs())
        return;

    SitePlanSources* plans = m_host.planSources ? m_host.planSources() : nullptr;
    const double shownZoom = m_host.shownZoom ? m_host.shownZoom() : 1.0;
    ReportOutcome report = writeReport(m_document.drawing(), m_settings, m_document.fileName(), plans, shownZoom);
    if (!report.ok && report.failure == ReportFailure::ReportIsDrawing) {
        // A drawing named like its report page or picture is never replaced
        // by it; the report can go beside it under other names.
        if (QMessageBox::question(m_window, applicationTitle(), report.error + QStringLiteral("\n\n") + report.question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        report = writeReportTo(m_document.drawing(), m_settings, m_document.fileName(), report.alternative, plans, shownZoom);
    }
    while (!report.ok
           && (report.failure == ReportFailure::NotWritable || report.failure == ReportFailure::NotARegularFile)) {
        // The drawing's folder may take no report (the sample drawings of an
        // installation, a read-only share): the drawing can be saved in
        // another place and the report written beside it there.
        const QString question = report.error + QStringLiteral("\n\n")
                                 + lngFormat("MSG_REPORT_SAVE_ELSEWHERE");
        if (QMessageBox::warning(m_window, applicationTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        if (!m_host.saveDrawingAs())
            return;
        report = writeReport(m_document.drawing(), m_settings, m_document.fileName(), plans, shownZoom);
    }
    if (!report.ok) {
        showError(report.error);
        return;
    }
    // Written, but without something the user expects (the logo).
    if (!report.warning.isEmpty())
        QMessageBox::warning(m_window, applicationTitle(), report.warning);
    if (m_showPage)
        m_showPage(report.paths.html);
}
