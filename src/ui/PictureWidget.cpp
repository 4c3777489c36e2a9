#include "PictureWidget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TPictureWidget::TPictureWidget(const QImage& picture, QWidget* parent)
    : QWidget(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("Image"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TPictureWidget::fitToPicture()
{
    setFixedSize(m_picture.size().expandedTo(QSize(0, 0)));
}

void TPictureWidget::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void TPictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint(), event->modifiers());
}

void TPictureWidget::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void TPictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->position().toPoint(), event->button(), event->modifiers());
}

void TPictureWidget::leaveEvent(QEvent*)
{
    emit mouseLeft();
}

void TPictureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuRequested(event->globalPos());
}
