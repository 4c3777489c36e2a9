#pragma once
// MainWindow: the program's main window and command shell - menu bar, tool
// bar, the picture of the drawing in a scroll area, the hidden trace pane and
// the status bar.
//
// It works on the one drawing and the user's settings it is given (both
// outlive it); the settings store is only handed on to the dialogs that write
// settings. The window owns the picture `bmp` (null until the first drawing
// is built: a drawing exists exactly when bmp does), the north arrow, the
// line under construction (in `editor`) and its handle widgets.
//
// Painting: every change repaints at once through draw16, and a 100 ms timer
// repaints as well, so the pending segment and the pointer cross follow the
// mouse. The picture is rebuilt (new size, origin, pixel copies, arrow) only
// by rebuildDrawing (new outlines) and resizeScreenData (zoom, report, load).
//
// The class is spread over several files by concern: MainForm.cpp (building
// the window, texts, painting), MainForm_File.cpp (New, Open, Save, tree
// data, start with a file), MainForm_View.cpp (picture size and zoom, bitmap
// export), MainForm_Mouse.cpp (pointer, keys, handles, context menu) and
// MainForm_Report.cpp (the report command).

#include "editing/PointerEditor.h"
#include "geometry/GeometryTypes.h"
#include "geometry/ScreenMapping.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QFileDialog;
class QActionGroup;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSettings;
class QTimer;
class QToolBar;
class FramePanel;
class LineHandle;
class PictureWidget;
class TreeDataDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(TreeDrawing& drawing, AppSettings& settings, QSettings& settingsStore, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- State ---------------------------------------------------------------
    QString lastFilename;                  // file the drawing belongs to; empty for a new drawing
    QImage bmp;                            // the picture; null until the first drawing is built
    int arrowSize = 0;                     // north arrow size, pixels
    PixelPolygon northArrowPoints;          // the arrow's four points on bmp
    std::array<QString, 4> legende;        // trunk, crown, root zone, damage area (without ":")
    bool bFirst = true;                    // the first activation is still to come
    bool reportMode = false;               // the report picture is being made: no overlay
    PointerEditor editor;                 // edit mode, line under construction, pointer state

    // Shows the written report page (openReportInBrowser unless replaced, so that
    // tests need no browser).
    std::function<void(const QString& htmlFile)> showReportPage;
    // Runs a prepared file dialog and returns the chosen file, or an empty
    // text when it was cancelled (execFileDialog unless replaced, so that tests
    // answer without a modal loop).
    std::function<QString(QFileDialog& dialog)> runFileDialog;

    // --- Controls ------------------------------------------------------------
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFilePrint = nullptr;       // never shown; Ctrl+P runs it while it is enabled
    QAction* mnuFileEnd = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditData = nullptr;
    QAction* mnuEditCompany = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuOptionBrushStyles = nullptr;
    QAction* mnuOptionGrid = nullptr;
    QAction* mnuOptionSave = nullptr;
    QMenu* mnuView = nullptr;
    QActionGroup* mnuViewGroup = nullptr;
    QAction* mnuViewHalf = nullptr;
    QAction* mnuView75 = nullptr;
    QAction* mnuViewBest = nullptr;
    QAction* mnuView150 = nullptr;
    QAction* mnuViewDouble = nullptr;
    QAction* mnuView300 = nullptr;
    QAction* mnuViewQuad = nullptr;
    QMenu* mnuDebug = nullptr;
    QAction* mnuDebugExportLNG = nullptr;

    QToolBar* toolBar1 = nullptr;
    QActionGroup* tbModeGroup = nullptr;
    QAction* tbEdit = nullptr;
    QAction* tbRoot = nullptr;
    QAction* tbDamage = nullptr;
    QAction* tbTest = nullptr;
    QLabel* label1 = nullptr;              // hidden, like edX, edY and tbOk: texts only
    QLineEdit* edX = nullptr;
    QLineEdit* edY = nullptr;
    QAction* tbOk = nullptr;

    QScrollArea* scrollBox1 = nullptr;
    FramePanel* panelImage = nullptr;     // at (2, 2) in the scroll area
    PictureWidget* image = nullptr;       // at (1, 1) in the panel
    std::vector<LineHandle*> handleWidgets;  // one per entry of editor.lineHandles
    QPlainTextEdit* memoTrace = nullptr;   // hidden trace pane
    std::array<QLabel*, 4> statusPanels{}; // picture size, pixel, metres, unused

    QMenu* pmDamage = nullptr;             // context menu of the picture
    QAction* mnuDamageDeleteActive = nullptr;
    QAction* mnuDamageDeleteAll = nullptr;

    TreeDataDialog* frmParameter = nullptr; // tree data dialog, created once
    QTimer* timer1 = nullptr;              // 100 ms repaint

    // --- Operations ----------------------------------------------------------
    void localize();
    // Appends msg as the trace pane's new last line.
    void trace(const QString& msg);
    // Repaints the picture (nothing while there is none) and enables the
    // report command exactly when a damage area exists.
    void draw16();
    // New picture at the current Zoom for the current tree data, new outlines
    // (the damage list is emptied), "Ganzer Bildschirm" checked.
    void rebuildDrawing();
    // Rebuilds the picture at the current Zoom with every pixel copy and the
    // north arrow. Refuses a picture above the size limit (PictureLimit.h)
    // with a message and returns false; nothing changes then.
    bool resizeScreenData();

    // The start with a drawing named on the command line: loads it when the
    // file exists, ignores the name silently otherwise.
    void loadCommandLineFile(const QString& fileName);
    // Open and Save without their dialogs. Both show failures in a message box.
    bool openDrawing(const QString& fileName);
    bool saveDrawingTo(const QString& fileName);

    // Commands (menu items and tool buttons).
    void mnuFileClick();            // opening rule of the File menu
    void mnuOptionClick();          // opening rule of the Options menu
    void mnuFileNewClick();
    void mnuFileOpenClick();
    void mnuFileSaveClick();
    void mnuFileEndClick();
    void mnuEditDataClick();
    void mnuOptionSaveClick();
    void mnuDebugExportLNGClick();
    void tbTestClick();             // the report command, also Ctrl+P
    void tbEditClick();
    void tbRootClick();
    void tbDamageClick();
    // A zoom entry: sets Zoom and rebuilds the picture; a refused picture
    // keeps the previous zoom, its entry and the picture.
    void setZoom(QAction* entry, double factor);

    // Pointer on the picture (picture pixels).
    void imageMouseMove(QPoint pos, bool shift);
    void imageMouseDown(QPoint pos, Qt::MouseButton button);
    void imageMouseUp(QPoint pos, Qt::MouseButton button);
    void imageMouseLeave();
    void pmDamagePopup();           // opening rule of the context menu
    void mnuDamageDeleteActiveClick();
    void mnuDamageDeleteAllClick();
    // Discards the line under construction with its handles.
    void cleanUpLineHandles();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPictureArea();
    void buildStatusBar();
    void fitStatusPanels();
    QAction* addZoomEntry(double factor, const char* objectName);
    void addMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item);

    // The picture area while no picture exists: the panel fills the scroll
    // area's client size less 16 pixels each way.
    void formResize();
    void sizePanelAroundPicture();
    // Drops the picture after a drawing whose picture was refused.
    void clearPicture();
    void setStatusPictureSize();
    void buildArrow();
    // Rebuilds the picture after new tree data or a load; a refused picture
    // leaves none.
    void showPictureOrClear();
    void setRootToolEnabled(bool enabled);
    void applyCursor(CursorShape shape);
    // Makes the handle widgets match editor.lineHandles.
    void syncLineHandles();
    void handlePressed(int index, bool leftButton);
    void handleMoved(int index, QPoint posInHandle);
    void handleReleased(int index);
    void showContextMenu(QPoint globalPos);
    QString askSaveFileName();
    static QString execFileDialog(QFileDialog& dialog);
    TraceSink traceSink();
    QString applicationTitle() const;
    void showError(const QString& message);
    // Opens the written report page in the desktop's browser.
    void openReportInBrowser(const QString& htmlFile);
    void showPictureTooLarge(const PictureSize& size);
    // Puts the application pointer back to the default before a dialog opens.
    void resetPointer();
    bool pointerOverPicture() const;
    void showPointerPosition(const PointerEditor::MoveResult& moved);
    // Moves the handles onto their vertices after the scale changed.
    void placeHandlesOnVertices();

    TreeDrawing& m_drawing;
    AppSettings& m_settings;
    QSettings& m_settingsStore;
    QWidget* m_scrollContent = nullptr;   // holds the panel inside the scroll area
    QAction* m_currentZoomEntry = nullptr;
    bool m_cursorOverridden = false;      // an application-wide cross or no-entry pointer is set
    bool m_paintingHeld = false;          // a refused picture size is being reported
};
