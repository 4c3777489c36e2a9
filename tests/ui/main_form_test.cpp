// The main window driven as a user would: shortcuts, mouse events on the
// picture, the context menu and the modal dialogs (answered through a timer
// that waits for them). Every test works on its own drawing, settings file
// and temporary folder.

#include "ui/FileDialogFilter.h"
#include "ui/FramePanel.h"
#include "ui/FrmParameter.h"
#include "ui/LineHandle.h"
#include "ui/MainForm.h"
#include "ui/PictureLimit.h"
#include "ui/PictureWidget.h"

#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"

#include <QAction>
#include <QApplication>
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
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Runs action on the next modal widget of type T as soon as it shows (the
// test's own call is blocked in the dialog's exec() meanwhile).
template <class T>
void OnNextModal(std::function<void(T*)> action)
{
    // The timer has no parent and outlives this function. It deletes itself in whichever branch
    // ends the wait, so a caller must not keep or delete it.
    auto* poll = new QTimer;
    // The clock is shared because the slot is copied into the connection and runs after this
    // function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    // Captured by value, since the slot fires inside the dialog's own event loop. An action may
    // still hold references to locals of the test, as long as the call that opens the dialog comes
    // later in the same test and blocks there.
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // The cast gives null both when nothing is modal and when the modal widget is of another
        // type, and polling goes on in both cases. Two waits for different types can therefore run
        // side by side, each picking out its own dialog.
        if (auto* dialog = qobject_cast<T*>(modal)) {
            // Stopped before the action runs. An action may spin the event loop itself, as the one
            // waiting 250 ms in the zoom test does, and a timer still ticking every 10 ms would
            // run it again on the same dialog.
            poll->stop();
            poll->deleteLater();
            // The dialog may be destroyed soon after the action closes it, well before the two
            // second check. The guarded pointer then reads null.
            QPointer<QDialog> answered = dialog;
            action(dialog);
            // A dialog the action left open would block the test for good:
            // report it and close it.
            QTimer::singleShot(2000, [answered] {
                // Null means the dialog is gone, hidden means it was answered. Just the remaining
                // case, a dialog still on screen, counts as a failure.
                if (answered && answered->isVisible()) {
                    ADD_FAILURE() << "the modal dialog stayed open";
                    answered->done(QDialog::Rejected);
                }
            });
        } else if (clock->elapsed() > 30000) {
            // After 30 seconds the wait ends with a failure. Another dialog that is modal at that
            // moment is rejected, because its exec() would otherwise keep the test blocked.
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->done(QDialog::Rejected);
        }
    });
    poll->start();
}

// Without an override cursor the result is the arrow, the same as for an override that is an
// arrow. A test that must tell the two apart has to look at overrideCursor() itself.
Qt::CursorShape OverrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Y is in metres and grows upwards, so the result is the northernmost or topmost reach of the
// outline. An empty polygon gives -1e300.
double MaxY(const TPointDoubleArray& polygon)
{
    double result = -1e300;
    for (const TPointDouble& p : polygon)
        result = std::max(result, p.Y);
    return result;
}

// The counterpart of MaxY. An empty polygon gives 1e300.
double MinY(const TPointDoubleArray& polygon)
{
    double result = 1e300;
    for (const TPointDouble& p : polygon)
        result = std::min(result, p.Y);
    return result;
}

// known.qlf: a round crown of 5 m, root margin 1.5 m, trunk 0.5 m, 5 cm per
// pixel (20 pixels a metre), margin 25 %: a picture of 325 x 325 pixels with
// the trunk centre at (162, 162). The root zone reaches 6.5 m (130 pixels).
constexpr int kKnownSide = 325;
// Half of 325 is 162.5, and the origin is the whole number below it. The zoom and radius tests
// show the same halving with 650 giving 325 and 375 giving 187.
constexpr int kKnownOrigin = 162;
constexpr double kKnownPixelsPerMetre = 20.0;

// Turns metres from the trunk centre into a picture pixel. The picture's y runs downwards, hence
// the minus: Px(-8, 2) is (162 - 160, 162 - 40) = (2, 122). It holds for known.qlf at zoom 1.0, so
// lines have to be clicked before a test changes the zoom.
QPoint Px(double x, double y)
{
    return {kKnownOrigin + static_cast<int>(std::lround(x * kKnownPixelsPerMetre)),
            kKnownOrigin - static_cast<int>(std::lround(y * kKnownPixelsPerMetre))};
}

