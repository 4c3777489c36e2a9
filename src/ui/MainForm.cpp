// TmainForm: building the window, its texts, the trace pane and painting.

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
QString MenuText(const QString& caption, const QKeySequence& keys = {})
{
    QString text = caption;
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

constexpr int kClientWidth = 832;
constexpr int kClientHeight = 606;
constexpr int kTracePaneHeight = 89;
constexpr int kRepaintIntervalMs = 100;

}  // namespace

TmainForm::TmainForm(TTreeDrawing& drawing, TAppSettings& settings, QSettings& settingsStore, QWidget* parent)
    : QMainWindow(parent), drawing(drawing), settings(settings), settingsStore(settingsStore)
{
    setObjectName(QStringLiteral("mainForm"));
    showReportPage = [this](const QString& htmlFile) { ShowReportPage(htmlFile); };
    runFileDialog = &TmainForm::RunFileDialog;

    BuildMenus();
    BuildToolBar();
    BuildPictureArea();
    BuildStatusBar();

    mnuDebug->menuAction()->setVisible(DebugMode());
    memoTrace->hide();
    bFirst = true;

    setWindowTitle(ApplicationTitle());
    setWindowIcon(DamageToolIcon());
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Localize();
    FormResize();

    // The pointer cross and pending segment stay out of sight until the
    // pointer first moves over the picture.
    editor.MouseLeave(1 << 20, 1 << 20);

    frmParameter = new TfrmParameter(drawing, this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kRepaintIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TmainForm::Draw16);
    Timer1->start();
}

TmainForm::~TmainForm()
{
    if (cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
}

QString TmainForm::ApplicationTitle() const
{
    const QString title = QStringLiteral("Tannwell - Quercula");
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? title : title + QLatin1Char(' ') + version;
}

void TmainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();

    mnuFile = bar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = mnuFile->addAction(QString(), this, &TmainForm::mnuFileNewClick);
    mnuFileOpen = mnuFile->addAction(QString(), this, &TmainForm::mnuFileOpenClick);
    mnuFileSave = mnuFile->addAction(QString(), this, &TmainForm::mnuFileSaveClick);
    mnuFileSave->setEnabled(false);
    mnuFile->addSeparator();
    // Print is never shown: it lives outside the menu (a hidden QAction
    // could not be enabled) and is reached by Ctrl+P only.
    mnuFilePrint = new QAction(this);
    connect(mnuFilePrint, &QAction::triggered, this, &TmainForm::tbTestClick);
    mnuFilePrint->setEnabled(false);
    mnuFileEnd = mnuFile->addAction(QString(), this, &TmainForm::mnuFileEndClick);
    connect(mnuFile, &QMenu::aboutToShow, this, &TmainForm::mnuFileClick);

    mnuEdit = bar->addMenu(QString());
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditData = mnuEdit->addAction(QString(), this, &TmainForm::mnuEditDataClick);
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
    mnuOptionSave = mnuOption->addAction(QString(), this, &TmainForm::mnuOptionSaveClick);
    mnuOptionSave->setEnabled(false);
    connect(mnuOption, &QMenu::aboutToShow, this, &TmainForm::mnuOptionClick);

    mnuView = bar->addMenu(QString());
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->menuAction()->setEnabled(false);
    mnuViewGroup = new QActionGroup(this);
    mnuViewGroup->setExclusive(true);
    mnuViewHalf = AddZoomEntry(0.5, "mnuViewHalf");
    mnuView75 = AddZoomEntry(0.75, "mnuView75");
    mnuViewBest = AddZoomEntry(1.0, "mnuViewBest");
    mnuView150 = AddZoomEntry(1.5, "mnuView150");
    mnuViewDouble = AddZoomEntry(2.0, "mnuViewDouble");
    mnuView300 = AddZoomEntry(3.0, "mnuView300");
    mnuViewQuad = AddZoomEntry(4.0, "mnuViewQuad");
    mnuViewBest->setChecked(true);
    currentZoomEntry = mnuViewBest;

    // Not localised: a tool for the developers only.
    mnuDebug = bar->addMenu(QStringLiteral("Debug"));
    mnuDebug->setObjectName(QStringLiteral("mnuDebug"));
    mnuDebugExportLNG = mnuDebug->addAction(QStringLiteral("Export LNG"), this, &TmainForm::mnuDebugExportLNGClick);

    const std::pair<QAction*, const char*> names[] = {
        {mnuFileNew, "mnuFileNew"}, {mnuFileOpen, "mnuFileOpen"}, {mnuFileSave, "mnuFileSave"},
        {mnuFilePrint, "mnuFilePrint"}, {mnuFileEnd, "mnuFileEnd"}, {mnuEditData, "mnuEditData"},
        {mnuEditCompany, "mnuEditCompany"}, {mnuOptionBrushStyles, "mnuOptionBrushStyles"},
        {mnuOptionGrid, "mnuOptionGrid"}, {mnuOptionSave, "mnuOptionSave"},
        {mnuDebugExportLNG, "mnuDebugExportLNG"},
    };
    for (const auto& [action, name] : names)
        action->setObjectName(QLatin1String(name));

    AddMenuShortcut(kKeysNew, mnuFile, mnuFileNew);
    AddMenuShortcut(kKeysOpen, mnuFile, mnuFileOpen);
    AddMenuShortcut(kKeysSave, mnuFile, mnuFileSave);
    AddMenuShortcut(kKeysPrint, mnuFile, mnuFilePrint);
    AddMenuShortcut(kKeysEditData, mnuEdit, mnuEditData);

    // The picture's context menu.
    pmDamage = new QMenu(this);
    pmDamage->setObjectName(QStringLiteral("pmDamage"));
    mnuDamageDeleteActive = pmDamage->addAction(QString(), this, &TmainForm::mnuDamageDeleteActiveClick);
    mnuDamageDeleteActive->setObjectName(QStringLiteral("mnuDamageDeleteActive"));
    mnuDamageDeleteAll = pmDamage->addAction(QString(), this, &TmainForm::mnuDamageDeleteAllClick);
    mnuDamageDeleteAll->setObjectName(QStringLiteral("mnuDamageDeleteAll"));
    connect(pmDamage, &QMenu::aboutToShow, this, &TmainForm::pmDamagePopup);
}

