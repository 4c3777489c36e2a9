#include "ui/TreeDataDialog.h"

#include "geometry/RootZoneRules.h"
#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/FloatText.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"
#include "ui/EntryChecks.h"
#include "ui/Mnemonics.h"
#include "ui/PictureLimit.h"
#include "ui/ScreenFit.h"
#include "ui/SitePositionFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.1415926535897932385;
constexpr int maxRemarkLines = 5;
// The scroll area keeps this much of its client size free around the picture.
constexpr int fitAllowance = 16;

// Writing one trunk field writes its partner, whose change handler must not
// write back. One guard for the whole program, as there is one dialog.
bool trunkCouplingActive = false;

class TrunkCouplingScope {
public:
    TrunkCouplingScope() { trunkCouplingActive = true; }
    ~TrunkCouplingScope() { trunkCouplingActive = false; }
    TrunkCouplingScope(const TrunkCouplingScope&) = delete;
    TrunkCouplingScope& operator=(const TrunkCouplingScope&) = delete;
};

bool isBlank(const QLineEdit* edit)
{
    return trimEntry(edit->text()).isEmpty();
}

QString commentFromRemarks(const QString& plain)
{
    return plain.split(QChar('\n')).join(QStringLiteral("\r\n"));
}

QString remarksFromComment(QString comment)
{
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QChar('\r'), QChar('\n'));
    return comment;
}

// An entry of the zone rule box: a rule, and for the crown-and-margin rule
// whether its margin is held at 5 m for a columnar tree.
struct ZoneEntry {
    RootZoneRule rule;
    bool columnar;
};

// The box's entries: the rules in the order of zoneRules, the
// crown-and-margin rule (the first) followed by its columnar variant, so
// that ZoneChoice::crownMargin and ZoneChoice::columnar are entries 0 and 1.
const std::vector<ZoneEntry>& zoneEntries()
{
    static const std::vector<ZoneEntry> entries = [] {
        std::vector<ZoneEntry> list;
        for (const ZoneRuleInfo& info : zoneRules) {
            list.push_back({info.rule, false});
            if (info.rule == RootZoneRule::CrownMargin)
                list.push_back({info.rule, true});
        }
        return list;
    }();
    return entries;
}

}  // namespace

