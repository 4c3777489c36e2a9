#include "ToolIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <iterator>

namespace {

using PaintOnGrid = std::function<void(QPainter&)>;

// The usual icon sizes the pictures are drawn at.
constexpr int kIconSizes[] = {16, 20, 24, 32, 48};

QPixmap paintedAt(const PaintOnGrid& paint, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    paint(painter);
    painter.end();
    return pixmap;
}

// An icon of paint at the usual sizes, each drawn when it is first needed:
// the tool bar shows one size, and drawing all five at the start took a
// good part of the window's making. What it shows is what an icon holding
// all five pixmaps shows: Qt's pixmap icon takes the smallest of them whose
// area is not below the area asked for, else the largest, and scales it;
// that size is drawn and added before the inner icon is asked, and any
// other sizes it holds are not chosen over it.
class PaintedIconEngine : public QIconEngine {
public:
    explicit PaintedIconEngine(PaintOnGrid paint) : m_paint(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        prepare(rect.size() * ratio);
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        prepare(size);
        return m_icon.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        prepare(size);
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : kIconSizes)
            sizes << QSize(size, size);
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PaintedIconEngine"); }
    QIconEngine* clone() const override
    {
        auto* copy = new PaintedIconEngine(m_paint);
        copy->m_icon = m_icon;
        copy->m_drawn = m_drawn;
        return copy;
    }

private:
    // Draws the size an icon of all five would take for wanted.
    void prepare(const QSize& wanted)
    {
        const qint64 area = qint64(wanted.width()) * wanted.height();
        int chosen = kIconSizes[std::size(kIconSizes) - 1];
        for (const int size : kIconSizes) {
            if (qint64(size) * size >= area) {
                chosen = size;
                break;
            }
        }
        if (m_drawn.contains(chosen))
            return;
        m_drawn << chosen;
        m_icon.addPixmap(paintedAt(m_paint, chosen));
    }

    PaintOnGrid m_paint;
    QIcon m_icon;
    QList<int> m_drawn;
};

// The icon of paint, which draws on a 24 x 24 grid.
QIcon iconFrom(const PaintOnGrid& paint)
{
    return QIcon(new PaintedIconEngine(paint));
}

const QColor kRootColour(60, 60, 60);
const QColor kCutColour(210, 0, 0);
const QColor kDamageColour(255, 69, 0);   // the damage areas' default orange-red
const QColor kCrownColour(0, 128, 128);   // the crown's default teal

// The root zone as a lightly hatched disc with the crown inside and the
// trunk in the middle, limited to clip.
void paintRootZone(QPainter& p, const QPainterPath& clip)
{
    p.save();
    p.setClipPath(clip);
    p.fillRect(QRectF(0, 0, 24, 24), QColor(236, 236, 236));
    p.setPen(QPen(QColor(140, 140, 140), 0.8));
    for (double d = -24; d < 24; d += 4)
        p.drawLine(QPointF(d, 24), QPointF(d + 24, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRootColour, 2.0));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCrownColour, 1.6));
    p.drawEllipse(QRectF(7, 7, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(165, 42, 42));
    p.drawEllipse(QRectF(10.3, 10.3, 3.4, 3.4));
}

QPainterPath disc()
{
    QPainterPath path;
    path.addEllipse(QRectF(2.5, 2.5, 19, 19));
    return path;
}

}  // namespace

QIcon editToolIcon()
{
    return iconFrom([](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(6, 2.5);
        arrow.lineTo(6, 19);
        arrow.lineTo(10, 15);
        arrow.lineTo(13, 21.5);
        arrow.lineTo(15.8, 20.2);
        arrow.lineTo(12.9, 13.8);
        arrow.lineTo(18.5, 13.8);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
    });
}

