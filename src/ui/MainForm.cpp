// MainWindow: building the window, its texts, the trace pane and painting.

#include "MainForm.h"

#include "FramePanel.h"
#include "FrmParameter.h"
#include "LineHandle.h"
#include "PictureWidget.h"
#include "ToolIcons.h"

#include "lng/Lng.h"
#include "view/Scene.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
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
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A menu caption from the language table: "&" is shown as such, and the
// shortcut, when there is one, goes into the menu's shortcut column.
QString menuText(const QString& caption, const QKeySequence& keys = {})
{
    QString text = caption;
    // Qt takes a single "&" in a menu text as the mark of a mnemonic key and hides it, so "A & B"
    // has to become "A && B".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!keys.isEmpty())
        text += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    return text;
}

const QKeySequence kKeysNew(Qt::CTRL | Qt::Key_N);
const QKeySequence kKeysOpen(Qt::CTRL | Qt::Key_O);
const QKeySequence kKeysSave(Qt::CTRL | Qt::Key_S);
const QKeySequence kKeysPrint(Qt::CTRL | Qt::Key_P);
const QKeySequence kKeysEditData(Qt::CTRL | Qt::Key_E);

// Size of the window before the first activation maximises it, and so also the size it has to
// return to from there.
constexpr int kClientWidth = 832;
constexpr int kClientHeight = 606;
constexpr int kTracePaneHeight = 89;
constexpr int kRepaintIntervalMs = 100;

}  // namespace

// The order matters: the build functions create the controls, localize() then writes texts into
// them, and formResize() needs the scroll area and panel. The timer comes last, so that no repaint
// can meet a half-built window.
MainWindow::MainWindow(TreeDrawing& drawing, AppSettings& settings, QSettings& settingsStore, QWidget* parent)
    : QMainWindow(parent), m_drawing(drawing), m_settings(settings), m_settingsStore(settingsStore)
{
    setObjectName(QStringLiteral("mainForm"));
    showReportPage = [this](const QString& htmlFile) { openReportInBrowser(htmlFile); };
    runFileDialog = &MainWindow::execFileDialog;

    buildMenus();
    buildToolBar();
    buildPictureArea();
    buildStatusBar();

    mnuDebug->menuAction()->setVisible(debugMode());
    memoTrace->hide();
    bFirst = true;

    setWindowTitle(applicationTitle());
    setWindowIcon(damageToolIcon());
    resize(kClientWidth, kClientHeight);
    // Runs after resize(), because rect() must already have the final size. With an available area
    // of 1920 x 1040 at (0, 0) the centres are (959, 519) and (415, 302), which puts the window at
    // (544, 217). Without a screen the position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    localize();
    formResize();

    // The pointer cross and pending segment stay out of sight until the
    // pointer first moves over the picture.
    editor.mouseLeave(1 << 20, 1 << 20);

    // The window is the dialog's parent and deletes it. The dialog keeps a reference to the same
    // drawing the window works on, so both see each other's changes.
    frmParameter = new TreeDataDialog(drawing, this);

    timer1 = new QTimer(this);
    timer1->setInterval(kRepaintIntervalMs);
    connect(timer1, &QTimer::timeout, this, &MainWindow::draw16);
    // The timer may run before there is a drawing, since draw16() returns at once while bmp is
    // null.
    timer1->start();
}

