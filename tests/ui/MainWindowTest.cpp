// The main window's start, New and tree data, pointer editing, zoom, files
// and texts. The fixture is in MainWindowFixture.h.

#include "MainWindowFixture.h"
#include "ui/Mnemonics.h"

#include <QKeySequence>
#include <QToolBar>
#include <QWidgetAction>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// --- Start ---------------------------------------------------------------

class MainWindowStartTest : public MainWindowTest {};

TEST_F(MainWindowStartTest, StartsWithoutDrawingAndOnlyNewAndOpenAvailable)
{
    openWindow();
    EXPECT_TRUE(m_window->picture().isNull());
    EXPECT_TRUE(picture()->isHidden());
    EXPECT_FALSE(menu("viewMenu")->menuAction()->isEnabled());
    EXPECT_FALSE(action("treeDataAction")->isEnabled());
    EXPECT_FALSE(action("reportAction")->isEnabled());
    EXPECT_FALSE(menu("fileMenu")->actions().contains(action("printAction")));
    EXPECT_TRUE(action("noEditAction")->isChecked());
    EXPECT_FALSE(menu("debugMenu")->menuAction()->isVisible());
    EXPECT_EQ(status(0), QStringLiteral("Bild:"));

    // The menus' opening rules: nothing to save, no picture to export.
    emit menu("fileMenu")->aboutToShow();
    emit menu("optionsMenu")->aboutToShow();
    EXPECT_FALSE(action("saveAction")->isEnabled());
    EXPECT_FALSE(action("exportPictureAction")->isEnabled());

    // Without a picture the frame fills the scroll area less 16 pixels, also
    // after the window was resized.
    m_window->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(child<QWidget>("picturePanel")->size(), child<QScrollArea>("pictureScrollArea")->viewport()->size() - QSize(16, 16));

    // The report shortcut does nothing without a damage area.
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(m_shownPages.isEmpty());
}

TEST_F(MainWindowStartTest, FirstActivationMaximisesAndRunsItsHandlerOnceUnlessADrawingWasLoaded)
{
    const QString file = m_temp.filePath(QStringLiteral("start.qlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));

    struct Case {
        const char* name;
        QString argument;
        bool maximised;
        bool loaded;
    };
    const Case cases[] = {
        {"no argument", QString(), true, false},
        {"missing file is ignored", m_temp.filePath(QStringLiteral("missing.qlf")), true, false},
        {"existing drawing", file, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.close();
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        int firstActivations = 0;
        m_window->setFirstActivationHandler([&firstActivations] { ++firstActivations; });
        m_window->loadCommandLineFile(c.argument);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        EXPECT_EQ(m_window->isMaximized(), c.maximised);
        // The splash's moment: once, and only on a start without a drawing.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        EXPECT_EQ(firstActivations, c.maximised ? 1 : 0);
        EXPECT_EQ(!m_window->picture().isNull(), c.loaded);
        EXPECT_EQ(m_window->fileName(), c.loaded ? file : QString());
        EXPECT_EQ(menu("viewMenu")->menuAction()->isEnabled(), c.loaded);
        EXPECT_EQ(action("treeDataAction")->isEnabled(), c.loaded);
        EXPECT_EQ(status(0), c.loaded ? QStringLiteral("Bild: 325 x 325") : QStringLiteral("Bild:"));
        m_window.reset();
    }
}

// --- New and the tree data dialog -----------------------------------------

class MainWindowNewTest : public MainWindowTest {};

TEST_F(MainWindowNewTest, NewWithOnlyRadiusX1BuildsTheDrawingFromTheDefaults)
{
    openWindow();
    QString preview;
    bool okEnabledBefore = true;
    onNextModal<TreeDataDialog>([&](TreeDataDialog* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit"));
        ASSERT_TRUE(ok && radius);
        okEnabledBefore = ok->isEnabled();
        QTest::keyClicks(radius, QStringLiteral("5"));
        preview = dialog->findChild<QLabel*>(QStringLiteral("pictureSizePreview"))->text();
        ok->click();
    });
    keys(Qt::Key_N, Qt::ControlModifier);

    EXPECT_FALSE(okEnabledBefore);
    EXPECT_EQ(preview, QStringLiteral("Bildgröße: 1625 x 1625"));
    EXPECT_EQ(m_drawing.radiusX1, 5.0);
    EXPECT_EQ(m_drawing.radiusX2, 5.0);
    EXPECT_EQ(m_drawing.radiusY1, 5.0);
    EXPECT_EQ(m_drawing.radiusY2, 5.0);
    EXPECT_EQ(m_drawing.rootOffset, 1.5);
    EXPECT_EQ(m_drawing.radiusTrunk, 0.5);
    EXPECT_EQ(m_drawing.trunkPerimeter, 314.0);
    EXPECT_EQ(m_drawing.margin, 1.25);
    EXPECT_EQ(m_drawing.initialPoints, 180);

    // The picture is built and fits the scroll area at zoom 1.0.
    ASSERT_FALSE(m_window->picture().isNull());
    const PictureSize size = pictureSize(m_drawing, m_window->pictureView().zoom);
    EXPECT_EQ(m_window->picture().size(), QSize(int(size.width), int(size.height)));
    EXPECT_LE(m_window->picture().width(), child<QScrollArea>("pictureScrollArea")->contentsRect().width());
    EXPECT_EQ(status(0), QStringLiteral("Bild: %1 x %2").arg(m_window->picture().width()).arg(m_window->picture().height()));
    EXPECT_EQ(m_drawing.crownPolygon.size(), 180u);
    EXPECT_TRUE(menu("viewMenu")->menuAction()->isEnabled());
    EXPECT_TRUE(action("treeDataAction")->isEnabled());
    EXPECT_TRUE(action("zoomFitAction")->isChecked());
    EXPECT_TRUE(m_window->fileName().isEmpty());

    // Ctrl+S works before the File menu was ever opened: its opening rule
    // runs first and enables Save, which asks for a name.
    EXPECT_FALSE(action("saveAction")->isEnabled());
    bool asked = false;
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        asked = dialog.acceptMode() == QFileDialog::AcceptSave;
        return QString();  // cancelled
    });
    keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(action("saveAction")->isEnabled());
}

// Guards the mend: New agreed, then the tree data dialog cancelled, must not
// leave RootCut false on the old drawing, or saving drops its root zone.
TEST_F(MainWindowNewTest, CancelledTreeDataAfterNewKeepsTheEditedRootZone)
{
    openKnownDrawing();
    action("rootZoneAction")->trigger();
    click(px(-8, 2));
    click(px(8, 2));
    ASSERT_TRUE(m_drawing.rootCut);
    const auto root = m_drawing.rootPolygon;

    // The trimmed drawing is modified: New asks whether to save it first.
    answerSaveQuestion(QMessageBox::Discard);
    onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) { dialog->reject(); });
    keys(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_saveQuestions.size(), 1);

    EXPECT_TRUE(m_drawing.rootCut);
    EXPECT_EQ(m_drawing.rootPolygon.size(), root.size());
    EXPECT_EQ(m_window->fileName(), m_knownFile);
    ASSERT_TRUE(m_window->saveDrawingTo(m_knownFile));
    QFile saved(m_knownFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("[Root]"));
}

