#pragma once
// ZoomController: the View menu's zoom levels, zoom in and out (Ctrl++,
// Ctrl+-, Ctrl+0) and the wheel over the picture.
//
// Contract: it owns the zoom entries (a checked one of 50 % .. 400 %, 1.0
// being "Ganzer Bildschirm"), the zoom in and out items with their keys,
// the entry in effect and the part of a wheel turn not yet spent on a
// step. A level is asked of the host (setZoom, which rebuilds the picture
// and may refuse it: the entry in effect stays checked then); after a zoom
// about a point it places and scrolls the picture panel in the window's
// scroll area so that the world point there stays where it was. It reads
// the picture's mapping from the host and changes no drawing itself.

#include <QImage>
#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QScrollArea;
class QWheelEvent;
class QWidget;

class ZoomController : public QObject {
    Q_OBJECT
public:
    // The widgets it scrolls and places: the scroll area, the content it
    // scrolls, the framed panel inside that and the picture widget in it.
    struct View {
        QScrollArea* scrollArea = nullptr;
        QWidget* scrollContent = nullptr;
        QWidget* panel = nullptr;
        QWidget* picture = nullptr;
        int panelOffset = 0;   // the panel's place in the content where no zoom has moved it, pixels
    };
    // The picture's mapping: pixel = origin + metres * 100 * zoom / pixelSize
    // (y downwards on the picture, up in the world).
    struct Mapping {
        double zoom = 1.0;
        double pixelSize = 1.0;   // centimetres per picture pixel at zoom 1
        double originX = 0.0;     // the trunk's centre on the picture, pixels
        double originY = 0.0;
    };
    struct Host {
        std::function<Mapping()> mapping;
        // Rebuilds and repaints the picture at factor; false when the
        // picture is refused (the zoom then stays as it was).
        std::function<bool(double factor)> setZoom;
    };

    // Adds the items to viewMenu (which the window enables while a drawing
    // exists); picture is the window's picture, null while there is none.
    ZoomController(QWidget* window, QMenu* viewMenu, const QImage& picture, View view, Host host);

    // "Ganzer Bildschirm" checked and in effect, without a new picture (a
    // drawing was loaded or its tree data replaced).
    void resetToFit();
    // A wheel event over the scroll area's viewport; true when it was
    // used (Ctrl zooms, Shift scrolls sideways), false to let it scroll.
    bool wheel(QWheelEvent* event);
    void localize();

private:
    QAction* addEntry(double factor, const char* objectName);
    void buildKeys(QWidget* window);
    // A zoom entry: sets the zoom; a refused picture keeps the previous
    // zoom, its entry and the picture.
    void applyZoom(QAction* entry, double factor);
    // Steps through the zoom entries (+1 in, -1 out) keeping the world
    // point under viewportPos (a point of the scroll area's viewport) in
    // place.
    void stepZoom(int steps, QPoint viewportPos);
    void zoomKeepingPoint(QAction* entry, double factor, QPoint viewportPos);
    bool pictureShown() const;

    QMenu* m_viewMenu;
    const QImage& m_picture;
    View m_view;
    Host m_host;
    QActionGroup* m_zoomGroup = nullptr;
    QAction* m_fitZoomAction = nullptr;      // "Ganzer Bildschirm", zoom 1.0
    QAction* m_currentZoomEntry = nullptr;
    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    int m_wheelRemainder = 0;                // Ctrl+wheel angle not yet spent on a step, eighths of a degree
};
