#include "ColorSquare.h"

#include <QPainter>

ColorSquare::ColorSquare(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ColorSquare::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize ColorSquare::sizeHint() const
{
    return {side, side};
}

void ColorSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour with a dark outline, so that white and the dialog's own
    // grey show as squares too; the focus shows as a second, inner outline.
    painter.fillRect(rect(), m_color);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
