// Undo and redo, the modified flag and the question before a changed
// drawing is dropped, the live figures, typed vertices, Save As with the
// recent files, and zoom by wheel and keys.

#include "MainWindowFixture.h"

#include "geometry/BarrierEnlargement.h"
#include "geometry/Primitives.h"
#include "lng/Messages.h"
#include "model/DrawingFile.h"
#include "model/RecentFiles.h"
#include "report/ReportFigures.h"
#include "ui/Mnemonics.h"

#include <QDir>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

namespace {

class MainWindowEditTest : public MainWindowTest {
protected:
    // The bytes a save of the drawing as it is now writes into a new file.
    QByteArray savedBytes()
    {
        const QString file = m_temp.filePath(QStringLiteral("state%1.qlf").arg(++m_saves));
        const SaveResult written = saveDrawingFile(file, m_drawing);
        EXPECT_TRUE(written.ok) << written.error.toStdString();
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return saved.readAll();
    }

    // Every pixel copy matches its outline at the current view.
    void expectPixelCopiesFollowTheOutlines()
    {
        const PixelCopies pixels = pixelCopiesOf(m_drawing, m_window->pictureMapping());
        ASSERT_EQ(pixels.damagePixels.size(), m_drawing.damageAreas.size());
        for (std::size_t j = 0; j < m_drawing.damageAreas.size(); ++j) {
            ASSERT_EQ(pixels.damagePixels[j].size(), m_drawing.damageAreas[j].size());
            for (std::size_t k = 0; k < m_drawing.damageAreas[j].size(); ++k)
                EXPECT_EQ(pixels.damagePixels[j][k], worldToScreen(m_window->pictureMapping(), m_drawing.damageAreas[j][k]));
        }
        ASSERT_EQ(pixels.rootPixels.size(), m_drawing.rootPolygon.size());
        for (std::size_t k = 0; k < m_drawing.rootPolygon.size(); ++k)
            EXPECT_EQ(pixels.rootPixels[k], worldToScreen(m_window->pictureMapping(), m_drawing.rootPolygon[k]));
    }

    void changeTreeData(std::function<void(TreeDataDialog*)> edit)
    {
        onNextModal<TreeDataDialog>([edit](TreeDataDialog* dialog) {
            edit(dialog);
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        keys(Qt::Key_E, Qt::ControlModifier);
    }

    void deleteFromContextMenu(const char* item)
    {
        action("damageAction")->trigger();
        emit menu("damageMenu")->aboutToShow();
        action(item)->trigger();
    }

    int m_saves = 0;
};

// --- Undo and redo ------------------------------------------------------------

TEST_F(MainWindowEditTest, UndoAndRedoRestoreEveryKindOfStepByteForByte)
{
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        Step prepare;
        Step step;
        const char* undoText;
    };
    const Case cases[] = {
        {"root-zone trim", [] {},
         [this] {
             action("rootZoneAction")->trigger();
             click(px(-8, 2));
             click(px(8, 2));
         },
         "Rückgängig: Wurzelfläche beschneiden"},
        {"damage area cut off", [this] { drawDamageLine(-2); }, [this] { drawDamageLine(2); },
         "Rückgängig: Schadensfläche abtrennen"},
        {"last area deleted", [this] { drawDamageLine(2); drawDamageLine(-2); },
         [this] { deleteFromContextMenu("deleteLastDamageAction"); }, "Rückgängig: Letzte Schadensfläche löschen"},
        {"all areas deleted", [this] { drawDamageLine(2); drawDamageLine(-2); },
         [this] { deleteFromContextMenu("deleteAllDamageAction"); }, "Rückgängig: Alle Schadensflächen löschen"},
        // Without damage areas new tree data rebuild the outlines and the
        // picture; with them only the data change.
        {"tree data, outlines rebuilt", [] {},
         [this] {
             changeTreeData([](TreeDataDialog* dialog) {
                 auto* radius = dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit"));
                 radius->selectAll();
                 QTest::keyClicks(radius, QStringLiteral("6"));
             });
         },
         "Rückgängig: Baumdaten ändern"},
        {"tree data beside damage areas", [this] { drawDamageLine(2); },
         [this] {
             changeTreeData([](TreeDataDialog* dialog) {
                 dialog->findChild<QSpinBox*>(QStringLiteral("northArrowSpin"))->setValue(90);
                 auto* height = dialog->findChild<QLineEdit*>(QStringLiteral("heightEdit"));
                 height->selectAll();
                 QTest::keyClicks(height, QStringLiteral("21"));
             });
         },
         "Rückgängig: Baumdaten ändern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.reset();
        m_document.close();
        openKnownDrawing();
        c.prepare();
        const QByteArray before = savedBytes();
        const ReportFigures figuresBefore = computeReportFigures(m_drawing);
        const bool rootToolBefore = action("rootZoneAction")->isEnabled();
        const QSize pictureBefore = m_window->picture().size();

        c.step();
        const QByteArray after = savedBytes();
        ASSERT_NE(after, before);
        const bool rootToolAfter = action("rootZoneAction")->isEnabled();
        emit menu("editMenu")->aboutToShow();
        EXPECT_TRUE(withoutMnemonic(action("undoAction")->text()).startsWith(QString::fromUtf8(c.undoText)))
            << action("undoAction")->text().toStdString();

        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(savedBytes(), before);
        const ReportFigures figuresUndone = computeReportFigures(m_drawing);
        EXPECT_EQ(figuresUndone.rootArea, figuresBefore.rootArea);
        EXPECT_EQ(figuresUndone.rootLoss, figuresBefore.rootLoss);
        EXPECT_EQ(figuresUndone.crownArea, figuresBefore.crownArea);
        EXPECT_EQ(action("rootZoneAction")->isEnabled(), rootToolBefore);
        EXPECT_EQ(m_window->picture().size(), pictureBefore);
        expectPixelCopiesFollowTheOutlines();

        keys(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(savedBytes(), after);
        EXPECT_EQ(action("rootZoneAction")->isEnabled(), rootToolAfter);
        expectPixelCopiesFollowTheOutlines();

        // The other redo key.
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(savedBytes(), before);
        keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(savedBytes(), after);
    }
}

// Undo puts the content back, not the view: a step undone at 200 % keeps
// the zoom and gets pixel copies for it.
TEST_F(MainWindowEditTest, UndoKeepsTheZoom)
{
    openKnownDrawing();
    drawDamageLine(2);
    action("zoom200Action")->trigger();
    keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_drawing.damageAreas.empty());
    EXPECT_EQ(m_window->pictureView().zoom, 2.0);
    EXPECT_EQ(m_window->picture().size(), QSize(650, 650));
    keys(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    expectPixelCopiesFollowTheOutlines();
}

TEST_F(MainWindowEditTest, NewAndOpenEmptyTheUndoStack)
{
    openKnownDrawing();
    drawDamageLine(2);
    emit menu("editMenu")->aboutToShow();
    ASSERT_TRUE(action("undoAction")->isEnabled());

    answerSaveQuestion(QMessageBox::Discard);
    ASSERT_TRUE(m_window->openDrawing(m_knownFile));
    EXPECT_FALSE(action("undoAction")->isEnabled());
    EXPECT_FALSE(action("redoAction")->isEnabled());
    keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_drawing.damageAreas.empty());

    drawDamageLine(2);
    keys(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(action("redoAction")->isEnabled());
    onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit")), QStringLiteral("4"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    keys(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(m_drawing.radiusX1, 4.0);
    EXPECT_FALSE(action("undoAction")->isEnabled());
    EXPECT_FALSE(action("redoAction")->isEnabled());
}

// --- The modified flag and the question ----------------------------------------

TEST_F(MainWindowEditTest, TitleShowsTheFileAndWhetherTheDrawingChanged)
{
    openWindow();
    const QString application = m_window->windowTitle();
    EXPECT_TRUE(application.startsWith(QStringLiteral("Tannwell - Quercula")));
    EXPECT_FALSE(m_window->isDrawingModified());

    m_window.reset();
    openKnownDrawing();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("known.qlf[*] - ") + application);
    EXPECT_FALSE(m_window->isWindowModified());

    drawDamageLine(2);
    EXPECT_TRUE(m_window->isDrawingModified());
    EXPECT_TRUE(m_window->isWindowModified());
    // Undone back to the saved state, the drawing is as saved again.
    keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isWindowModified());
    keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(m_window->isWindowModified());
    keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_FALSE(m_window->isDrawingModified());

    // A new drawing is unsaved work from the start.
    m_window.reset();
    m_document.close();
    newKnownDrawing();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Unbenannt[*] - ") + application);
    EXPECT_TRUE(m_window->isWindowModified());
}

// Two values the file stores change outside the undo steps: the north arrow
// switch of the colours dialog and the fit-to-window box, which takes effect
// even when the tree data dialog is cancelled.
TEST_F(MainWindowEditTest, ValuesChangedBesideTheStepsMarkTheDrawingModified)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"north arrow switched off",
         [this] {
             onNextModal<QDialog>([](QDialog* dialog) {
                 dialog->findChild<QCheckBox*>(QStringLiteral("showNorthArrowBox"))->click();
                 dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             });
             action("stylesAction")->trigger();
         }},
        {"fit to window, dialog cancelled",
         [this] {
             onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
                 dialog->findChild<QCheckBox*>(QStringLiteral("fitToWindowBox"))->click();
                 dialog->reject();
             });
             keys(Qt::Key_E, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.reset();
        m_document.close();
        openKnownDrawing();
        const QByteArray before = savedBytes();
        c.change();
        ASSERT_NE(savedBytes(), before);
        EXPECT_TRUE(m_window->isDrawingModified());
        EXPECT_TRUE(m_window->isWindowModified());
    }
}

