#include "RecentFilesController.h"

#include "lng/Lng.h"
#include "model/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

namespace {

// Folders longer than this many pixels are shortened in the middle.
constexpr int kRecentFolderWidth = 360;

}  // namespace

RecentFilesController::RecentFilesController(QSettings& store, QWidget* window, QMenu* fileMenu, QAction* before)
    : QObject(window), m_store(store)
{
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("recentMenu"));
    m_menu->setToolTipsVisible(true);
    fileMenu->insertMenu(before, m_menu);
    fileMenu->insertSeparator(before);

    m_files = loadRecentFiles(m_store);
    updateMenu();
}

void RecentFilesController::localize()
{
    QString recent = getLngText(QStringLiteral("MAINFORM_MNUFILERECENT_CAP"));
    m_menu->setTitle(recent.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void RecentFilesController::remember(const QString& path)
{
    m_files = withRecentFile(m_files, path);
    store();
}

void RecentFilesController::forget(const QString& path)
{
    m_files = withoutRecentFile(m_files, path);
    store();
}

void RecentFilesController::store()
{
    storeRecentFiles(m_store, m_files);
    updateMenu();
}

void RecentFilesController::updateMenu()
{
    m_menu->clear();
    const QFontMetrics metrics(m_menu->font());
    for (int i = 0; i < m_files.size(); ++i) {
        const QString path = m_files.at(i);
        const QFileInfo file(path);
        QString name = file.fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString folder = metrics.elidedText(QDir::toNativeSeparators(file.absolutePath()), Qt::ElideMiddle,
                                            kRecentFolderWidth);
        folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = m_menu->addAction(QStringLiteral("&%1 %2  [%3]").arg(i + 1).arg(name, folder));
        item->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        item->setData(path);
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { emit openRequested(path); });
    }
    m_menu->menuAction()->setEnabled(!m_files.isEmpty());
}
