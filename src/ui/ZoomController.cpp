// Zoom by the View menu, the wheel and keys. Ctrl+wheel steps through the View
// menu's zoom levels and keeps the world point under the pointer where it
// is, also while the picture is narrower than the view; Ctrl++ and Ctrl+-,
// and the View menu's levels, keep the point at the middle of the view;
// Ctrl+0 chooses "Ganzer Bildschirm", the whole picture from its corner.
// Where that point lies beside the picture, the picture's centre (or the
// middle of its visible part) is kept instead. A plain wheel scrolls up and
// down, with Shift sideways. Every step is a zoom entry of the View menu, so the refusal of
// a too large picture stays as it is.

#include "ZoomController.h"

#include "Mnemonics.h"

#include "lng/Lng.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

const QKeySequence kKeysZoomIn(Qt::CTRL | Qt::Key_Plus);
const QKeySequence kKeysZoomOut(Qt::CTRL | Qt::Key_Minus);
const QKeySequence kKeysZoomFit(Qt::CTRL | Qt::Key_0);

// One notch of a common wheel: 15 degrees in eighths of a degree.
constexpr int kWheelNotch = 120;

// The View menu's zoom levels with their texts; 1.0 is "Ganzer Bildschirm".
struct ZoomEntry {
    double factor;
    const char* objectName;
    const char* textKey;
};
constexpr ZoomEntry kZoomEntries[] = {
    {0.5, "zoom50Action", "MAINFORM_MNUVIEWHALF_CAP"},
    {0.75, "zoom75Action", "MAINFORM_MNUVIEW75_CAP"},
    {1.0, "zoomFitAction", "MAINFORM_MNUVIEWBEST_CAP"},
    {1.5, "zoom150Action", "MAINFORM_MNUVIEW150_CAP"},
    {2.0, "zoom200Action", "MAINFORM_MNUVIEW200_CAP"},
    {3.0, "zoom300Action", "MAINFORM_MNUVIEW300_CAP"},
    {4.0, "zoom400Action", "MAINFORM_MNUVIEW400_CAP"},
};

}  // namespace

ZoomController::ZoomController(QWidget* window, QMenu* viewMenu, const QImage& picture, View view, Host host)
    : QObject(window), m_viewMenu(viewMenu), m_picture(picture), m_view(view), m_host(std::move(host))
{
    m_zoomGroup = new QActionGroup(this);
    m_zoomGroup->setExclusive(true);
    for (const ZoomEntry& entry : kZoomEntries) {
        QAction* action = addEntry(entry.factor, entry.objectName);
        if (entry.factor == 1.0)
            m_fitZoomAction = action;
    }
    m_fitZoomAction->setChecked(true);
    m_currentZoomEntry = m_fitZoomAction;
    buildKeys(window);
}

QAction* ZoomController::addEntry(double factor, const char* objectName)
{
    QAction* entry = m_viewMenu->addAction(QString());
    entry->setObjectName(QLatin1String(objectName));
    entry->setCheckable(true);
    entry->setData(factor);
    m_zoomGroup->addAction(entry);
    // "Ganzer Bildschirm" shows the whole picture from its corner; every
    // other level keeps the point at the middle of the view where it is.
    connect(entry, &QAction::triggered, this, [this, entry, factor] {
        if (factor == 1.0)
            applyZoom(entry, factor);
        else
            zoomKeepingPoint(entry, factor, m_view.scrollArea->viewport()->rect().center());
    });
    return entry;
}

void ZoomController::resetToFit()
{
    m_fitZoomAction->setChecked(true);
    m_currentZoomEntry = m_fitZoomAction;
}

bool ZoomController::pictureShown() const
{
    return !m_picture.isNull() && !m_view.picture->isHidden();
}

void ZoomController::applyZoom(QAction* entry, double factor)
{
    if (m_host.setZoom(factor)) {
        m_currentZoomEntry = entry;
        entry->setChecked(true);
        return;
    }
    if (m_currentZoomEntry)
        m_currentZoomEntry->setChecked(true);
}