// Exit, the close box, New and Open on a changed drawing: Save writes it
// first (with the dialog when it has no file), Discard drops it, Cancel and
// a save that does not happen keep everything.
TEST_F(MainWindowEditTest, ChangedDrawingIsSavedDroppedOrKeptAsAnswered)
{
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    enum class Command { Close, Exit, New, Open };
    struct Case {
        const char* name;
        Command command;
        QMessageBox::StandardButton answer;
        bool newDrawing;        // a drawing without a file yet
        const char* saveName;   // the save dialog's answer; nullptr cancels it
        bool proceeds;
        bool saved;
    };
    const Case cases[] = {
        {"close box, cancel", Command::Close, QMessageBox::Cancel, false, nullptr, false, false},
        {"close box, discard", Command::Close, QMessageBox::Discard, false, nullptr, true, false},
        {"close box, save", Command::Close, QMessageBox::Save, false, nullptr, true, true},
        {"exit, cancel", Command::Exit, QMessageBox::Cancel, false, nullptr, false, false},
        {"exit, save", Command::Exit, QMessageBox::Save, false, nullptr, true, true},
        {"new, cancel", Command::New, QMessageBox::Cancel, false, nullptr, false, false},
        {"new, discard", Command::New, QMessageBox::Discard, false, nullptr, true, false},
        {"new, save", Command::New, QMessageBox::Save, false, nullptr, true, true},
        {"open, cancel", Command::Open, QMessageBox::Cancel, false, nullptr, false, false},
        {"open, discard", Command::Open, QMessageBox::Discard, false, nullptr, true, false},
        {"open, save", Command::Open, QMessageBox::Save, false, nullptr, true, true},
        {"new drawing, save names it", Command::Close, QMessageBox::Save, true, "named.qlf", true, true},
        {"new drawing, save dialog cancelled", Command::Close, QMessageBox::Save, true, nullptr, false, false},
        {"new drawing, save fails", Command::New, QMessageBox::Save, true, "missing/named.qlf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.reset();
        m_document.close();
        m_saveQuestions.clear();
        answerSaveQuestion(QMessageBox::NoButton);
        QFile::remove(m_temp.filePath(QStringLiteral("named.qlf")));
        if (c.newDrawing)
            newKnownDrawing();
        else
            openKnownDrawing();
        drawDamageLine(2);
        ASSERT_TRUE(m_window->isDrawingModified());
        const QString file = c.newDrawing ? m_temp.filePath(QString::fromLatin1(c.saveName ? c.saveName : "none.qlf"))
                                          : m_knownFile;

        answerSaveQuestion(c.answer);
        bool openAsked = false;
        m_window->setFileDialogRunner([&](QFileDialog& dialog) {
            if (dialog.acceptMode() == QFileDialog::AcceptOpen) {
                openAsked = true;
                return QString();   // the file dialog of Open, cancelled
            }
            return c.saveName ? m_temp.filePath(QString::fromLatin1(c.saveName)) : QString();
        });
        ModalWatcher<TreeDataDialog> treeData([](TreeDataDialog* dialog) { dialog->reject(); });
        ModalWatcher<QMessageBox> messages([](QMessageBox* box) { box->done(QMessageBox::Ok); });

        bool proceeded = false;
        switch (c.command) {
        case Command::Close:
            proceeded = m_window->close();
            break;
        case Command::Exit:
            emit menu("fileMenu")->aboutToShow();
            action("exitAction")->trigger();
            proceeded = !m_window->isVisible();
            break;
        case Command::New:
            keys(Qt::Key_N, Qt::ControlModifier);
            proceeded = treeData.count() == 1;
            break;
        case Command::Open:
            keys(Qt::Key_O, Qt::ControlModifier);
            proceeded = openAsked;
            break;
        }

        EXPECT_EQ(m_saveQuestions.size(), 1);
        EXPECT_TRUE(m_saveQuestions.value(0).contains(c.newDrawing ? QStringLiteral("Unbenannt") : QStringLiteral("known.qlf")))
            << m_saveQuestions.value(0).toStdString();
        EXPECT_EQ(proceeded, c.proceeds);
        QFile written(file);
        const bool saved = written.open(QIODevice::ReadOnly) && written.readAll().contains("[Area0]");
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(m_window->isDrawingModified(), !c.saved);
        // Only a failed save shows a message (its error).
        EXPECT_EQ(messages.count(), QString::fromLatin1(c.saveName ? c.saveName : "").startsWith(QStringLiteral("missing")) ? 1 : 0);
        EXPECT_EQ(m_drawing.damageAreas.size(), 1u);   // a dropped drawing is replaced only by what follows
    }
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
}

TEST_F(MainWindowEditTest, UnchangedDrawingClosesWithoutAQuestion)
{
    openKnownDrawing();
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_saveQuestions.isEmpty());
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
}

