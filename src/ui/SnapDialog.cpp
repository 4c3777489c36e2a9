#include "ui/SnapDialog.h"
#include "ui/ScreenFit.h"

#include "ui/EntryChecks.h"
#include "ui/Mnemonics.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int kSmallestRaster = 1;    // centimetres
constexpr int kLargestRaster = 100;

QString lng(const char* key)
{
    return getLngText(QLatin1String(key));
}

}  // namespace

SnapDialog::SnapDialog(AppSettings& settings, QSettings& store, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_store(store)
{
    setObjectName(QStringLiteral("snapDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    buildLayout();
    localize();

    m_useSnapBox->setChecked(settings.useSnap);
    m_rasterSpin->setValue(settings.snapSize);

    // See SpinEdit: typed text, values set by code and the focus-out
    // correction arrive by different signals.
    connect(m_rasterSpin->editor(), &QLineEdit::textChanged, this, &SnapDialog::checkRaster);
    connect(m_rasterSpin, &QSpinBox::textChanged, this, &SnapDialog::checkRaster);
    connect(m_rasterSpin, &QAbstractSpinBox::editingFinished, this, &SnapDialog::checkRaster);
    connect(m_okButton, &QPushButton::clicked, this, &SnapDialog::storeAndAccept);
    checkRaster();

    setFixedSize(sizeHint());
}

SnapDialog::~SnapDialog()
{
    // Closing a dialog that still has the focus makes the spin box finish
    // its editing, after this part of the dialog is gone: its signals must
    // not reach checkRaster then.
    m_rasterSpin->disconnect(this);
    m_rasterSpin->editor()->disconnect(this);
}

void SnapDialog::buildLayout()
{
    m_rasterLabel = new QLabel(this);
    m_rasterLabel->setTextFormat(Qt::PlainText);
    m_rasterSpin = new SpinEdit(this);
    m_rasterSpin->setObjectName(QStringLiteral("rasterSpin"));
    m_rasterSpin->setRange(kSmallestRaster, kLargestRaster);
    m_rasterSpin->setMinimumWidth(64);
    m_rasterLabel->setBuddy(m_rasterSpin);
    m_unitLabel = new QLabel(this);
    m_unitLabel->setTextFormat(Qt::PlainText);
    m_useSnapBox = new QCheckBox(this);
    m_useSnapBox->setObjectName(QStringLiteral("useSnapBox"));
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(90);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_rasterLabel, 0, 0, 1, 2);
    grid->addWidget(m_rasterSpin, 1, 0);
    grid->addWidget(m_unitLabel, 1, 1);
    grid->setColumnMinimumWidth(2, 30);
    grid->addWidget(m_useSnapBox, 1, 3);
    grid->setColumnStretch(4, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 14);
    outer->setSpacing(28);
    outer->addLayout(grid);
    outer->addWidget(m_okButton, 0, Qt::AlignHCenter);
}

void SnapDialog::localize()
{
    setWindowTitle(lng("GRIDFORM_CAP"));
    m_rasterLabel->setText(lng("GRIDFORM_LABEL1_CAP"));
    m_unitLabel->setText(lng("GRIDFORM_LABEL2_CAP"));
    m_useSnapBox->setText(lng("GRIDFORM_CBUSEGRID_CAP"));
    m_okButton->setText(lng("MSG_OK"));
    applyWindowMnemonics(this);
}

void SnapDialog::checkRaster()
{
    const bool valid = isValidSpinEdit(m_rasterSpin, false);
    const QColor normal = QApplication::palette(m_rasterSpin).color(QPalette::Active, QPalette::Text);
    QPalette palette = m_rasterSpin->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, valid ? normal : QColor(Qt::red));
    m_rasterSpin->setPalette(palette);
    m_okButton->setEnabled(valid);
}

void SnapDialog::storeAndAccept()
{
    int raster = 0;
    if (!isValidSpinEdit(m_rasterSpin, false) || !tryParseUserInt(m_rasterSpin->text(), raster))
        return;
    m_settings.useSnap = m_useSnapBox->isChecked();
    m_settings.snapSize = raster;
    if (!storeSnap(m_store, m_settings)) {
        // The values are in effect for this run; OK can be tried again.
        QMessageBox::warning(this, windowTitle(), settingsNotSavedMessage(m_store.fileName()));
        return;
    }
    accept();
}
