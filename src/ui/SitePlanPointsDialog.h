#pragma once
// SitePlanPointsDialog: the whole site plan in a dialog of its own, on which the
// user clicks one or two points - the trunk's centre, two points a known
// distance apart, two points along a line of known direction. The picture of
// the drawing shows only the plan around the tree; here the whole page is
// at hand.
//
// The plan is shown fitted to the dialog and can be enlarged two, four and
// eight times (at most 16 megapixels of it) and scrolled: the buttons zoom
// about the middle of the view, Ctrl+wheel about the pointer. Clicked points are
// marked and numbered; a click after the last point starts over. OK is
// available once all points are set. Beside the prompt the plan's scale is
// named, and an arrow shows where the drawing's north lies on the plan as it
// is placed now. A plan that cannot be rendered is not shown blank: the
// dialog names the problem in its place.

#include "geometry/GeometryTypes.h"

#include <QDialog>
#include <QImage>
#include <QTransform>

#include <vector>

class SitePlanSource;
class QLabel;
class QPushButton;
class QScrollArea;
class SitePlanPageView;
class NorthIndicator;

class SitePlanPointsDialog : public QDialog {
    Q_OBJECT
public:
    SitePlanPointsDialog(SitePlanSource& source, int pointCount, QWidget* parent = nullptr);
    ~SitePlanPointsDialog() override;

    // The window title and the prompt above the plan.
    void setTexts(const QString& title, const QString& prompt);
    // The plan's scale as the user reads it ("1:200"), and the drawing's
    // north on the plan in degrees clockwise from the plan's top; no arrow
    // for a direction that is not a finite number.
    void setInfo(const QString& scale, double northOnPlan);
    // The points clicked so far, plan units.
    const std::vector<PointF>& points() const { return m_points; }
    // A click on the plan point, as the user's (for tests and the keyboard's
    // OK after a click).
    void clickPlanPoint(PointF plan);
    // Shows the plan enlarged by factor (1, 2, 4 or 8; less where the plan
    // would take more than 16 megapixels), keeping the plan point at the
    // middle of the view where it is.
    void setZoom(int factor);
    int zoom() const { return m_zoom; }
    // Why the plan cannot be shown (the dialog says so instead of the plan,
    // and OK stays unavailable); empty when it is shown.
    const QString& problem() const { return m_problem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // setZoom keeping the plan point at viewportPos (in the scroll area's
    // viewport) where it is, as far as scrolling allows.
    void zoomAbout(int factor, QPoint viewportPos);
    void render();
    void updateState();
    void localize();

    SitePlanSource& m_source;
    int m_pointCount;
    int m_zoom = 1;
    int m_wheelRemainder = 0;   // wheel turns short of a notch, eighths of a degree
    std::vector<PointF> m_points;
    QString m_problem;
    QLabel* m_problemLabel = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_scale = nullptr;
    NorthIndicator* m_north = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    SitePlanPageView* m_view = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