// --- Live figures ---------------------------------------------------------------

// The numbers of the status bar's figures: area, loss, share, and the
// candidate's loss and share when shown.
QStringList shownFigures(const QString& text)
{
    QStringList numbers;
    const QRegularExpression number(QStringLiteral("(-?[0-9]+[.,][0-9]) (?:m²|%)"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1);
    return numbers;
}

TEST_F(MainWindowEditTest, LiveFiguresEqualTheReportAfterEveryCut)
{
    openKnownDrawing();
    QLabel* figures = child<QLabel>("liveFiguresLabel");
    auto expectReportFigures = [&](const char* when) {
        SCOPED_TRACE(when);
        keys(Qt::Key_P, Qt::ControlModifier);
        const QStringList report = reportFigures(m_temp.filePath(QStringLiteral("known.html")));
        ASSERT_EQ(report.size(), 3);
        EXPECT_EQ(shownFigures(figures->text()), report) << figures->text().toStdString();
    };
    const ReportFigures untouched = computeReportFigures(m_drawing);
    EXPECT_EQ(shownFigures(figures->text()), (QStringList{formatOneDecimal(untouched.rootArea), QStringLiteral("0.0"),
                                                         QStringLiteral("0.0")}));
    EXPECT_TRUE(figures->text().startsWith(QStringLiteral("Wurzelfläche: ")));

    action("rootZoneAction")->trigger();
    click(px(-8, 4));
    click(px(8, 4));
    const ReportFigures trimmed = computeReportFigures(m_drawing);
    ASSERT_LT(trimmed.rootArea, untouched.rootArea);
    EXPECT_EQ(shownFigures(figures->text()).value(0), formatOneDecimal(trimmed.rootArea));

    drawDamageLine(2);
    expectReportFigures("first damage area");
    drawDamageLine(-2);
    expectReportFigures("second damage area");
    deleteFromContextMenu("deleteLastDamageAction");
    expectReportFigures("last area deleted");
    keys(Qt::Key_Z, Qt::ControlModifier);
    expectReportFigures("deletion undone");
}

// While a press at the pointer would complete a damage line, the loss that
// completion would leave follows the pointer; the completion then shows it.
TEST_F(MainWindowEditTest, CandidateLossIsWhatTheCompletionShows)
{
    setUserDecimalSeparator(QLatin1Char(','));
    openKnownDrawing();
    QLabel* figures = child<QLabel>("liveFiguresLabel");
    drawDamageLine(4);
    action("damageAction")->trigger();
    click(px(-8, 1));
    EXPECT_EQ(shownFigures(figures->text()).size(), 3);   // inside the root zone: no candidate yet
    move(px(0, 2));
    EXPECT_EQ(shownFigures(figures->text()).size(), 3);
    move(px(8, 1));
    const QStringList candidate = shownFigures(figures->text());
    ASSERT_EQ(candidate.size(), 5) << figures->text().toStdString();
    EXPECT_TRUE(figures->text().contains(QStringLiteral("mit Linie bis hier:")));
    EXPECT_TRUE(candidate[3].contains(QLatin1Char(',')));   // the user's separator, as in the report

    click(px(8, 1));
    // The new area holds the earlier one, which the completion removes.
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    const QStringList shown = shownFigures(figures->text());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], candidate[3]);
    EXPECT_EQ(shown[2], candidate[4]);

    // A refused position shows no candidate.
    click(px(-8, -1));
    move(px(8, 1));   // through the trunk
    EXPECT_EQ(shownFigures(figures->text()).size(), 3);
}

// --- Typed vertices ---------------------------------------------------------------

class MainWindowPointEntryTest : public MainWindowEditTest {
protected:
    void SetUp() override
    {
        MainWindowEditTest::SetUp();
        m_previousLocale = QLocale();
    }
    void TearDown() override
    {
        QLocale::setDefault(m_previousLocale);
        MainWindowEditTest::TearDown();
    }

    QLineEdit* xEdit() const { return child<QLineEdit>("pointXEdit"); }
    QLineEdit* yEdit() const { return child<QLineEdit>("pointYEdit"); }
    QToolButton* okButton() const { return child<QToolButton>("addPointButton"); }

    void type(const QString& x, const QString& y)
    {
        xEdit()->setText(x);
        yEdit()->setText(y);
        QTest::keyClick(yEdit(), Qt::Key_Return);
    }

    bool isRed(QLineEdit* field) const { return field->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red); }

    QLocale m_previousLocale;
};

TEST_F(MainWindowPointEntryTest, TypedLineCutsLikeTheSameClicks)
{
    openKnownDrawing();
    drawDamageLine(2);
    const PolygonF clicked = m_drawing.damageAreas.at(0);
    const QByteArray byClicks = savedBytes();
    keys(Qt::Key_Z, Qt::ControlModifier);

    action("damageAction")->trigger();
    type(QStringLiteral("-8"), QStringLiteral("2"));
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    ASSERT_EQ(handles().size(), 1u);
    EXPECT_TRUE(xEdit()->text().isEmpty());
    type(QStringLiteral("8"), QStringLiteral("2"));
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    EXPECT_TRUE(handles().empty());
    EXPECT_EQ(savedBytes(), byClicks);
    // One undo step, as for the clicks.
    keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_drawing.damageAreas.empty());
}

// However a line ends - a click outside the root zone, Enter after a press
// outside that was released inside, or a typed vertex outside - the
// document carries it out as one undo step of the tool's kind; the vertices
// before it change nothing.
TEST_F(MainWindowPointEntryTest, EveryWayOfEndingALineIsOneUndoStep)
{
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        const char* tool;
        Step end;
        const char* undoText;
    };
    const Step byClick = [this] { click(px(8, 2)); };
    const Step byEnter = [this] {
        move(px(8, 2));
        sendMouse(QEvent::MouseButtonPress, px(8, 2), Qt::LeftButton);
        move(px(2, 2));
        sendMouse(QEvent::MouseButtonRelease, px(2, 2), Qt::LeftButton);
        ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 2u);
        EXPECT_EQ(m_document.undoStack()->count(), 0);
        keys(Qt::Key_Return);
    };
    const Step byTyping = [this] { type(QStringLiteral("8"), QStringLiteral("2")); };
    const Case cases[] = {
        {"root zone, click", "rootZoneAction", byClick, "Rückgängig: Wurzelfläche beschneiden"},
        {"root zone, Enter", "rootZoneAction", byEnter, "Rückgängig: Wurzelfläche beschneiden"},
        {"root zone, typed", "rootZoneAction", byTyping, "Rückgängig: Wurzelfläche beschneiden"},
        {"damage, click", "damageAction", byClick, "Rückgängig: Schadensfläche abtrennen"},
        {"damage, Enter", "damageAction", byEnter, "Rückgängig: Schadensfläche abtrennen"},
        {"damage, typed", "damageAction", byTyping, "Rückgängig: Schadensfläche abtrennen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window.reset();
        m_document.close();
        openKnownDrawing();
        const QByteArray before = savedBytes();
        action(c.tool)->trigger();
        click(px(-8, 2));
        ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
        EXPECT_EQ(m_document.undoStack()->count(), 0);
        EXPECT_FALSE(m_document.isModified());

        c.end();
        EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
        EXPECT_TRUE(handles().empty());
        EXPECT_EQ(m_document.undoStack()->count(), 1);
        EXPECT_TRUE(m_document.isModified());
        EXPECT_NE(savedBytes(), before);
        emit menu("editMenu")->aboutToShow();
        EXPECT_TRUE(withoutMnemonic(action("undoAction")->text()).startsWith(QString::fromUtf8(c.undoText)))
            << action("undoAction")->text().toStdString();
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(savedBytes(), before);
        EXPECT_FALSE(m_document.isModified());
    }
}

