#include "ui/FrmParameter.h"

#include "lng/Lng.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"
#include "ui/EntryChecks.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.1415926535897932385;
constexpr int memoMaxLines = 5;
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

QString commentFromMemo(const QString& plain)
{
    return plain.split(QChar('\n')).join(QStringLiteral("\r\n"));
}

QString memoFromComment(QString comment)
{
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QChar('\r'), QChar('\n'));
    return comment;
}

}  // namespace

TreeDataDialog::TreeDataDialog(TreeDrawing& drawing, QWidget* parent)
    : QDialog(parent), m_drawing(drawing)
{
    setObjectName(QStringLiteral("frmParameter"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    buildLayout();
    m_chkAutofit->setChecked(true);
    m_seMassstab->setEnabled(!m_chkAutofit->isChecked());
    localize();
    equalColumns();
    connectHandlers();

    // Fixed dialog border: the size the captions of the chosen language
    // need, kept whatever the preview label shows later.
    setFixedSize(sizeHint());
}

void TreeDataDialog::setScrollBoxClientSize(QSize size)
{
    m_scrollBoxClientSize = size;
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
    lineEdit(m_leCustomer1, "leCustomer1");
    lineEdit(m_leCustomer2, "leCustomer2");
    lineEdit(m_leLocation1, "leLocation1");
    lineEdit(m_leLocation2, "leLocation2");
    lineEdit(m_leTreeNameLat, "leTreeNameLat");
    lineEdit(m_leTreeNameLocal, "leTreeNameLocal");
    lineEdit(m_leTreeNumber, "leTreeNumber");
    lineEdit(m_leHeight, "leHeight");
    lineEdit(m_leCrown, "leCrown");
    lineEdit(m_leRadiusX1, "leRadiusX1");
    lineEdit(m_leRadiusY1, "leRadiusY1");
    lineEdit(m_leRadiusX2, "leRadiusX2");
    lineEdit(m_leRadiusY2, "leRadiusY2");
    lineEdit(m_leWurzel, "leWurzel");
    lineEdit(m_leTrunkPerimeter, "leTrunkPerimeter");
    lineEdit(m_leStamm, "leStamm");
    m_chkAutofit = new QCheckBox(this);
    m_chkAutofit->setObjectName(QStringLiteral("chkAutofit"));
    spinEdit(m_sePunkte, "sePunkte", 4, 360)->setValue(NewDrawingDefaults::initialPoints);
    spinEdit(m_seMassstab, "seMassstab", 1, 10)->setValue(1);
    spinEdit(m_seMargin, "seMargin", 25, 50)->setValue(25);
    m_lblImageSize = new QLabel(this);
    m_lblImageSize->setObjectName(QStringLiteral("lblImageSize"));
    m_lblImageSize->setTextFormat(Qt::PlainText);
    spinEdit(m_seNorthArrow, "seNorthArrow", 0, 360)->setSingleStep(30);
    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo1->setTabChangesFocus(true);
    m_btOk = new QPushButton(this);
    m_btOk->setObjectName(QStringLiteral("btOK"));
    m_btOk->setDefault(true);
    m_btCancel = new QPushButton(this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));

    label(m_label1, "Label1", m_sePunkte);
    label(m_label2, "Label2", m_seMassstab);
    label(m_label3, "Label3", m_seMargin);
    label(m_label4, "Label4", m_seNorthArrow);
    label(m_label5, "Label5", m_memo1);
    for (QLabel* caption : {m_captions.value(m_leRadiusX1), m_captions.value(m_leWurzel),
                            m_captions.value(m_leTrunkPerimeter), m_captions.value(m_leStamm), m_label2,
                            m_label3, m_label4})
        bold(caption);
    m_sePunkte->hide();
    m_label1->hide();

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
    edit(m_leCustomer1, 0, 2, 2);
    edit(m_leCustomer2, 2, 2, 2);
    row += 2;
    edit(m_leLocation1, 0, 2, 2);
    edit(m_leLocation2, 2, 2, 2);
    row += 2;
    edit(m_leTreeNameLat, 0);
    edit(m_leTreeNameLocal, 1);
    edit(m_leTreeNumber, 2);
    row += 2;
    edit(m_leHeight, 0);
    edit(m_leCrown, 1);
    row += 2;
    edit(m_leRadiusX1, 0);
    edit(m_leRadiusY1, 1);
    edit(m_leRadiusX2, 2);
    edit(m_leRadiusY2, 3);
    row += 2;
    edit(m_leWurzel, 0, 1, 2);
    row += 2;
    edit(m_leTrunkPerimeter, 0);
    edit(m_leStamm, 1);
    row += 2;
    m_fieldGrid->setRowMinimumHeight(row, 4);
    place(m_chkAutofit, 0, 2, nullptr, 0, Qt::AlignLeft);
    row += 2;
    place(m_seMassstab, 0, 1, m_label2, 1, Qt::AlignLeft);
    place(m_seMargin, 1, 1, m_label3, 1, Qt::AlignLeft);
    place(m_lblImageSize, 2, 2, nullptr, 0);
    row += 2;
    place(m_seNorthArrow, 0, 1, m_label4, 2, Qt::AlignLeft);
    place(m_sePunkte, 2, 1, m_label1, 1, Qt::AlignLeft);
    row += 2;
    place(m_memo1, 0, 4, m_label5, 4);
    // Room for the five lines the remarks may hold, and a little more.
    const QFontMetrics metrics(m_memo1->font());
    m_memo1->setFixedHeight(metrics.lineSpacing() * (memoMaxLines + 1) + 2 * m_memo1->frameWidth() +
                          8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btOk);
    buttons->addWidget(m_btCancel);
    m_btOk->setMinimumWidth(90);
    m_btCancel->setMinimumWidth(90);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(14);
    outer->addLayout(m_fieldGrid);
    outer->addLayout(buttons);
}

void TreeDataDialog::equalColumns()
{
    // As wide as the widest caption that stays within one column, in the
    // language the texts are in.
    int widest = 160;
    for (const QLabel* caption :
         {m_captions.value(m_leTreeNameLat), m_captions.value(m_leTreeNameLocal),
          m_captions.value(m_leTreeNumber), m_captions.value(m_leHeight), m_captions.value(m_leCrown),
          m_captions.value(m_leRadiusX1), m_captions.value(m_leRadiusY1), m_captions.value(m_leRadiusX2),
          m_captions.value(m_leRadiusY2), m_captions.value(m_leTrunkPerimeter), m_captions.value(m_leStamm),
          m_label2, m_label3})
        widest = std::max(widest, caption->sizeHint().width());
    for (int column = 0; column < 4; ++column)
        m_fieldGrid->setColumnMinimumWidth(column, widest);
}

void TreeDataDialog::localize()
{
    auto caption = [this](const QWidget* edit, const char* key, const char* german) {
        m_captions.value(edit)->setText(getLngText(QLatin1String(key), QString::fromUtf8(german)));
    };
    setWindowTitle(getLngText(QStringLiteral("FRMPARAMETER_CAP"), QStringLiteral("Baumdaten")));
    caption(m_leCustomer1, "FRMPARAMETER_LECUSTOMER_CAP", "Auftraggeber");
    caption(m_leLocation1, "FRMPARAMETER_LELOCATION_CAP", "Baumstandort");
    caption(m_leTreeNameLat, "FRMPARAMETER_LETREENAMELAT_CAP", "Baumart (bot.)");
    caption(m_leTreeNameLocal, "FRMPARAMETER_LETREENAMELOCAL_CAP", "Baumart (dt.)");
    caption(m_leTreeNumber, "FRMPARAMETER_TREENUMBER_CAP", "Baumnummer:");
    caption(m_leHeight, "FRMPARAMETER_LEHEIGHT_CAP", "Höhe in m");
    caption(m_leCrown, "FRMPARAMETER_LECROWN_CAP", "Kronenansatz in m");
    caption(m_leRadiusX1, "FRMPARAMETER_LERADIUSX1_CAP", "X-Radius in m");
    caption(m_leRadiusY1, "FRMPARAMETER_LERADIUSY1_CAP", "Y-Radius (optional) in m");
    caption(m_leRadiusX2, "FRMPARAMETER_LERADIUSX2_CAP", "Negativer X-Radius (optional) in m");
    caption(m_leRadiusY2, "FRMPARAMETER_LERADIUSY2_CAP", "Negativer Y-Radius (optional) in m");
    caption(m_leWurzel, "FRMPARAMETER_LEWURZEL_CAP", "Zusatz für Wurzelschutzbereich in m");
    caption(m_leTrunkPerimeter, "FRMPARAMETER_LETRUNKPERIMETER_CAP", "Stammumfang in cm");
    caption(m_leStamm, "FRMPARAMETER_LESTAMM_CAP", "Stammdurchmesser in cm");
    m_chkAutofit->setText(
        getLngText(QStringLiteral("FRMPARAMETER_CHKAUTOFIT_CAP"), QStringLiteral("Bild an Fenster anpassen")));
    m_label1->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL1_CAP"), QStringLiteral("Anzahl Zeichenpunkte")));
    m_label2->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL2_CAP"), QStringLiteral("Maßstab (1 Pixel = cm)")));
    m_label3->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LABEL3_CAP"), QStringLiteral("Zeichenrand in %")));
    m_label4->setText(getLngText(QStringLiteral("FRMPARAMETER_LABEL4_CAP"),
                               QStringLiteral("Nordpfeil-Drehung im Uhrzeigersinn")));
    m_label5->setText(getLngText(QStringLiteral("FRMPARAMETER_COMMENT_CAP"), QStringLiteral("Bemerkungen")));
    m_lblImageSize->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP"), QStringLiteral("---")));
    m_btOk->setText(getLngText(QStringLiteral("MSG_OK"), QStringLiteral("Ok")));
    m_btCancel->setText(getLngText(QStringLiteral("MSG_CANCEL"), QStringLiteral("Abbrechen")));
}

void TreeDataDialog::connectHandlers()
{
    for (QLineEdit* edit : {m_leRadiusX1, m_leRadiusY1, m_leRadiusX2, m_leRadiusY2, m_leWurzel, m_leStamm,
                            m_leTrunkPerimeter, m_leHeight, m_leCrown})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { fieldChange(edit); });

    // See SpinEdit: typed text, values set by code and the focus-out
    // correction arrive by different signals.
    for (SpinEdit* edit : {m_seMassstab, m_sePunkte, m_seMargin, m_seNorthArrow}) {
        auto check = [this, edit] { spinEditChange(edit); };
        connect(edit->editor(), &QLineEdit::textChanged, this, check);
        connect(edit, &QSpinBox::textChanged, this, check);
        connect(edit, &QAbstractSpinBox::editingFinished, this, check);
    }

    connect(m_chkAutofit, &QCheckBox::toggled, this, &TreeDataDialog::chkAutofitClick);
    connect(m_btOk, &QPushButton::clicked, this, &TreeDataDialog::btOKClick);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_memo1->installEventFilter(this);
}

