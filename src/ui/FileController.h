#pragma once
// FileController: the file commands of the main window - File > New, Open,
// Save, Save As, the recent drawings, Exit - and Edit > "Baumdaten" (the
// tree data dialog).
//
// Contract: it owns these actions (Save and Save As enabled while a drawing
// is shown, the tree data command once a drawing exists), the recent files
// (RecentFilesController.h), the question before a changed drawing is
// dropped (Save, Discard, Cancel; a save that does not happen keeps the
// drawing), the file dialogs with the name they propose, and the messages
// of a drawing named on the command line, kept until the window shows. The
// document does the opening, saving and replacing; what belongs to the
// view it asks of its host: whether a drawing is shown, whether the
// picture of new tree data may be made, the repaint, the end of the line
// under construction, the View menu and the tree data dialog's fit area.
// It emits aboutToAsk before a dialog or message opens, so that the window
// puts its pointer back, and aboutToOpen and opened around a drawing
// loaded from a file.

#include "geometry/GeometryTypes.h"
#include "model/TreeDrawing.h"

#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class Document;
class QAction;
class QFileDialog;
class QMenu;
class QSettings;
class QWidget;
class RecentFilesController;

class FileController : public QObject {
    Q_OBJECT
public:
    struct Host {
        // A drawing is shown (its picture exists).
        std::function<bool()> drawingShown;
        // Whether the picture of candidate may be made; shows the refusal
        // and gives false otherwise.
        std::function<bool(const TreeDrawing& candidate)> pictureAllowedFor;
        // Repaints the picture (after the fit-to-window box of a cancelled
        // dialog took effect, or a refused picture).
        std::function<void()> repaint;
        // Ends the line under construction with its handles.
        std::function<void()> discardLine;
        // A drawing exists: the View menu becomes available.
        std::function<void()> enableViewMenu;
        // The area the tree data dialog's fit-to-window scale is made for.
        std::function<QSize()> fitAreaSize;
        // The trace pane's lines while a file is read (may be empty).
        TraceSink trace;
    };

    // Puts New, Open, Save, Save As, the recent drawings and Exit into
    // fileMenu and the tree data command into editMenu (both empty so far);
    // store keeps the recent drawings; window parents the dialogs and
    // messages, and Exit closes it.
    FileController(Document& document, QSettings& store, QWidget* window, QMenu* fileMenu, QMenu* editMenu,
                   Host host);

    QAction* exitAction() const { return m_exitAction; }
    const QStringList& recentFiles() const;
    void localize();

    // Runs a prepared file dialog and returns the chosen file, or an empty
    // text when it was cancelled. The default runs it modally.
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
    void setFileDialogRunner(FileDialogRunner runner);
    // Runs dialog through that runner (also for the window's other file
    // dialogs).
    QString runFileDialog(QFileDialog& dialog) const { return m_runFileDialog(dialog); }
    // Asks whether the changed drawing is to be saved, with text as the
    // question; returns QMessageBox::Save, Discard or Cancel. The default
    // shows a question box.
    using SaveChangesQuestion = std::function<QMessageBox::StandardButton(const QString& text)>;
    void setSaveChangesQuestion(SaveChangesQuestion question);

    // The commands. Save and Save As return true when the drawing was
    // written.
    void newDrawing();
    void open();
    bool save();
    bool saveAs();
    void editTreeData();
    // Open and Save without their dialogs; failures are shown in a message box.
    bool openDrawing(const QString& fileName);
    bool saveDrawingTo(const QString& fileName);
    // Asks for a file name and saves the drawing there; false when the
    // dialog was cancelled or the save failed.
    bool saveUnderNewName();
    // The question before a changed drawing is dropped (Exit, the close
    // box, New, Open): true when the caller may go on (saved or
    // discarded), false when it was cancelled or the save did not happen.
    bool confirmDropChanges();

    // The start with a drawing named on the command line: loads it when
    // something of that name exists and gives true; ignores the name
    // silently otherwise. A file that cannot be loaded, or loads with a
    // warning, is reported by showPendingMessages once the window shows.
    bool loadCommandLineFile(const QString& fileName);
    void showPendingMessages();

signals:
    void aboutToAsk();
    // Around a drawing loaded from a file: before the document opens it,
    // and once it is the document's drawing.
    void aboutToOpen();
    void opened();

private:
    void openRecentFile(const QString& path);
    bool loadDrawingFile(const QString& fileName, QString* error);
    bool runTreeDataDialog(TreeDrawing& candidate, bool isNew);
    QString askSaveFileName();
    void showError(const QString& message);
    void addMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item);

    Document& m_document;
    QWidget* m_window;
    Host m_host;
    FileDialogRunner m_runFileDialog;
    SaveChangesQuestion m_askSaveChanges;
    RecentFilesController* m_recent = nullptr;
    QString m_startError;     // why the command line's drawing did not load, shown with the window
    QString m_startWarning;   // what is wrong with the command line's drawing, shown with the window
    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_treeDataAction = nullptr;
};
