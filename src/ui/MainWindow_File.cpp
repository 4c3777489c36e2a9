// MainWindow: New, Open, Save, Save As, Exit, the tree data command, the
// start with a drawing named on the command line, and the opening of a
// recent file (the list is RecentFilesController's).

#include "MainWindow.h"

#include "FileDialogFilter.h"
#include "PictureLimit.h"
#include "PlanController.h"
#include "RecentFilesController.h"
#include "TreeDataDialog.h"

#include "document/Document.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/DrawingFile.h"
#include "model/DrawingFileName.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

const char* const kDrawingFilterKey = "MAINFORM_OPENDLG_FLT";
const char* const kSaveFilterKey = "MAINFORM_SAVEDLG_FLT";
const char* const kDrawingFilterDefault = "Quercula Dateien (*.qlf)|*.qlf";

const QKeySequence kKeysSaveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

// Qt's own file dialog rather than the desktop's, so that it speaks the
// program's language.
void prepareFileDialog(QFileDialog& dialog, const QString& filterKey, const QString& suffix, const QString& near)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(qtFileDialogFilter(getLngText(filterKey, QLatin1String(kDrawingFilterDefault))));
    dialog.setDefaultSuffix(suffix);
    if (!near.isEmpty())
        dialog.setDirectory(QFileInfo(near).absolutePath());
}

}  // namespace

void MainWindow::buildSaveAsAndRecentFiles()
{
    m_saveAsAction = new QAction(this);
    m_saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
    m_saveAsAction->setEnabled(false);
    connect(m_saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    const QList<QAction*> items = m_fileMenu->actions();
    const int afterSave = static_cast<int>(items.indexOf(m_saveAction)) + 1;
    m_fileMenu->insertAction(items.value(afterSave), m_saveAsAction);

    m_recent = new RecentFilesController(m_settingsStore, this, m_fileMenu, m_exitAction);
    connect(m_recent, &RecentFilesController::openRequested, this, &MainWindow::openRecentFile);

    // Save As is there exactly when Save is: whenever a drawing exists.
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { m_saveAsAction->setEnabled(!m_picture.isNull()); });
    addMenuShortcut(kKeysSaveAs, m_fileMenu, m_saveAsAction);
}

void MainWindow::localizeSaveAsAndRecentFiles()
{
    QString saveAs = getLngText(QStringLiteral("MAINFORM_MNUFILESAVEAS_CAP"), QStringLiteral("Speichern unter..."));
    saveAs.replace(QLatin1Char('&'), QStringLiteral("&&"));
    m_saveAsAction->setText(saveAs + QLatin1Char('\t') + kKeysSaveAs.toString(QKeySequence::NativeText));
    m_recent->localize();
}