TreeDataDialog::TreeDataDialog(TreeDrawing& drawing, QWidget* parent)
    : QDialog(parent), m_drawing(drawing)
{
    setObjectName(QStringLiteral("treeDataDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    buildLayout();
    m_fitToWindowBox->setChecked(true);
    m_scaleSpin->setEnabled(!m_fitToWindowBox->isChecked());
    localize();
    equalColumns();
    connectHandlers();

    // The size the captions of the chosen language need, kept whatever the
    // preview label shows later; less only where the screen is smaller (the
    // fields scroll then).
    m_fullSize = sizeHint();
    setMaximumSize(m_fullSize + QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0));
}

void TreeDataDialog::setFitAreaSize(QSize size)
{
    m_fitAreaSize = size;
}

void TreeDataDialog::buildLayout()
{
    auto lineEdit = [this](QLineEdit*& edit, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        auto* caption = new QLabel(this);
        caption->setObjectName(QLatin1String(name) + QLatin1String("Label"));
        caption->setTextFormat(Qt::PlainText);
        caption->setBuddy(edit);
        m_captions.insert(edit, caption);
        return edit;
    };
    auto spinEdit = [this](SpinEdit*& edit, const char* name, int minimum, int maximum) {
        edit = new SpinEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setRange(minimum, maximum);
        edit->setMinimumWidth(90);
        return edit;
    };
    auto label = [this](QLabel*& caption, const char* name, QWidget* buddy) {
        caption = new QLabel(this);
        caption->setObjectName(QLatin1String(name));
        caption->setTextFormat(Qt::PlainText);
        caption->setBuddy(buddy);
        return caption;
    };
    auto bold = [](QLabel* caption) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
    };

    // Created row by row, left to right, which gives the tab order.
    lineEdit(m_customerLine1Edit, "customerLine1Edit");
    lineEdit(m_customerLine2Edit, "customerLine2Edit");
    lineEdit(m_locationLine1Edit, "locationLine1Edit");
    lineEdit(m_locationLine2Edit, "locationLine2Edit");
    lineEdit(m_botanicalNameEdit, "botanicalNameEdit");
    lineEdit(m_commonNameEdit, "commonNameEdit");
    lineEdit(m_treeNumberEdit, "treeNumberEdit");
    lineEdit(m_heightEdit, "heightEdit");
    lineEdit(m_crownBaseEdit, "crownBaseEdit");
    lineEdit(m_radiusX1Edit, "radiusX1Edit");
    lineEdit(m_radiusY1Edit, "radiusY1Edit");
    lineEdit(m_radiusX2Edit, "radiusX2Edit");
    lineEdit(m_radiusY2Edit, "radiusY2Edit");
    m_zoneRuleBox = new QComboBox(this);
    m_zoneRuleBox->setObjectName(QStringLiteral("zoneRuleBox"));
    for (std::size_t entry = 0; entry < zoneEntries().size(); ++entry)
        m_zoneRuleBox->addItem(QString());
    lineEdit(m_rootOffsetEdit, "rootOffsetEdit");
    lineEdit(m_trunkCircumferenceEdit, "trunkCircumferenceEdit");
    lineEdit(m_trunkDiameterEdit, "trunkDiameterEdit");
    lineEdit(m_stemDiametersEdit, "stemDiametersEdit");
    lineEdit(m_buttressDiameterEdit, "buttressDiameterEdit");
    lineEdit(m_tpzRadiusEdit, "tpzRadiusEdit");
    m_palmGroupBox = new QCheckBox(this);
    m_palmGroupBox->setObjectName(QStringLiteral("palmGroupBox"));
    m_shareBaseBox = new QComboBox(this);
    m_shareBaseBox->setObjectName(QStringLiteral("shareBaseBox"));
    m_shareBaseBox->addItems({QString(), QString()});
    m_zoneWarningLabel = new QLabel(this);
    m_zoneWarningLabel->setObjectName(QStringLiteral("zoneWarningLabel"));
    m_zoneWarningLabel->setTextFormat(Qt::PlainText);
    m_zoneWarningLabel->setWordWrap(true);
    {
        QPalette warning = m_zoneWarningLabel->palette();
        warning.setColor(QPalette::WindowText, Qt::red);
        m_zoneWarningLabel->setPalette(warning);
    }
    m_zoneWarningLabel->hide();
    m_palmGroupBox->hide();
    m_shareBaseBox->hide();
    m_measuringHeightLabel = new QLabel(this);
    m_measuringHeightLabel->setObjectName(QStringLiteral("measuringHeightLabel"));
    m_measuringHeightLabel->setTextFormat(Qt::PlainText);
    m_measuringHeightLabel->setWordWrap(true);
    m_fitToWindowBox = new QCheckBox(this);
    m_fitToWindowBox->setObjectName(QStringLiteral("fitToWindowBox"));
    spinEdit(m_outlinePointsSpin, "outlinePointsSpin", 4, 360)->setValue(NewDrawingDefaults::initialPoints);
    spinEdit(m_scaleSpin, "scaleSpin", 1, 10)->setValue(1);
    spinEdit(m_marginSpin, "marginSpin", 25, 50)->setValue(25);
    m_pictureSizePreview = new QLabel(this);
    m_pictureSizePreview->setObjectName(QStringLiteral("pictureSizePreview"));
    m_pictureSizePreview->setTextFormat(Qt::PlainText);
    spinEdit(m_northArrowSpin, "northArrowSpin", 0, 360)->setSingleStep(30);
    m_siteFields = new SitePositionFields(this);
    m_siteFields->setObjectName(QStringLiteral("siteFields"));
    // Names the diameter field whose value no tree has; hidden while there
    // is none.
    m_diameterNotice = new QLabel(this);
    m_diameterNotice->setObjectName(QStringLiteral("diameterNotice"));
    m_diameterNotice->setTextFormat(Qt::PlainText);
    m_diameterNotice->setWordWrap(true);
    {
        QPalette palette = m_diameterNotice->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        m_diameterNotice->setPalette(palette);
    }
    m_diameterNotice->hide();
    m_remarksEdit = new QPlainTextEdit(this);
    m_remarksEdit->setObjectName(QStringLiteral("remarksEdit"));
    m_remarksEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_remarksEdit->setTabChangesFocus(true);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    label(m_zoneRuleLabel, "zoneRuleLabel", m_zoneRuleBox);
    label(m_shareBaseLabel, "shareBaseLabel", m_shareBaseBox);
    m_shareBaseLabel->hide();
    m_tpzRadiusEdit->hide();
    m_captions.value(m_tpzRadiusEdit)->hide();
    label(m_outlinePointsLabel, "outlinePointsLabel", m_outlinePointsSpin);
    label(m_scaleLabel, "scaleLabel", m_scaleSpin);
    label(m_marginLabel, "marginLabel", m_marginSpin);
    label(m_northArrowLabel, "northArrowLabel", m_northArrowSpin);
    label(m_remarksLabel, "remarksLabel", m_remarksEdit);
    for (QLabel* caption : {m_captions.value(m_radiusX1Edit), m_captions.value(m_rootOffsetEdit),
                            m_captions.value(m_trunkCircumferenceEdit), m_captions.value(m_trunkDiameterEdit), m_scaleLabel,
                            m_marginLabel, m_northArrowLabel})
        bold(caption);
    m_outlinePointsSpin->hide();
    m_outlinePointsLabel->hide();

    // Four columns; each field in the grid row below its caption. A caption
    // may reach over more columns than its field.
    m_fieldGrid = new QGridLayout;
    m_fieldGrid->setHorizontalSpacing(12);
    m_fieldGrid->setVerticalSpacing(3);
    for (int column = 0; column < 4; ++column)
        m_fieldGrid->setColumnStretch(column, 1);
    int row = 0;
    auto place = [this, &row](QWidget* field, int column, int fieldSpan, QLabel* caption,
                              int captionSpan, Qt::Alignment alignment = {}) {
        if (caption) {
            caption->setContentsMargins(0, row == 0 ? 0 : 8, 0, 0);
            m_fieldGrid->addWidget(caption, row, column, 1, captionSpan, Qt::AlignBottom);
        }
        m_fieldGrid->addWidget(field, row + 1, column, 1, fieldSpan, alignment);
    };
    auto edit = [&](QLineEdit* field, int column, int fieldSpan = 1, int captionSpan = 1) {
        place(field, column, fieldSpan, m_captions.value(field), captionSpan);
    };
    edit(m_customerLine1Edit, 0, 2, 2);
    edit(m_customerLine2Edit, 2, 2, 2);
    row += 2;
    edit(m_locationLine1Edit, 0, 2, 2);
    edit(m_locationLine2Edit, 2, 2, 2);
    row += 2;
    edit(m_botanicalNameEdit, 0);
    edit(m_commonNameEdit, 1);
    edit(m_treeNumberEdit, 2);
    row += 2;
    edit(m_heightEdit, 0);
    edit(m_crownBaseEdit, 1);
    row += 2;
    edit(m_radiusX1Edit, 0);
    edit(m_radiusY1Edit, 1);
    edit(m_radiusX2Edit, 2);
    edit(m_radiusY2Edit, 3);
    row += 2;
    place(m_zoneRuleBox, 0, 2, m_zoneRuleLabel, 2);
    row += 2;
    edit(m_rootOffsetEdit, 0, 1, 2);
    row += 2;
    edit(m_trunkCircumferenceEdit, 0);
    edit(m_trunkDiameterEdit, 1);
    edit(m_stemDiametersEdit, 2, 2, 2);
    row += 2;
    edit(m_buttressDiameterEdit, 0, 1, 2);
    place(m_measuringHeightLabel, 2, 2, nullptr, 0);
    row += 2;
    m_fieldGrid->addWidget(m_diameterNotice, row, 0, 1, 4);
    ++row;
    // The rows of the standards only; hidden with the default rule.
    edit(m_tpzRadiusEdit, 0);
    place(m_palmGroupBox, 1, 1, nullptr, 0, Qt::AlignLeft);
    place(m_shareBaseBox, 2, 2, m_shareBaseLabel, 2);
    row += 2;
    m_fieldGrid->setRowMinimumHeight(row, 4);
    place(m_fitToWindowBox, 0, 2, nullptr, 0, Qt::AlignLeft);
    place(m_zoneWarningLabel, 2, 2, nullptr, 0);
    row += 2;
    place(m_scaleSpin, 0, 1, m_scaleLabel, 1, Qt::AlignLeft);
    place(m_marginSpin, 1, 1, m_marginLabel, 1, Qt::AlignLeft);
    place(m_pictureSizePreview, 2, 2, nullptr, 0);
    row += 2;
    place(m_northArrowSpin, 0, 1, m_northArrowLabel, 2, Qt::AlignLeft);
    place(m_outlinePointsSpin, 2, 1, m_outlinePointsLabel, 1, Qt::AlignLeft);
    row += 2;
    m_fieldGrid->addWidget(m_siteFields, row, 0, 2, 4);
    m_siteFields->setContentsMargins(0, 8, 0, 0);
    row += 2;
    place(m_remarksEdit, 0, 4, m_remarksLabel, 4);
    // Room for the five lines the remarks may hold, and a little more.
    const QFontMetrics metrics(m_remarksEdit->font());
    m_remarksEdit->setFixedHeight(metrics.lineSpacing() * (maxRemarkLines + 1) + 2 * m_remarksEdit->frameWidth() +
                          8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    m_okButton->setMinimumWidth(90);
    m_cancelButton->setMinimumWidth(90);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(14);
    // The fields scroll where the screen is too small for them all; the
    // buttons stay in view below.
    outer->addWidget(new ScrollingBody(m_fieldGrid, this), 1);
    outer->addLayout(buttons);
}

void TreeDataDialog::equalColumns()
{
    // As wide as the widest caption that stays within one column, in the
    // language the texts are in.
    int widest = 160;
    for (const QLabel* caption :
         {m_captions.value(m_botanicalNameEdit), m_captions.value(m_commonNameEdit),
          m_captions.value(m_treeNumberEdit), m_captions.value(m_heightEdit), m_captions.value(m_crownBaseEdit),
          m_captions.value(m_radiusX1Edit), m_captions.value(m_radiusY1Edit), m_captions.value(m_radiusX2Edit),
          m_captions.value(m_radiusY2Edit), m_captions.value(m_trunkCircumferenceEdit), m_captions.value(m_trunkDiameterEdit),
          m_scaleLabel, m_marginLabel})
        widest = std::max(widest, caption->sizeHint().width());
    for (int column = 0; column < 4; ++column)
        m_fieldGrid->setColumnMinimumWidth(column, widest);
}

void TreeDataDialog::localize()
{
    auto caption = [this](const QWidget* edit, const char* key) {
        m_captions.value(edit)->setText(getLngText(QLatin1String(key)));
    };
    setWindowTitle(getLngText(QStringLiteral("FRMPARAMETER_CAP")));
    caption(m_customerLine1Edit, "FRMPARAMETER_LECUSTOMER_CAP");
    caption(m_locationLine1Edit, "FRMPARAMETER_LELOCATION_CAP");
    caption(m_botanicalNameEdit, "FRMPARAMETER_LETREENAMELAT_CAP");
    caption(m_commonNameEdit, "FRMPARAMETER_LETREENAMELOCAL_CAP");
    caption(m_treeNumberEdit, "FRMPARAMETER_TREENUMBER_CAP");
    caption(m_heightEdit, "FRMPARAMETER_LEHEIGHT_CAP");
    caption(m_crownBaseEdit, "FRMPARAMETER_LECROWN_CAP");
    caption(m_radiusX1Edit, "FRMPARAMETER_LERADIUSX1_CAP");
    caption(m_radiusY1Edit, "FRMPARAMETER_LERADIUSY1_CAP");
    caption(m_radiusX2Edit, "FRMPARAMETER_LERADIUSX2_CAP");
    caption(m_radiusY2Edit, "FRMPARAMETER_LERADIUSY2_CAP");
    caption(m_rootOffsetEdit, "FRMPARAMETER_LEWURZEL_CAP");
    caption(m_trunkCircumferenceEdit, "FRMPARAMETER_LETRUNKPERIMETER_CAP");
    caption(m_trunkDiameterEdit, "FRMPARAMETER_LESTAMM_CAP");
    // The captions of the zone rule's fields are worded so that each has a
    // letter of its own for Alt (Mnemonics.h) in every language, with one
    // left for every caption after them.
    caption(m_stemDiametersEdit, "FRMPARAMETER_LESTEMS_CAP");
    caption(m_buttressDiameterEdit, "FRMPARAMETER_LEBUTTRESS_CAP");
    m_zoneRuleLabel->setText(
        getLngText(QStringLiteral("FRMPARAMETER_CBZONERULE_CAP")));
    for (std::size_t at = 0; at < zoneEntries().size(); ++at) {
        const ZoneEntry& entry = zoneEntries()[at];
        const ZoneRuleInfo& info = zoneRuleInfo(entry.rule);
        m_zoneRuleBox->setItemText(
            static_cast<int>(at),
            entry.columnar ? getLngText(QStringLiteral("FRMPARAMETER_CBZONERULE_COLUMNAR"))
                           : getLngText(QLatin1String(info.nameKey)));
    }
    caption(m_tpzRadiusEdit, "FRMPARAMETER_LETPZRADIUS_CAP");
    m_palmGroupBox->setText(getLngText(QStringLiteral("FRMPARAMETER_CHKPALM_CAP")));
    m_shareBaseLabel->setText(
        getLngText(QStringLiteral("FRMPARAMETER_CBSHAREBASE_CAP")));
    m_shareBaseBox->setItemText(0, getLngText(QStringLiteral("FRMPARAMETER_CBSHAREBASE_ITEM0")));
    m_shareBaseBox->setItemText(1, getLngText(QStringLiteral("FRMPARAMETER_CBSHAREBASE_ITEM1")));
    m_measuringHeightLabel->setText(getLngText(
        QStringLiteral("FRMPARAMETER_LBLMEASURINGHEIGHT_CAP")));
    m_fitToWindowBox->setText(
        getLngText(QStringLiteral("FRMPARAMETER_CHKAUTOFIT_CAP")));
    m_outlinePointsLabel->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL1_CAP")));
    m_scaleLabel->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL2_CAP")));
    m_marginLabel->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL3_CAP")));
    m_northArrowLabel->setText(getLngText(QStringLiteral("FRMPARAMETER_LABEL4_CAP")));
    m_remarksLabel->setText(getLngText(QStringLiteral("FRMPARAMETER_COMMENT_CAP")));
    m_siteFields->localize();
    m_pictureSizePreview->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP")));
    m_okButton->setText(getLngText(QStringLiteral("MSG_OK")));
    m_cancelButton->setText(getLngText(QStringLiteral("MSG_CANCEL")));
    // The second lines have no caption of their own.
    m_customerLine2Edit->setAccessibleName(
        getLngText(QStringLiteral("FRMPARAMETER_LECUSTOMER2_ACC")));
    m_locationLine2Edit->setAccessibleName(
        getLngText(QStringLiteral("FRMPARAMETER_LELOCATION2_ACC")));
    // Alt and a caption's letter go to its field.
    applyWindowMnemonics(this);
}

void TreeDataDialog::connectHandlers()
{
    for (QLineEdit* edit : {m_radiusX1Edit, m_radiusY1Edit, m_radiusX2Edit, m_radiusY2Edit, m_rootOffsetEdit, m_trunkDiameterEdit,
                            m_trunkCircumferenceEdit, m_heightEdit, m_crownBaseEdit, m_stemDiametersEdit,
                            m_buttressDiameterEdit, m_tpzRadiusEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { fieldChanged(edit); });
    connect(m_palmGroupBox, &QCheckBox::toggled, this, &TreeDataDialog::updateOkState);
    connect(m_zoneRuleBox, &QComboBox::currentIndexChanged, this, &TreeDataDialog::zoneRuleChanged);

    // See SpinEdit: typed text, values set by code and the focus-out
    // correction arrive by different signals.
    for (SpinEdit* edit : {m_scaleSpin, m_outlinePointsSpin, m_marginSpin, m_northArrowSpin}) {
        auto check = [this, edit] { spinEditChanged(edit); };
        connect(edit->editor(), &QLineEdit::textChanged, this, check);
        connect(edit, &QSpinBox::textChanged, this, check);
        connect(edit, &QAbstractSpinBox::editingFinished, this, check);
    }

    connect(m_fitToWindowBox, &QCheckBox::toggled, this, &TreeDataDialog::fitToWindowToggled);
    connect(m_siteFields, &SitePositionFields::changed, this, &TreeDataDialog::updateOkState);
    connect(m_okButton, &QPushButton::clicked, this, &TreeDataDialog::applyAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_remarksEdit->installEventFilter(this);
}

void TreeDataDialog::showEvent(QShowEvent* event)
{
    // A window coming back from being minimised is no new showing.
    if (!event->spontaneous()) {
        fillFields();
        fitToScreen(this, m_fullSize);
    }
    QDialog::showEvent(event);
}

bool TreeDataDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_remarksEdit && event->type() == QEvent::KeyRelease)
        limitRemarks();
    return QDialog::eventFilter(watched, event);
}

void TreeDataDialog::fillFields()
{
    // The fields are filled, not changed by the user: the fit-to-window box
    // leaves the drawing's AutoFit alone (fitToWindowToggled).
    m_filling = true;
    // What an earlier showing remembered belongs to that showing's drawing.
    m_shownValues.clear();
    m_shownStemsText.clear();
    m_shownStems.clear();

    m_geometryEditable = m_isNew || (!m_drawing.rootCut && m_drawing.damageAreas.empty());
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_radiusX1Edit, m_radiusX2Edit, m_radiusY1Edit, m_radiusY2Edit, m_rootOffsetEdit, m_trunkCircumferenceEdit, m_trunkDiameterEdit,
             m_fitToWindowBox, m_scaleSpin, m_marginSpin})
        field->setEnabled(m_geometryEditable);

    const QChar separator = userEntryDecimalSeparator();
    auto oneDecimal = [separator](double value) { return formatOneDecimal(value, separator); };

    if (m_isNew) {
        for (QLineEdit* edit : {m_customerLine1Edit, m_customerLine2Edit, m_locationLine1Edit, m_locationLine2Edit, m_botanicalNameEdit,
                                m_commonNameEdit, m_heightEdit, m_crownBaseEdit, m_radiusX1Edit, m_radiusX2Edit,
                                m_radiusY1Edit, m_radiusY2Edit})
            edit->clear();
        m_rootOffsetEdit->setText(formatGeneralNumber(NewDrawingDefaults::rootOffset));
        m_trunkDiameterEdit->setText(QStringLiteral("100"));
        m_trunkCircumferenceEdit->setText(QStringLiteral("314"));
        m_fitToWindowBox->setChecked(true);
        m_scaleSpin->setValue(1);
        m_marginSpin->setValue(25);
        m_northArrowSpin->setValue(0);
        m_treeNumberEdit->clear();
        m_remarksEdit->clear();
        m_zoneRuleBox->setCurrentIndex(ZoneChoice::crownMargin);
        m_stemDiametersEdit->clear();
        m_buttressDiameterEdit->clear();
        m_tpzRadiusEdit->clear();
        m_palmGroupBox->setChecked(false);
        m_shareBaseBox->setCurrentIndex(0);
        m_siteFields->setSite(std::nullopt);
    } else {
        m_customerLine1Edit->setText(m_drawing.customer);
        m_customerLine2Edit->setText(m_drawing.customer2);
        m_locationLine1Edit->setText(m_drawing.location);
        m_locationLine2Edit->setText(m_drawing.location2);
        m_botanicalNameEdit->setText(m_drawing.nameLat);
        m_commonNameEdit->setText(m_drawing.nameLocal);
        m_heightEdit->setText(m_drawing.height);
        m_crownBaseEdit->setText(m_drawing.crown);
        m_radiusX1Edit->setText(oneDecimal(m_drawing.radiusX1));
        m_radiusX2Edit->setText(oneDecimal(m_drawing.radiusX2));
        m_radiusY1Edit->setText(oneDecimal(m_drawing.radiusY1));
        m_radiusY2Edit->setText(oneDecimal(m_drawing.radiusY2));
        m_rootOffsetEdit->setText(oneDecimal(m_drawing.rootOffset));
        // Emptying the diameter first makes the circumference a change, so
        // the coupling fills the diameter from it.
        m_trunkDiameterEdit->clear();
        m_trunkCircumferenceEdit->setText(oneDecimal(m_drawing.trunkPerimeter));
        m_fitToWindowBox->setChecked(m_drawing.autoFit);

        // The drawing's own scale and margin where the fields can show them;
        // otherwise 1 and 25, while OK keeps the drawing's values as long as
        // the fields are left as shown.
        const double scale = m_drawing.pixelSize;
        const bool scaleFits = scale == std::floor(scale) && scale >= m_scaleSpin->minimum() &&
                               scale <= m_scaleSpin->maximum();
        m_scaleSpin->setValue(!m_drawing.autoFit && scaleFits ? static_cast<int>(scale) : 1);
        const double marginPercent = std::round((m_drawing.margin - 1.0) * 100.0);
        const bool marginFits =
            marginPercent >= m_marginSpin->minimum() && marginPercent <= m_marginSpin->maximum();
        m_marginSpin->setValue(marginFits ? static_cast<int>(marginPercent) : 25);

        m_northArrowSpin->setValue(m_drawing.northArrow);
        m_treeNumberEdit->setText(m_drawing.number);
        m_remarksEdit->setPlainText(remarksFromComment(m_drawing.comment));
        m_siteFields->setSite(m_drawing.site);

        m_zoneRuleBox->setCurrentIndex(zoneChoiceOf(m_drawing.zoneRule, m_drawing.columnar));
        // Diameters in cm; the field keeps the drawing's metres while it
        // shows what it was given.
        QStringList stems;
        for (double diameter : m_drawing.stemDiameters)
            stems << oneDecimal(diameter * 100.0);
        m_stemDiametersEdit->setText(stems.join(QStringLiteral("; ")));
        m_shownStemsText = m_stemDiametersEdit->text();
        m_shownStems = m_drawing.stemDiameters;
        // Diameters the file held but that could not be read are shown as
        // they stood (the numbers among them in cm), to be mended here.
        if (const QString fileStems = unreadStemDiameters(); !fileStems.isEmpty()) {
            m_stemDiametersEdit->setText(fileStems);
            m_shownStemsText.clear();
            m_shownStems.clear();
        }
        if (m_drawing.buttressDiameter > 0.0)
            m_buttressDiameterEdit->setText(oneDecimal(m_drawing.buttressDiameter * 100.0));
        else
            m_buttressDiameterEdit->clear();
        rememberShown(m_buttressDiameterEdit, m_drawing.buttressDiameter);
        if (m_drawing.tpzRadius > 0.0)
            m_tpzRadiusEdit->setText(oneDecimal(m_drawing.tpzRadius));
        else
            m_tpzRadiusEdit->clear();
        rememberShown(m_tpzRadiusEdit, m_drawing.tpzRadius);
        m_palmGroupBox->setChecked(m_drawing.palmGroup);
        m_shareBaseBox->setCurrentIndex(m_drawing.shareBase == ShareBase::ZoneAsDrawn ? 1 : 0);

        // The diameter field keeps the drawing's trunk radius in metres, not a diameter.
        for (auto [edit, value] :
             {std::pair{m_radiusX1Edit, m_drawing.radiusX1}, {m_radiusX2Edit, m_drawing.radiusX2},
              {m_radiusY1Edit, m_drawing.radiusY1}, {m_radiusY2Edit, m_drawing.radiusY2},
              {m_rootOffsetEdit, m_drawing.rootOffset}, {m_trunkCircumferenceEdit, m_drawing.trunkPerimeter},
              {m_trunkDiameterEdit, m_drawing.radiusTrunk}})
            rememberShown(edit, value);
        rememberShown(m_marginSpin, m_drawing.margin);
        if (!m_drawing.autoFit)
            rememberShown(m_scaleSpin, m_drawing.pixelSize);
    }

    // Whether or not setting the box ran its handler, the drawing's AutoFit
    // stays as it is until OK or a click on the box, so a cancelled New
    // leaves the open drawing's AutoFit be.
    m_filling = false;
    m_zoneRuleChosen = false;
    m_zoneChoiceShown = m_zoneRuleBox->currentIndex();
    m_scaleSpin->setEnabled(!m_fitToWindowBox->isChecked() && m_geometryEditable);
    enableZoneFields();
    holdColumnarMargin();
    // A field whose text stayed as it was has not been checked by its
    // handler (the first showing, or a spin box given its old value back).
    for (QLineEdit* edit : {m_radiusX1Edit, m_radiusY1Edit, m_radiusX2Edit, m_radiusY2Edit, m_rootOffsetEdit, m_trunkDiameterEdit,
                            m_trunkCircumferenceEdit, m_heightEdit, m_crownBaseEdit, m_stemDiametersEdit,
                            m_buttressDiameterEdit, m_tpzRadiusEdit})
        checkField(edit);
    for (SpinEdit* edit : {m_scaleSpin, m_outlinePointsSpin, m_marginSpin, m_northArrowSpin})
        setMarked(edit, isValidSpinEdit(edit, false));
    updateOkState();
}

