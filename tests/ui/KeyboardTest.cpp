// The program without the mouse: mnemonics of menus and dialogs, the keys of
// the tool bar's commands, Enter on a line, the focus chain of every dialog,
// and the names assistive tools read.

#include "MainWindowFixture.h"
#include "ModalDialogs.h"

#include "ui/CompanyDataDialog.h"
#include "ui/DrawingStylesDialog.h"
#include "ui/MainWindow.h"
#include "ui/Mnemonics.h"
#include "ui/PictureWidget.h"
#include "ui/SnapDialog.h"
#include "ui/TreeDataDialog.h"

#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "report/ReportFigures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

std::string str(const QString& text)
{
    return text.toStdString();
}

// --- Deriving mnemonics ---------------------------------------------------------

TEST(Mnemonics, FirstFreeCharacterPreferringWordStarts)
{
    struct Case {
        const char* name;
        QStringList texts;
        QStringList expected;
        QString taken;
    };
    const Case cases[] = {
        {"first letters", {"Datei", "Bearbeiten", "Optionen", "Ansicht"},
         {"&Datei", "&Bearbeiten", "&Optionen", "&Ansicht"}, {}},
        {"a later word's first letter before other letters", {"Speichern", "Speichern unter"},
         {"&Speichern", "Speichern &unter"}, {}},
        {"then any letter, upper and lower case being one key", {"Print", "print preview", "Edit", "exit"},
         {"&Print", "p&rint preview", "&Edit", "e&xit"}, {}},
        {"ASCII letters before others", {"Öffnen", "Ölfarbe", "Äß"}, {"Ö&ffnen", "Ö&lfarbe", "&Äß"}, {}},
        {"digits count", {"50 %", "75 %", "Ganzer Bildschirm", "150 %", "200 %"},
         {"&50 %", "&75 %", "&Ganzer Bildschirm", "&150 %", "&200 %"}, {}},
        {"the shortcut column and literal ampersands take no part", {"A&&B\tCtrl+A", "&&\tCtrl+Q", "Baum"},
         {"&A&&B\tCtrl+A", "&&\tCtrl+Q", "&Baum"}, {}},
        {"a mnemonic of its own is kept and its letter reserved", {"Neu", "&Nächste", "&1 eiche.qlf"},
         {"N&eu", "&Nächste", "&1 eiche.qlf"}, {}},
        {"no free character, no mnemonic", {"ab", "ba", "a"}, {"&ab", "&ba", "a"}, {}},
        {"characters taken by the menu bar", {"Raster:", "Datei"}, {"R&aster:", "Da&tei"}, "rD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList derived = withMnemonics(c.texts, c.taken);
        EXPECT_EQ(derived, c.expected) << str(derived.join(QLatin1Char('|')));
        // Only the marker is added: the text as shown stays the same.
        for (qsizetype i = 0; i < derived.size(); ++i) {
            if (mnemonicCharacter(c.texts[i]).isNull()) {
                EXPECT_EQ(withoutMnemonic(derived[i]), c.texts[i]);
            }
        }
    }
}

// --- Fixture ------------------------------------------------------------------------

class KeyboardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setUserDecimalSeparator(QLatin1Char(','));
        m_settings.line1 = QStringLiteral("Baumbüro");
    }

    void TearDown() override
    {
        m_window.reset();
        setDebugMode(false);
        MainWindowTest::TearDown();
    }

    // The window without the fixture's question seam: the save question is
    // the real box here.
    void openWindow()
    {
        m_window = std::make_unique<MainWindow>(m_document, m_settings, *m_store);
        m_window->setFirstActivationPending(false);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void openKnownDrawing()
    {
        openWindow();
        const QString file = m_temp.filePath(QStringLiteral("known.qlf"));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));
        ASSERT_TRUE(m_window->openDrawing(file));
    }

    // Keys go to the focused widget, as they do from the keyboard.
    void keys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
};

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The entries of a menu or menu bar that a user sees.
QList<QAction*> shownEntries(const QWidget* menuOrBar)
{
    QList<QAction*> entries;
    for (QAction* entry : menuOrBar->actions())
        if (!entry->isSeparator() && entry->isVisible())
            entries << entry;
    return entries;
}