TEST_F(MainWindowPointEntryTest, RefusedPointsAddNothingAndKeepTheText)
{
    openKnownDrawing();
    action("damageAction")->trigger();
    struct Case {
        const char* name;
        const char* x;
        const char* y;
        std::size_t vertices;   // after the entry
        const char* reason;     // in the status bar, and the fields red; empty for an accepted point
    };
    const Case cases[] = {
        {"first vertex inside the root zone", "1", "1", 0,
         "Kein Punkt möglich: Eine Linie beginnt außerhalb der Wurzelfläche."},
        {"first vertex outside", "-8", "0", 1, ""},
        {"segment through the trunk", "8", "0", 1, "Kein Punkt möglich: Die Linie würde den Stamm schneiden."},
        {"segment beside it, inside", "0", "3", 2, ""},
    };
    auto* refusal = child<QLabel>("refusalLabel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = m_window->pointerEditor().linePoints.size();
        type(QLatin1String(c.x), QLatin1String(c.y));
        EXPECT_EQ(m_window->pointerEditor().linePoints.size(), c.vertices);
        // A refused point stays in the fields for correcting.
        EXPECT_EQ(xEdit()->text().isEmpty(), c.vertices > before);
        // The fields turn red and the status bar names the rule.
        EXPECT_EQ(refusal->text(), QString::fromUtf8(c.reason));
        EXPECT_EQ(refusal->isVisible(), *c.reason != '\0');
        EXPECT_EQ(isRed(xEdit()), *c.reason != '\0');
        EXPECT_EQ(isRed(yEdit()), *c.reason != '\0');
    }
    // Typing again takes the red away.
    type(QStringLiteral("0"), QStringLiteral("-3"));
    ASSERT_TRUE(isRed(xEdit()));
    QTest::keyClick(xEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(isRed(xEdit()));
}

// A pointer position that can take no vertex names its rule in the status
// bar, in the user's language, and an allowed one clears it.
TEST_F(MainWindowPointEntryTest, RefusedPointerPositionsNameTheirRule)
{
    const struct {
        const char* language;
        const char* inside;
    } languages[] = {
        {"DE", "Kein Punkt möglich: Eine Linie beginnt außerhalb der Wurzelfläche."},
        {"EN", "No point here: a line starts outside the root zone."},
        {"FR", "Point impossible : une ligne commence hors du plateau racinaire."},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        useLanguage(QLatin1String(l.language));
        m_window.reset();
        m_document.close();
        openKnownDrawing();
        action("damageAction")->trigger();
        auto* refusal = child<QLabel>("refusalLabel");
        move(px(1, 1));
        EXPECT_EQ(refusal->text(), QString::fromUtf8(l.inside));
        EXPECT_TRUE(refusal->isVisible());
        move(px(-8, 2));
        EXPECT_TRUE(refusal->text().isEmpty());
        EXPECT_FALSE(refusal->isVisible());
    }
}

TEST_F(MainWindowPointEntryTest, FieldsReadTheUserSeparatorAndMarkOtherTextRed)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    openKnownDrawing();
    EXPECT_FALSE(xEdit()->isEnabled());   // nothing to draw in "Nichts bearbeiten"
    action("damageAction")->trigger();
    ASSERT_TRUE(xEdit()->isEnabled());

    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"-8,25", true}, {"8", true}, {" 2,5 ", true}, {"", true}, {"1.5", false}, {"abc", false},
                          {"1,2,3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        xEdit()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(isRed(xEdit()), !c.valid);
    }
    yEdit()->setText(QStringLiteral("2,5"));
    xEdit()->setText(QStringLiteral("abc"));
    EXPECT_FALSE(okButton()->isEnabled());
    xEdit()->setText(QStringLiteral("-8,25"));
    ASSERT_TRUE(okButton()->isEnabled());
    okButton()->click();
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    EXPECT_EQ(m_window->pointerEditor().linePoints[0].x, -8.25);
    EXPECT_EQ(m_window->pointerEditor().linePoints[0].y, 2.5);
}

TEST_F(MainWindowPointEntryTest, KeyboardReachesTheFields)
{
    openKnownDrawing();
    action("damageAction")->trigger();
    keys(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(xEdit()->hasFocus());
    QTest::keyClicks(xEdit(), QStringLiteral("-8"));
    QTest::keyClick(xEdit(), Qt::Key_Return);   // on to Y while Y is empty
    ASSERT_TRUE(yEdit()->hasFocus());
    QTest::keyClicks(yEdit(), QStringLiteral("2"));
    QTest::keyClick(yEdit(), Qt::Key_Return);
    EXPECT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
    // The caret is not held in the entry: the keyboard is the drawing's
    // again, and Ctrl+L brings the caret back for the next point.
    EXPECT_FALSE(xEdit()->hasFocus() || yEdit()->hasFocus() || okButton()->hasFocus());
    keys(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(xEdit()->hasFocus());
    QTest::keyClicks(xEdit(), QStringLiteral("5"));
    QTest::keyClick(xEdit(), Qt::Key_Tab);
    ASSERT_TRUE(yEdit()->hasFocus());
    QTest::keyClick(yEdit(), Qt::Key_L, Qt::ControlModifier);   // back to X, its text selected
    EXPECT_TRUE(xEdit()->hasFocus());
    EXPECT_EQ(xEdit()->selectedText(), QStringLiteral("5"));
    xEdit()->setText(QString());
    QTest::keyClick(xEdit(), Qt::Key_Escape);   // discards the line as on the picture
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());

    // Ctrl+Z in a field undoes its typing while there is some, and the
    // drawing's last step otherwise.
    drawDamageLine(2);
    action("damageAction")->trigger();
    xEdit()->setFocus();
    QTest::keyClicks(xEdit(), QStringLiteral("12"));
    QTest::keyClick(xEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_drawing.damageAreas.size(), 1u);
    xEdit()->setText(QString());
    ASSERT_TRUE(xEdit()->hasFocus());
    QTest::keyClick(xEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_drawing.damageAreas.empty());
}

// A line edit as on an X11 desktop, whose key scheme gives it Ctrl+E (caret
// to the end of the line) and the other Emacs keys: it claims every Ctrl
// key before the window's shortcuts see it. (The test platform's scheme
// gives a line edit none of them.)
class ClaimsCtrlKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride
            && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier))
            event->accept();
        return false;
    }
};

