// TmainForm: the pointer on the picture, the keys, the line handles, the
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
QString TwoDecimals(double value)
{
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), UserDecimalSeparator());
    return text;
}

}  // namespace

void TmainForm::ApplyCursor(TCursorShape shape)
{
    if (shape == TCursorShape::Default) {
        if (cursorOverridden) {
            QGuiApplication::restoreOverrideCursor();
            cursorOverridden = false;
        }
        return;
    }
    const QCursor cursor(shape == TCursorShape::Cross ? Qt::CrossCursor : Qt::ForbiddenCursor);
    if (cursorOverridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        cursorOverridden = true;
    }
}

void TmainForm::ResetPointer()
{
    editor.Cursor = TCursorShape::Default;
    ApplyCursor(editor.Cursor);
}

bool TmainForm::PointerOverPicture() const
{
    if (bmp.isNull() || Image->isHidden())
        return false;
    const TPoint p = editor.lastMousePoint;
    return p.X >= 0 && p.Y >= 0 && p.X < bmp.width() && p.Y < bmp.height();
}

void TmainForm::ShowPointerPosition(const TPointerEditor::TMoveResult& moved)
{
    statusPanels[1]->setText(QStringLiteral("x: %1 y: %2").arg(moved.Pixel.X).arg(moved.Pixel.Y));
    statusPanels[2]->setText(QStringLiteral("x: %1 m y: %2 m").arg(TwoDecimals(moved.World.X), TwoDecimals(moved.World.Y)));
}

void TmainForm::ImageMouseMove(QPoint pos, bool shift)
{
    if (bmp.isNull() || Image->isHidden())
        return;
    ShowPointerPosition(editor.MouseMove(drawing, settings, {pos.x(), pos.y()}, shift));
    ApplyCursor(editor.Cursor);
}

void TmainForm::ImageMouseDown(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || bmp.isNull())
        return;
    if (editor.MouseDown(drawing)) {
        SyncLineHandles();
        Draw16();
    }
    ApplyCursor(editor.Cursor);
}

void TmainForm::ImageMouseUp(QPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || bmp.isNull())
        return;
    const TPointerEditor::TReleaseResult result = editor.MouseUp(drawing, TraceSink());
    if (!result.Completed)
        return;
    if (result.CutFailed)
        QApplication::beep();
    SyncLineHandles();
    SetRootToolEnabled(result.RootToolEnabled);
    Draw16();
}

void TmainForm::ImageMouseLeave()
{
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    editor.MouseLeave(screenSize.width(), screenSize.height());
    ApplyCursor(editor.Cursor);
    Draw16();
}

void TmainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        // The constraint takes effect at once - but only while the pointer is
        // over the picture; elsewhere there is no pending segment to hold.
        if (PointerOverPicture()) {
            ShowPointerPosition(editor.ShiftPressed(drawing, settings));
            ApplyCursor(editor.Cursor);
        }
    } else if (event->key() == Qt::Key_Escape) {
        if (editor.Escape()) {
            SyncLineHandles();
            Draw16();
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TmainForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat() && !bmp.isNull() && !Image->isHidden()) {
        // Judge the pointer's real position again, now without the constraint.
        const QPoint pos = Image->mapFromGlobal(QCursor::pos());
        if (Image->rect().contains(pos))
            ImageMouseMove(pos, false);
    }
    QMainWindow::keyReleaseEvent(event);
}

void TmainForm::CleanUpLineHandles()
{
    editor.CleanUpLineHandles();
    SyncLineHandles();
}

void TmainForm::SyncLineHandles()
{
    const std::size_t count = editor.LineHandles.size();
    while (handleWidgets.size() > count) {
        // Deleted later: the handle may be the one whose event runs now.
        TLineHandle* handle = handleWidgets.back();
        handleWidgets.pop_back();
        handle->hide();
        handle->deleteLater();
    }
    while (handleWidgets.size() < count) {
        const int index = static_cast<int>(handleWidgets.size());
        auto* handle = new TLineHandle(index, editor.HandlesDraggable(), panelImage);
        connect(handle, &TLineHandle::handlePressed, this, &TmainForm::HandlePressed);
        connect(handle, &TLineHandle::handleMoved, this, &TmainForm::HandleMoved);
        connect(handle, &TLineHandle::handleReleased, this, &TmainForm::HandleReleased);
        handleWidgets.push_back(handle);
        handle->show();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TPoint topLeft = editor.LineHandles[i];
        handleWidgets[i]->move(topLeft.X + TFramePanel::BorderWidth, topLeft.Y + TFramePanel::BorderWidth);
        handleWidgets[i]->raise();
    }
}

void TmainForm::HandlePressed(int, bool leftButton)
{
    editor.HandleMouseDown(leftButton);
}

void TmainForm::HandleMoved(int index, QPoint posInHandle)
{
    if (!editor.HandleMouseMove(index, {posInHandle.x(), posInHandle.y()}, bmp.width(), bmp.height()))
        return;
    SyncLineHandles();
    QApplication::beep();
    Draw16();
}

void TmainForm::HandleReleased(int)
{
    editor.HandleMouseUp();
}

void TmainForm::SetRootToolEnabled(bool enabled)
{
    tbRoot->setEnabled(enabled);
    // A root zone cannot be edited once damage areas depend on it.
    if (!enabled && tbRoot->isChecked()) {
        tbEdit->setChecked(true);
        tbEditClick();
    }
}

void TmainForm::tbEditClick()
{
    editor.SetMode(emNone);
    SyncLineHandles();
    Draw16();
}

void TmainForm::tbRootClick()
{
    editor.SetMode(emRootZone);
    SyncLineHandles();
    Draw16();
}

void TmainForm::tbDamageClick()
{
    editor.SetMode(emDamage);
    SyncLineHandles();
    Draw16();
}

void TmainForm::ShowContextMenu(QPoint globalPos)
{
    if (bmp.isNull())
        return;
    pmDamage->popup(globalPos);
}

void TmainForm::pmDamagePopup()
{
    const bool enabled = DamageMenuEnabled(editor.EditMode, drawing);
    mnuDamageDeleteActive->setEnabled(enabled);
    mnuDamageDeleteAll->setEnabled(enabled);
}

void TmainForm::mnuDamageDeleteActiveClick()
{
    if (!DamageMenuEnabled(editor.EditMode, drawing))
        return;
    SetRootToolEnabled(editor.DeleteLastDamageArea(drawing));
    Draw16();
}

void TmainForm::mnuDamageDeleteAllClick()
{
    if (!DamageMenuEnabled(editor.EditMode, drawing))
        return;
    SetRootToolEnabled(editor.DeleteAllDamageAreas(drawing));
    Draw16();
}
