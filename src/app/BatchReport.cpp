#include "BatchReport.h"

#include "app/BatchChecks.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "model/TreeDrawing.h"
#include "model/WriteTarget.h"
#include "report/ReportWriter.h"
#include "reportview/ReportView.h"

#include <QDir>
#include <QFileInfo>

namespace {

void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

QString pdfNextTo(const QString& htmlFile)
{
    const QFileInfo page(htmlFile);
    return page.dir().filePath(page.completeBaseName() + QStringLiteral(".pdf"));
}

}  // namespace

int runBatchReports(const BatchRequest& request, const AppSettings& settings, std::FILE* out, std::FILE* err)
{
    int exitCode = 0;
    for (const QString& name : request.drawings) {
        if (request.undecodable.contains(name)) {
            printLine(err, fileNameNotUtf8Message(name));
            exitCode = 1;
            continue;
        }
        // As the window opens a drawing: by its absolute path, at zoom 1.0,
        // the drawing's north arrow switch taking the settings' place. The
        // load's warning about impossible damage areas is not printed: the
        // report below is refused with the same message. That about values
        // of the file that cannot be used is.
        const QString path = QFileInfo(name).absoluteFilePath();
        TreeDrawing drawing;
        const LoadResult loaded = loadDrawing(path, drawing);
        if (!loaded.ok) {
            printLine(err, loaded.error);
            exitCode = 1;
            continue;
        }
        if (!loaded.valuesWarning.isEmpty())
            printLine(err, loaded.valuesWarning);
        if (!sitePlanUsable(drawing, path, request.strict, err)) {
            exitCode = 1;
            continue;
        }
        AppSettings drawingSettings = settings;
        drawingSettings.showNorthArrow = drawing.showNorthArrow;

        const ReportOutcome report = writeReport(drawing, drawingSettings, path);
        if (!report.ok) {
            printLine(err, report.error);
            exitCode = 1;
            continue;
        }
        printLine(out, QDir::toNativeSeparators(report.paths.bitmap));
        printLine(out, QDir::toNativeSeparators(report.paths.html));
        if (!report.warning.isEmpty())
            printPlanNotes(err, report.warning);

        if (request.pdf) {
            const QString pdf = request.pdfFile.isEmpty() ? pdfNextTo(report.paths.html)
                                                          : QFileInfo(request.pdfFile).absoluteFilePath();
            // A drawing named X.pdf is not replaced by its own PDF.
            if (sameFile(pdf, path)) {
                printLine(err, pdfIsDrawingMessage(pdf));
                exitCode = 1;
                continue;
            }
            if (const QString refusal = otherWriterRefusal(pdf, OutputKind::ReportPdf, request.force);
                !refusal.isEmpty()) {
                printLine(err, refusal);
                exitCode = 1;
                continue;
            }
            QString error;
            const ReportViewFunctions* view = reportView(&error);
            if (!view)
                error = lngFormat("MSG_PDF_FAILED")
                        + QLatin1Char('\n') + QDir::toNativeSeparators(pdf) + QLatin1Char('\n') + error;
            if (!view || !view->writePdf(report.paths.html, pdf, &error, 60000)) {
                printLine(err, error);
                exitCode = 1;
                continue;
            }
            printLine(out, QDir::toNativeSeparators(pdf));
        }
    }
    return exitCode;
}
