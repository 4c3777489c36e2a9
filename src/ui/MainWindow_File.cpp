// MainWindow: the file commands' controller (FileController.h) with what it
// asks of the window, the commands routed to it, and the messages of the
// start shown once the window is there.

#include "MainWindow.h"

#include "FileController.h"
#include "SitePlanController.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>

#include <utility>

void MainWindow::buildFileCommands()
{
    FileController::Host host;
    host.drawingShown = [this] { return !m_picture.isNull(); };
    host.pictureAllowedFor = [this](const TreeDrawing& candidate) { return pictureAllowedFor(candidate); };
    host.repaint = [this] { paintScene(); };
    host.discardLine = [this] { discardLine(); };
    host.enableViewMenu = [this] { m_viewMenu->menuAction()->setEnabled(true); };
    host.fitAreaSize = [this] { return m_pictureScrollArea->contentsRect().size(); };
    host.trace = traceSink();
    m_file = new FileController(m_document, m_settingsStore, this, m_fileMenu, m_editMenu, std::move(host));
    connect(m_file, &FileController::aboutToAsk, this, &MainWindow::resetPointer);
}

void MainWindow::setFileDialogRunner(FileDialogRunner runner)
{
    m_file->setFileDialogRunner(std::move(runner));
}

void MainWindow::setSaveChangesQuestion(SaveChangesQuestion question)
{
    m_file->setSaveChangesQuestion(std::move(question));
}

const QStringList& MainWindow::recentFiles() const
{
    return m_file->recentFiles();
}

void MainWindow::newDrawing()
{
    m_file->newDrawing();
}

void MainWindow::open()
{
    m_file->open();
}

bool MainWindow::save()
{
    return m_file->save();
}

bool MainWindow::saveAs()
{
    return m_file->saveAs();
}

void MainWindow::editTreeData()
{
    m_file->editTreeData();
}

bool MainWindow::openDrawing(const QString& fileName)
{
    return m_file->openDrawing(fileName);
}

bool MainWindow::saveDrawingTo(const QString& fileName)
{
    return m_file->saveDrawingTo(fileName);
}

void MainWindow::loadCommandLineFile(const QString& fileName)
{
    if (m_file->loadCommandLineFile(fileName))
        m_firstActivationPending = false;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A site plan of the drawing that could not be read, and a drawing of
    // the command line that did not load or loaded with a warning, are
    // reported once the window is on the screen and painted, not in the
    // middle of showing it.
    QTimer::singleShot(0, m_plan, &SitePlanController::showPendingNotice);
    QTimer::singleShot(0, m_file, &FileController::showPendingMessages);
}