MainWindow::~MainWindow()
{
    // The override pointer belongs to the application and would outlast the window. Each restore
    // takes one entry off Qt's stack, so it is done only when this window has an entry there.
    if (m_cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
}

QString MainWindow::applicationTitle() const
{
    const QString title = QStringLiteral("Tannwell - Quercula");
    const QString version = QCoreApplication::applicationVersion();
    // Without a version the bare title is returned, so no blank is left at its end; with version
    // "2.1" the title ends in " 2.1".
    return version.isEmpty() ? title : title + QLatin1Char(' ') + version;
}

// Creates the menus with empty captions, which localize() fills in later. Items that need a
// drawing start disabled; the opening rules, draw16() or the commands enable them.
void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = mnuFile->addAction(QString(), this, &MainWindow::mnuFileNewClick);
    mnuFileOpen = mnuFile->addAction(QString(), this, &MainWindow::mnuFileOpenClick);
    mnuFileSave = mnuFile->addAction(QString(), this, &MainWindow::mnuFileSaveClick);
    mnuFileSave->setEnabled(false);
    mnuFile->addSeparator();
    // Print is never shown: it lives outside the menu (a hidden QAction
    // could not be enabled) and is reached by Ctrl+P only.
    mnuFilePrint = new QAction(this);
    // Print shares the tool button's handler, and draw16() switches both on and off together, so
    // the key and the button cannot differ in what they do or when they work.
    connect(mnuFilePrint, &QAction::triggered, this, &MainWindow::tbTestClick);
    mnuFilePrint->setEnabled(false);
    mnuFileEnd = mnuFile->addAction(QString(), this, &MainWindow::mnuFileEndClick);
    // aboutToShow comes before the menu appears, so the state of Save is worked out afresh at each
    // opening and need not be updated whenever bmp changes.
    connect(mnuFile, &QMenu::aboutToShow, this, &MainWindow::mnuFileClick);

    mnuEdit = bar->addMenu(QString());
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditData = mnuEdit->addAction(QString(), this, &MainWindow::mnuEditDataClick);
    mnuEditData->setEnabled(false);
    // The company dialog comes with a later version; the item is shown but
    // cannot be chosen yet.
    mnuEditCompany = mnuEdit->addAction(QString());
    mnuEditCompany->setEnabled(false);

    mnuOption = bar->addMenu(QString());
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    // The colours and snap dialogs come with a later version as well.
    mnuOptionBrushStyles = mnuOption->addAction(QString());
    mnuOptionBrushStyles->setEnabled(false);
    mnuOptionGrid = mnuOption->addAction(QString());
    mnuOptionGrid->setEnabled(false);
    mnuOptionSave = mnuOption->addAction(QString(), this, &MainWindow::mnuOptionSaveClick);
    mnuOptionSave->setEnabled(false);
    connect(mnuOption, &QMenu::aboutToShow, this, &MainWindow::mnuOptionClick);

    mnuView = bar->addMenu(QString());
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->menuAction()->setEnabled(false);
    mnuViewGroup = new QActionGroup(this);
    // Exclusive means that choosing one entry unchecks the previous one without further code.
    mnuViewGroup->setExclusive(true);
    mnuViewHalf = addZoomEntry(0.5, "mnuViewHalf");
    mnuView75 = addZoomEntry(0.75, "mnuView75");
    mnuViewBest = addZoomEntry(1.0, "mnuViewBest");
    mnuView150 = addZoomEntry(1.5, "mnuView150");
    mnuViewDouble = addZoomEntry(2.0, "mnuViewDouble");
    mnuView300 = addZoomEntry(3.0, "mnuView300");
    mnuViewQuad = addZoomEntry(4.0, "mnuViewQuad");
    // setChecked() does not emit triggered, so setZoom() is not run here, at a time when there is
    // no picture to rebuild.
    mnuViewBest->setChecked(true);
    // Qt has already moved the check mark when setZoom() is called, so the entry in force is kept
    // here to return to if the new picture is refused.
    m_currentZoomEntry = mnuViewBest;

    // Not localised: a tool for the developers only.
    mnuDebug = bar->addMenu(QStringLiteral("Debug"));
    mnuDebug->setObjectName(QStringLiteral("mnuDebug"));
    mnuDebugExportLNG = mnuDebug->addAction(QStringLiteral("Export LNG"), this, &MainWindow::mnuDebugExportLNGClick);

    // Gives the items the names of their members, so that they can be found with findChild(). The
    // zoom entries and the context menu's items get theirs where they are created.
    const std::pair<QAction*, const char*> names[] = {
        {mnuFileNew, "mnuFileNew"}, {mnuFileOpen, "mnuFileOpen"}, {mnuFileSave, "mnuFileSave"},
        {mnuFilePrint, "mnuFilePrint"}, {mnuFileEnd, "mnuFileEnd"}, {mnuEditData, "mnuEditData"},
        {mnuEditCompany, "mnuEditCompany"}, {mnuOptionBrushStyles, "mnuOptionBrushStyles"},
        {mnuOptionGrid, "mnuOptionGrid"}, {mnuOptionSave, "mnuOptionSave"},
        {mnuDebugExportLNG, "mnuDebugExportLNG"},
    };
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));

    // These calls must follow the creation of the menus and items, because addMenuShortcut()
    // copies the pointers as they are at that moment.
    addMenuShortcut(kKeysNew, mnuFile, mnuFileNew);
    addMenuShortcut(kKeysOpen, mnuFile, mnuFileOpen);
    addMenuShortcut(kKeysSave, mnuFile, mnuFileSave);
    addMenuShortcut(kKeysPrint, mnuFile, mnuFilePrint);
    addMenuShortcut(kKeysEditData, mnuEdit, mnuEditData);

    // The picture's context menu.
    pmDamage = new QMenu(this);
    pmDamage->setObjectName(QStringLiteral("pmDamage"));
    mnuDamageDeleteActive = pmDamage->addAction(QString(), this, &MainWindow::mnuDamageDeleteActiveClick);
    mnuDamageDeleteActive->setObjectName(QStringLiteral("mnuDamageDeleteActive"));
    mnuDamageDeleteAll = pmDamage->addAction(QString(), this, &MainWindow::mnuDamageDeleteAllClick);
    mnuDamageDeleteAll->setObjectName(QStringLiteral("mnuDamageDeleteAll"));
    // Like the File and Options menus, the context menu has a rule that runs just before it opens.
    connect(pmDamage, &QMenu::aboutToShow, this, &MainWindow::pmDamagePopup);
}