// Gives each test its own drawing, settings, store and window. The window works on these very
// objects, so a test acts through form and then reads the outcome from drawing and settings.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language belongs to the whole process, so the one in force is kept for TearDown.
        // German and the decimal point are set here because the tests compare literal texts such
        // as "Bild:" and "x: 1.00 m".
        previousLanguage = CurrentLanguage();
        UseLanguage(QStringLiteral("DE"));
        SetUserDecimalSeparator(QLatin1Char('.'));
        ASSERT_TRUE(temp.isValid());
        // An INI file in the temporary folder keeps the user's real settings out of the test and
        // lets each test start with an empty store.
        store = std::make_unique<QSettings>(temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    }

    // The window goes first, while the drawing, the store and the language it was built with are
    // still in place.
    void TearDown() override
    {
        form.reset();
        // Override cursors form a stack owned by the application, and a test may end with the
        // cross or no-entry pointer still on it. The loop empties the stack so the next test
        // starts without one.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        UseLanguage(previousLanguage);
        SetUserDecimalSeparator(QChar());
    }

    // Both calls belong together: the first names the language, the second loads its texts. Call
    // it before a window is built, as the language test does for each of its rounds.
    static void UseLanguage(const QString& code)
    {
        SetCurrentLanguage(code);
        ReloadLanguageTable();
    }

    // The window without a drawing, shown and active (shortcuts need that).
    void OpenWindow()
    {
        form = std::make_unique<TmainForm>(drawing, settings, *store);
        // Cleared before show(), because the first activation of a window would otherwise maximise
        // it, as the start test shows. The tests on sizes need the normal window.
        form->bFirst = false;
        // Stands in for showing the page, so that the report test can compare the path it was
        // handed.
        form->showReportPage = [this](const QString& page) { shownPages << page; };
        form->show();
        Activate();
    }

    // The window with a copy of known.qlf opened.
    void OpenKnownDrawing()
    {
        OpenWindow();
        knownFile = temp.filePath(QStringLiteral("known.qlf"));
        // Tests save over the drawing, so they get a copy. QFile::copy refuses to overwrite, so a
        // second call in the same test needs the earlier copy removed first.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), knownFile));
        ASSERT_TRUE(form->OpenDrawing(knownFile));
        // Px relies on this size and origin. Checking them here makes a changed scale fail at once
        // and not as a string of puzzling misses with the mouse.
        ASSERT_EQ(form->bmp.size(), QSize(kKnownSide, kKnownSide));
        ASSERT_EQ(drawing.OriginX, kKnownOrigin);
    }

    void Activate()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The window is activated before each key, since a dialog or menu may have taken the focus
    // since the last one and a shortcut reaches just the active window.
    void Keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        QTest::keyClick(form.get(), static_cast<Qt::Key>(key), modifiers);
    }

    void SendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        // Follows Qt's own convention for the held buttons: a press already counts its button, a
        // release no longer does, and a plain move has none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, pos, form->Image->mapToGlobal(pos), button, held, modifiers);
        // sendEvent delivers directly, so the handler has finished when the call returns and the
        // test can check the result on the next line.
        QApplication::sendEvent(form->Image, &event);
    }

    void Move(QPoint pos, Qt::KeyboardModifiers modifiers = {})
    {
        SendMouse(QEvent::MouseMove, pos, Qt::NoButton, modifiers);
    }

    // A click as the hand makes it: the pointer gets there first.
    void Click(QPoint pos)
    {
        Move(pos);
        SendMouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        SendMouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    }

    // A damage line straight across the root zone at height y (metres).
    void DrawDamageLine(double y)
    {
        // Triggering the mode also throws away a line left unfinished. Both ends lie 8 m out,
        // beyond the root zone's 6.5 m, so the second click completes the cut. The height must lie
        // within 6.5 m to meet the zone and more than 0.5 m from the centre to miss the trunk.
        form->tbDamage->trigger();
        Click(Px(-8, y));
        Click(Px(8, y));
    }

    // Panel 0 shows the picture size, panel 1 the pointer in pixels and panel 2 the pointer in
    // metres.
    QString Status(int panel) const { return form->statusPanels[static_cast<std::size_t>(panel)]->text(); }

    QString previousLanguage;
    QTemporaryDir temp;
    std::unique_ptr<QSettings> store;
    // Declared before form, as are settings and store, so that they outlive the window that uses
    // them.
    TTreeDrawing drawing;
    TAppSettings settings;
    std::unique_ptr<TmainForm> form;
    QString knownFile;
    QStringList shownPages;
};

// --- Start ---------------------------------------------------------------

class MainFormStartTest : public MainFormTest {};

TEST_F(MainFormStartTest, StartsWithoutDrawingAndOnlyNewAndOpenAvailable)
{
    OpenWindow();
    EXPECT_TRUE(form->bmp.isNull());
    // isHidden() tells whether the widget itself was hidden, whatever its parents do, which makes
    // it the sharper check here than isVisible().
    EXPECT_TRUE(form->Image->isHidden());
    EXPECT_FALSE(form->mnuView->menuAction()->isEnabled());
    EXPECT_FALSE(form->mnuEditData->isEnabled());
    EXPECT_FALSE(form->tbTest->isEnabled());
    EXPECT_FALSE(form->mnuFile->actions().contains(form->mnuFilePrint));
    EXPECT_TRUE(form->tbEdit->isChecked());
    EXPECT_FALSE(form->mnuDebug->menuAction()->isVisible());
    EXPECT_EQ(Status(0), QStringLiteral("Bild:"));

    // The menus' opening rules: nothing to save, no picture to export.
    form->mnuFileClick();
    // The opening rules are called directly, as if the user had opened the menus, because the
    // state of these entries is settled at that moment.
    form->mnuOptionClick();
    EXPECT_FALSE(form->mnuFileSave->isEnabled());
    EXPECT_FALSE(form->mnuOptionSave->isEnabled());

    // Without a picture the frame fills the scroll area less 16 pixels, also
    // after the window was resized.
    form->resize(700, 500);
    // The resize has to reach the window and its layout before the sizes can be compared.
    QApplication::processEvents();
    EXPECT_EQ(form->panelImage->size(), form->ScrollBox1->viewport()->size() - QSize(16, 16));

    // The report shortcut does nothing without a damage area.
    Keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(shownPages.isEmpty());
}

