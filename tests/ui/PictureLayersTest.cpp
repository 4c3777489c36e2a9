// The picture as the window shows and writes it: the scene it keeps, the
// overlay painted over it on screen, and the bitmaps it writes (the exported
// picture and the report's picture), which are compared byte for byte with
// checksums stored in tests/data/ui/written_pictures.txt. A deliberate change
// of the picture rewrites them with QUERCULA_UPDATE_GOLDEN=1 (look at the
// pictures first).

#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/PictureWidget.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QCryptographicHash>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

const QString kSumsFile = QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/written_pictures.txt");

std::map<QString, QString> readSums()
{
    std::map<QString, QString> sums;
    QFile file(kSumsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sums;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            sums[parts[0]] = parts[1];
    }
    return sums;
}

void writeSums(const std::map<QString, QString>& sums)
{
    QFile file(kSumsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream out(&file);
    for (const auto& [name, sum] : sums)
        out << name << ' ' << sum << '\n';
}

QString sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// known.qlf: a round 5-m crown with a 1.5-m margin at 20 pixels a metre, a
// picture of 325 x 325 pixels at 100 % with the trunk centre in its middle.
class PictureLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousLanguage = currentLanguage();
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->setFirstActivationPending(false);
        m_window->setReportPageHandler([](const QString&) {});
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        const QString known = m_temp.filePath(QStringLiteral("known.qlf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), known));
        ASSERT_TRUE(m_window->openDrawing(known));
    }

    void TearDown() override
    {
        m_window.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        setCurrentLanguage(m_previousLanguage);
        reloadLanguageTable();
    }

    // World metres to picture pixels at the current zoom.
    QPoint px(double x, double y) const
    {
        const double perMetre = 20.0 * m_window->pictureView().zoom;
        return {m_window->pictureView().originX + static_cast<int>(std::lround(x * perMetre)),
                m_window->pictureView().originY - static_cast<int>(std::lround(y * perMetre))};
    }

    QWidget* picture() const { return m_window->findChild<PictureWidget*>(QStringLiteral("picture")); }
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }

    void mouse(QEvent::Type type, QPoint pos)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, pos, picture()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(picture(), &event);
    }

    void click(QPoint pos)
    {
        mouse(QEvent::MouseMove, pos);
        mouse(QEvent::MouseButtonPress, pos);
        mouse(QEvent::MouseButtonRelease, pos);
    }

    // The pointer leaves the picture for the menu, as before every export.
    void leavePicture()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(picture(), &leave);
    }

    // What the screen shows of the picture once every pending repaint is
    // done; where the picture is scrolled out of sight, the picture's own
    // pixels stand in. Widgets over the picture (the line's handles) are
    // left out.
    QImage onScreen()
    {
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QImage shown = m_window->picture().copy();
        const QRect visible = picture()->visibleRegion().boundingRect();
        const QPoint at = picture()->mapTo(m_window.get(), visible.topLeft());
        const QImage grabbed = m_window->screen()
                                   ->grabWindow(m_window->winId(), at.x(), at.y(), visible.width(), visible.height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QPainter(&shown).drawImage(visible.topLeft(), grabbed);
        return shown;
    }

    QString exportPicture(const QString& name)
    {
        const QString path = m_temp.filePath(name + QStringLiteral(".bmp"));
        m_window->setFileDialogRunner([path](QFileDialog&) { return path; });
        m_window->exportPicture();
        return path;
    }

    QString m_previousLanguage;
    QTemporaryDir m_temp;
    std::unique_ptr<QSettings> m_store;
    Document m_document;
    TreeDrawing& m_drawing = m_document.drawing();
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(PictureLayersTest, ExportedAndReportPicturesKeepTheirBytes)
{
    std::map<QString, QString> written;

    // A damage area cut off in the north at 100 %.
    action("damageAction")->trigger();
    click(px(-8, 2));
    click(px(8, 2));
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    leavePicture();
    written[QStringLiteral("export_100")] = sha256Of(exportPicture(QStringLiteral("export_100")));

    // At 200 % with a damage line under construction: its polyline is part
    // of the exported picture.
    action("zoom200Action")->trigger();
    ASSERT_EQ(m_window->pictureView().zoom, 2.0);
    click(px(-8, -2));
    click(px(0, -3));
    click(px(2, -4));
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 3u);
    leavePicture();
    written[QStringLiteral("export_200_line")] = sha256Of(exportPicture(QStringLiteral("export_200_line")));

    // Grid off, after an explicit repaint.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    m_settings.showGrid = false;
    m_window->paintScene();
    written[QStringLiteral("export_200_nogrid")] = sha256Of(exportPicture(QStringLiteral("export_200_nogrid")));
    m_settings.showGrid = true;
    m_window->paintScene();

    // The report's picture, which never shows the overlay: the same with a
    // line under construction and the pointer over the picture.
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    const QString reportPicture = m_temp.filePath(QStringLiteral("known.bmp"));
    written[QStringLiteral("report")] = sha256Of(reportPicture);
    ASSERT_TRUE(QFile::remove(reportPicture));
    click(px(-8, -2));
    mouse(QEvent::MouseMove, px(0, -3));
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(sha256Of(reportPicture), written[QStringLiteral("report")]);

    if (qEnvironmentVariableIsSet("QUERCULA_UPDATE_GOLDEN")) {
        writeSums(written);
        return;
    }
    const std::map<QString, QString> stored = readSums();
    for (const auto& [name, sum] : written) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(stored.count(name));
        EXPECT_EQ(sum, stored.at(name));
    }
}