// Guards the fault: tree data whose picture was refused as too large left
// the window without a picture and Save disabled. The drawing before them,
// its picture and its file stay.
TEST_F(MainWindowNewTest, TreeDataRefusedAsTooLargeKeepTheDrawingAndPicture)
{
    for (const bool viaNew : {true, false}) {
        SCOPED_TRACE(viaNew ? "New" : "tree data");
        QFile::remove(m_temp.filePath(QStringLiteral("known.qlf")));
        openKnownDrawing();
        const TreeDrawing before = m_drawing;
        const ScreenMapping mappingBefore = m_window->pictureMapping();
        const QImage shownPicture = m_window->picture().copy();

        QString refusal;
        if (viaNew)
            onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        onNextModal<TreeDataDialog>([&](TreeDataDialog* dialog) {
            auto* fit = dialog->findChild<QCheckBox*>(QStringLiteral("fitToWindowBox"));
            fit->setChecked(false);
            auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit"));
            radius->selectAll();
            QTest::keyClicks(radius, QStringLiteral("400"));
            dialog->findChild<QSpinBox*>(QStringLiteral("scaleSpin"))->setValue(1);
            onNextModal<QMessageBox>([&](QMessageBox* box) {
                refusal = box->text();
                box->accept();
            });
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        keys(viaNew ? Qt::Key_N : Qt::Key_E, Qt::ControlModifier);

        EXPECT_TRUE(refusal.contains(QStringLiteral("100375 x")));
        EXPECT_EQ(m_drawing.radiusX1, 5.0);
        EXPECT_EQ(m_drawing.pixelSize, before.pixelSize);
        EXPECT_EQ(m_drawing.autoFit, before.autoFit);
        EXPECT_EQ(m_drawing.rootPolygon.size(), before.rootPolygon.size());
        EXPECT_EQ(pixelCopiesOf(m_drawing, m_window->pictureMapping()).rootPixels, pixelCopiesOf(before, mappingBefore).rootPixels);
        EXPECT_EQ(m_window->picture(), shownPicture);
        EXPECT_FALSE(picture()->isHidden());
        EXPECT_EQ(m_window->fileName(), m_knownFile);
        emit menu("fileMenu")->aboutToShow();
        EXPECT_TRUE(action("saveAction")->isEnabled());
        m_window.reset();
        m_document.close();
    }
}

// An unchanged drawing gets the plain question whether a new drawing is
// wanted (a changed one is asked whether to save it instead).
TEST_F(MainWindowNewTest, NewAnsweredNoChangesNothing)
{
    openKnownDrawing();
    ASSERT_FALSE(m_window->isDrawingModified());

    QString question;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    keys(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(question, QStringLiteral("Wollen Sie wirklich eine neue Zeichnung anlegen?"));
    EXPECT_EQ(m_drawing.radiusX1, 5.0);
    EXPECT_EQ(m_window->fileName(), m_knownFile);
    EXPECT_TRUE(m_saveQuestions.isEmpty());
}

TEST_F(MainWindowNewTest, EditTreeDataRebuildsAnUntouchedDrawing)
{
    openKnownDrawing();
    onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
        auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit"));
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("6"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    keys(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_drawing.radiusX1, 6.0);
    EXPECT_EQ(m_window->picture().size(), QSize(375, 325));  // (6 + 1.5) * 2 * 1.25 * 20 wide
    EXPECT_EQ(m_window->pictureView().originX, 187);
    EXPECT_EQ(pixelCopiesOf(m_drawing, m_window->pictureMapping()).crownPixels.front(), worldToScreen(m_window->pictureMapping(), m_drawing.crownPolygon.front()));
    EXPECT_NEAR(m_drawing.crownPolygon.front().x, 6.0, 1e-9);  // vertex 0 lies on +X
}

// With a damage area the outlines and the areas stay. The dialog has set the
// zoom back to 1.0, so the picture follows at once: its size, the pixel
// copies and the north arrow with its new angle.
TEST_F(MainWindowNewTest, EditTreeDataWithDamageAreasKeepsThemAndFollowsTheView)
{
    openKnownDrawing();
    drawDamageLine(2);
    const auto area = m_drawing.damageAreas.at(0);
    const auto crown = m_drawing.crownPolygon;
    const PixelPolygon upright = m_window->northArrowPoints();
    action("zoom200Action")->trigger();

    onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("northArrowSpin"))->setValue(90);
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    keys(Qt::Key_E, Qt::ControlModifier);

    EXPECT_EQ(m_drawing.northArrow, 90);
    EXPECT_EQ(m_window->pictureView().zoom, 1.0);
    EXPECT_TRUE(action("zoomFitAction")->isChecked());
    EXPECT_EQ(m_window->picture().size(), QSize(kKnownSide, kKnownSide));
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    ASSERT_EQ(m_drawing.damageAreas[0].size(), area.size());
    EXPECT_EQ(m_drawing.crownPolygon.size(), crown.size());
    for (std::size_t k = 0; k < area.size(); ++k)
        EXPECT_EQ(pixelCopiesOf(m_drawing, m_window->pictureMapping()).damagePixels[0][k], worldToScreen(m_window->pictureMapping(), m_drawing.damageAreas[0][k]));
    EXPECT_EQ(m_window->northArrowPoints().size(), upright.size());
    EXPECT_NE(m_window->northArrowPoints(), upright);
}

// --- Drawing lines with the mouse -----------------------------------------

class MainWindowEditingTest : public MainWindowTest {};

TEST_F(MainWindowEditingTest, DamageLineAcrossTheRootZoneCutsOffOneArea)
{
    openKnownDrawing();
    EXPECT_FALSE(action("reportAction")->isEnabled());
    action("damageAction")->trigger();

    click(px(-8, 2));
    ASSERT_EQ(handles().size(), 1u);
    // The handle is centred on the vertex; the panel holds the picture at (1, 1).
    EXPECT_EQ(handles()[0]->geometry(), QRect(px(-8, 2) - QPoint(3, 3) + QPoint(1, 1), QSize(7, 7)));

    click(px(8, 2));
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    EXPECT_GE(minY(m_drawing.damageAreas[0]), 2.0 - 1e-9);  // the piece without the trunk
    EXPECT_TRUE(handles().empty());
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
    EXPECT_TRUE(action("reportAction")->isEnabled());
    EXPECT_TRUE(action("printAction")->isEnabled());
    EXPECT_FALSE(action("rootZoneAction")->isEnabled());
}

TEST_F(MainWindowEditingTest, RefusedPositionsShowTheNoEntryPointerAndAddNothing)
{
    openKnownDrawing();
    action("damageAction")->trigger();

    // A line starts outside the root zone.
    click(px(1, 1));
    EXPECT_EQ(overrideShape(), Qt::ForbiddenCursor);
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
    EXPECT_TRUE(handles().empty());

    // A segment through the trunk is refused, one beside it allowed.
    click(px(-8, 0));
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    click(px(8, 0));
    EXPECT_EQ(overrideShape(), Qt::ForbiddenCursor);
    EXPECT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    EXPECT_TRUE(m_drawing.damageAreas.empty());
    move(px(8, 2));
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);

    // Leaving the picture gives the pointer back to everything else.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(picture(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowEditingTest, RootZoneLineTrimsTheRootZone)
{
    openKnownDrawing();
    ASSERT_FALSE(m_drawing.rootCut);
    action("rootZoneAction")->trigger();
    click(px(-8, 2));
    click(px(8, 2));
    EXPECT_TRUE(m_drawing.rootCut);
    EXPECT_LE(maxY(m_drawing.rootPolygon), 2.0 + 1e-9);  // the piece holding the trunk stays
    EXPECT_EQ(pixelCopiesOf(m_drawing, m_window->pictureMapping()).rootPixels.size(), m_drawing.rootPolygon.size());
    EXPECT_TRUE(handles().empty());
    EXPECT_TRUE(m_drawing.damageAreas.empty());
}

TEST_F(MainWindowEditingTest, EscapeDiscardsTheLineButNotInEditNothingMode)
{
    openKnownDrawing();
    action("damageAction")->trigger();
    click(px(-8, 2));
    click(px(0, 3));  // inside the root zone: the line goes on
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 2u);
    ASSERT_EQ(handles().size(), 2u);

    // "Nothing" keeps the line, and Escape leaves it alone there.
    action("noEditAction")->trigger();
    keys(Qt::Key_Escape);
    EXPECT_EQ(handles().size(), 2u);

    action("damageAction")->trigger();  // a mode button discards it
    EXPECT_TRUE(handles().empty());
    click(px(-8, 2));
    ASSERT_EQ(handles().size(), 1u);
    keys(Qt::Key_Escape);
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
    EXPECT_TRUE(handles().empty());
    EXPECT_TRUE(m_drawing.damageAreas.empty());
}

TEST_F(MainWindowEditingTest, HandlesFollowTheDragInDamageModeOnly)
{
    openKnownDrawing();
    struct Case {
        const char* name;
        QAction* mode;
        bool draggable;
    };
    const Case cases[] = {{"damage", action("damageAction"), true}, {"root zone", action("rootZoneAction"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mode->trigger();
        click(px(-8, 2));
        ASSERT_EQ(handles().size(), 1u);
        LineHandle* handle = handles()[0];
        EXPECT_EQ(handle->testAttribute(Qt::WA_TransparentForMouseEvents), !c.draggable);
        if (!c.draggable)
            continue;
        const QPoint before = handle->pos();
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
        QMouseEvent drag(QEvent::MouseMove, QPointF(8, 13), handle->mapToGlobal(QPointF(8, 13)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(8, 13));
        EXPECT_EQ(handle->pos(), before + QPoint(5, 10));
        // The vertex stays where it was clicked.
        EXPECT_NEAR(m_window->pointerEditor().linePoints[0].x, -8.0, 1e-9);
        EXPECT_NEAR(m_window->pointerEditor().linePoints[0].y, 2.0, 1e-9);
    }
}

// Guards the fault: a root-zone handle lets the press through to the
// picture, where it added a vertex on top of the handle's own; on the first
// handle, outside the zone, the release then cut along a line doubling back.
TEST_F(MainWindowEditingTest, PressOnARootZoneHandleAddsNoVertex)
{
    openKnownDrawing();
    action("rootZoneAction")->trigger();
    click(px(-8, 2));
    click(px(-3, 2));
    ASSERT_EQ(handles().size(), 2u);
    for (const QPoint onHandle : {px(-8, 2) + QPoint(2, -1), px(-3, 2) + QPoint(-3, 3)}) {
        click(onHandle);
        EXPECT_EQ(handles().size(), 2u);
        EXPECT_EQ(m_window->pointerEditor().linePoints.size(), 2u);
        EXPECT_FALSE(m_drawing.rootCut);
    }
    click(px(8, 2));
    EXPECT_TRUE(m_drawing.rootCut);
}

TEST_F(MainWindowEditingTest, ContextMenuDeletesTheLastThenAllDamageAreas)
{
    openKnownDrawing();
    drawDamageLine(2);
    drawDamageLine(-2);
    ASSERT_EQ(m_drawing.damageAreas.size(), 2u);
    const auto first = m_drawing.damageAreas[0];

    auto openMenu = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, px(0, 0), picture()->mapToGlobal(px(0, 0)));
        QApplication::sendEvent(picture(), &event);
        EXPECT_TRUE(menu("damageMenu")->isVisible());
    };

    // Outside damage mode both entries are disabled.
    action("noEditAction")->trigger();
    openMenu();
    EXPECT_FALSE(action("deleteLastDamageAction")->isEnabled());
    EXPECT_FALSE(action("deleteAllDamageAction")->isEnabled());
    menu("damageMenu")->close();

    action("damageAction")->trigger();
    openMenu();
    ASSERT_TRUE(action("deleteLastDamageAction")->isEnabled());
    action("deleteLastDamageAction")->trigger();
    menu("damageMenu")->close();
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    EXPECT_EQ(m_drawing.damageAreas[0].size(), first.size());
    EXPECT_FALSE(action("rootZoneAction")->isEnabled());

    drawDamageLine(-2);
    openMenu();
    ASSERT_TRUE(action("deleteAllDamageAction")->isEnabled());
    action("deleteAllDamageAction")->trigger();
    menu("damageMenu")->close();
    EXPECT_TRUE(m_drawing.damageAreas.empty());
    EXPECT_EQ(m_drawing.activeDamage, -1);
    EXPECT_TRUE(action("rootZoneAction")->isEnabled());
    EXPECT_FALSE(action("reportAction")->isEnabled());
}

TEST_F(MainWindowEditingTest, StatusBarShowsThePointerInPixelsAndMetres)
{
    openKnownDrawing();
    struct Case {
        QPoint pixel;
        const char* pixels;
        const char* metres;
    };
    const Case cases[] = {
        {{182, 142}, "x: 182 y: 142", "x: 1.00 m y: 1.00 m"},
        {{112, 172}, "x: 112 y: 172", "x: -2.50 m y: -0.50 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        move(c.pixel);
        EXPECT_EQ(status(1), QLatin1String(c.pixels));
        EXPECT_EQ(status(2), QLatin1String(c.metres));
    }
}

TEST_F(MainWindowEditingTest, ShiftHoldsTheSegmentOnTheNearerAxis)
{
    openKnownDrawing();
    action("damageAction")->trigger();
    click(px(-8, 2));  // the vertex at pixel (2, 122)
    const QPoint vertex = px(-8, 2);

    struct Case {
        const char* name;
        QPoint pointer;
        QPoint held;
    };
    const Case cases[] = {
        {"3 m right, 1 m down: horizontal", px(-5, 1), {px(-5, 1).x(), vertex.y()}},
        {"1 m right, 1 m down: vertical", px(-7, 1), {vertex.x(), px(-7, 1).y()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(c.pointer, Qt::ShiftModifier);
        EXPECT_EQ(QPoint(m_window->pointerEditor().lastMousePoint.x, m_window->pointerEditor().lastMousePoint.y), c.held);
    }

    // Pressing Shift holds the pending segment at once; releasing it judges
    // the pointer's real position again.
    const QPoint pointer = px(-5, 1);
    QCursor::setPos(picture()->mapToGlobal(pointer));
    move(pointer);
    ASSERT_EQ(m_window->pointerEditor().lastMousePoint.y, pointer.y());
    activate();
    QTest::keyPress(m_window.get(), Qt::Key_Shift);
    EXPECT_EQ(m_window->pointerEditor().lastMousePoint.y, vertex.y());
    QTest::keyRelease(m_window.get(), Qt::Key_Shift);
    EXPECT_EQ(m_window->pointerEditor().lastMousePoint.y, pointer.y());
}

// --- Zoom -------------------------------------------------------------------

class MainWindowZoomTest : public MainWindowTest {};

TEST_F(MainWindowZoomTest, ZoomEntriesRebuildThePictureAtTheirFactor)
{
    openKnownDrawing();
    drawDamageLine(2);

    action("zoom200Action")->trigger();
    EXPECT_EQ(m_window->pictureView().zoom, 2.0);
    EXPECT_EQ(m_window->picture().size(), QSize(650, 650));
    EXPECT_EQ(status(0), QStringLiteral("Bild: 650 x 650"));
    EXPECT_EQ(m_window->pictureView().originX, 325);
    EXPECT_EQ(child<QWidget>("picturePanel")->size(), QSize(650 + 12, 650 + 12));
    EXPECT_EQ(pixelCopiesOf(m_drawing, m_window->pictureMapping()).damagePixels[0][0], worldToScreen(m_window->pictureMapping(), m_drawing.damageAreas[0][0]));
    EXPECT_EQ(arrowSize(m_drawing, m_window->pictureView().zoom), 2 * 25);  // 100 / 5 * 1.25 * 2
    EXPECT_EQ(m_window->northArrowPoints(),
              buildNorthArrow(2 * 25, arrowAnchor(650, 650, 2 * 25), m_drawing.northArrow));

    action("zoom50Action")->trigger();
    EXPECT_EQ(m_window->picture().size(), QSize(162, 162));  // 162.5 rounds to the even 162
    EXPECT_TRUE(action("zoom50Action")->isChecked());
}

TEST_F(MainWindowZoomTest, TooLargeAPictureIsRefusedAndTheViewStays)
{
    // A flat, wide tree: 12688 x 312 pixels at zoom 1.0, 38062 wide at 300 %.
    const QString flat = m_temp.filePath(QStringLiteral("flat.qlf"));
    QFile file(flat);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tree]\r\nRadiusX1=100\r\nRadiusX2=100\r\nRadiusY1=1\r\nRadiusY2=1\r\nRootOffset=1.5\r\n"
               "PixelSize=2\r\nMargin=1.25\r\nInitialPoints=36\r\nRootCut=0\r\n");
    file.close();
    openWindow();
    ASSERT_TRUE(m_window->openDrawing(flat));
    ASSERT_EQ(m_window->picture().size(), QSize(12688, 312));

    QTest::qWait(50);  // pointer events from showing the window settle first
    m_window->paintScene();
    const QImage before = m_window->picture().copy();
    QString message;
    bool repaintedWhileAsking = false;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        QTest::qWait(250);  // the repaint timer would have run twice
        repaintedWhileAsking = m_window->picture() != before;
        box->accept();
    });
    action("zoom300Action")->trigger();
    EXPECT_FALSE(repaintedWhileAsking);
    EXPECT_TRUE(message.contains(QStringLiteral("38062 x 938"))) << message.toStdString();
    EXPECT_EQ(m_window->pictureView().zoom, 1.0);
    EXPECT_TRUE(action("zoomFitAction")->isChecked());
    EXPECT_EQ(m_window->picture().size(), QSize(12688, 312));
    EXPECT_FALSE(picture()->isHidden());
}

TEST(PictureLimitTest, RefusesTooLongSidesAndTooManyPixels)
{
    struct Case {
        std::int64_t width, height;
        bool allowed;
    };
    const Case cases[] = {
        {32767, 1, true},   {32768, 1, false},       {1, 32768, false},
        {14142, 14142, true}, {14143, 14143, false},  // 199.99 / 200.02 megapixels
        {0, 0, true},       {-1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(pictureSizeAllowed({c.width, c.height}), c.allowed);
    }
}

// --- Files --------------------------------------------------------------

class MainWindowFileTest : public MainWindowTest {};

TEST_F(MainWindowFileTest, SavedAndOpenedDrawingHasItsDamageAreasAtZoomOne)
{
    newKnownDrawing();
    drawDamageLine(2);
    const auto areas = m_drawing.damageAreas;
    action("zoom200Action")->trigger();

    const QString saved = m_temp.filePath(QStringLiteral("saved.qlf"));
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("qlf"));
        return saved;
    });
    keys(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_window->fileName(), saved);
    ASSERT_TRUE(QFile::exists(saved));

    action("deleteAllDamageAction")->trigger();
    ASSERT_TRUE(m_drawing.damageAreas.empty());

    answerSaveQuestion(QMessageBox::Discard);   // the deletion is dropped
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        return saved;
    });
    keys(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_drawing.damageAreas.size(), areas.size());
    for (std::size_t k = 0; k < areas[0].size(); ++k) {
        EXPECT_NEAR(m_drawing.damageAreas[0][k].x, areas[0][k].x, 1e-12);  // 15 digits in the file
        EXPECT_NEAR(m_drawing.damageAreas[0][k].y, areas[0][k].y, 1e-12);
    }
    EXPECT_EQ(m_window->pictureView().zoom, 1.0);
    EXPECT_TRUE(action("zoomFitAction")->isChecked());
    EXPECT_EQ(m_window->picture().size(), QSize(kKnownSide, kKnownSide));
    EXPECT_FALSE(action("rootZoneAction")->isEnabled());
    EXPECT_EQ(m_window->fileName(), saved);
}

