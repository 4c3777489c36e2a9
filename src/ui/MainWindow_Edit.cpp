// MainWindow: undo and redo of the drawing's content, the modified flag with
// the window title, and the question before a changed drawing is dropped
// (Exit, the close box, New, Open).

#include "MainWindow.h"

#include "Mnemonics.h"
#include "UndoCommands.h"

#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"

#include <QAbstractButton>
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
    m_undoStack = new QUndoStack(this);

    m_undoAction = new QAction(this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_redoAction = new QAction(this);
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    QAction* first = m_editMenu->actions().value(0);
    m_editMenu->insertAction(first, m_undoAction);
    m_editMenu->insertAction(first, m_redoAction);
    m_editMenu->insertSeparator(first);

    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_undoStack, &QUndoStack::undo);
    connect(m_redoAction, &QAction::triggered, m_undoStack, &QUndoStack::redo);
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::undoTextChanged, this, &MainWindow::localizeEditHistory);
    connect(m_undoStack, &QUndoStack::redoTextChanged, this, &MainWindow::localizeEditHistory);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &MainWindow::updateWindowTitle);

    addMenuShortcut(kKeysUndo, m_editMenu, m_undoAction);
    addMenuShortcut(kKeysRedo, m_editMenu, m_redoAction);
    addMenuShortcut(kKeysRedoAlternative, m_editMenu, m_redoAction);

    m_askSaveChanges = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, applicationTitle(), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        // Alt and a letter answer too, whichever texts the toolkit gives.
        applyButtonMnemonics(box.buttons());
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
}

void MainWindow::localizeEditHistory()
{
    m_undoAction->setText(historyText(getLngText(QStringLiteral("MAINFORM_MNUEDITUNDO_CAP"), QStringLiteral("Rückgängig")),
                                      m_undoStack->undoText(), kKeysUndo));
    m_redoAction->setText(
        historyText(getLngText(QStringLiteral("MAINFORM_MNUEDITREDO_CAP"), QStringLiteral("Wiederherstellen")),
                    m_undoStack->redoText(), kKeysRedo));
}

void MainWindow::setSaveChangesQuestion(SaveChangesQuestion question)
{
    m_askSaveChanges = std::move(question);
}

bool MainWindow::isDrawingModified() const
{
    return !m_undoStack->isClean();
}

void MainWindow::recordStep(DrawingStepKind kind, const TreeDrawing& before)
{
    if (sameDrawingContent(before, m_drawing))
        return;
    auto restore = [this](const TreeDrawing& content, DrawingStepKind stepKind) { restoreContent(content, stepKind); };
    m_undoStack->push(new DrawingStep(kind, drawingContent(before), drawingContent(m_drawing), restore));
    contentChanged();
}

void MainWindow::restoreContent(const TreeDrawing& content, DrawingStepKind kind)
{
    // The line under construction was judged against the drawing as it was.
    discardLine();

    TreeDrawing restored = content;
    restored.zoom = m_drawing.zoom;
    restored.originX = m_drawing.originX;
    restored.originY = m_drawing.originY;
    restored.showNorthArrow = m_drawing.showNorthArrow;
    m_drawing = std::move(restored);

    if (kind == DrawingStepKind::TreeData) {
        // As after the tree data dialog: the picture at the drawing's own
        // scale, "Ganzer Bildschirm", sized for the data now in force.
        m_drawing.zoom = 1.0;
        m_fitZoomAction->setChecked(true);
        m_currentZoomEntry = m_fitZoomAction;
        rebuildPictureOrClear();
    } else {
        updatePixelCopies(m_drawing);
    }
    setRootToolEnabled(m_drawing.activeDamage == -1);
    contentChanged();
    paintScene();
}

void MainWindow::contentChanged()
{
    m_damagePreviewStale = true;
    updateLiveFigures();
    updatePointEntry();
    updateWindowTitle();
}

void MainWindow::resetHistory(bool modified)
{
    m_undoStack->clear();
    if (modified)
        m_undoStack->resetClean();
    contentChanged();
}

void MainWindow::markModifiedWithoutStep()
{
    m_undoStack->resetClean();
    updateWindowTitle();
}

void MainWindow::updateWindowTitle()
{
    if (m_picture.isNull() && m_fileName.isEmpty() && m_undoStack->isClean()) {
        setWindowTitle(applicationTitle());
        setWindowModified(false);
        return;
    }
    QString name = m_fileName.isEmpty()
                       ? getLngText(QStringLiteral("MAINFORM_UNTITLED_CAP"), QStringLiteral("Unbenannt"))
                       : QFileInfo(m_fileName).fileName();
    // "[*]" is where Qt puts the modified mark; a file name holding those
    // three characters shows them as they are.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - ") + applicationTitle());
    setWindowModified(isDrawingModified());
}

bool MainWindow::confirmDropChanges()
{
    if (!isDrawingModified())
        return true;
    resetPointer();
    const QString name = m_fileName.isEmpty()
                             ? getLngText(QStringLiteral("MAINFORM_UNTITLED_CAP"), QStringLiteral("Unbenannt"))
                             : QFileInfo(m_fileName).fileName();
    const QString text = getLngText(QStringLiteral("MSG_ASK_SAVE_CHANGES"),
                                    QStringLiteral("Die Zeichnung \"%s\" wurde geändert. Wollen Sie die Änderungen speichern?"))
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmDropChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
