#pragma once
// FramePanel: the white frame around the picture - white fill, a black
// border of borderWidth pixels, square corners and a soft shadow reaching
// shadowOffset pixels to the right and below. The picture sits inside the
// border at (borderWidth, borderWidth); the panel is the picture's size plus
// shadowOffset plus twice borderWidth each way.

#include <QWidget>

class FramePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int borderWidth = 1;
    static constexpr int shadowOffset = 10;

    explicit FramePanel(QWidget* parent = nullptr);

    // Panel size around a picture of the given size.
    static QSize sizeAround(QSize picture);

protected:
    void paintEvent(QPaintEvent* event) override;
};