bool TreeDataDialog::checkField(QLineEdit* edit)
{
    if (edit == m_stemDiametersEdit) {
        std::vector<double> stems;
        bool valid = stemDiametersIn(stems);
        if (valid && diametersChecked())
            valid = std::all_of(stems.begin(), stems.end(), possibleStemDiameter);
        setMarked(edit, valid);
        // Without stems the trunk diameter is the one the rule takes.
        if (!m_filling)
            checkField(m_trunkDiameterEdit);
        updateDiameterNotice();
        return valid;
    }
    // AS 4970-2009 needs the diameter above the root buttress for its
    // structural root zone.
    const bool buttressRequired = edit == m_buttressDiameterEdit
                                  && chosenZoneRule() == RootZoneRule::As4970 && m_geometryEditable;
    const bool required = edit == m_radiusX1Edit || edit == m_rootOffsetEdit || edit == m_trunkDiameterEdit ||
                          edit == m_trunkCircumferenceEdit || buttressRequired;
    bool valid = isValidFloatEdit(edit, !required, false);
    if (valid && edit == m_buttressDiameterEdit && !isBlank(edit))
        valid = buttressDiameterIn() <= DrawingLimits::maxLength;
    // A TPZ of its own has a radius above 0.
    if (valid && edit == m_tpzRadiusEdit && !isBlank(edit))
        valid = tpzRadiusIn() > 0.0 && tpzRadiusIn() <= DrawingLimits::maxLength;
    // The crown's lengths stay within what a drawing file may hold.
    const bool length = edit == m_radiusX1Edit || edit == m_radiusY1Edit || edit == m_radiusX2Edit ||
                        edit == m_radiusY2Edit || edit == m_rootOffsetEdit;
    if (valid && length && !isBlank(edit))
        valid = numberIn(edit) <= DrawingLimits::maxLength;
    // The trunk diameter of a standard's zone is one a tree can have (the
    // circumference follows from it).
    if (valid && edit == m_trunkDiameterEdit && trunkDiameterChecked()) {
        const auto kept = keptValue(m_trunkDiameterEdit, m_trunkDiameterEdit->text());
        valid = possibleStemDiameter(kept ? 2.0 * *kept : numberIn(m_trunkDiameterEdit) / 100.0);
    }
    setMarked(edit, valid);
    if (edit == m_trunkDiameterEdit)
        updateDiameterNotice();
    return valid;
}

