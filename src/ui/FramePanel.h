#pragma once
// FramePanel: the white frame around the picture - white fill, a black
// border of BorderWidth pixels, square corners and a soft shadow reaching
// ShadowOffset pixels to the right and below. The picture sits inside the
// border at (BorderWidth, BorderWidth); the panel is the picture's size plus
// ShadowOffset plus twice BorderWidth each way.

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
