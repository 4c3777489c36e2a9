#pragma once
// MainWindow: the program's main window and command shell - menu bar, tool
// bar, the picture of the drawing in a scroll area, the hidden trace pane and
// the status bar. It is a view of one Document (the drawing, its file, its
// history and its live figures, document/Document.h) and of the user's
// settings it is given (both outlive it); the settings store is only handed
// on to the dialogs that write settings.
//
// The window turns commands and pointer events into the document's
// operations, shows the messages their results carry, and follows the
// document's signals: it rebuilds the picture when the tree data change,
// repaints when the content changes, and retitles when the file or the
// modified state change. It owns the picture (null until the first drawing
// is built: a drawing is shown exactly when the picture exists), the north
// arrow, the edit tools with the line under construction (m_editor) and its handle
// widgets, and the picture's view of the drawing (m_pictureView: zoom and
// picture origin, back at zoom 1.0 whenever the tree data are replaced),
// by which every conversion between metres and pixels goes.
//
// Painting: the picture holds the scene without the overlay (the line under
// construction, the pending segment, the pointer cross). It is repainted only
// when the scene changes - the drawing, the zoom, the colours and styles, the
// grid or north arrow switch - through invalidateScene (paintScene does the
// same and refreshes the overlay too); whoever changes one of those calls it.
// The overlay is painted over the picture by the picture widget, and every
// pointer event, key or command that changes it repaints just the rectangles
// it covers (updateOverlay). Nothing repaints while nothing changes. The
// picture is rebuilt (new size, origin, pixel copies, arrow) only by
// rebuildPicture (zoom, tree data, load).
//
// The class is spread over several files by concern: MainWindow.cpp (building
// the window, texts, painting, following the document), MainWindow_File.cpp
// (the file commands' controller and what it asks of the window),
// MainWindow_View.cpp (picture size and zoom, bitmap export),
// MainWindow_Mouse.cpp (pointer, keys, handles, context menu),
// MainWindow_Edit.cpp (undo, title, the close box) and
// MainWindow_Figures.cpp (live figures, typed points). Parts with state of
// their own are controllers that the window owns and routes to: the file
// commands with the tree data command, the question before changes are
// dropped and the recent files (FileController.h), the zoom levels, keys
// and wheel (ZoomController.h), the report command (ReportController.h),
// the plan at scale and the CAD and GIS
// export (ExportController.h) and the site plan (SitePlanController.h).
//
// Tests drive the window through its public commands, through widgets and
// actions found by object name, and through pointer events on the picture
// widget ("picture"); the few seams below replace what would need a modal
// loop or another program.

#include "document/Document.h"
#include "editing/PointerEditor.h"
#include "geometry/GeometryTypes.h"
#include "geometry/ScreenMapping.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/SceneOverlay.h"

#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QFileDialog;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSettings;
class QWheelEvent;
class QCloseEvent;
class QToolBar;

