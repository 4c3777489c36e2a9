// MainWindow: building the window, its texts, the trace pane, painting, and
// following the document.

#include "MainWindow.h"

#include "ApplicationTitle.h"
#include "CompanyDataDialog.h"
#include "DrawingStylesDialog.h"
#include "ExportController.h"
#include "FileController.h"
#include "FramePanel.h"
#include "TreeDataDialog.h"
#include "LineHandle.h"
#include "Mnemonics.h"
#include "SnapDialog.h"
#include "ZoneTiersDialog.h"
#include "PictureWidget.h"
#include "SitePlanController.h"
#include "PointEntry.h"
#include "RecentFilesController.h"
#include "ReportController.h"
#include "ZoomController.h"
#include "ToolIcons.h"

#include "document/Document.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "view/Legend.h"
#include "view/Scene.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// A menu caption from the language table: "&" is shown as such, and the
// shortcut, when there is one, goes into the menu's shortcut column. The
// menus derive their mnemonics from it (Mnemonics.h).
QString menuText(const QString& caption, const QKeySequence& keys = {})
{
    // The caption is escaped before the keys are added. The tab is what makes the menu show the
    // rest of the text in its shortcut column.
    QString text = escapedMnemonicText(caption);
    if (!keys.isEmpty())
        text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    return text;
}

// A tool button's hint with the key that runs its command, as in
// "Schadensfläche bearbeiten (Strg+3)".
QString hintWithKeys(const QString& hint, const QKeySequence& keys)
{
    // NativeText writes the keys as the platform names them, so the hint agrees with the menu's
    // shortcut column.
    return hint + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

const QKeySequence kKeysPrint(Qt::CTRL | Qt::Key_P);
// The edit modes, in the order of their tool buttons.
const QKeySequence kKeysNoEdit(Qt::CTRL | Qt::Key_1);
const QKeySequence kKeysRootZone(Qt::CTRL | Qt::Key_2);
const QKeySequence kKeysDamage(Qt::CTRL | Qt::Key_3);

constexpr int kClientWidth = 832;
constexpr int kClientHeight = 606;
constexpr int kTracePaneHeight = 89;

}  // namespace

