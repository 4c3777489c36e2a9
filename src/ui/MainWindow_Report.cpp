// MainWindow: the report command ("Bericht erstellen", also Ctrl+P). It makes
// a picture of about 1024 x 768 pixels without grid and overlay, writes it
// and the HTML page next to the drawing file, and shows the page.

#include "MainWindow.h"

#include "lng/Messages.h"
#include "report/HtmlReport.h"
#include "report/ReportFigures.h"
#include "view/BitmapFile.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace {

constexpr double kReportWidth = 1024.0;
constexpr double kReportHeight = 768.0;

// The zoom that makes the picture, now w x h at zoom `current`, 1024 pixels
// wide, or 768 high when it would be taller than that. Scaling from the
// current zoom gives the same report picture at every view zoom.
double reportZoom(double current, int width, int height)
{
    double factor = kReportWidth / width;
    if (height * factor >= kReportHeight)
        factor = kReportHeight / height;
    return current * factor;
}

}  // namespace

void MainWindow::openReportInBrowser(const QString& htmlFile)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(htmlFile)))
        return;
    // No program to show web pages: at least say where the report is.
    QMessageBox::information(this, applicationTitle(),
                             lngFormat("MSG_REPORT_SAVED", "Der Bericht wurde gespeichert:") + QLatin1Char('\n')
                                 + QDir::toNativeSeparators(htmlFile));
}

void MainWindow::createReport()
{
    if (m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0 || m_drawing.damageAreas.empty())
        return;
    resetPointer();

    // The report files go next to the drawing file, so a new drawing is
    // saved first; cancelling the dialog ends the command.
    if (m_fileName.isEmpty()) {
        const QString fileName = askSaveFileName();
        if (fileName.isEmpty() || !saveDrawingTo(fileName))
            return;
    }

    const bool gridWasShown = m_settings.showGrid;
    const double viewZoom = m_drawing.zoom;
    m_reportMode = false;
    m_settings.showGrid = false;
    m_drawing.zoom = reportZoom(viewZoom, m_picture.width(), m_picture.height());

    QString error;
    ReportPaths paths;
    const bool pictureMade = rebuildPicture();
    if (pictureMade) {
        paths = reportPathsFor(m_fileName);
        if (saveBitmapFile(m_picture, paths.bitmap, &error)) {
            ReportInput input;
            input.drawing = &m_drawing;
            input.figures = computeReportFigures(m_drawing);
            input.line1 = m_settings.line1;
            input.line2 = m_settings.line2;
            input.line3 = m_settings.line3;
            input.line4 = m_settings.line4;
            input.logo = m_settings.logo;
            input.paths = paths;
            input.bitmapWidth = m_picture.width();
            input.bitmapHeight = m_picture.height();
            writeReportFile(paths.html, buildReportLines(input), &error);
        }
    }

    // The view as before, whatever happened above.
    m_reportMode = false;
    m_settings.showGrid = gridWasShown;
    m_drawing.zoom = viewZoom;
    rebuildPicture();

    if (!pictureMade)
        return;  // the refusal has been shown already
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    if (m_showReportPage)
        m_showReportPage(paths.html);
}
