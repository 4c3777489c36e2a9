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
    m_pointerRegion = overlayPointerRegion(m_overlay);
}

void PictureWidget::fitToPicture()
{
    setFixedSize(m_picture.size().expandedTo(QSize(0, 0)));
}

void PictureWidget::setOverlay(const SceneOverlay& overlay)
{
    if (overlay == m_overlay)
        return;
    QRegion changed;
    if (overlay.handleCentres != m_overlay.handleCentres) {
        const QRegion lineRegion = overlayLineRegion(overlay);
        changed += m_lineRegion;
        changed += lineRegion;
        m_lineRegion = lineRegion;
    }
    const QRegion pointerRegion = overlayPointerRegion(overlay);
    if (pointerRegion != m_pointerRegion || overlay.lastMouseValid != m_overlay.lastMouseValid) {
        changed += m_pointerRegion;
        changed += pointerRegion;
        m_pointerRegion = pointerRegion;
    }
    m_overlay = overlay;
    changed &= rect();
    if (!changed.isEmpty())
        update(changed);
}

QImage PictureWidget::composedPicture() const
{
    QImage composed = m_picture.copy();
    if (!composed.isNull())
        paintOverlay(composed, PixelPoint{0, 0}, m_overlay);
    return composed;
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRegion overlayRegion = m_lineRegion + m_pointerRegion;
    for (const QRect& dirty : event->region()) {
        const QRect shown = dirty & m_picture.rect();
        if (shown.isEmpty())
            continue;
        if (!overlayRegion.intersects(shown)) {
            painter.drawImage(shown.topLeft(), m_picture, shown);
            continue;
        }
        QImage part = m_picture.copy(shown);
        paintOverlay(part, PixelPoint{shown.x(), shown.y()}, m_overlay);
        painter.drawImage(shown.topLeft(), part);
    }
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