// Builds the window by hand and not through OpenWindow, which would clear bFirst and with it the
// behaviour under test.
TEST_F(MainFormStartTest, FirstActivationMaximisesUnlessADrawingWasLoaded)
{
    const QString file = temp.filePath(QStringLiteral("start.qlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));

    struct TCase {
        const char* name;
        QString argument;
        bool maximised;
        bool loaded;
    };
    const TCase cases[] = {
        {"no argument", QString(), true, false},
        {"missing file is ignored", temp.filePath(QStringLiteral("missing.qlf")), true, false},
        {"existing drawing", file, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's drawing, so data loaded by one must not reach the next.
        // The previous window is already gone by then, because each round ends with form.reset().
        drawing = TTreeDrawing();
        form = std::make_unique<TmainForm>(drawing, settings, *store);
        // Comes before show(), since the first activation looks at whether a drawing is there when
        // it decides about maximising.
        form->LoadCommandLineFile(c.argument);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_EQ(form->isMaximized(), c.maximised);
        EXPECT_EQ(!form->bmp.isNull(), c.loaded);
        EXPECT_EQ(form->lastFilename, c.loaded ? file : QString());
        EXPECT_EQ(form->mnuView->menuAction()->isEnabled(), c.loaded);
        EXPECT_EQ(form->mnuEditData->isEnabled(), c.loaded);
        EXPECT_EQ(Status(0), c.loaded ? QStringLiteral("Bild: 325 x 325") : QStringLiteral("Bild:"));
        form.reset();
    }
}

// --- New and the tree data dialog -----------------------------------------

class MainFormNewTest : public MainFormTest {};

// One radius is typed and everything else is left to the dialog: the other three radii take over
// the 5 m, and the remaining values come from the defaults.
TEST_F(MainFormNewTest, NewWithOnlyRadiusX1BuildsTheDrawingFromTheDefaults)
{
    OpenWindow();
    QString preview;
    bool okEnabledBefore = true;
    OnNextModal<TfrmParameter>([&](TfrmParameter* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btOK"));
        auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("leRadiusX1"));
        // A failed ASSERT leaves just this lambda, with the dialog still open. The two second
        // check in OnNextModal then closes it, so the test ends.
        ASSERT_TRUE(ok && radius);
        okEnabledBefore = ok->isEnabled();
        QTest::keyClicks(radius, QStringLiteral("5"));
        // Read before OK is clicked. The 1625 pixels follow from (5 + 1.5) * 2 * 1.25 = 16.25 m at
        // 100 pixels a metre.
        preview = dialog->findChild<QLabel*>(QStringLiteral("lblImageSize"))->text();
        ok->click();
    });
    // Blocks until the queued action has clicked OK, so the locals filled by reference are ready
    // on the next line.
    Keys(Qt::Key_N, Qt::ControlModifier);

    EXPECT_FALSE(okEnabledBefore);
    EXPECT_EQ(preview, QStringLiteral("Bildgröße: 1625 x 1625"));
    EXPECT_EQ(drawing.RadiusX1, 5.0);
    EXPECT_EQ(drawing.RadiusX2, 5.0);
    EXPECT_EQ(drawing.RadiusY1, 5.0);
    EXPECT_EQ(drawing.RadiusY2, 5.0);
    EXPECT_EQ(drawing.RootOffset, 1.5);
    EXPECT_EQ(drawing.RadiusTrunk, 0.5);
    // In centimetres, unlike the radii: 2 * pi * 0.5 m is 3.14 m, rounded to 314.
    EXPECT_EQ(drawing.TrunkPerimeter, 314.0);
    EXPECT_EQ(drawing.Margin, 1.25);
    EXPECT_EQ(drawing.InitialPoints, 180);

    // The picture is built and fits the scroll area at zoom 1.0.
    ASSERT_FALSE(form->bmp.isNull());
    // The expected size is worked out from the drawing after the dialog, because the picture is
    // fitted to the window and its size depends on the screen.
    const TPictureSize size = PictureSize(drawing);
    EXPECT_EQ(form->bmp.size(), QSize(int(size.Width), int(size.Height)));
    EXPECT_LE(form->bmp.width(), form->ScrollBox1->contentsRect().width());
    EXPECT_EQ(Status(0), QStringLiteral("Bild: %1 x %2").arg(form->bmp.width()).arg(form->bmp.height()));
    EXPECT_EQ(drawing.CrownPolygon.size(), 180u);
    EXPECT_TRUE(form->mnuView->menuAction()->isEnabled());
    EXPECT_TRUE(form->mnuEditData->isEnabled());
    EXPECT_TRUE(form->mnuViewBest->isChecked());
    EXPECT_TRUE(form->lastFilename.isEmpty());

    // Ctrl+S works before the File menu was ever opened: its opening rule
    // runs first and enables Save, which asks for a name.
    EXPECT_FALSE(form->mnuFileSave->isEnabled());
    bool asked = false;
    form->runFileDialog = [&](QFileDialog& dialog) {
        asked = dialog.acceptMode() == QFileDialog::AcceptSave;
        return QString();  // cancelled
    };
    Keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(form->mnuFileSave->isEnabled());
}

// Guards the mend: New agreed, then the tree data dialog cancelled, must not
// leave RootCut false on the old drawing, or saving drops its root zone.
TEST_F(MainFormNewTest, CancelledTreeDataAfterNewKeepsTheEditedRootZone)
{
    OpenKnownDrawing();
    form->tbRoot->trigger();
    Click(Px(-8, 2));
    Click(Px(8, 2));
    ASSERT_TRUE(drawing.RootCut);
    const auto root = drawing.RootPolygon;

    // Both answers are queued before the shortcut, which blocks through both dialogs. Each waits
    // for its own type, so the question is answered first and the tree data dialog is cancelled
    // when it follows.
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    OnNextModal<TfrmParameter>([](TfrmParameter* dialog) { dialog->reject(); });
    Keys(Qt::Key_N, Qt::ControlModifier);

    EXPECT_TRUE(drawing.RootCut);
    EXPECT_EQ(drawing.RootPolygon.size(), root.size());
    EXPECT_EQ(form->lastFilename, knownFile);
    // Goes through the file as well, since the root outline is written as its own section and its
    // absence would show just after saving.
    ASSERT_TRUE(form->SaveDrawingTo(knownFile));
    QFile saved(knownFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("[Root]"));
}

TEST_F(MainFormNewTest, NewAnsweredNoChangesNothing)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    ASSERT_EQ(drawing.DamageAreas.size(), 1u);

    // No answer is queued for the tree data dialog, because No has to end the command before that
    // dialog opens.
    OnNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    Keys(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(drawing.DamageAreas.size(), 1u);
    EXPECT_EQ(form->lastFilename, knownFile);
}

TEST_F(MainFormNewTest, EditTreeDataRebuildsAnUntouchedDrawing)
{
    OpenKnownDrawing();
    OnNextModal<TfrmParameter>([](TfrmParameter* dialog) {
        auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("leRadiusX1"));
        // Selects the old value so that the typed digit replaces it and is not added to it.
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("6"));
        dialog->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    });
    Keys(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(drawing.RadiusX1, 6.0);
    EXPECT_EQ(form->bmp.size(), QSize(375, 325));  // (6 + 1.5) * 2 * 1.25 * 20 wide
    // Half of 375, rounded down. The height stays 325 because the radii along Y are still 5 m.
    EXPECT_EQ(drawing.OriginX, 187);
    EXPECT_EQ(drawing.CrownPixels.front(), WorldToScreen(drawing, drawing.CrownPolygon.front()));
    EXPECT_NEAR(drawing.CrownPolygon.front().X, 6.0, 1e-9);  // vertex 0 lies on +X
}

// With a damage area the outlines and the areas stay. The dialog has set the
// zoom back to 1.0, so the picture follows at once: its size, the pixel
// copies and the north arrow with its new angle.
TEST_F(MainFormNewTest, EditTreeDataWithDamageAreasKeepsThemAndFollowsTheView)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    const auto area = drawing.DamageAreas.at(0);
    const auto crown = drawing.CrownPolygon;
    const TPointArray upright = form->NorthArrowPoints;
    // Leaves zoom 1.0 on purpose, so that the later check for 1.0 proves that the dialog set it
    // back.
    form->mnuViewDouble->trigger();

    OnNextModal<TfrmParameter>([](TfrmParameter* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("seNorthArrow"))->setValue(90);
        dialog->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    });
    Keys(Qt::Key_E, Qt::ControlModifier);

    EXPECT_EQ(drawing.NorthArrow, 90);
    EXPECT_EQ(drawing.Zoom, 1.0);
    EXPECT_TRUE(form->mnuViewBest->isChecked());
    EXPECT_EQ(form->bmp.size(), QSize(kKnownSide, kKnownSide));
    ASSERT_EQ(drawing.DamageAreas.size(), 1u);
    ASSERT_EQ(drawing.DamageAreas[0].size(), area.size());
    EXPECT_EQ(drawing.CrownPolygon.size(), crown.size());
    // Recomputes each pixel from its vertex in metres. Pixel copies left over from zoom 2.0 would
    // fail here.
    for (std::size_t k = 0; k < area.size(); ++k)
        EXPECT_EQ(drawing.DamagePixels[0][k], WorldToScreen(drawing, drawing.DamageAreas[0][k]));
    EXPECT_EQ(form->NorthArrowPoints.size(), upright.size());
    EXPECT_NE(form->NorthArrowPoints, upright);
}