bool MainWindow::saveAs()
{
    if (m_picture.isNull())
        return false;
    const QString fileName = askSaveFileName();
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

void MainWindow::openRecentFile(const QString& path)
{
    resetPointer();
    if (!confirmDropChanges())
        return;
    if (openDrawing(path))
        return;
    // A drawing that is gone leaves the list; one that is only unreadable
    // now (a locked or unmounted drive) stays for later.
    if (!QFileInfo::exists(path))
        m_recent->forget(path);
}

void MainWindow::newDrawing()
{
    resetPointer();
    // A changed drawing gets the question whether to save it, whose
    // Cancel also answers "no new drawing"; an unchanged one the plain
    // question whether a new drawing is wanted at all.
    if (m_document.isModified()) {
        if (!confirmDropChanges())
            return;
    } else if (!m_picture.isNull()) {
        const auto answer = QMessageBox::question(
            this, applicationTitle(),
            getLngText(QStringLiteral("MSG_ASK_NEW_TREE"),
                       QStringLiteral("Wollen Sie wirklich eine neue Zeichnung anlegen?")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }

    // The dialog works on a copy of the drawing, whose fields it shows as
    // editable only while RootCut is false. A cancelled dialog leaves the
    // open drawing as it is, but for the fit-to-window box, which takes
    // effect at once.
    TreeDrawing candidate = drawing();
    candidate.rootCut = false;
    if (!runTreeDataDialog(candidate, true)) {
        m_document.setAutoFit(candidate.autoFit);
        paintScene();
        return;
    }

    // A new drawing whose picture is refused as too large never replaces
    // the open one: that drawing, its picture and its file stay.
    if (!pictureAllowedFor(candidate)) {
        paintScene();
        return;
    }
    discardLine();
    m_document.newDrawing(candidate);
    m_viewMenu->menuAction()->setEnabled(true);
    m_treeDataAction->setEnabled(true);
}

bool MainWindow::runTreeDataDialog(TreeDrawing& candidate, bool isNew)
{
    TreeDataDialog dialog(candidate, this);
    dialog.setNewDrawing(isNew);
    dialog.setFitAreaSize(m_pictureScrollArea->contentsRect().size());
    return dialog.exec() == QDialog::Accepted;
}

void MainWindow::editTreeData()
{
    resetPointer();
    TreeDrawing candidate = drawing();
    if (!runTreeDataDialog(candidate, false)) {
        // The dialog's fit-to-window box takes effect at once, even when
        // the dialog is cancelled: a change that the file stores.
        m_document.setAutoFit(candidate.autoFit);
        paintScene();
        return;
    }
    m_viewMenu->menuAction()->setEnabled(true);

    // Tree data whose picture is refused as too large are not taken: the
    // drawing as it was, with its picture and zoom, stays.
    if (!pictureAllowedFor(candidate)) {
        paintScene();
        return;
    }
    // Outlines built from the measurements are built anew, which ends a
    // line under construction; the user's root zone and damage areas stay,
    // and so does the line, its handles moved with the new scale.
    if (!drawing().rootCut && drawing().damageAreas.empty())
        discardLine();
    m_document.changeTreeData(candidate);
    m_treeDataAction->setEnabled(true);
}

void MainWindow::open()
{
    resetPointer();
    if (!confirmDropChanges())
        return;
    QFileDialog dialog(this);
    const QString near = m_document.fileName().isEmpty() ? m_recent->files().value(0) : m_document.fileName();
    prepareFileDialog(dialog, QLatin1String(kDrawingFilterKey), QStringLiteral("qlf"), near);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The sample drawings that come with the program are one click away,
    // and where a first Open starts.
    const QString samples = programDataFolder() + QStringLiteral("samples");
    if (QFileInfo(samples).isDir()) {
        QList<QUrl> places = dialog.sidebarUrls();
        places.append(QUrl::fromLocalFile(samples));
        dialog.setSidebarUrls(places);
        if (near.isEmpty())
            dialog.setDirectory(samples);
    }
    const QString fileName = m_runFileDialog(dialog);
    if (!fileName.isEmpty())
        openDrawing(fileName);
}

bool MainWindow::openDrawing(const QString& fileName)
{
    QString error;
    if (loadDrawingFile(fileName, &error))
        return true;
    showError(error);
    return false;
}

bool MainWindow::loadDrawingFile(const QString& fileName, QString* error)
{
    // The line under construction belongs to the drawing that is replaced.
    m_plan->aboutToOpen();
    const LoadResult result = m_document.open(fileName, traceSink());
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    m_plan->drawingOpened();
    discardLine();
    m_saveAction->setEnabled(true);
    m_viewMenu->menuAction()->setEnabled(true);
    m_treeDataAction->setEnabled(true);
    m_recent->remember(m_document.fileName());
    // Loaded, but with damage areas that give impossible figures: said once
    // the drawing is on the screen.
    if (!result.warning.isEmpty()) {
        if (isVisible())
            QMessageBox::warning(this, applicationTitle(), result.warning);
        else
            m_startWarning = result.warning;
    }
    return true;
}

void MainWindow::loadCommandLineFile(const QString& fileName)
{
    // A name of nothing is ignored; a folder, a named pipe or a file that is
    // no drawing is reported, after the window has appeared.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    QString error;
    if (loadDrawingFile(fileName, &error)) {
        m_firstActivationPending = false;
    } else if (isVisible()) {
        showError(error);
    } else {
        m_startError = error;
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A site plan of the drawing that could not be read is reported once
    // the window is there.
    QTimer::singleShot(0, m_plan, &PlanController::showPendingNotice);
    if (m_startError.isEmpty() && m_startWarning.isEmpty())
        return;
    // After the window is on the screen and painted, not in the middle of
    // showing it.
    QTimer::singleShot(0, this, [this] {
        const QString message = std::exchange(m_startError, QString());
        if (!message.isEmpty())
            showError(message);
        const QString warning = std::exchange(m_startWarning, QString());
        if (!warning.isEmpty())
            QMessageBox::warning(this, applicationTitle(), warning);
    });
}

QString MainWindow::askSaveFileName()
{
    resetPointer();
    QFileDialog dialog(this);
    const QString current = m_document.fileName();
    prepareFileDialog(dialog, QLatin1String(kSaveFilterKey), QStringLiteral("qlf"), current);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (current.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
        // A new drawing is offered a name from its tree: species and number,
        // or the location.
        if (const QString proposed = proposedDrawingFileName(drawing()); !proposed.isEmpty())
            dialog.selectFile(proposed);
    } else
        dialog.selectFile(QFileInfo(current).fileName());   // Save As starts from the current name
    return m_runFileDialog(dialog);
}

QString MainWindow::execFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool MainWindow::save()
{
    if (m_picture.isNull())
        return false;
    const QString fileName = m_document.fileName().isEmpty() ? askSaveFileName() : m_document.fileName();
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

bool MainWindow::saveDrawingTo(const QString& fileName)
{
    Document::SaveResult result = m_document.saveAs(fileName);
    if (!result.ok && result.failure == SaveFailure::OldContentNotKept) {
        // The file there is no drawing the save can update (too large, or
        // unreadable): it is replaced whole only when the user says so.
        resetPointer();
        if (QMessageBox::question(this, applicationTitle(), result.error + QStringLiteral("\n\n") + result.question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        result = m_document.saveAs(fileName, SaveMode::ReplaceWhole);
    }
    if (!result.ok) {
        showError(result.error);
        return false;
    }
    m_recent->remember(result.fileName);
    return true;
}
