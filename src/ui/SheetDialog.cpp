#include "ui/SheetDialog.h"
#include "ui/ScreenFit.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "ui/Mnemonics.h"
#include "view/SheetPainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

// The preview's longer side, pixels.
constexpr int previewSide = 320;

}  // namespace

SheetDialog::SheetDialog(const TreeDrawing& drawing, const AppSettings& settings, QWidget* parent)
    : QDialog(parent), m_drawing(drawing), m_settings(settings)
{
    setObjectName(QStringLiteral("planDialog"));
    keepOnScreen(this);
    auto combo = [this](QComboBox*& box, const char* name) {
        box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        connect(box, &QComboBox::currentIndexChanged, this, &SheetDialog::update);
        return box;
    };
    auto label = [this](QLabel*& caption, const char* name, QWidget* buddy) {
        caption = new QLabel(this);
        caption->setObjectName(QLatin1String(name));
        caption->setBuddy(buddy);
    };
    combo(m_paperBox, "paperBox");
    for (PaperSize paper : {PaperSize::A4, PaperSize::A3, PaperSize::A2, PaperSize::A1, PaperSize::A0})
        m_paperBox->addItem(paperName(paper), static_cast<int>(paper));
    combo(m_orientationBox, "orientationBox");
    m_orientationBox->addItem(QString(), static_cast<int>(PaperOrientation::Portrait));
    m_orientationBox->addItem(QString(), static_cast<int>(PaperOrientation::Landscape));
    combo(m_scaleBox, "scaleBox");
    m_scaleBox->addItem(QString(), 0);
    for (int scale : planScales())
        m_scaleBox->addItem(QStringLiteral("1:%1").arg(scale), scale);
    m_gridBox = new QCheckBox(this);
    m_gridBox->setObjectName(QStringLiteral("gridBox"));
    connect(m_gridBox, &QCheckBox::toggled, this, &SheetDialog::update);
    combo(m_outputBox, "outputBox");
    m_outputBox->addItem(QString(), static_cast<int>(Output::Printer));
    m_outputBox->addItem(QString(), static_cast<int>(Output::Pdf));
    m_outputBox->addItem(QString(), static_cast<int>(Output::Svg));
    label(m_paperLabel, "paperLabel", m_paperBox);
    label(m_scaleLabel, "scaleLabel", m_scaleBox);
    label(m_outputLabel, "outputLabel", m_outputBox);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("planStatus"));
    m_status->setWordWrap(true);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("planPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(previewSide + 8, previewSide + 8);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->addWidget(m_paperLabel, 0, 0);
    form->addWidget(m_paperBox, 0, 1);
    form->addWidget(m_orientationBox, 0, 2);
    form->addWidget(m_scaleLabel, 1, 0);
    form->addWidget(m_scaleBox, 1, 1, 1, 2);
    form->addWidget(m_gridBox, 2, 1, 1, 2);
    form->addWidget(m_outputLabel, 3, 0);
    form->addWidget(m_outputBox, 3, 1, 1, 2);
    form->setRowStretch(4, 1);
    form->addWidget(m_status, 5, 0, 1, 3);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(m_preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    setChoice(SheetRequest{}, Output::Pdf);
    localize();
}

void SheetDialog::localize()
{
    setWindowTitle(text("PLANFORM_CAP"));
    m_paperLabel->setText(text("PLANFORM_PAPER_CAP"));
    m_orientationBox->setItemText(0, text("PLANFORM_PORTRAIT"));
    m_orientationBox->setItemText(1, text("PLANFORM_LANDSCAPE"));
    m_scaleLabel->setText(text("PLANFORM_SCALE_CAP"));
    m_scaleBox->setItemText(0, text("PLANFORM_SCALE_FIT"));
    m_gridBox->setText(text("PLANFORM_GRID_CAP"));
    m_outputLabel->setText(text("PLANFORM_OUTPUT_CAP"));
    m_outputBox->setItemText(0, text("PLANFORM_PRINTER"));
    m_outputBox->setItemText(1, text("PLANFORM_PDF"));
    m_outputBox->setItemText(2, text("PLANFORM_SVG"));
    m_okButton->setText(text("MSG_OK"));
    m_cancelButton->setText(text("MSG_CANCEL"));
    applyWindowMnemonics(this);
    update();
}

void SheetDialog::setChoice(const SheetRequest& request, Output output)
{
    m_paperBox->setCurrentIndex(m_paperBox->findData(static_cast<int>(request.paper)));
    m_orientationBox->setCurrentIndex(m_orientationBox->findData(static_cast<int>(request.orientation)));
    const int scale = m_scaleBox->findData(request.scale);
    m_scaleBox->setCurrentIndex(scale < 0 ? 0 : scale);
    m_gridBox->setChecked(request.grid);
    m_outputBox->setCurrentIndex(m_outputBox->findData(static_cast<int>(output)));
    update();
}

SheetRequest SheetDialog::request() const
{
    SheetRequest request;
    request.paper = static_cast<PaperSize>(m_paperBox->currentData().toInt());
    request.orientation = static_cast<PaperOrientation>(m_orientationBox->currentData().toInt());
    request.scale = m_scaleBox->currentData().toInt();
    request.grid = m_gridBox->isChecked();
    return request;
}

SheetDialog::Output SheetDialog::output() const
{
    return static_cast<Output>(m_outputBox->currentData().toInt());
}

std::optional<Sheet> SheetDialog::sheet() const
{
    return planSheetFor(m_drawing, request());
}

void SheetDialog::update()
{
    if (!m_status || !m_okButton)
        return;
    QString error;
    const std::optional<Sheet> sheet = planSheetFor(m_drawing, request(), &error);
    m_okButton->setEnabled(sheet.has_value());
    if (!sheet) {
        m_status->setText(error);
        m_preview->setPixmap(QPixmap());
        return;
    }
    m_status->setText(lngFormat("PLANFORM_FITS",
                                {QString::number(sheet->scale), paperName(sheet->paper)}));
    // The sheet at the preview's size, painted as the plan itself is.
    const double pixelsPerMm = previewSide / std::max(sheet->paperMm.width(), sheet->paperMm.height());
    QImage picture(static_cast<int>(sheet->paperMm.width() * pixelsPerMm),
                   static_cast<int>(sheet->paperMm.height() * pixelsPerMm), QImage::Format_RGB32);
    picture.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPerMm * 1000.0)));
    picture.setDotsPerMeterY(static_cast<int>(std::lround(pixelsPerMm * 1000.0)));
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        paintPlan(painter, planInputFor(m_drawing, m_settings, QDate::currentDate()), *sheet);
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
}
