#include "SitePlanController.h"

#include "ApplicationTitle.h"

#include "FileDialogFilter.h"
#include "Mnemonics.h"
#include "SitePlanOpacityDialog.h"
#include "SitePlanPdfDialog.h"
#include "SitePlanPointsDialog.h"
#include "SitePlanTurnDialog.h"

#include "document/Document.h"
#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"
#include "lng/Lng.h"
#include "lng/Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The scale a PDF plan is offered at first: the most common of site plans.
constexpr int kUsualPdfScale = 200;
// How long the scale must rest before the plan is rendered at it, ms: long
// enough for the next step of a wheel or a held key.
constexpr int kSharpenDelay = 150;
// The distance first proposed between two points on a plan without a scale,
// metres.
constexpr double kUnknownScaleDistance = 10.0;

QString lng(const char* key)
{
    return getLngText(QLatin1String(key));
}

// At most `decimals` decimals without trailing zeros, with the user's
// separator.
QString shortNumber(double value, int decimals)
{
    QString text = QLocale().toString(value, 'f', decimals);
    const QString point = QLocale().decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// A status panel that gives way to the panels beside it: where it is made
// narrower than its text, the text ends in "…" (the tool tip has all).
class YieldingPanel : public QLabel {
public:
    explicit YieldingPanel(QWidget* parent) : QLabel(parent) { setMinimumWidth(1); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

}  // namespace

SitePlanController::SitePlanController(Document& document, QWidget* window, QMenu* viewMenu, QStatusBar* statusBar)
    : QObject(window), m_document(document), m_window(window)
{
    m_runFileDialog = [](QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };

    viewMenu->addSeparator();
    m_menu = viewMenu->addMenu(QString());
    m_menu->setObjectName(QStringLiteral("planMenu"));
    auto add = [this](const char* name, void (SitePlanController::*slot)()) {
        QAction* action = m_menu->addAction(QString(), this, slot);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_chooseAction = add("choosePlanAction", &SitePlanController::choosePlan);
    m_menu->addSeparator();
    m_pdfScaleAction = add("planPdfScaleAction", &SitePlanController::askPdfScale);
    m_calibrateAction = add("calibratePlanAction", &SitePlanController::calibrate);
    m_placeAction = add("placePlanAction", &SitePlanController::placeAtTrunk);
    m_turnAction = add("turnPlanAction", &SitePlanController::turn);
    m_opacityAction = add("planOpacityAction", &SitePlanController::askOpacity);
    m_menu->addSeparator();
    m_showAction = m_menu->addAction(QString());
    m_showAction->setObjectName(QStringLiteral("showPlanAction"));
    m_showAction->setCheckable(true);
    connect(m_showAction, &QAction::triggered, this, &SitePlanController::setShown);
    m_lockAction = m_menu->addAction(QString());
    m_lockAction->setObjectName(QStringLiteral("lockPlanAction"));
    m_lockAction->setCheckable(true);
    connect(m_lockAction, &QAction::triggered, this, &SitePlanController::setLocked);
    m_removeAction = add("removePlanAction", &SitePlanController::removePlan);
    connect(m_menu, &QMenu::aboutToShow, this, &SitePlanController::updateActions);

    // Narrower than its text where the window is too narrow for it and the
    // figures: the figures are never cut for it.
    m_statusLabel = new YieldingPanel(window);
    m_statusLabel->setObjectName(QStringLiteral("planStatusLabel"));
    m_statusLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_statusLabel->hide();
    statusBar->addPermanentWidget(m_statusLabel);

    m_sharpenTimer = new QTimer(this);
    m_sharpenTimer->setSingleShot(true);
    m_sharpenTimer->setInterval(kSharpenDelay);
    connect(m_sharpenTimer, &QTimer::timeout, this, &SitePlanController::sharpen);

    auto follow = [this] {
        updateStatus();
        updateActions();
    };
    connect(&m_document, &Document::contentChanged, this, follow);
    connect(&m_document, &Document::treeDataChanged, this, follow);
    updateActions();
}

SitePlanController::~SitePlanController()
{
    m_document.disconnect(this);
}

void SitePlanController::setFileDialogRunner(FileDialogRunner runner)
{
    m_runFileDialog = std::move(runner);
}

void SitePlanController::localize()
{
    m_menu->setTitle(escapedMnemonicText(lng("MAINFORM_MNUPLAN_CAP")));
    const std::pair<QAction*, const char*> texts[] = {
        {m_chooseAction, "MAINFORM_MNUPLANCHOOSE_CAP"},
        {m_pdfScaleAction, "MAINFORM_MNUPLANSCALE_CAP"},
        {m_calibrateAction, "MAINFORM_MNUPLANCALIBRATE_CAP"},
        {m_placeAction, "MAINFORM_MNUPLANPLACE_CAP"},
        {m_turnAction, "MAINFORM_MNUPLANTURN_CAP"},
        {m_opacityAction, "MAINFORM_MNUPLANOPACITY_CAP"},
        {m_showAction, "MAINFORM_MNUPLANSHOW_CAP"},
        {m_lockAction, "MAINFORM_MNUPLANLOCK_CAP"},
        {m_removeAction, "MAINFORM_MNUPLANREMOVE_CAP"},
    };
    for (const auto& [action, text] : texts)
        action->setText(escapedMnemonicText(lng(text)));
    m_statusLabel->setAccessibleDescription(lng("MAINFORM_PLANSTATUS_DSC"));
    updateStatus();
}

const SitePlanUnderlay& SitePlanController::plan() const
{
    return m_document.drawing().underlay;
}

SitePlanSource* SitePlanController::source()
{
    const SitePlanUnderlay& p = plan();
    if (p.file.isEmpty())
        return nullptr;
    return m_sources.sourceFor(p.file, p.page);
}

QImage SitePlanController::backgroundFor(QSize pictureSize, const ScreenMapping& pictureMapping, ColorRef canvasColor)
{
    m_pictureSize = pictureSize;
    m_mapping = pictureMapping;
    m_canvasColor = canvasColor;
    const SitePlanUnderlay& shown = m_preview ? *m_preview : plan();
    const ScreenMapping& mapping = m_mapping;
    if (!m_layers.holds(shown, mapping, pictureSize)) {
        QImage standIn = m_layers.standIn(shown, mapping, pictureSize, canvasColor);
        if (!standIn.isNull()) {
            m_sharpenTimer->start();
            return standIn;
        }
    }
    m_sharpenTimer->stop();
    QImage background = m_layers.backgroundFor(shown, mapping, pictureSize, canvasColor);
    noticeLayerProblem();
    return background;
}

void SitePlanController::noticeLayerProblem()
{
    // A plan that cannot be opened at all is named by drawingOpened and the
    // panel already; here the ones opened but not drawn.
    const QString problem = source() ? m_layers.problem() : QString();
    if (problem == m_layerProblem)
        return;
    m_layerProblem = problem;
    // Later: this runs while the picture is painted.
    QTimer::singleShot(0, this, [this] {
        updateStatus();
        updateActions();
    });
    if (m_layerProblem.isEmpty())
        return;
    m_pendingNotice = m_layerProblem;
    if (m_window->isVisible())
        QTimer::singleShot(0, this, &SitePlanController::showPendingNotice);
}

void SitePlanController::sharpenNow()
{
    if (m_sharpenTimer->isActive())
        sharpen();
}

void SitePlanController::sharpen()
{
    m_sharpenTimer->stop();
    const SitePlanUnderlay& shown = m_preview ? *m_preview : plan();
    m_layers.backgroundFor(shown, m_mapping, m_pictureSize, m_canvasColor);
    noticeLayerProblem();
    emit sceneChanged();
}

// ---- Status and menu ----------------------------------------------------------

QString SitePlanController::scaleText(const SitePlanUnderlay& p, bool pdf) const
{
    if (pdf) {
        const double denominator = pdfScaleDenominator(p.placement.metresPerUnit);
        const double whole = std::round(denominator);
        return QStringLiteral("1:") + shortNumber(std::fabs(denominator - whole) < 0.01 ? whole : denominator, 1);
    }
    return lngFormat("PLANFORM_PIXELSCALE", {shortNumber(p.placement.metresPerUnit * 100.0, 2)});
}

void SitePlanController::updateStatus()
{
    const SitePlanUnderlay& p = plan();
    if (!p.present() || !m_document.hasDrawing()) {
        m_statusLabel->hide();
        return;
    }
    // The panel is short and gives way to the figures beside it; the whole
    // state is its tool tip.
    QString error;
    const SitePlanSource* readable = p.file.isEmpty() ? nullptr : m_sources.sourceFor(p.file, p.page, &error);
    QString text;
    QString whole;
    if (!readable && !p.file.isEmpty() && QFileInfo(p.file).isFile()) {
        // There, but it cannot be opened (the plan helper gave up on it).
        text = lngFormat("MAINFORM_PLANSTATUS_NOT_DRAWN",
                         {QDir::toNativeSeparators(p.file)});
        whole = text;
        m_statusLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    } else if (!readable) {
        text = lng("MAINFORM_PLANSTATUS_GONE");
        whole = lngFormat("MAINFORM_PLANSTATUS_MISSING",
                          {QDir::toNativeSeparators(p.file.isEmpty() ? QStringLiteral("?") : p.file)});
        m_statusLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    } else if (!m_layerProblem.isEmpty() && p.shown) {
        // Opened, but not drawn: no scale is claimed for it.
        text = lngFormat("MAINFORM_PLANSTATUS_NOT_DRAWN",
                         {QDir::toNativeSeparators(p.file)});
        whole = text + QLatin1Char('\n') + m_layerProblem;
        m_statusLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    } else {
        const QString turn = shortNumber(p.placement.rotation, 1);
        text = lngFormat("MAINFORM_PLANSTATUS_SHORT", {scaleText(p, readable->isPdf()), turn});
        if (readable->isPdf())
            whole = lngFormat("MAINFORM_PLANSTATUS_SCALE",
                              {scaleText(p, true).mid(2), turn});
        else
            whole = lngFormat("MAINFORM_PLANSTATUS_PIXEL",
                              {shortNumber(p.placement.metresPerUnit * 100.0, 2), turn});
        m_statusLabel->setStyleSheet(QString());
    }
    m_statusLabel->setText(text);
    m_statusLabel->setToolTip(whole);
    m_statusLabel->setAccessibleName(whole);
    m_statusLabel->show();
}

void SitePlanController::updateActions()
{
    const SitePlanUnderlay& p = plan();
    const bool present = p.present();
    const SitePlanSource* readable = present ? source() : nullptr;
    const bool movable = readable && !p.locked;
    m_chooseAction->setEnabled(m_document.hasDrawing());
    m_pdfScaleAction->setEnabled(movable && readable->isPdf());
    m_calibrateAction->setEnabled(movable);
    m_placeAction->setEnabled(movable);
    m_turnAction->setEnabled(movable);
    m_opacityAction->setEnabled(present);
    m_showAction->setEnabled(present);
    m_showAction->setChecked(present && p.shown);
    m_lockAction->setEnabled(present);
    m_lockAction->setChecked(present && p.locked);
    m_removeAction->setEnabled(present);
}

// ---- Dialogs ------------------------------------------------------------------

void SitePlanController::showError(const QString& message)
{
    QMessageBox::critical(m_window, applicationTitle(), message);
}

QString SitePlanController::askPlanFile()
{
    QFileDialog dialog(m_window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Files on this computer only: nothing is read over the network.
    dialog.setSupportedSchemes({QStringLiteral("file")});
    // Only the picture formats Qt can read here (TIFF needs its plugin).
    dialog.setNameFilter(qtFileDialogFilter(withReadablePictures(lng(
        "MAINFORM_PLANDLG_FLT"))));
    const QString near = !plan().file.isEmpty() ? plan().file : m_document.fileName();
    if (!near.isEmpty())
        dialog.setDirectory(QFileInfo(near).absolutePath());
    return m_runFileDialog(dialog);
}

std::optional<double> SitePlanController::askNumber(const QString& title, const QString& label, double value,
                                                double low, double high, int decimals)
{
    QInputDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("planNumberDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleRange(low, high);
    dialog.setDoubleDecimals(decimals);
    dialog.setDoubleValue(std::clamp(value, low, high));
    dialog.setOkButtonText(lng("MSG_OK"));
    dialog.setCancelButtonText(lng("MSG_CANCEL"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.doubleValue();
}

std::vector<PointF> SitePlanController::askPoints(SitePlanSource& source, const SitePlanUnderlay& placed, int count,
                                              const char* titleKey, const char* promptKey, bool scaleKnown)
{
    SitePlanPointsDialog dialog(source, count, m_window);
    dialog.setTexts(lng(titleKey), lng(promptKey));
    // Where the drawing's north lies on the plan as placed now.
    dialog.setInfo(scaleKnown ? scaleText(placed, source.isPdf()) : QString(),
                   normalizedDirection(m_document.drawing().northArrow - placed.placement.rotation));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_pointsProblem = !dialog.problem().isEmpty();
    if (!accepted)
        return {};
    return dialog.points();
}

double SitePlanController::askCalibration(SitePlanSource& source, const SitePlanUnderlay& placed, bool scaleKnown)
{
    const std::vector<PointF> points =
        askPoints(source, placed, 2, "PLANFORM_CALIBRATE_CAP", "PLANFORM_PROMPT_CALIBRATE", scaleKnown);
    if (points.size() != 2)
        return 0.0;
    // The distance at the present scale as the proposal; a round 10 m for a
    // plan that has no scale yet.
    const double now = scaleKnown ? std::hypot(points[1].x - points[0].x, points[1].y - points[0].y)
                                        * placed.placement.metresPerUnit
                                  : kUnknownScaleDistance;
    const std::optional<double> metres =
        askNumber(lng("PLANFORM_CALIBRATE_CAP"),
                  lng("PLANFORM_LBDISTANCE_CAP"), now, 0.01, 100000.0, 2);
    if (!metres)
        return 0.0;
    return metresPerUnitFromPoints(points[0], points[1], *metres);
}

void SitePlanController::showPreview(const SitePlanUnderlay& preview)
{
    m_preview = preview;
    emit sceneChanged();
}

void SitePlanController::endPreview()
{
    m_preview.reset();
    emit sceneChanged();
}

// ---- Commands -------------------------------------------------------------------

void SitePlanController::choosePlan()
{
    if (!m_document.hasDrawing())
        return;
    const QString path = askPlanFile();
    if (path.isEmpty())
        return;
    // The plan's files may have changed on disk since they were read.
    m_sources.forget();
    SitePlanOpenResult opened = openPlanSource(path, 0);
    if (!opened.source) {
        showError(opened.error);
        return;
    }
    SitePlanUnderlay chosen;
    chosen.file = QFileInfo(path).absoluteFilePath();

    // A plan that could not be read is found again: its file is replaced,
    // its scale, place and north stay.
    const SitePlanUnderlay& current = plan();
    if (current.present() && !current.file.isEmpty() && !m_sources.sourceFor(current.file, current.page)) {
        chosen = current;
        chosen.file = QFileInfo(path).absoluteFilePath();
        chosen.fileLines.clear();
        chosen.page = current.page < opened.source->pageCount() ? current.page : 0;
        m_document.choosePlan(chosen);
        return;
    }

    const TreeDrawing& drawing = m_document.drawing();
    // A plan with its north up, turned onto the drawing's north arrow.
    chosen.placement.rotation = rotationForNorth(0.0, drawing.northArrow);
    SitePlanSource* source = opened.source.get();
    if (source->isPdf()) {
        SitePlanPdfDialog dialog(source->pageCount(), 0, kUsualPdfScale, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen.page = dialog.page();
        if (chosen.page != 0) {
            opened = openPlanSource(path, chosen.page);
            if (!opened.source) {
                showError(opened.error);
                return;
            }
            source = opened.source.get();
        }
        chosen.placement.metresPerUnit = metresPerPdfPoint(dialog.scaleDenominator());
    } else {
        // An image has no scale of its own: none is named before the two
        // points and their distance give it one.
        const double calibrated = askCalibration(*source, chosen, false);
        // A plan the dialog could not show is not chosen; Cancel leaves the
        // drawing as it was.
        if (m_pointsProblem || calibrated <= 0.0)
            return;
        chosen.placement.metresPerUnit = calibrated;
    }
    const QSizeF page = source->size();
    chosen.placement.trunk = PointF{page.width() / 2.0, page.height() / 2.0};
    const std::vector<PointF> trunk = askPoints(*source, chosen, 1, "MAINFORM_MNUPLANPLACE_CAP",
                                                "PLANFORM_PROMPT_PLACE");
    if (m_pointsProblem || trunk.size() != 1)
        return;   // not shown, or cancelled: the drawing stays as it was
    chosen.placement.trunk = trunk.front();
    m_document.choosePlan(chosen);
}

void SitePlanController::askPdfScale()
{
    SitePlanSource* pdf = source();
    if (!pdf || !pdf->isPdf() || plan().locked)
        return;
    const double denominator = pdfScaleDenominator(plan().placement.metresPerUnit);
    SitePlanPdfDialog dialog(1, plan().page, static_cast<int>(std::lround(denominator)), m_window);
    if (dialog.exec() == QDialog::Accepted)
        m_document.setPlanScale(metresPerPdfPoint(dialog.scaleDenominator()));
}

void SitePlanController::calibrate()
{
    SitePlanSource* readable = source();
    if (!readable || plan().locked)
        return;
    const double metresPerUnit = askCalibration(*readable, plan(), true);
    if (metresPerUnit > 0.0)
        m_document.setPlanScale(metresPerUnit);
}

void SitePlanController::placeAtTrunk()
{
    SitePlanSource* readable = source();
    if (!readable || plan().locked)
        return;
    const std::vector<PointF> trunk =
        askPoints(*readable, plan(), 1, "MAINFORM_MNUPLANPLACE_CAP", "PLANFORM_PROMPT_PLACE");
    if (trunk.size() == 1)
        m_document.placePlan(trunk.front());
}

void SitePlanController::turn()
{
    SitePlanSource* readable = source();
    if (!readable || plan().locked)
        return;
    const int northArrow = m_document.drawing().northArrow;
    SitePlanTurnDialog dialog(scaleText(plan(), readable->isPdf()), northArrow,
                          normalizedDirection(northArrow - plan().placement.rotation), m_window);
    connect(&dialog, &SitePlanTurnDialog::rotationChanged, this, [this](double rotation) {
        SitePlanUnderlay preview = plan();
        preview.placement.rotation = rotation;
        showPreview(preview);
    });
    const int result = dialog.exec();
    endPreview();
    if (result == QDialog::Accepted)
        m_document.turnPlan(dialog.rotation());
    else if (result == SitePlanTurnDialog::linePoints)
        turnByLine();
}

void SitePlanController::turnByLine()
{
    SitePlanSource* readable = source();
    if (!readable)
        return;
    const std::vector<PointF> line =
        askPoints(*readable, plan(), 2, "PLANFORM_TURN_CAP", "PLANFORM_PROMPT_TURN");
    if (line.size() != 2)
        return;
    const std::optional<double> bearing = askNumber(
        lng("PLANFORM_TURN_CAP"),
        lng("PLANFORM_LBBEARING_CAP"), 0.0,
        0.0, 360.0, 1);
    if (!bearing)
        return;
    m_document.turnPlan(rotationForNorth(planNorthFromLine(line[0], line[1], *bearing), m_document.drawing().northArrow));
}

void SitePlanController::askOpacity()
{
    if (!plan().present())
        return;
    SitePlanOpacityDialog dialog(plan().opacity, m_window);
    connect(&dialog, &SitePlanOpacityDialog::opacityChanged, this, [this](int percent) {
        SitePlanUnderlay preview = plan();
        preview.opacity = percent;
        showPreview(preview);
    });
    const int result = dialog.exec();
    endPreview();
    if (result == QDialog::Accepted)
        m_document.setPlanOpacity(dialog.opacity());
}

void SitePlanController::setShown(bool shown)
{
    m_document.setPlanShown(shown);
    updateActions();
}

void SitePlanController::setLocked(bool locked)
{
    m_document.setPlanLocked(locked);
    updateActions();
}

void SitePlanController::removePlan()
{
    m_document.removePlan();
}

// ---- A plan that cannot be read -------------------------------------------------

void SitePlanController::aboutToOpen()
{
    m_sources.forget();
    m_layers.clear();
    m_layerProblem.clear();
}

void SitePlanController::drawingOpened()
{
    updateStatus();
    updateActions();
    const SitePlanUnderlay& p = plan();
    QString error;
    if (!p.present() || (!p.file.isEmpty() && m_sources.sourceFor(p.file, p.page, &error)))
        return;
    // A file that is there but cannot be read or opened says why (a TIFF
    // without its reader, a plan the helper gave up on), one that is not
    // there that it is missing.
    if (p.file.isEmpty() || !QFileInfo(p.file).isFile() || error.isEmpty())
        m_pendingNotice = planMissingMessage(p.file.isEmpty() ? QStringLiteral("?") : p.file);
    else
        m_pendingNotice = error;
    if (m_window->isVisible())
        QTimer::singleShot(0, this, &SitePlanController::showPendingNotice);
}

void SitePlanController::showPendingNotice()
{
    const QString message = std::exchange(m_pendingNotice, QString());
    if (message.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, applicationTitle(), message, QMessageBox::Ok, m_window);
    box.setObjectName(QStringLiteral("planMissingBox"));
    QPushButton* find = box.addButton(lng("PLANFORM_BTNFIND_CAP"), QMessageBox::ActionRole);
    find->setObjectName(QStringLiteral("findPlanButton"));
    box.setDefaultButton(QMessageBox::Ok);
    applyButtonMnemonics(box.buttons());
    box.exec();
    if (box.clickedButton() == find)
        choosePlan();
}
