#pragma once
// ReportWindow: the written report shown in the program, with a tool bar to
// print it, see the print preview, save it as a PDF and close the window.
//
// One ReportWindow shows every report of a run: showReport loads the new
// page into it. The program keeps it in a process of its own
// (ReportWindowHost.h), made when that process starts (which starts the web
// engine; see WebEngineStart.h, which must be consulted first); a main
// window without that process (tests) makes one on its first report. Once
// a page has loaded, the print preview opens by itself; the user prints
// from it or closes it and keeps the report window. Closing the window
// hides it.
//
// Printing and the preview draw the pages of the report's PDF, made once per
// loaded page with the report's page layout (ReportPrinting.h) and kept
// while the page stays; Save as PDF writes that same PDF. The printer and
// the user's choices in the print dialog are kept for the run; the report's
// page layout is applied again each time.
//
// Print on a computer without a printer says so and offers Save as PDF
// instead of a print dialog that could only write a file.
//
// The window opens over the main window's centre, its frame (of the size of
// the main window's) inside the free area of the main window's screen: the
// parent's, or where setOwnerPlacement says the main window of another
// process is.
//
// When the page cannot be shown (the page fails to load, the engine's page
// process ends, or nothing has loaded after loadTimeoutMs) the window hides
// and emits failed; the caller tells the user where the file is.
//
// Tests replace the modal dialogs through the two runners, so that the
// preview, printing and saving can be checked without a modal loop, and the
// question whether a printer is set up through setPrinterCheck.

#include "ReportPrinting.h"

#include <QByteArray>
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QPrinter>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QBuffer;
class QDialog;
class QFileDialog;
class QPdfDocument;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class ReportWebPage;

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ReportWindow(QWidget* parent = nullptr);
    ~ReportWindow() override;

    // Shows the window and loads the report page from htmlFile.
    void showReport(const QString& htmlFile);
    // Where the main window is when it is no parent of this window (it
    // lives in another process): the centre of its frame, the frame's width
    // on each side, and the free area of its screen. Used when the window is
    // shown next while hidden.
    void setOwnerPlacement(QPoint centre, QMargins frame, QRect screenArea);

    // Runs a prepared modal dialog (print preview, print dialog) and returns
    // its result. The default runs it modally.
    using DialogRunner = std::function<int(QDialog& dialog)>;
    void setDialogRunner(DialogRunner runner);
    // Runs a prepared file dialog; returns the chosen file or an empty text.
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
    void setFileDialogRunner(FileDialogRunner runner);
    // True when a printer is set up; the default asks the print system
    // (QPrinterInfo::availablePrinters).
    using PrinterCheck = std::function<bool()>;
    void setPrinterCheck(PrinterCheck check);

    QString reportFile() const { return m_reportFile; }
    // The page of reportFile() has loaded.
    bool pageLoaded() const { return m_pageLoaded; }
    QWebEngineView* view() const { return m_view; }
    QPrinter& printer() { return m_printer; }

    static constexpr int loadTimeoutMs = 30000;

public slots:
    void print();
    void printPreview();
    void saveAsPdf();

signals:
    // The page of htmlFile has loaded.
    void loaded(const QString& htmlFile);
    // The print preview of htmlFile opens (it is modal: this comes before).
    void previewOpening(const QString& htmlFile);
    // The page of htmlFile cannot be shown; the window has hidden itself.
    void failed(const QString& htmlFile);
    // Save as PDF has written fileName.
    void pdfSaved(const QString& fileName);

private:
    void localize();
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void fail();
    // Runs then once the PDF of the shown page is there (at once when it
    // is); makes it when needed, after the page has loaded.
    void withPdf(std::function<void()> then);
    void requestPdf();
    void pdfArrived(int generation, const QByteArray& pdf);
    void openPreview();
    void offerPdfInsteadOfPrinting();
    void placeOverParent();
    void showError(const QString& message);
    QString suggestedPdfName() const;

    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    ReportWebPage* m_page = nullptr;          // owned by the view
    QAction* m_printAction = nullptr;
    QAction* m_previewAction = nullptr;
    QAction* m_pdfAction = nullptr;
    QAction* m_closeAction = nullptr;
    QTimer* m_loadTimer = nullptr;

    bool m_hasOwnerPlacement = false;
    QPoint m_ownerCentre;
    QMargins m_ownerFrame;
    QRect m_ownerScreenArea;

    QString m_reportFile;
    bool m_pageLoaded = false;
    int m_generation = 0;                     // counts loads; a PDF of an earlier page is dropped
    bool m_pdfRequested = false;
    QByteArray m_pdf;                         // the shown page's PDF, empty until made
    QPdfDocument* m_pdfDocument = nullptr;    // the same, for drawing its pages
    QBuffer* m_pdfBuffer = nullptr;           // what the document reads from
    RenderedPages m_renderedPages;            // its pages as last drawn for a printer
    std::vector<std::function<void()>> m_waitingForPdf;

    QPrinter m_printer{QPrinter::HighResolution};
    DialogRunner m_runDialog;
    FileDialogRunner m_runFileDialog;
    PrinterCheck m_hasPrinter;
};
