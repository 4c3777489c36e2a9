#pragma once
// TfrmParameter: the modal "Baumdaten" dialog in which the expert enters the
// tree's measurements and texts, the drawing scale and the picture margin.
//
// Created once and reused. Before each exec() the caller sets isNew (true
// for a new drawing, false to edit the open one) and the client size of its
// scroll area for the fit to the window. Showing the dialog fills the fields
// (FormShow); invalid entries turn red while the user types and keep OK
// disabled; OK writes every value into the drawing (btOKClick) and accepts.
// Cancel writes nothing, with one exception: the "fit to window" box changes
// the drawing's AutoFit at once. Building the picture from the new values,
// and enabling the View menu after an accepted exec(), are the caller's.
//
// Numbers are read and shown with the decimal separator of QLocale() (see
// EntryChecks.h). A field the user leaves as FormShow filled it gives back
// the drawing's exact value on OK, not the rounded text it shows, so
// confirming the dialog without changes keeps the drawing as it was.

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QSize>

#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSpinEdit;
struct TTreeDrawing;

class TfrmParameter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParameter(TTreeDrawing& drawing, QWidget* parent = nullptr);

    bool isNew = false;                       // set by the caller before each showing

    // Client size of the main window's scroll area viewport, for AutoFit.
    // Until it is set, the available size of the primary screen stands in.
    void setScrollBoxClientSize(QSize size);

    // Sets every text from the language table; run once by the constructor.
    void Localize();
    // Fills the fields from the drawing (or with a new drawing's defaults);
    // run when the dialog is shown.
    void FormShow();
    // Picture size in pixels at the dialog's radii, margin and scale; writes
    // the preview label. Writes nothing into the drawing.
    QSize ComputeImageSize();
    // Enables OK when every watched field is valid and refreshes the preview.
    void UpdateOkState();

public slots:
    // Writes the fields into the drawing and accepts the dialog.
    void btOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What FormShow put into a field of an existing drawing: the text and the
    // drawing's exact value behind it.
    struct TShownValue {
        QString text;
        double value = 0.0;
    };

    void BuildLayout();
    void EqualColumns();
    void ConnectHandlers();

    bool CheckField(QLineEdit* edit);
    void FieldChange(QLineEdit* edit);
    void SpinEditChange(TSpinEdit* edit);
    void chkAutofitClick(bool checked);
    void Memo1KeyUp();

    void SetMarked(QWidget* field, bool valid);
    bool IsMarked(const QWidget* field) const;

    void RememberShown(QLineEdit* edit, double value);
    void RememberShown(TSpinEdit* edit, double value);
    std::optional<double> KeptValue(const QWidget* field, const QString& text) const;
    double NumberIn(const QLineEdit* edit) const;
    double MarginFactor() const;
    double PixelsPerMetre() const;
    QSize FitClientSize() const;

    TTreeDrawing& drawing;
    QSize scrollBoxClientSize;
    bool geometryEditable = true;
    QSet<const QWidget*> markedRed;
    QHash<const QWidget*, TShownValue> shownValues;

    QLineEdit* leCustomer1 = nullptr;
    QLineEdit* leCustomer2 = nullptr;
    QLineEdit* leLocation1 = nullptr;
    QLineEdit* leLocation2 = nullptr;
    QLineEdit* leTreeNameLat = nullptr;
    QLineEdit* leTreeNameLocal = nullptr;
    QLineEdit* leTreeNumber = nullptr;
    QLineEdit* leHeight = nullptr;
    QLineEdit* leCrown = nullptr;
    QLineEdit* leRadiusX1 = nullptr;
    QLineEdit* leRadiusY1 = nullptr;
    QLineEdit* leRadiusX2 = nullptr;
    QLineEdit* leRadiusY2 = nullptr;
    QLineEdit* leWurzel = nullptr;
    QLineEdit* leTrunkPerimeter = nullptr;
    QLineEdit* leStamm = nullptr;
    QCheckBox* chkAutofit = nullptr;
    TSpinEdit* sePunkte = nullptr;
    TSpinEdit* seMassstab = nullptr;
    TSpinEdit* seMargin = nullptr;
    TSpinEdit* seNorthArrow = nullptr;
    QLabel* lblImageSize = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    // Captions: those of the labelled edits by edit, and Label1..Label5 of
    // the spin edits and the memo.
    QHash<const QWidget*, QLabel*> captions;
    QGridLayout* fieldGrid = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
};
