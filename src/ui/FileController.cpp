// The file commands: New, Open, Save, Save As, the recent drawings, Exit,
// the tree data command, the question before a changed drawing is dropped
// and the start with a drawing named on the command line.

#include "ui/FileController.h"

#include "ui/ApplicationTitle.h"
#include "ui/FileDialogFilter.h"
#include "ui/Mnemonics.h"
#include "ui/RecentFilesController.h"
#include "ui/TreeDataDialog.h"

#include "document/Document.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/DrawingFile.h"
#include "model/DrawingFileName.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QUrl>

#include <utility>

namespace {

const char* const kDrawingFilterKey = "MAINFORM_OPENDLG_FLT";
const char* const kSaveFilterKey = "MAINFORM_SAVEDLG_FLT";

const QKeySequence kKeysNew(Qt::CTRL | Qt::Key_N);
const QKeySequence kKeysOpen(Qt::CTRL | Qt::Key_O);
const QKeySequence kKeysSave(Qt::CTRL | Qt::Key_S);
const QKeySequence kKeysSaveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const QKeySequence kKeysEditData(Qt::CTRL | Qt::Key_E);

// A menu caption from the language table: "&" is shown as such, and the
// shortcut, when there is one, goes into the menu's shortcut column.
QString menuText(const char* key, const QKeySequence& keys = {})
{
    QString text = escapedMnemonicText(getLngText(QLatin1String(key)));
    if (!keys.isEmpty())
        text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    return text;
}

// Qt's own file dialog rather than the desktop's, so that it speaks the
// program's language.
void prepareFileDialog(QFileDialog& dialog, const QString& filterKey, const QString& suffix, const QString& near)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(qtFileDialogFilter(getLngText(filterKey)));
    dialog.setDefaultSuffix(suffix);
    if (!near.isEmpty())
        dialog.setDirectory(QFileInfo(near).absolutePath());
}

QString execFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

FileController::FileController(Document& document, QSettings& store, QWidget* window, QMenu* fileMenu,
                               QMenu* editMenu, Host host)
    : QObject(window), m_document(document), m_window(window), m_host(std::move(host)),
      m_runFileDialog(&execFileDialog)
{
    auto addAction = [window](QMenu* menu, const char* name) {
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(name));
        menu->addAction(action);
        return action;
    };
    m_newAction = addAction(fileMenu, "newAction");
    m_openAction = addAction(fileMenu, "openAction");
    m_saveAction = addAction(fileMenu, "saveAction");
    m_saveAsAction = addAction(fileMenu, "saveAsAction");
    fileMenu->addSeparator();
    m_exitAction = addAction(fileMenu, "exitAction");
    m_treeDataAction = addAction(editMenu, "treeDataAction");
    m_saveAction->setEnabled(false);
    m_saveAsAction->setEnabled(false);
    m_treeDataAction->setEnabled(false);
    connect(m_newAction, &QAction::triggered, this, &FileController::newDrawing);
    connect(m_openAction, &QAction::triggered, this, &FileController::open);
    connect(m_saveAction, &QAction::triggered, this, &FileController::save);
    connect(m_saveAsAction, &QAction::triggered, this, &FileController::saveAs);
    connect(m_exitAction, &QAction::triggered, window, &QWidget::close);
    connect(m_treeDataAction, &QAction::triggered, this, &FileController::editTreeData);

    m_recent = new RecentFilesController(store, window, fileMenu, m_exitAction);
    connect(m_recent, &RecentFilesController::openRequested, this, &FileController::openRecentFile);

    // Save and Save As are there whenever a drawing exists.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        const bool shown = m_host.drawingShown();
        m_saveAction->setEnabled(shown);
        m_saveAsAction->setEnabled(shown);
    });
    addMenuShortcut(kKeysNew, fileMenu, m_newAction);
    addMenuShortcut(kKeysOpen, fileMenu, m_openAction);
    addMenuShortcut(kKeysSave, fileMenu, m_saveAction);
    addMenuShortcut(kKeysSaveAs, fileMenu, m_saveAsAction);
    addMenuShortcut(kKeysEditData, editMenu, m_treeDataAction);

    m_askSaveChanges = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, applicationTitle(), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        // Alt and a letter answer too, whichever texts the toolkit gives.
        applyButtonMnemonics(box.buttons());
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
}