MainWindow::MainWindow(Document& document, AppSettings& settings, QSettings& settingsStore, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_settings(settings), m_settingsStore(settingsStore)
{
    setObjectName(QStringLiteral("mainWindow"));
    m_runFileDialog = [this](QFileDialog& dialog) { return m_file->runFileDialog(dialog); };
    ReportController::Host reportHost;
    reportHost.drawingShown = [this] { return !m_picture.isNull() && m_picture.width() > 0 && m_picture.height() > 0; };
    reportHost.saveDrawingAs = [this] { return m_file->saveUnderNewName(); };
    reportHost.planSources = [this] { return &m_plan->sources(); };
    reportHost.shownZoom = [this] { return m_pictureView.zoom; };
    m_report = new ReportController(document, settings, this, std::move(reportHost));
    connect(m_report, &ReportController::aboutToAsk, this, &MainWindow::resetPointer);

    buildMenus();
    buildToolBar();
    buildPictureArea();
    buildStatusBar();
    buildEditHistory();
    m_export = new ExportController(document, settings, m_picture, this, m_fileMenu, m_file->exitAction());
    m_export->setFileDialogRunner([this](QFileDialog& dialog) { return m_runFileDialog(dialog); });
    connect(m_export, &ExportController::aboutToAsk, this, &MainWindow::resetPointer);
    connect(m_export, &ExportController::wrote, this,
            [this](const QString& fileName) { statusBar()->showMessage(QDir::toNativeSeparators(fileName), 5000); });
    buildZoom();
    m_plan = new SitePlanController(document, this, m_viewMenu, statusBar());
    m_plan->setFileDialogRunner([this](QFileDialog& dialog) { return m_runFileDialog(dialog); });
    connect(m_plan, &SitePlanController::sceneChanged, this, &MainWindow::invalidateScene);
    connect(m_file, &FileController::aboutToOpen, m_plan, &SitePlanController::aboutToOpen);
    connect(m_file, &FileController::opened, m_plan, &SitePlanController::drawingOpened);

    m_debugMenu->menuAction()->setVisible(debugMode());
    m_traceView->hide();

    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    localize();
    localizeEditHistory();
    m_file->localize();
    m_export->localize();
    m_zoom->localize();
    m_plan->localize();
    updateWindowTitle();
    fitEmptyPictureArea();

    // The pointer cross and pending segment stay out of sight until the
    // pointer first moves over the picture.
    m_editor.mouseLeave(1 << 20, 1 << 20);

    updateOverlay();
    connectDocument();
}

MainWindow::~MainWindow()
{
    // The document outlives the window; its signals must not reach the
    // window's slots while the widget base class is destroyed.
    m_document.disconnect(this);
    // The undo stack is a sender of its own; disconnecting the document does not cover it.
    m_document.undoStack()->disconnect(this);
    // The override cursor belongs to the application and would outlive the window.
    if (m_cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
}

void MainWindow::setReportPageHandler(ReportPageHandler handler)
{
    m_report->setPageHandler(std::move(handler));
}

void MainWindow::setReportProcess(ReportProcess* process)
{
    m_report->setReportProcess(process);
}

QMainWindow* MainWindow::reportWindow() const
{
    return m_report->reportWindow();
}

void MainWindow::createReport()
{
    m_report->createReport();
}

void MainWindow::makePlan()
{
    m_export->makePlan();
}

void MainWindow::exportForCadAndGis()
{
    m_export->exportForCadAndGis();
}

// While this is set, the next activation of the window maximises it and runs the first activation
// handler, once. See event().
void MainWindow::setFirstActivationPending(bool pending)
{
    m_firstActivationPending = pending;
}

void MainWindow::setFirstActivationHandler(FirstActivationHandler handler)
{
    m_onFirstActivation = std::move(handler);
}

QString MainWindow::applicationTitle() const
{
    return ::applicationTitle();
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    m_fileMenu = bar->addMenu(QString());
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_editMenu = bar->addMenu(QString());
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    // New, Open, Save, Save As, the recent drawings and Exit, and the tree
    // data command first in the Edit menu (FileController.h).
    buildFileCommands();
    // Print is never shown (ReportController.h): Ctrl+P reaches it.
    m_printAction = m_report->printAction();
    m_companyDataAction = m_editMenu->addAction(QString(), this, &MainWindow::editCompanyData);

    m_optionsMenu = bar->addMenu(QString());
    m_optionsMenu->setObjectName(QStringLiteral("optionsMenu"));
    m_stylesAction = m_optionsMenu->addAction(QString(), this, &MainWindow::editDrawingStyles);
    m_snapAction = m_optionsMenu->addAction(QString(), this, &MainWindow::editSnap);
    m_zoneTiersAction = m_optionsMenu->addAction(QString(), this, &MainWindow::editZoneTiers);
    m_exportPictureAction = m_optionsMenu->addAction(QString(), this, &MainWindow::exportPicture);
    m_optionsMenu->addSeparator();
    m_exportPictureAction->setEnabled(false);
    connect(m_optionsMenu, &QMenu::aboutToShow, this, &MainWindow::updateOptionsMenu);

    m_viewMenu = bar->addMenu(QString());
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));
    m_viewMenu->menuAction()->setEnabled(false);

    // Not localised: a tool for the developers only.
    m_debugMenu = bar->addMenu(QStringLiteral("Debug"));
    m_debugMenu->setObjectName(QStringLiteral("debugMenu"));
    m_exportLanguageAction =
        m_debugMenu->addAction(QStringLiteral("Export LNG"), this, &MainWindow::exportLanguageTexts);

    const std::pair<QAction*, const char*> names[] = {
        {m_companyDataAction, "companyDataAction"},
        {m_stylesAction, "stylesAction"},
        {m_snapAction, "snapAction"},
        {m_zoneTiersAction, "zoneTiersAction"},
        {m_exportPictureAction, "exportPictureAction"},
        {m_exportLanguageAction, "exportLanguageAction"},
    };
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));

    addMenuShortcut(kKeysPrint, m_fileMenu, m_printAction);

    // The picture's context menu.
    m_damageMenu = new QMenu(this);
    m_damageMenu->setObjectName(QStringLiteral("damageMenu"));
    m_deleteLastDamageAction = m_damageMenu->addAction(QString(), this, &MainWindow::deleteLastDamageArea);
    m_deleteLastDamageAction->setObjectName(QStringLiteral("deleteLastDamageAction"));
    m_deleteAllDamageAction = m_damageMenu->addAction(QString(), this, &MainWindow::deleteAllDamageAreas);
    m_deleteAllDamageAction->setObjectName(QStringLiteral("deleteAllDamageAction"));
    m_damageMenu->addSeparator();
    m_hardSurfacingAction = m_damageMenu->addAction(QString());
    m_hardSurfacingAction->setObjectName(QStringLiteral("hardSurfacingAction"));
    m_hardSurfacingAction->setCheckable(true);
    connect(m_hardSurfacingAction, &QAction::triggered, this, [this](bool checked) {
        m_document.setDamageKind(m_contextDamageArea, checked ? DamageKind::NewHardSurfacing : DamageKind::Unspecified);
    });
    connect(m_damageMenu, &QMenu::aboutToShow, this, &MainWindow::updateDamageMenu);

    // Alt and a letter open a menu and choose its items; F10 opens the
    // first menu, as on other desktops.
    keepMenuMnemonics(bar);
    keepMenuMnemonics(m_damageMenu);
    auto* openMenuBar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    openMenuBar->setContext(Qt::WindowShortcut);
    connect(openMenuBar, &QShortcut::activated, this, [bar] {
        for (QAction* title : bar->actions())
            if (title->isVisible() && title->isEnabled() && title->menu() != nullptr) {
                bar->setActiveAction(title);
                return;
            }
    });
}