bool TreeDataDialog::possibleStemDiameter(double metres)
{
    return metres > 0.0 && metres <= maxStemDiameter;
}

bool TreeDataDialog::diametersChecked() const
{
    return m_geometryEditable && chosenZoneRule() != RootZoneRule::CrownMargin;
}

bool TreeDataDialog::trunkDiameterChecked() const
{
    std::vector<double> stems;
    return diametersChecked() && stemDiametersIn(stems) && stems.empty();
}

void TreeDataDialog::updateDiameterNotice()
{
    // The field named is the first of the two that is marked for a
    // diameter no tree has.
    QStringList names;
    for (QLineEdit* edit : {m_trunkDiameterEdit, m_stemDiametersEdit}) {
        if (!isMarked(edit) || (edit == m_trunkDiameterEdit && !trunkDiameterChecked())
            || (edit == m_stemDiametersEdit && !diametersChecked()))
            continue;
        QString name = m_captions.value(edit)->text();
        name.remove(u'&');
        names << name;
    }
    if (names.isEmpty()) {
        m_diameterNotice->hide();
        m_diameterNotice->clear();
        return;
    }
    m_diameterNotice->setText(lngFormat("FRMPARAMETER_STEM_RANGE",
                                        {names.join(QStringLiteral(" / "))}));
    m_diameterNotice->show();
}

