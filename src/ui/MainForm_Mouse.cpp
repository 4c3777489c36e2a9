// MainWindow: the pointer on the picture, the keys, the line handles, the
// mode buttons and the picture's context menu. What an event means is
// decided by the pointer editor; this file turns Qt's events into its calls
// and shows the result (cursor, status bar, handle widgets, repaint, beep).

#include "MainForm.h"

#include "FramePanel.h"
#include "LineHandle.h"
#include "PictureWidget.h"

#include "report/ReportFigures.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace {

// Two decimals with the user's decimal separator, as the status bar shows
// metres.
QString twoDecimals(double value)
{
    // QString::number writes a point as the decimal sign in every locale, so the one replacement
    // below is enough: 3.14159 becomes "3.14" and, with a comma as the user's separator, "3,14".
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), userDecimalSeparator());
    return text;
}

}  // namespace

// Qt keeps override cursors on a stack. m_cursorOverridden records whether this method has an
// entry on it, so that there is at most one: Cross pushes it, a following Forbidden replaces it
// and Default pops it. Pushing a new cursor at each move would leave entries behind that one
// restore could not remove.
void MainWindow::applyCursor(CursorShape shape)
{
    if (shape == CursorShape::Default) {
        if (m_cursorOverridden) {
            QGuiApplication::restoreOverrideCursor();
            m_cursorOverridden = false;
        }
        return;
    }
    const QCursor cursor(shape == CursorShape::Cross ? Qt::CrossCursor : Qt::ForbiddenCursor);
    if (m_cursorOverridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_cursorOverridden = true;
    }
}

// An override cursor holds for the whole application, so commands call this before they open a
// dialog. The editor's own cursor is reset as well; otherwise the next applyCursor(editor.cursor)
// would bring the old shape back.
void MainWindow::resetPointer()
{
    editor.cursor = CursorShape::Default;
    applyCursor(editor.cursor);
}

bool MainWindow::pointerOverPicture() const
{
    if (bmp.isNull() || image->isHidden())
        return false;
    const PixelPoint p = editor.lastMousePoint;
    // The upper bounds are exclusive: in a picture 800 pixels wide, x may run from 0 to 799.
    return p.x >= 0 && p.y >= 0 && p.x < bmp.width() && p.y < bmp.height();
}

void MainWindow::showPointerPosition(const PointerEditor::MoveResult& moved)
{
    statusPanels[1]->setText(QStringLiteral("x: %1 y: %2").arg(moved.pixel.x).arg(moved.pixel.y));
    statusPanels[2]->setText(QStringLiteral("x: %1 m y: %2 m").arg(twoDecimals(moved.world.x), twoDecimals(moved.world.y)));
}

void MainWindow::imageMouseMove(QPoint pos, bool shift)
{
    if (bmp.isNull() || image->isHidden())
        return;
    // The editor's move runs first, as an argument, and its result fills the status bar. Only
    // after it does editor.cursor hold the shape for this position, so applyCursor has to follow.
    showPointerPosition(editor.mouseMove(m_drawing, m_settings, {pos.x(), pos.y()}, shift));
    applyCursor(editor.cursor);
}

// The position is not used: the press works from what the last move left in the editor. Anything
// that changes what lies under the pointer therefore has to reset the editor's state, as
// resizeScreenData does with the cursor.
void MainWindow::imageMouseDown(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || bmp.isNull())
        return;
    if (editor.mouseDown(m_drawing)) {
        syncLineHandles();
        draw16();
    }
    applyCursor(editor.cursor);
}

void MainWindow::imageMouseUp(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || bmp.isNull())
        return;
    // A release that completes nothing changes nothing on the screen. A failed cut does count as
    // completed: it beeps and then goes on to the same update of handles, root tool and picture as
    // a successful one.
    const PointerEditor::ReleaseResult result = editor.mouseUp(m_drawing, traceSink());
    if (!result.completed)
        return;
    if (result.cutFailed)
        QApplication::beep();
    syncLineHandles();
    setRootToolEnabled(result.rootToolEnabled);
    draw16();
}

void MainWindow::imageMouseLeave()
{
    const QScreen* screen = this->screen();
    // Without a screen, 1 << 20 (1048576) pixels in each direction stands in, far more than a
    // picture position reaches.
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    editor.mouseLeave(screenSize.width(), screenSize.height());
    applyCursor(editor.cursor);
    draw16();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key sends repeated presses; only the first one changes the constraint.
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        // The constraint takes effect at once - but only while the pointer is
        // over the picture; elsewhere there is no pending segment to hold.
        if (pointerOverPicture()) {
            showPointerPosition(editor.shiftPressed(m_drawing, m_settings));
            applyCursor(editor.cursor);
        }
    } else if (event->key() == Qt::Key_Escape) {
        if (editor.escape()) {
            syncLineHandles();
            draw16();
        }
    }
    // The base class gets the event in every case, also after Shift or Escape was handled here.
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat() && !bmp.isNull() && !image->isHidden()) {
        // Judge the pointer's real position again, now without the constraint.
        const QPoint pos = image->mapFromGlobal(QCursor::pos());
        if (image->rect().contains(pos))
            imageMouseMove(pos, false);
    }
    QMainWindow::keyReleaseEvent(event);
}