// A shortcut key works like opening the item's menu and choosing the item:
// the menu's opening rule runs first (so Save works right after New, before
// the File menu was ever opened), then the item if it is enabled. The menu
// only shows the keys; the window's shortcut does the work, which also makes
// the hidden Print item reachable.
void MainWindow::addMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item)
{
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, menu, item] {
        // The signal is emitted by hand and no menu opens. The slots connected to it run before
        // emit returns, so isEnabled below already sees the new state.
        emit menu->aboutToShow();
        if (item->isEnabled())
            item->trigger();
    });
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("toolBar"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_editModeGroup = new QActionGroup(this);
    m_editModeGroup->setExclusive(true);
    auto addMode = [this](const QIcon& icon, const char* name, EditMode mode) {
        QAction* action = m_toolBar->addAction(icon, QString());
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        m_editModeGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, mode] { setEditMode(mode); });
        return action;
    };
    m_noEditAction = addMode(editToolIcon(), "noEditAction", EditMode::None);
    m_rootZoneAction = addMode(rootToolIcon(), "rootZoneAction", EditMode::RootZone);
    // The root tool's option, beside it: a trim keeps the zone's area, as
    // BS 5837 allows where a wall or a road stops the roots.
    m_keepAreaAction = m_toolBar->addAction(keepAreaToolIcon(), QString());
    m_keepAreaAction->setObjectName(QStringLiteral("keepAreaAction"));
    m_keepAreaAction->setCheckable(true);
    connect(m_keepAreaAction, &QAction::toggled, this, [this](bool on) { m_editor.keepAreaOnTrim = on; });
    m_optionsMenu->addAction(m_keepAreaAction);
    m_damageAction = addMode(damageToolIcon(), "damageAction", EditMode::Damage);
    m_noEditAction->setShortcut(kKeysNoEdit);
    m_rootZoneAction->setShortcut(kKeysRootZone);
    m_damageAction->setShortcut(kKeysDamage);
    for (QAction* mode : {m_noEditAction, m_rootZoneAction, m_damageAction})
        mode->setShortcutContext(Qt::WindowShortcut);
    m_noEditAction->setChecked(true);
    m_toolBar->addSeparator();
    m_reportAction = m_report->reportAction();
    m_toolBar->addAction(m_reportAction);
    // The report's key is the hidden Print item's Ctrl+P (addMenuShortcut);
    // the button only names it in its hint.

    buildPointEntry();
}

