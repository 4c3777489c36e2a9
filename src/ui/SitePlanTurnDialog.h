#pragma once
// SitePlanTurnDialog: turns the site plan so that its north agrees with the
// drawing's north arrow. The user types where north lies on the plan, in
// degrees clockwise from the plan's top (0 for the usual plan with north up);
// the dialog names the plan's scale, the drawing's north arrow and the turn
// that follows, and reports every value as it changes, so that the window
// can show the plan turned before it is taken. "Aus zwei Punkten..." ends
// the dialog with linePoints, to click a line of known direction instead.

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

class SitePlanTurnDialog : public QDialog {
    Q_OBJECT
public:
    // The result that asks for the line of known direction.
    static constexpr int linePoints = 2;

    SitePlanTurnDialog(const QString& scale, int northArrow, double planNorth, QWidget* parent = nullptr);

    // Degrees clockwise from the plan's top.
    double planNorth() const;
    // The turn of the plan that puts that north onto the north arrow.
    double rotation() const;

signals:
    void rotationChanged(double rotation);

private:
    void showTurn();

    int m_northArrow;
    QLabel* m_scaleInfo = nullptr;
    QLabel* m_northInfo = nullptr;
    QLabel* m_planNorthLabel = nullptr;
    QDoubleSpinBox* m_planNorthSpin = nullptr;
    QPushButton* m_lineButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
