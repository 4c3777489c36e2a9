#include "SitePlanPointsDialog.h"

#include "ScreenFit.h"

#include "Mnemonics.h"

#include "lng/Lng.h"
#include "view/SitePlanSource.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

// The area the plan is fitted into at zoom 1, pixels.
constexpr int kFitWidth = 900;
constexpr int kFitHeight = 620;
// The most pixels an enlarged plan takes.
constexpr double kMostPixels = 16e6;
constexpr int kLargestZoom = 8;

const QColor kMarkColor(200, 0, 0);

}  // namespace

// The rendered page; clicks are handed to the dialog as plan points.
class SitePlanPageView : public QWidget {
public:
    explicit SitePlanPageView(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

    void setRendering(const QImage& image, const QTransform& planToImage)
    {
        m_image = image;
        m_planToImage = planToImage;
        setFixedSize(image.size());
        update();
    }
    const QTransform& planToImage() const { return m_planToImage; }
    void setMarks(const std::vector<PointF>& points)
    {
        m_marks = points;
        update();
    }
    std::function<void(PointF)> clicked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < m_marks.size(); ++i) {
            const QPointF at = m_planToImage.map(QPointF(m_marks[i].x, m_marks[i].y));
            painter.setPen(QPen(kMarkColor, 2));
            painter.drawLine(at + QPointF(-8, 0), at + QPointF(8, 0));
            painter.drawLine(at + QPointF(0, -8), at + QPointF(0, 8));
            painter.drawEllipse(at, 4, 4);
            painter.drawText(at + QPointF(7, -7), QString::number(i + 1));
        }
        if (m_marks.size() == 2) {
            const QPointF a = m_planToImage.map(QPointF(m_marks[0].x, m_marks[0].y));
            const QPointF b = m_planToImage.map(QPointF(m_marks[1].x, m_marks[1].y));
            painter.setPen(QPen(kMarkColor, 1, Qt::DashLine));
            painter.drawLine(a, b);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !clicked || !m_planToImage.isInvertible())
            return;
        // The pixel clicked covers [x, x + 1): its centre is the point.
        const QPointF plan = m_planToImage.inverted().map(event->position().toPoint() + QPointF(0.5, 0.5));
        clicked(PointF{plan.x(), plan.y()});
    }

private:
    QImage m_image;
    QTransform m_planToImage;
    std::vector<PointF> m_marks;
};

// A small arrow pointing where the drawing's north lies on the plan.
class NorthIndicator : public QWidget {
public:
    explicit NorthIndicator(QWidget* parent) : QWidget(parent) { setFixedSize(36, 36); }
    void setDirection(double degrees)
    {
        m_degrees = degrees;
        setVisible(std::isfinite(degrees));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_degrees);
        QPainterPath arrow;
        arrow.moveTo(0, -15);
        arrow.lineTo(-6, 4);
        arrow.lineTo(0, 0);
        arrow.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        painter.drawPath(arrow);
        painter.drawLine(QPointF(0, 0), QPointF(0, 14));
        painter.rotate(-m_degrees);
        painter.drawText(QRectF(-18, -18, 36, 36), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("N"));
    }

private:
    double m_degrees = 0.0;
};

SitePlanPointsDialog::SitePlanPointsDialog(SitePlanSource& source, int pointCount, QWidget* parent)
    : QDialog(parent), m_source(source), m_pointCount(std::max(pointCount, 1))
{
    setObjectName(QStringLiteral("planPointsDialog"));
    keepOnScreen(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("planPrompt"));
    m_prompt->setWordWrap(true);
    m_scale = new QLabel(this);
    m_scale->setObjectName(QStringLiteral("planScale"));
    m_north = new NorthIndicator(this);
    m_north->setDirection(std::nan(""));

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("planScrollArea"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setMinimumSize(kFitWidth / 2, kFitHeight / 2);
    m_view = new SitePlanPageView(m_scrollArea);
    m_view->setObjectName(QStringLiteral("planPage"));
    m_view->clicked = [this](PointF plan) { clickPlanPoint(plan); };
    m_scrollArea->setWidget(m_view);
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("planProblem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setAlignment(Qt::AlignCenter);
    m_problemLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    m_problemLabel->hide();

    m_zoomOut = new QPushButton(QStringLiteral("\u2212"), this);
    m_zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomIn = new QPushButton(QStringLiteral("+"), this);
    m_zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    for (QPushButton* b : {m_zoomOut, m_zoomIn})
        b->setAutoDefault(false);
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 2); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 2); });
    // Ctrl+wheel zooms about the pointer; the plain wheel scrolls.
    m_scrollArea->viewport()->installEventFilter(this);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* info = new QHBoxLayout;
    info->addWidget(m_prompt, 1);
    info->addWidget(m_scale);
    info->addWidget(m_north);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_zoomOut);
    buttons->addWidget(m_zoomIn);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_problemLabel, 1);
    layout->addLayout(buttons);

    localize();
    render();
    updateState();
    resize(kFitWidth + 40, kFitHeight + 120);
}

SitePlanPointsDialog::~SitePlanPointsDialog() = default;