void MainWindow::buildPictureArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pictureScrollArea = new QScrollArea(central);
    m_pictureScrollArea->setObjectName(QStringLiteral("pictureScrollArea"));
    m_pictureScrollArea->setWidgetResizable(false);
    m_pictureScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollContent = new QWidget;
    m_picturePanel = new FramePanel(m_scrollContent);
    m_picturePanel->setObjectName(QStringLiteral("picturePanel"));
    m_picturePanel->move(panelOffset, panelOffset);
    m_pictureWidget = new PictureWidget(m_picture, m_picturePanel);
    m_pictureWidget->setObjectName(QStringLiteral("picture"));
    m_pictureWidget->move(FramePanel::borderWidth, FramePanel::borderWidth);
    m_pictureWidget->hide();
    m_pictureScrollArea->setWidget(m_scrollContent);
    m_pictureScrollArea->viewport()->installEventFilter(this);
    // Once a scroll has settled (a zoom sets both bars), the pointer is
    // judged again where the picture now lies under it.
    for (QScrollBar* bar : {m_pictureScrollArea->horizontalScrollBar(), m_pictureScrollArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (std::exchange(m_pointerFollowPending, true))
                return;
            QTimer::singleShot(0, this, &MainWindow::followPointerAfterScroll);
        });
    layout->addWidget(m_pictureScrollArea, 1);

    connect(m_pictureWidget, &PictureWidget::mouseMoved, this,
            [this](QPoint pos, Qt::KeyboardModifiers modifiers) {
                pictureMouseMoved(pos, modifiers.testFlag(Qt::ShiftModifier));
            });
    connect(m_pictureWidget, &PictureWidget::mousePressed, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { picturePressed(pos, button); });
    connect(m_pictureWidget, &PictureWidget::mouseReleased, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { pictureReleased(pos, button); });
    connect(m_pictureWidget, &PictureWidget::mouseLeft, this, &MainWindow::pointerLeftPicture);
    connect(m_pictureWidget, &PictureWidget::contextMenuRequested, this, &MainWindow::showContextMenu);

    m_traceView = new QPlainTextEdit(central);
    m_traceView->setObjectName(QStringLiteral("traceView"));
    m_traceView->setReadOnly(true);
    m_traceView->setFixedHeight(kTracePaneHeight);
    m_traceView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_traceView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_traceView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Its fixed-pitch font is looked up when the pane is first shown, not at
    // the start (it is never shown in normal use).
    m_traceView->installEventFilter(this);
    layout->addWidget(m_traceView);

    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    // A stretch of 0 leaves a panel at its own width; the figures panel, with 1, takes what is
    // left of the bar.
    auto addPanel = [this](const char* name, int stretch) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QLatin1String(name));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel, stretch);
        return panel;
    };
    m_pictureSizeLabel = addPanel("pictureSizeLabel", 0);
    m_pixelPositionLabel = addPanel("pixelPositionLabel", 0);
    m_metrePositionLabel = addPanel("metrePositionLabel", 0);
    m_figuresLabel = addPanel("liveFiguresLabel", 1);
    m_refusalLabel = addPanel("refusalLabel", 0);
    // Takes up no room until there is something to show in it.
    m_refusalLabel->hide();
    m_pixelPositionLabel->setText(QStringLiteral("x: 0 y: 0"));
    m_metrePositionLabel->setText(QStringLiteral("x: 0 m y: 0 m"));
}

// The first three panels are 100, 100 and 120 pixels wide, or as wide as
// their longest text in the window's font, so that no figure is cut off.
void MainWindow::fitStatusPanels()
{
    const QString widest[3] = {
        getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0")) +
            QStringLiteral(" 32767 x 32767"),
        QStringLiteral("x: 32767 y: 32767"),
        QStringLiteral("x: -888,88 m y: -888,88 m"),
    };
    static constexpr int designed[3] = {100, 100, 120};
    QLabel* const panels[3] = {m_pictureSizeLabel, m_pixelPositionLabel, m_metrePositionLabel};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* panel = panels[i];
        const int frame = 2 * panel->frameWidth() + panel->margin() * 2 + 8;
        panel->setFixedWidth(std::max(designed[i], panel->fontMetrics().horizontalAdvance(widest[i]) + frame));
    }
}

