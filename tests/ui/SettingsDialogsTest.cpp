// The three settings dialogs - company data, colours and drawing styles,
// point snap - opened from the main window's menus as a user finds them.
// Every test has its own drawing, settings file and temporary folder; the
// settings file starts with a letterhead and a logo of its own.

#include "MainWindowFixture.h"
#include "ModalDialogs.h"

#include "ui/ColorSquare.h"
#include "ui/CompanyDataDialog.h"
#include "ui/DrawingStylesDialog.h"
#include "ui/EntryChecks.h"
#include "ui/MainWindow.h"
#include "ui/PictureWidget.h"
#include "ui/SnapDialog.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "report/HtmlReport.h"

#include <QAction>
#include <QDialog>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class SettingsDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_storedLogo = m_temp.filePath(QStringLiteral("stored-logo.png"));
        ASSERT_TRUE(makePicture(m_storedLogo));
        AppSettings stored;
        stored.line1 = QStringLiteral("Baumbüro Ahorn");
        stored.line2 = QStringLiteral("Am Hang 2");
        stored.line3 = QStringLiteral("12345 Waldheim");
        stored.line4 = QString();
        stored.logo = m_storedLogo;
        ASSERT_TRUE(storeCompanyBlock(*m_store, stored));
        loadAppSettings(*m_store, m_settings, QString());
    }

    // A 320 x 160 picture, the logo's best size.
    static bool makePicture(const QString& fileName, QColor color = Qt::darkGreen)
    {
        QImage picture(320, 160, QImage::Format_RGB32);
        picture.fill(color);
        return picture.save(fileName);
    }

    // The window without the fixture's question seam.
    void openWindow()
    {
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->setFirstActivationPending(false);
        m_window->setReportPageHandler([this](const QString& page) { m_shownPages << page; });
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void openKnownDrawing()
    {
        openWindow();
        const QString file = m_temp.filePath(QStringLiteral("known.qlf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));
        ASSERT_TRUE(m_window->openDrawing(file));
    }

    // A damage line straight across the root zone at height y (metres).
    void drawDamageLine(double y)
    {
        MainWindowTest::drawDamageLine(y);
        ASSERT_FALSE(m_drawing.damageAreas.empty());
    }

    // The report's lines, made by the report command.
    QStringList reportLines()
    {
        m_shownPages.clear();
        m_window->createReport();
        EXPECT_EQ(m_shownPages.size(), 1);
        if (m_shownPages.isEmpty())
            return {};
        QFile page(m_shownPages.front());
        EXPECT_TRUE(page.open(QIODevice::ReadOnly));
        return QString::fromLatin1(page.readAll()).split(QStringLiteral("\r\n"));
    }

    // The picture half of the report's letterhead.
    static QString letterheadLogo(const QStringList& lines)
    {
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].endsWith(QLatin1String("style=\"float:right\">")))
                return lines[i + 1];
        ADD_FAILURE() << "no letterhead in the report";
        return {};
    }

    template <class T>
    static T* child(const QWidget* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    CompanyDataDialog* companyDialog() const
    {
        auto* dialog = m_window->companyDataDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Runs the company dialog from the Edit menu; answer acts on it while it
    // is open and must close it.
    void runCompanyDialog(std::function<void(CompanyDataDialog*)> answer)
    {
        ASSERT_TRUE(action("companyDataAction")->isEnabled());
        onNextModal<CompanyDataDialog>(std::move(answer));
        action("companyDataAction")->trigger();
    }

    DrawingStylesDialog* stylesDialog() const
    {
        auto* dialog = m_window->drawingStylesDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Runs the colours dialog from the Options menu, like runCompanyDialog.
    void runStylesDialog(std::function<void(DrawingStylesDialog*)> answer)
    {
        ASSERT_TRUE(action("stylesAction")->isEnabled());
        onNextModal<DrawingStylesDialog>(std::move(answer));
        action("stylesAction")->trigger();
    }

    // Answers every colour chooser with colour (an invalid one cancels)
    // and notes the colour it started with.
    void answerColorChooser(QColor colour)
    {
        stylesDialog()->setColorDialogRunner([this, colour](QColorDialog& chooser) {
            m_chooserStartColors << chooser.currentColor();
            return colour;
        });
    }

    SnapDialog* snapDialog() const
    {
        auto* dialog = m_window->snapDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    void runSnapDialog(std::function<void(SnapDialog*)> answer)
    {
        ASSERT_TRUE(action("snapAction")->isEnabled());
        onNextModal<SnapDialog>(std::move(answer));
        action("snapAction")->trigger();
    }

    // Replaces a field's text key by key; an empty text clears it.
    static void type(QWidget* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QString metreStatus() const
    {
        return m_window->findChild<QLabel*>(QStringLiteral("metrePositionLabel"))->text();
    }

    QRgb pixel(int x, int y) const { return m_window->picture().pixel(x, y); }

    // What a fresh start would load from the store.
    AppSettings reloaded() const
    {
        QSettings store(m_store->fileName(), QSettings::IniFormat);
        AppSettings settings;
        loadAppSettings(store, settings, QString());
        return settings;
    }

    QString m_storedLogo;
    QList<QColor> m_chooserStartColors;
};

// --- Company data ------------------------------------------------------------

class CompanyDataDialogTest : public SettingsDialogTest {};

TEST_F(SettingsDialogTest, TheThreeCommandsAreThereBeforeAnyDrawing)
{
    openWindow();
    for (const char* name : {"companyDataAction", "stylesAction", "snapAction"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    // The dialogs are made when first opened, not with the window.
    EXPECT_EQ(m_window->findChild<QDialog*>(), nullptr);
}

TEST_F(CompanyDataDialogTest, OkNeedsMoreThanBlanksInLineOne)
{
    openWindow();
    CompanyDataDialog* dialog = companyDialog();
    auto* ok = child<QPushButton>(dialog, "okButton");
    auto* line1 = child<QLineEdit>(dialog, "line1Edit");
    EXPECT_TRUE(ok->isEnabled());  // filled from the settings at start

    struct Case {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {{"   ", false}, {"", false}, {" \t ", false}, {"  A  ", true}, {"Baumbüro", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        line1->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ok->isEnabled(), c.enabled);
    }
}

TEST_F(CompanyDataDialogTest, OkStoresTheTrimmedLinesAndTheReportShowsThem)
{
    openKnownDrawing();
    drawDamageLine(2);
    runCompanyDialog([](CompanyDataDialog* dialog) {
        child<QLineEdit>(dialog, "line1Edit")->setText(QStringLiteral("  Baumbüro Eiche  "));
        child<QLineEdit>(dialog, "line2Edit")->setText(QStringLiteral(" "));
        child<QLineEdit>(dialog, "line3Edit")->setText(QStringLiteral("\t79100 Freiburg"));
        child<QLineEdit>(dialog, "line4Edit")->setText(QStringLiteral("Deutschland "));
        child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_FALSE(companyDialog()->isVisible());

    const AppSettings stored = reloaded();
    EXPECT_EQ(stored.line1, QStringLiteral("Baumbüro Eiche"));
    EXPECT_EQ(stored.line2, QString());
    EXPECT_EQ(stored.line3, QStringLiteral("79100 Freiburg"));
    EXPECT_EQ(stored.line4, QStringLiteral("Deutschland"));
    EXPECT_EQ(stored.logo, m_storedLogo);
    EXPECT_EQ(m_settings.line1, stored.line1);

    const QStringList lines = reportLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Baumb\u00fcro Eiche<BR><BR>79100 Freiburg<BR>Deutschland"
                                              "</DIV><DIV WIDTH=\"25%\" style=\"float:right\">")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CompanyDataDialogTest, LogoLoadedThenClosedServesThisRunOnly)
{
    openKnownDrawing();
    drawDamageLine(2);
    const QString newLogo = m_temp.filePath(QStringLiteral("new logo.png"));
    ASSERT_TRUE(makePicture(newLogo, Qt::darkRed));

    CompanyDataDialog* dialog = companyDialog();
    auto* picture = child<QLabel>(dialog, "logoPicture");
    auto* deleteButton = child<QPushButton>(dialog, "deleteLogoButton");
    // The stored logo shows from the start.
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_TRUE(deleteButton->isEnabled());
    EXPECT_EQ(picture->size(), QSize(210, 105));

    dialog->setFileDialogRunner([&](QFileDialog& files) {
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
        for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.tif", "*.tiff"})
            EXPECT_TRUE(files.nameFilters().front().contains(QLatin1String(pattern))) << pattern;
        return newLogo;
    });
    runCompanyDialog([](CompanyDataDialog* shown) {
        child<QLineEdit>(shown, "line1Edit")->setText(QStringLiteral("Nicht bestätigt"));
        child<QPushButton>(shown, "loadLogoButton")->click();
        shown->reject();  // the close box
    });

    EXPECT_EQ(picture->pixmap().toImage().pixelColor(5, 5), QColor(Qt::darkRed));
    EXPECT_EQ(m_settings.line1, QStringLiteral("Baumbüro Ahorn"));
    EXPECT_EQ(letterheadLogo(reportLines()),
              QStringLiteral("<IMG SRC=\"") + htmlEscape(fileUrl(newLogo)) + QStringLiteral("\"  height=\"60px\">"));
    EXPECT_EQ(reloaded().logo, m_storedLogo);
    EXPECT_EQ(reloaded().line1, QStringLiteral("Baumbüro Ahorn"));
}

TEST_F(CompanyDataDialogTest, DeletedLogoAndOkLeaveTheLetterheadWithoutPicture)
{
    openKnownDrawing();
    drawDamageLine(2);
    runCompanyDialog([](CompanyDataDialog* dialog) {
        auto* deleteButton = child<QPushButton>(dialog, "deleteLogoButton");
        deleteButton->click();
        EXPECT_FALSE(deleteButton->isEnabled());
        EXPECT_TRUE(child<QLabel>(dialog, "logoPicture")->pixmap().isNull());
        child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_TRUE(m_store->contains(QStringLiteral("Company/Logo")));
    EXPECT_EQ(reloaded().logo, QString());
    EXPECT_EQ(letterheadLogo(reportLines()), QStringLiteral("&nbsp;"));
}

TEST_F(CompanyDataDialogTest, UnreadablePictureIsRefusedAndTheLogoStays)
{
    openWindow();
    const QString notes = m_temp.filePath(QStringLiteral("notes.png"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\r\n");
    file.close();

    CompanyDataDialog* dialog = companyDialog();
    dialog->setFileDialogRunner([&](QFileDialog&) { return notes; });
    QString message;
    runCompanyDialog([&](CompanyDataDialog* shown) {
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        child<QPushButton>(shown, "loadLogoButton")->click();
        EXPECT_TRUE(child<QPushButton>(shown, "deleteLogoButton")->isEnabled());
        EXPECT_FALSE(child<QLabel>(shown, "logoPicture")->pixmap().isNull());
        shown->reject();
    });
    EXPECT_TRUE(message.contains(QStringLiteral("kann nicht als Bild gelesen werden"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(notes))) << message.toStdString();
    EXPECT_EQ(m_settings.logo, m_storedLogo);
}

TEST_F(CompanyDataDialogTest, FailingStoreIsReportedAndTheDialogStaysOpen)
{
    // A settings file below a plain file cannot be written, whoever runs the test.
    const QString blocker = m_temp.filePath(QStringLiteral("blocker"));
    QFile blockerFile(blocker);
    ASSERT_TRUE(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    QSettings failing(blocker + QStringLiteral("/s.ini"), QSettings::IniFormat);

    CompanyDataDialog dialog(m_settings, failing);
    dialog.show();
    child<QLineEdit>(&dialog, "line1Edit")->setText(QStringLiteral("Baumbüro Linde"));
    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    child<QPushButton>(&dialog, "okButton")->click();
    EXPECT_TRUE(message.contains(QStringLiteral("Einstellungen können nicht gespeichert werden")))
        << message.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(child<QLineEdit>(&dialog, "line1Edit")->text(), QStringLiteral("Baumbüro Linde"));

    // Once the cause is gone, OK stores and closes.
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("blocker")));
    child<QPushButton>(&dialog, "okButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QSettings(failing.fileName(), QSettings::IniFormat).value(QStringLiteral("Company/Line1")).toString(),
              QStringLiteral("Baumbüro Linde"));
}

// --- Colours and drawing styles ------------------------------------------------
//
// known.qlf with the default colours: teal crown outline, black root zone
// with "/" hatching, orange-red damage areas with cross hatching, silver
// grid, black axes. The legend's swatch of the crown has its outline at
// (4, 299)..(7, 302) in the 325-pixel picture.

class DrawingStylesDialogTest : public SettingsDialogTest {};

const QRgb kTeal = qRgb(0, 128, 128);
const QRgb kOrangeRed = qRgb(255, 69, 0);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);

TEST_F(DrawingStylesDialogTest, NewCrownColourShowsInTheCrownAndTheLegendBeforeOk)
{
    openKnownDrawing();
    QTest::qWait(50);
    m_window->paintScene();
    ASSERT_EQ(pixel(4, 300), kTeal);
    // A pixel of the crown outline, away from the legend.
    QPoint crownPixel(-1, -1);
    for (int y = 0; y < 280 && crownPixel.x() < 0; ++y)
        for (int x = 0; x < 325 && crownPixel.x() < 0; ++x)
            if (pixel(x, y) == kTeal)
                crownPixel = QPoint(x, y);
    ASSERT_GE(crownPixel.x(), 0);

    const QColor plum(142, 69, 133);
    answerColorChooser(plum);
    runStylesDialog([&](DrawingStylesDialog* dialog) {
        child<ColorSquare>(dialog, "crownColorSquare")->click();
        EXPECT_EQ(child<ColorSquare>(dialog, "crownColorSquare")->color(), plum);
        EXPECT_EQ(pixel(crownPixel.x(), crownPixel.y()), plum.rgb());
        EXPECT_EQ(pixel(4, 300), plum.rgb());
        dialog->reject();
    });
    EXPECT_EQ(m_settings.crownStyleColor, 0x85458Eu);  // 0x00BBGGRR
}

TEST_F(DrawingStylesDialogTest, DamageFillStyleShowsAtOnce)
{
    openKnownDrawing();
    drawDamageLine(2);
    // An 8 x 8 block inside the damage area, between crown and root outline
    // and away from the axes: every hatch crosses it.
    const QPoint corner = px(-3.5, 4.8);
    auto block = [&] {
        int damage = 0;
        for (int y = corner.y(); y < corner.y() + 8; ++y)
            for (int x = corner.x(); x < corner.x() + 8; ++x)
                damage += pixel(x, y) == kOrangeRed;
        return damage;
    };
    m_window->paintScene();
    ASSERT_GT(block(), 0);  // cross hatching

    struct Case {
        int style;
        int damagePixels;
    };
    const Case cases[] = {{1, 0}, {0, 64}};  // unfilled; solid, hiding the root zone's hatch
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        runStylesDialog([&](DrawingStylesDialog* dialog) {
            child<QComboBox>(dialog, "damageStyleList")->setCurrentIndex(c.style);
            EXPECT_EQ(block(), c.damagePixels);
            dialog->reject();
        });
        EXPECT_EQ(m_settings.damageStyleBrush, c.style);
    }
}

TEST_F(DrawingStylesDialogTest, AxesColourReachesAxesAndTicksButNotTheGrid)
{
    openKnownDrawing();
    QTest::qWait(50);
    m_window->paintScene();
    const QImage before = m_window->picture().copy();
    // The horizontal axis, a tick of the 1 m mark above it, and the grid's
    // 1 m line through that tick further up.
    ASSERT_EQ(before.pixel(20, 162), kBlack);
    ASSERT_EQ(before.pixel(182, 158), kBlack);
    ASSERT_EQ(before.pixel(182, 100), kSilver);

    const QColor green(0, 160, 0);
    answerColorChooser(green);
    runStylesDialog([&](DrawingStylesDialog* dialog) {
        child<ColorSquare>(dialog, "axesColorSquare")->click();
        dialog->reject();
    });
    m_window->paintScene();
    const QImage& after = m_window->picture();
    EXPECT_EQ(after.pixel(20, 162), green.rgb());
    EXPECT_EQ(after.pixel(182, 158), green.rgb());
    EXPECT_EQ(after.pixel(182, 100), kSilver);
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == kSilver) {
                ASSERT_EQ(after.pixel(x, y), kSilver) << x << ", " << y;
            }
        }
    }
}

TEST_F(DrawingStylesDialogTest, OkStoresTheStylesAndTheCloseBoxKeepsThemForThisRunOnly)
{
    openKnownDrawing();
    answerColorChooser(QColor(10, 20, 30));
    auto change = [](DrawingStylesDialog* dialog) {
        child<ColorSquare>(dialog, "gridColorSquare")->click();
        child<QComboBox>(dialog, "rootStyleList")->setCurrentIndex(3);
        child<QCheckBox>(dialog, "showGridBox")->setChecked(false);
    };

    runStylesDialog([&](DrawingStylesDialog* dialog) {
        change(dialog);
        dialog->reject();
    });
    EXPECT_EQ(m_settings.gridColor, 0x1E140Au);
    EXPECT_EQ(m_settings.rootStyleBrush, 3);
    EXPECT_FALSE(m_settings.showGrid);
    const AppSettings defaults;
    EXPECT_EQ(reloaded().gridColor, defaults.gridColor);
    EXPECT_EQ(reloaded().rootStyleBrush, defaults.rootStyleBrush);
    EXPECT_TRUE(reloaded().showGrid);

    // The dialog shows what was left in it; OK stores it.
    runStylesDialog([](DrawingStylesDialog* dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "rootStyleList")->currentIndex(), 3);
        EXPECT_FALSE(child<QCheckBox>(dialog, "showGridBox")->isChecked());
        child<QPushButton>(dialog, "okButton")->click();
    });
    const AppSettings stored = reloaded();
    EXPECT_EQ(stored.gridColor, 0x1E140Au);
    EXPECT_EQ(stored.rootStyleBrush, 3);
    EXPECT_FALSE(stored.showGrid);
    EXPECT_EQ(stored.canvasColor, defaults.canvasColor);
    EXPECT_EQ(stored.crownStyleColor, defaults.crownStyleColor);
}

TEST_F(DrawingStylesDialogTest, ChooserStartsWithTheLastChosenColourAndCancelChangesNothing)
{
    openKnownDrawing();
    const QColor chosen(200, 100, 0);
    runStylesDialog([&](DrawingStylesDialog* dialog) {
        answerColorChooser(chosen);
        child<ColorSquare>(dialog, "trunkColorSquare")->click();
        m_window->paintScene();
        const QImage before = m_window->picture().copy();
        answerColorChooser(QColor());  // cancelled
        child<ColorSquare>(dialog, "damageColorSquare")->click();
        EXPECT_EQ(child<ColorSquare>(dialog, "damageColorSquare")->color(), QColor(255, 69, 0));
        m_window->paintScene();
        EXPECT_EQ(m_window->picture(), before);
        dialog->reject();
    });
    ASSERT_EQ(m_chooserStartColors.size(), 2);
    EXPECT_EQ(m_chooserStartColors[0], QColor(Qt::black));  // nothing chosen yet
    EXPECT_EQ(m_chooserStartColors[1], chosen);             // not the damage square's colour
    EXPECT_EQ(m_settings.damageStyleColor, AppSettings().damageStyleColor);
}

// ShowNorthArrow is one value for the drawing and the settings; an opened
// drawing brings its own, and the switch shows it.
TEST_F(DrawingStylesDialogTest, NorthArrowSwitchFollowsTheOpenedDrawingAndSetsBothValues)
{
    openKnownDrawing();
    const QString noArrow = m_temp.filePath(QStringLiteral("no-arrow.qlf"));
    QFile known(m_temp.filePath(QStringLiteral("known.qlf")));
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    QFile file(noArrow);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(known.readAll().replace("ShowNorthArrow=1", "ShowNorthArrow=0"));
    file.close();
    ASSERT_TRUE(m_window->openDrawing(noArrow));
    ASSERT_FALSE(m_settings.showNorthArrow);

    runStylesDialog([this](DrawingStylesDialog* dialog) {
        auto* box = child<QCheckBox>(dialog, "showNorthArrowBox");
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
        EXPECT_TRUE(m_settings.showNorthArrow);
        EXPECT_TRUE(m_drawing.showNorthArrow);
        dialog->reject();
    });
}

// --- Point snap --------------------------------------------------------------------

class SnapDialogTest : public SettingsDialogTest {};

TEST_F(SnapDialogTest, RasterOutsideOneToHundredHoldsOkBack)
{
    openWindow();
    SnapDialog* dialog = snapDialog();
    dialog->show();
    auto* spin = child<SpinEdit>(dialog, "rasterSpin");
    auto* ok = child<QPushButton>(dialog, "okButton");
    auto isRed = [spin] { return spin->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red); };
    EXPECT_EQ(spin->text(), QStringLiteral("10"));  // from the settings
    EXPECT_TRUE(ok->isEnabled());

    struct Case {
        const char* typed;
        bool valid;
    };
    // Letters are refused as they are typed, which leaves the field empty.
    const Case cases[] = {{"0", false}, {"101", false}, {"", false}, {"abc", false}, {"5", true}, {"100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(spin, QString::fromLatin1(c.typed));
        EXPECT_EQ(ok->isEnabled(), c.valid);
        EXPECT_EQ(isRed(), !c.valid);
    }
    dialog->reject();
}

TEST_F(SnapDialogTest, OkWith25SnapsTheNextMoveAndIsStored)
{
    openKnownDrawing();
    PictureWidget* picture = m_window->findChild<PictureWidget*>(QStringLiteral("picture"));
    const QPoint pointer = px(1.1, 0.4);
    sendMouse(QEvent::MouseMove, pointer, Qt::NoButton);
    EXPECT_EQ(metreStatus(), QStringLiteral("x: 1.10 m y: 0.40 m"));
    EXPECT_TRUE(picture->overlay().snapPoints.empty());

    runSnapDialog([](SnapDialog* dialog) {
        type(child<SpinEdit>(dialog, "rasterSpin"), QStringLiteral("25"));
        child<QCheckBox>(dialog, "useSnapBox")->setChecked(true);
        child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_TRUE(m_settings.useSnap);
    EXPECT_EQ(m_settings.snapSize, 25);
    EXPECT_TRUE(reloaded().useSnap);
    EXPECT_EQ(reloaded().snapSize, 25);

    sendMouse(QEvent::MouseMove, pointer, Qt::NoButton);
    EXPECT_EQ(metreStatus(), QStringLiteral("x: 1.00 m y: 0.50 m"));
    const PixelPoint snapped = m_window->pointerEditor().lastMousePoint;
    EXPECT_EQ(QPoint(snapped.x, snapped.y), px(1.0, 0.5));
    // The raster shows around the pointer, on the snapped position too.
    const PixelPolygon& points = picture->overlay().snapPoints;
    EXPECT_NE(std::find(points.begin(), points.end(), snapped), points.end());

    // Switched off again, the pointer moves freely and the raster goes.
    runSnapDialog([](SnapDialog* dialog) {
        child<QCheckBox>(dialog, "useSnapBox")->setChecked(false);
        child<QPushButton>(dialog, "okButton")->click();
    });
    sendMouse(QEvent::MouseMove, pointer, Qt::NoButton);
    EXPECT_EQ(metreStatus(), QStringLiteral("x: 1.10 m y: 0.40 m"));
    EXPECT_TRUE(picture->overlay().snapPoints.empty());
    EXPECT_EQ(reloaded().snapSize, 25);
}

// --- A settings store that cannot be written ---------------------------------------

TEST_F(SettingsDialogTest, FailingStoreKeepsTheStylesAndSnapDialogsOpen)
{
    const QString blocker = m_temp.filePath(QStringLiteral("blocker"));
    QFile blockerFile(blocker);
    ASSERT_TRUE(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    QSettings failing(blocker + QStringLiteral("/s.ini"), QSettings::IniFormat);

    DrawingStylesDialog styles(m_settings, m_drawing, failing);
    SnapDialog snap(m_settings, failing);
    for (QDialog* dialog : {static_cast<QDialog*>(&styles), static_cast<QDialog*>(&snap)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        QString message;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        child<QPushButton>(dialog, "okButton")->click();
        EXPECT_TRUE(message.contains(QStringLiteral("Einstellungen können nicht gespeichert werden")))
            << message.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    }
}

}  // namespace
