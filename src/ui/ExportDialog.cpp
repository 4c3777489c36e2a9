#include "ui/ExportDialog.h"
#include "ui/ScreenFit.h"

#include "lng/Lng.h"
#include "ui/Mnemonics.h"
#include "ui/SitePositionFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

}  // namespace

ExportDialog::ExportDialog(const std::optional<SitePosition>& site, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("exportDialog"));
    keepOnScreen(this);
    m_formatBox = new QComboBox(this);
    m_formatBox->setObjectName(QStringLiteral("formatBox"));
    for (GisFormat format : {GisFormat::Dxf, GisFormat::GeoPackage, GisFormat::GeoJson, GisFormat::ShapefileZip})
        m_formatBox->addItem(QString(), static_cast<int>(format));
    m_formatLabel = new QLabel(this);
    m_formatLabel->setBuddy(m_formatBox);
    m_siteFields = new SitePositionFields(this);
    m_siteFields->setObjectName(QStringLiteral("siteFields"));
    m_siteFields->setSite(site);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("exportNote"));
    m_note->setWordWrap(true);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_siteFields, &SitePositionFields::changed, this,
            [this] { m_okButton->setEnabled(m_siteFields->isValid()); });

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_formatLabel);
    formatRow->addWidget(m_formatBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(formatRow);
    outer->addSpacing(8);
    outer->addWidget(m_siteFields);
    outer->addWidget(m_note);
    outer->addLayout(buttons);
    localize();
}

void ExportDialog::localize()
{
    setWindowTitle(text("EXPORTFORM_CAP"));
    m_formatLabel->setText(text("EXPORTFORM_FORMAT_CAP"));
    m_formatBox->setItemText(0, text("EXPORTFORM_DXF"));
    m_formatBox->setItemText(1, text("EXPORTFORM_GPKG"));
    m_formatBox->setItemText(2, text("EXPORTFORM_GEOJSON"));
    m_formatBox->setItemText(3, text("EXPORTFORM_SHAPEFILE"));
    m_note->setText(text("EXPORTFORM_NOTE"));
    m_okButton->setText(text("MSG_OK"));
    m_cancelButton->setText(text("MSG_CANCEL"));
    applyWindowMnemonics(this);
}

void ExportDialog::setFormat(GisFormat format)
{
    m_formatBox->setCurrentIndex(m_formatBox->findData(static_cast<int>(format)));
}

GisFormat ExportDialog::format() const
{
    return static_cast<GisFormat>(m_formatBox->currentData().toInt());
}

std::optional<SitePosition> ExportDialog::site() const
{
    return m_siteFields->site();
}

QString ExportDialog::filterOf(GisFormat format)
{
    switch (format) {
    case GisFormat::Dxf: return QStringLiteral("DXF (*.dxf)|*.dxf");
    case GisFormat::GeoPackage: return QStringLiteral("GeoPackage (*.gpkg)|*.gpkg");
    case GisFormat::GeoJson: return QStringLiteral("GeoJSON (*.geojson)|*.geojson");
    case GisFormat::ShapefileZip: return QStringLiteral("Shapefile (*.zip)|*.zip");
    }
    return {};
}

QString ExportDialog::suffixOf(GisFormat format)
{
    switch (format) {
    case GisFormat::Dxf: return QStringLiteral("dxf");
    case GisFormat::GeoPackage: return QStringLiteral("gpkg");
    case GisFormat::GeoJson: return QStringLiteral("geojson");
    case GisFormat::ShapefileZip: return QStringLiteral("zip");
    }
    return {};
}
