#include "LineHandle.h"

#include "editing/PointerEditor.h"

#include <QMouseEvent>
#include <QPainter>

TLineHandle::TLineHandle(int index, bool draggable, QWidget* parent)
    : QWidget(parent), m_index(index), m_draggable(draggable)
{
    setObjectName(QStringLiteral("LineHandle_%1").arg(index + 1));
    setFixedSize(TPointerEditor::handleSize, TPointerEditor::handleSize);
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
    emit handlePressed(m_index, event->button() == Qt::LeftButton);
}

void TLineHandle::mouseMoveEvent(QMouseEvent* event)
{
    emit handleMoved(m_index, event->position().toPoint());
}

void TLineHandle::mouseReleaseEvent(QMouseEvent*)
{
    emit handleReleased(m_index);
}
