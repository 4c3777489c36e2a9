#pragma once
// TreeDataDialog: the modal "Baumdaten" dialog in which the expert enters the
// tree's measurements and texts, the drawing scale and the picture margin.
//
// Created once and reused. Before each exec() the caller says whether the
// drawing is new (setNewDrawing) and gives the client size of its scroll area
// for the fit to the window (setFitAreaSize). Showing the dialog fills the fields
// (fillFields); invalid entries turn red while the user types and keep OK
// disabled; OK writes every value into the drawing (applyAndAccept) and accepts.
// Cancel writes nothing, with one exception: the "fit to window" box changes
// the drawing's AutoFit at once. Building the picture from the new values,
// and enabling the View menu after an accepted exec(), are the caller's.
//
// The root protection zone follows the rule chosen in the dialog: crown and
// margin, the same for a columnar tree (which holds the margin at 5 m, the
// field read-only while the rule is chosen), BS 5837:2012, AS 4970-2009 or
// AS 4970:2025. The standards take the trunk diameter, or the diameters of
// several stems typed in cm with ";" between them, and AS 4970-2009 also the
// diameter above the root buttress, which it then requires. AS 4970:2025
// adds the palm box (palms, cycads and tree ferns) and the TPZ radius the
// expert determines (empty: the TPZ is the NRZ). For the standards the
// share's base box chooses what the reading takes the share of; it stays
// open after a trim. A structural root zone larger than the TPZ is named in
// a warning under the fields (it does not hold OK back). Fields the chosen
// rule does not use are disabled; all are written on OK.
//
// Numbers are read and shown with the decimal separator of QLocale() (see
// EntryChecks.h). A field the user leaves as fillFields filled it gives back
// the drawing's exact value on OK, not the rounded text it shows, so
// confirming the dialog without changes keeps the drawing as it was.

#include "geometry/TreeGeometry.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SitePositionFields;
class SpinEdit;
struct TreeDrawing;

class TreeDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit TreeDataDialog(TreeDrawing& drawing, QWidget* parent = nullptr);

    // True for a new drawing, false to edit the open one; set before each
    // showing.
    void setNewDrawing(bool isNew) { m_isNew = isNew; }

    // Client size of the main window's scroll area viewport, for AutoFit.
    // Until it is set, the available size of the primary screen stands in.
    void setFitAreaSize(QSize size);

    // Sets every text from the language table; run once by the constructor.
    void localize();
    // Fills the fields from the drawing (or with a new drawing's defaults);
    // run when the dialog is shown.
    void fillFields();
    // Picture size in pixels at the dialog's radii, margin and scale (whole
    // numbers, of any size); writes the preview label, which adds "zu groß"
    // when the picture would be refused without the fit to the window.
    // Writes nothing into the drawing.
    QSizeF previewPictureSize();
    // Enables OK when every watched field is valid and refreshes the preview.
    void updateOkState();

