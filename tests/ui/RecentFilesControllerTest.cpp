// The recent files' submenu without the main window: it follows the list
// as drawings are remembered and forgotten, keeps the list in the store,
// escapes the mnemonic character in names and folders, and asks for an
// entry to be opened.

#include "ui/RecentFilesController.h"

#include "lng/Lng.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(RecentFilesControllerTest, TheSubmenuFollowsTheStoredListAndAsksForTheChosenDrawing)
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QSettings store(temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    QWidget window;
    QMenu fileMenu;
    QAction* exit = fileMenu.addAction(QStringLiteral("Beenden"));

    const QString first = temp.filePath(QStringLiteral("Eiche.qlf"));
    const QString second = temp.filePath(QStringLiteral("A&B/Linde & Ahorn.qlf"));
    {
        RecentFilesController recent(store, &window, &fileMenu, exit);
        recent.localize();
        auto* menu = window.findChild<QMenu*>(QStringLiteral("recentMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(fileMenu.actions().indexOf(menu->menuAction()), 0) << "before Exit";
        EXPECT_EQ(menu->title(), QStringLiteral("Zuletzt geöffnet"));
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << "an empty list";

        recent.remember(first);
        recent.remember(second);
        EXPECT_EQ(recent.files(), (QStringList{second, first}));
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_TRUE(menu->menuAction()->isEnabled());
        EXPECT_EQ(menu->actions()[0]->text(),
                  QStringLiteral("&1 Linde && Ahorn.qlf  [%1]")
                      .arg(QDir::toNativeSeparators(temp.filePath(QStringLiteral("A&&B")))));
        EXPECT_EQ(menu->actions()[0]->toolTip(), QDir::toNativeSeparators(second));
        EXPECT_EQ(menu->actions()[1]->objectName(), QStringLiteral("recentFileAction2"));

        QSignalSpy asked(&recent, &RecentFilesController::openRequested);
        menu->actions()[1]->trigger();
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.first().first().toString(), first);
        EXPECT_EQ(recent.files(), (QStringList{second, first})) << "opening is the window's";

        recent.forget(second);
        EXPECT_EQ(menu->actions().size(), 1);
        EXPECT_TRUE(menu->actions()[0]->text().startsWith(QStringLiteral("&1 Eiche.qlf")));
    }
    // The next run reads the list.
    RecentFilesController again(store, &window, &fileMenu, exit);
    EXPECT_EQ(again.files(), QStringList{first});
}

}  // namespace
