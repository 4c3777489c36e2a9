#pragma once
// ZoneTiersDialog: the modal "Stufengrenzen AS 4970:2025" dialog in which the
// expert sets the limits of the standard's tiers by share of the NRZ, in %:
// below the first a loss is minor, below the second moderate, any other
// (and any intrusion into the SRZ) major. No public summary of the standard
// states them, so they are empty until the expert enters them; while they
// are empty the readings name the share and the SRZ and say that the limits
// are not set.
//
// Both fields empty, or both numbers from 0 to 100 with the second not
// below the first; anything else is red and holds OK back. OK stores them in
// the settings ([ZoneTiers]) and closes; the readings follow at once.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
struct AppSettings;

class ZoneTiersDialog : public QDialog {
    Q_OBJECT
public:
    ZoneTiersDialog(AppSettings& settings, QSettings& store, QWidget* parent = nullptr);

    // Fills the fields from the settings; run when the dialog is shown.
    void fillFields();

public slots:
    void storeAndAccept();

private:
    void check();
    // The two limits as typed; false when they are not a valid pair (both
    // empty is valid and gives none).
    bool limitsIn(std::optional<double>& minor, std::optional<double>& moderate) const;

    AppSettings& m_settings;
    QSettings& m_store;
    QLabel* m_noteLabel = nullptr;
    QLabel* m_minorLabel = nullptr;
    QLabel* m_moderateLabel = nullptr;
    QLineEdit* m_minorEdit = nullptr;
    QLineEdit* m_moderateEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