// The window's shortcuts work while the caret is in a field of the point
// entry, also those a line edit would take for itself; the field keeps its
// clipboard and select-all keys.
TEST_F(MainWindowPointEntryTest, WindowShortcutsWorkFromTheFields)
{
    openKnownDrawing();
    action("damageAction")->trigger();
    ClaimsCtrlKeys claims;
    xEdit()->installEventFilter(&claims);
    yEdit()->installEventFilter(&claims);
    struct Case {
        const char* name;
        int key;
        std::function<void()> prepare;
        std::function<bool()> done;
    };
    bool treeDataShown = false;
    const Case cases[] = {
        {"Ctrl+E, tree data", Qt::Key_E,
         [&] {
             onNextModal<TreeDataDialog>([&](TreeDataDialog* dialog) {
                 treeDataShown = true;
                 dialog->reject();
             });
         },
         [&] { return QTest::qWaitFor([&] { return treeDataShown; }, 5000); }},
        {"Ctrl+2, root zone mode", Qt::Key_2, [] {}, [&] { return action("rootZoneAction")->isChecked(); }},
        {"Ctrl+3, damage mode", Qt::Key_3, [] {}, [&] { return action("damageAction")->isChecked(); }},
        {"Ctrl++, zoom", Qt::Key_Plus, [] {}, [&] { return m_window->pictureView().zoom == 1.5; }},
    };
    for (QLineEdit* field : {xEdit(), yEdit()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (field == xEdit() ? " in X" : " in Y"));
            action("zoomFitAction")->trigger();
            action("noEditAction")->trigger();
            action("damageAction")->trigger();
            treeDataShown = false;
            activate();
            field->setFocus();
            field->setText(QStringLiteral("12"));
            ASSERT_TRUE(field->hasFocus());
            c.prepare();
            QTest::keyClick(field, static_cast<Qt::Key>(c.key), Qt::ControlModifier);
            EXPECT_TRUE(c.done());
            EXPECT_EQ(field->text(), QStringLiteral("12"));
        }
    }
    // Select all stays the field's.
    xEdit()->setFocus();
    xEdit()->setText(QStringLiteral("12"));
    QTest::keyClick(xEdit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(xEdit()->selectedText(), QStringLiteral("12"));
}

// --- Save As and recent files ----------------------------------------------------------

// A new drawing is offered a name from its tree in the save dialog.
TEST_F(MainWindowEditTest, SaveOfANewDrawingProposesTheSpeciesAndNumber)
{
    openWindow();
    onNextModal<TreeDataDialog>([](TreeDataDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("radiusX1Edit")), QStringLiteral("5"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("commonNameEdit")), QStringLiteral("Stieleiche"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("treeNumberEdit")), QStringLiteral("12"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    keys(Qt::Key_N, Qt::ControlModifier);
    QString proposed;
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        return QString();
    });
    keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Stieleiche 12.qlf"));
}

// A report that cannot be written beside the drawing (here its page's name
// is taken by a folder, as a read-only folder would refuse it) is offered
// elsewhere: the drawing is saved where the user says, the report beside it.
TEST_F(MainWindowEditTest, ReportThatCannotBeWrittenBesideTheDrawingGoesWhereTheDrawingIsSaved)
{
    openKnownDrawing();
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("known.html")));
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("elsewhere")));
    drawDamageLine(2);
    const QString moved = m_temp.filePath(QStringLiteral("elsewhere/known.qlf"));
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        return moved;
    });
    QString question;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(question.contains(QStringLiteral("an einem anderen Ort gespeichert"))) << question.toStdString();
    EXPECT_EQ(m_window->fileName(), moved);
    EXPECT_EQ(m_shownPages, QStringList{m_temp.filePath(QStringLiteral("elsewhere/known.html"))});
    EXPECT_TRUE(QFileInfo(m_temp.filePath(QStringLiteral("elsewhere/known.bmp"))).isFile());

    // Answered No, nothing more happens.
    m_shownPages.clear();
    ASSERT_TRUE(QFile::remove(m_temp.filePath(QStringLiteral("elsewhere/known.html"))));
    ASSERT_TRUE(QDir(m_temp.path()).mkdir(QStringLiteral("elsewhere/known.html")));
    onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(m_shownPages.isEmpty());
    EXPECT_EQ(m_window->fileName(), moved);
}

TEST_F(MainWindowEditTest, SaveAsWritesANewFileAndNamesTheWindowAfterIt)
{
    openKnownDrawing();
    drawDamageLine(2);
    const QString other = m_temp.filePath(QStringLiteral("other.qlf"));
    QString proposed;
    m_window->setFileDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        proposed = dialog.selectedFiles().value(0);
        return other;
    });
    keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("known.qlf"));
    EXPECT_EQ(m_window->fileName(), other);
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("other.qlf[*] - ")));
    EXPECT_FALSE(m_window->isDrawingModified());
    QFile known(m_knownFile);
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    EXPECT_FALSE(known.readAll().contains("[Area0]"));   // the old file stays as it was

    // Cancelled, nothing changes; Save goes to the new name.
    m_window->setFileDialogRunner([](QFileDialog&) { return QString(); });
    keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_window->fileName(), other);
}

TEST_F(MainWindowEditTest, RecentFilesKeepTheLastFiveNewestFirst)
{
    openKnownDrawing();
    QStringList names;
    for (int i = 1; i <= 6; ++i) {
        names.prepend(m_temp.filePath(QStringLiteral("copy%1.qlf").arg(i)));
        ASSERT_TRUE(m_window->saveDrawingTo(names.front()));
    }
    const QStringList expected = names.mid(0, 5);
    EXPECT_EQ(m_window->recentFiles(), expected);
    EXPECT_EQ(m_store->value(QStringLiteral("RecentFiles/File1")).toString(), expected.front());
    EXPECT_FALSE(m_store->contains(QStringLiteral("Options/RecentFiles")));

    // Opening one moves it to the front; a new window reads the list.
    QMenu* recent = menu("recentMenu");
    ASSERT_EQ(recent->actions().size(), 5);
    EXPECT_TRUE(recent->actions()[2]->text().startsWith(QStringLiteral("&3 copy4.qlf")));
    recent->actions()[2]->trigger();
    EXPECT_EQ(m_window->fileName(), expected[2]);
    EXPECT_EQ(m_window->recentFiles().front(), expected[2]);
    m_window.reset();
    openWindow();
    EXPECT_EQ(m_window->recentFiles().size(), 5);
    EXPECT_EQ(m_window->recentFiles().front(), expected[2]);

    // A file that is gone is reported and leaves the list.
    ASSERT_TRUE(QFile::remove(expected[4]));
    ModalWatcher<QMessageBox> error([](QMessageBox* box) { box->done(QMessageBox::Ok); });
    menu("recentMenu")->actions()[4]->trigger();
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(m_window->recentFiles().size(), 4);
    EXPECT_FALSE(m_window->recentFiles().contains(expected[4]));
}