public slots:
    // Writes the fields into the drawing and accepts the dialog.
    void applyAndAccept();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What fillFields put into a field of an existing drawing: the text and the
    // drawing's exact value behind it.
    struct ShownValue {
        QString text;
        double value = 0.0;
    };

    void buildLayout();
    void equalColumns();
    void connectHandlers();

    bool checkField(QLineEdit* edit);
    void fieldChanged(QLineEdit* edit);
    void spinEditChanged(SpinEdit* edit);
    void fitToWindowToggled(bool checked);
    void zoneRuleChanged();
    void enableZoneFields();
    // Holds the margin at 5 m, read-only, while the columnar rule is chosen
    // and the tree may be changed.
    void holdColumnarMargin();
    void updateZoneWarning();
    // The TPZ radius of AS 4970:2025 in metres; 0 for an empty field.
    double tpzRadiusIn() const;
    void limitRemarks();
    // The diameters of a standard's zone are those of a tree: more than 0
    // and at most maxStemDiameter (geometry/RootZoneRules.h). Checked while
    // the fields can be edited and the chosen rule takes them; the trunk
    // diameter only without several stems. The notice names the fields.
    static bool possibleStemDiameter(double metres);
    bool diametersChecked() const;
    bool trunkDiameterChecked() const;
    void updateDiameterNotice();
    // The stem diameters of a hand-edited file that could not be read, as
    // the field shows them (numbers in cm, the rest as it stood); empty
    // when there are none or the field cannot be edited.
    QString unreadStemDiameters() const;
    // Forgets the values of the drawing's file that could not be used
    // (TreeDrawing::keptFileValues, siteFileLines) whose field the user
    // changed.
    void dropKeptValuesOfChangedFields();

    void setMarked(QWidget* field, bool valid);
    bool isMarked(const QWidget* field) const;

    void rememberShown(QLineEdit* edit, double value);
    void rememberShown(SpinEdit* edit, double value);
    std::optional<double> keptValue(const QWidget* field, const QString& text) const;
    double numberIn(const QLineEdit* edit) const;
    // The stem diameters of the several-stems field in metres; false when
    // an item is no number >= 0 within what a drawing may hold. An untouched
    // field gives back the drawing's exact diameters.
    bool stemDiametersIn(std::vector<double>& metres) const;
    // The diameter above the root buttress in metres; 0 for an empty field.
    double buttressDiameterIn() const;
    RootZoneRule chosenZoneRule() const;
    static int zoneChoiceOf(RootZoneRule rule, bool columnar);
    double marginFactor() const;
    double pixelsPerMetre() const;
    QSize fitClientSize() const;

    TreeDrawing& m_drawing;
    bool m_isNew = false;
    QSize m_fitAreaSize;
    QSize m_fullSize;   // the dialog with every field in view, pixels
    bool m_geometryEditable = true;
    bool m_filling = false;   // fillFields is setting the fields
    // The stem diameters fillFields showed, with the drawing's exact values.
    QString m_shownStemsText;
    std::vector<double> m_shownStems;
    QSet<const QWidget*> m_markedRed;
    QHash<const QWidget*, ShownValue> m_shownValues;

    QLineEdit* m_customerLine1Edit = nullptr;
    QLineEdit* m_customerLine2Edit = nullptr;
    QLineEdit* m_locationLine1Edit = nullptr;
    QLineEdit* m_locationLine2Edit = nullptr;
    QLineEdit* m_botanicalNameEdit = nullptr;
    QLineEdit* m_commonNameEdit = nullptr;
    QLineEdit* m_treeNumberEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_crownBaseEdit = nullptr;
    QLineEdit* m_radiusX1Edit = nullptr;
    QLineEdit* m_radiusY1Edit = nullptr;
    QLineEdit* m_radiusX2Edit = nullptr;
    QLineEdit* m_radiusY2Edit = nullptr;
    QLineEdit* m_rootOffsetEdit = nullptr;
    QLineEdit* m_trunkCircumferenceEdit = nullptr;
    QLineEdit* m_trunkDiameterEdit = nullptr;
    // The first two entries of the zone rule box; the standards follow in
    // the order of zoneRules (RootZoneRules.h).
    struct ZoneChoice {
        static constexpr int crownMargin = 0;
        static constexpr int columnar = 1;   // crown and margin, the margin 5 m
    };
    QComboBox* m_zoneRuleBox = nullptr;
    int m_zoneChoiceShown = 0;   // the entry before the last change
    bool m_zoneRuleChosen = false;   // the user chose a rule in this showing
    QLineEdit* m_stemDiametersEdit = nullptr;
    QLineEdit* m_buttressDiameterEdit = nullptr;
    QLineEdit* m_tpzRadiusEdit = nullptr;        // AS 4970:2025, metres; empty: the NRZ
    QCheckBox* m_palmGroupBox = nullptr;         // AS 4970:2025
    QComboBox* m_shareBaseBox = nullptr;         // ShareBase, in its order
    QLabel* m_shareBaseLabel = nullptr;
    QLabel* m_zoneWarningLabel = nullptr;        // the SRZ larger than the TPZ
    QLabel* m_measuringHeightLabel = nullptr;
    QCheckBox* m_fitToWindowBox = nullptr;
    SpinEdit* m_outlinePointsSpin = nullptr;
    SpinEdit* m_scaleSpin = nullptr;
    SpinEdit* m_marginSpin = nullptr;
    SpinEdit* m_northArrowSpin = nullptr;
    QLabel* m_pictureSizePreview = nullptr;
    SitePositionFields* m_siteFields = nullptr;   // the trunk's position for the CAD and GIS export
    QLabel* m_diameterNotice = nullptr;
    QPlainTextEdit* m_remarksEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    // Captions: those of the line edits by edit; the spin boxes and the
    // remarks have their own labels below.
    QHash<const QWidget*, QLabel*> m_captions;
    QGridLayout* m_fieldGrid = nullptr;
    QLabel* m_zoneRuleLabel = nullptr;
    QLabel* m_outlinePointsLabel = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QLabel* m_marginLabel = nullptr;
    QLabel* m_northArrowLabel = nullptr;
    QLabel* m_remarksLabel = nullptr;
};
