#include "SitePlanPdfDialog.h"

#include "ScreenFit.h"

#include "Mnemonics.h"

#include "lng/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Scales of site plans run from 1:1 (a detail) to 1:100000 (a map).
constexpr int kLargestDenominator = 100000;

}  // namespace

SitePlanPdfDialog::SitePlanPdfDialog(int pageCount, int page, int scaleDenominator, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("planPdfDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(lngFormat("PLANFORM_PDF_CAP"));

    m_pageLabel = new QLabel(lngFormat("PLANFORM_LBPAGE_CAP", {QString::number(pageCount)}), this);
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("pageSpin"));
    m_pageSpin->setRange(1, std::max(pageCount, 1));
    m_pageSpin->setValue(page + 1);
    m_pageLabel->setBuddy(m_pageSpin);
    m_scaleLabel = new QLabel(lngFormat("PLANFORM_LBSCALE_CAP"), this);
    m_scaleSpin = new QSpinBox(this);
    m_scaleSpin->setObjectName(QStringLiteral("scaleSpin"));
    m_scaleSpin->setRange(1, kLargestDenominator);
    m_scaleSpin->setValue(std::clamp(scaleDenominator, 1, kLargestDenominator));
    m_scaleSpin->setMinimumWidth(100);
    m_scaleLabel->setBuddy(m_scaleSpin);
    m_okButton = new QPushButton(lngFormat("MSG_OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(lngFormat("MSG_CANCEL"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(m_pageLabel, 0, 0);
    grid->addWidget(m_pageSpin, 0, 1);
    grid->addWidget(m_scaleLabel, 1, 0);
    grid->addWidget(m_scaleSpin, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    const bool severalPages = pageCount > 1;
    m_pageLabel->setVisible(severalPages);
    m_pageSpin->setVisible(severalPages);
    (severalPages ? m_pageSpin : m_scaleSpin)->setFocus();
    applyWindowMnemonics(this);
    // Wide enough for the title.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

int SitePlanPdfDialog::page() const
{
    return m_pageSpin->value() - 1;
}

int SitePlanPdfDialog::scaleDenominator() const
{
    return m_scaleSpin->value();
}