// Needs mnuView and mnuViewGroup to exist. The entry and its factor are copied into the handler,
// so the factor is stored nowhere else and a new zoom step takes one more call plus its caption in
// localize().
QAction* MainWindow::addZoomEntry(double factor, const char* objectName)
{
    QAction* entry = mnuView->addAction(QString());
    entry->setObjectName(QLatin1String(objectName));
    entry->setCheckable(true);
    mnuViewGroup->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, entry, factor] { setZoom(entry, factor); });
    return entry;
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
        // The Edit menu has no opening rule, so for its items the enabled state stands as the
        // commands left it. A new menu with a rule and shortcuts needs a branch here, or its keys
        // would act on an outdated state.
        if (menu == mnuFile)
            mnuFileClick();
        else if (menu == mnuOption)
            mnuOptionClick();
        // Checked only after the rule above, which may just have changed it. For Ctrl+P
        // mnuFileClick() changes nothing, so there the state from the last draw16() decides.
        if (item->isEnabled())
            item->trigger();
    });
}

void MainWindow::buildToolBar()
{
    toolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    toolBar1->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1->setMovable(false);
    toolBar1->setFloatable(false);
    toolBar1->setIconSize(QSize(20, 20));
    toolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar1->toggleViewAction()->setVisible(false);
    // QMainWindow's own context menu lists the tool bars and would let the user hide this one. The
    // picture is not affected, as it asks for its menu through a signal of its own.
    setContextMenuPolicy(Qt::NoContextMenu);

    tbModeGroup = new QActionGroup(this);
    tbModeGroup->setExclusive(true);
    // Adds one edit mode as a checkable button of the exclusive group, so exactly one mode looks
    // pressed at a time. The handler is passed as a member function pointer and hears of clicks,
    // not of setChecked().
    auto addMode = [this](const QIcon& icon, const char* name, void (MainWindow::*click)()) {
        QAction* action = toolBar1->addAction(icon, QString());
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        tbModeGroup->addAction(action);
        connect(action, &QAction::triggered, this, click);
        return action;
    };
    tbEdit = addMode(editToolIcon(), "tbEdit", &MainWindow::tbEditClick);
    tbRoot = addMode(rootToolIcon(), "tbRoot", &MainWindow::tbRootClick);
    tbDamage = addMode(damageToolIcon(), "tbDamage", &MainWindow::tbDamageClick);
    tbEdit->setChecked(true);
    toolBar1->addSeparator();
    // Stays outside the mode group because it is a command, not a state: a click must not release
    // the current mode's button. It is disabled until draw16() reports that a report can be made.
    tbTest = toolBar1->addAction(reportToolIcon(), QString(), this, &MainWindow::tbTestClick);
    tbTest->setObjectName(QStringLiteral("tbTest"));
    tbTest->setEnabled(false);

    // The fixed-point entry of an earlier design: never shown, without
    // behaviour; only their texts are kept up to date.
    label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    edX = new QLineEdit(this);
    edX->setObjectName(QStringLiteral("edX"));
    edX->setEnabled(false);
    edY = new QLineEdit(this);
    edY->setObjectName(QStringLiteral("edY"));
    edY->setEnabled(false);
    // In a tool bar the visibility of an added widget follows the action that addWidget() returns,
    // so that action is hidden; hiding the widget itself would not last. The casts give the list
    // one common element type.
    for (QWidget* hidden : {static_cast<QWidget*>(label1), static_cast<QWidget*>(edX), static_cast<QWidget*>(edY)})
        toolBar1->addWidget(hidden)->setVisible(false);
    tbOk = toolBar1->addAction(pointToolIcon(), QString());
    tbOk->setObjectName(QStringLiteral("tbOk"));
    tbOk->setEnabled(false);
    tbOk->setVisible(false);
}

