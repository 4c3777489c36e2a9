// MainWindow: New, Open, Save, Exit, the tree data command and the start with
// a drawing named on the command line.

#include "MainForm.h"

#include "FileDialogFilter.h"
#include "FrmParameter.h"

#include "lng/Lng.h"
#include "model/DrawingFile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>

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

void MainWindow::mnuFileNewClick()
{
    resetPointer();
    if (!bmp.isNull()) {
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
    const bool previousRootCut = m_drawing.rootCut;
    m_drawing.rootCut = false;
    frmParameter->isNew = true;
    frmParameter->setScrollBoxClientSize(scrollBox1->contentsRect().size());
    if (frmParameter->exec() != QDialog::Accepted) {
        m_drawing.rootCut = previousRootCut;
        draw16();
        return;
    }

    lastFilename.clear();
    cleanUpLineHandles();
    mnuView->menuAction()->setEnabled(true);
    rebuildDrawing();
    mnuEditData->setEnabled(true);
}

void MainWindow::mnuEditDataClick()
{
    resetPointer();
    const bool outlinesConstructed = !m_drawing.rootCut && m_drawing.damageAreas.empty();

    frmParameter->isNew = false;
    frmParameter->setScrollBoxClientSize(scrollBox1->contentsRect().size());
    if (frmParameter->exec() != QDialog::Accepted) {
        draw16();
        return;
    }
    mnuView->menuAction()->setEnabled(true);

    if (outlinesConstructed) {
        cleanUpLineHandles();
        rebuildDrawing();
        mnuEditData->setEnabled(true);
        return;
    }

    // The user's root zone and damage areas stay as they are. The dialog may
    // have changed the scale, the margin and (to 1.0) the zoom, so the
    // picture follows those at once rather than at the next zoom command:
    // its size, the pixel copies and the north arrow are rebuilt.
    mnuViewBest->setChecked(true);
    m_currentZoomEntry = mnuViewBest;
    showPictureOrClear();
}

void MainWindow::mnuFileOpenClick()
{
    resetPointer();
    QFileDialog dialog(this);
    prepareFileDialog(dialog, QLatin1String(kDrawingFilterKey), QStringLiteral("qlf"), lastFilename);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString fileName = runFileDialog(dialog);
    if (!fileName.isEmpty())
        openDrawing(fileName);
}

bool MainWindow::openDrawing(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const LoadResult result = loadDrawing(path, m_drawing, traceSink());
    if (!result.ok) {
        showError(result.error);
        return false;
    }

    lastFilename = path;
    cleanUpLineHandles();
    m_settings.showNorthArrow = m_drawing.showNorthArrow;
    mnuFileSave->setEnabled(true);
    mnuView->menuAction()->setEnabled(true);
    mnuEditData->setEnabled(true);
    mnuViewBest->setChecked(true);
    m_currentZoomEntry = mnuViewBest;
    showPictureOrClear();
    setRootToolEnabled(result.rootToolEnabled);
    return true;
}

void MainWindow::loadCommandLineFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (fileName.isEmpty() || !file.exists() || !file.isFile())
        return;
    if (openDrawing(fileName))
        bFirst = false;
}

QString MainWindow::askSaveFileName()
{
    resetPointer();
    QFileDialog dialog(this);
    prepareFileDialog(dialog, QLatin1String(kSaveFilterKey), QStringLiteral("qlf"), lastFilename);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (lastFilename.isEmpty())
        dialog.setDirectory(QDir::homePath());
    return runFileDialog(dialog);
}

QString MainWindow::execFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void MainWindow::mnuFileSaveClick()
{
    if (bmp.isNull())
        return;
    const QString fileName = lastFilename.isEmpty() ? askSaveFileName() : lastFilename;
    if (!fileName.isEmpty())
        saveDrawingTo(fileName);
}

bool MainWindow::saveDrawingTo(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QString error;
    if (!saveDrawing(path, m_drawing, &error)) {
        showError(error);
        return false;
    }
    lastFilename = path;
    return true;
}

void MainWindow::mnuFileEndClick()
{
    close();
}
