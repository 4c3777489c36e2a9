#pragma once
// The main window driven as a user would: shortcuts, mouse events on the
// picture, the context menu and the modal dialogs (answered through a timer
// that waits for them). Every test works on its own drawing, settings file
// and temporary folder.
//
// The question whether to save a changed drawing goes through the window's
// seam: a test that expects it says how to answer (answerSaveQuestion); any
// other question fails the test and is cancelled.
#include "ModalDialogs.h"

#include "document/Document.h"
#include "ui/FileDialogFilter.h"
#include "ui/FramePanel.h"
#include "ui/TreeDataDialog.h"
#include "ui/LineHandle.h"
#include "ui/MainWindow.h"
#include "ui/PictureLimit.h"
#include "ui/PictureWidget.h"

#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"
#include "view/NorthArrow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

inline Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

inline double maxY(const PolygonF& polygon)
{
    double result = -1e300;
    for (const PointF& p : polygon)
        result = std::max(result, p.y);
    return result;
}

inline double minY(const PolygonF& polygon)
{
    double result = 1e300;
    for (const PointF& p : polygon)
        result = std::min(result, p.y);
    return result;
}

// known.qlf: a round crown of 5 m, root margin 1.5 m, trunk 0.5 m, 5 cm per
// pixel (20 pixels a metre), margin 25 %: a picture of 325 x 325 pixels with
// the trunk centre at (162, 162). The root zone reaches 6.5 m (130 pixels).
constexpr int kKnownSide = 325;
constexpr int kKnownOrigin = 162;
constexpr double kKnownPixelsPerMetre = 20.0;

inline QPoint px(double x, double y)
{
    return {kKnownOrigin + static_cast<int>(std::lround(x * kKnownPixelsPerMetre)),
            kKnownOrigin - static_cast<int>(std::lround(y * kKnownPixelsPerMetre))};
}

// The numbers a written report page shows after the given captions (German
// texts), in that order; an empty text where a caption is missing.
inline QStringList reportNumbers(const QString& htmlFile, const QStringList& captions)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("windows-1252");
    const QString html = decode(file.readAll());
    QStringList numbers;
    for (const QString& caption : captions) {
        // The caption's cell, then tags and blanks up to the number.
        const QRegularExpression number(QRegularExpression::escape(caption)
                                        + QStringLiteral("(?:\\s|<[^>]*>)*([-0-9.,]+)"));
        numbers << number.match(html).captured(1);
    }
    return numbers;
}

// The three figures of the report's result: rootable area, root loss and
// its share.
inline QStringList reportFigures(const QString& htmlFile)
{
    return reportNumbers(htmlFile, {QStringLiteral("Durchwurzelbare Fläche:"), QStringLiteral("Wurzelverlust:"),
                                    QStringLiteral("anteiliger Wurzelverlust:")});
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousLanguage = currentLanguage();
        useLanguage(QStringLiteral("DE"));
        setUserDecimalSeparator(QLatin1Char('.'));
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    }

    void TearDown() override
    {
        m_window.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        useLanguage(m_previousLanguage);
        setUserDecimalSeparator(QChar());
    }

    static void useLanguage(const QString& code)
    {
        setCurrentLanguage(code);
        reloadLanguageTable();
    }

    // The window without a drawing, shown and active (shortcuts need that).
    void openWindow()
    {
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->setFirstActivationPending(false);
        m_window->setReportPageHandler([this](const QString& page) { m_shownPages << page; });
        m_window->setSaveChangesQuestion([this](const QString& text) {
            m_saveQuestions << text;
            if (m_saveAnswer == QMessageBox::NoButton) {
                ADD_FAILURE() << "unexpected question: " << text.toStdString();
                return QMessageBox::Cancel;
            }
            return m_saveAnswer;
        });
        m_window->show();
        activate();
    }

    // The window with a copy of known.qlf opened.
    void openKnownDrawing()
    {
        openWindow();
        m_knownFile = m_temp.filePath(QStringLiteral("known.qlf"));
        QFile::remove(m_knownFile);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), m_knownFile));
        ASSERT_TRUE(m_window->openDrawing(m_knownFile));
        ASSERT_EQ(m_window->picture().size(), QSize(kKnownSide, kKnownSide));
        ASSERT_EQ(m_window->pictureView().originX, kKnownOrigin);
    }

    // A new drawing with known.qlf's measurements, typed into the tree data
    // dialog: the same picture, but no file yet.
    void newKnownDrawing()
    {
        openWindow();
        onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
            dialog->findChild<QCheckBox*>(QStringLiteral("fitToWindowBox"))->setChecked(false);
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit")), QStringLiteral("5"));
            dialog->findChild<QSpinBox*>(QStringLiteral("scaleSpin"))->setValue(5);
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        keys(Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(m_window->fileName().isEmpty());
        ASSERT_EQ(m_window->picture().size(), QSize(kKnownSide, kKnownSide));
        ASSERT_EQ(m_window->pictureView().originX, kKnownOrigin);
    }

    // How the window's questions whether to save the changed drawing are
    // answered from now on.
    void answerSaveQuestion(QMessageBox::StandardButton answer) { m_saveAnswer = answer; }

    void activate()
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // A dialog that has just closed may hold the keyboard a moment
        // longer; its shortcuts would not reach the window.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window.get(); }, 5000));
    }

    void keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        activate();
        QTest::keyClick(m_window.get(), static_cast<Qt::Key>(key), modifiers);
    }

    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, pos, picture()->mapToGlobal(pos), button, held, modifiers);
        QApplication::sendEvent(picture(), &event);
    }

    void move(QPoint pos, Qt::KeyboardModifiers modifiers = {})
    {
        sendMouse(QEvent::MouseMove, pos, Qt::NoButton, modifiers);
    }

    // A click as the hand makes it: the pointer gets there first.
    void click(QPoint pos)
    {
        move(pos);
        sendMouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    }

    // A damage line straight across the root zone at height y (metres).
    void drawDamageLine(double y)
    {
        action("damageAction")->trigger();
        click(px(-8, y));
        click(px(8, y));
    }

    QString status(int panel) const
    {
        static const char* const names[] = {"pictureSizeLabel", "pixelPositionLabel", "metrePositionLabel"};
        return child<QLabel>(names[panel])->text();
    }

    // Widgets, actions and menus as a user reaches them, by object name.
    template <class T>
    T* child(const char* name) const
    {
        T* found = m_window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QMenu* menu(const char* name) const { return child<QMenu>(name); }
    PictureWidget* picture() const { return child<PictureWidget>("picture"); }

    // The line's handles on the picture, in vertex order (a discarded handle
    // is hidden at once and deleted later).
    std::vector<LineHandle*> handles() const
    {
        std::vector<LineHandle*> shown;
        for (LineHandle* handle : m_window->findChildren<LineHandle*>())
            if (!handle->isHidden())
                shown.push_back(handle);
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
        return shown;
    }

    QString m_previousLanguage;
    QTemporaryDir m_temp;
    std::unique_ptr<QSettings> m_store;
    Document m_document;
    TreeDrawing& m_drawing = m_document.drawing();
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
    QString m_knownFile;
    QStringList m_shownPages;
    QMessageBox::StandardButton m_saveAnswer = QMessageBox::NoButton;   // none: a question fails the test
    QStringList m_saveQuestions;                 // the questions asked, in order
};

}  // namespace
