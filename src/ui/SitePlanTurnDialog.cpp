#include "SitePlanTurnDialog.h"

#include "ScreenFit.h"

#include "Mnemonics.h"

#include "geometry/SitePlanPlacement.h"
#include "lng/Messages.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString degrees(double value)
{
    return QLocale().toString(value, 'f', 1);
}

}  // namespace

SitePlanTurnDialog::SitePlanTurnDialog(const QString& scale, int northArrow, double planNorth, QWidget* parent)
    : QDialog(parent), m_northArrow(northArrow)
{
    setObjectName(QStringLiteral("planTurnDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(lngFormat("PLANFORM_TURN_CAP"));

    m_scaleInfo = new QLabel(lngFormat("PLANFORM_INFO_SCALE", {scale}), this);
    m_northInfo = new QLabel(this);
    m_northInfo->setObjectName(QStringLiteral("northInfo"));
    m_planNorthLabel =
        new QLabel(lngFormat("PLANFORM_LBPLANNORTH_CAP"), this);
    m_planNorthSpin = new QDoubleSpinBox(this);
    m_planNorthSpin->setObjectName(QStringLiteral("planNorthSpin"));
    m_planNorthSpin->setRange(-360.0, 360.0);
    m_planNorthSpin->setDecimals(1);
    m_planNorthSpin->setSuffix(QStringLiteral("\u00B0"));
    m_planNorthSpin->setValue(normalizedTurn(planNorth));
    m_planNorthLabel->setBuddy(m_planNorthSpin);
    m_lineButton = new QPushButton(lngFormat("PLANFORM_BTNLINE_CAP"), this);
    m_lineButton->setObjectName(QStringLiteral("lineButton"));
    m_lineButton->setAutoDefault(false);
    m_okButton = new QPushButton(lngFormat("MSG_OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(lngFormat("MSG_CANCEL"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_lineButton, &QPushButton::clicked, this, [this] { done(linePoints); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_planNorthSpin, &QDoubleSpinBox::valueChanged, this, [this] {
        showTurn();
        emit rotationChanged(rotation());
    });

    auto* entry = new QHBoxLayout;
    entry->addWidget(m_planNorthLabel, 1);
    entry->addWidget(m_planNorthSpin);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_lineButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scaleInfo);
    layout->addLayout(entry);
    layout->addWidget(m_northInfo);
    layout->addLayout(buttons);

    showTurn();
    m_planNorthSpin->setFocus();
    applyWindowMnemonics(this);
    setFixedSize(sizeHint());
}

double SitePlanTurnDialog::planNorth() const
{
    return m_planNorthSpin->value();
}

double SitePlanTurnDialog::rotation() const
{
    return rotationForNorth(planNorth(), m_northArrow);
}

void SitePlanTurnDialog::showTurn()
{
    m_northInfo->setText(lngFormat("PLANFORM_INFO_NORTH",
                                   {QString::number(m_northArrow), degrees(rotation())}));
}