void MainWindow::localize()
{
    auto text = [](const char* key) {
        return getLngText(QLatin1String(key));
    };
    m_pictureSizeLabel->setText(text("MAINFORM_STATUSBAR_ITEM0"));

    // Tool buttons: the hint names the button for assistive tools too, the
    // tool tip adds the key.
    struct Tool {
        QAction* action;
        const char* hintKey;
        const char* descriptionKey;
        QKeySequence keys;
    };
    const Tool tools[] = {
        {m_noEditAction, "MAINFORM_TBEDIT_HNT", "MAINFORM_TBEDIT_DSC", kKeysNoEdit},
        {m_rootZoneAction, "MAINFORM_TBROOT_HNT", "MAINFORM_TBROOT_DSC", kKeysRootZone},
        {m_damageAction, "MAINFORM_TBDAMAGE_HNT", "MAINFORM_TBDAMAGE_DSC", kKeysDamage},
        {m_reportAction, "MAINFORM_TBTEST_HNT", "MAINFORM_TBTEST_DSC", kKeysPrint},
    };
    const QString keepArea = text("MAINFORM_TBKEEPAREA_HNT");
    m_keepAreaAction->setText(menuText(keepArea));
    m_keepAreaAction->setToolTip(keepArea);
    if (QWidget* button = m_toolBar->widgetForAction(m_keepAreaAction)) {
        button->setAccessibleName(keepArea);
        button->setAccessibleDescription(text("MAINFORM_TBKEEPAREA_DSC"));
    }
    for (const Tool& tool : tools) {
        const QString hint = text(tool.hintKey);
        tool.action->setText(escapedMnemonicText(hint));
        tool.action->setToolTip(hintWithKeys(hint, tool.keys));
        if (QWidget* button = m_toolBar->widgetForAction(tool.action)) {
            button->setAccessibleName(hint);
            button->setAccessibleDescription(text(tool.descriptionKey));
        }
    }

    // The panels' shown texts are their accessible names, so that assistive
    // tools read the figures and hear them change; the description says
    // what a panel shows.
    m_pictureSizeLabel->setAccessibleDescription(text("MAINFORM_STATUSBAR_DSC0"));
    m_pixelPositionLabel->setAccessibleDescription(
        text("MAINFORM_STATUSBAR_DSC1"));
    m_metrePositionLabel->setAccessibleDescription(
        text("MAINFORM_STATUSBAR_DSC2"));
    describePicture();

    m_fileMenu->setTitle(menuText(text("MAINFORM_MNUFILE_CAP")));
    m_printAction->setText(menuText(text("MAINFORM_MNUFILEPRINT_CAP"), kKeysPrint));
    m_editMenu->setTitle(menuText(text("MAINFORM_MNUEDIT_CAP")));
    m_companyDataAction->setText(menuText(text("MAINFORM_MNUEDITCOMPANY_CAP")));
    m_optionsMenu->setTitle(menuText(text("MAINFORM_MNUOPTION_CAP")));
    m_stylesAction->setText(
        menuText(text("MAINFORM_MNUOPTIONBRUSHSTYLES_CAP")));
    m_snapAction->setText(menuText(text("MAINFORM_MNUOPTIONGRID_CAP")));
    m_zoneTiersAction->setText(menuText(text("MAINFORM_MNUOPTIONZONETIERS_CAP")));
    m_exportPictureAction->setText(menuText(text("MAINFORM_MNUOPTIONSAVE_CAP")));
    m_viewMenu->setTitle(menuText(text("MAINFORM_MNUVIEW_CAP")));
    m_deleteLastDamageAction->setText(
        menuText(text("MAINFORM_MNUDAMAGEDELETEACTIVE_CAP")));
    m_deleteAllDamageAction->setText(menuText(text("MAINFORM_MNUDAMAGEDELETEALL_CAP")));
    m_hardSurfacingAction->setText(
        menuText(text("MAINFORM_MNUDAMAGEHARDSURFACING_CAP")));

    // After the menu titles, whose letters the entry's caption leaves alone.
    m_pointEntry->localize(menuMnemonics(menuBar()));

    m_legendTexts = legendCaptions();

    fitStatusPanels();
}