void TreeDataDialog::showEvent(QShowEvent* event)
{
    // A window coming back from being minimised is no new showing.
    if (!event->spontaneous())
        formShow();
    QDialog::showEvent(event);
}

bool TreeDataDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_memo1 && event->type() == QEvent::KeyRelease)
        memo1KeyUp();
    return QDialog::eventFilter(watched, event);
}

void TreeDataDialog::formShow()
{
    // What an earlier showing remembered belongs to that showing's drawing.
    m_shownValues.clear();

    m_geometryEditable = isNew || (!m_drawing.rootCut && m_drawing.damageAreas.empty());
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_leRadiusX1, m_leRadiusX2, m_leRadiusY1, m_leRadiusY2, m_leWurzel, m_leTrunkPerimeter, m_leStamm,
             m_chkAutofit, m_seMassstab, m_seMargin})
        field->setEnabled(m_geometryEditable);

    const QChar separator = userEntryDecimalSeparator();
    auto oneDecimal = [separator](double value) { return formatOneDecimal(value, separator); };

    if (isNew) {
        for (QLineEdit* edit : {m_leCustomer1, m_leCustomer2, m_leLocation1, m_leLocation2, m_leTreeNameLat,
                                m_leTreeNameLocal, m_leHeight, m_leCrown, m_leRadiusX1, m_leRadiusX2,
                                m_leRadiusY1, m_leRadiusY2})
            edit->clear();
        m_leWurzel->setText(formatGeneralNumber(NewDrawingDefaults::rootOffset));
        m_leStamm->setText(QStringLiteral("100"));
        m_leTrunkPerimeter->setText(QStringLiteral("314"));
        m_chkAutofit->setChecked(true);
        m_seMassstab->setValue(1);
        m_seMargin->setValue(25);
        m_seNorthArrow->setValue(0);
        m_leTreeNumber->clear();
        m_memo1->clear();
    } else {
        m_leCustomer1->setText(m_drawing.customer);
        m_leCustomer2->setText(m_drawing.customer2);
        m_leLocation1->setText(m_drawing.location);
        m_leLocation2->setText(m_drawing.location2);
        m_leTreeNameLat->setText(m_drawing.nameLat);
        m_leTreeNameLocal->setText(m_drawing.nameLocal);
        m_leHeight->setText(m_drawing.height);
        m_leCrown->setText(m_drawing.crown);
        m_leRadiusX1->setText(oneDecimal(m_drawing.radiusX1));
        m_leRadiusX2->setText(oneDecimal(m_drawing.radiusX2));
        m_leRadiusY1->setText(oneDecimal(m_drawing.radiusY1));
        m_leRadiusY2->setText(oneDecimal(m_drawing.radiusY2));
        m_leWurzel->setText(oneDecimal(m_drawing.rootOffset));
        // Emptying the diameter first makes the circumference a change, so
        // the coupling fills the diameter from it.
        m_leStamm->clear();
        m_leTrunkPerimeter->setText(oneDecimal(m_drawing.trunkPerimeter));
        m_chkAutofit->setChecked(m_drawing.autoFit);

        // The drawing's own scale and margin where the fields can show them;
        // otherwise 1 and 25, while OK keeps the drawing's values as long as
        // the fields are left as shown.
        const double scale = m_drawing.pixelSize;
        const bool scaleFits = scale == std::floor(scale) && scale >= m_seMassstab->minimum() &&
                               scale <= m_seMassstab->maximum();
        m_seMassstab->setValue(!m_drawing.autoFit && scaleFits ? static_cast<int>(scale) : 1);
        const double marginPercent = std::round((m_drawing.margin - 1.0) * 100.0);
        const bool marginFits =
            marginPercent >= m_seMargin->minimum() && marginPercent <= m_seMargin->maximum();
        m_seMargin->setValue(marginFits ? static_cast<int>(marginPercent) : 25);

        m_seNorthArrow->setValue(m_drawing.northArrow);
        m_leTreeNumber->setText(m_drawing.number);
        m_memo1->setPlainText(memoFromComment(m_drawing.comment));

        // leStamm keeps the drawing's trunk radius in metres, not a diameter.
        for (auto [edit, value] :
             {std::pair{m_leRadiusX1, m_drawing.radiusX1}, {m_leRadiusX2, m_drawing.radiusX2},
              {m_leRadiusY1, m_drawing.radiusY1}, {m_leRadiusY2, m_drawing.radiusY2},
              {m_leWurzel, m_drawing.rootOffset}, {m_leTrunkPerimeter, m_drawing.trunkPerimeter},
              {m_leStamm, m_drawing.radiusTrunk}})
            rememberShown(edit, value);
        rememberShown(m_seMargin, m_drawing.margin);
        if (!m_drawing.autoFit)
            rememberShown(m_seMassstab, m_drawing.pixelSize);
    }

    // The box left as it was has not run its handler. The drawing's AutoFit
    // stays as it is until OK, so a cancelled New leaves the open drawing be.
    m_seMassstab->setEnabled(!m_chkAutofit->isChecked() && m_geometryEditable);
    // A field whose text stayed as it was has not been checked by its
    // handler (the first showing, or a spin box given its old value back).
    for (QLineEdit* edit : {m_leRadiusX1, m_leRadiusY1, m_leRadiusX2, m_leRadiusY2, m_leWurzel, m_leStamm,
                            m_leTrunkPerimeter, m_leHeight, m_leCrown})
        checkField(edit);
    for (SpinEdit* edit : {m_seMassstab, m_sePunkte, m_seMargin, m_seNorthArrow})
        setMarked(edit, isValidSpinEdit(edit, false));
    updateOkState();
}