TEST_F(MainWindowFileTest, FileThatIsNoDrawingIsReportedAndChangesNothing)
{
    openKnownDrawing();
    drawDamageLine(2);
    const QString notes = m_temp.filePath(QStringLiteral("notes.qlf"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\r\n");
    file.close();

    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    EXPECT_FALSE(m_window->openDrawing(notes));
    EXPECT_TRUE(message.contains(QStringLiteral("notes.qlf")));
    EXPECT_EQ(m_drawing.damageAreas.size(), 1u);
    EXPECT_EQ(m_window->fileName(), m_knownFile);
    EXPECT_EQ(m_drawing.radiusX1, 5.0);
}

// Guards the fault: a named pipe blocked the load for ever.
TEST_F(MainWindowFileTest, OpenRefusesWhatIsNoRegularFile)
{
    openKnownDrawing();
    const QString pipe = m_temp.filePath(QStringLiteral("pipe.qlf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, m_temp.path()}) {
        SCOPED_TRACE(path.toStdString());
        m_window->setFileDialogRunner([&](QFileDialog&) { return path; });
        QString message;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        keys(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(message, QFileInfo(path).absoluteFilePath() + QStringLiteral(" kann nicht gelesen werden"));
        EXPECT_EQ(m_window->fileName(), m_knownFile);
        EXPECT_EQ(m_drawing.radiusX1, 5.0);
    }
}

// Guards the fault: a bad file named on the command line showed its message
// before the window existed. Names of nothing stay silent.
TEST_F(MainWindowFileTest, BadCommandLineFileIsReportedOnceTheWindowShows)
{
    const QString pipe = m_temp.filePath(QStringLiteral("pipe.qlf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString notes = m_temp.filePath(QStringLiteral("notes.qlf"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\r\n");
    file.close();
    const QString negative = m_temp.filePath(QStringLiteral("negative.qlf"));
    QFile bad(negative);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[Tree]\r\nRadiusX1=-5\r\n");
    bad.close();

    const struct {
        QString argument;
        QString message;
    } cases[] = {
        {pipe, pipe + QStringLiteral(" kann nicht gelesen werden")},
        {notes, notes + QStringLiteral(" ist keine Quercula-Zeichnung")},
        {negative, negative + QStringLiteral(" kann nicht geöffnet werden: [Tree] RadiusX1 = -5 ist kein möglicher Wert "
                                             "(erlaubt: 0 \u2026 10000).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        m_document.close();
        QString message;
        bool windowShown = false;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            windowShown = m_window && m_window->isVisible();
            box->accept();
        });
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->loadCommandLineFile(c.argument);
        EXPECT_TRUE(message.isEmpty());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, 10000));
        EXPECT_TRUE(windowShown);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(m_window->picture().isNull());
        m_window.reset();
    }
}

// The report command refuses to write figures that are not finite numbers.
TEST_F(MainWindowFileTest, ReportWithFiguresThatAreNotFiniteIsRefused)
{
    openKnownDrawing();
    drawDamageLine(2);
    for (PointF& p : m_drawing.damageAreas[0])
        p = PointF{p.x * 1e300, p.y * 1e300};
    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(message, QStringLiteral("Der Bericht kann nicht erstellt werden: Die Flächen der Zeichnung ergeben keine "
                                      "endlichen Zahlen."));
    EXPECT_TRUE(m_shownPages.isEmpty());
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("known.html"))));
}

