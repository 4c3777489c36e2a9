#pragma once
// PictureWidget: shows the main window's picture bitmap one to one and
// forwards the pointer to the window. It paints nothing of its own and keeps
// no copy of the picture: the window repaints the bitmap and calls update().

#include <QImage>
#include <QPoint>
#include <QWidget>

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(const QImage& picture, QWidget* parent = nullptr);

    // Takes the picture's size (the picture itself may still be empty).
    void fitToPicture();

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
};