void ZoomController::buildKeys(QWidget* window)
{
    m_zoomInAction = new QAction(window);
    m_zoomInAction->setObjectName(QStringLiteral("zoomInAction"));
    m_zoomOutAction = new QAction(window);
    m_zoomOutAction->setObjectName(QStringLiteral("zoomOutAction"));
    QAction* first = m_viewMenu->actions().value(0);
    m_viewMenu->insertAction(first, m_zoomInAction);
    m_viewMenu->insertAction(first, m_zoomOutAction);
    m_viewMenu->insertSeparator(first);

    auto middle = [this] { return m_view.scrollArea->viewport()->rect().center(); };
    connect(m_zoomInAction, &QAction::triggered, this, [this, middle] { stepZoom(1, middle()); });
    connect(m_zoomOutAction, &QAction::triggered, this, [this, middle] { stepZoom(-1, middle()); });

    // The keys work like their menu items, and only while the View menu is
    // available (a drawing exists). "+" and "-" are also taken from the
    // number pad, and "=" stands for "+" where "+" needs Shift.
    auto addKeys = [this, window](const QList<QKeySequence>& keys, QAction* item) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, item] {
                if (!m_picture.isNull() && m_viewMenu->menuAction()->isEnabled())
                    item->trigger();
            });
        }
    };
    addKeys({kKeysZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
            m_zoomInAction);
    addKeys({kKeysZoomOut, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)}, m_zoomOutAction);
    addKeys({kKeysZoomFit, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)}, m_fitZoomAction);
}

void ZoomController::localize()
{
    const QList<QAction*> zoomActions = m_zoomGroup->actions();
    for (std::size_t i = 0; i < std::size(kZoomEntries); ++i)
        zoomActions[static_cast<qsizetype>(i)]->setText(escapedMnemonicText(
            getLngText(QLatin1String(kZoomEntries[i].textKey))));

    auto item = [](const char* key, const QKeySequence& keys) {
        QString text = getLngText(QLatin1String(key));
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        return text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    };
    m_zoomInAction->setText(item("MAINFORM_MNUVIEWZOOMIN_CAP", kKeysZoomIn));
    m_zoomOutAction->setText(item("MAINFORM_MNUVIEWZOOMOUT_CAP", kKeysZoomOut));
    QString fit = m_fitZoomAction->text();
    fit = fit.left(fit.indexOf(QLatin1Char('\t')) < 0 ? fit.size() : fit.indexOf(QLatin1Char('\t')));
    m_fitZoomAction->setText(fit + QLatin1Char('\t') + kKeysZoomFit.toString(QKeySequence::NativeText));
}

bool ZoomController::wheel(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        if (!pictureShown())
            return true;
        m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
        const int steps = m_wheelRemainder / kWheelNotch;
        m_wheelRemainder -= steps * kWheelNotch;
        if (steps != 0)
            stepZoom(steps, event->position().toPoint());
        return true;
    }
    m_wheelRemainder = 0;
    if ((modifiers & Qt::ShiftModifier) && delta.x() == 0 && delta.y() != 0) {
        // Sideways by as much as the plain wheel goes down.
        QScrollBar* bar = m_view.scrollArea->horizontalScrollBar();
        const double notches = static_cast<double>(delta.y()) / kWheelNotch;
        bar->setValue(bar->value() - static_cast<int>(std::lround(notches * QApplication::wheelScrollLines() * bar->singleStep())));
        return true;
    }
    return false;   // the scroll area scrolls
}

void ZoomController::stepZoom(int steps, QPoint viewportPos)
{
    if (!pictureShown() || !m_viewMenu->menuAction()->isEnabled())
        return;
    const QList<QAction*> entries = m_zoomGroup->actions();
    const auto current = static_cast<int>(entries.indexOf(m_currentZoomEntry));
    if (current < 0)
        return;
    const int target = std::clamp(current + steps, 0, static_cast<int>(entries.size()) - 1);
    if (target == current)
        return;
    QAction* entry = entries.at(target);
    zoomKeepingPoint(entry, entry->data().toDouble(), viewportPos);
}

