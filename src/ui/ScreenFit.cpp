#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The smallest a scrolled body is made, pixels.
constexpr int kSmallestBodyWidth = 240;
constexpr int kSmallestBodyHeight = 120;

// The frame the window manager puts around a window not yet shown: the
// title bar above and a border around.
QMargins expectedFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (window->isVisible() && frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const int border = 4;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 8;
    return {border, title, border, border};
}

// Fits its dialog to the screen when the dialog is shown by the program
// (not when it comes back from being minimised).
class ScreenFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            // A dialog given a size of its own keeps it where there is room.
            const QSize wanted = window->testAttribute(Qt::WA_Resized)
                                     ? window->size().expandedTo(window->sizeHint())
                                     : QSize();
            fitToScreen(window, wanted);
        }
        return false;
    }
};

}  // namespace

ScrollingBody::ScrollingBody(QLayout* bodyLayout, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dialogBody"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* body = new QWidget(this);
    body->setLayout(bodyLayout);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    setWidget(body);
    // The body's own background, not a scroll area's.
    viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // Tab goes to the fields, not to the area around them.
    setFocusPolicy(Qt::NoFocus);
    // A field that gets the focus is scrolled into view whole (the scroll
    // area alone shows only the caret's line of a text field).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            showWhole(now);
    });
}

bool ScrollingBody::focusNextPrevChild(bool next)
{
    // The scroll area shows the caret of the field Tab went to; the whole
    // field is shown after that.
    if (!QScrollArea::focusNextPrevChild(next))
        return false;
    if (QWidget* field = focusWidget(); field && widget() && widget()->isAncestorOf(field))
        showWhole(field);
    return true;
}

void ScrollingBody::showWhole(QWidget* field)
{
    const QRect rect(field->mapTo(widget(), QPoint(0, 0)), field->size());
    const QSize shown = viewport()->size();
    auto scrollTo = [](QScrollBar* bar, int start, int length, int view) {
        int value = bar->value();
        if (start + length > value + view)
            value = start + length - view;
        if (start < value)
            value = start;
        bar->setValue(value);
    };
    scrollTo(verticalScrollBar(), rect.top(), rect.height(), shown.height());
    scrollTo(horizontalScrollBar(), rect.left(), rect.width(), shown.width());
}

QSize ScrollingBody::sizeHint() const
{
    const QWidget* body = widget();
    if (!body)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return body->sizeHint().expandedTo(body->minimumSizeHint()) + QSize(frame, frame);
}

QSize ScrollingBody::minimumSizeHint() const
{
    const QSize whole = sizeHint();
    return {std::min(whole.width(), kSmallestBodyWidth), std::min(whole.height(), kSmallestBodyHeight)};
}

void fitToScreen(QWidget* window, QSize wanted)
{
    const QWidget* parent = window->parentWidget();
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = expectedFrame(window);
    const QRect area = screen->availableGeometry() - frame;   // for the window's inside
    const QSize hint = wanted.isValid() ? wanted : window->sizeHint().expandedTo(window->minimumSizeHint());
    QSize size = hint.boundedTo(area.size());
    // A body cut in height gets a scroll bar beside it: room for that too.
    if (size.height() < hint.height())
        size.setWidth(std::min(area.width(), size.width() + window->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    size = size.expandedTo(window->minimumSize());
    window->resize(size);

    // A window placed before (a dialog shown again) is moved back into the
    // area; one not placed yet is placed by its dialog's own showing, which
    // centres it on its parent within the screen.
    if (!window->testAttribute(Qt::WA_Moved))
        return;
    const QRect whole = screen->availableGeometry();
    const QSize outer = size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QPoint at = window->pos();   // the frame's corner
    at.setX(std::clamp(at.x(), whole.left(), std::max(whole.left(), whole.right() + 1 - outer.width())));
    at.setY(std::clamp(at.y(), whole.top(), std::max(whole.top(), whole.bottom() + 1 - outer.height())));
    window->move(at);
}

void keepOnScreen(QWidget* dialog)
{
    dialog->installEventFilter(new ScreenFitter(dialog));
}