QAction* TmainForm::AddZoomEntry(double factor, const char* objectName)
{
    QAction* entry = mnuView->addAction(QString());
    entry->setObjectName(QLatin1String(objectName));
    entry->setCheckable(true);
    mnuViewGroup->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, entry, factor] { SetZoom(entry, factor); });
    return entry;
}

// A shortcut key works like opening the item's menu and choosing the item:
// the menu's opening rule runs first (so Save works right after New, before
// the File menu was ever opened), then the item if it is enabled. The menu
// only shows the keys; the window's shortcut does the work, which also makes
// the hidden Print item reachable.
void TmainForm::AddMenuShortcut(const QKeySequence& keys, QMenu* menu, QAction* item)
{
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, menu, item] {
        if (menu == mnuFile)
            mnuFileClick();
        else if (menu == mnuOption)
            mnuOptionClick();
        if (item->isEnabled())
            item->trigger();
    });
}

void TmainForm::BuildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    tbModeGroup = new QActionGroup(this);
    tbModeGroup->setExclusive(true);
    auto addMode = [this](const QIcon& icon, const char* name, void (TmainForm::*click)()) {
        QAction* action = ToolBar1->addAction(icon, QString());
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        tbModeGroup->addAction(action);
        connect(action, &QAction::triggered, this, click);
        return action;
    };
    tbEdit = addMode(EditToolIcon(), "tbEdit", &TmainForm::tbEditClick);
    tbRoot = addMode(RootToolIcon(), "tbRoot", &TmainForm::tbRootClick);
    tbDamage = addMode(DamageToolIcon(), "tbDamage", &TmainForm::tbDamageClick);
    tbEdit->setChecked(true);
    ToolBar1->addSeparator();
    tbTest = ToolBar1->addAction(ReportToolIcon(), QString(), this, &TmainForm::tbTestClick);
    tbTest->setObjectName(QStringLiteral("tbTest"));
    tbTest->setEnabled(false);

    // The fixed-point entry of an earlier design: never shown, without
    // behaviour; only their texts are kept up to date.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edX = new QLineEdit(this);
    edX->setObjectName(QStringLiteral("edX"));
    edX->setEnabled(false);
    edY = new QLineEdit(this);
    edY->setObjectName(QStringLiteral("edY"));
    edY->setEnabled(false);
    for (QWidget* hidden : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(edX), static_cast<QWidget*>(edY)})
        ToolBar1->addWidget(hidden)->setVisible(false);
    tbOk = ToolBar1->addAction(PointToolIcon(), QString());
    tbOk->setObjectName(QStringLiteral("tbOk"));
    tbOk->setEnabled(false);
    tbOk->setVisible(false);
}

