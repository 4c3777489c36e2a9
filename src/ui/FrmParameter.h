#pragma once
// TreeDataDialog: the modal "Baumdaten" dialog in which the expert enters the
// tree's measurements and texts, the drawing scale and the picture margin.
//
// Created once and reused. Before each exec() the caller sets isNew (true
// for a new drawing, false to edit the open one) and the client size of its
// scroll area for the fit to the window. Showing the dialog fills the fields
// (formShow); invalid entries turn red while the user types and keep OK
// disabled; OK writes every value into the drawing (btOKClick) and accepts.
// Cancel writes nothing, with one exception: the "fit to window" box changes
// the drawing's AutoFit at once. Building the picture from the new values,
// and enabling the View menu after an accepted exec(), are the caller's.
//
// Numbers are read and shown with the decimal separator of QLocale() (see
// EntryChecks.h). A field the user leaves as formShow filled it gives back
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
class SpinEdit;
struct TreeDrawing;

class TreeDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit TreeDataDialog(TreeDrawing& drawing, QWidget* parent = nullptr);

    bool isNew = false;                       // set by the caller before each showing

    // Client size of the main window's scroll area viewport, for AutoFit.
    // Until it is set, the available size of the primary screen stands in.
    void setScrollBoxClientSize(QSize size);

    // Sets every text from the language table; run once by the constructor.
    void localize();
    // Fills the fields from the drawing (or with a new drawing's defaults);
    // run when the dialog is shown.
    void formShow();
    // Picture size in pixels at the dialog's radii, margin and scale; writes
    // the preview label. Writes nothing into the drawing.
    QSize computeImageSize();
    // Enables OK when every watched field is valid and refreshes the preview.
    void updateOkState();

public slots:
    // Writes the fields into the drawing and accepts the dialog.
    void btOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What formShow put into a field of an existing drawing: the text and the
    // drawing's exact value behind it.
    struct ShownValue {
        QString text;
        double value = 0.0;
    };

    void buildLayout();
    void equalColumns();
    void connectHandlers();

    bool checkField(QLineEdit* edit);
    void fieldChange(QLineEdit* edit);
    void spinEditChange(SpinEdit* edit);
    void chkAutofitClick(bool checked);
    void memo1KeyUp();

    void setMarked(QWidget* field, bool valid);
    bool isMarked(const QWidget* field) const;

    void rememberShown(QLineEdit* edit, double value);
    void rememberShown(SpinEdit* edit, double value);
    std::optional<double> keptValue(const QWidget* field, const QString& text) const;
    double numberIn(const QLineEdit* edit) const;
    double marginFactor() const;
    double pixelsPerMetre() const;
    QSize fitClientSize() const;

    TreeDrawing& m_drawing;
    QSize m_scrollBoxClientSize;
    bool m_geometryEditable = true;
    QSet<const QWidget*> m_markedRed;
    QHash<const QWidget*, ShownValue> m_shownValues;

    QLineEdit* m_leCustomer1 = nullptr;
    QLineEdit* m_leCustomer2 = nullptr;
    QLineEdit* m_leLocation1 = nullptr;
    QLineEdit* m_leLocation2 = nullptr;
    QLineEdit* m_leTreeNameLat = nullptr;
    QLineEdit* m_leTreeNameLocal = nullptr;
    QLineEdit* m_leTreeNumber = nullptr;
    QLineEdit* m_leHeight = nullptr;
    QLineEdit* m_leCrown = nullptr;
    QLineEdit* m_leRadiusX1 = nullptr;
    QLineEdit* m_leRadiusY1 = nullptr;
    QLineEdit* m_leRadiusX2 = nullptr;
    QLineEdit* m_leRadiusY2 = nullptr;
    QLineEdit* m_leWurzel = nullptr;
    QLineEdit* m_leTrunkPerimeter = nullptr;
    QLineEdit* m_leStamm = nullptr;
    QCheckBox* m_chkAutofit = nullptr;
    SpinEdit* m_sePunkte = nullptr;
    SpinEdit* m_seMassstab = nullptr;
    SpinEdit* m_seMargin = nullptr;
    SpinEdit* m_seNorthArrow = nullptr;
    QLabel* m_lblImageSize = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QPushButton* m_btOk = nullptr;
    QPushButton* m_btCancel = nullptr;

    // Captions: those of the labelled edits by edit, and Label1..Label5 of
    // the spin edits and the memo.
    QHash<const QWidget*, QLabel*> m_captions;
    QGridLayout* m_fieldGrid = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
};
