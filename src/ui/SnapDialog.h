#pragma once
// SnapDialog: the modal "Punktfang" dialog that switches point snapping on or
// off and sets the snap raster in whole centimetres, 1 to 100.
//
// Created once, after the settings are loaded; the controls are filled from
// the settings at creation only and otherwise keep what was left in them.
// While the raster text is not a whole number from 1 to 100 it is red and
// OK is disabled. OK sets UseSnap and SnapSize, writes them to the settings
// store and closes; the new values apply from the next pointer move. The
// close box changes nothing. A store that cannot be written is reported and
// the dialog stays open.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;
class SpinEdit;
struct AppSettings;

class SnapDialog : public QDialog {
    Q_OBJECT
public:
    SnapDialog(AppSettings& settings, QSettings& store, QWidget* parent = nullptr);
    ~SnapDialog() override;

public slots:
    // OK: takes the values over, stores them, then closes.
    void storeAndAccept();

private:
    void buildLayout();
    void localize();
    // Marks an invalid raster text red and holds OK back while it is.
    void checkRaster();

    AppSettings& m_settings;
    QSettings& m_store;

    QLabel* m_rasterLabel = nullptr;
    SpinEdit* m_rasterSpin = nullptr;
    QLabel* m_unitLabel = nullptr;
    QCheckBox* m_useSnapBox = nullptr;
    QPushButton* m_okButton = nullptr;
};