// Every shown entry has a mnemonic and no two share one.
void expectDistinctMnemonics(const QWidget* menuOrBar, const QString& where)
{
    QStringList used;
    for (const QAction* entry : shownEntries(menuOrBar)) {
        const QChar mnemonic = mnemonicCharacter(entry->text());
        EXPECT_FALSE(mnemonic.isNull()) << str(where) << ": " << str(entry->text());
        const QString key = QString(mnemonic).toCaseFolded();
        EXPECT_FALSE(used.contains(key)) << str(where) << ": " << str(entry->text()) << " repeats "
                                         << str(key);
        used << key;
    }
}

// The same for every menu below menuOrBar, submenus included.
void expectDistinctMnemonicsBelow(const QWidget* menuOrBar, const QString& where)
{
    expectDistinctMnemonics(menuOrBar, where);
    for (const QAction* entry : shownEntries(menuOrBar))
        if (entry->menu() != nullptr)
            expectDistinctMnemonicsBelow(entry->menu(), where + QStringLiteral(" > ") + entry->text());
}

// --- Menus --------------------------------------------------------------------------

TEST_F(KeyboardTest, EveryMenuHasDistinctMnemonicsInEveryLanguage)
{
    for (const char* language : {"DE", "EN", "FR"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        // The Debug menu too, which only debug mode shows.
        setDebugMode(true);
        m_document.close();
        // The opened file goes into the recent files' submenu.
        openKnownDrawing();
        // A cut, so that Undo names its step ("Rückgängig: Schadensfläche
        // abtrennen"), and one undone, so that Redo does too.
        keys(Qt::Key_3, Qt::ControlModifier);
        for (int cut = 0; cut < 2; ++cut)
            for (const QPoint pos : {px(-8, 2 - 3 * cut), px(8, 2 - 3 * cut)}) {
                sendMouse(QEvent::MouseMove, pos, Qt::NoButton);
                sendMouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
                sendMouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
            }
        ASSERT_EQ(m_drawing.damageAreas.size(), 2u);
        action("undoAction")->trigger();
        emit child<QMenu>("editMenu")->aboutToShow();
        emit child<QMenu>("fileMenu")->aboutToShow();
        ASSERT_TRUE(withoutMnemonic(action("redoAction")->text()).contains(QLatin1Char(':')));
        ASSERT_FALSE(child<QMenu>("recentMenu")->actions().isEmpty());

        expectDistinctMnemonicsBelow(m_window->menuBar(), QStringLiteral("menu bar"));
        expectDistinctMnemonics(child<QMenu>("damageMenu"), QStringLiteral("context menu"));

        // The mnemonic lives in the item only: the table, and the legend
        // made from it, keep their plain texts.
        EXPECT_EQ(withoutMnemonic(action("openAction")->text()).section(QLatin1Char('\t'), 0, 0),
                  getLngText(QStringLiteral("MAINFORM_MNUFILEOPEN_CAP")));
        for (const QString& legend : m_window->legendTexts())
            EXPECT_FALSE(legend.contains(QLatin1Char('&'))) << str(legend);
        m_window.reset();
        setDebugMode(false);
    }
}

TEST_F(KeyboardTest, ChangedMenuItemsGetMnemonicsAgain)
{
    openWindow();
    QMenu* fileMenu = child<QMenu>("fileMenu");
    QAction* exit = action("exitAction");
    // A list of files shown in the menu as it changes.
    auto* recent = new QAction(QStringLiteral("eiche.qlf"), fileMenu);
    fileMenu->insertAction(exit, recent);
    expectDistinctMnemonics(fileMenu, QStringLiteral("one file added"));
    recent->setText(QStringLiteral("Buche && Linde.qlf"));
    expectDistinctMnemonics(fileMenu, QStringLiteral("text changed"));
    EXPECT_EQ(withoutMnemonic(recent->text()), QStringLiteral("Buche && Linde.qlf"));
    // A hidden item's letter goes to the others.
    const QChar exitLetter = mnemonicCharacter(exit->text());
    auto* same = new QAction(QString(exitLetter) + QStringLiteral("zzz"), fileMenu);
    fileMenu->insertAction(exit, same);
    expectDistinctMnemonics(fileMenu, QStringLiteral("same letter"));
    exit->setVisible(false);
    EXPECT_EQ(mnemonicCharacter(same->text()), exitLetter);
    // A hidden item keeps no letter: a menu bar would still answer to it.
    EXPECT_TRUE(mnemonicCharacter(exit->text()).isNull()) << str(exit->text());
    exit->setVisible(true);
    expectDistinctMnemonics(fileMenu, QStringLiteral("shown again"));
    fileMenu->removeAction(recent);
    expectDistinctMnemonics(fileMenu, QStringLiteral("removed"));
}

TEST_F(KeyboardTest, AltAndTheLetterOpenTheFileMenuAndChooseNew)
{
    for (const char* language : {"DE", "EN"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        openWindow();
        QMenu* fileMenu = child<QMenu>("fileMenu");
        const QChar title = mnemonicCharacter(fileMenu->title());
        ASSERT_FALSE(title.isNull());
        keys(QKeySequence::mnemonic(fileMenu->title())[0].key(), Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == fileMenu; }));

        bool dialogShown = false;
        onNextModal<TreeDataDialog>([&dialogShown](TreeDataDialog* dialog) {
            dialogShown = true;
            dialog->reject();
        });
        const QChar item = mnemonicCharacter(action("newAction")->text());
        QTest::keyClick(fileMenu, static_cast<Qt::Key>(QKeySequence::mnemonic(QStringLiteral("&") + item)[0].key()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogShown; }));

        // And again: no hidden title (the Debug menu's) shares the letter,
        // which would make every second Alt press go to it.
        for (int again = 0; again < 2; ++again) {
            keys(QKeySequence::mnemonic(fileMenu->title())[0].key(), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == fileMenu; })) << again;
            fileMenu->close();
        }
        m_window.reset();
    }
}