QString TreeDataDialog::unreadStemDiameters() const
{
    if (!m_drawing.stemDiameters.empty() || !m_geometryEditable || m_drawing.zoneRule == RootZoneRule::CrownMargin)
        return {};
    const auto kept = std::find_if(m_drawing.keptFileValues.begin(), m_drawing.keptFileValues.end(),
                                   [](const KeptFileValue& k) {
                                       return k.section.compare(u"Tree", Qt::CaseInsensitive) == 0
                                              && k.key.compare(u"StemDiameters", Qt::CaseInsensitive) == 0
                                              && k.written.isEmpty();
                                   });
    if (kept == m_drawing.keptFileValues.end())
        return {};
    const QChar separator = userEntryDecimalSeparator();
    QStringList items;
    for (const QString& item : kept->text.split(u';')) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        const auto metres = parseFileFloat(trimmed);
        items << (metres ? formatOneDecimal(*metres * 100.0, separator) : trimmed);
    }
    return items.join(QStringLiteral("; "));
}

void TreeDataDialog::fieldChanged(QLineEdit* edit)
{
    const bool valid = checkField(edit);

    if ((edit == m_trunkDiameterEdit || edit == m_trunkCircumferenceEdit) && !trunkCouplingActive) {
        const TrunkCouplingScope guard;
        QLineEdit* partner = edit == m_trunkDiameterEdit ? m_trunkCircumferenceEdit : m_trunkDiameterEdit;
        double value = 0.0;
        if (!isBlank(edit) && valid && tryParseUserFloat(edit->text(), value)) {
            const QChar separator = userEntryDecimalSeparator();
            // Diameter to circumference and back, as d / 2 = r and c = r * pi * 2.
            partner->setText(edit == m_trunkDiameterEdit ? formatNoDecimals(value / 2 * pi * 2, separator)
                                             : formatNoDecimals(value / pi / 2 * 2, separator));
        } else {
            partner->clear();
        }
    }
    updateOkState();
}

