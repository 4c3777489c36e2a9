#pragma once
// ColorSquare: a small square that shows a colour as its fill and works as a
// button - a left click (or Space while it has the focus) emits clicked().
// Other mouse buttons do nothing.

#include <QAbstractButton>
#include <QColor>

class ColorSquare : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 22;

    explicit ColorSquare(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
};
