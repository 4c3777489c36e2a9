// The plan at scale (File > "Plan im Maßstab...") and the CAD and GIS
// export (File > "Für CAD und GIS exportieren..."). Both work on the
// drawing as it is; neither changes it.

#include "ui/ExportController.h"

#include "ui/ApplicationTitle.h"

#include "document/Document.h"

#include "export/GisExport.h"
#include "export/SheetOutput.h"
#include "loader/ProgramModule.h"
#include "model/WriteTarget.h"
#include "report/ReportWriter.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "ui/ExportDialog.h"
#include "ui/FileDialogFilter.h"
#include "ui/SheetDialog.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>

#include <utility>

namespace {

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

// The last choices of this run, offered again.
struct LastChoices {
    SheetRequest plan;
    SheetDialog::Output output = SheetDialog::Output::Pdf;
    GisFormat format = GisFormat::Dxf;
};
LastChoices& lastChoices()
{
    static LastChoices choices;
    return choices;
}

}  // namespace

ExportController::ExportController(Document& document, AppSettings& settings, const QImage& picture,
                                   QWidget* window, QMenu* fileMenu, QAction* exitAction)
    : QObject(window), m_document(document), m_settings(settings), m_picture(picture), m_window(window)
{
    m_planAction = new QAction(window);
    m_planAction->setObjectName(QStringLiteral("planAction"));
    m_planAction->setEnabled(false);
    connect(m_planAction, &QAction::triggered, this, &ExportController::makePlan);
    m_exportAction = new QAction(window);
    m_exportAction->setObjectName(QStringLiteral("exportAction"));
    m_exportAction->setEnabled(false);
    m_exportAction->setStatusTip(QString());
    connect(m_exportAction, &QAction::triggered, this, &ExportController::exportForCadAndGis);
    // After the recent files, before the separator above Exit.
    const QList<QAction*> items = fileMenu->actions();
    QAction* before = items.value(items.indexOf(exitAction) - 1, exitAction);
    fileMenu->insertAction(before, m_planAction);
    fileMenu->insertAction(before, m_exportAction);

    // Both need a drawing. The export says in its tip when its module is
    // missing (its entry still runs, and tells why it cannot).
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        const bool drawing = !m_picture.isNull();
        m_planAction->setEnabled(drawing);
        m_exportAction->setEnabled(drawing);
        bool moduleThere = false;
        for (const QString& candidate : programModuleCandidates(QStringLiteral("libquercula_gisexport.so")))
            moduleThere = moduleThere || QFileInfo::exists(candidate);
        m_exportAction->setStatusTip(moduleThere ? QString()
                                                 : text("MSG_EXPORT_NO_MODULE_TIP"));
    });
}

void ExportController::setFileDialogRunner(FileDialogRunner runner)
{
    m_runFileDialog = std::move(runner);
}

void ExportController::showError(const QString& message)
{
    emit aboutToAsk();
    QMessageBox::critical(m_window, applicationTitle(), message);
}

void ExportController::localize()
{
    auto menuText = [](QString s) { return s.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    m_planAction->setText(menuText(text("MAINFORM_MNUFILEPLAN_CAP")));
    m_exportAction->setText(menuText(text("MAINFORM_MNUFILEEXPORT_CAP")));
}

QString ExportController::askOutputFileName(const QString& filter, const QString& suffix, const QString& nameTail)
{
    emit aboutToAsk();
    QFileDialog dialog(m_window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(qtFileDialogFilter(filter));
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Next to the drawing, named after it.
    const QString drawingFile = m_document.fileName();
    if (drawingFile.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
    } else {
        const QFileInfo info(drawingFile);
        dialog.setDirectory(info.absolutePath());
        QString proposed = info.completeBaseName() + nameTail + QLatin1Char('.') + suffix;
        // A drawing named like its output (tree.dxf) is not offered to be
        // written over; the writer would refuse it anyway.
        if (sameFile(info.dir().filePath(proposed), drawingFile)
            || proposed.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            proposed = info.completeBaseName() + nameTail + QStringLiteral(" (1).") + suffix;
        dialog.selectFile(proposed);
    }
    return m_runFileDialog(dialog);
}

bool ExportController::outputAllowed()
{
    if (m_picture.isNull())
        return false;
    emit aboutToAsk();
    // Figures the report refuses are not put on a plan or exported either.
    if (const QString refusal = figuresRefusal(m_document.drawing(), m_document.fileName()); !refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    return true;
}

void ExportController::makePlan()
{
    if (!outputAllowed())
        return;
    const TreeDrawing& drawing = m_document.drawing();
    SheetDialog dialog(drawing, m_settings, m_window);
    dialog.setChoice(lastChoices().plan, lastChoices().output);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lastChoices().plan = dialog.request();
    lastChoices().output = dialog.output();
    QString error;
    const std::optional<Sheet> sheet = planSheetFor(drawing, dialog.request(), &error);
    if (!sheet) {
        showError(error);
        return;
    }
    const SheetInput input = planInputFor(drawing, m_settings, QDate::currentDate(), m_document.fileName());

    // Done without the site plan: why.
    const auto tellPlanProblem = [this, &input] {
        if (input.underlayProblem && !input.underlayProblem->isEmpty())
            QMessageBox::warning(m_window, applicationTitle(), *input.underlayProblem);
    };
    if (dialog.output() == SheetDialog::Output::Printer) {
        if (printPlan(m_window, input, *sheet, &error) == PrintOutcome::Failed)
            showError(error);
        else
            tellPlanProblem();
        return;
    }
    const bool svg = dialog.output() == SheetDialog::Output::Svg;
    // The plan's own name, apart from the report's PDF: "Eiche 12 plan
    // 1-200 A3.pdf".
    const QString nameTail = QStringLiteral(" plan 1-%1 %2").arg(sheet->scale).arg(paperName(sheet->paper));
    const QString fileName = askOutputFileName(
        svg ? text("PLANFORM_SAVESVG_FLT") : text("PLANFORM_SAVEPDF_FLT"),
        svg ? QStringLiteral("svg") : QStringLiteral("pdf"), nameTail);
    if (fileName.isEmpty())
        return;
    if (!writePlanFile(fileName, input, *sheet, &error)) {
        showError(error);
        return;
    }
    tellPlanProblem();
    emit wrote(fileName);
}

void ExportController::exportForCadAndGis()
{
    if (!outputAllowed())
        return;
    const TreeDrawing& drawing = m_document.drawing();
    // Without the module there is nothing to choose: say why at once.
    QString error;
    if (!gisExportModule(&error)) {
        showError(error);
        return;
    }
    ExportDialog dialog(drawing.site, m_window);
    dialog.setFormat(lastChoices().format);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lastChoices().format = dialog.format();
    const QString fileName = askOutputFileName(ExportDialog::filterOf(dialog.format()), ExportDialog::suffixOf(dialog.format()));
    if (fileName.isEmpty())
        return;
    // The dialog's position is the export's; none there means none at all,
    // even when the drawing has one.
    const std::optional<SitePosition> site = dialog.site();
    TreeDrawing exported = drawing;
    exported.site = site;
    if (!exportDrawing(exported, m_settings, fileName, &error, site, m_document.fileName())) {
        showError(error);
        return;
    }
    emit wrote(fileName);
}
