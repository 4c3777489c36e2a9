#include "SitePlanOpacityDialog.h"

#include "ScreenFit.h"

#include "Mnemonics.h"

#include "lng/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

SitePlanOpacityDialog::SitePlanOpacityDialog(int percent, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("planOpacityDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(lngFormat("PLANFORM_OPACITY_CAP"));

    m_label = new QLabel(lngFormat("PLANFORM_LBOPACITY_CAP"), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("opacitySlider"));
    m_slider->setRange(0, 100);
    m_slider->setMinimumWidth(200);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("opacitySpin"));
    m_spin->setRange(0, 100);
    m_spin->setSuffix(QStringLiteral(" %"));
    m_label->setBuddy(m_spin);
    m_slider->setValue(percent);
    m_spin->setValue(percent);
    connect(m_slider, &QSlider::valueChanged, m_spin, &QSpinBox::setValue);
    connect(m_spin, &QSpinBox::valueChanged, m_slider, &QSlider::setValue);
    connect(m_spin, &QSpinBox::valueChanged, this, &SitePlanOpacityDialog::opacityChanged);
    m_okButton = new QPushButton(lngFormat("MSG_OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(lngFormat("MSG_CANCEL"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QHBoxLayout;
    entry->addWidget(m_label);
    entry->addWidget(m_slider, 1);
    entry->addWidget(m_spin);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addLayout(buttons);

    m_spin->setFocus();
    applyWindowMnemonics(this);
    setFixedSize(sizeHint());
}

int SitePlanOpacityDialog::opacity() const
{
    return m_spin->value();
}
