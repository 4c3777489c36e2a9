#include "ui/CompanyDataDialog.h"
#include "ui/ScreenFit.h"

#include "ui/EntryChecks.h"
#include "ui/FileDialogFilter.h"
#include "ui/FramePanel.h"
#include "ui/Mnemonics.h"

#include "lng/Lng.h"
#include "lng/Messages.h"
#include "model/AppSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const char* const kPictureFilterDefault =
    "Alle (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff";

constexpr int kLineEditWidth = 550;

QString lng(const char* key)
{
    return getLngText(QLatin1String(key));
}

// The whole picture in the file, or a null image when it cannot be read as
// one (no file, unknown format, damaged data).
QImage readPicture(const QString& fileName)
{
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    return reader.read();
}

// A preview beside the file list of Qt's own file dialog: the picture under
// the cursor, scaled to fit, with its size in pixels below it.
void addPicturePreview(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        return;
    auto* preview = new QWidget(&dialog);
    preview->setObjectName(QStringLiteral("picturePreview"));
    auto* picture = new QLabel(preview);
    picture->setFixedSize(CompanyDataDialog::logoWidth, CompanyDataDialog::logoHeight + 55);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* size = new QLabel(preview);
    size->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(preview);
    column->setContentsMargins(6, 0, 0, 0);
    column->addWidget(picture);
    column->addWidget(size);
    column->addStretch(1);
    grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
    // Room for the file list beside the preview.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(880, 460)));

    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [picture, size](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        if (!QFileInfo(path).isFile() || !full.isValid() || full.isEmpty()) {
            picture->clear();
            size->clear();
            return;
        }
        reader.setScaledSize(full.scaled(picture->contentsRect().size(), Qt::KeepAspectRatio)
                                 .boundedTo(full)
                                 .expandedTo(QSize(1, 1)));
        const QImage scaled = reader.read();
        picture->setPixmap(scaled.isNull() ? QPixmap() : QPixmap::fromImage(scaled));
        size->setText(scaled.isNull() ? QString()
                                      : QStringLiteral("%1 x %2").arg(full.width()).arg(full.height()));
    });
}

}  // namespace

CompanyDataDialog::CompanyDataDialog(AppSettings& settings, QSettings& store, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_store(store)
{
    setObjectName(QStringLiteral("companyDataDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    m_runFileDialog = [](QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };

    buildLayout();
    localize();

    const QString* lines[4] = {&settings.line1, &settings.line2, &settings.line3, &settings.line4};
    for (int i = 0; i < 4; ++i) {
        m_lineEdits[i]->setText(*lines[i]);
        connect(m_lineEdits[i], &QLineEdit::textChanged, this, &CompanyDataDialog::updateOkState);
    }
    showLogo(checkStoredLogo(settings));
    updateOkState();

    connect(m_loadButton, &QPushButton::clicked, this, &CompanyDataDialog::loadLogo);
    connect(m_deleteButton, &QPushButton::clicked, this, &CompanyDataDialog::deleteLogo);
    connect(m_okButton, &QPushButton::clicked, this, &CompanyDataDialog::storeAndAccept);

    setFixedSize(sizeHint());
}

QImage CompanyDataDialog::checkStoredLogo(AppSettings& settings)
{
    QImage logo;
    if (!settings.logo.isEmpty() && QFileInfo(settings.logo).isFile()) {
        logo = readPicture(settings.logo);
        if (logo.isNull())
            settings.logo.clear();
    }
    return logo;
}

void CompanyDataDialog::setFileDialogRunner(FileDialogRunner runner)
{
    m_runFileDialog = std::move(runner);
}

void CompanyDataDialog::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 14);
    outer->setSpacing(2);

    static const char* const editNames[4] = {"line1Edit", "line2Edit", "line3Edit", "line4Edit"};
    for (int i = 0; i < 4; ++i) {
        m_lineEdits[i] = new QLineEdit(this);
        m_lineEdits[i]->setObjectName(QLatin1String(editNames[i]));
        m_lineEdits[i]->setMinimumWidth(kLineEditWidth);
        m_lineLabels[i] = new QLabel(this);
        m_lineLabels[i]->setTextFormat(Qt::PlainText);
        m_lineLabels[i]->setBuddy(m_lineEdits[i]);
        if (i > 0)
            outer->addSpacing(10);
        outer->addWidget(m_lineLabels[i]);
        outer->addWidget(m_lineEdits[i]);
    }

    m_logoLabel = new QLabel(this);
    m_logoLabel->setTextFormat(Qt::PlainText);
    outer->addSpacing(14);
    outer->addWidget(m_logoLabel);

    // The logo in a white frame with a shadow, Load and Delete to its right.
    m_logoFrame = new FramePanel(this);
    m_logoFrame->setObjectName(QStringLiteral("logoFrame"));
    m_logoFrame->setFixedSize(FramePanel::sizeAround(QSize(logoWidth, logoHeight)));
    m_logoPicture = new QLabel(m_logoFrame);
    m_logoPicture->setObjectName(QStringLiteral("logoPicture"));
    m_logoPicture->setGeometry(FramePanel::borderWidth, FramePanel::borderWidth, logoWidth, logoHeight);
    m_logoPicture->setScaledContents(true);
    m_loadButton = new QPushButton(this);
    m_loadButton->setObjectName(QStringLiteral("loadLogoButton"));
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("deleteLogoButton"));
    auto* logoButtons = new QVBoxLayout;
    logoButtons->setSpacing(8);
    logoButtons->addWidget(m_loadButton);
    logoButtons->addWidget(m_deleteButton);
    logoButtons->addStretch(1);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(16);
    logoRow->addWidget(m_logoFrame, 0, Qt::AlignTop);
    logoRow->addLayout(logoButtons);
    logoRow->addStretch(1);
    outer->addSpacing(2);
    outer->addLayout(logoRow);

    m_sizeHint = new QLabel(this);
    m_sizeHint->setObjectName(QStringLiteral("logoSizeHint"));
    m_sizeHint->setTextFormat(Qt::PlainText);
    outer->addSpacing(8);
    outer->addWidget(m_sizeHint);

    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(90);
    outer->addSpacing(10);
    outer->addWidget(m_okButton, 0, Qt::AlignHCenter);
}

