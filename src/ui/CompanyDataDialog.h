#pragma once
// CompanyDataDialog: the modal "Firmendaten" dialog in which the expert
// enters the letterhead of every report - four lines of text - and the logo
// picture shown beside it.
//
// Created once, after the settings are loaded, and reused: the fields are
// filled from the settings at creation only and keep whatever was typed
// between showings. The lines reach the settings only through OK, which
// trims them, writes Line1..Line4 and Logo to the settings store and
// closes; OK is enabled exactly while line 1 holds more than blanks. The
// logo is different: Load and Delete change the settings' Logo at once, so
// a logo chosen and then left with the close box is in effect for the
// reports of this run, while the store keeps the previous one.
//
// Failures are reported in the user's language: a chosen file that cannot
// be read as a picture is refused and Logo keeps its value; a store that
// cannot be written leaves the dialog open, so nothing typed is lost.
//
// Tests answer the picture open dialog through setFileDialogRunner.

#include <QDialog>
#include <QImage>

#include <functional>

class QFileDialog;

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class FramePanel;
struct AppSettings;

class CompanyDataDialog : public QDialog {
    Q_OBJECT
public:
    // The logo is shown stretched to this size.
    static constexpr int logoWidth = 210;
    static constexpr int logoHeight = 105;

    CompanyDataDialog(AppSettings& settings, QSettings& store, QWidget* parent = nullptr);

    // The stored logo as a picture. A stored logo that no longer exists is
    // no error: a null picture, and Logo stays (the report leaves it out).
    // One that exists but is no picture is dropped from Logo for this run.
    // The dialog does this when it is made; the main window before its first
    // report when the dialog was not made yet.
    static QImage checkStoredLogo(AppSettings& settings);

    // Runs the prepared picture open dialog and returns the chosen file, or
    // an empty text when it was cancelled. The default runs it modally.
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
    void setFileDialogRunner(FileDialogRunner runner);

public slots:
    // Load: asks for a picture file and shows it as the logo.
    void loadLogo();
    // Delete: removes the logo.
    void deleteLogo();
    // OK: stores the trimmed lines and the logo, then closes.
    void storeAndAccept();

private:
    void buildLayout();
    void localize();
    void updateOkState();
    // Shows the picture as the logo (a null image clears it); Delete follows.
    void showLogo(const QImage& picture);
    void showMessage(const QString& text);

    AppSettings& m_settings;
    QSettings& m_store;
    FileDialogRunner m_runFileDialog;

    QLabel* m_lineLabels[4] = {};
    QLineEdit* m_lineEdits[4] = {};
    QLabel* m_logoLabel = nullptr;
    FramePanel* m_logoFrame = nullptr;
    QLabel* m_logoPicture = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QLabel* m_sizeHint = nullptr;
    QPushButton* m_okButton = nullptr;
};