// --- Drawing lines with the mouse -----------------------------------------

class MainFormEditingTest : public MainFormTest {};

TEST_F(MainFormEditingTest, DamageLineAcrossTheRootZoneCutsOffOneArea)
{
    OpenKnownDrawing();
    EXPECT_FALSE(form->tbTest->isEnabled());
    form->tbDamage->trigger();

    // Starts the line outside the root zone and leaves one handle behind. Its vertex is pixel (2,
    // 122), so the 7 x 7 handle has its corner at (2 - 3 + 1, 122 - 3 + 1) = (0, 120) in the
    // panel.
    Click(Px(-8, 2));
    ASSERT_EQ(form->handleWidgets.size(), 1u);
    // The handle is centred on the vertex; the panel holds the picture at (1, 1).
    EXPECT_EQ(form->handleWidgets[0]->geometry(), QRect(Px(-8, 2) - QPoint(3, 3) + QPoint(1, 1), QSize(7, 7)));

    Click(Px(8, 2));
    ASSERT_EQ(drawing.DamageAreas.size(), 1u);
    EXPECT_GE(MinY(drawing.DamageAreas[0]), 2.0 - 1e-9);  // the piece without the trunk
    EXPECT_TRUE(form->handleWidgets.empty());
    EXPECT_TRUE(form->editor.LinePoints.empty());
    EXPECT_TRUE(form->tbTest->isEnabled());
    EXPECT_TRUE(form->mnuFilePrint->isEnabled());
    // The root zone cannot be edited while damage areas exist. The context menu test sees the
    // button return once the last area is deleted.
    EXPECT_FALSE(form->tbRoot->isEnabled());
}

