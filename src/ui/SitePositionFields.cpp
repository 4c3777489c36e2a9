#include "SitePositionFields.h"

#include "export/GisExport.h"
#include "lng/Lng.h"
#include "ui/EntryChecks.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace {

QString text(const char* key)
{
    return getLngText(QLatin1String(key));
}

// Every digit a coordinate needs, the user's separator, no grouping.
QString coordinateText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 3);
    const QString separator = locale.decimalPoint();
    if (text.contains(separator)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(separator.size());
    }
    return text;
}

void mark(QLineEdit* edit, bool valid)
{
    QPalette palette = edit->palette();
    const QColor normal = QApplication::palette(edit).color(QPalette::Active, QPalette::Text);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, valid ? normal : QColor(Qt::red));
    edit->setPalette(palette);
}

// How long typing must rest before the code is looked up, ms: the first
// look-up loads the export's module.
constexpr int kCrsLookUpDelay = 250;

// What the export's module said of each code this run; a code's meaning
// does not change while the program runs.
QHash<int, CrsCodeCheck>& knownCodes()
{
    static QHash<int, CrsCodeCheck> codes;
    return codes;
}

}  // namespace

SitePositionFields::SitePositionFields(QWidget* parent) : QWidget(parent)
{
    auto field = [this](QLineEdit*& edit, QLabel*& label, const char* name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        label = new QLabel(this);
        label->setObjectName(QLatin1String(name) + QLatin1String("Label"));
        // No buddy: the tree data dialog has no letters left for three more
        // fields, so these are reached by Tab and named for screen readers.
        label->setTextFormat(Qt::PlainText);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            check();
            emit changed();
        });
    };
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("sitePositionHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    field(m_eastingEdit, m_eastingLabel, "siteEastingEdit");
    field(m_northingEdit, m_northingLabel, "siteNorthingEdit");
    field(m_epsgEdit, m_epsgLabel, "siteEpsgEdit");
    // What the code names, or why the export cannot use it, under the fields.
    m_crsLabel = new QLabel(this);
    m_crsLabel->setObjectName(QStringLiteral("siteCrsLabel"));
    m_crsLabel->setTextFormat(Qt::PlainText);
    m_crsLabel->setWordWrap(true);
    // Its line is kept free, so the dialog keeps its size when a name comes.
    m_crsLabel->setMinimumHeight(m_crsLabel->fontMetrics().lineSpacing());
    m_crsTimer = new QTimer(this);
    m_crsTimer->setSingleShot(true);
    m_crsTimer->setInterval(kCrsLookUpDelay);
    connect(m_crsTimer, &QTimer::timeout, this, &SitePositionFields::lookUpCrs);
    connect(m_epsgEdit, &QLineEdit::textChanged, this, &SitePositionFields::epsgEdited);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    grid->addWidget(m_heading, 0, 0, 1, 3);
    grid->addWidget(m_eastingLabel, 1, 0);
    grid->addWidget(m_northingLabel, 1, 1);
    grid->addWidget(m_epsgLabel, 1, 2);
    grid->addWidget(m_eastingEdit, 2, 0);
    grid->addWidget(m_northingEdit, 2, 1);
    grid->addWidget(m_epsgEdit, 2, 2);
    grid->addWidget(m_crsLabel, 3, 0, 1, 3);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    localize();
}

void SitePositionFields::localize()
{
    m_heading->setText(text("FRMPARAMETER_SITE_CAP"));
    m_eastingLabel->setText(text("FRMPARAMETER_LEEASTING_CAP"));
    m_northingLabel->setText(text("FRMPARAMETER_LENORTHING_CAP"));
    m_epsgLabel->setText(text("FRMPARAMETER_LEEPSG_CAP"));
    m_eastingEdit->setAccessibleName(m_eastingLabel->text());
    m_northingEdit->setAccessibleName(m_northingLabel->text());
    m_epsgEdit->setAccessibleName(m_epsgLabel->text());
}

