#include "ui/ZoneTiersDialog.h"

#include "ui/EntryChecks.h"
#include "ui/Mnemonics.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/AppSettings.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QString lng(const char* key)
{
    return getLngText(QLatin1String(key));
}

void markRed(QLineEdit* edit, bool red)
{
    const QColor normal = QApplication::palette(edit).color(QPalette::Active, QPalette::Text);
    QPalette palette = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, red ? QColor(Qt::red) : normal);
    edit->setPalette(palette);
}

} // namespace

ZoneTiersDialog::ZoneTiersDialog(AppSettings& settings, QSettings& store, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_store(store)
{
    setObjectName(QStringLiteral("zoneTiersDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_noteLabel = new QLabel(this);
    m_noteLabel->setTextFormat(Qt::PlainText);
    m_noteLabel->setWordWrap(true);
    m_minorLabel = new QLabel(this);
    m_moderateLabel = new QLabel(this);
    m_minorEdit = new QLineEdit(this);
    m_minorEdit->setObjectName(QStringLiteral("minorLimitEdit"));
    m_moderateEdit = new QLineEdit(this);
    m_moderateEdit->setObjectName(QStringLiteral("moderateLimitEdit"));
    m_minorLabel->setBuddy(m_minorEdit);
    m_moderateLabel->setBuddy(m_moderateEdit);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_minorLabel, 0, 0);
    grid->addWidget(m_minorEdit, 0, 1);
    grid->addWidget(m_moderateLabel, 1, 0);
    grid->addWidget(m_moderateEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addWidget(m_noteLabel);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    setWindowTitle(lng("ZONETIERSFORM_CAP"));
    m_noteLabel->setText(lng("ZONETIERSFORM_NOTE"));
    m_minorLabel->setText(lng("ZONETIERSFORM_MINOR"));
    m_moderateLabel->setText(lng("ZONETIERSFORM_MODERATE"));
    m_okButton->setText(lng("MSG_OK"));
    m_cancelButton->setText(lng("MSG_CANCEL"));
    applyWindowMnemonics(this);

    connect(m_minorEdit, &QLineEdit::textChanged, this, &ZoneTiersDialog::check);
    connect(m_moderateEdit, &QLineEdit::textChanged, this, &ZoneTiersDialog::check);
    connect(m_okButton, &QPushButton::clicked, this, &ZoneTiersDialog::storeAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    fillFields();
}

void ZoneTiersDialog::fillFields()
{
    const ZoneTierLimits& limits = m_settings.as4970Of2025Tiers;
    m_minorEdit->setText(limits.minor ? formatGeneralNumber(*limits.minor) : QString());
    m_moderateEdit->setText(limits.moderate ? formatGeneralNumber(*limits.moderate) : QString());
    check();
}

bool ZoneTiersDialog::limitsIn(std::optional<double>& minor, std::optional<double>& moderate) const
{
    minor.reset();
    moderate.reset();
    const bool minorBlank = m_minorEdit->text().trimmed().isEmpty();
    const bool moderateBlank = m_moderateEdit->text().trimmed().isEmpty();
    if (minorBlank && moderateBlank)
        return true;
    double a = 0.0;
    double b = 0.0;
    if (minorBlank || moderateBlank || !tryParseUserFloat(m_minorEdit->text(), a)
        || !tryParseUserFloat(m_moderateEdit->text(), b) || !(a >= 0.0 && a <= 100.0) || !(b >= a && b <= 100.0))
        return false;
    minor = a;
    moderate = b;
    return true;
}

void ZoneTiersDialog::check()
{
    std::optional<double> minor;
    std::optional<double> moderate;
    const bool valid = limitsIn(minor, moderate);
    markRed(m_minorEdit, !valid);
    markRed(m_moderateEdit, !valid);
    m_okButton->setEnabled(valid);
}

void ZoneTiersDialog::storeAndAccept()
{
    std::optional<double> minor;
    std::optional<double> moderate;
    if (!limitsIn(minor, moderate))
        return;
    m_settings.as4970Of2025Tiers = ZoneTierLimits{minor, moderate};
    if (!storeZoneTiers(m_store, m_settings)) {
        QMessageBox::warning(this, windowTitle(), settingsNotSavedMessage(m_store.fileName()));
        return;
    }
    accept();
}