TEST_F(MainFormEditingTest, RefusedPositionsShowTheNoEntryPointerAndAddNothing)
{
    OpenKnownDrawing();
    form->tbDamage->trigger();

    // A line starts outside the root zone.
    Click(Px(1, 1));
    EXPECT_EQ(OverrideShape(), Qt::ForbiddenCursor);
    EXPECT_TRUE(form->editor.LinePoints.empty());
    EXPECT_TRUE(form->handleWidgets.empty());

    // A segment through the trunk is refused, one beside it allowed.
    Click(Px(-8, 0));
    ASSERT_EQ(form->editor.LinePoints.size(), 1u);
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    // Runs along y = 0, straight through the trunk centre. The refused click adds no vertex but
    // keeps the one already set, so the line can go on from there.
    Click(Px(8, 0));
    EXPECT_EQ(OverrideShape(), Qt::ForbiddenCursor);
    EXPECT_EQ(form->editor.LinePoints.size(), 1u);
    EXPECT_TRUE(drawing.DamageAreas.empty());
    // From (-8, 0) to (8, 2) the segment passes x = 0 at a height of 1 m, about 0.99 m from the
    // centre and so clear of the 0.5 m trunk.
    Move(Px(8, 2));
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);

    // Leaving the picture gives the pointer back to everything else.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->Image, &leave);
    // Asks for the override itself, because OverrideShape would report an arrow for a cursor that
    // is still overridden with one.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormEditingTest, RootZoneLineTrimsTheRootZone)
{
    OpenKnownDrawing();
    ASSERT_FALSE(drawing.RootCut);
    form->tbRoot->trigger();
    Click(Px(-8, 2));
    Click(Px(8, 2));
    EXPECT_TRUE(drawing.RootCut);
    EXPECT_LE(MaxY(drawing.RootPolygon), 2.0 + 1e-9);  // the piece holding the trunk stays
    // The pixel outline is kept point for point beside the one in metres, so a cut has to renew
    // both.
    EXPECT_EQ(drawing.RootPixels.size(), drawing.RootPolygon.size());
    EXPECT_TRUE(form->handleWidgets.empty());
    EXPECT_TRUE(drawing.DamageAreas.empty());
}

TEST_F(MainFormEditingTest, EscapeDiscardsTheLineButNotInEditNothingMode)
{
    OpenKnownDrawing();
    form->tbDamage->trigger();
    Click(Px(-8, 2));
    Click(Px(0, 3));  // inside the root zone: the line goes on
    ASSERT_EQ(form->editor.LinePoints.size(), 2u);
    ASSERT_EQ(form->handleWidgets.size(), 2u);

    // "Nothing" keeps the line, and Escape leaves it alone there.
    form->tbEdit->trigger();
    // The line was drawn in damage mode and is merely carried along here, so the two handles have
    // to survive the key.
    Keys(Qt::Key_Escape);
    EXPECT_EQ(form->handleWidgets.size(), 2u);

    form->tbDamage->trigger();  // a mode button discards it
    EXPECT_TRUE(form->handleWidgets.empty());
    Click(Px(-8, 2));
    ASSERT_EQ(form->handleWidgets.size(), 1u);
    Keys(Qt::Key_Escape);
    EXPECT_TRUE(form->editor.LinePoints.empty());
    EXPECT_TRUE(form->handleWidgets.empty());
    EXPECT_TRUE(drawing.DamageAreas.empty());
}

