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

constexpr double Pi = 3.1415926535897932385;
constexpr int MemoMaxLines = 5;
// The scroll area keeps this much of its client size free around the picture.
constexpr int FitAllowance = 16;

// Writing one trunk field writes its partner, whose change handler must not
// write back. One guard for the whole program, as there is one dialog.
bool TrunkCouplingActive = false;

class TrunkCouplingScope {
public:
    TrunkCouplingScope() { TrunkCouplingActive = true; }
    ~TrunkCouplingScope() { TrunkCouplingActive = false; }
    TrunkCouplingScope(const TrunkCouplingScope&) = delete;
    TrunkCouplingScope& operator=(const TrunkCouplingScope&) = delete;
};

bool IsBlank(const QLineEdit* edit)
{
    return TrimEntry(edit->text()).isEmpty();
}

QString CommentFromMemo(const QString& plain)
{
    return plain.split(QChar('\n')).join(QStringLiteral("\r\n"));
}

QString MemoFromComment(QString comment)
{
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QChar('\r'), QChar('\n'));
    return comment;
}

}  // namespace

TfrmParameter::TfrmParameter(TTreeDrawing& drawing, QWidget* parent)
    : QDialog(parent), drawing(drawing)
{
    setObjectName(QStringLiteral("frmParameter"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    BuildLayout();
    chkAutofit->setChecked(true);
    seMassstab->setEnabled(!chkAutofit->isChecked());
    Localize();
    EqualColumns();
    ConnectHandlers();

    // Fixed dialog border: the size the captions of the chosen language
    // need, kept whatever the preview label shows later.
    setFixedSize(sizeHint());
}

void TfrmParameter::setScrollBoxClientSize(QSize size)
{
    scrollBoxClientSize = size;
}

void TfrmParameter::BuildLayout()
{
    auto lineEdit = [this](QLineEdit*& edit, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        auto* caption = new QLabel(this);
        caption->setObjectName(QLatin1String(name) + QLatin1String("Label"));
        caption->setTextFormat(Qt::PlainText);
        caption->setBuddy(edit);
        captions.insert(edit, caption);
        return edit;
    };
    auto spinEdit = [this](TSpinEdit*& edit, const char* name, int minimum, int maximum) {
        edit = new TSpinEdit(this);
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
    lineEdit(leCustomer1, "leCustomer1");
    lineEdit(leCustomer2, "leCustomer2");
    lineEdit(leLocation1, "leLocation1");
    lineEdit(leLocation2, "leLocation2");
    lineEdit(leTreeNameLat, "leTreeNameLat");
    lineEdit(leTreeNameLocal, "leTreeNameLocal");
    lineEdit(leTreeNumber, "leTreeNumber");
    lineEdit(leHeight, "leHeight");
    lineEdit(leCrown, "leCrown");
    lineEdit(leRadiusX1, "leRadiusX1");
    lineEdit(leRadiusY1, "leRadiusY1");
    lineEdit(leRadiusX2, "leRadiusX2");
    lineEdit(leRadiusY2, "leRadiusY2");
    lineEdit(leWurzel, "leWurzel");
    lineEdit(leTrunkPerimeter, "leTrunkPerimeter");
    lineEdit(leStamm, "leStamm");
    chkAutofit = new QCheckBox(this);
    chkAutofit->setObjectName(QStringLiteral("chkAutofit"));
    spinEdit(sePunkte, "sePunkte", 4, 360)->setValue(NewDrawingDefaults::InitialPoints);
    spinEdit(seMassstab, "seMassstab", 1, 10)->setValue(1);
    spinEdit(seMargin, "seMargin", 25, 50)->setValue(25);
    lblImageSize = new QLabel(this);
    lblImageSize->setObjectName(QStringLiteral("lblImageSize"));
    lblImageSize->setTextFormat(Qt::PlainText);
    spinEdit(seNorthArrow, "seNorthArrow", 0, 360)->setSingleStep(30);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);
    btOK = new QPushButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    label(Label1, "Label1", sePunkte);
    label(Label2, "Label2", seMassstab);
    label(Label3, "Label3", seMargin);
    label(Label4, "Label4", seNorthArrow);
    label(Label5, "Label5", Memo1);
    for (QLabel* caption : {captions.value(leRadiusX1), captions.value(leWurzel),
                            captions.value(leTrunkPerimeter), captions.value(leStamm), Label2,
                            Label3, Label4})
        bold(caption);
    sePunkte->hide();
    Label1->hide();

    // Four columns; each field in the grid row below its caption. A caption
    // may reach over more columns than its field.
    fieldGrid = new QGridLayout;
    fieldGrid->setHorizontalSpacing(12);
    fieldGrid->setVerticalSpacing(3);
    for (int column = 0; column < 4; ++column)
        fieldGrid->setColumnStretch(column, 1);
    int row = 0;
    auto place = [this, &row](QWidget* field, int column, int fieldSpan, QLabel* caption,
                              int captionSpan, Qt::Alignment alignment = {}) {
        if (caption) {
            caption->setContentsMargins(0, row == 0 ? 0 : 8, 0, 0);
            fieldGrid->addWidget(caption, row, column, 1, captionSpan, Qt::AlignBottom);
        }
        fieldGrid->addWidget(field, row + 1, column, 1, fieldSpan, alignment);
    };
    auto edit = [&](QLineEdit* field, int column, int fieldSpan = 1, int captionSpan = 1) {
        place(field, column, fieldSpan, captions.value(field), captionSpan);
    };
    edit(leCustomer1, 0, 2, 2);
    edit(leCustomer2, 2, 2, 2);
    row += 2;
    edit(leLocation1, 0, 2, 2);
    edit(leLocation2, 2, 2, 2);
    row += 2;
    edit(leTreeNameLat, 0);
    edit(leTreeNameLocal, 1);
    edit(leTreeNumber, 2);
    row += 2;
    edit(leHeight, 0);
    edit(leCrown, 1);
    row += 2;
    edit(leRadiusX1, 0);
    edit(leRadiusY1, 1);
    edit(leRadiusX2, 2);
    edit(leRadiusY2, 3);
    row += 2;
    edit(leWurzel, 0, 1, 2);
    row += 2;
    edit(leTrunkPerimeter, 0);
    edit(leStamm, 1);
    row += 2;
    fieldGrid->setRowMinimumHeight(row, 4);
    place(chkAutofit, 0, 2, nullptr, 0, Qt::AlignLeft);
    row += 2;
    place(seMassstab, 0, 1, Label2, 1, Qt::AlignLeft);
    place(seMargin, 1, 1, Label3, 1, Qt::AlignLeft);
    place(lblImageSize, 2, 2, nullptr, 0);
    row += 2;
    place(seNorthArrow, 0, 1, Label4, 2, Qt::AlignLeft);
    place(sePunkte, 2, 1, Label1, 1, Qt::AlignLeft);
    row += 2;
    place(Memo1, 0, 4, Label5, 4);
    // Room for the five lines the remarks may hold, and a little more.
    const QFontMetrics metrics(Memo1->font());
    Memo1->setFixedHeight(metrics.lineSpacing() * (MemoMaxLines + 1) + 2 * Memo1->frameWidth() +
                          8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    btOK->setMinimumWidth(90);
    btCancel->setMinimumWidth(90);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(14);
    outer->addLayout(fieldGrid);
    outer->addLayout(buttons);
}

void TfrmParameter::EqualColumns()
{
    // As wide as the widest caption that stays within one column, in the
    // language the texts are in.
    int widest = 160;
    for (const QLabel* caption :
         {captions.value(leTreeNameLat), captions.value(leTreeNameLocal),
          captions.value(leTreeNumber), captions.value(leHeight), captions.value(leCrown),
          captions.value(leRadiusX1), captions.value(leRadiusY1), captions.value(leRadiusX2),
          captions.value(leRadiusY2), captions.value(leTrunkPerimeter), captions.value(leStamm),
          Label2, Label3})
        widest = std::max(widest, caption->sizeHint().width());
    for (int column = 0; column < 4; ++column)
        fieldGrid->setColumnMinimumWidth(column, widest);
}

void TfrmParameter::Localize()
{
    auto caption = [this](const QWidget* edit, const char* key, const char* german) {
        captions.value(edit)->setText(GetLngText(QLatin1String(key), QString::fromUtf8(german)));
    };
    setWindowTitle(GetLngText(QStringLiteral("FRMPARAMETER_CAP"), QStringLiteral("Baumdaten")));
    caption(leCustomer1, "FRMPARAMETER_LECUSTOMER_CAP", "Auftraggeber");
    caption(leLocation1, "FRMPARAMETER_LELOCATION_CAP", "Baumstandort");
    caption(leTreeNameLat, "FRMPARAMETER_LETREENAMELAT_CAP", "Baumart (bot.)");
    caption(leTreeNameLocal, "FRMPARAMETER_LETREENAMELOCAL_CAP", "Baumart (dt.)");
    caption(leTreeNumber, "FRMPARAMETER_TREENUMBER_CAP", "Baumnummer:");
    caption(leHeight, "FRMPARAMETER_LEHEIGHT_CAP", "Höhe in m");
    caption(leCrown, "FRMPARAMETER_LECROWN_CAP", "Kronenansatz in m");
    caption(leRadiusX1, "FRMPARAMETER_LERADIUSX1_CAP", "X-Radius in m");
    caption(leRadiusY1, "FRMPARAMETER_LERADIUSY1_CAP", "Y-Radius (optional) in m");
    caption(leRadiusX2, "FRMPARAMETER_LERADIUSX2_CAP", "Negativer X-Radius (optional) in m");
    caption(leRadiusY2, "FRMPARAMETER_LERADIUSY2_CAP", "Negativer Y-Radius (optional) in m");
    caption(leWurzel, "FRMPARAMETER_LEWURZEL_CAP", "Zusatz für Wurzelschutzbereich in m");
    caption(leTrunkPerimeter, "FRMPARAMETER_LETRUNKPERIMETER_CAP", "Stammumfang in cm");
    caption(leStamm, "FRMPARAMETER_LESTAMM_CAP", "Stammdurchmesser in cm");
    chkAutofit->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_CHKAUTOFIT_CAP"), QStringLiteral("Bild an Fenster anpassen")));
    Label1->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_LABEL1_CAP"), QStringLiteral("Anzahl Zeichenpunkte")));
    Label2->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_LABEL2_CAP"), QStringLiteral("Maßstab (1 Pixel = cm)")));
    Label3->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_LABEL3_CAP"), QStringLiteral("Zeichenrand in %")));
    Label4->setText(GetLngText(QStringLiteral("FRMPARAMETER_LABEL4_CAP"),
                               QStringLiteral("Nordpfeil-Drehung im Uhrzeigersinn")));
    Label5->setText(GetLngText(QStringLiteral("FRMPARAMETER_COMMENT_CAP"), QStringLiteral("Bemerkungen")));
    lblImageSize->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP"), QStringLiteral("---")));
    btOK->setText(GetLngText(QStringLiteral("MSG_OK"), QStringLiteral("Ok")));
    btCancel->setText(GetLngText(QStringLiteral("MSG_CANCEL"), QStringLiteral("Abbrechen")));
}

void TfrmParameter::ConnectHandlers()
{
    for (QLineEdit* edit : {leRadiusX1, leRadiusY1, leRadiusX2, leRadiusY2, leWurzel, leStamm,
                            leTrunkPerimeter, leHeight, leCrown})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChange(edit); });

    // See TSpinEdit: typed text, values set by code and the focus-out
    // correction arrive by different signals.
    for (TSpinEdit* edit : {seMassstab, sePunkte, seMargin, seNorthArrow}) {
        auto check = [this, edit] { SpinEditChange(edit); };
        connect(edit->editor(), &QLineEdit::textChanged, this, check);
        connect(edit, &QSpinBox::textChanged, this, check);
        connect(edit, &QAbstractSpinBox::editingFinished, this, check);
    }

    connect(chkAutofit, &QCheckBox::toggled, this, &TfrmParameter::chkAutofitClick);
    connect(btOK, &QPushButton::clicked, this, &TfrmParameter::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    Memo1->installEventFilter(this);
}

void TfrmParameter::showEvent(QShowEvent* event)
{
    // A window coming back from being minimised is no new showing.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TfrmParameter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyRelease)
        Memo1KeyUp();
    return QDialog::eventFilter(watched, event);
}

void TfrmParameter::FormShow()
{
    // What an earlier showing remembered belongs to that showing's drawing.
    shownValues.clear();

    geometryEditable = isNew || (!drawing.RootCut && drawing.DamageAreas.empty());
    for (QWidget* field : std::initializer_list<QWidget*>{
             leRadiusX1, leRadiusX2, leRadiusY1, leRadiusY2, leWurzel, leTrunkPerimeter, leStamm,
             chkAutofit, seMassstab, seMargin})
        field->setEnabled(geometryEditable);

    const QChar separator = UserEntryDecimalSeparator();
    auto oneDecimal = [separator](double value) { return FormatOneDecimal(value, separator); };

    if (isNew) {
        for (QLineEdit* edit : {leCustomer1, leCustomer2, leLocation1, leLocation2, leTreeNameLat,
                                leTreeNameLocal, leHeight, leCrown, leRadiusX1, leRadiusX2,
                                leRadiusY1, leRadiusY2})
            edit->clear();
        leWurzel->setText(FormatGeneralNumber(NewDrawingDefaults::RootOffset));
        leStamm->setText(QStringLiteral("100"));
        leTrunkPerimeter->setText(QStringLiteral("314"));
        chkAutofit->setChecked(true);
        seMassstab->setValue(1);
        seMargin->setValue(25);
        seNorthArrow->setValue(0);
        leTreeNumber->clear();
        Memo1->clear();
    } else {
        leCustomer1->setText(drawing.Customer);
        leCustomer2->setText(drawing.Customer2);
        leLocation1->setText(drawing.Location);
        leLocation2->setText(drawing.Location2);
        leTreeNameLat->setText(drawing.NameLat);
        leTreeNameLocal->setText(drawing.NameLocal);
        leHeight->setText(drawing.Height);
        leCrown->setText(drawing.Crown);
        leRadiusX1->setText(oneDecimal(drawing.RadiusX1));
        leRadiusX2->setText(oneDecimal(drawing.RadiusX2));
        leRadiusY1->setText(oneDecimal(drawing.RadiusY1));
        leRadiusY2->setText(oneDecimal(drawing.RadiusY2));
        leWurzel->setText(oneDecimal(drawing.RootOffset));
        // Emptying the diameter first makes the circumference a change, so
        // the coupling fills the diameter from it.
        leStamm->clear();
        leTrunkPerimeter->setText(oneDecimal(drawing.TrunkPerimeter));
        chkAutofit->setChecked(drawing.AutoFit);

        // The drawing's own scale and margin where the fields can show them;
        // otherwise 1 and 25, while OK keeps the drawing's values as long as
        // the fields are left as shown.
        const double scale = drawing.PixelSize;
        const bool scaleFits = scale == std::floor(scale) && scale >= seMassstab->minimum() &&
                               scale <= seMassstab->maximum();
        seMassstab->setValue(!drawing.AutoFit && scaleFits ? static_cast<int>(scale) : 1);
        const double marginPercent = std::round((drawing.Margin - 1.0) * 100.0);
        const bool marginFits =
            marginPercent >= seMargin->minimum() && marginPercent <= seMargin->maximum();
        seMargin->setValue(marginFits ? static_cast<int>(marginPercent) : 25);

        seNorthArrow->setValue(drawing.NorthArrow);
        leTreeNumber->setText(drawing.Number);
        Memo1->setPlainText(MemoFromComment(drawing.Comment));

        // leStamm keeps the drawing's trunk radius in metres, not a diameter.
        for (auto [edit, value] :
             {std::pair{leRadiusX1, drawing.RadiusX1}, {leRadiusX2, drawing.RadiusX2},
              {leRadiusY1, drawing.RadiusY1}, {leRadiusY2, drawing.RadiusY2},
              {leWurzel, drawing.RootOffset}, {leTrunkPerimeter, drawing.TrunkPerimeter},
              {leStamm, drawing.RadiusTrunk}})
            RememberShown(edit, value);
        RememberShown(seMargin, drawing.Margin);
        if (!drawing.AutoFit)
            RememberShown(seMassstab, drawing.PixelSize);
    }

    // The box left as it was has not run its handler. The drawing's AutoFit
    // stays as it is until OK, so a cancelled New leaves the open drawing be.
    seMassstab->setEnabled(!chkAutofit->isChecked() && geometryEditable);
    // A field whose text stayed as it was has not been checked by its
    // handler (the first showing, or a spin box given its old value back).
    for (QLineEdit* edit : {leRadiusX1, leRadiusY1, leRadiusX2, leRadiusY2, leWurzel, leStamm,
                            leTrunkPerimeter, leHeight, leCrown})
        CheckField(edit);
    for (TSpinEdit* edit : {seMassstab, sePunkte, seMargin, seNorthArrow})
        SetMarked(edit, IsValidSpinEdit(edit, false));
    UpdateOkState();
}

bool TfrmParameter::CheckField(QLineEdit* edit)
{
    const bool required =
        edit == leRadiusX1 || edit == leWurzel || edit == leStamm || edit == leTrunkPerimeter;
    const bool valid = IsValidFloatEdit(edit, !required, false);
    SetMarked(edit, valid);
    return valid;
}

void TfrmParameter::FieldChange(QLineEdit* edit)
{
    const bool valid = CheckField(edit);

    if ((edit == leStamm || edit == leTrunkPerimeter) && !TrunkCouplingActive) {
        const TrunkCouplingScope guard;
        QLineEdit* partner = edit == leStamm ? leTrunkPerimeter : leStamm;
        double value = 0.0;
        if (!IsBlank(edit) && valid && TryParseUserFloat(edit->text(), value)) {
            const QChar separator = UserEntryDecimalSeparator();
            // Diameter to circumference and back, as d / 2 = r and c = r * pi * 2.
            partner->setText(edit == leStamm ? FormatNoDecimals(value / 2 * Pi * 2, separator)
                                             : FormatNoDecimals(value / Pi / 2 * 2, separator));
        } else {
            partner->clear();
        }
    }
    UpdateOkState();
}

void TfrmParameter::SpinEditChange(TSpinEdit* edit)
{
    SetMarked(edit, IsValidSpinEdit(edit, false));
    UpdateOkState();
}

void TfrmParameter::chkAutofitClick(bool checked)
{
    seMassstab->setEnabled(!checked && geometryEditable);
    drawing.AutoFit = checked;
}

void TfrmParameter::Memo1KeyUp()
{
    QTextDocument* document = Memo1->document();
    if (document->blockCount() <= MemoMaxLines)
        return;
    QTextCursor cursor(document->findBlockByNumber(MemoMaxLines - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TfrmParameter::SetMarked(QWidget* field, bool valid)
{
    const QColor normal = QApplication::palette(field).color(QPalette::Active, QPalette::Text);
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, valid ? normal : QColor(Qt::red));
    field->setPalette(palette);
    if (valid)
        markedRed.remove(field);
    else
        markedRed.insert(field);
}

bool TfrmParameter::IsMarked(const QWidget* field) const
{
    return markedRed.contains(field);
}

void TfrmParameter::UpdateOkState()
{
    // seMargin and seNorthArrow are marked but do not hold OK back.
    const std::initializer_list<const QWidget*> watched{
        leRadiusX1, leRadiusY1, leRadiusX2, leRadiusY2, leCrown, leHeight,
        leWurzel,   leStamm,    leTrunkPerimeter, seMassstab, sePunkte};
    const bool ok = std::none_of(watched.begin(), watched.end(),
                                 [this](const QWidget* field) { return IsMarked(field); });
    btOK->setEnabled(ok);
    if (ok)
        ComputeImageSize();
    else
        lblImageSize->setText(
            GetLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2"), QStringLiteral("Bildgröße:")));
}

void TfrmParameter::RememberShown(QLineEdit* edit, double value)
{
    shownValues.insert(edit, {edit->text(), value});
}

void TfrmParameter::RememberShown(TSpinEdit* edit, double value)
{
    shownValues.insert(edit, {edit->text(), value});
}

std::optional<double> TfrmParameter::KeptValue(const QWidget* field, const QString& text) const
{
    const auto shown = shownValues.constFind(field);
    if (shown == shownValues.constEnd() || shown->text != text)
        return std::nullopt;
    return shown->value;
}

double TfrmParameter::NumberIn(const QLineEdit* edit) const
{
    if (const auto kept = KeptValue(edit, edit->text()))
        return *kept;
    double value = 0.0;
    TryParseUserFloat(edit->text(), value);
    return value;
}

double TfrmParameter::MarginFactor() const
{
    if (const auto kept = KeptValue(seMargin, seMargin->text()))
        return *kept;
    return seMargin->value() / 100.0 + 1.0;
}

double TfrmParameter::PixelsPerMetre() const
{
    // The field's scale gives whole pixels per metre (100 div scale). A kept
    // scale the field cannot show (not a whole number) is used as it is.
    if (!chkAutofit->isChecked()) {
        if (const auto kept = KeptValue(seMassstab, seMassstab->text());
            kept && *kept != seMassstab->value())
            return 100.0 / *kept;
    }
    return 100 / seMassstab->value();
}

QSize TfrmParameter::FitClientSize() const
{
    if (scrollBoxClientSize.isValid())
        return scrollBoxClientSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {800, 600};
}

QSize TfrmParameter::ComputeImageSize()
{
    const double x1 = IsBlank(leRadiusX1) ? 0.0 : NumberIn(leRadiusX1);
    const double x2 = IsBlank(leRadiusX2) ? x1 : NumberIn(leRadiusX2);
    const double y1 = IsBlank(leRadiusY1) ? x1 : NumberIn(leRadiusY1);
    const double y2 = IsBlank(leRadiusY2) ? y1 : NumberIn(leRadiusY2);
    const double r = NumberIn(leWurzel);
    const double m = MarginFactor();
    const double p = PixelsPerMetre();

    // Halves to the even neighbour (the default rounding mode).
    const int width = static_cast<int>(std::nearbyint((std::max(x1, x2) + r) * 2 * m * p));
    const int height = static_cast<int>(std::nearbyint((std::max(y1, y2) + r) * 2 * m * p));
    lblImageSize->setText(
        GetLngText(QStringLiteral("FRMPARAMETER_LBLIMAGESIZE_CAP2"), QStringLiteral("Bildgröße:")) +
        QStringLiteral(" %1 x %2").arg(width).arg(height));
    return {width, height};
}

void TfrmParameter::btOKClick()
{
    // 1. Radii; an empty optional radius takes its partner's new value.
    if (!IsBlank(leRadiusX1))
        drawing.RadiusX1 = NumberIn(leRadiusX1);
    drawing.RadiusX2 = IsBlank(leRadiusX2) ? drawing.RadiusX1 : NumberIn(leRadiusX2);
    drawing.RadiusY1 = IsBlank(leRadiusY1) ? drawing.RadiusX1 : NumberIn(leRadiusY1);
    drawing.RadiusY2 = IsBlank(leRadiusY2) ? drawing.RadiusY1 : NumberIn(leRadiusY2);

    // 2. Trunk: diameter in cm to radius in m; circumference in cm.
    if (const auto kept = KeptValue(leStamm, leStamm->text()))
        drawing.RadiusTrunk = *kept;
    else
        drawing.RadiusTrunk = NumberIn(leStamm) / 200;
    drawing.TrunkPerimeter = NumberIn(leTrunkPerimeter);

    // 3.
    drawing.Margin = MarginFactor();
    drawing.RootOffset = NumberIn(leWurzel);

    // 4. Scale: fitted to the scroll area, or as chosen. AutoFit follows the
    // box already, unless FormShow left the box on for a new drawing.
    drawing.AutoFit = chkAutofit->isChecked();
    if (chkAutofit->isChecked()) {
        const QSize image = ComputeImageSize();
        const QSize client = FitClientSize();
        const double cw = std::max(1, client.width() - FitAllowance);
        const double ch = std::max(1, client.height() - FitAllowance);
        const double fitted = std::max(image.width() / cw, image.height() / ch);
        // A picture of no size has no scale to fit; the model needs one > 0.
        drawing.PixelSize = fitted > 0 ? fitted : seMassstab->value();
    } else if (const auto kept = KeptValue(seMassstab, seMassstab->text())) {
        drawing.PixelSize = *kept;
    } else {
        drawing.PixelSize = seMassstab->value();
    }

    // 5.-8.
    drawing.Number = leTreeNumber->text();
    drawing.Comment = CommentFromMemo(Memo1->toPlainText());
    drawing.InitialPoints = sePunkte->value();
    drawing.Zoom = 1.0;
    drawing.NorthArrow = seNorthArrow->value();

    // 9. Texts as typed, not trimmed.
    drawing.Customer = leCustomer1->text();
    drawing.Customer2 = leCustomer2->text();
    drawing.Location = leLocation1->text();
    drawing.Location2 = leLocation2->text();
    drawing.NameLat = leTreeNameLat->text();
    drawing.NameLocal = leTreeNameLocal->text();
    drawing.Height = leHeight->text();
    drawing.Crown = leCrown->text();

    accept();
}
