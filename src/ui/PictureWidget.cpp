#include "PictureWidget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

PictureWidget::PictureWidget(const QImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void PictureWidget::fitToPicture()
{
    setFixedSize(m_picture.size().expandedTo(QSize(0, 0)));
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint(), event->modifiers());
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

void PictureWidget::leaveEvent(QEvent*)
{
    emit mouseLeft();
}

void PictureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuRequested(event->globalPos());
}