TEST_F(MainFormEditingTest, HandlesFollowTheDragInDamageModeOnly)
{
    OpenKnownDrawing();
    struct TCase {
        const char* name;
        QAction* mode;
        bool draggable;
    };
    const TCase cases[] = {{"damage", form->tbDamage, true}, {"root zone", form->tbRoot, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Also discards the vertex the previous case left behind, which is why each round counts
        // exactly one handle.
        c.mode->trigger();
        Click(Px(-8, 2));
        ASSERT_EQ(form->handleWidgets.size(), 1u);
        TLineHandle* handle = form->handleWidgets[0];
        // A handle that lets the mouse through passes its events on to the picture beneath, so in
        // root mode it is just a mark.
        EXPECT_EQ(handle->testAttribute(Qt::WA_TransparentForMouseEvents), !c.draggable);
        if (!c.draggable)
            continue;
        const QPoint before = handle->pos();
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
        // Built by hand so that the move reports the left button as held. From the grip at (3, 3)
        // to (8, 13) makes a shift of (5, 10), the distance checked below.
        QMouseEvent drag(QEvent::MouseMove, QPointF(8, 13), handle->mapToGlobal(QPointF(8, 13)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(8, 13));
        EXPECT_EQ(handle->pos(), before + QPoint(5, 10));
        // The vertex stays where it was clicked.
        EXPECT_NEAR(form->editor.LinePoints[0].X, -8.0, 1e-9);
        EXPECT_NEAR(form->editor.LinePoints[0].Y, 2.0, 1e-9);
    }
}

TEST_F(MainFormEditingTest, ContextMenuDeletesTheLastThenAllDamageAreas)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    DrawDamageLine(-2);
    ASSERT_EQ(drawing.DamageAreas.size(), 2u);
    const auto first = drawing.DamageAreas[0];

    // Sends the event a right click would cause. The menu opens without blocking, so its entries
    // can be checked and triggered while it is up.
    auto openMenu = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, Px(0, 0), form->Image->mapToGlobal(Px(0, 0)));
        QApplication::sendEvent(form->Image, &event);
        EXPECT_TRUE(form->pmDamage->isVisible());
    };

    // Outside damage mode both entries are disabled.
    form->tbEdit->trigger();
    openMenu();
    EXPECT_FALSE(form->mnuDamageDeleteActive->isEnabled());
    EXPECT_FALSE(form->mnuDamageDeleteAll->isEnabled());
    form->pmDamage->close();

    form->tbDamage->trigger();
    openMenu();
    ASSERT_TRUE(form->mnuDamageDeleteActive->isEnabled());
    form->mnuDamageDeleteActive->trigger();
    // Triggering an action from code does not close its menu, so the test closes it before it goes
    // on.
    form->pmDamage->close();
    ASSERT_EQ(drawing.DamageAreas.size(), 1u);
    EXPECT_EQ(drawing.DamageAreas[0].size(), first.size());
    EXPECT_FALSE(form->tbRoot->isEnabled());

    // Brings the count back to two, so that deleting all is tested on more than a single area.
    DrawDamageLine(-2);
    openMenu();
    ASSERT_TRUE(form->mnuDamageDeleteAll->isEnabled());
    form->mnuDamageDeleteAll->trigger();
    form->pmDamage->close();
    EXPECT_TRUE(drawing.DamageAreas.empty());
    // With no area left there is no active one, which is stored as -1.
    EXPECT_EQ(drawing.ActiveDamage, -1);
    EXPECT_TRUE(form->tbRoot->isEnabled());
    EXPECT_FALSE(form->tbTest->isEnabled());
}

TEST_F(MainFormEditingTest, StatusBarShowsThePointerInPixelsAndMetres)
{
    OpenKnownDrawing();
    struct TCase {
        QPoint pixel;
        const char* pixels;
        const char* metres;
    };
    // Worked from the origin at (162, 162) with 20 pixels a metre: x 182 is 20 / 20 = 1.00 m, x
    // 112 is -50 / 20 = -2.50 m, and y 172 lies 10 pixels below the centre, so -0.50 m.
    const TCase cases[] = {
        {{182, 142}, "x: 182 y: 142", "x: 1.00 m y: 1.00 m"},
        {{112, 172}, "x: 112 y: 172", "x: -2.50 m y: -0.50 m"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.pixels);
        Move(c.pixel);
        EXPECT_EQ(Status(1), QLatin1String(c.pixels));
        EXPECT_EQ(Status(2), QLatin1String(c.metres));
    }
}