bool TreeDataDialog::checkField(QLineEdit* edit)
{
    const bool required =
        edit == m_leRadiusX1 || edit == m_leWurzel || edit == m_leStamm || edit == m_leTrunkPerimeter;
    const bool valid = isValidFloatEdit(edit, !required, false);
    setMarked(edit, valid);
    return valid;
}

void TreeDataDialog::fieldChange(QLineEdit* edit)
{
    const bool valid = checkField(edit);

    if ((edit == m_leStamm || edit == m_leTrunkPerimeter) && !trunkCouplingActive) {
        const TrunkCouplingScope guard;
        QLineEdit* partner = edit == m_leStamm ? m_leTrunkPerimeter : m_leStamm;
        double value = 0.0;
        if (!isBlank(edit) && valid && tryParseUserFloat(edit->text(), value)) {
            const QChar separator = userEntryDecimalSeparator();
            // Diameter to circumference and back, as d / 2 = r and c = r * pi * 2.
            partner->setText(edit == m_leStamm ? formatNoDecimals(value / 2 * pi * 2, separator)
                                             : formatNoDecimals(value / pi / 2 * 2, separator));
        } else {
            partner->clear();
        }
    }
    updateOkState();
}

void TreeDataDialog::spinEditChange(SpinEdit* edit)
{
    setMarked(edit, isValidSpinEdit(edit, false));
    updateOkState();
}

