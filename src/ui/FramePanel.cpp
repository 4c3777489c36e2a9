#include "FramePanel.h"

#include <QPainter>

FramePanel::FramePanel(QWidget* parent) : QWidget(parent)
{
}

QSize FramePanel::sizeAround(QSize picture)
{
    const int extra = shadowOffset + 2 * borderWidth;
    return {picture.width() + extra, picture.height() + extra};
}

void FramePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame(0, 0, width() - shadowOffset, height() - shadowOffset);
    if (frame.width() <= 0 || frame.height() <= 0)
        return;

    // The shadow: the frame's rectangle moved by the offset, in layers that
    // reach 2, 4, ... shadowOffset pixels beyond the frame, so it is darkest
    // next to the frame and fades towards its outer edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 36));
    for (int reach = 2; reach <= shadowOffset; reach += 2)
        painter.drawRect(frame.adjusted(shadowOffset, shadowOffset, reach, reach));

    // White fill with the black border on its outermost pixels.
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(frame).adjusted(0.5 * borderWidth, 0.5 * borderWidth,
                                            -0.5 * borderWidth, -0.5 * borderWidth));
}
