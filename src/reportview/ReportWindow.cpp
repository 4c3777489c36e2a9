#include "ReportWindow.h"

#include "ui/FileDialogFilter.h"
#include "ui/Mnemonics.h"
#include "ReportPrinting.h"
#include "ReportWebPage.h"
#include "WindowPlacement.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "model/OutputMark.h"
#include "model/WriteTarget.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

// Room for an A4 page at the screen's resolution, within the screen.
QSize initialSize(const QScreen* screen)
{
    const QSize wanted(900, 1000);
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableSize() * 9 / 10);
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("reportWindow"));
    m_runDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_runFileDialog = [](QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    m_hasPrinter = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };

    m_profile = createReportProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("reportView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new ReportWebPage(m_profile, m_view);
    m_view->setPage(m_page);
    setCentralWidget(m_view);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &ReportWindow::loadingChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    fail();
            });

    QToolBar* tools = addToolBar(QString());
    tools->setObjectName(QStringLiteral("reportToolBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_printAction = tools->addAction(QString(), this, &ReportWindow::print);
    m_printAction->setObjectName(QStringLiteral("reportPrintAction"));
    m_printAction->setShortcut(QKeySequence::Print);
    m_previewAction = tools->addAction(QString(), this, &ReportWindow::printPreview);
    m_previewAction->setObjectName(QStringLiteral("reportPreviewAction"));
    m_pdfAction = tools->addAction(QString(), this, &ReportWindow::saveAsPdf);
    m_pdfAction->setObjectName(QStringLiteral("reportPdfAction"));
    m_closeAction = tools->addAction(QString(), this, &QWidget::close);
    m_closeAction->setObjectName(QStringLiteral("reportCloseAction"));
    m_closeAction->setShortcut(QKeySequence::Close);

    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(loadTimeoutMs);
    connect(m_loadTimer, &QTimer::timeout, this, &ReportWindow::fail);

    m_pdfDocument = new QPdfDocument(this);
    m_pdfBuffer = new QBuffer(this);
    if (parent)
        setWindowIcon(parent->windowIcon());
    resize(initialSize(parent ? parent->screen() : QGuiApplication::primaryScreen()));
    localize();
}

ReportWindow::~ReportWindow()
{
    // The page goes before the profile it was made with.
    delete m_view;
    m_view = nullptr;
}

void ReportWindow::setDialogRunner(DialogRunner runner)
{
    m_runDialog = std::move(runner);
}

void ReportWindow::setFileDialogRunner(FileDialogRunner runner)
{
    m_runFileDialog = std::move(runner);
}

void ReportWindow::setPrinterCheck(PrinterCheck check)
{
    m_hasPrinter = std::move(check);
}

void ReportWindow::localize()
{
    m_printAction->setText(text("REPORTFORM_TBPRINT_CAP"));
    m_previewAction->setText(text("REPORTFORM_TBPREVIEW_CAP"));
    m_pdfAction->setText(text("REPORTFORM_TBPDF_CAP"));
    m_closeAction->setText(text("REPORTFORM_TBCLOSE_CAP"));
    // Alt and a letter press a button; the buttons show the action's icon
    // text, so the mnemonic goes there too.
    const QList<QAction*> tools{m_printAction, m_previewAction, m_pdfAction, m_closeAction};
    QStringList texts;
    for (const QAction* tool : tools)
        texts << escapedMnemonicText(tool->text());
    const QStringList keyed = withMnemonics(texts);
    for (qsizetype i = 0; i < tools.size(); ++i) {
        tools[i]->setText(keyed[i]);
        tools[i]->setIconText(keyed[i]);
    }
    m_view->setAccessibleName(text("REPORTFORM_CAP"));
}

void ReportWindow::showReport(const QString& htmlFile)
{
    m_reportFile = htmlFile;
    m_pageLoaded = false;
    ++m_generation;
    m_pdfRequested = false;
    m_pdf.clear();
    m_renderedPages.clear();
    m_pdfDocument->close();
    m_waitingForPdf.clear();

    setWindowTitle(text("REPORTFORM_CAP") + QStringLiteral(" - ") + QFileInfo(htmlFile).fileName());
    if (!isVisible())
        placeOverParent();
    show();
    raise();
    activateWindow();
    m_loadTimer->start();
    m_page->loadReport(htmlFile);
}

void ReportWindow::setOwnerPlacement(QPoint centre, QMargins frame, QRect screenArea)
{
    m_hasOwnerPlacement = true;
    m_ownerCentre = centre;
    m_ownerFrame = frame;
    m_ownerScreenArea = screenArea;
}

void ReportWindow::placeOverParent()
{
    if (m_hasOwnerPlacement && !m_ownerScreenArea.isEmpty()) {
        QMargins frame = windowFrameMargins(*this);
        if (frame.isNull())
            frame = m_ownerFrame;
        setGeometry(fitWindowIntoScreen(size(), frame, m_ownerCentre, m_ownerScreenArea));
        return;
    }
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = main ? main->screen() : nullptr;
    if (!screen)
        return;
    // Before it is first shown the window has no frame yet; the window
    // manager will give it one like the main window's.
    QMargins frame = windowFrameMargins(*this);
    if (frame.isNull())
        frame = windowFrameMargins(*main);
    setGeometry(fitWindowIntoScreen(size(), frame, main->frameGeometry().center(), screen->availableGeometry()));
}

void ReportWindow::loadingChanged(const QWebEngineLoadingInfo& info)
{
    // Reports of an earlier page (a load that a new report replaced) are
    // not this page's.
    if (info.url().adjusted(QUrl::RemoveFragment) != m_page->reportUrl())
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_loadTimer->stop();
        m_pageLoaded = true;
        emit loaded(m_reportFile);
        withPdf([this] { openPreview(); });
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        fail();
        break;
    default:
        break;
    }
}

