#include "LineHandle.h"

#include "editing/PointerEditor.h"

#include <QMouseEvent>
#include <QPainter>

LineHandle::LineHandle(int index, bool draggable, QWidget* parent)
    : QWidget(parent), m_index(index), m_draggable(draggable)
{
    setObjectName(QStringLiteral("LineHandle_%1").arg(index + 1));
    setFixedSize(ToolState::handleSize, ToolState::handleSize);
    setAttribute(Qt::WA_TransparentForMouseEvents, !draggable);
    if (draggable)
        setCursor(Qt::SizeAllCursor);
}

void LineHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel pen paints one pixel beyond the rectangle's width and height, so without the -1
    // the right and bottom borders would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LineHandle::mousePressEvent(QMouseEvent* event)
{
    emit handlePressed(m_index, event->button() == Qt::LeftButton);
}

void LineHandle::mouseMoveEvent(QMouseEvent* event)
{
    emit handleMoved(m_index, event->position().toPoint());
}

void LineHandle::mouseReleaseEvent(QMouseEvent*)
{
    emit handleReleased(m_index);
}
