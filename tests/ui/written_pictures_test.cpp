// The bitmaps the window writes - the exported picture and the report's
// picture - compared byte for byte with checksums stored in
// tests/data/ui/written_pictures.txt. A deliberate change of the picture
// rewrites them with QUERCULA_UPDATE_GOLDEN=1 (read the pictures first).

#include "ui/MainWindow.h"
#include "ui/PictureWidget.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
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
class WrittenPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousLanguage = currentLanguage();
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        m_window = std::make_unique<MainWindow>(m_drawing, m_settings, *m_store);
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
        const double perMetre = 20.0 * m_drawing.zoom;
        return {m_drawing.originX + static_cast<int>(std::lround(x * perMetre)),
                m_drawing.originY - static_cast<int>(std::lround(y * perMetre))};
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
    TreeDrawing m_drawing;
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(WrittenPicturesTest, ExportedAndReportPicturesKeepTheirBytes)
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
    ASSERT_EQ(m_drawing.zoom, 2.0);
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

    // The report's picture.
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    written[QStringLiteral("report")] = sha256Of(m_temp.filePath(QStringLiteral("known.bmp")));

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

}  // namespace