void ZoomController::zoomKeepingPoint(QAction* entry, double factor, QPoint viewportPos)
{
    QScrollBar* horizontal = m_view.scrollArea->horizontalScrollBar();
    QScrollBar* vertical = m_view.scrollArea->verticalScrollBar();
    const QSize viewport = m_view.scrollArea->viewport()->size();
    // Picture pixels are counted from the picture's corner inside the
    // scrolled content (the panel's place and frame).
    const QPoint pictureCorner = m_view.picture->mapTo(m_view.scrollContent, QPoint(0, 0));
    const QPoint scrolled(horizontal->value(), vertical->value());
    QPointF target = viewportPos;   // where the kept point is in the view
    double pixelX = viewportPos.x() + scrolled.x() - pictureCorner.x();
    double pixelY = viewportPos.y() + scrolled.y() - pictureCorner.y();

    // Beside the picture (the view's middle or the pointer on the empty
    // canvas) the point there is no part of the drawing: keeping it would
    // push a small picture out of sight. The picture's centre is kept
    // instead where it is in view, else the middle of the picture's visible
    // part; with nothing of it in view, its centre comes to the view's middle.
    const QRectF onPicture(QPointF(0, 0), QSizeF(m_picture.size()));
    const bool besidePicture = !onPicture.contains(pixelX, pixelY);
    if (besidePicture) {
        const QRectF pictureInView(QPointF(pictureCorner - scrolled), QSizeF(m_picture.size()));
        const QRectF visible = pictureInView & QRectF(QPointF(0, 0), QSizeF(viewport));
        if (visible.isEmpty())
            target = QRectF(QPointF(0, 0), QSizeF(viewport)).center();
        else
            target = visible.contains(pictureInView.center()) ? pictureInView.center() : visible.center();
        const QPointF anchor = visible.isEmpty() ? pictureInView.center() : target;
        pixelX = anchor.x() - pictureInView.x();
        pixelY = anchor.y() - pictureInView.y();
    }

    // The world point there, in metres, before the picture changes.
    const Mapping mapping = m_host.mapping();
    const double before = 100.0 * mapping.zoom / mapping.pixelSize;
    const double worldX = (pixelX - mapping.originX) / before;
    const double worldY = (mapping.originY - pixelY) / before;

    const double previousZoom = mapping.zoom;
    applyZoom(entry, factor);
    const Mapping now = m_host.mapping();
    if (now.zoom == previousZoom)
        return;   // refused, or nothing changed

    // The same world point on the new picture. The picture is placed and
    // scrolled so that it lands on the target again: where scrolling alone
    // cannot do it (the picture is narrower than the view, or the point lies
    // near an edge), the panel moves away from the corner or the scrolled
    // area grows beyond the panel. A picture's centre kept in place of a
    // point beside it scrolls no further than it takes to show the picture's
    // far edge, so a picture that fits the view is shown whole.
    const double after = 100.0 * now.zoom / now.pixelSize;
    const double newX = now.originX + worldX * after;
    const double newY = now.originY - worldY * after;
    const QPoint inPanel = m_view.picture->pos();   // the frame around the picture
    const int panelOffset = m_view.panelOffset;
    auto place = [besidePicture, panelOffset](double target, double pixel, int frame, int pictureSize, int panelSize,
                                 int viewportSize, int& panel, int& scroll, int& content) {
        panel = std::max(panelOffset, static_cast<int>(std::lround(target - frame - pixel)));
        scroll = static_cast<int>(std::lround(panel + frame + pixel - target));
        if (besidePicture)
            scroll = std::clamp(scroll, 0, std::max(0, panel + frame + pictureSize - viewportSize));
        content = std::max(panel + panelSize + panelOffset, scroll + viewportSize);
    };
    int panelX = 0, scrollX = 0, contentWidth = 0;
    int panelY = 0, scrollY = 0, contentHeight = 0;
    place(target.x(), newX, inPanel.x(), m_picture.width(), m_view.panel->width(), viewport.width(), panelX, scrollX,
          contentWidth);
    place(target.y(), newY, inPanel.y(), m_picture.height(), m_view.panel->height(), viewport.height(), panelY,
          scrollY, contentHeight);
    m_view.panel->move(panelX, panelY);
    m_view.scrollContent->resize(contentWidth, contentHeight);
    horizontal->setValue(scrollX);
    vertical->setValue(scrollY);
}