TEST(RecentFilesTest, NewestFirstWithoutRepeatsAtMostFive)
{
    QStringList files;
    for (const char* name : {"a", "b", "c", "b", "d", "e", "f"})
        files = withRecentFile(files, QLatin1String(name));
    EXPECT_EQ(files, (QStringList{"f", "e", "d", "b", "c"}));
    EXPECT_EQ(withoutRecentFile(files, QStringLiteral("d")), (QStringList{"f", "e", "b", "c"}));
}

// --- Zoom by wheel and keys --------------------------------------------------------

class MainWindowWheelTest : public MainWindowEditTest {
protected:
    QScrollArea* scrollArea() const { return child<QScrollArea>("pictureScrollArea"); }

    // A wheel turn at viewport position pos. A real turn over the picture
    // reaches the viewport because the picture and its frame leave wheel
    // events alone; a sent event is not passed on to the parents, so it
    // goes to the viewport directly.
    void wheel(QPoint pos, int notches, Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = scrollArea()->viewport();
        QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    // The world point at viewport position pos, metres.
    PointF worldAt(QPoint pos) const
    {
        const QPoint pixel = picture()->mapFrom(scrollArea()->viewport(), pos);
        const double perMetre = 100.0 * m_window->pictureView().zoom / m_drawing.pixelSize;
        return {(pixel.x() - m_window->pictureView().originX) / perMetre, (m_window->pictureView().originY - pixel.y()) / perMetre};
    }
};

TEST_F(MainWindowWheelTest, CtrlWheelStepsTheZoomAndKeepsThePointUnderThePointer)
{
    openKnownDrawing();
    // Small enough that the picture scrolls both ways at 200 %, so the point
    // can be held in place.
    m_window->resize(500, 400);
    action("zoom200Action")->trigger();
    QApplication::processEvents();

    // Each case starts from a zoom and a scroll position (as a share of the
    // scroll range) where the point can be held: the picture at the new
    // zoom reaches far enough past the pointer on every side.
    struct Case {
        const char* name;
        const char* startZoom;
        double scrolled;
        QPoint pointer;   // in the viewport
        int notches;
        double zoom;
    };
    const Case cases[] = {
        {"in, from 200 %", "zoom200Action", 0.0, {260, 180}, 1, 3.0},
        {"in, near the corner", "zoom200Action", 0.0, {60, 40}, 1, 3.0},
        {"in by two, scrolled", "zoom200Action", 1.0, {400, 250}, 2, 4.0},
        {"out by two, from the middle", "zoom400Action", 0.5, {240, 140}, -2, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        action(c.startZoom)->trigger();
        QApplication::processEvents();
        for (QScrollBar* bar : {scrollArea()->horizontalScrollBar(), scrollArea()->verticalScrollBar()})
            bar->setValue(static_cast<int>(bar->maximum() * c.scrolled));
        const PointF before = worldAt(c.pointer);
        wheel(c.pointer, c.notches, Qt::ControlModifier);
        ASSERT_EQ(m_window->pictureView().zoom, c.zoom);
        const PointF after = worldAt(c.pointer);
        const double pixel = m_drawing.pixelSize / (100.0 * m_window->pictureView().zoom);
        EXPECT_LE(std::fabs(after.x - before.x), pixel);
        EXPECT_LE(std::fabs(after.y - before.y), pixel);
    }
    EXPECT_TRUE(action("zoom200Action")->isChecked());

    // The ends of the scale stop the wheel.
    wheel({100, 100}, 10, Qt::ControlModifier);
    EXPECT_EQ(m_window->pictureView().zoom, 4.0);
    wheel({100, 100}, -10, Qt::ControlModifier);
    EXPECT_EQ(m_window->pictureView().zoom, 0.5);
    EXPECT_TRUE(action("zoom50Action")->isChecked());
}

// The View menu's levels and Ctrl++ keep the world point at the middle of
// the view; "Ganzer Bildschirm" shows the whole picture from its corner.
TEST_F(MainWindowWheelTest, ViewMenuZoomKeepsTheMiddleOfTheView)
{
    openKnownDrawing();
    m_window->resize(500, 400);
    QApplication::processEvents();
    const QPoint middle = scrollArea()->viewport()->rect().center();
    for (const char* level : {"zoom200Action", "zoom400Action", "zoom150Action", "zoom75Action", "zoom300Action"}) {
        SCOPED_TRACE(level);
        const PointF before = worldAt(middle);
        const double pixelBefore = m_drawing.pixelSize / (100.0 * m_window->pictureView().zoom);
        action(level)->trigger();
        QApplication::processEvents();
        const PointF after = worldAt(scrollArea()->viewport()->rect().center());
        // Within a pixel of the coarser picture (the scroll bars may come or
        // go and move the middle by half their width).
        const double pixel = std::max(pixelBefore, m_drawing.pixelSize / (100.0 * m_window->pictureView().zoom));
        const double scrollBar = scrollArea()->verticalScrollBar()->sizeHint().width() * pixel;
        EXPECT_LE(std::fabs(after.x - before.x), pixel + scrollBar / 2);
        EXPECT_LE(std::fabs(after.y - before.y), pixel + scrollBar / 2);
    }
    action("zoomFitAction")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(picture()->mapTo(scrollArea()->widget(), QPoint(0, 0)),
              QPoint(2 + FramePanel::borderWidth, 2 + FramePanel::borderWidth));
}

// While the picture is narrower than the window the wheel keeps the point
// under the pointer too: the picture moves away from the corner.
TEST_F(MainWindowWheelTest, CtrlWheelKeepsThePointWhileThePictureIsNarrowerThanTheView)
{
    openKnownDrawing();
    m_window->resize(1200, 900);
    QApplication::processEvents();
    ASSERT_LT(m_window->picture().width() * 2, scrollArea()->viewport()->width());
    const QPoint pointer = picture()->mapTo(scrollArea()->viewport(), px(3, 1));
    for (const int notches : {1, 1, -2, -1}) {
        SCOPED_TRACE(notches);
        const PointF before = worldAt(pointer);
        wheel(pointer, notches, Qt::ControlModifier);
        const PointF after = worldAt(pointer);
        const double pixel = m_drawing.pixelSize / (100.0 * m_window->pictureView().zoom);
        EXPECT_LE(std::fabs(after.x - before.x), pixel);
        EXPECT_LE(std::fabs(after.y - before.y), pixel);
    }
    EXPECT_EQ(m_window->pictureView().zoom, 0.75);
}

// A picture smaller than the view: the view's middle, or a pointer beside
// the picture, is empty canvas. Every zoom level shows the picture whole
// where it fits the view and fills the view where it does not; stepping on
// from there never loses it.
TEST_F(MainWindowWheelTest, ZoomBesideASmallPictureKeepsThePictureInView)
{
    openKnownDrawing();
    m_window->resize(1200, 900);
    QApplication::processEvents();
    QWidget* viewport = scrollArea()->viewport();
    ASSERT_LT(m_window->picture().width() * 2, viewport->width());
    ASSERT_LT(m_window->picture().height() * 2, viewport->height());

    // The part of the picture in view, in viewport pixels.
    auto shown = [&] {
        QApplication::processEvents();
        return QRect(picture()->mapTo(viewport, QPoint(0, 0)), m_window->picture().size()) & viewport->rect();
    };
    auto expectWholeOrFilling = [&](const char* what) {
        SCOPED_TRACE(what);
        const QRect part = shown();
        EXPECT_GE(part.width(), std::min(m_window->picture().width(), viewport->width()) - 1);
        EXPECT_GE(part.height(), std::min(m_window->picture().height(), viewport->height()) - 1);
    };
    // Once the middle of the view lies on the picture it is kept there, and
    // the picture may reach past the view on one side; it stays in sight.
    auto expectInSight = [&](const char* what) {
        SCOPED_TRACE(what);
        const QRect part = shown();
        EXPECT_GE(part.width(), std::min(m_window->picture().width(), viewport->width()) / 2);
        EXPECT_GE(part.height(), std::min(m_window->picture().height(), viewport->height()) / 2);
    };
    const char* const levels[] = {"zoom50Action",  "zoom75Action",  "zoomFitAction", "zoom150Action",
                                  "zoom200Action", "zoom300Action", "zoom400Action"};

    // Each level of the View menu, from the whole picture at its corner.
    for (const char* level : levels) {
        action("zoomFitAction")->trigger();
        action(level)->trigger();
        expectWholeOrFilling(level);
    }

    // Ctrl+0 and then Ctrl++ up to the largest level: the first step starts
    // beside the picture.
    keys(Qt::Key_0, Qt::ControlModifier);
    keys(Qt::Key_Plus, Qt::ControlModifier);
    expectWholeOrFilling("Ctrl++ from Ctrl+0");
    for (int step = 0; step < 3; ++step) {
        keys(Qt::Key_Plus, Qt::ControlModifier);
        expectInSight("Ctrl++");
    }
    EXPECT_EQ(m_window->pictureView().zoom, 4.0);

    // The View menu's levels one after another, up and down.
    for (const char* level : {"zoom50Action", "zoom150Action", "zoom200Action", "zoom300Action", "zoom400Action",
                              "zoom200Action", "zoom75Action", "zoom300Action"}) {
        action(level)->trigger();
        expectInSight(level);
    }

    // Ctrl+wheel with the pointer on the canvas below and right of the
    // picture, in and out.
    action("zoomFitAction")->trigger();
    const QPoint beside(viewport->width() - 40, viewport->height() - 40);
    for (const int notches : {1, 1, 1, -1, -2, -1, 3}) {
        SCOPED_TRACE(notches);
        wheel(beside, notches, Qt::ControlModifier);
        expectWholeOrFilling("Ctrl+wheel beside the picture");
    }
    EXPECT_EQ(m_window->pictureView().zoom, 2.0);
}

TEST_F(MainWindowWheelTest, PlainWheelScrollsDownAndShiftWheelSideways)
{
    openKnownDrawing();
    m_window->resize(700, 500);
    action("zoom400Action")->trigger();
    QApplication::processEvents();
    QScrollBar* vertical = scrollArea()->verticalScrollBar();
    QScrollBar* horizontal = scrollArea()->horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    ASSERT_GT(horizontal->maximum(), 0);
    vertical->setValue(0);
    horizontal->setValue(0);

    wheel({100, 100}, -1, Qt::NoModifier);
    EXPECT_GT(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 0);
    wheel({100, 100}, -1, Qt::ShiftModifier);
    EXPECT_GT(horizontal->value(), 0);
    EXPECT_EQ(m_window->pictureView().zoom, 4.0);
}

// The wheel scrolls the picture under a pointer that stays where it is: the
// cross follows to the picture point now under the pointer, and goes once
// the pointer lies beside the picture.
TEST_F(MainWindowWheelTest, PointerCrossFollowsAScrollAndGoesBesideThePicture)
{
    m_settings.useSnap = false;
    openKnownDrawing();
    m_window->resize(700, 500);
    action("zoom400Action")->trigger();
    action("damageAction")->trigger();
    QApplication::processEvents();
    QScrollBar* vertical = scrollArea()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    vertical->setValue(0);
    QApplication::processEvents();

    // Near the bottom of the view: on the picture now, on the canvas below
    // it once the view is scrolled to the end.
    QWidget* viewport = scrollArea()->viewport();
    const QPoint pointer(100, viewport->height() - 4);
    QCursor::setPos(viewport->mapToGlobal(pointer));
    move(picture()->mapFrom(viewport, pointer));
    auto crossAt = [&] { return picture()->overlay().lastMousePoint; };
    auto crossShown = [&] {
        const SceneOverlay& overlay = picture()->overlay();
        return overlay.lastMousePoint.x < overlay.screenWidth && overlay.lastMousePoint.y < overlay.screenHeight;
    };
    ASSERT_TRUE(crossShown());

    // One notch down: still on the picture, the cross under the pointer.
    wheel(pointer, -1, Qt::NoModifier);
    ASSERT_GT(vertical->value(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QPoint under = picture()->mapFrom(viewport, pointer);
        return crossAt() == PixelPoint{under.x(), under.y()};
    }, 2000));

    // To the end: the pointer is beside the picture, and the cross goes.
    for (int turn = 0; turn < 50 && vertical->value() < vertical->maximum(); ++turn)
        wheel(pointer, -3, Qt::NoModifier);
    ASSERT_EQ(vertical->value(), vertical->maximum());
    ASSERT_FALSE(picture()->rect().contains(picture()->mapFrom(viewport, pointer)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !crossShown(); }, 2000));
}