TEST_F(MainWindowFileTest, ReportShortcutWritesThePageAndRestoresTheView)
{
    openKnownDrawing();
    drawDamageLine(2);
    action("zoom200Action")->trigger();
    ASSERT_TRUE(m_settings.showGrid);

    keys(Qt::Key_P, Qt::ControlModifier);
    const QString html = m_temp.filePath(QStringLiteral("known.html"));
    ASSERT_EQ(m_shownPages, QStringList{html});
    EXPECT_TRUE(QFile::exists(html));
    // A square picture is made 768 pixels high, whatever the view's zoom.
    EXPECT_EQ(QImage(m_temp.filePath(QStringLiteral("known.bmp"))).size(), QSize(768, 768));

    EXPECT_EQ(m_window->pictureView().zoom, 2.0);
    EXPECT_EQ(m_window->picture().size(), QSize(650, 650));
    EXPECT_TRUE(m_settings.showGrid);

    // The line under construction shows again: a refused segment (through
    // the trunk) is painted red. At 200 % a metre is 40 pixels.
    action("damageAction")->trigger();
    click(QPoint(325 - 8 * 40, 325));
    move(QPoint(325 + 8 * 40, 325));
    const QImage shown = m_window->shownPicture();
    int red = 0;
    for (int x = 0; x < shown.width(); ++x)
        red += shown.pixel(x, 325) == qRgb(255, 0, 0);
    EXPECT_GT(red, 0);
}

