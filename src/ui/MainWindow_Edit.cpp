// MainWindow: the Edit menu's undo and redo of the document's steps, the
// window title with the modified mark, and the close box, which asks the
// file commands' question before a changed drawing is dropped.

#include "MainWindow.h"

#include "FileController.h"

#include "document/Document.h"
#include "lng/Lng.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QUndoStack>

namespace {

const QKeySequence kKeysUndo(Qt::CTRL | Qt::Key_Z);
const QKeySequence kKeysRedo(Qt::CTRL | Qt::Key_Y);
const QKeySequence kKeysRedoAlternative(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

// "Rückgängig: Schadensfläche abtrennen" with the key in the shortcut column.
QString historyText(const QString& caption, const QString& step, const QKeySequence& keys)
{
    QString text = step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

}  // namespace

void MainWindow::buildEditHistory()
{
    QUndoStack* history = m_document.undoStack();

    m_undoAction = new QAction(this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_redoAction = new QAction(this);
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    QAction* first = m_editMenu->actions().value(0);
    m_editMenu->insertAction(first, m_undoAction);
    m_editMenu->insertAction(first, m_redoAction);
    m_editMenu->insertSeparator(first);

    m_undoAction->setEnabled(history->canUndo());
    m_redoAction->setEnabled(history->canRedo());
    connect(m_undoAction, &QAction::triggered, &m_document, &Document::undo);
    connect(m_redoAction, &QAction::triggered, &m_document, &Document::redo);
    connect(history, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::undoTextChanged, this, &MainWindow::localizeEditHistory);
    connect(history, &QUndoStack::redoTextChanged, this, &MainWindow::localizeEditHistory);

    addMenuShortcut(kKeysUndo, m_editMenu, m_undoAction);
    addMenuShortcut(kKeysRedo, m_editMenu, m_redoAction);
    addMenuShortcut(kKeysRedoAlternative, m_editMenu, m_redoAction);
}

void MainWindow::localizeEditHistory()
{
    m_undoAction->setText(historyText(getLngText(QStringLiteral("MAINFORM_MNUEDITUNDO_CAP")),
                                      m_document.undoStack()->undoText(), kKeysUndo));
    m_redoAction->setText(
        historyText(getLngText(QStringLiteral("MAINFORM_MNUEDITREDO_CAP")),
                    m_document.undoStack()->redoText(), kKeysRedo));
}

void MainWindow::updateWindowTitle()
{
    const QString fileName = m_document.fileName();
    if (m_picture.isNull() && fileName.isEmpty() && !m_document.isModified()) {
        setWindowTitle(applicationTitle());
        setWindowModified(false);
        return;
    }
    QString name = fileName.isEmpty()
                       ? getLngText(QStringLiteral("MAINFORM_UNTITLED_CAP"))
                       : QFileInfo(fileName).fileName();
    // "[*]" is where Qt puts the modified mark; a file name holding those
    // three characters shows them as they are.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - ") + applicationTitle());
    setWindowModified(m_document.isModified());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_file->confirmDropChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