// A shortcut key works like opening the item's menu and choosing the item:
// the menu's opening rule runs first (so Save works right after New, before
// the File menu was ever opened), then the item if it is enabled.
void FileController::addMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item)
{
    auto* shortcut = new QShortcut(keys, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [menu, item] {
        emit menu->aboutToShow();
        if (item->isEnabled())
            item->trigger();
    });
}

const QStringList& FileController::recentFiles() const
{
    return m_recent->files();
}

void FileController::localize()
{
    m_newAction->setText(menuText("MAINFORM_MNUFILENEW_CAP", kKeysNew));
    m_openAction->setText(menuText("MAINFORM_MNUFILEOPEN_CAP", kKeysOpen));
    m_saveAction->setText(menuText("MAINFORM_MNUFILESAVE_CAP", kKeysSave));
    m_saveAsAction->setText(menuText("MAINFORM_MNUFILESAVEAS_CAP", kKeysSaveAs));
    m_exitAction->setText(menuText("MAINFORM_MNUFILEEND_CAP"));
    m_treeDataAction->setText(menuText("MAINFORM_MNUEDITDATA_CAP", kKeysEditData));
    m_recent->localize();
}

void FileController::setFileDialogRunner(FileDialogRunner runner)
{
    m_runFileDialog = std::move(runner);
}

void FileController::setSaveChangesQuestion(SaveChangesQuestion question)
{
    m_askSaveChanges = std::move(question);
}

void FileController::showError(const QString& message)
{
    emit aboutToAsk();
    QMessageBox::critical(m_window, applicationTitle(), message);
}

