#pragma once
// The start-up splash: the splash picture on a white background shading to
// a warm grey, a grey border, and a few text lines (product, version,
// copyright) from 40, 40. It shows for a while and closes itself; a click
// closes it at once. It never takes the keyboard and is not modal, so the
// main window takes input while it shows.

#include <QImage>
#include <QSplashScreen>
#include <QStringList>

class SplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 2000;

    // The splash for picture (a null image gives the minimum size and no
    // picture) and the text lines, not yet shown.
    SplashScreen(const QImage& picture, const QStringList& lines);

    // Shows a splash with the picture from picturePath (none when the file
    // is missing or unreadable) that closes and deletes itself after
    // timeoutMs.
    static SplashScreen* showFor(const QString& picturePath, const QStringList& lines, int timeoutMs = kTimeoutMs);

    // The splash's face: max(h + 64, 144) pixels high and max(w + 64, 224)
    // wide for a w x h picture, the picture centred.
    static QImage compose(const QImage& picture, const QStringList& lines);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
