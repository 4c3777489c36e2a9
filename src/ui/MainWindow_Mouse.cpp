// MainWindow: the pointer on the picture, the keys, the line handles, the
// mode buttons and the picture's context menu. What an event means is
// decided by the edit tools (m_editor); this file turns Qt's events into
// their calls, with world points from the picture's mapping, and shows the
// result (cursor, status bar, handle widgets, overlay, beep). A line the
// tools complete goes to the document as it is; only that and the deletion
// of damage areas change the scene; everything else here changes the
// overlay alone.

#include "MainWindow.h"

#include "FramePanel.h"
#include "LineHandle.h"
#include "PictureWidget.h"

#include "document/Document.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "report/ReportFigures.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>

namespace {

// Two decimals with the user's decimal separator, as the status bar shows
// metres.
QString twoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), userDecimalSeparator());
    return text;
}

}  // namespace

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

void MainWindow::resetPointer()
{
    m_editor.cursor = CursorShape::Default;
    applyCursor(m_editor.cursor);
}

bool MainWindow::pointerOverPicture() const
{
    if (m_picture.isNull() || m_pictureWidget->isHidden())
        return false;
    const PixelPoint p = m_editor.lastMousePoint;
    return p.x >= 0 && p.y >= 0 && p.x < m_picture.width() && p.y < m_picture.height();
}

void MainWindow::showRefusal(const QString& reason)
{
    if (m_refusalLabel->text() == reason)
        return;
    m_refusalLabel->setText(reason);
    m_refusalLabel->setVisible(!reason.isEmpty());
}

void MainWindow::showPointerPosition(const PointerEditor::MoveResult& moved)
{
    showRefusal(pointRefusalMessage(moved.refusal));
    m_pixelPositionLabel->setText(QStringLiteral("x: %1 y: %2").arg(moved.pixel.x).arg(moved.pixel.y));
    m_metrePositionLabel->setText(QStringLiteral("x: %1 m y: %2 m").arg(twoDecimals(moved.world.x), twoDecimals(moved.world.y)));
}

void MainWindow::pictureMouseMoved(QPoint pos, bool shift)
{
    if (m_picture.isNull() || m_pictureWidget->isHidden())
        return;
    const PointF world = screenToWorld(pictureMapping(), PixelPoint{pos.x(), pos.y()});
    const PointerEditor::MoveResult moved = m_editor.mouseMove(drawing(), m_settings, world, shift);
    showPointerPosition(moved);
    applyCursor(moved.cursor);
    updateOverlay();
    showLiveFigures();
}

void MainWindow::picturePressed(QPoint pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_picture.isNull())
        return;
    if (m_editor.mouseDown(drawing(), {pos.x(), pos.y()}))
        syncLineHandles();
    applyCursor(m_editor.cursor);
}

void MainWindow::pictureReleased(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || m_picture.isNull())
        return;
    if (const std::optional<CompletedLine> line = m_editor.mouseUp(drawing()))
        carryOutLine(*line);
}

void MainWindow::pointerLeftPicture()
{
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    m_editor.mouseLeave(screenSize.width(), screenSize.height());
    showRefusal(pointRefusalMessage(m_editor.refusal));
    applyCursor(m_editor.cursor);
    updateOverlay();
    showLiveFigures();
}