class FramePanel;
class ReportProcess;
class LineHandle;
class PictureWidget;
class FileController;
class SitePlanController;
class ExportController;
class ReportController;
class ZoomController;
class PointEntry;
class TreeDataDialog;
class CompanyDataDialog;
class DrawingStylesDialog;
class SnapDialog;
class ZoneTiersDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Document& document, AppSettings& settings, QSettings& settingsStore, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs a prepared file dialog and returns the chosen file, or an empty
    // text when it was cancelled. The default runs it modally.
    using FileDialogRunner = std::function<QString(QFileDialog& dialog)>;
    void setFileDialogRunner(FileDialogRunner runner);
    // Shows the written report page. The default shows it in the report
    // window (made on the first report), or offers the desktop's browser
    // when the web engine cannot show it; an empty handler brings the
    // default back.
    using ReportPageHandler = std::function<void(const QString& htmlFile)>;   // ReportController::PageHandler
    void setReportPageHandler(ReportPageHandler handler);
    // The default handler then shows the pages in the report window's own
    // process (the program's way, reportview/ReportProcess.h; process
    // outlives the window) instead of a window of this process, and offers
    // the browser when that process cannot show a page. The process is
    // started in the background a little after a report first becomes
    // possible, so that the first report comes quickly.
    void setReportProcess(ReportProcess* process);
    // The report command's own part (ReportController.h).
    ReportController* reportController() const { return m_report; }
    // Whether the first activation is still to come (it maximises the
    // window). A start with a drawing clears it.
    void setFirstActivationPending(bool pending);
    // Runs once, on the first activation after the maximise (the start
    // shows its splash there); never after a start with a drawing.
    using FirstActivationHandler = std::function<void()>;
    void setFirstActivationHandler(FirstActivationHandler handler);
    // Asks whether the changed drawing is to be saved before it is replaced
    // or the window closes, with text as the question; returns
    // QMessageBox::Save, Discard or Cancel. The default shows a question box.
    using SaveChangesQuestion = std::function<QMessageBox::StandardButton(const QString& text)>;
    void setSaveChangesQuestion(SaveChangesQuestion question);

    // Read-only views of the window's state.
    // The scene without the overlay (also the report's picture when made).
    const QImage& picture() const { return m_picture; }
    // The picture's view of the drawing (zoom, origin): everything the window
    // converts between metres and pixels goes by it (pictureMapping).
    const PictureView& pictureView() const { return m_pictureView; }
    ScreenMapping pictureMapping() const { return screenMappingOf(drawing(), m_pictureView); }
    // The picture as shown and exported: the scene with the overlay.
    QImage shownPicture() const;
    Document& document() const { return m_document; }
    // The drawing's file (empty for a new drawing) and whether it changed
    // since it was last saved or opened: the document's.
    QString fileName() const;
    bool isDrawingModified() const;
    // The recently opened and saved drawings, newest first.
    const QStringList& recentFiles() const;
    const PointerEditor& pointerEditor() const { return m_editor; }
    const PixelPolygon& northArrowPoints() const { return m_northArrowPoints; }
    // The report window of this process; null until the first report has
    // been shown, and always with a report process.
    QMainWindow* reportWindow() const;   // a ReportWindow (ReportView.h)
    // The settings dialogs, made when first asked for (opening one asks)
    // and kept for the run.
    CompanyDataDialog* companyDataDialog();
    DrawingStylesDialog* drawingStylesDialog();
    // Options > the tier limits of AS 4970:2025; the readings follow.
    void editZoneTiers();
    SnapDialog* snapDialog();
    // Trunk, crown, root zone and damage area, as the legend shows them.
    const std::array<QString, 4>& legendTexts() const { return m_legendTexts; }
    // The site plan's commands, its status panel and its layer of the
    // picture (SitePlanController.h).
    SitePlanController* planController() const { return m_plan; }

    // The file commands (FileController.h), routed to it.
    // The start with a drawing named on the command line: loads it when
    // something of that name exists, ignores the name silently otherwise. A
    // file that cannot be loaded is reported once the window shows.
    void loadCommandLineFile(const QString& fileName);
    // Open and Save without their dialogs. Both show failures in a message box.
    bool openDrawing(const QString& fileName);
    bool saveDrawingTo(const QString& fileName);