QIcon rootToolIcon()
{
    return iconFrom([](QPainter& p) {
        // The zone keeps only what lies below the cut; the part above it is
        // only outlined.
        QPainterPath below;
        below.addRect(QRectF(0, 8, 24, 16));
        paintRootZone(p, disc().intersected(below));
        p.setPen(QPen(QColor(150, 150, 150), 1.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.save();
        p.setClipRect(QRectF(0, 0, 24, 8));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.restore();
        p.setPen(QPen(kCutColour, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 8), QPointF(23, 8));
    });
}

QIcon damageToolIcon()
{
    return iconFrom([](QPainter& p) {
        paintRootZone(p, disc());
        // The damage area: the part of the zone beyond the red line (x + y
        // = 17, upper left), cross-hatched in the damage colour.
        QPainterPath corner;
        corner.moveTo(0, 0);
        corner.lineTo(0, 17);
        corner.lineTo(17, 0);
        corner.closeSubpath();
        const QPainterPath area = disc().intersected(corner);
        p.save();
        p.setClipPath(area);
        p.fillRect(QRectF(0, 0, 24, 24), QColor(255, 225, 205));
        p.setPen(QPen(kDamageColour, 0.9));
        for (double d = 1; d < 24; d += 3) {
            p.drawLine(QPointF(0, d), QPointF(24, d));
            p.drawLine(QPointF(d, 0), QPointF(d, 24));
        }
        p.restore();
        p.setPen(QPen(kDamageColour, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(area);
        p.setPen(QPen(kCutColour, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 14.5), QPointF(14.5, 2.5));
    });
}

QIcon reportToolIcon()
{
    return iconFrom([](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(4.5, 1.5);
        sheet.lineTo(15, 1.5);
        sheet.lineTo(19.5, 6);
        sheet.lineTo(19.5, 22.5);
        sheet.lineTo(4.5, 22.5);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        // The folded corner.
        p.setBrush(QColor(220, 220, 220));
        QPainterPath fold;
        fold.moveTo(15, 1.5);
        fold.lineTo(15, 6);
        fold.lineTo(19.5, 6);
        fold.closeSubpath();
        p.drawPath(fold);
        // Heading and text lines.
        p.setPen(QPen(QColor(30, 60, 140), 1.6));
        p.drawLine(QPointF(7, 5), QPointF(12.5, 5));
        p.setPen(QPen(QColor(120, 120, 120), 1.0));
        for (double y : {8.5, 10.5, 12.5})
            p.drawLine(QPointF(7, y), QPointF(17, y));
        // The small drawing with its damage share.
        p.setPen(QPen(kRootColour, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 14.5, 6.5, 6.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kDamageColour);
        QPainterPath share;
        share.moveTo(11.25, 17.75);
        share.arcTo(QRectF(8, 14.5, 6.5, 6.5), 90, -90);
        share.closeSubpath();
        p.drawPath(share);
    });
}

QIcon pointToolIcon()
{
    return iconFrom([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 9.5, 7, 7));
        p.setPen(QPen(QColor(0, 140, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(11, 12);
        tick.lineTo(14.5, 16.5);
        tick.lineTo(21, 5.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
}

QIcon keepAreaToolIcon()
{
    return iconFrom([](QPainter& p) {
        // What stays below the cut grows outwards beyond the old outline
        // (dotted) until the zone has its area again.
        QPainterPath below;
        below.addRect(QRectF(0, 8, 24, 16));
        QPainterPath grown;
        grown.addEllipse(QRectF(0.5, -1.5, 23, 25));
        p.save();
        p.setClipPath(grown.intersected(below));
        p.fillRect(QRectF(0, 0, 24, 24), QColor(236, 236, 236));
        p.setPen(QPen(QColor(140, 140, 140), 0.8));
        for (double d = -24; d < 24; d += 4)
            p.drawLine(QPointF(d, 24), QPointF(d + 24, 0));
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRootColour, 2.0));
        p.save();
        p.setClipRect(QRectF(0, 8, 24, 16));
        p.drawEllipse(QRectF(0.5, -1.5, 23, 25));
        p.restore();
        p.setPen(QPen(QColor(150, 150, 150), 1.0, Qt::DotLine));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(kCutColour, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 8), QPointF(23, 8));
    });
}