void TreeDataDialog::spinEditChanged(SpinEdit* edit)
{
    setMarked(edit, isValidSpinEdit(edit, false));
    updateOkState();
}

void TreeDataDialog::fitToWindowToggled(bool checked)
{
    m_scaleSpin->setEnabled(!checked && m_geometryEditable);
    if (m_filling)
        return;
    m_drawing.autoFit = checked;
    // The preview names a picture too large only without the fit.
    updateOkState();
}

void TreeDataDialog::zoneRuleChanged()
{
    enableZoneFields();
    if (m_filling)
        return;
    // DIN 18920 asks for a margin of 5 m around a columnar tree; going back
    // to the plain rule brings back the margin a new drawing gets.
    m_zoneRuleChosen = true;
    const int choice = m_zoneRuleBox->currentIndex();
    if (choice == ZoneChoice::crownMargin && m_zoneChoiceShown == ZoneChoice::columnar && !isBlank(m_rootOffsetEdit)
        && numberIn(m_rootOffsetEdit) == NewDrawingDefaults::columnarRootOffset)
        m_rootOffsetEdit->setText(formatGeneralNumber(NewDrawingDefaults::rootOffset));
    holdColumnarMargin();
    m_zoneChoiceShown = choice;
    checkField(m_buttressDiameterEdit);
    checkField(m_stemDiametersEdit);
    checkField(m_trunkDiameterEdit);
    updateOkState();
}

void TreeDataDialog::enableZoneFields()
{
    const RootZoneRule rule = chosenZoneRule();
    m_zoneRuleBox->setEnabled(m_geometryEditable);
    m_stemDiametersEdit->setEnabled(m_geometryEditable && rule != RootZoneRule::CrownMargin);
    m_buttressDiameterEdit->setEnabled(m_geometryEditable && isAs4970(rule));
    m_tpzRadiusEdit->setEnabled(m_geometryEditable && rule == RootZoneRule::As4970Of2025);
    m_palmGroupBox->setEnabled(m_geometryEditable && rule == RootZoneRule::As4970Of2025);
    // The base may be chosen after a trim too: it changes no outline.
    m_shareBaseBox->setEnabled(rule != RootZoneRule::CrownMargin);
    // The fields of one rule show only with it, so the letters for Alt go
    // round the fields in view.
    const bool edition2025 = rule == RootZoneRule::As4970Of2025;
    const bool standard = rule != RootZoneRule::CrownMargin;
    if (m_tpzRadiusEdit->isVisibleTo(this) != edition2025 || m_shareBaseBox->isVisibleTo(this) != standard) {
        for (QWidget* field : {static_cast<QWidget*>(m_tpzRadiusEdit), static_cast<QWidget*>(m_captions.value(m_tpzRadiusEdit)),
                               static_cast<QWidget*>(m_palmGroupBox)})
            field->setVisible(edition2025);
        m_shareBaseBox->setVisible(standard);
        m_shareBaseLabel->setVisible(standard);
        applyWindowMnemonics(this);
    }
}

void TreeDataDialog::holdColumnarMargin()
{
    const bool hold = m_geometryEditable && m_zoneRuleBox->currentIndex() == ZoneChoice::columnar;
    if (hold && (isBlank(m_rootOffsetEdit) || numberIn(m_rootOffsetEdit) != NewDrawingDefaults::columnarRootOffset))
        m_rootOffsetEdit->setText(formatGeneralNumber(NewDrawingDefaults::columnarRootOffset));
    m_rootOffsetEdit->setReadOnly(hold);
}

void TreeDataDialog::updateZoneWarning()
{
    // The SRZ lies inside the TPZ; one larger than it is most likely a slip
    // in a diameter, and the expert is told before the zone is drawn.
    QString warning;
    const RootZoneRule rule = chosenZoneRule();
    if (isAs4970(rule) && !isMarked(m_buttressDiameterEdit) && !isMarked(m_stemDiametersEdit)
        && !isMarked(m_trunkDiameterEdit) && !isMarked(m_tpzRadiusEdit) && buttressDiameterIn() > 0.0) {
        TreeGeometry tree;
        tree.zoneRule = rule;
        const auto keptTrunk = keptValue(m_trunkDiameterEdit, m_trunkDiameterEdit->text());
        tree.radiusTrunk = keptTrunk ? *keptTrunk : numberIn(m_trunkDiameterEdit) / 200;
        stemDiametersIn(tree.stemDiameters);
        tree.buttressDiameter = buttressDiameterIn();
        tree.palmGroup = m_palmGroupBox->isChecked();
        tree.tpzRadius = rule == RootZoneRule::As4970Of2025 ? tpzRadiusIn() : 0.0;
        const double srz = structuralRootZoneRadius(tree);
        const double tpz = protectionZoneRadius(tree);
        if (srz > tpz)
            warning = getLngText(QStringLiteral("FRMPARAMETER_LBLSRZ_LARGER"))
                          .arg(formatOneDecimal(srz, userEntryDecimalSeparator()),
                               formatOneDecimal(tpz, userEntryDecimalSeparator()));
    }
    m_zoneWarningLabel->setText(warning);
    m_zoneWarningLabel->setVisible(!warning.isEmpty());
}

double TreeDataDialog::tpzRadiusIn() const
{
    if (isBlank(m_tpzRadiusEdit))
        return 0.0;
    return numberIn(m_tpzRadiusEdit);
}