void SitePlanPointsDialog::localize()
{
    m_okButton->setText(getLngText(QStringLiteral("MSG_OK")));
    m_cancelButton->setText(getLngText(QStringLiteral("MSG_CANCEL")));
    m_zoomIn->setToolTip(getLngText(QStringLiteral("MAINFORM_MNUVIEWZOOMIN_CAP")));
    m_zoomOut->setToolTip(getLngText(QStringLiteral("MAINFORM_MNUVIEWZOOMOUT_CAP")));
    m_zoomIn->setAccessibleName(m_zoomIn->toolTip());
    m_zoomOut->setAccessibleName(m_zoomOut->toolTip());
    applyWindowMnemonics(this);
}

void SitePlanPointsDialog::setTexts(const QString& title, const QString& prompt)
{
    setWindowTitle(title);
    m_prompt->setText(prompt);
}

void SitePlanPointsDialog::setInfo(const QString& scale, double northOnPlan)
{
    m_scale->setText(scale);
    m_north->setDirection(northOnPlan);
}

void SitePlanPointsDialog::clickPlanPoint(PointF plan)
{
    if (static_cast<int>(m_points.size()) >= m_pointCount)
        m_points.clear();
    m_points.push_back(plan);
    updateState();
}

void SitePlanPointsDialog::setZoom(int factor)
{
    zoomAbout(factor, m_scrollArea->viewport()->rect().center());
}

void SitePlanPointsDialog::zoomAbout(int factor, QPoint viewportPos)
{
    const int zoom = std::clamp(factor, 1, kLargestZoom);
    if (zoom == m_zoom)
        return;
    // The plan point at viewportPos, before the plan is rendered anew.
    QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    const QPointF onImage = QPointF(viewportPos - m_view->pos()) + QPointF(0.5, 0.5);
    const bool invertible = m_view->planToImage().isInvertible();
    const QPointF plan = invertible ? m_view->planToImage().inverted().map(onImage) : QPointF();

    const int previous = m_zoom;
    m_zoom = zoom;
    render();
    updateState();
    if (!invertible || m_zoom == previous)
        return;
    // The same plan point comes back under viewportPos as far as scrolling
    // allows.
    const QPointF after = m_view->planToImage().map(plan) - QPointF(0.5, 0.5);
    const QPoint scrolled(horizontal->value(), vertical->value());
    const QPoint viewAt = m_view->pos() + scrolled;   // the view's place with nothing scrolled
    horizontal->setValue(qRound(after.x() + viewAt.x() - viewportPos.x()));
    vertical->setValue(qRound(after.y() + viewAt.y() - viewportPos.y()));
}

bool SitePlanPointsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One notch of a common wheel (15 degrees in eighths) doubles or
            // halves the plan.
            m_wheelRemainder += wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
            const int steps = m_wheelRemainder / 120;
            m_wheelRemainder -= steps * 120;
            int factor = m_zoom;
            for (int i = 0; i < std::abs(steps); ++i)
                factor = steps > 0 ? factor * 2 : factor / 2;
            if (steps != 0)
                zoomAbout(std::max(factor, 1), wheel->position().toPoint());
            return true;
        }
        m_wheelRemainder = 0;
    }
    return QDialog::eventFilter(watched, event);
}

void SitePlanPointsDialog::render()
{
    const QSizeF page = m_source.size();
    if (page.isEmpty())
        return;
    const double fit = std::min(kFitWidth / page.width(), kFitHeight / page.height());
    // No more than 16 megapixels of plan on the screen.
    const double most = std::sqrt(kMostPixels / (page.width() * page.height()));
    while (m_zoom > 1 && fit * m_zoom > most)
        m_zoom /= 2;
    const double shown = fit * m_zoom;
    // An image is decoded at no more than its own pixels and enlarged for
    // the screen.
    const double resolution = std::min(shown, m_source.nativePixelsPerUnit());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const SitePlanRendering rendering = m_source.render(QRectF(QPointF(0, 0), page), resolution, &error);
    QImage image = rendering.image;
    QTransform planToImage = rendering.planToImage;
    if (!image.isNull() && resolution < shown * 0.99) {
        const QSize enlarged(qRound(image.width() * shown / resolution), qRound(image.height() * shown / resolution));
        image = rendering.image.scaled(enlarged, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        planToImage = planToImage * QTransform::fromScale(double(image.width()) / rendering.image.width(),
                                                          double(image.height()) / rendering.image.height());
    }
    QGuiApplication::restoreOverrideCursor();
    // Nothing to click on: the reason instead of a blank page.
    m_problem = image.isNull() ? error : QString();
    m_problemLabel->setText(m_problem);
    m_problemLabel->setVisible(!m_problem.isEmpty());
    m_scrollArea->setVisible(m_problem.isEmpty());
    m_view->setRendering(image, planToImage);
}

void SitePlanPointsDialog::updateState()
{
    m_view->setMarks(m_points);
    m_okButton->setEnabled(static_cast<int>(m_points.size()) == m_pointCount && m_problem.isEmpty());
    m_zoomIn->setEnabled(m_zoom < kLargestZoom && m_problem.isEmpty());
    m_zoomOut->setEnabled(m_zoom > 1 && m_problem.isEmpty());
}