// The report picture leaves out the line under construction and the pointer
// cross, whatever the window shows at that moment.
TEST_F(MainWindowFileTest, ReportPictureLeavesOutTheLineUnderConstruction)
{
    openKnownDrawing();
    drawDamageLine(2);
    const QString bitmap = m_temp.filePath(QStringLiteral("known.bmp"));
    keys(Qt::Key_P, Qt::ControlModifier);
    const QImage plain(bitmap);
    ASSERT_FALSE(plain.isNull());

    click(px(-8, -2));
    move(px(8, -2));
    m_window->paintScene();
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(QImage(bitmap), plain);
}

#ifdef QUERCULA_REPORT_VIEW_MODULE
// The report view is a module that this test binary cannot load (it is
// neither beside it nor does the binary export what the module needs), as
// for a program installed without it: the report is written and offered in
// the browser, and no report window is made. The sandbox is declared off, so
// that a run as root gets as far as loading the module.
TEST_F(MainWindowFileTest, ReportWithoutTheReportViewModuleIsOfferedInTheBrowser)
{
    openKnownDrawing();
    drawDamageLine(2);
    m_window->setReportPageHandler({});
    const bool sandboxWasOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->done(QMessageBox::No);
    });
    keys(Qt::Key_P, Qt::ControlModifier);
    if (!sandboxWasOff)
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QString html = m_temp.filePath(QStringLiteral("known.html"));
    EXPECT_TRUE(QFile::exists(html));
    // No reason line: the page simply cannot be shown here.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Der Bericht kann im Programm nicht angezeigt werden.\n\n")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(html)));
    EXPECT_EQ(m_window->reportWindow(), nullptr);
}
#endif

