#pragma once
// SitePlanOpacityDialog: how strongly the site plan shows under the drawing, in
// percent (0 invisible, 100 as printed), by a slider or a typed number. Each
// value is reported as it changes, so that the window can show it before it
// is taken.

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class SitePlanOpacityDialog : public QDialog {
    Q_OBJECT
public:
    explicit SitePlanOpacityDialog(int percent, QWidget* parent = nullptr);

    int opacity() const;

signals:
    void opacityChanged(int percent);

private:
    QLabel* m_label = nullptr;
    QSlider* m_slider = nullptr;
    QSpinBox* m_spin = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