// From here on the window follows the document: commands change the document, and its signals
// bring the picture, the figures and the title up to date. The title depends on both the file name
// and the modified state, so both signals lead to it.
void MainWindow::connectDocument()
{
    connect(&m_document, &Document::contentRestored, this, &MainWindow::discardLine);
    connect(&m_document, &Document::treeDataChanged, this, &MainWindow::treeDataReplaced);
    connect(&m_document, &Document::contentChanged, this, &MainWindow::drawingContentChanged);
    connect(&m_document, &Document::figuresChanged, this, &MainWindow::updateLiveFigures);
    connect(&m_document, &Document::fileNameChanged, this, &MainWindow::updateWindowTitle);
    connect(&m_document, &Document::modifiedChanged, this, &MainWindow::updateWindowTitle);
}

void MainWindow::treeDataReplaced()
{
    // The drawing's own value, which a loaded drawing brings along.
    m_settings.showNorthArrow = drawing().showNorthArrow;
    // A drawing with new tree data is shown at its own scale.
    storePictureView(PictureView{1.0, m_pictureView.originX, m_pictureView.originY});
    m_zoom->resetToFit();
    rebuildPictureOrClear();
}

// The picture keeps its size here, so repainting is enough. The tool and the point entry are
// brought up to date first. An activeDamage of -1 enables the root tool.
void MainWindow::drawingContentChanged()
{
    // A root zone cannot be edited once damage areas depend on it.
    setRootToolEnabled(drawing().activeDamage == -1);
    updatePointEntry();
    updateWindowTitle();
    paintScene();
}

QString MainWindow::fileName() const
{
    return m_document.fileName();
}

bool MainWindow::isDrawingModified() const
{
    return m_document.isModified();
}

// Lines are added also while the pane is hidden, so they are there when it is shown.
void MainWindow::trace(const QString& msg)
{
    m_traceView->appendPlainText(msg);
}

// The returned function holds a pointer to this window and must not be called after the window is
// gone.
TraceSink MainWindow::traceSink()
{
    return [this](const std::string& line) { trace(QString::fromStdString(line)); };
}

void MainWindow::invalidateScene()
{
    if (m_picture.isNull() || m_pictureWidget->isHidden() || m_paintingHeld)
        return;
    SceneInput input;
    input.drawing = &drawing();
    input.settings = &m_settings;
    input.view = pictureView();
    input.northArrowPoints = m_northArrowPoints;
    input.legend = m_legendTexts;
    // With a site plan the picture starts as the plan's background and is
    // painted over; a background made for this picture alone (the plan
    // scaled at a zoom) is painted in place without a copy.
    QImage background = m_plan->backgroundFor(m_picture.size(), pictureMapping(), m_settings.canvasColor);
    if (!background.isNull()) {
        m_picture = std::move(background);
        input.backgroundInPicture = true;
    }

    const bool reportAvailable = renderStaticScene(m_picture, input);
    m_pictureWidget->update();
    m_report->setAvailable(reportAvailable);
}

CompanyDataDialog* MainWindow::companyDataDialog()
{
    if (!m_companyDataDialog) {
        m_companyDataDialog = new CompanyDataDialog(m_settings, m_settingsStore, this);
        m_report->setStoredLogoChecked();
    }
    return m_companyDataDialog;
}

DrawingStylesDialog* MainWindow::drawingStylesDialog()
{
    if (!m_drawingStylesDialog) {
        m_drawingStylesDialog = new DrawingStylesDialog(m_settings, drawing(), m_settingsStore, this);
        // Connected once, when the dialog is made. A change of style reaches the picture while the
        // dialog is still open, since exec goes on delivering events.
        connect(m_drawingStylesDialog, &DrawingStylesDialog::settingsChanged, this, &MainWindow::invalidateScene);
    }
    return m_drawingStylesDialog;
}

