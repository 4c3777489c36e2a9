#pragma once
// PictureWidget: shows the main window's picture one to one, with the
// overlay of the line under construction and the pointer painted over it,
// and forwards the pointer to the window.
//
// The picture (the scene without the overlay) belongs to the window, which
// repaints it only when the drawing, the zoom or the settings change and
// then calls update(). The overlay is handed in with setOverlay, which
// repaints only the rectangles where the old or the new overlay lies; a
// paint copies the part being shown and paints the overlay on the copy, so
// the picture itself never holds it.

#include "view/SceneOverlay.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(const QImage& picture, QWidget* parent = nullptr);

    // Takes the picture's size (the picture itself may still be empty).
    void fitToPicture();

    // The overlay to show from now on. Repaints what changed; nothing when
    // nothing did.
    void setOverlay(const SceneOverlay& overlay);
    const SceneOverlay& overlay() const { return m_overlay; }

    // The picture as shown: a copy with the overlay painted over it.
    QImage composedPicture() const;

signals:
    // Positions are picture pixels.
    void mouseMoved(QPoint pos, Qt::KeyboardModifiers modifiers);
    void mousePressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseReleased(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseLeft();
    void contextMenuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const QImage& m_picture;
    SceneOverlay m_overlay;
    QRegion m_lineRegion;      // where the handle polyline of m_overlay lies
    QRegion m_pointerRegion;   // where its pending segment and cross lie
};