void MainWindow::followPointerAfterScroll()
{
    m_pointerFollowPending = false;
    if (!pointerOverPicture())
        return;
    const QPoint global = QCursor::pos();
    const QPoint pos = m_pictureWidget->mapFromGlobal(global);
    const QWidget* viewport = m_pictureScrollArea->viewport();
    if (m_pictureWidget->rect().contains(pos) && viewport->rect().contains(viewport->mapFromGlobal(global)))
        pictureMouseMoved(pos, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    else
        pointerLeftPicture();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        // The constraint takes effect at once - but only while the pointer is
        // over the picture; elsewhere there is no pending segment to hold.
        if (pointerOverPicture()) {
            const PointerEditor::MoveResult moved = m_editor.shiftPressed(drawing(), m_settings);
            showPointerPosition(moved);
            applyCursor(moved.cursor);
            updateOverlay();
            showLiveFigures();
        }
    } else if (event->key() == Qt::Key_Escape) {
        if (m_editor.escape()) {
            syncLineHandles();
            showLiveFigures();
        }
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_picture.isNull()) {
        // The keyboard's way to end a line whose last vertex lies outside
        // the root zone, as a click there does.
        if (const std::optional<CompletedLine> line = m_editor.completeLine(drawing())) {
            carryOutLine(*line);
            showLiveFigures();
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat() && !m_picture.isNull() && !m_pictureWidget->isHidden()) {
        // Judge the pointer's real position again, now without the constraint.
        const QPoint pos = m_pictureWidget->mapFromGlobal(QCursor::pos());
        if (m_pictureWidget->rect().contains(pos))
            pictureMouseMoved(pos, false);
    }
    QMainWindow::keyReleaseEvent(event);
}

void MainWindow::discardLine()
{
    m_editor.discardLine();
    syncLineHandles();
    showLiveFigures();
}

void MainWindow::syncLineHandles()
{
    const std::size_t count = m_editor.lineHandles.size();
    while (m_handleWidgets.size() > count) {
        // Deleted later: the handle may be the one whose event runs now.
        LineHandle* handle = m_handleWidgets.back();
        m_handleWidgets.pop_back();
        handle->hide();
        handle->deleteLater();
    }
    while (m_handleWidgets.size() < count) {
        const int index = static_cast<int>(m_handleWidgets.size());
        auto* handle = new LineHandle(index, m_editor.handlesDraggable(), m_picturePanel);
        connect(handle, &LineHandle::handlePressed, this, &MainWindow::handlePressed);
        connect(handle, &LineHandle::handleMoved, this, &MainWindow::handleMoved);
        connect(handle, &LineHandle::handleReleased, this, &MainWindow::handleReleased);
        m_handleWidgets.push_back(handle);
        handle->show();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PixelPoint topLeft = m_editor.lineHandles[i];
        m_handleWidgets[i]->move(topLeft.x + FramePanel::borderWidth, topLeft.y + FramePanel::borderWidth);
        m_handleWidgets[i]->raise();
    }
    updateOverlay();
}

void MainWindow::handlePressed(int, bool leftButton)
{
    m_editor.handleMouseDown(leftButton);
}

void MainWindow::handleMoved(int index, QPoint posInHandle)
{
    if (!m_editor.handleMouseMove(index, {posInHandle.x(), posInHandle.y()}, m_picture.width(), m_picture.height()))
        return;
    syncLineHandles();
    QApplication::beep();
}

void MainWindow::handleReleased(int)
{
    m_editor.handleMouseUp();
}

void MainWindow::setRootToolEnabled(bool enabled)
{
    m_rootZoneAction->setEnabled(enabled);
    m_keepAreaAction->setEnabled(enabled);
    // A root zone cannot be edited once damage areas depend on it.
    if (!enabled && m_rootZoneAction->isChecked()) {
        setEditMode(EditMode::None);
    }
}

void MainWindow::setEditMode(EditMode mode)
{
    QAction* const button = mode == EditMode::RootZone ? m_rootZoneAction
                            : mode == EditMode::Damage ? m_damageAction
                                                       : m_noEditAction;
    button->setChecked(true);
    m_editor.setMode(mode);
    showRefusal(QString());
    syncLineHandles();
    updatePointEntry();
    showLiveFigures();
}

void MainWindow::showContextMenu(QPoint globalPos)
{
    if (m_picture.isNull())
        return;
    // The damage area under the pointer, the last drawn first.
    m_contextDamageArea = -1;
    const QPoint pos = m_pictureWidget->mapFromGlobal(globalPos);
    const PointF world = screenToWorld(pictureMapping(), PixelPoint{pos.x(), pos.y()});
    for (int k = static_cast<int>(drawing().damageAreas.size()) - 1; k >= 0; --k)
        if (pointInPolygon(world, drawing().damageAreas[static_cast<std::size_t>(k)])) {
            m_contextDamageArea = k;
            break;
        }
    m_damageMenu->popup(globalPos);
}

void MainWindow::updateDamageMenu()
{
    const bool enabled = damageMenuEnabled(m_editor.editMode, drawing());
    m_deleteLastDamageAction->setEnabled(enabled);
    m_deleteAllDamageAction->setEnabled(enabled);
    m_hardSurfacingAction->setEnabled(m_contextDamageArea >= 0);
    m_hardSurfacingAction->setChecked(m_contextDamageArea >= 0
                                      && damageKindOf(drawing(), static_cast<std::size_t>(m_contextDamageArea))
                                             == DamageKind::NewHardSurfacing);
}

void MainWindow::deleteLastDamageArea()
{
    if (damageMenuEnabled(m_editor.editMode, drawing()))
        m_document.deleteLastDamageArea();
}

void MainWindow::deleteAllDamageAreas()
{
    if (damageMenuEnabled(m_editor.editMode, drawing()))
        m_document.deleteAllDamageAreas();
}
