#pragma once
// RecentFilesController: the File menu's "Zuletzt geöffnet" submenu.
//
// Contract: it owns the list of the recently opened and saved drawings
// (newest first, at most five; model/RecentFiles.h), keeps it in the
// settings store on every change and shows it as numbered entries ("&1
// name  [folder]", the folder shortened in the middle, the full path as
// tool tip); the submenu is disabled while the list is empty. Choosing an
// entry emits openRequested; the window opens the drawing and calls
// forget when it is gone.

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QSettings;
class QWidget;

class RecentFilesController : public QObject {
    Q_OBJECT
public:
    // Reads the stored list and puts the submenu into fileMenu before
    // `before`, with a separator; window parents the submenu.
    RecentFilesController(QSettings& store, QWidget* window, QMenu* fileMenu, QAction* before);

    const QStringList& files() const { return m_files; }
    // A drawing was opened or saved as path: it comes first.
    void remember(const QString& path);
    // A drawing that is gone leaves the list.
    void forget(const QString& path);
    void localize();

signals:
    void openRequested(const QString& path);

private:
    void store();
    void updateMenu();

    QSettings& m_store;
    QMenu* m_menu = nullptr;
    QStringList m_files;   // newest first, at most five
};