void ReportWindow::fail()
{
    m_loadTimer->stop();
    m_pageLoaded = false;
    m_waitingForPdf.clear();
    hide();
    emit failed(m_reportFile);
}

void ReportWindow::withPdf(std::function<void()> then)
{
    if (!m_pdf.isEmpty()) {
        then();
        return;
    }
    // While the page loads, the wish waits for it.
    m_waitingForPdf.push_back(std::move(then));
    requestPdf();
}

void ReportWindow::requestPdf()
{
    if (!m_pageLoaded || m_pdfRequested || m_waitingForPdf.empty())
        return;
    m_pdfRequested = true;
    const int generation = m_generation;
    m_page->printToPdf([this, generation](const QByteArray& pdf) { pdfArrived(generation, pdf); },
                       reportPageLayout());
}

void ReportWindow::pdfArrived(int generation, const QByteArray& pdf)
{
    if (generation != m_generation)
        return;
    m_pdfRequested = false;
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waitingForPdf);
    if (pdf.isEmpty()) {
        showError(lngFormat("MSG_PDF_FAILED"));
        return;
    }
    // A document in memory loads at once.
    m_renderedPages.clear();
    m_pdfDocument->close();
    m_pdfBuffer->close();
    m_pdfBuffer->setData(pdf);
    m_pdfBuffer->open(QIODevice::ReadOnly);
    m_pdfDocument->load(m_pdfBuffer);
    if (m_pdfDocument->status() != QPdfDocument::Status::Ready) {
        showError(lngFormat("MSG_PDF_FAILED"));
        return;
    }
    m_pdf = pdf;
    // The callback runs inside the engine's reply; dialogs open afterwards.
    QTimer::singleShot(0, this, [this, generation, waiting = std::move(waiting)] {
        if (generation != m_generation)
            return;
        for (const auto& then : waiting)
            then();
    });
}

void ReportWindow::printPreview()
{
    withPdf([this] { openPreview(); });
}

void ReportWindow::openPreview()
{
    applyReportPageSettings(m_printer);
    QPrintPreviewDialog dialog(&m_printer, this);
    dialog.setObjectName(QStringLiteral("reportPreviewDialog"));
    dialog.setWindowTitle(text("REPORTFORM_TBPREVIEW_CAP").remove(QChar(0x2026)));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { paintPdfPages(*m_pdfDocument, *printer, &m_renderedPages); });
    // Large enough to read the page.
    dialog.resize(initialSize(screen()));
    emit previewOpening(m_reportFile);
    m_runDialog(dialog);
}

void ReportWindow::print()
{
    if (!m_hasPrinter()) {
        offerPdfInsteadOfPrinting();
        return;
    }
    withPdf([this] {
        applyReportPageSettings(m_printer);
        QPrintDialog dialog(&m_printer, this);
        dialog.setObjectName(QStringLiteral("reportPrintDialog"));
        if (m_runDialog(dialog) != QDialog::Accepted)
            return;
        if (!paintPdfPages(*m_pdfDocument, m_printer, &m_renderedPages))
            showError(lngFormat("MSG_PRINT_FAILED"));
    });
}

void ReportWindow::offerPdfInsteadOfPrinting()
{
    const QString pdfCommand = text("REPORTFORM_TBPDF_CAP").remove(QChar(0x2026));
    QMessageBox box(QMessageBox::Information, windowTitle(),
                    lngFormat("MSG_NO_PRINTER",
                              {pdfCommand}),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("noPrinterBox"));
    QPushButton* pdf = box.addButton(pdfCommand + QChar(0x2026), QMessageBox::AcceptRole);
    box.addButton(text("MSG_CANCEL"), QMessageBox::RejectRole);
    box.setDefaultButton(pdf);
    m_runDialog(box);
    if (box.clickedButton() == pdf)
        saveAsPdf();
}

namespace {

// A file that is a Quercula drawing: the report's PDF never replaces one (a
// drawing named X.pdf, whose report page is X.html). The report window
// knows the page, not the drawing, so the file itself is asked.
bool isDrawingFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    TreeDrawing drawing;
    return loadDrawing(fileName, drawing).ok;
}

}  // namespace

QString ReportWindow::suggestedPdfName() const
{
    const QFileInfo page(m_reportFile);
    const QString next = page.dir().filePath(page.completeBaseName() + QStringLiteral(".pdf"));
    return isDrawingFile(next) ? page.dir().filePath(page.completeBaseName() + QStringLiteral(".report.pdf")) : next;
}

void ReportWindow::saveAsPdf()
{
    if (m_reportFile.isEmpty())
        return;
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("reportPdfDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileDialogFilter(text("REPORTFORM_SAVEPDFDLG_FLT")));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString suggested = suggestedPdfName();
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    const QString fileName = m_runFileDialog(dialog);
    if (fileName.isEmpty())
        return;
    // A folder, a named pipe or a device is refused before anything is
    // made or opened, and once more when the PDF is there.
    if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty()) {
        showError(refusal);
        return;
    }
    if (isDrawingFile(fileName)) {
        showError(pdfIsDrawingMessage(fileName));
        return;
    }

    withPdf([this, fileName] {
        if (const QString refusal = writeTargetRefusal(fileName); !refusal.isEmpty()) {
            showError(refusal);
            return;
        }
        const QByteArray pdf = markedPdf(m_pdf, OutputKind::ReportPdf);
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()
            || file.error() != QFileDevice::NoError || !file.commit()) {
            showError(fileNotWritableMessage(fileName, file.errorString()));
            return;
        }
        emit pdfSaved(fileName);
    });
}

void ReportWindow::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    m_runDialog(box);
}