RootZoneRule TreeDataDialog::chosenZoneRule() const
{
    const int choice = m_zoneRuleBox->currentIndex();
    if (choice < 0 || choice >= static_cast<int>(zoneEntries().size()))
        return RootZoneRule::CrownMargin;
    return zoneEntries()[static_cast<std::size_t>(choice)].rule;
}

int TreeDataDialog::zoneChoiceOf(RootZoneRule rule, bool columnar)
{
    const bool held = rule == RootZoneRule::CrownMargin && columnar;
    const auto& entries = zoneEntries();
    for (std::size_t at = 0; at < entries.size(); ++at)
        if (entries[at].rule == rule && entries[at].columnar == held)
            return static_cast<int>(at);
    return ZoneChoice::crownMargin;
}

bool TreeDataDialog::stemDiametersIn(std::vector<double>& metres) const
{
    metres.clear();
    const QString text = m_stemDiametersEdit->text();
    if (!m_shownStemsText.isEmpty() && text == m_shownStemsText) {
        metres = m_shownStems;
        return true;
    }
    for (const QString& item : text.split(u';')) {
        if (trimEntry(item).isEmpty())
            continue;
        double centimetres = 0.0;
        if (!tryParseUserFloat(item, centimetres) || centimetres < 0.0
            || centimetres / 100.0 > DrawingLimits::maxLength) {
            metres.clear();
            return false;
        }
        metres.push_back(centimetres / 100.0);
    }
    return true;
}

double TreeDataDialog::buttressDiameterIn() const
{
    if (isBlank(m_buttressDiameterEdit))
        return 0.0;
    if (const auto kept = keptValue(m_buttressDiameterEdit, m_buttressDiameterEdit->text()))
        return *kept;
    double centimetres = 0.0;
    tryParseUserFloat(m_buttressDiameterEdit->text(), centimetres);
    return centimetres / 100.0;
}