void CompanyDataDialog::localize()
{
    setWindowTitle(lng("COMPANYFORM_CAP"));
    m_lineLabels[0]->setText(lng("COMPANYFORM_LELINE1_CAP"));
    m_lineLabels[1]->setText(lng("COMPANYFORM_LELINE2_CAP"));
    m_lineLabels[2]->setText(lng("COMPANYFORM_LELINE3_CAP"));
    m_lineLabels[3]->setText(lng("COMPANYFORM_LELINE4_CAP"));
    m_logoLabel->setText(lng("COMPANYFORM_LABEL1_CAP"));
    m_loadButton->setText(lng("COMPANYFORM_LOADBTN_CAP"));
    m_deleteButton->setText(lng("COMPANYFORM_DELBTN_CAP"));
    m_sizeHint->setText(lng("COMPANYFROM_LBL_INFO"));
    m_okButton->setText(lng("MSG_OK"));
    QString logo = m_logoLabel->text();
    m_logoPicture->setAccessibleName(logo.remove(QLatin1Char(':')).trimmed());
    applyWindowMnemonics(this);
}

void CompanyDataDialog::updateOkState()
{
    m_okButton->setEnabled(!trimEntry(m_lineEdits[0]->text()).isEmpty());
}

void CompanyDataDialog::showLogo(const QImage& picture)
{
    if (picture.isNull())
        m_logoPicture->clear();
    else
        m_logoPicture->setPixmap(QPixmap::fromImage(picture));
    m_deleteButton->setEnabled(!picture.isNull());
}

void CompanyDataDialog::showMessage(const QString& text)
{
    QMessageBox::warning(this, windowTitle(), text);
}

void CompanyDataDialog::loadLogo()
{
    QFileDialog dialog(this);
    // Qt's own dialog: it speaks the program's language and has room for
    // the preview.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFileDialogFilter(withReadablePictures(lng("COMPANYFORM_OPENDLG_FLT"))));
    const QFileInfo current(m_settings.logo);
    dialog.setDirectory(!m_settings.logo.isEmpty() && current.absoluteDir().exists() ? current.absolutePath()
                                                                                      : QDir::homePath());
    addPicturePreview(dialog);

    const QString chosen = m_runFileDialog(dialog);
    if (chosen.isEmpty())
        return;
    const QImage picture = readPicture(chosen);
    if (picture.isNull()) {
        showMessage(notAPictureMessage(chosen));
        return;
    }
    m_settings.logo = QFileInfo(chosen).absoluteFilePath();
    showLogo(picture);
}

void CompanyDataDialog::deleteLogo()
{
    m_settings.logo.clear();
    showLogo(QImage());
}

void CompanyDataDialog::storeAndAccept()
{
    if (!m_okButton->isEnabled())
        return;
    QString* lines[4] = {&m_settings.line1, &m_settings.line2, &m_settings.line3, &m_settings.line4};
    for (int i = 0; i < 4; ++i) {
        *lines[i] = trimEntry(m_lineEdits[i]->text());
        m_lineEdits[i]->setText(*lines[i]);
    }
    if (!storeCompanyBlock(m_store, m_settings)) {
        // The lines stay in effect for this run; the dialog stays open so
        // that nothing typed is lost and OK can be tried again.
        showMessage(settingsNotSavedMessage(m_store.fileName()));
        return;
    }
    accept();
}