TEST_F(MainFormEditingTest, ShiftHoldsTheSegmentOnTheNearerAxis)
{
    OpenKnownDrawing();
    form->tbDamage->trigger();
    Click(Px(-8, 2));  // the vertex at pixel (2, 122)
    const QPoint vertex = Px(-8, 2);

    struct TCase {
        const char* name;
        QPoint pointer;
        QPoint held;
    };
    // Measured from the vertex at (2, 122), the first pointer (62, 142) is 60 across and 20 down,
    // so y is held at 122. The second, (22, 142), is 20 both ways, and a tie goes to the vertical:
    // x is held at 2.
    const TCase cases[] = {
        {"3 m right, 1 m down: horizontal", Px(-5, 1), {Px(-5, 1).x(), vertex.y()}},
        {"1 m right, 1 m down: vertical", Px(-7, 1), {vertex.x(), Px(-7, 1).y()}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Move(c.pointer, Qt::ShiftModifier);
        EXPECT_EQ(QPoint(form->editor.lastMousePoint.X, form->editor.lastMousePoint.Y), c.held);
    }

    // Pressing Shift holds the pending segment at once; releasing it judges
    // the pointer's real position again.
    const QPoint pointer = Px(-5, 1);
    // A key event carries no position, so the real cursor has to stand where the simulated move
    // says it does. Otherwise releasing Shift would judge some other point.
    QCursor::setPos(form->Image->mapToGlobal(pointer));
    Move(pointer);
    ASSERT_EQ(form->editor.lastMousePoint.Y, pointer.y());
    Activate();
    QTest::keyPress(form.get(), Qt::Key_Shift);
    // Row 122 of the vertex while Shift is down, row 142 of the pointer after it is released. No
    // mouse event comes in between.
    EXPECT_EQ(form->editor.lastMousePoint.Y, vertex.y());
    QTest::keyRelease(form.get(), Qt::Key_Shift);
    EXPECT_EQ(form->editor.lastMousePoint.Y, pointer.y());
}

// --- Zoom -------------------------------------------------------------------

class MainFormZoomTest : public MainFormTest {};

TEST_F(MainFormZoomTest, ZoomEntriesRebuildThePictureAtTheirFactor)
{
    OpenKnownDrawing();
    // Drawn before zooming, because Px is valid at zoom 1.0. The area then shows whether its pixel
    // copies follow the new factor.
    DrawDamageLine(2);

    form->mnuViewDouble->trigger();
    EXPECT_EQ(drawing.Zoom, 2.0);
    EXPECT_EQ(form->bmp.size(), QSize(650, 650));
    EXPECT_EQ(Status(0), QStringLiteral("Bild: 650 x 650"));
    EXPECT_EQ(drawing.OriginX, 325);
    // The frame is 12 pixels larger than the picture in each direction and has to grow with it.
    EXPECT_EQ(form->panelImage->size(), QSize(650 + 12, 650 + 12));
    EXPECT_EQ(drawing.DamagePixels[0][0], WorldToScreen(drawing, drawing.DamageAreas[0][0]));
    EXPECT_EQ(form->arrowSize, 2 * 25);  // 100 / 5 * 1.25 * 2

    form->mnuViewHalf->trigger();
    EXPECT_EQ(form->bmp.size(), QSize(162, 162));  // 162.5 rounds to the even 162
    EXPECT_TRUE(form->mnuViewHalf->isChecked());
}

TEST_F(MainFormZoomTest, TooLargeAPictureIsRefusedAndTheViewStays)
{
    // A flat, wide tree: 12688 x 312 pixels at zoom 1.0, 38062 wide at 300 %.
    const QString flat = temp.filePath(QStringLiteral("flat.qlf"));
    QFile file(flat);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // At 2 cm a pixel there are 50 pixels a metre. The width is (100 + 1.5) * 2 * 1.25 * 50 =
    // 12687.5, rounded to the even 12688, and the height is 2.5 * 2 * 1.25 * 50 = 312.5, rounded
    // to 312. Three times the width goes past the longest side allowed, 32767.
    file.write("[Tree]\r\nRadiusX1=100\r\nRadiusX2=100\r\nRadiusY1=1\r\nRadiusY2=1\r\nRootOffset=1.5\r\n"
               "PixelSize=2\r\nMargin=1.25\r\nInitialPoints=36\r\nRootCut=0\r\n");
    file.close();
    OpenWindow();
    ASSERT_TRUE(form->OpenDrawing(flat));
    ASSERT_EQ(form->bmp.size(), QSize(12688, 312));

    QTest::qWait(50);  // pointer events from showing the window settle first
    form->Draw16();
    // A deep copy, so that later painting into bmp cannot change the image it is compared with.
    const QImage before = form->bmp.copy();
    QString message;
    bool repaintedWhileAsking = false;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        QTest::qWait(250);  // the repaint timer would have run twice
        // Compares the pixels. The picture must stand still while the message is up, although the
        // event loop keeps running.
        repaintedWhileAsking = form->bmp != before;
        box->accept();
    });
    form->mnuView300->trigger();
    EXPECT_FALSE(repaintedWhileAsking);
    EXPECT_TRUE(message.contains(QStringLiteral("38062 x 938"))) << message.toStdString();
    EXPECT_EQ(drawing.Zoom, 1.0);
    EXPECT_TRUE(form->mnuViewBest->isChecked());
    EXPECT_EQ(form->bmp.size(), QSize(12688, 312));
    EXPECT_FALSE(form->Image->isHidden());
}

// Two limits apply on their own: no side above 32767, and no more than 200 million pixels in all.
// So 32768 x 1 fails on its length, while 14143 x 14143 fails on its area alone. An empty picture
// passes, a negative side does not.
TEST(PictureLimitTest, RefusesTooLongSidesAndTooManyPixels)
{
    struct TCase {
        std::int64_t width, height;
        bool allowed;
    };
    const TCase cases[] = {
        {32767, 1, true},   {32768, 1, false},       {1, 32768, false},
        {14142, 14142, true}, {14143, 14143, false},  // 199.99 / 200.02 megapixels
        {0, 0, true},       {-1, 100, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(PictureSizeAllowed({c.width, c.height}), c.allowed);
    }
}

// --- Files --------------------------------------------------------------

class MainFormFileTest : public MainFormTest {};

TEST_F(MainFormFileTest, SavedAndOpenedDrawingHasItsDamageAreasAtZoomOne)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    const auto areas = drawing.DamageAreas;
    // Saved at zoom 2.0, so that the 1.0 found after opening comes from the opening and not from
    // an unchanged view.
    form->mnuViewDouble->trigger();

    const QString saved = temp.filePath(QStringLiteral("saved.qlf"));
    // With a known file name Save would write there without asking. Clearing it forces the dialog,
    // which the hook below answers with the new path.
    form->lastFilename.clear();
    form->runFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("qlf"));
        return saved;
    };
    Keys(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(form->lastFilename, saved);
    ASSERT_TRUE(QFile::exists(saved));

    // Empties the drawing in memory, so that the areas found after opening can have come from the
    // file alone.
    form->mnuDamageDeleteAll->trigger();
    ASSERT_TRUE(drawing.DamageAreas.empty());

    form->runFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        return saved;
    };
    Keys(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(drawing.DamageAreas.size(), areas.size());
    for (std::size_t k = 0; k < areas[0].size(); ++k) {
        // The coordinates are below 10 m, so 15 significant digits leave an error far smaller than
        // the tolerance.
        EXPECT_NEAR(drawing.DamageAreas[0][k].X, areas[0][k].X, 1e-12);  // 15 digits in the file
        EXPECT_NEAR(drawing.DamageAreas[0][k].Y, areas[0][k].Y, 1e-12);
    }
    EXPECT_EQ(drawing.Zoom, 1.0);
    EXPECT_TRUE(form->mnuViewBest->isChecked());
    EXPECT_EQ(form->bmp.size(), QSize(kKnownSide, kKnownSide));
    EXPECT_FALSE(form->tbRoot->isEnabled());
    EXPECT_EQ(form->lastFilename, saved);
}