void TreeDataDialog::limitRemarks()
{
    QTextDocument* document = m_remarksEdit->document();
    if (document->blockCount() <= maxRemarkLines)
        return;
    QTextCursor cursor(document->findBlockByNumber(maxRemarkLines - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TreeDataDialog::setMarked(QWidget* field, bool valid)
{
    const QColor normal = QApplication::palette(field).color(QPalette::Active, QPalette::Text);
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, valid ? normal : QColor(Qt::red));
    field->setPalette(palette);
    if (valid)
        m_markedRed.remove(field);
    else
        m_markedRed.insert(field);
}

bool TreeDataDialog::isMarked(const QWidget* field) const
{
    return m_markedRed.contains(field);
}

void TreeDataDialog::updateOkState()
{
    // The margin and north arrow boxes are marked but do not hold OK back.
    const std::initializer_list<const QWidget*> watched{
        m_radiusX1Edit, m_radiusY1Edit, m_radiusX2Edit, m_radiusY2Edit, m_crownBaseEdit, m_heightEdit,
        m_rootOffsetEdit,   m_trunkDiameterEdit,    m_trunkCircumferenceEdit, m_scaleSpin, m_outlinePointsSpin,
        m_stemDiametersEdit, m_buttressDiameterEdit, m_tpzRadiusEdit};
    updateZoneWarning();
    const bool ok = std::none_of(watched.begin(), watched.end(),
                                 [this](const QWidget* field) { return isMarked(field); })
                    && m_siteFields->isValid();
    m_okButton->setEnabled(ok);
    if (ok)
        previewPictureSize();
    else
        m_pictureSizePreview->setText(
            getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2")));
}

void TreeDataDialog::rememberShown(QLineEdit* edit, double value)
{
    m_shownValues.insert(edit, {edit->text(), value});
}

void TreeDataDialog::rememberShown(SpinEdit* edit, double value)
{
    m_shownValues.insert(edit, {edit->text(), value});
}

std::optional<double> TreeDataDialog::keptValue(const QWidget* field, const QString& text) const
{
    const auto shown = m_shownValues.constFind(field);
    if (shown == m_shownValues.constEnd() || shown->text != text)
        return std::nullopt;
    return shown->value;
}

double TreeDataDialog::numberIn(const QLineEdit* edit) const
{
    if (const auto kept = keptValue(edit, edit->text()))
        return *kept;
    double value = 0.0;
    tryParseUserFloat(edit->text(), value);
    return value;
}

double TreeDataDialog::marginFactor() const
{
    if (const auto kept = keptValue(m_marginSpin, m_marginSpin->text()))
        return *kept;
    return m_marginSpin->value() / 100.0 + 1.0;
}

double TreeDataDialog::pixelsPerMetre() const
{
    // The field's scale gives whole pixels per metre (100 div scale). A kept
    // scale the field cannot show (not a whole number) is used as it is.
    if (!m_fitToWindowBox->isChecked()) {
        if (const auto kept = keptValue(m_scaleSpin, m_scaleSpin->text());
            kept && *kept != m_scaleSpin->value())
            return 100.0 / *kept;
    }
    return 100 / m_scaleSpin->value();
}

QSize TreeDataDialog::fitClientSize() const
{
    if (m_fitAreaSize.isValid())
        return m_fitAreaSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {800, 600};
}

QSizeF TreeDataDialog::previewPictureSize()
{
    const double x1 = isBlank(m_radiusX1Edit) ? 0.0 : numberIn(m_radiusX1Edit);
    const double x2 = isBlank(m_radiusX2Edit) ? x1 : numberIn(m_radiusX2Edit);
    const double y1 = isBlank(m_radiusY1Edit) ? x1 : numberIn(m_radiusY1Edit);
    const double y2 = isBlank(m_radiusY2Edit) ? y1 : numberIn(m_radiusY2Edit);
    const double r = numberIn(m_rootOffsetEdit);
    const double m = marginFactor();
    const double p = pixelsPerMetre();

    // Halves to the even neighbour (the default rounding mode). Whole
    // numbers, kept as doubles: typed radii may ask for more pixels than an
    // int holds.
    // The picture spans the zone of the chosen rule: for crown and margin
    // each radius plus the margin, for the standards their circle or the
    // crown, whichever reaches further.
    TreeGeometry tree;
    tree.radiusX1 = x1;
    tree.radiusX2 = x2;
    tree.radiusY1 = y1;
    tree.radiusY2 = y2;
    tree.rootOffset = r;
    tree.zoneRule = chosenZoneRule();
    const auto keptTrunk = keptValue(m_trunkDiameterEdit, m_trunkDiameterEdit->text());
    tree.radiusTrunk = keptTrunk ? *keptTrunk : numberIn(m_trunkDiameterEdit) / 200;
    stemDiametersIn(tree.stemDiameters);
    tree.palmGroup = m_palmGroupBox->isChecked();
    tree.tpzRadius = tree.zoneRule == RootZoneRule::As4970Of2025 && !isMarked(m_tpzRadiusEdit) ? tpzRadiusIn() : 0.0;
    const ZoneExtents extents = zoneExtents(tree);
    const double width = std::nearbyint(std::max(extents.east, extents.west) * 2 * m * p);
    const double height = std::nearbyint(std::max(extents.north, extents.south) * 2 * m * p);
    auto pixels = [](double side) {
        return std::isfinite(side) ? QString::number(side, 'f', 0) : QStringLiteral("?");
    };
    QString text = getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2")) +
                   QStringLiteral(" %1 x %2").arg(pixels(width), pixels(height));
    // Without the fit, OK would ask the window for a picture beyond its
    // limit, which it refuses; with the fit the picture takes the window's size.
    if (!m_fitToWindowBox->isChecked() && !pictureSizeAllowed(pictureSizeOf(width, height)))
        text += QStringLiteral(" (%1)").arg(getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_TOOLARGE")));
    m_pictureSizePreview->setText(text);
    return {width, height};
}

void TreeDataDialog::applyAndAccept()
{
    // 1. Radii; an empty optional radius takes its partner's new value.
    if (!isBlank(m_radiusX1Edit))
        m_drawing.radiusX1 = numberIn(m_radiusX1Edit);
    m_drawing.radiusX2 = isBlank(m_radiusX2Edit) ? m_drawing.radiusX1 : numberIn(m_radiusX2Edit);
    m_drawing.radiusY1 = isBlank(m_radiusY1Edit) ? m_drawing.radiusX1 : numberIn(m_radiusY1Edit);
    m_drawing.radiusY2 = isBlank(m_radiusY2Edit) ? m_drawing.radiusY1 : numberIn(m_radiusY2Edit);

    // 2. Trunk: diameter in cm to radius in m; circumference in cm.
    if (const auto kept = keptValue(m_trunkDiameterEdit, m_trunkDiameterEdit->text()))
        m_drawing.radiusTrunk = *kept;
    else
        m_drawing.radiusTrunk = numberIn(m_trunkDiameterEdit) / 200;
    m_drawing.trunkPerimeter = numberIn(m_trunkCircumferenceEdit);

    // 3.
    m_drawing.margin = marginFactor();
    m_drawing.rootOffset = numberIn(m_rootOffsetEdit);

    // 4. Scale: fitted to the scroll area, or as chosen. AutoFit follows the
    // box already, unless fillFields left the box on for a new drawing.
    m_drawing.autoFit = m_fitToWindowBox->isChecked();
    if (m_fitToWindowBox->isChecked()) {
        const QSizeF image = previewPictureSize();
        const QSize client = fitClientSize();
        const double cw = std::max(1, client.width() - fitAllowance);
        const double ch = std::max(1, client.height() - fitAllowance);
        const double fitted = std::max(image.width() / cw, image.height() / ch);
        // A picture of no size has no scale to fit; the model needs one > 0.
        m_drawing.pixelSize = fitted > 0 ? fitted : m_scaleSpin->value();
    } else if (const auto kept = keptValue(m_scaleSpin, m_scaleSpin->text())) {
        m_drawing.pixelSize = *kept;
    } else {
        m_drawing.pixelSize = m_scaleSpin->value();
    }

    // 5.-8.
    m_drawing.number = m_treeNumberEdit->text();
    m_drawing.comment = commentFromRemarks(m_remarksEdit->toPlainText());
    m_drawing.initialPoints = m_outlinePointsSpin->value();
    m_drawing.northArrow = m_northArrowSpin->value();

    // 9. Texts as typed, not trimmed.
    m_drawing.customer = m_customerLine1Edit->text();
    m_drawing.customer2 = m_customerLine2Edit->text();
    m_drawing.location = m_locationLine1Edit->text();
    m_drawing.location2 = m_locationLine2Edit->text();
    m_drawing.nameLat = m_botanicalNameEdit->text();
    m_drawing.nameLocal = m_commonNameEdit->text();
    m_drawing.height = m_heightEdit->text();
    m_drawing.crown = m_crownBaseEdit->text();
    m_drawing.site = m_siteFields->site();

    // 10. The zone rule and the measurements of the standards.
    m_drawing.zoneRule = chosenZoneRule();
    m_drawing.columnar = m_zoneRuleBox->currentIndex() == ZoneChoice::columnar;
    stemDiametersIn(m_drawing.stemDiameters);
    m_drawing.buttressDiameter = buttressDiameterIn();
    m_drawing.tpzRadius = m_drawing.zoneRule == RootZoneRule::As4970Of2025 ? tpzRadiusIn() : 0.0;
    m_drawing.palmGroup = m_drawing.zoneRule == RootZoneRule::As4970Of2025 && m_palmGroupBox->isChecked();
    m_drawing.shareBase = m_shareBaseBox->currentIndex() == 1 ? ShareBase::ZoneAsDrawn : ShareBase::CalculatedZone;
    // The columnar rule's margin is 5 m (the field holds it, see
    // holdColumnarMargin).
    if (m_drawing.columnar && m_geometryEditable)
        m_drawing.rootOffset = NewDrawingDefaults::columnarRootOffset;

    // 11. Values of a hand-edited file that could not be used stay in it as
    // they stood until the user changes their field here.
    dropKeptValuesOfChangedFields();

    accept();
}

void TreeDataDialog::dropKeptValuesOfChangedFields()
{
    const bool trunkChanged = m_trunkDiameterEdit->isModified() || m_trunkCircumferenceEdit->isModified();
    const QHash<QString, bool> changed{
        {QStringLiteral("radiusx1"), m_radiusX1Edit->isModified()},
        {QStringLiteral("radiusy1"), m_radiusY1Edit->isModified()},
        {QStringLiteral("radiusx2"), m_radiusX2Edit->isModified()},
        {QStringLiteral("radiusy2"), m_radiusY2Edit->isModified()},
        {QStringLiteral("rootoffset"), m_rootOffsetEdit->isModified()},
        {QStringLiteral("radiustrunk"), trunkChanged},
        {QStringLiteral("trunkperimeter"), trunkChanged},
        {QStringLiteral("stemdiameters"), m_stemDiametersEdit->isModified()},
        {QStringLiteral("buttressdiameter"), m_buttressDiameterEdit->isModified()},
        {QStringLiteral("tpzradius"), m_tpzRadiusEdit->isModified()},
        {QStringLiteral("rootzonerule"), m_zoneRuleChosen},
        {QStringLiteral("columnar"), m_zoneRuleChosen},
    };
    const bool siteChanged = m_siteFields->eastingEdit()->isModified() || m_siteFields->northingEdit()->isModified()
                             || m_siteFields->epsgEdit()->isModified();
    if (siteChanged)
        m_drawing.siteFileLines.clear();
    std::erase_if(m_drawing.keptFileValues, [&](const KeptFileValue& kept) {
        return kept.section.compare(u"Tree", Qt::CaseInsensitive) == 0 && changed.value(kept.key.toCaseFolded(), false);
    });
}
