// MainWindow: Save As and the recently opened files of the File menu.

#include "MainWindow.h"

#include "lng/Lng.h"
#include "model/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

namespace {

const QKeySequence kKeysSaveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

// Folders longer than this many pixels are shortened in the middle.
constexpr int kRecentFolderWidth = 360;

}  // namespace

void MainWindow::buildRecentFiles()
{
    m_saveAsAction = new QAction(this);
    m_saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
    m_saveAsAction->setEnabled(false);
    connect(m_saveAsAction, &QAction::triggered, this, &MainWindow::saveAs);
    const QList<QAction*> items = m_fileMenu->actions();
    const int afterSave = static_cast<int>(items.indexOf(m_saveAction)) + 1;
    m_fileMenu->insertAction(items.value(afterSave), m_saveAsAction);

    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_recentMenu->setToolTipsVisible(true);
    m_fileMenu->insertMenu(m_exitAction, m_recentMenu);
    m_fileMenu->insertSeparator(m_exitAction);

    // Save As is there exactly when Save is: whenever a drawing exists.
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { m_saveAsAction->setEnabled(!m_picture.isNull()); });
    addMenuShortcut(kKeysSaveAs, m_fileMenu, m_saveAsAction);

    m_recentFiles = loadRecentFiles(m_settingsStore);
    updateRecentMenu();
}

void MainWindow::localizeRecentFiles()
{
    QString saveAs = getLngText(QStringLiteral("MAINFORM_MNUFILESAVEAS_CAP"), QStringLiteral("Speichern unter..."));
    saveAs.replace(QLatin1Char('&'), QStringLiteral("&&"));
    m_saveAsAction->setText(saveAs + QLatin1Char('\t') + kKeysSaveAs.toString(QKeySequence::NativeText));
    QString recent = getLngText(QStringLiteral("MAINFORM_MNUFILERECENT_CAP"), QStringLiteral("Zuletzt geöffnet"));
    m_recentMenu->setTitle(recent.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

bool MainWindow::saveAs()
{
    if (m_picture.isNull())
        return false;
    const QString fileName = askSaveFileName();
    return !fileName.isEmpty() && saveDrawingTo(fileName);
}

void MainWindow::rememberFile(const QString& path)
{
    m_recentFiles = withRecentFile(m_recentFiles, path);
    storeRecentFiles(m_settingsStore, m_recentFiles);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QFontMetrics metrics(m_recentMenu->font());
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles.at(i);
        const QFileInfo file(path);
        QString name = file.fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString folder = metrics.elidedText(QDir::toNativeSeparators(file.absolutePath()), Qt::ElideMiddle,
                                            kRecentFolderWidth);
        folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = m_recentMenu->addAction(QStringLiteral("&%1 %2  [%3]").arg(i + 1).arg(name, folder));
        item->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        item->setData(path);
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    m_recentMenu->menuAction()->setEnabled(!m_recentFiles.isEmpty());
}

void MainWindow::openRecentFile(const QString& path)
{
    resetPointer();
    if (!confirmDropChanges())
        return;
    if (openDrawing(path))
        return;
    // A drawing that is gone leaves the list; one that is only unreadable
    // now (a locked or unmounted drive) stays for later.
    if (!QFileInfo::exists(path)) {
        m_recentFiles = withoutRecentFile(m_recentFiles, path);
        storeRecentFiles(m_settingsStore, m_recentFiles);
        updateRecentMenu();
    }
}
