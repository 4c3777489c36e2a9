#include "LineHandle.h"

#include "editing/PointerEditor.h"

#include <QMouseEvent>
#include <QPainter>

TLineHandle::TLineHandle(int index, bool draggable, QWidget* parent)
    : QWidget(parent), index(index), draggable(draggable)
{
    setObjectName(QStringLiteral("LineHandle_%1").arg(index + 1));
    setFixedSize(TPointerEditor::HandleSize, TPointerEditor::HandleSize);
    setAttribute(Qt::WA_TransparentForMouseEvents, !draggable);
    if (draggable)
        setCursor(Qt::SizeAllCursor);
}

void TLineHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TLineHandle::mousePressEvent(QMouseEvent* event)
{
    emit handlePressed(index, event->button() == Qt::LeftButton);
}

void TLineHandle::mouseMoveEvent(QMouseEvent* event)
{
    emit handleMoved(index, event->position().toPoint());
}

void TLineHandle::mouseReleaseEvent(QMouseEvent*)
{
    emit handleReleased(index);
}