TEST(FileDialogFilterTest, TablePairsBecomeQtFilters)
{
    struct Case {
        const char* pairs;
        const char* filter;
    };
    const Case cases[] = {
        {"Quercula Dateien (*.qlf)|*.qlf", "Quercula Dateien (*.qlf)"},
        {"Bitmap files  (*.bmp)|*.bmp", "Bitmap files  (*.bmp)"},
        {"Bilder|*.png;*.jpg", "Bilder (*.png *.jpg)"},
        {"JPEG-Dateien (*.jpg;*jpeg)|*.jpg;*.jpeg|Bitmap-Dateien (*.bmp)|*.bmp",
         "JPEG-Dateien (*.jpg *.jpeg);;Bitmap-Dateien (*.bmp)"},
        {"Alle|*.*|unpaired", "Alle (*.*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs);
        EXPECT_EQ(qtFileDialogFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.filter));
    }
}

// The file dialogs offer the picture formats Qt reads here: without its
// TIFF plugin no *.tif, and a filter left without a pattern goes.
TEST(FileDialogFilter, OffersOnlyPicturesQtCanRead)
{
    const QStringList withoutTiff{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                  QStringLiteral("bmp")};
    const QStringList withTiff = withoutTiff + QStringList{QStringLiteral("tif"), QStringLiteral("tiff")};
    struct Case {
        const char* pairs;
        const QStringList* formats;
        const char* kept;
    };
    const Case cases[] = {
        {"Lagepläne (*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp)|*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp", &withoutTiff,
         "Lagepläne (*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp)|*.pdf;*.png;*.jpg;*.bmp"},
        {"Lagepläne (*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp)|*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp", &withTiff,
         "Lagepläne (*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp)|*.pdf;*.png;*.jpg;*.tif;*.tiff;*.bmp"},
        {"PNG (*.png)|*.png|TIFF-Dateien (*.tif;*tiff)|*.tif;*.tiff", &withoutTiff, "PNG (*.png)|*.png"},
        {"Quercula Dateien (*.qlf)|*.qlf", &withoutTiff, "Quercula Dateien (*.qlf)|*.qlf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs);
        EXPECT_EQ(withReadablePictures(QString::fromUtf8(c.pairs), *c.formats).toStdString(), c.kept);
    }
    // Qt's dialog form then names only what is offered.
    EXPECT_EQ(qtFileDialogFilter(withReadablePictures(QString::fromUtf8(cases[0].pairs), withoutTiff)),
              QString::fromUtf8("Lagepläne (*.pdf *.png *.jpg *.bmp)"));
}

// --- Texts --------------------------------------------------------------

class MainWindowLocalizeTest : public MainWindowTest {};

TEST_F(MainWindowLocalizeTest, WindowTextsFollowTheLanguage)
{
    struct Case {
        const char* language;
        const char* status;
        const char* company;
        const char* report;
        const char* crownLegend;
    };
    const Case cases[] = {
        {"DE", "Bild: 325 x 325", "Gutachtendaten", "Bericht erstellen", "Kronentraufe"},
        {"EN", "Image: 325 x 325", "Report data", "Create report", "Drip line"},
        {"FR", "Image: 325 x 325", "Données du rapport", "Créer le rapport", "Projection du houppier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(QLatin1String(c.language));
        m_document.close();
        openKnownDrawing();
        EXPECT_EQ(status(0), QString::fromUtf8(c.status));
        // Menu items carry a mnemonic; the tool tip names the key.
        EXPECT_EQ(withoutMnemonic(action("companyDataAction")->text()), QString::fromUtf8(c.company));
        EXPECT_EQ(action("reportAction")->toolTip(),
                  QString::fromUtf8(c.report) + QStringLiteral(" (") +
                      QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText) + QLatin1Char(')'));
        EXPECT_EQ(m_window->legendTexts()[1], QString::fromUtf8(c.crownLegend));
        for (const QString& legend : m_window->legendTexts())
            EXPECT_FALSE(legend.contains(QLatin1Char(':'))) << legend.toStdString();
        // Menu items with a key show it in the menu.
        EXPECT_TRUE(action("saveAction")->text().contains(QLatin1Char('\t')));
        m_window.reset();
        QFile::remove(m_knownFile);
    }
}

// The user guide names the tool bar's buttons by their tool tips (in
// English), never by their place on the bar, which changes as buttons come.
TEST_F(MainWindowStartTest, UserGuideNamesToolBarButtonsByTheirToolTips)
{
    QFile guide(QStringLiteral(QUERCULA_SAMPLES_DIR "/../../docs/user-guide.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly | QIODevice::Text));
    // The guide's lines run on: one line of prose for the search.
    const QString text = QString::fromUtf8(guide.readAll()).simplified();
    const QRegularExpression counted(
        QStringLiteral("\\b(first|second|third|fourth|fifth|sixth|seventh|last)\\s+(tool\\s+bar\\s+)?button"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(counted.match(text).hasMatch()) << counted.match(text).captured(0).toStdString();

    useLanguage(QStringLiteral("EN"));
    openWindow();
    const auto* bar = child<QToolBar>("toolBar");
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || action->toolTip().isEmpty() || !bar->widgetForAction(action)
            || qobject_cast<QWidgetAction*>(action))
            continue;
        ++buttons;
        // The tool tip without the key it names.
        const QString name = action->toolTip().section(QStringLiteral(" ("), 0, 0);
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    }
    EXPECT_GE(buttons, 5);
}

}  // namespace