TEST_F(MainWindowWheelTest, KeysStepTheZoomAndCtrlZeroFitsTheWindow)
{
    openKnownDrawing();
    keys(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(m_window->pictureView().zoom, 1.5);
    EXPECT_TRUE(action("zoom150Action")->isChecked());
    keys(Qt::Key_Minus, Qt::ControlModifier);
    keys(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m_window->pictureView().zoom, 0.75);
    keys(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(m_window->pictureView().zoom, 1.0);
    EXPECT_TRUE(action("zoomFitAction")->isChecked());
    EXPECT_TRUE(action("zoomFitAction")->text().endsWith(QKeySequence(Qt::CTRL | Qt::Key_0).toString(QKeySequence::NativeText)));

    // Without a drawing the keys do nothing.
    m_window.reset();
    m_document.close();
    openWindow();
    keys(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(m_window->picture().isNull());
    EXPECT_EQ(m_window->pictureView().zoom, 1.0);
}

}  // namespace

namespace {

// --- What a hand-edited or oddly named file may hold ----------------------------------

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A drawing named like its report page or picture is never replaced by its
// report: the user is asked, and the report goes beside it under other names.
TEST_F(MainWindowEditTest, DrawingNamedLikeItsReportKeepsItsBytes)
{
    for (const char* name : {"tree.html", "tree.bmp"}) {
        SCOPED_TRACE(name);
        m_window.reset();
        m_document.close();
        m_shownPages.clear();
        openWindow();
        const QString drawingFile = m_temp.filePath(QLatin1String(name));
        QFile::remove(drawingFile);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), drawingFile));
        QFile::setPermissions(drawingFile, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_window->openDrawing(drawingFile));
        drawDamageLine(2);
        keys(Qt::Key_S, Qt::ControlModifier);
        const QByteArray saved = fileBytes(drawingFile);
        ASSERT_TRUE(saved.contains("[Area0]"));

        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QString question;
            onNextModal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                box->button(answer)->click();
            });
            keys(Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(question.contains(QStringLiteral("tree.report.html"))) << question.toStdString();
            EXPECT_EQ(fileBytes(drawingFile), saved);
        }
        EXPECT_EQ(m_shownPages, QStringList{m_temp.filePath(QStringLiteral("tree.report.html"))});
        EXPECT_TRUE(QFileInfo(m_temp.filePath(QStringLiteral("tree.report.bmp"))).isFile());
    }
}