TEST_F(MainFormFileTest, FileThatIsNoDrawingIsReportedAndChangesNothing)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    const QString notes = temp.filePath(QStringLiteral("notes.qlf"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Has the right extension but no sections, so the refusal has to come from the content.
    file.write("shopping list\r\n");
    file.close();

    QString message;
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    // Blocks on the message until the queued action accepts it, then reports the failure through
    // its result.
    EXPECT_FALSE(form->OpenDrawing(notes));
    EXPECT_TRUE(message.contains(QStringLiteral("notes.qlf")));
    EXPECT_EQ(drawing.DamageAreas.size(), 1u);
    EXPECT_EQ(form->lastFilename, knownFile);
    EXPECT_EQ(drawing.RadiusX1, 5.0);
}

TEST_F(MainFormFileTest, ReportShortcutWritesThePageAndRestoresTheView)
{
    OpenKnownDrawing();
    DrawDamageLine(2);
    // Gives the view a zoom that the report has to change for its own picture and put back
    // afterwards.
    form->mnuViewDouble->trigger();
    // The grid must be on at the start, or finding it on after the report would prove nothing.
    ASSERT_TRUE(settings.ShowGrid);

    Keys(Qt::Key_P, Qt::ControlModifier);
    // The page and its picture are written beside the drawing and take its base name.
    const QString html = temp.filePath(QStringLiteral("known.html"));
    ASSERT_EQ(shownPages, QStringList{html});
    EXPECT_TRUE(QFile::exists(html));
    // A square picture is made 768 pixels high, whatever the view's zoom.
    EXPECT_EQ(QImage(temp.filePath(QStringLiteral("known.bmp"))).size(), QSize(768, 768));

    EXPECT_EQ(drawing.Zoom, 2.0);
    EXPECT_EQ(form->bmp.size(), QSize(650, 650));
    EXPECT_TRUE(settings.ShowGrid);
    EXPECT_FALSE(form->ReportMode);
}

// The table separates label and patterns with bars, and the patterns with semicolons. Qt wants the
// patterns in brackets with spaces between them and the filters joined by two semicolons. Brackets
// already in a label give way to the real patterns, so the "*jpeg" of the fourth case comes out as
// "*.jpeg". A last entry without a partner is dropped.
TEST(FileDialogFilterTest, TablePairsBecomeQtFilters)
{
    struct TCase {
        const char* pairs;
        const char* filter;
    };
    const TCase cases[] = {
        {"Quercula Dateien (*.qlf)|*.qlf", "Quercula Dateien (*.qlf)"},
        {"Bitmap files  (*.bmp)|*.bmp", "Bitmap files  (*.bmp)"},
        {"Bilder|*.png;*.jpg", "Bilder (*.png *.jpg)"},
        {"JPEG-Dateien (*.jpg;*jpeg)|*.jpg;*.jpeg|Bitmap-Dateien (*.bmp)|*.bmp",
         "JPEG-Dateien (*.jpg *.jpeg);;Bitmap-Dateien (*.bmp)"},
        {"Alle|*.*|unpaired", "Alle (*.*)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.pairs);
        EXPECT_EQ(QtFileDialogFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.filter));
    }
}

// --- Texts --------------------------------------------------------------

class MainFormLocalizeTest : public MainFormTest {};

TEST_F(MainFormLocalizeTest, WindowTextsFollowTheLanguage)
{
    struct TCase {
        const char* language;
        const char* status;
        const char* company;
        const char* report;
        const char* crownLegend;
    };
    const TCase cases[] = {
        {"DE", "Bild: 325 x 325", "Gutachtendaten", "Bericht erstellen", "Kronentraufe"},
        {"EN", "Image: 325 x 325", "Report data", "Create report", "Crown area"},
        {"FR", "Image: 325 x 325", "Date du rapport", "Créer le rapport", "Surface du houppier"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the window is built, so that each round checks the texts of a window created
        // in that language.
        UseLanguage(QLatin1String(c.language));
        drawing = TTreeDrawing();
        OpenKnownDrawing();
        EXPECT_EQ(Status(0), QString::fromUtf8(c.status));
        EXPECT_EQ(form->mnuEditCompany->text(), QString::fromUtf8(c.company));
        EXPECT_EQ(form->tbTest->toolTip(), QString::fromUtf8(c.report));
        EXPECT_EQ(form->legende[1], QString::fromUtf8(c.crownLegend));
        for (const QString& legend : form->legende)
            EXPECT_FALSE(legend.contains(QLatin1Char(':'))) << legend.toStdString();
        // Menu items with a key show it in the menu.
        EXPECT_TRUE(form->mnuFileSave->text().contains(QLatin1Char('\t')));
        form.reset();
        // Makes room for the next round's copy, which would fail if the file were still there.
        QFile::remove(knownFile);
    }
}

}  // namespace