// Nests the widgets as scroll area, content, frame panel and picture, with the trace pane below.
// The picture reports pointer events as signals, which are passed on here to the window's image
// methods.
void MainWindow::buildPictureArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    scrollBox1 = new QScrollArea(central);
    scrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps the size the window gives it, so a picture larger than the viewport gets
    // scroll bars instead of being squeezed into it.
    scrollBox1->setWidgetResizable(false);
    scrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because setWidget() below hands it over to the scroll area, which
    // then owns it.
    m_scrollContent = new QWidget;
    panelImage = new FramePanel(m_scrollContent);
    panelImage->move(2, 2);
    image = new PictureWidget(bmp, panelImage);
    image->move(FramePanel::borderWidth, FramePanel::borderWidth);
    // Being hidden is a state that other code reads: draw16() paints nothing and mnuOptionClick()
    // keeps its item disabled while the picture is hidden.
    image->hide();
    scrollBox1->setWidget(m_scrollContent);
    // The viewport can change size while the window does not, for example when a scroll bar
    // appears or the trace pane is shown. The filter catches those cases, which resizeEvent()
    // would miss.
    scrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(scrollBox1, 1);

    connect(image, &PictureWidget::mouseMoved, this,
            [this](QPoint pos, Qt::KeyboardModifiers modifiers) {
                // Of the modifier keys only Shift matters for a move; the press and release
                // handlers below drop the modifiers altogether.
                imageMouseMove(pos, modifiers.testFlag(Qt::ShiftModifier));
            });
    connect(image, &PictureWidget::mousePressed, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { imageMouseDown(pos, button); });
    connect(image, &PictureWidget::mouseReleased, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { imageMouseUp(pos, button); });
    connect(image, &PictureWidget::mouseLeft, this, &MainWindow::imageMouseLeave);
    connect(image, &PictureWidget::contextMenuRequested, this, &MainWindow::showContextMenu);

    memoTrace = new QPlainTextEdit(central);
    memoTrace->setObjectName(QStringLiteral("memoTrace"));
    memoTrace->setReadOnly(true);
    memoTrace->setFixedHeight(kTracePaneHeight);
    memoTrace->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTrace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTrace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTrace->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Added without stretch, so the scroll area above takes the remaining height. A hidden widget
    // takes up no room in the layout.
    layout->addWidget(memoTrace);

    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The first three panels have stretch 0 and get fixed widths from fitStatusPanels(); the
        // fourth has stretch 1 and fills the rest of the bar.
        statusBar()->addWidget(panel, i < 3 ? 0 : 1);
        statusPanels[static_cast<std::size_t>(i)] = panel;
    }
    statusPanels[1]->setText(QStringLiteral("x: 0 y: 0"));
    statusPanels[2]->setText(QStringLiteral("x: 0 m y: 0 m"));
}

// The first three panels are 100, 100 and 120 pixels wide, or as wide as
// their longest text in the window's font, so that no figure is cut off.
void MainWindow::fitStatusPanels()
{
    // Sample texts with the longest figures expected, not texts that are shown. The first one
    // depends on the language, which is why localize() calls this method at its end.
    const QString widest[3] = {
        getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")) +
            QStringLiteral(" 32767 x 32767"),
        QStringLiteral("x: 32767 y: 32767"),
        QStringLiteral("x: -888,88 m y: -888,88 m"),
    };
    static constexpr int designed[3] = {100, 100, 120};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* panel = statusPanels[i];
        // Room beside the text: frame and margin on both sides plus 8 pixels of air. With a frame
        // of 1 and no margin that is 10, so a text of 96 pixels makes the first panel 106 wide,
        // while one of 80 leaves it at 100.
        const int frame = 2 * panel->frameWidth() + panel->margin() * 2 + 8;
        panel->setFixedWidth(std::max(designed[i], panel->fontMetrics().horizontalAdvance(widest[i]) + frame));
    }
}