// The pending segment is painted over the kept scene: the scene itself never
// holds it, and where it lay the screen shows the scene again after Escape.
TEST_F(PictureLayersTest, OverlayIsPaintedOverTheKeptScene)
{
    action("damageAction")->trigger();
    const QImage scene = m_window->picture().copy();
    click(px(-8, 2));
    mouse(QEvent::MouseMove, px(4, -3));
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);

    const QImage withSegment = onScreen();
    EXPECT_EQ(m_window->picture(), scene);
    // Halfway along the segment some pixel differs from the scene.
    const QPoint middle = (px(-8, 2) + px(4, -3)) / 2;
    bool segmentShown = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            segmentShown |= withSegment.pixel(middle + QPoint(dx, dy)) != scene.pixel(middle + QPoint(dx, dy));
    EXPECT_TRUE(segmentShown);

    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    ASSERT_TRUE(m_window->pointerEditor().linePoints.empty());
    QImage afterEscape = onScreen();
    // Only the pointer cross is left over the scene.
    const QRect cross(px(4, -3) - QPoint(3, 3), QSize(7, 7));
    QImage expected = scene;
    for (int y = cross.top(); y <= cross.bottom(); ++y)
        for (int x = cross.left(); x <= cross.right(); ++x)
            expected.setPixel(x, y, afterEscape.pixel(x, y));
    EXPECT_EQ(afterEscape, expected);
    EXPECT_NE(afterEscape.pixel(px(4, -3) + QPoint(1, 0)), scene.pixel(px(4, -3) + QPoint(1, 0)));

    leavePicture();
    EXPECT_EQ(onScreen(), scene);
}

// Every kind of scene change repaints the kept picture and reaches the screen.
TEST_F(PictureLayersTest, SceneChangesRepaintTheKeptPicture)
{
    auto firstPixelOf = [](const QImage& image, QRgb colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const QRgb white = qRgb(255, 255, 255);
    const QRgb silver = qRgb(192, 192, 192);   // the default grid colour
    const QRgb teal = qRgb(0, 128, 128);       // the default crown colour
    const QRgb orangeRed = qRgb(255, 69, 0);   // the default damage colour
    const QRgb yellowish = qRgb(255, 255, 192);
    struct Case {
        const char* name;
        std::function<void()> change;
        QRgb probed;     // the first pixel of this colour before the change
        QRgb expected;   // shows this one after it
    };
    const Case cases[] = {
        {"canvas colour", [&] { m_settings.canvasColor = 0xC0FFFF; m_window->invalidateScene(); }, white, yellowish},
        {"crown colour", [&] { m_settings.crownStyleColor = 0x0000C0; m_window->invalidateScene(); }, teal,
         qRgb(192, 0, 0)},
        {"grid switched off", [&] { m_settings.showGrid = false; m_window->invalidateScene(); }, silver, yellowish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = onScreen();
        const QPoint probe = firstPixelOf(before, c.probed);
        ASSERT_GE(probe.x(), 0);
        c.change();
        const QImage after = onScreen();
        EXPECT_EQ(after, m_window->picture());
        EXPECT_EQ(after.pixel(probe), c.expected);
    }

    // The drawing: a damage area cut off in the north shows its cross hatch
    // there.
    auto damageShownAround = [&](const QImage& image, QPoint p) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (image.pixel(p + QPoint(dx, dy)) == orangeRed)
                    return true;
        return false;
    };
    EXPECT_FALSE(damageShownAround(onScreen(), px(0, 5)));
    action("damageAction")->trigger();
    click(px(-8, 3));
    click(px(8, 3));
    leavePicture();
    const QImage cut = onScreen();
    EXPECT_EQ(cut, m_window->picture());
    EXPECT_TRUE(damageShownAround(cut, px(0, 5)));

    // The zoom.
    action("zoom200Action")->trigger();
    EXPECT_EQ(m_window->picture().size(), QSize(650, 650));
    EXPECT_EQ(onScreen(), m_window->picture());
}

// Nothing is repainted while nothing changes, and a pointer move repaints
// only where the cross was and is.
TEST_F(PictureLayersTest, RepaintsOnlyWhatChanges)
{
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    mouse(QEvent::MouseMove, px(1, 1));
    onScreen();
    picture()->installEventFilter(&recorder);

    QTest::qWait(350);
    EXPECT_TRUE(recorder.painted.isEmpty());

    mouse(QEvent::MouseMove, px(1, 1));
    onScreen();
    EXPECT_TRUE(recorder.painted.isEmpty());

    mouse(QEvent::MouseMove, px(-2, 3));
    onScreen();
    const QRegion crosses = QRegion(QRect(px(1, 1) - QPoint(3, 3), QSize(7, 7))) +
                            QRegion(QRect(px(-2, 3) - QPoint(3, 3), QSize(7, 7)));
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_EQ(recorder.painted - crosses, QRegion());
    picture()->removeEventFilter(&recorder);
}

}  // namespace
