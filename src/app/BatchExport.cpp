#include "BatchExport.h"

#include "app/BatchChecks.h"
#include "export/GisExport.h"
#include "export/SheetOutput.h"
#include "model/DrawingFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

}  // namespace

int runBatchPlanAndExport(const BatchSheetRequest& request, const AppSettings& settings, std::FILE* out,
                          std::FILE* err)
{
    TreeDrawing drawing;
    const QString drawingFile = QFileInfo(request.drawing).absoluteFilePath();
    const LoadResult loaded = loadDrawing(drawingFile, drawing);
    if (!loaded.ok) {
        printLine(err, loaded.error);
        return 1;
    }
    // Values of the file that cannot be used are named, as the window names
    // them: a site position that is missing for the export among them.
    if (!loaded.valuesWarning.isEmpty())
        printLine(err, loaded.valuesWarning);
    if (!sitePlanUsable(drawing, drawingFile, request.strict, err))
        return 1;
    int exitCode = 0;
    if (!request.planFile.isEmpty()) {
        SheetRequest plan;
        plan.paper = static_cast<PaperSize>(request.paper);
        plan.orientation = request.portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape;
        plan.scale = request.scale;
        plan.grid = request.grid;
        QString error;
        const std::optional<Sheet> sheet = planSheetFor(drawing, plan, &error);
        const QString file = QFileInfo(request.planFile).absoluteFilePath();
        const SheetInput input =
            planInputFor(drawing, settings, request.date.isNull() ? QDate::currentDate() : request.date, drawingFile);
        // The figures are checked before the sheet: a drawing whose damage
        // areas give impossible figures gets the report's message.
        if (const QString refusal = planRefusal(input); !refusal.isEmpty())
            error = refusal;
        else if (sheet)
            error = otherWriterRefusal(file, OutputKind::SheetPdf, request.force);
        if (sheet && error.isEmpty() && writePlanFile(file, input, *sheet, &error)) {
            // Written without the site plan: why.
            if (input.underlayProblem && !input.underlayProblem->isEmpty())
                printPlanNotes(err, *input.underlayProblem);
            printLine(out, QDir::toNativeSeparators(file));
        } else {
            printLine(err, error);
            exitCode = 1;
        }
    }
    if (!request.exportFile.isEmpty()) {
        QString error;
        const QString file = QFileInfo(request.exportFile).absoluteFilePath();
        if (exportDrawing(drawing, settings, file, &error, request.site, drawingFile)) {
            printLine(out, QDir::toNativeSeparators(file));
        } else {
            printLine(err, error);
            exitCode = 1;
        }
    }
    return exitCode;
}