public slots:
    // The commands of the menus and the tool bar.
    void newDrawing();
    void open();
    // Save and Save As return true when the drawing was written.
    bool save();
    bool saveAs();
    void editTreeData();
    // The settings dialogs: letterhead and logo, colours and drawing styles,
    // point snap. Each is modal; the picture is repainted afterwards.
    void editCompanyData();
    void editDrawingStyles();
    void editSnap();
    // Saves the picture as a bitmap file chosen by the user.
    void exportPicture();
    // The report command, also Ctrl+P.
    void createReport();
    // The plan at scale (to a printer, a PDF or an SVG) and the CAD and GIS
    // export (ExportController.h).
    void makePlan();
    void exportForCadAndGis();
    void setEditMode(EditMode mode);
    void deleteLastDamageArea();
    void deleteAllDamageAreas();
    // The scene changed: repaints the picture now (nothing while there is
    // none), shows it, and enables the report command exactly when a damage
    // area exists.
    void invalidateScene();
    // The full repaint: invalidateScene, and the overlay brought up to date.
    void paintScene();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPictureArea();
    void buildStatusBar();
    void fitStatusPanels();
    void addMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item);
    void localize();

    // The opening rules of the Options menu and of the context menu.
    void updateOptionsMenu();
    void updateDamageMenu();
    // Debug menu: writes the language table's export.
    void exportLanguageTexts();

    // Appends msg as the trace pane's new last line.
    void trace(const QString& msg);
    TraceSink traceSink();

    // True when the picture of tree data `candidate` may be made; otherwise
    // shows the refusal and returns false.
    bool pictureAllowedFor(const TreeDrawing& candidate);
    // Rebuilds the picture at the current zoom with every pixel copy and the
    // north arrow; the caller repaints. Refuses a picture above the size
    // limit (PictureLimit.h) with a message and returns false; nothing
    // changes then.
    bool rebuildPicture();
    // Rebuilds the picture after the tree data changed; a refused picture
    // leaves none.
    void rebuildPictureOrClear();
    // Makes the zoom controller (ZoomController.h) over the picture area.
    void buildZoom();
    // Sets the zoom and rebuilds and repaints the picture; a refused
    // picture keeps the previous zoom and the picture, and gives false.
    bool applyZoom(double factor);
    // The picture panel's place in the scrolled area, pixels, where no zoom
    // about a point has moved it.
    static constexpr int panelOffset = 2;
    // The picture area while no picture exists: the panel fills the scroll
    // area's client size less 16 pixels each way.
    void fitEmptyPictureArea();
    void sizePanelAroundPicture();
    // Drops the picture after a drawing whose picture was refused.
    void clearPicture();
    // Status panel 0, and the picture's accessible name with its scale.
    void showPictureSize();
    void describePicture();
    void placeNorthArrow();
    void showPictureTooLarge(const PictureSize& size);

    // Pointer on the picture (picture pixels).
    void pictureMouseMoved(QPoint pos, bool shift);
    void picturePressed(QPoint pos, Qt::MouseButton button);
    void pictureReleased(QPoint pos, Qt::MouseButton button);
    void pointerLeftPicture();
    // After the view scrolled (the wheel, the scroll bars, a zoom): the
    // picture moved under a pointer that did not, and no pointer event
    // says so. The pointer is judged again where it now lies, or has left
    // the picture.
    void followPointerAfterScroll();
    void showContextMenu(QPoint globalPos);
    void setRootToolEnabled(bool enabled);
    void applyCursor(CursorShape shape);
    // Puts the application pointer back to the default before a dialog opens.
    void resetPointer();
    bool pointerOverPicture() const;
    void showPointerPosition(const PointerEditor::MoveResult& moved);
    // Names the rule that refuses the pointer's or a typed point's position
    // in the status bar; an empty text hides the panel.
    void showRefusal(const QString& reason);

    // Hands the line under construction and the pointer to the picture
    // widget, which repaints where they changed.
    void updateOverlay();
    SceneOverlay currentOverlay() const;

    // Discards the line under construction with its handles.
    void discardLine();
    // Makes the handle widgets match the editor's line handles.
    void syncLineHandles();
    // Moves the handles onto their vertices after the scale changed.
    void placeHandlesOnVertices();
    void handlePressed(int index, bool leftButton);
    void handleMoved(int index, QPoint posInHandle);
    void handleReleased(int index);

    // --- Following the document (MainWindow.cpp) -------------------------------
    void connectDocument();
    // The tree data were replaced: the picture at the drawing's own scale,
    // "Ganzer Bildschirm" checked, the north arrow switch as the drawing has it.
    void treeDataReplaced();
    // The content may have changed: root tool, point entry, title, repaint.
    void drawingContentChanged();

    // --- Undo, title (MainWindow_Edit.cpp) ----------------------------------------
    void buildEditHistory();
    void localizeEditHistory();
    void updateWindowTitle();

    // --- Live figures and typed vertices (MainWindow_Figures.cpp) ----------------
    void buildPointEntry();
    // Shows the document's live figures (after a change of its content).
    void updateLiveFigures();
    // Shows them, with the candidate loss while a damage line would be
    // completed by a press at the pointer.
    void showLiveFigures();
    void updatePointEntry();
    void enterTypedPoint(PointF point);
    // A line an edit tool completed: the document carries it out as one
    // undo step; then beep on a failed cut, drop the handles and show what
    // a trim with the area kept leaves to judge.
    void carryOutLine(const CompletedLine& line);

    // --- The file commands (MainWindow_File.cpp) ----------------------------------
    // Makes the file commands' controller over the File and Edit menus.
    void buildFileCommands();

    QString applicationTitle() const;
    void showError(const QString& message);
    // The drawing, the document's.
    TreeDrawing& drawing() { return m_document.drawing(); }
    const TreeDrawing& drawing() const { return m_document.drawing(); }
    // Sets the picture's view and hands its mapping to the pointer.
    void storePictureView(const PictureView& view);

    // --- The drawing, the settings and the window's state -------------------
    Document& m_document;
    AppSettings& m_settings;
    QSettings& m_settingsStore;

    QImage m_picture;                        // null until the first drawing is built
    int m_arrowSize = 0;                     // north arrow size, pixels
    PixelPolygon m_northArrowPoints;         // the arrow's four points on the picture
    std::array<QString, 4> m_legendTexts;    // trunk, crown, root zone, damage area (without ":")
    bool m_firstActivationPending = true;
    PointerEditor m_editor;                  // edit mode, line under construction, pointer state
    PictureView m_pictureView;               // the picture's zoom and origin
    FileDialogRunner m_runFileDialog;        // the file commands' runner (FileController.h), for every file dialog
    FirstActivationHandler m_onFirstActivation;
    bool m_cursorOverridden = false;         // an application-wide cross or no-entry pointer is set
    bool m_paintingHeld = false;             // a refused picture size is being reported

    // --- Menus ----------------------------------------------------------------
    QMenu* m_fileMenu = nullptr;
    FileController* m_file = nullptr;        // New, Open, Save, Save As, the recent drawings, Exit, the tree data
    QAction* m_printAction = nullptr;        // never shown; Ctrl+P runs it while it is enabled
    QMenu* m_editMenu = nullptr;
    QAction* m_companyDataAction = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QAction* m_stylesAction = nullptr;
    QAction* m_snapAction = nullptr;
    QAction* m_exportPictureAction = nullptr;
    QMenu* m_viewMenu = nullptr;
    ZoomController* m_zoom = nullptr;        // the zoom levels of the View menu, zoom keys and wheel
    QMenu* m_debugMenu = nullptr;
    QAction* m_exportLanguageAction = nullptr;
    QMenu* m_damageMenu = nullptr;           // context menu of the picture
    QAction* m_deleteLastDamageAction = nullptr;
    QAction* m_deleteAllDamageAction = nullptr;
    QAction* m_hardSurfacingAction = nullptr;   // the damage area under the pointer: new hard surfacing
    int m_contextDamageArea = -1;               // that area's index, -1 for none

    // --- Tool bar -------------------------------------------------------------
    QToolBar* m_toolBar = nullptr;
    QActionGroup* m_editModeGroup = nullptr;
    QAction* m_noEditAction = nullptr;
    QAction* m_rootZoneAction = nullptr;
    QAction* m_keepAreaAction = nullptr;     // the root tool's option: a trim keeps the zone's area
    QAction* m_damageAction = nullptr;
    QAction* m_reportAction = nullptr;
    PointEntry* m_pointEntry = nullptr;      // typed vertices: X, Y in metres and OK

    // --- Picture, trace pane, status bar ----------------------------------------
    QScrollArea* m_pictureScrollArea = nullptr;
    QWidget* m_scrollContent = nullptr;      // holds the panel inside the scroll area
    FramePanel* m_picturePanel = nullptr;    // at (2, 2) in the scroll area
    PictureWidget* m_pictureWidget = nullptr; // at (1, 1) in the panel
    std::vector<LineHandle*> m_handleWidgets; // one per entry of the editor's line handles
    QPlainTextEdit* m_traceView = nullptr;   // hidden trace pane
    QLabel* m_pictureSizeLabel = nullptr;
    QLabel* m_pixelPositionLabel = nullptr;
    QLabel* m_metrePositionLabel = nullptr;
    QLabel* m_figuresLabel = nullptr;        // live figures: rootable area, root loss
    QLabel* m_refusalLabel = nullptr;        // why the pointer or a typed point may set no vertex; hidden when empty

    // --- Undo ------------------------------------------------------------------------
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    ExportController* m_export = nullptr;    // the plan at scale and the CAD and GIS export
    bool m_pointerFollowPending = false;     // followPointerAfterScroll is queued
    QString m_figuresText;                   // the live figures of the drawing as it is, as shown
    QString m_figuresWarning;                // why they are impossible (damage areas overlap or reach outside)

    // The settings dialogs, made when first opened (the tree data dialog is
    // made for each showing, on a copy of the drawing).
    DrawingStylesDialog* m_drawingStylesDialog = nullptr;
    SnapDialog* m_snapDialog = nullptr;
    ZoneTiersDialog* m_zoneTiersDialog = nullptr;
    QAction* m_zoneTiersAction = nullptr;
    CompanyDataDialog* m_companyDataDialog = nullptr;
    SitePlanController* m_plan = nullptr;        // the site plan under the drawing
    ReportController* m_report = nullptr;    // the report command, its actions and the report window
};