void TmainForm::BuildPictureArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollContent = new QWidget;
    panelImage = new TFramePanel(scrollContent);
    panelImage->move(2, 2);
    Image = new TPictureWidget(bmp, panelImage);
    Image->move(TFramePanel::BorderWidth, TFramePanel::BorderWidth);
    Image->hide();
    ScrollBox1->setWidget(scrollContent);
    ScrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox1, 1);

    connect(Image, &TPictureWidget::mouseMoved, this,
            [this](QPoint pos, Qt::KeyboardModifiers modifiers) {
                ImageMouseMove(pos, modifiers.testFlag(Qt::ShiftModifier));
            });
    connect(Image, &TPictureWidget::mousePressed, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { ImageMouseDown(pos, button); });
    connect(Image, &TPictureWidget::mouseReleased, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { ImageMouseUp(pos, button); });
    connect(Image, &TPictureWidget::mouseLeft, this, &TmainForm::ImageMouseLeave);
    connect(Image, &TPictureWidget::contextMenuRequested, this, &TmainForm::ShowContextMenu);

    memoTrace = new QPlainTextEdit(central);
    memoTrace->setObjectName(QStringLiteral("memoTrace"));
    memoTrace->setReadOnly(true);
    memoTrace->setFixedHeight(kTracePaneHeight);
    memoTrace->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTrace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTrace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTrace->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(memoTrace);

    setCentralWidget(central);
}

void TmainForm::BuildStatusBar()
{
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel, i < 3 ? 0 : 1);
        statusPanels[static_cast<std::size_t>(i)] = panel;
    }
    statusPanels[1]->setText(QStringLiteral("x: 0 y: 0"));
    statusPanels[2]->setText(QStringLiteral("x: 0 m y: 0 m"));
}

// The first three panels are 100, 100 and 120 pixels wide, or as wide as
// their longest text in the window's font, so that no figure is cut off.
void TmainForm::FitStatusPanels()
{
    const QString widest[3] = {
        GetLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")) +
            QStringLiteral(" 32767 x 32767"),
        QStringLiteral("x: 32767 y: 32767"),
        QStringLiteral("x: -888,88 m y: -888,88 m"),
    };
    static constexpr int designed[3] = {100, 100, 120};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* panel = statusPanels[i];
        const int frame = 2 * panel->frameWidth() + panel->margin() * 2 + 8;
        panel->setFixedWidth(std::max(designed[i], panel->fontMetrics().horizontalAdvance(widest[i]) + frame));
    }
}