void FileController::newDrawing()
{
    emit aboutToAsk();
    // A changed drawing gets the question whether to save it, whose
    // Cancel also answers "no new drawing"; an unchanged one the plain
    // question whether a new drawing is wanted at all.
    if (m_document.isModified()) {
        if (!confirmDropChanges())
            return;
    } else if (m_host.drawingShown()) {
        const auto answer = QMessageBox::question(
            m_window, applicationTitle(),
            getLngText(QStringLiteral("MSG_ASK_NEW_TREE")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }

    // The dialog works on a copy of the drawing, whose fields it shows as
    // editable only while RootCut is false. A cancelled dialog leaves the
    // open drawing as it is, but for the fit-to-window box, which takes
    // effect at once.
    TreeDrawing candidate = m_document.drawing();
    candidate.rootCut = false;
    if (!runTreeDataDialog(candidate, true)) {
        m_document.setAutoFit(candidate.autoFit);
        m_host.repaint();
        return;
    }

    // A new drawing whose picture is refused as too large never replaces
    // the open one: that drawing, its picture and its file stay.
    if (!m_host.pictureAllowedFor(candidate)) {
        m_host.repaint();
        return;
    }
    m_host.discardLine();
    m_document.newDrawing(candidate);
    m_host.enableViewMenu();
    m_treeDataAction->setEnabled(true);
}

bool FileController::runTreeDataDialog(TreeDrawing& candidate, bool isNew)
{
    TreeDataDialog dialog(candidate, m_window);
    dialog.setNewDrawing(isNew);
    dialog.setFitAreaSize(m_host.fitAreaSize());
    return dialog.exec() == QDialog::Accepted;
}

void FileController::editTreeData()
{
    emit aboutToAsk();
    TreeDrawing candidate = m_document.drawing();
    if (!runTreeDataDialog(candidate, false)) {
        // The dialog's fit-to-window box takes effect at once, even when
        // the dialog is cancelled: a change that the file stores.
        m_document.setAutoFit(candidate.autoFit);
        m_host.repaint();
        return;
    }
    m_host.enableViewMenu();

    // Tree data whose picture is refused as too large are not taken: the
    // drawing as it was, with its picture and zoom, stays.
    if (!m_host.pictureAllowedFor(candidate)) {
        m_host.repaint();
        return;
    }
    // Outlines built from the measurements are built anew, which ends a
    // line under construction; the user's root zone and damage areas stay,
    // and so does the line, its handles moved with the new scale.
    if (!m_document.drawing().rootCut && m_document.drawing().damageAreas.empty())
        m_host.discardLine();
    m_document.changeTreeData(candidate);
    m_treeDataAction->setEnabled(true);
}

void FileController::open()
{
    emit aboutToAsk();
    if (!confirmDropChanges())
        return;
    QFileDialog dialog(m_window);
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

void FileController::openRecentFile(const QString& path)
{
    emit aboutToAsk();
    if (!confirmDropChanges())
        return;
    if (openDrawing(path))
        return;
    // A drawing that is gone leaves the list; one that is only unreadable
    // now (a locked or unmounted drive) stays for later.
    if (!QFileInfo::exists(path))
        m_recent->forget(path);
}

bool FileController::openDrawing(const QString& fileName)
{
    QString error;
    if (loadDrawingFile(fileName, &error))
        return true;
    showError(error);
    return false;
}

bool FileController::loadDrawingFile(const QString& fileName, QString* error)
{
    emit aboutToOpen();
    const LoadResult result = m_document.open(fileName, m_host.trace);
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    emit opened();
    // The line under construction belongs to the drawing that is replaced.
    m_host.discardLine();
    m_saveAction->setEnabled(true);
    m_host.enableViewMenu();
    m_treeDataAction->setEnabled(true);
    m_recent->remember(m_document.fileName());
    // Loaded, but with damage areas that give impossible figures: said once
    // the drawing is on the screen.
    if (!result.warning.isEmpty()) {
        if (m_window->isVisible())
            QMessageBox::warning(m_window, applicationTitle(), result.warning);
        else
            m_startWarning = result.warning;
    }
    return true;
}

bool FileController::loadCommandLineFile(const QString& fileName)
{
    // A name of nothing is ignored; a folder, a named pipe or a file that is
    // no drawing is reported, after the window has appeared.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    QString error;
    if (loadDrawingFile(fileName, &error))
        return true;
    if (m_window->isVisible())
        showError(error);
    else
        m_startError = error;
    return false;
}

void FileController::showPendingMessages()
{
    const QString message = std::exchange(m_startError, QString());
    if (!message.isEmpty())
        showError(message);
    const QString warning = std::exchange(m_startWarning, QString());
    if (!warning.isEmpty())
        QMessageBox::warning(m_window, applicationTitle(), warning);
}

QString FileController::askSaveFileName()
{
    emit aboutToAsk();
    QFileDialog dialog(m_window);
    const QString current = m_document.fileName();
    prepareFileDialog(dialog, QLatin1String(kSaveFilterKey), QStringLiteral("qlf"), current);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (current.isEmpty()) {
        dialog.setDirectory(QDir::homePath());
        // A new drawing is offered a name from its tree: species and number,
        // or the location.
        if (const QString proposed = proposedDrawingFileName(m_document.drawing()); !proposed.isEmpty())
            dialog.selectFile(proposed);
    } else
        dialog.selectFile(QFileInfo(current).fileName());   // Save As starts from the current name
    return m_runFileDialog(dialog);
}

bool FileController::save()
{
    if (!m_host.drawingShown())
        return false;
    const QString fileName = m_document.fileName().isEmpty() ? askSaveFileName() : m_document.fileName();
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

bool FileController::saveAs()
{
    if (!m_host.drawingShown())
        return false;
    return saveUnderNewName();
}

bool FileController::saveUnderNewName()
{
    const QString fileName = askSaveFileName();
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

bool FileController::saveDrawingTo(const QString& fileName)
{
    Document::SaveResult result = m_document.saveAs(fileName);
    if (!result.ok && result.failure == SaveFailure::OldContentNotKept) {
        // The file there is no drawing the save can update (too large, or
        // unreadable): it is replaced whole only when the user says so.
        emit aboutToAsk();
        if (QMessageBox::question(m_window, applicationTitle(), result.error + QStringLiteral("\n\n") + result.question,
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

bool FileController::confirmDropChanges()
{
    if (!m_document.isModified())
        return true;
    emit aboutToAsk();
    const QString fileName = m_document.fileName();
    const QString name = fileName.isEmpty()
                             ? getLngText(QStringLiteral("MAINFORM_UNTITLED_CAP"))
                             : QFileInfo(fileName).fileName();
    const QString text = getLngText(QStringLiteral("MSG_ASK_SAVE_CHANGES"))
                             .replace(QStringLiteral("%s"), name);
    switch (m_askSaveChanges(text)) {
    case QMessageBox::Save:
        // The normal save, with its dialog for a drawing without a file; a
        // cancelled dialog or a failed write keeps the drawing.
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}