void TreeDataDialog::chkAutofitClick(bool checked)
{
    m_seMassstab->setEnabled(!checked && m_geometryEditable);
    m_drawing.autoFit = checked;
}

void TreeDataDialog::memo1KeyUp()
{
    QTextDocument* document = m_memo1->document();
    if (document->blockCount() <= memoMaxLines)
        return;
    QTextCursor cursor(document->findBlockByNumber(memoMaxLines - 1));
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
    // seMargin and seNorthArrow are marked but do not hold OK back.
    const std::initializer_list<const QWidget*> watched{
        m_leRadiusX1, m_leRadiusY1, m_leRadiusX2, m_leRadiusY2, m_leCrown, m_leHeight,
        m_leWurzel,   m_leStamm,    m_leTrunkPerimeter, m_seMassstab, m_sePunkte};
    const bool ok = std::none_of(watched.begin(), watched.end(),
                                 [this](const QWidget* field) { return isMarked(field); });
    m_btOk->setEnabled(ok);
    if (ok)
        computeImageSize();
    else
        m_lblImageSize->setText(
            getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2"), QStringLiteral("Bildgröße:")));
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
    if (const auto kept = keptValue(m_seMargin, m_seMargin->text()))
        return *kept;
    return m_seMargin->value() / 100.0 + 1.0;
}

double TreeDataDialog::pixelsPerMetre() const
{
    // The field's scale gives whole pixels per metre (100 div scale). A kept
    // scale the field cannot show (not a whole number) is used as it is.
    if (!m_chkAutofit->isChecked()) {
        if (const auto kept = keptValue(m_seMassstab, m_seMassstab->text());
            kept && *kept != m_seMassstab->value())
            return 100.0 / *kept;
    }
    return 100 / m_seMassstab->value();
}

QSize TreeDataDialog::fitClientSize() const
{
    if (m_scrollBoxClientSize.isValid())
        return m_scrollBoxClientSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {800, 600};
}

QSize TreeDataDialog::computeImageSize()
{
    const double x1 = isBlank(m_leRadiusX1) ? 0.0 : numberIn(m_leRadiusX1);
    const double x2 = isBlank(m_leRadiusX2) ? x1 : numberIn(m_leRadiusX2);
    const double y1 = isBlank(m_leRadiusY1) ? x1 : numberIn(m_leRadiusY1);
    const double y2 = isBlank(m_leRadiusY2) ? y1 : numberIn(m_leRadiusY2);
    const double r = numberIn(m_leWurzel);
    const double m = marginFactor();
    const double p = pixelsPerMetre();

    // Halves to the even neighbour (the default rounding mode).
    const int width = static_cast<int>(std::nearbyint((std::max(x1, x2) + r) * 2 * m * p));
    const int height = static_cast<int>(std::nearbyint((std::max(y1, y2) + r) * 2 * m * p));
    m_lblImageSize->setText(
        getLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2"), QStringLiteral("Bildgröße:")) +
        QStringLiteral(" %1 x %2").arg(width).arg(height));
    return {width, height};
}

void TreeDataDialog::btOKClick()
{
    // 1. Radii; an empty optional radius takes its partner's new value.
    if (!isBlank(m_leRadiusX1))
        m_drawing.radiusX1 = numberIn(m_leRadiusX1);
    m_drawing.radiusX2 = isBlank(m_leRadiusX2) ? m_drawing.radiusX1 : numberIn(m_leRadiusX2);
    m_drawing.radiusY1 = isBlank(m_leRadiusY1) ? m_drawing.radiusX1 : numberIn(m_leRadiusY1);
    m_drawing.radiusY2 = isBlank(m_leRadiusY2) ? m_drawing.radiusY1 : numberIn(m_leRadiusY2);

    // 2. Trunk: diameter in cm to radius in m; circumference in cm.
    if (const auto kept = keptValue(m_leStamm, m_leStamm->text()))
        m_drawing.radiusTrunk = *kept;
    else
        m_drawing.radiusTrunk = numberIn(m_leStamm) / 200;
    m_drawing.trunkPerimeter = numberIn(m_leTrunkPerimeter);

    // 3.
    m_drawing.margin = marginFactor();
    m_drawing.rootOffset = numberIn(m_leWurzel);

    // 4. Scale: fitted to the scroll area, or as chosen. AutoFit follows the
    // box already, unless formShow left the box on for a new drawing.
    m_drawing.autoFit = m_chkAutofit->isChecked();
    if (m_chkAutofit->isChecked()) {
        const QSize image = computeImageSize();
        const QSize client = fitClientSize();
        const double cw = std::max(1, client.width() - fitAllowance);
        const double ch = std::max(1, client.height() - fitAllowance);
        const double fitted = std::max(image.width() / cw, image.height() / ch);
        // A picture of no size has no scale to fit; the model needs one > 0.
        m_drawing.pixelSize = fitted > 0 ? fitted : m_seMassstab->value();
    } else if (const auto kept = keptValue(m_seMassstab, m_seMassstab->text())) {
        m_drawing.pixelSize = *kept;
    } else {
        m_drawing.pixelSize = m_seMassstab->value();
    }

    // 5.-8.
    m_drawing.number = m_leTreeNumber->text();
    m_drawing.comment = commentFromMemo(m_memo1->toPlainText());
    m_drawing.initialPoints = m_sePunkte->value();
    m_drawing.zoom = 1.0;
    m_drawing.northArrow = m_seNorthArrow->value();

    // 9. Texts as typed, not trimmed.
    m_drawing.customer = m_leCustomer1->text();
    m_drawing.customer2 = m_leCustomer2->text();
    m_drawing.location = m_leLocation1->text();
    m_drawing.location2 = m_leLocation2->text();
    m_drawing.nameLat = m_leTreeNameLat->text();
    m_drawing.nameLocal = m_leTreeNameLocal->text();
    m_drawing.height = m_leHeight->text();
    m_drawing.crown = m_leCrown->text();

    accept();
}