// Damage areas that overlap or reach outside the root zone (a hand-edited
// file): the load warns and names them, the figures are marked, the report is
// refused, and deleting the areas concerned makes it possible again.
TEST_F(MainWindowEditTest, ImpossibleDamageAreasAreNamedMarkedAndRefusedUntilDeleted)
{
    struct Case {
        const char* file;
        const char* warning;
        const char* deleteItem;
        const char* figuresAfter;   // without the areas concerned
    };
    const Case cases[] = {
        {"overlapping-areas.qlf", "Schadensflächen 1 und 2 überschneiden sich", "deleteLastDamageAction",
         "Verlust: 10.0 m² (62.5 %)"},
        {"escaping-areas.qlf", "Schadensfläche 1 liegt mit 48.00 m² außerhalb der Wurzelfläche",
         "deleteAllDamageAction", "Verlust: 0.0 m² (0.0 %)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_window.reset();
        m_document.close();
        m_shownPages.clear();
        openWindow();
        const QString drawingFile = m_temp.filePath(QLatin1String(c.file));
        QFile::remove(drawingFile);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/model/") + QLatin1String(c.file), drawingFile));
        QFile::setPermissions(drawingFile, QFile::ReadOwner | QFile::WriteOwner);

        QString warning;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
        ASSERT_TRUE(m_window->openDrawing(drawingFile));
        EXPECT_TRUE(warning.contains(QString::fromUtf8(c.warning))) << warning.toStdString();
        auto* figures = child<QLabel>("liveFiguresLabel");
        EXPECT_TRUE(figures->text().startsWith(QStringLiteral("\u26A0"))) << figures->text().toStdString();
        EXPECT_TRUE(figures->toolTip().contains(QString::fromUtf8(c.warning)));

        QString refusal;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            box->accept();
        });
        keys(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.warning))) << refusal.toStdString();
        EXPECT_TRUE(m_shownPages.isEmpty());

        deleteFromContextMenu(c.deleteItem);
        EXPECT_FALSE(figures->text().startsWith(QStringLiteral("\u26A0")));
        EXPECT_TRUE(figures->text().contains(QString::fromUtf8(c.figuresAfter))) << figures->text().toStdString();
        // Undone, the areas are back and so is the mark.
        keys(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(figures->text().startsWith(QStringLiteral("\u26A0")));
    }
}

// A file the save cannot update (larger than any drawing) is replaced whole
// only when the user says so.
TEST_F(MainWindowEditTest, FileTooLargeToUpdateIsReplacedOnlyWhenTheUserSaysSo)
{
    openKnownDrawing();
    drawDamageLine(2);
    {
        QFile file(m_knownFile);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(5 * 1024 * 1024, ';'));
    }
    const QByteArray large = fileBytes(m_knownFile);
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        QString question;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(answer)->click();
        });
        keys(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(question.isEmpty());
        EXPECT_EQ(m_window->isDrawingModified(), answer == QMessageBox::No);
    }
    const QByteArray replaced = fileBytes(m_knownFile);
    EXPECT_LT(replaced.size(), large.size());
    EXPECT_TRUE(replaced.contains("[Area0]"));
}

// The root tool's option: a trim keeps the zone's area, in one undo step;
// without it the zone shrinks.
TEST_F(MainWindowEditTest, KeepAreaOptionMakesATrimKeepTheArea)
{
    openKnownDrawing();
    const double before = polygonArea(m_drawing.rootPolygon);
    QAction* keep = action("keepAreaAction");
    ASSERT_TRUE(keep->isEnabled());
    EXPECT_TRUE(menu("optionsMenu")->actions().contains(keep));
    keep->trigger();
    ASSERT_TRUE(keep->isChecked());
    action("rootZoneAction")->trigger();
    click(px(-8, 3));
    click(px(8, 3));
    ASSERT_TRUE(m_drawing.rootCut);
    EXPECT_NEAR(polygonArea(m_drawing.rootPolygon), before, before * 0.001);
    EXPECT_EQ(m_document.undoStack()->count(), 1);

    keys(Qt::Key_Z, Qt::ControlModifier);
    keep->trigger();
    action("rootZoneAction")->trigger();
    click(px(-8, 3));
    click(px(8, 3));
    EXPECT_LT(polygonArea(m_drawing.rootPolygon), before * 0.95);

    // Not offered once damage areas depend on the root zone.
    drawDamageLine(-2);
    EXPECT_FALSE(keep->isEnabled());
}

// What a kept area leaves for the expert to judge is said when the trim is
// done: the area the barriers leave no room for, and a zone that reaches far
// along a gap.
TEST_F(MainWindowEditTest, KeptAreaSaysWhatIsMissingAndHowFarItReaches)
{
    const struct {
        const char* name;
        std::vector<PointF> line;
        bool missing;
        bool far;
    } cases[] = {
        // A traffic island: the line's ends converge.
        {"island", {{-1, -7.5}, {-4, -1}, {-4, 3}, {4, 3}, {4, -1}, {1, -7.5}}, true, false},
        // A gap of 2 m open to the north: 132.7 m² reach some 65 m along it.
        {"gap", {{-1, 8}, {-1, -1}, {1, -1}, {1, 8}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openKnownDrawing();
        const double before = polygonArea(m_drawing.rootPolygon);
        QAction* keep = action("keepAreaAction");
        if (!keep->isChecked())
            keep->trigger();
        action("rootZoneAction")->trigger();
        QString shown;
        onNextModal<QMessageBox>([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        for (const PointF& p : c.line)
            click(px(p.x, p.y));
        ASSERT_TRUE(m_drawing.rootCut);
        const double area = polygonArea(m_drawing.rootPolygon);
        EXPECT_EQ(shown.contains(areaShortfallMessage(before - area)), c.missing) << shown.toStdString();
        EXPECT_EQ(m_drawing.areaShortfall > 0.0, c.missing);
        if (!c.missing) {
            EXPECT_NEAR(area, before, 1e-6 * before);
        }
        const double reach = zoneReach(m_drawing.rootPolygon);
        EXPECT_EQ(shown.contains(areaReachesFarMessage(reach, 6.5)), c.far) << shown.toStdString();
        EXPECT_EQ(reach > 3 * 6.5, c.far);
    }
}

}  // namespace