// The question before a changed drawing is dropped answers to Alt and a
// letter, whatever texts the toolkit gives its buttons: each button holds
// the key of its own letter.
TEST_F(KeyboardTest, SaveQuestionButtonsHaveLettersOfTheirOwn)
{
    openKnownDrawing();
    keys(Qt::Key_3, Qt::ControlModifier);
    for (const QPoint pos : {px(-8, 2), px(8, 2)}) {
        sendMouse(QEvent::MouseMove, pos, Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    }
    ASSERT_TRUE(m_window->isDrawingModified());

    bool asked = false;
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        QStringList used;
        for (const QAbstractButton* button : box->buttons()) {
            SCOPED_TRACE(str(button->text()));
            const QChar mnemonic = mnemonicCharacter(button->text());
            ASSERT_FALSE(mnemonic.isNull());
            EXPECT_FALSE(used.contains(QString(mnemonic).toCaseFolded()));
            used << QString(mnemonic).toCaseFolded();
            EXPECT_EQ(button->shortcut(), QKeySequence::mnemonic(button->text()));
        }
        box->reject();
    });
    action("exitAction")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_window->isVisible());
}

// Alt and the point entry's caption letter put the caret into X (the
// letter is none of the menu bar's), and a line is typed in by keys only.
TEST_F(KeyboardTest, PointEntryCaptionLetterReachesX)
{
    for (const char* language : {"DE", "EN", "FR"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        m_document.close();
        openKnownDrawing();
        keys(Qt::Key_3, Qt::ControlModifier);
        const QString caption = child<QLabel>("pointEntryLabel")->text();
        const QChar letter = mnemonicCharacter(caption);
        ASSERT_FALSE(letter.isNull()) << str(caption);
        EXPECT_FALSE(menuMnemonics(m_window->menuBar()).contains(letter.toCaseFolded())) << str(caption);
        for (const char* field : {"pointXEdit", "pointYEdit", "addPointButton"})
            EXPECT_FALSE(accessibleName(child<QWidget>(field)).isEmpty()) << field;

        keys(QKeySequence::mnemonic(caption)[0].key(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("pointXEdit"));

        // A line typed in: the first vertex by Tab to OK and Enter, the
        // second by Enter in the fields; the second lies outside the root
        // zone and completes the line.
        const auto typeInto = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
        typeInto(QStringLiteral("-8"));
        keys(Qt::Key_Tab);
        typeInto(QStringLiteral("2"));
        keys(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("addPointButton"));
        keys(Qt::Key_Return);
        EXPECT_EQ(m_window->pointerEditor().linePoints.size(), 1u);
        // The keyboard is back with the drawing; the caption's letter puts
        // the caret into X again.
        EXPECT_FALSE(child<QWidget>("pointEntry")->isAncestorOf(QApplication::focusWidget()));
        keys(QKeySequence::mnemonic(caption)[0].key(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("pointXEdit"));
        typeInto(QStringLiteral("8"));
        keys(Qt::Key_Return);
        typeInto(QStringLiteral("2"));
        keys(Qt::Key_Return);
        EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
        EXPECT_EQ(m_drawing.damageAreas.size(), 1u);
        m_window.reset();
    }
}

// --- Tool bar keys -----------------------------------------------------------------------

TEST_F(KeyboardTest, EditModesAndReportHaveKeysNamedInTheirHints)
{
    struct Mode {
        const char* action;
        QKeySequence keys;
        EditMode mode;
    };
    const Mode modes[] = {
        {"damageAction", QKeySequence(Qt::CTRL | Qt::Key_3), EditMode::Damage},
        {"noEditAction", QKeySequence(Qt::CTRL | Qt::Key_1), EditMode::None},
        {"rootZoneAction", QKeySequence(Qt::CTRL | Qt::Key_2), EditMode::RootZone},
    };
    openKnownDrawing();
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.action);
        keys(m.keys[0].key(), m.keys[0].keyboardModifiers());
        EXPECT_EQ(m_window->pointerEditor().editMode, m.mode);
        EXPECT_TRUE(action(m.action)->isChecked());
    }

    // Every key of the window runs one command only.
    QList<QKeySequence> bound;
    for (const QAction* a : m_window->findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            bound << a->shortcut();
    for (const QShortcut* s : m_window->findChildren<QShortcut*>())
        bound << s->key();
    for (const QKeySequence& k : bound)
        EXPECT_EQ(bound.count(k), 1) << str(k.toString());

    // The hints name the keys in every language.
    for (const char* language : {"DE", "EN", "FR"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        m_window.reset();
        openWindow();
        const std::pair<const char*, QKeySequence> hints[] = {
            {"noEditAction", modes[1].keys}, {"rootZoneAction", modes[2].keys},
            {"damageAction", modes[0].keys}, {"reportAction", QKeySequence(Qt::CTRL | Qt::Key_P)}};
        for (const auto& [name, keySequence] : hints) {
            const QString tip = action(name)->toolTip();
            EXPECT_TRUE(tip.endsWith(QStringLiteral(" (") + keySequence.toString(QKeySequence::NativeText) +
                                     QLatin1Char(')')))
                << str(tip);
            EXPECT_TRUE(tip.startsWith(withoutMnemonic(action(name)->text()))) << str(tip);
        }
    }
}

TEST_F(KeyboardTest, RootZoneKeyDoesNothingOnceDamageAreasExist)
{
    openKnownDrawing();
    keys(Qt::Key_3, Qt::ControlModifier);
    for (const QPoint pos : {px(-8, 2), px(8, 2)}) {
        sendMouse(QEvent::MouseMove, pos, Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    }
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    keys(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(m_window->pointerEditor().editMode, EditMode::Damage);
}

// A line pressed outside the root zone but released inside goes on; Enter
// completes it as a release outside would have.
TEST_F(KeyboardTest, EnterCompletesTheLineAndEscapeDiscardsIt)
{
    openKnownDrawing();
    keys(Qt::Key_3, Qt::ControlModifier);
    auto startLine = [this] {
        sendMouse(QEvent::MouseMove, px(-8, 2), Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, px(-8, 2), Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, px(-8, 2), Qt::LeftButton);
        sendMouse(QEvent::MouseMove, px(8, 2), Qt::NoButton);
        sendMouse(QEvent::MouseButtonPress, px(8, 2), Qt::LeftButton);
        sendMouse(QEvent::MouseMove, px(3, 2), Qt::NoButton);
        sendMouse(QEvent::MouseButtonRelease, px(3, 2), Qt::LeftButton);
    };
    startLine();
    ASSERT_EQ(m_window->pointerEditor().linePoints.size(), 2u);
    keys(Qt::Key_Escape);
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
    EXPECT_TRUE(m_drawing.damageAreas.empty());

    startLine();
    keys(Qt::Key_Return);
    EXPECT_TRUE(m_window->pointerEditor().linePoints.empty());
    ASSERT_EQ(m_drawing.damageAreas.size(), 1u);
    EXPECT_TRUE(action("reportAction")->isEnabled());
}

// --- Dialogs ------------------------------------------------------------------------

// The dialogs as the user meets them, each shown and active.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(TreeDrawing&, AppSettings&, QSettings&)> make;
};

const DialogCase kDialogs[] = {
    {"tree data",
     [](TreeDrawing& drawing, AppSettings&, QSettings&) {
         auto dialog = std::make_unique<TreeDataDialog>(drawing);
         dialog->setNewDrawing(true);
         return std::unique_ptr<QDialog>(std::move(dialog));
     }},
    {"company data",
     [](TreeDrawing&, AppSettings& settings, QSettings& store) {
         return std::unique_ptr<QDialog>(std::make_unique<CompanyDataDialog>(settings, store));
     }},
    {"drawing styles",
     [](TreeDrawing& drawing, AppSettings& settings, QSettings& store) {
         return std::unique_ptr<QDialog>(std::make_unique<DrawingStylesDialog>(settings, drawing, store));
     }},
    {"point snap",
     [](TreeDrawing&, AppSettings& settings, QSettings& store) {
         return std::unique_ptr<QDialog>(std::make_unique<SnapDialog>(settings, store));
     }},
};

// The field a focused widget belongs to: a spin box for its editor.
QWidget* fieldOf(QWidget* widget)
{
    while (widget != nullptr && widget->parentWidget() != nullptr && widget->parentWidget()->focusProxy() == widget)
        widget = widget->parentWidget();
    return widget;
}

// The fields Tab can reach in window.
QList<QWidget*> tabFields(QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr)
            continue;
        if (QWidget* field = fieldOf(widget); !fields.contains(field))
            fields << field;
    }
    return fields;
}

// The fields Tab visits from the first one, in order, until it comes back.
QList<QWidget*> tabChain(QWidget* first)
{
    QList<QWidget*> chain;
    first->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 100; ++step) {
        QWidget* focused = fieldOf(QApplication::focusWidget());
        if (focused == nullptr || chain.contains(focused))
            break;
        chain << focused;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return chain;
}

QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The scroll area whose body holds widget, if any.
QScrollArea* scrolledBodyOf(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(widget))
            return area;
    return nullptr;
}

// Where two widgets lie for the reading order: within one scrolled body as
// laid out in it, whatever is scrolled into view; otherwise in the dialog,
// a widget of a scrolled body standing for the body's area.
std::pair<QRect, QRect> placesToCompare(QWidget* first, QWidget* second, QWidget* dialog)
{
    QScrollArea* firstArea = scrolledBodyOf(first);
    QScrollArea* secondArea = scrolledBodyOf(second);
    if (firstArea && firstArea == secondArea) {
        QWidget* body = firstArea->widget();
        return {QRect(first->mapTo(body, QPoint()), first->size()), QRect(second->mapTo(body, QPoint()), second->size())};
    }
    QWidget* a = firstArea ? firstArea : first;
    QWidget* b = secondArea ? secondArea : second;
    return {QRect(a->mapTo(dialog, QPoint()), a->size()), QRect(b->mapTo(dialog, QPoint()), b->size())};
}

// Reading order: the next widget lies lower, or on the same line to the right.
TEST_F(KeyboardTest, TabFollowsTheVisualOrderInEveryDialog)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make(m_drawing, m_settings, *m_store);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

        const QList<QWidget*> reachable = tabFields(dialog.get());
        ASSERT_FALSE(reachable.isEmpty());
        // Start at the top left.
        QWidget* first = *std::min_element(reachable.begin(), reachable.end(), [&](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(dialog.get(), QPoint());
            const QPoint pb = b->mapTo(dialog.get(), QPoint());
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        const QList<QWidget*> chain = tabChain(first);
        QStringList names;
        for (const QWidget* widget : chain)
            names << nameOf(widget);
        SCOPED_TRACE(str(names.join(QStringLiteral(" > "))));

        EXPECT_EQ(chain.size(), reachable.size());
        for (QWidget* widget : reachable)
            EXPECT_TRUE(chain.contains(widget)) << str(nameOf(widget)) << " is never reached";
        for (qsizetype i = 1; i < chain.size(); ++i) {
            const auto [a, b] = placesToCompare(chain[i - 1], chain[i], dialog.get());
            const bool lower = b.top() >= a.bottom() - 2;
            const bool sameLineRight = b.top() < a.bottom() && a.top() < b.bottom() && b.left() >= a.right();
            EXPECT_TRUE(lower || sameLineRight) << str(nameOf(chain[i - 1])) << " then " << str(nameOf(chain[i]));
        }
    }
}

// Alt and a label's letter go to its field; buttons and check boxes have
// letters of their own (but the default button, which Enter presses); no
// two share one, in any language.
TEST_F(KeyboardTest, LabelMnemonicsFocusTheirFieldsInEveryDialog)
{
    for (const char* language : {"DE", "EN", "FR"}) {
        useLanguage(QLatin1String(language));
        for (const DialogCase& c : kDialogs) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            std::unique_ptr<QDialog> dialog = c.make(m_drawing, m_settings, *m_store);
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

            QStringList used;
            auto checkUnique = [&used](const QString& text) {
                const QChar mnemonic = mnemonicCharacter(text);
                EXPECT_FALSE(mnemonic.isNull()) << str(text);
                const QString key = QString(mnemonic).toCaseFolded();
                EXPECT_FALSE(used.contains(key)) << str(text) << " repeats " << str(key);
                used << key;
            };
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                const auto* push = qobject_cast<QPushButton*>(button);
                if (button->window() != dialog.get() || !button->isVisibleTo(dialog.get()) ||
                    button->text().isEmpty())
                    continue;
                if (push != nullptr && push->isDefault()) {
                    EXPECT_TRUE(mnemonicCharacter(button->text()).isNull()) << str(button->text());
                } else {
                    checkUnique(button->text());
                }
            }
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->buddy() == nullptr || !label->isVisibleTo(dialog.get()) || label->text().isEmpty())
                    continue;
                SCOPED_TRACE(str(label->text()));
                checkUnique(label->text());
                if (!label->buddy()->isEnabled())
                    continue;
                for (QWidget* field : tabFields(dialog.get()))
                    if (field != label->buddy()) {
                        field->setFocus();
                        break;
                    }
                QTest::keyClick(QApplication::focusWidget(),
                                static_cast<Qt::Key>(QKeySequence::mnemonic(label->text())[0].key()), Qt::AltModifier);
                QWidget* focused = QApplication::focusWidget();
                EXPECT_TRUE(focused == label->buddy() || (focused && focused->parentWidget() == label->buddy()))
                    << (focused ? str(nameOf(focused)) : std::string("nothing")) << " has the focus";
            }
        }
    }
}