void MainWindow::cleanUpLineHandles()
{
    editor.cleanUpLineHandles();
    syncLineHandles();
}

// editor.lineHandles is the master list and the widgets follow it, so this has to run after each
// editor call that may add, remove or move handles. Surplus widgets go first, missing ones are
// made next, and then all are placed. Calling it with nothing changed does no harm.
void MainWindow::syncLineHandles()
{
    const std::size_t count = editor.lineHandles.size();
    while (handleWidgets.size() > count) {
        // Deleted later: the handle may be the one whose event runs now.
        LineHandle* handle = handleWidgets.back();
        handleWidgets.pop_back();
        handle->hide();
        handle->deleteLater();
    }
    while (handleWidgets.size() < count) {
        // The index is the handle's place in both lists, and the handle's signals bring it back.
        // Widgets are removed only from the end, so the indices of the remaining ones stay right.
        const int index = static_cast<int>(handleWidgets.size());
        auto* handle = new LineHandle(index, editor.handlesDraggable(), panelImage);
        connect(handle, &LineHandle::handlePressed, this, &MainWindow::handlePressed);
        connect(handle, &LineHandle::handleMoved, this, &MainWindow::handleMoved);
        connect(handle, &LineHandle::handleReleased, this, &MainWindow::handleReleased);
        handleWidgets.push_back(handle);
        // A child made after its parent was shown stays hidden until it is shown itself.
        handle->show();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PixelPoint topLeft = editor.lineHandles[i];
        // The editor counts from the picture's corner, but the widget is a child of the panel,
        // whose frame comes first. A handle at (0, 0) therefore sits at (borderWidth,
        // borderWidth).
        handleWidgets[i]->move(topLeft.x + FramePanel::borderWidth, topLeft.y + FramePanel::borderWidth);
        handleWidgets[i]->raise();
    }
}

void MainWindow::handlePressed(int, bool leftButton)
{
    editor.handleMouseDown(leftButton);
}

void MainWindow::handleMoved(int index, QPoint posInHandle)
{
    // The position is relative to the handle, not to the picture. The picture's size goes along as
    // the range for the move, and on false nothing is redrawn.
    if (!editor.handleMouseMove(index, {posInHandle.x(), posInHandle.y()}, bmp.width(), bmp.height()))
        return;
    syncLineHandles();
    QApplication::beep();
    draw16();
}

void MainWindow::handleReleased(int)
{
    editor.handleMouseUp();
}

void MainWindow::setRootToolEnabled(bool enabled)
{
    tbRoot->setEnabled(enabled);
    // A root zone cannot be edited once damage areas depend on it.
    if (!enabled && tbRoot->isChecked()) {
        // Checking a button in code does not count as a click, so the handler is called by hand.
        // Without it the button would show one mode and the editor would stay in the other.
        tbEdit->setChecked(true);
        tbEditClick();
    }
}

void MainWindow::tbEditClick()
{
    // The handles are synchronised after the mode is set, because the change of mode may alter the
    // editor's list of them. The two methods below keep the same order.
    editor.setMode(EditMode::None);
    syncLineHandles();
    draw16();
}

void MainWindow::tbRootClick()
{
    editor.setMode(EditMode::RootZone);
    syncLineHandles();
    draw16();
}

void MainWindow::tbDamageClick()
{
    editor.setMode(EditMode::Damage);
    syncLineHandles();
    draw16();
}

void MainWindow::showContextMenu(QPoint globalPos)
{
    if (bmp.isNull())
        return;
    pmDamage->popup(globalPos);
}

// Sets the entries when the menu opens. The two delete commands test the same condition again, so
// they do nothing if they are reached another way or the state has changed since.
void MainWindow::pmDamagePopup()
{
    const bool enabled = damageMenuEnabled(editor.editMode, m_drawing);
    mnuDamageDeleteActive->setEnabled(enabled);
    mnuDamageDeleteAll->setEnabled(enabled);
}

void MainWindow::mnuDamageDeleteActiveClick()
{
    if (!damageMenuEnabled(editor.editMode, m_drawing))
        return;
    // The editor's return value tells whether the root tool may be used again after the deletion,
    // and it goes straight to the button.
    setRootToolEnabled(editor.deleteLastDamageArea(m_drawing));
    draw16();
}

void MainWindow::mnuDamageDeleteAllClick()
{
    if (!damageMenuEnabled(editor.editMode, m_drawing))
        return;
    setRootToolEnabled(editor.deleteAllDamageAreas(m_drawing));
    draw16();
}