// Needs all the build functions to have run, since it writes to their controls without checking
// the pointers. A new control needs its line here, as most are created with an empty text.
void MainWindow::localize()
{
    // Only the label is written, as the constructor calls this before there is a picture whose
    // size could follow it.
    statusPanels[0]->setText(getLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")));
    tbEdit->setToolTip(getLngText(QStringLiteral("MAINFORM_TBEDIT_HNT"), QStringLiteral("Nichts bearbeiten")));
    tbRoot->setToolTip(getLngText(QStringLiteral("MAINFORM_TBROOT_HNT"), QStringLiteral("Wurzelfläche bearbeiten")));
    tbDamage->setToolTip(
        getLngText(QStringLiteral("MAINFORM_TBDAMAGE_HNT"), QStringLiteral("Schadensfläche bearbeiten")));
    tbTest->setToolTip(getLngText(QStringLiteral("MAINFORM_TBTEST_HNT"), QStringLiteral("Bericht erstellen")));
    label1->setText(getLngText(QStringLiteral("MAINFORM_LABEL1_CAP"), QStringLiteral("   Fixpunkteigabe")));
    edX->setToolTip(getLngText(QStringLiteral("MAINFORM_EDX_HNT"), QStringLiteral("X-Koordinate")));
    edY->setToolTip(getLngText(QStringLiteral("MAINFORM_EDY_HNT"), QStringLiteral("Y-Koordinate")));
    tbOk->setToolTip(getLngText(QStringLiteral("MAINFORM_TBOK_HNT"), QStringLiteral("Punkt einfügen")));
    // Must come after the tooltips are set, since it copies them. The buttons show icons only, so
    // the text serves as the action's name and not as a visible caption.
    for (QAction* tool : {tbEdit, tbRoot, tbDamage, tbTest, tbOk})
        tool->setText(tool->toolTip());

    auto text = [](const char* key, const char* german) {
        // The keys are plain ASCII, but the German texts contain umlauts and are UTF-8: read as
        // Latin-1, the "Ö" of "Öffnen" would turn into two wrong characters.
        return getLngText(QLatin1String(key), QString::fromUtf8(german));
    };
    mnuFile->setTitle(menuText(text("MAINFORM_MNUFILE_CAP", "Datei")));
    mnuFileNew->setText(menuText(text("MAINFORM_MNUFILENEW_CAP", "Neu"), kKeysNew));
    mnuFileOpen->setText(menuText(text("MAINFORM_MNUFILEOPEN_CAP", "Öffnen"), kKeysOpen));
    mnuFileSave->setText(menuText(text("MAINFORM_MNUFILESAVE_CAP", "Speichern"), kKeysSave));
    mnuFilePrint->setText(menuText(text("MAINFORM_MNUFILEPRINT_CAP", "Drucken"), kKeysPrint));
    mnuFileEnd->setText(menuText(text("MAINFORM_MNUFILEEND_CAP", "Beenden")));
    mnuEdit->setTitle(menuText(text("MAINFORM_MNUEDIT_CAP", "Bearbeiten")));
    mnuEditData->setText(menuText(text("MAINFORM_MNUEDITDATA_CAP", "Baumdaten"), kKeysEditData));
    mnuEditCompany->setText(menuText(text("MAINFORM_MNUEDITCOMPANY_CAP", "Gutachtendaten")));
    mnuOption->setTitle(menuText(text("MAINFORM_MNUOPTION_CAP", "Optionen")));
    mnuOptionBrushStyles->setText(
        menuText(text("MAINFORM_MNUOPTIONBRUSHSTYLES_CAP", "Farben und Zeichenstile")));
    mnuOptionGrid->setText(menuText(text("MAINFORM_MNUOPTIONGRID_CAP", "Punktfang")));
    mnuOptionSave->setText(menuText(text("MAINFORM_MNUOPTIONSAVE_CAP", "Zeichnung speichern")));
    mnuView->setTitle(menuText(text("MAINFORM_MNUVIEW_CAP", "Ansicht")));
    mnuViewHalf->setText(menuText(text("MAINFORM_MNUVIEWHALF_CAP", "50 %")));
    mnuView75->setText(menuText(text("MAINFORM_MNUVIEW75_CAP", "75 %")));
    mnuViewBest->setText(menuText(text("MAINFORM_MNUVIEWBEST_CAP", "Ganzer Bildschirm")));
    mnuView150->setText(menuText(text("MAINFORM_MNUVIEW150_CAP", "150 %")));
    mnuViewDouble->setText(menuText(text("MAINFORM_MNUVIEW200_CAP", "200 %")));
    mnuView300->setText(menuText(text("MAINFORM_MNUVIEW300_CAP", "300 %")));
    mnuViewQuad->setText(menuText(text("MAINFORM_MNUVIEW400_CAP", "400 %")));
    mnuDamageDeleteActive->setText(
        menuText(text("MAINFORM_MNUDAMAGEDELETEACTIVE_CAP", "Letzte Schadensfläche löschen")));
    mnuDamageDeleteAll->setText(menuText(text("MAINFORM_MNUDAMAGEDELETEALL_CAP", "Alle Schadensflächen löschen")));

    // The order trunk, crown, root zone, damage area is fixed, because draw16() hands the array to
    // the scene as it is. The texts come from keys of the colour dialog and carry a colon there;
    // the loop below removes it, so "Stamm:" becomes "Stamm".
    legende[0] = text("COLORFORM_LBTRUNK_CAP", "Stamm:");
    legende[1] = text("COLORFORM_LABEL3_CAP", "Krone:");
    legende[2] = text("COLORFORM_LABEL6_CAP", "Wurzel:");
    legende[3] = text("COLORFORM_LABEL9_CAP", "Schadensfläche:");
    for (QString& caption : legende)
        caption.remove(QLatin1Char(':'));

    fitStatusPanels();
}

void MainWindow::trace(const QString& msg)
{
    memoTrace->appendPlainText(msg);
}

TraceSink MainWindow::traceSink()
{
    // The returned function holds a pointer to this window and must not be called after the window
    // is gone.
    return [this](const std::string& line) { trace(QString::fromStdString(line)); };
}

void MainWindow::draw16()
{
    // m_paintingHeld is needed because a message box runs its own event loop, in which the timer
    // goes on firing. An early return leaves the report button and Print as they were.
    if (bmp.isNull() || image->isHidden() || m_paintingHeld)
        return;
    // The input is put together afresh on each call, so a change to the drawing, the settings or
    // the pointer shows at the next repaint without any notification.
    SceneInput input;
    input.drawing = &m_drawing;
    input.settings = &m_settings;
    input.northArrowPoints = northArrowPoints;
    input.legend = legende;
    input.overlay.handleCentres = editor.handleCentres();
    input.overlay.lastMousePoint = editor.lastMousePoint;
    input.overlay.lastMouseValid = editor.lastMouseValid;
    const QScreen* screen = this->screen();
    // Without a screen a size of 1048576 each way stands in, far larger than any real screen, so
    // that it sets no practical limit.
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    input.overlay.screenWidth = screenSize.width();
    input.overlay.screenHeight = screenSize.height();
    input.reportMode = reportMode;

    // The "::" is required: inside the class the plain name finds the member function, which hides
    // the free one that paints the scene into bmp.
    const bool reportAvailable = ::draw16(bmp, input);
    tbTest->setEnabled(reportAvailable);
    mnuFilePrint->setEnabled(reportAvailable);
    // update() only schedules the painting, so several calls in quick succession end in a single
    // paint event.
    image->update();
}

void MainWindow::mnuFileClick()
{
    mnuFileSave->setEnabled(!bmp.isNull());
}

void MainWindow::mnuOptionClick()
{
    // Stricter than the rule for Save: the picture must also be visible, not merely exist.
    mnuOptionSave->setEnabled(!bmp.isNull() && !image->isHidden());
}

void MainWindow::mnuDebugExportLNGClick()
{
    QString error;
    if (!exportLanguageTable(defaultExportPath(), &error))
        showError(error);
}

void MainWindow::showError(const QString& message)
{
    // An override pointer set for editing applies to the whole application and would otherwise
    // still show over the message box.
    resetPointer();
    QMessageBox::critical(this, applicationTitle(), message);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    formResize();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class's answer is returned, so the viewport still
    // handles its own resize.
    if (watched == scrollBox1->viewport() && event->type() == QEvent::Resize)
        formResize();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The flag is cleared first, so this happens once; later activations keep whatever size
        // the user has chosen. Or-ing the state in keeps the other state flags.
        if (bFirst) {
            bFirst = false;
            setWindowState(windowState() | Qt::WindowMaximized);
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
    // The base class must see every event, including those handled above, because it passes them
    // on to resizeEvent(), the key handlers and the rest.
    return QMainWindow::event(event);
}
