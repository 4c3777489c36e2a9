#pragma once
// LineHandle: the 7 x 7 square marking one vertex of the line under
// construction - white fill with a 1-pixel black border. It lives on the
// frame panel above the picture. A draggable handle reports press, move and
// release to the window; a fixed one lets every pointer event through to the
// picture below it.

#include <QPoint>
#include <QWidget>

class LineHandle : public QWidget {
    Q_OBJECT
public:
    LineHandle(int index, bool draggable, QWidget* parent);

    int index() const { return m_index; }
    bool draggable() const { return m_draggable; }

signals:
    // Positions are relative to the handle's top-left corner.
    void handlePressed(int index, bool leftButton);
    void handleMoved(int index, QPoint posInHandle);
    void handleReleased(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    bool m_draggable;
};