// --- Names for assistive tools ---------------------------------------------------------

TEST_F(KeyboardTest, EveryDialogFieldHasAnAccessibleName)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make(m_drawing, m_settings, *m_store);
        dialog->show();
        for (QWidget* widget : tabFields(dialog.get())) {
            const QString name = accessibleName(widget);
            EXPECT_FALSE(name.trimmed().isEmpty()) << str(nameOf(widget));
            EXPECT_FALSE(name.contains(QLatin1Char('&'))) << str(name);
        }
    }
}

TEST_F(KeyboardTest, PictureToolsAndStatusPanelsAreNamed)
{
    for (const char* language : {"DE", "EN"}) {
        SCOPED_TRACE(language);
        useLanguage(QLatin1String(language));
        m_document.close();
        openKnownDrawing();
        // known.qlf: 5 cm a pixel; at 200 % 2.5 cm.
        EXPECT_TRUE(accessibleName(picture()).endsWith(QStringLiteral("1 Pixel = 5 cm"), Qt::CaseInsensitive))
            << str(accessibleName(picture()));
        action("zoom200Action")->trigger();
        EXPECT_TRUE(accessibleName(picture()).endsWith(QStringLiteral("1 Pixel = 2,5 cm"), Qt::CaseInsensitive))
            << str(accessibleName(picture()));

        QToolBar* tools = child<QToolBar>("toolBar");
        for (const char* name : {"noEditAction", "rootZoneAction", "damageAction", "reportAction"}) {
            QWidget* button = tools->widgetForAction(action(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(accessibleName(button), withoutMnemonic(action(name)->text())) << name;
            EXPECT_FALSE(button->accessibleDescription().isEmpty()) << name;
        }
        // A panel's name is what it shows, its description what that is.
        for (const char* name : {"pictureSizeLabel", "pixelPositionLabel", "metrePositionLabel"}) {
            QLabel* panel = child<QLabel>(name);
            EXPECT_EQ(accessibleName(panel), panel->text()) << name;
            EXPECT_FALSE(panel->accessibleDescription().isEmpty()) << name;
        }
        m_window.reset();
    }
}

}  // namespace