SnapDialog* MainWindow::snapDialog()
{
    if (!m_snapDialog)
        m_snapDialog = new SnapDialog(m_settings, m_settingsStore, this);
    return m_snapDialog;
}

void MainWindow::editCompanyData()
{
    resetPointer();
    companyDataDialog()->exec();
}

void MainWindow::editDrawingStyles()
{
    resetPointer();
    // Read before the dialog opens, because the dialog works on the drawing itself and may have
    // changed the value by the time exec returns.
    const bool northArrowShown = drawing().showNorthArrow;
    drawingStylesDialog()->exec();
    // The north arrow switch is also the drawing's own value, which its file
    // stores: a change to be saved.
    if (drawing().showNorthArrow != northArrowShown && !m_picture.isNull())
        m_document.markModifiedWithoutStep();
}

void MainWindow::editZoneTiers()
{
    resetPointer();
    if (!m_zoneTiersDialog)
        m_zoneTiersDialog = new ZoneTiersDialog(m_settings, m_settingsStore, this);
    m_zoneTiersDialog->fillFields();
    if (m_zoneTiersDialog->exec() == QDialog::Accepted)
        updateLiveFigures();
}

void MainWindow::editSnap()
{
    // The dialog takes over the pointer, so the editing cursor has to be gone before it opens.
    resetPointer();
    snapDialog()->exec();
    // The snap raster shown near the pointer follows the switch.
    updateOverlay();
}

// The static scene comes first and the overlay on top. Call this when the drawing has changed, and
// updateOverlay alone when only the pointer or the handles have.
void MainWindow::paintScene()
{
    invalidateScene();
    updateOverlay();
}

SceneOverlay MainWindow::currentOverlay() const
{
    SceneOverlay overlay;
    overlay.handleCentres = m_editor.handleCentres();
    overlay.lastMousePoint = m_editor.lastMousePoint;
    overlay.lastMouseValid = m_editor.lastMouseValid;
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    overlay.screenWidth = screenSize.width();
    overlay.screenHeight = screenSize.height();
    if (pointerOverPicture())
        overlay.snapPoints = snapRasterNear(drawing(), pictureMapping(), m_settings, m_editor.lastMousePoint);
    return overlay;
}

void MainWindow::updateOverlay()
{
    m_pictureWidget->setOverlay(currentOverlay());
}

QImage MainWindow::shownPicture() const
{
    return m_pictureWidget->composedPicture();
}

// Stricter than Save: the picture must also be visible, not just exist.
void MainWindow::updateOptionsMenu()
{
    m_exportPictureAction->setEnabled(!m_picture.isNull() && !m_pictureWidget->isHidden());
}

void MainWindow::exportLanguageTexts()
{
    QString error;
    // A successful export ends without a message.
    if (!exportLanguageTable(defaultExportPath(), &error))
        showError(error);
}

// The editing cursor is removed first, as it would otherwise stay over the message box. The call
// returns only when the user has closed the box.
void MainWindow::showError(const QString& message)
{
    resetPointer();
    QMessageBox::critical(this, applicationTitle(), message);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitEmptyPictureArea();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_traceView && event->type() == QEvent::Show) {
        m_traceView->removeEventFilter(this);
        m_traceView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    if (watched == m_pictureScrollArea->viewport() && event->type() == QEvent::Resize)
        fitEmptyPictureArea();
    if (watched == m_pictureScrollArea->viewport() && event->type() == QEvent::Wheel
        && m_zoom->wheel(static_cast<QWheelEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Acts on gaining and losing activation and passes every event on to the base class, whose result
// is returned.
bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (m_firstActivationPending) {
            // Cleared before anything else is done: maximising or the handler may activate the
            // window again, and that must not start this a second time.
            m_firstActivationPending = false;
            // The flag is added to the present state, so other state flags stay as they are.
            setWindowState(windowState() | Qt::WindowMaximized);
            // The handler is optional; without one the window is only maximised.
            if (m_onFirstActivation)
                m_onFirstActivation();
        }
        break;
    case QEvent::WindowDeactivate:
        // A dialog or another program has the keyboard: no editing pointer
        // over it.
        resetPointer();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}