void SitePositionFields::setSite(const std::optional<SitePosition>& site)
{
    m_shown = site;
    m_shownEasting = site ? coordinateText(site->easting) : QString();
    m_shownNorthing = site ? coordinateText(site->northing) : QString();
    m_eastingEdit->setText(m_shownEasting);
    m_northingEdit->setText(m_shownNorthing);
    m_epsgEdit->setText(site ? QString::number(site->epsg) : QString());
    check();
}

std::optional<int> SitePositionFields::typedEpsg() const
{
    int epsg = 0;
    if (!tryParseUserInt(m_epsgEdit->text(), epsg) || epsg < 1 || epsg > DrawingLimits::maxEpsg)
        return std::nullopt;
    return epsg;
}

void SitePositionFields::epsgEdited()
{
    m_crsTimer->stop();
    const std::optional<int> epsg = typedEpsg();
    if (epsg && knownCodes().contains(*epsg)) {
        showCrs(knownCodes().value(*epsg));
        return;
    }
    m_crsLabel->clear();
    m_epsgEdit->setAccessibleDescription(QString());
    if (m_rejectedEpsg) {
        m_rejectedEpsg = 0;
        check();
        emit changed();
    }
    if (epsg)
        m_crsTimer->start();
}

void SitePositionFields::lookUpCrs()
{
    const std::optional<int> epsg = typedEpsg();
    if (!epsg)
        return;
    // Without the module the code cannot be checked here; the export says
    // why it is missing.
    const std::optional<CrsCodeCheck> crs = checkCrsCode(*epsg);
    if (!crs)
        return;
    knownCodes().insert(*epsg, *crs);
    showCrs(*crs);
}

void SitePositionFields::showCrs(const CrsCodeCheck& crs)
{
    const std::optional<int> epsg = typedEpsg();
    const int rejected = crs.problem.isEmpty() || !epsg ? 0 : *epsg;
    m_crsLabel->setText(crs.problem.isEmpty() ? crs.name : crs.problem);
    m_crsLabel->setStyleSheet(crs.problem.isEmpty() ? QString() : QStringLiteral("color: #c00000"));
    m_epsgEdit->setAccessibleDescription(m_crsLabel->text());
    if (rejected != m_rejectedEpsg) {
        m_rejectedEpsg = rejected;
        check();
        emit changed();
    }
}

std::optional<double> SitePositionFields::coordinate(const QLineEdit* edit) const
{
    if (m_shown && edit == m_eastingEdit && edit->text() == m_shownEasting)
        return m_shown->easting;
    if (m_shown && edit == m_northingEdit && edit->text() == m_shownNorthing)
        return m_shown->northing;
    double value = 0.0;
    if (!tryParseUserFloat(edit->text(), value) || std::fabs(value) > DrawingLimits::maxSiteCoordinate)
        return std::nullopt;
    return value;
}

std::optional<SitePosition> SitePositionFields::site() const
{
    if (!isValid() || trimEntry(m_epsgEdit->text()).isEmpty())
        return std::nullopt;
    SitePosition site;
    site.easting = *coordinate(m_eastingEdit);
    site.northing = *coordinate(m_northingEdit);
    tryParseUserInt(m_epsgEdit->text(), site.epsg);
    return site;
}

bool SitePositionFields::isValid() const
{
    const bool allEmpty = trimEntry(m_eastingEdit->text()).isEmpty() && trimEntry(m_northingEdit->text()).isEmpty()
                          && trimEntry(m_epsgEdit->text()).isEmpty();
    if (allEmpty)
        return true;
    const std::optional<int> epsg = typedEpsg();
    return coordinate(m_eastingEdit) && coordinate(m_northingEdit) && epsg && *epsg != m_rejectedEpsg;
}

void SitePositionFields::check()
{
    const bool allEmpty = trimEntry(m_eastingEdit->text()).isEmpty() && trimEntry(m_northingEdit->text()).isEmpty()
                          && trimEntry(m_epsgEdit->text()).isEmpty();
    const std::optional<int> epsg = typedEpsg();
    mark(m_eastingEdit, allEmpty || coordinate(m_eastingEdit).has_value());
    mark(m_northingEdit, allEmpty || coordinate(m_northingEdit).has_value());
    mark(m_epsgEdit, allEmpty || (epsg && *epsg != m_rejectedEpsg));
}