void TmainForm::Localize()
{
    statusPanels[0]->setText(GetLngText(QStringLiteral("MAINFORM_STATUSBAR_ITEM0"), QStringLiteral("Bild:")));
    tbEdit->setToolTip(GetLngText(QStringLiteral("MAINFORM_TBEDIT_HNT"), QStringLiteral("Nichts bearbeiten")));
    tbRoot->setToolTip(GetLngText(QStringLiteral("MAINFORM_TBROOT_HNT"), QStringLiteral("Wurzelfläche bearbeiten")));
    tbDamage->setToolTip(
        GetLngText(QStringLiteral("MAINFORM_TBDAMAGE_HNT"), QStringLiteral("Schadensfläche bearbeiten")));
    tbTest->setToolTip(GetLngText(QStringLiteral("MAINFORM_TBTEST_HNT"), QStringLiteral("Bericht erstellen")));
    Label1->setText(GetLngText(QStringLiteral("MAINFORM_LABEL1_CAP"), QStringLiteral("   Fixpunkteigabe")));
    edX->setToolTip(GetLngText(QStringLiteral("MAINFORM_EDX_HNT"), QStringLiteral("X-Koordinate")));
    edY->setToolTip(GetLngText(QStringLiteral("MAINFORM_EDY_HNT"), QStringLiteral("Y-Koordinate")));
    tbOk->setToolTip(GetLngText(QStringLiteral("MAINFORM_TBOK_HNT"), QStringLiteral("Punkt einfügen")));
    for (QAction* tool : {tbEdit, tbRoot, tbDamage, tbTest, tbOk})
        tool->setText(tool->toolTip());

    auto text = [](const char* key, const char* german) {
        return GetLngText(QLatin1String(key), QString::fromUtf8(german));
    };
    mnuFile->setTitle(MenuText(text("MAINFORM_MNUFILE_CAP", "Datei")));
    mnuFileNew->setText(MenuText(text("MAINFORM_MNUFILENEW_CAP", "Neu"), kKeysNew));
    mnuFileOpen->setText(MenuText(text("MAINFORM_MNUFILEOPEN_CAP", "Öffnen"), kKeysOpen));
    mnuFileSave->setText(MenuText(text("MAINFORM_MNUFILESAVE_CAP", "Speichern"), kKeysSave));
    mnuFilePrint->setText(MenuText(text("MAINFORM_MNUFILEPRINT_CAP", "Drucken"), kKeysPrint));
    mnuFileEnd->setText(MenuText(text("MAINFORM_MNUFILEEND_CAP", "Beenden")));
    mnuEdit->setTitle(MenuText(text("MAINFORM_MNUEDIT_CAP", "Bearbeiten")));
    mnuEditData->setText(MenuText(text("MAINFORM_MNUEDITDATA_CAP", "Baumdaten"), kKeysEditData));
    mnuEditCompany->setText(MenuText(text("MAINFORM_MNUEDITCOMPANY_CAP", "Gutachtendaten")));
    mnuOption->setTitle(MenuText(text("MAINFORM_MNUOPTION_CAP", "Optionen")));
    mnuOptionBrushStyles->setText(
        MenuText(text("MAINFORM_MNUOPTIONBRUSHSTYLES_CAP", "Farben und Zeichenstile")));
    mnuOptionGrid->setText(MenuText(text("MAINFORM_MNUOPTIONGRID_CAP", "Punktfang")));
    mnuOptionSave->setText(MenuText(text("MAINFORM_MNUOPTIONSAVE_CAP", "Zeichnung speichern")));
    mnuView->setTitle(MenuText(text("MAINFORM_MNUVIEW_CAP", "Ansicht")));
    mnuViewHalf->setText(MenuText(text("MAINFORM_MNUVIEWHALF_CAP", "50 %")));
    mnuView75->setText(MenuText(text("MAINFORM_MNUVIEW75_CAP", "75 %")));
    mnuViewBest->setText(MenuText(text("MAINFORM_MNUVIEWBEST_CAP", "Ganzer Bildschirm")));
    mnuView150->setText(MenuText(text("MAINFORM_MNUVIEW150_CAP", "150 %")));
    mnuViewDouble->setText(MenuText(text("MAINFORM_MNUVIEW200_CAP", "200 %")));
    mnuView300->setText(MenuText(text("MAINFORM_MNUVIEW300_CAP", "300 %")));
    mnuViewQuad->setText(MenuText(text("MAINFORM_MNUVIEW400_CAP", "400 %")));
    mnuDamageDeleteActive->setText(
        MenuText(text("MAINFORM_MNUDAMAGEDELETEACTIVE_CAP", "Letzte Schadensfläche löschen")));
    mnuDamageDeleteAll->setText(MenuText(text("MAINFORM_MNUDAMAGEDELETEALL_CAP", "Alle Schadensflächen löschen")));

    legende[0] = text("COLORFORM_LBTRUNK_CAP", "Stamm:");
    legende[1] = text("COLORFORM_LABEL3_CAP", "Krone:");
    legende[2] = text("COLORFORM_LABEL6_CAP", "Wurzel:");
    legende[3] = text("COLORFORM_LABEL9_CAP", "Schadensfläche:");
    for (QString& caption : legende)
        caption.remove(QLatin1Char(':'));

    FitStatusPanels();
}

void TmainForm::Trace(const QString& msg)
{
    memoTrace->appendPlainText(msg);
}

TTraceSink TmainForm::TraceSink()
{
    return [this](const std::string& line) { Trace(QString::fromStdString(line)); };
}

void TmainForm::Draw16()
{
    if (bmp.isNull() || Image->isHidden() || paintingHeld)
        return;
    TSceneInput input;
    input.Drawing = &drawing;
    input.Settings = &settings;
    input.NorthArrowPoints = NorthArrowPoints;
    input.Legend = legende;
    input.Overlay.HandleCentres = editor.HandleCentres();
    input.Overlay.LastMousePoint = editor.lastMousePoint;
    input.Overlay.LastMouseValid = editor.lastMouseValid;
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : QSize(1 << 20, 1 << 20);
    input.Overlay.ScreenWidth = screenSize.width();
    input.Overlay.ScreenHeight = screenSize.height();
    input.ReportMode = ReportMode;

    const bool reportAvailable = ::Draw16(bmp, input);
    tbTest->setEnabled(reportAvailable);
    mnuFilePrint->setEnabled(reportAvailable);
    Image->update();
}

void TmainForm::mnuFileClick()
{
    mnuFileSave->setEnabled(!bmp.isNull());
}

void TmainForm::mnuOptionClick()
{
    mnuOptionSave->setEnabled(!bmp.isNull() && !Image->isHidden());
}

void TmainForm::mnuDebugExportLNGClick()
{
    QString error;
    if (!ExportLanguageTable(DefaultExportPath(), &error))
        ShowError(error);
}

void TmainForm::ShowError(const QString& message)
{
    ResetPointer();
    QMessageBox::critical(this, ApplicationTitle(), message);
}

void TmainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TmainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

bool TmainForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (bFirst) {
            bFirst = false;
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        break;
    case QEvent::WindowDeactivate:
        // A dialog or another program has the keyboard: no editing pointer
        // over it.
        ResetPointer();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}
