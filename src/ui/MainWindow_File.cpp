// MainWindow: New, Open, Save, Exit, the tree data command and the start with
// a drawing named on the command line.

#include "MainWindow.h"

#include "FileDialogFilter.h"
#include "TreeDataDialog.h"
#include "UndoCommands.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/DrawingFile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include <utility>

namespace {

const char* const kDrawingFilterKey = "MAINFORM_OPENDLG_FLT";
const char* const kSaveFilterKey = "MAINFORM_SAVEDLG_FLT";
const char* const kDrawingFilterDefault = "Quercula Dateien (*.qlf)|*.qlf";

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

void MainWindow::newDrawing()
{
    resetPointer();
    // A changed drawing gets the question whether to save it, whose
    // Cancel also answers "no new drawing"; an unchanged one the plain
    // question whether a new drawing is wanted at all.
    if (isDrawingModified()) {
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

    // The dialog shows a new drawing's fields as editable only while RootCut
    // is false. A cancelled dialog leaves the old drawing in place, so it
    // gets its own RootCut back; otherwise a later save would drop its edited
    // root zone.
    TreeDrawing previous = m_drawing;
    m_drawing.rootCut = false;
    m_treeDataDialog->setNewDrawing(true);
    m_treeDataDialog->setFitAreaSize(m_pictureScrollArea->contentsRect().size());
    if (m_treeDataDialog->exec() != QDialog::Accepted) {
        m_drawing.rootCut = previous.rootCut;
        paintScene();
        return;
    }

    // A new drawing whose picture is refused as too large never replaces
    // the open one: that drawing, its picture and its file stay.
    if (!rebuildDrawing()) {
        m_drawing = std::move(previous);
        paintScene();
        return;
    }
    m_fileName.clear();
    m_viewMenu->menuAction()->setEnabled(true);
    m_treeDataAction->setEnabled(true);
    // Nothing of it is saved yet.
    resetHistory(true);
}

void MainWindow::editTreeData()
{
    resetPointer();
    const bool outlinesConstructed = !m_drawing.rootCut && m_drawing.damageAreas.empty();
    const TreeDrawing before = drawingContent(m_drawing);

    // Tree data whose picture is refused as too large are not taken: the
    // drawing as it was, with its picture and zoom, stays.
    TreeDrawing previous = m_drawing;
    m_treeDataDialog->setNewDrawing(false);
    m_treeDataDialog->setFitAreaSize(m_pictureScrollArea->contentsRect().size());
    if (m_treeDataDialog->exec() != QDialog::Accepted) {
        // The dialog's fit-to-window box takes effect at once, even when
        // the dialog is cancelled: a change that the file stores.
        if (m_drawing.autoFit != before.autoFit)
            markModifiedWithoutStep();
        paintScene();
        return;
    }
    m_viewMenu->menuAction()->setEnabled(true);

    if (outlinesConstructed) {
        if (!rebuildDrawing()) {
            m_drawing = std::move(previous);
            paintScene();
            return;
        }
        m_treeDataAction->setEnabled(true);
        recordStep(DrawingStepKind::TreeData, before);
        return;
    }

    // The user's root zone and damage areas stay as they are. The dialog may
    // have changed the scale, the margin and (to 1.0) the zoom, so the
    // picture follows those at once rather than at the next zoom command:
    // its size, the pixel copies and the north arrow are rebuilt.
    if (!rebuildPicture()) {
        m_drawing = std::move(previous);
        paintScene();
        return;
    }
    m_fitZoomAction->setChecked(true);
    m_currentZoomEntry = m_fitZoomAction;
    recordStep(DrawingStepKind::TreeData, before);
}

void MainWindow::open()
{
    resetPointer();
    if (!confirmDropChanges())
        return;
    QFileDialog dialog(this);
    const QString near = m_fileName.isEmpty() ? m_recentFiles.value(0) : m_fileName;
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
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const LoadResult result = loadDrawing(path, m_drawing, traceSink());
    if (!result.ok) {
        *error = result.error;
        return false;
    }

    m_fileName = path;
    discardLine();
    m_settings.showNorthArrow = m_drawing.showNorthArrow;
    m_saveAction->setEnabled(true);
    m_viewMenu->menuAction()->setEnabled(true);
    m_treeDataAction->setEnabled(true);
    m_fitZoomAction->setChecked(true);
    m_currentZoomEntry = m_fitZoomAction;
    rebuildPictureOrClear();
    setRootToolEnabled(result.rootToolEnabled);
    rememberFile(path);
    resetHistory(false);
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
    if (m_startError.isEmpty())
        return;
    // After the window is on the screen and painted, not in the middle of
    // showing it.
    QTimer::singleShot(0, this, [this] {
        const QString message = std::exchange(m_startError, QString());
        if (!message.isEmpty())
            showError(message);
    });
}

QString MainWindow::askSaveFileName()
{
    resetPointer();
    QFileDialog dialog(this);
    prepareFileDialog(dialog, QLatin1String(kSaveFilterKey), QStringLiteral("qlf"), m_fileName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (m_fileName.isEmpty())
        dialog.setDirectory(QDir::homePath());
    else
        dialog.selectFile(QFileInfo(m_fileName).fileName());   // Save As starts from the current name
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
    const QString fileName = m_fileName.isEmpty() ? askSaveFileName() : m_fileName;
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

bool MainWindow::saveDrawingTo(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QString error;
    if (!saveDrawing(path, m_drawing, &error)) {
        showError(error);
        return false;
    }
    m_fileName = path;
    m_undoStack->setClean();
    rememberFile(path);
    updateWindowTitle();
    return true;
}
