// TmainForm: the report command ("Bericht erstellen", also Ctrl+P). It makes
// a picture of about 1024 x 768 pixels without grid and overlay, writes it
// and the HTML page next to the drawing file, and shows the page.

#include "MainForm.h"

#include "lng/Lng.h"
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
double ReportZoom(double current, int width, int height)
{
    double factor = kReportWidth / width;
    if (height * factor >= kReportHeight)
        factor = kReportHeight / height;
    return current * factor;
}

}  // namespace

void TmainForm::ShowReportPage(const QString& htmlFile)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(htmlFile)))
        return;
    // No program to show web pages: at least say where the report is.
    const QString language = CurrentLanguage().toUpper();
    const QString text = language == QLatin1String("DE")   ? QStringLiteral("Der Bericht wurde gespeichert:\n%1")
                         : language == QLatin1String("FR") ? QStringLiteral("Le rapport a été enregistré :\n%1")
                                                           : QStringLiteral("The report has been saved:\n%1");
    QMessageBox::information(this, ApplicationTitle(), text.arg(QDir::toNativeSeparators(htmlFile)));
}

void TmainForm::tbTestClick()
{
    if (bmp.isNull() || bmp.width() <= 0 || bmp.height() <= 0 || drawing.DamageAreas.empty())
        return;
    ResetPointer();

    // The report files go next to the drawing file, so a new drawing is
    // saved first; cancelling the dialog ends the command.
    if (lastFilename.isEmpty()) {
        const QString fileName = AskSaveFileName();
        if (fileName.isEmpty() || !SaveDrawingTo(fileName))
            return;
    }

    const bool gridWasShown = settings.ShowGrid;
    const double viewZoom = drawing.Zoom;
    ReportMode = true;
    settings.ShowGrid = false;
    drawing.Zoom = ReportZoom(viewZoom, bmp.width(), bmp.height());

    QString error;
    TReportPaths paths;
    const bool pictureMade = ResizeScreenData();
    if (pictureMade) {
        paths = ReportPathsFor(lastFilename);
        if (SaveBitmapFile(bmp, paths.Bitmap, &error)) {
            TReportInput input;
            input.Drawing = &drawing;
            input.Figures = ComputeReportFigures(drawing);
            input.Line1 = settings.Line1;
            input.Line2 = settings.Line2;
            input.Line3 = settings.Line3;
            input.Line4 = settings.Line4;
            input.Logo = settings.Logo;
            input.Paths = paths;
            input.BitmapWidth = bmp.width();
            input.BitmapHeight = bmp.height();
            WriteReportFile(paths.Html, BuildReportLines(input), &error);
        }
    }

    // The view as before, whatever happened above.
    ReportMode = false;
    settings.ShowGrid = gridWasShown;
    drawing.Zoom = viewZoom;
    ResizeScreenData();

    if (!pictureMade)
        return;  // the refusal has been shown already
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    if (showReportPage)
        showReportPage(paths.Html);
}
