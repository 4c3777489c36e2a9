#include "app/SplashScreen.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kMargin = 64;  // picture size plus this in both directions
constexpr int kMinimumWidth = 224;
constexpr int kMinimumHeight = 144;
constexpr int kTextLeft = 40;
constexpr int kTextTop = 40;
constexpr int kOpacity = 200;  // of 255
const QColor kShadeTop(255, 255, 255);
const QColor kShadeBottom(213, 210, 201);
const QColor kBorder(128, 128, 128);
const QColor kText(48, 48, 48);

}  // namespace

SplashScreen::SplashScreen(const QImage& picture, const QStringList& lines)
    : QSplashScreen(QPixmap::fromImage(compose(picture, lines)),
                    Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("splashScreen"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(kOpacity / 255.0);
}

SplashScreen* SplashScreen::showFor(const QString& picturePath, const QStringList& lines, int timeoutMs)
{
    auto* splash = new SplashScreen(QImage(picturePath), lines);
    splash->show();
    QTimer::singleShot(timeoutMs, splash, &QWidget::close);
    return splash;
}

QImage SplashScreen::compose(const QImage& picture, const QStringList& lines)
{
    const int width = std::max(picture.width() + kMargin, kMinimumWidth);
    const int height = std::max(picture.height() + kMargin, kMinimumHeight);
    QImage face(width, height, QImage::Format_RGB32);

    QPainter painter(&face);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, kShadeTop);
    shade.setColorAt(1, kShadeBottom);
    painter.fillRect(face.rect(), shade);
    if (!picture.isNull())
        painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    painter.setPen(kBorder);
    painter.drawRect(0, 0, width - 1, height - 1);

    // The text lines, the first (the product) in bold.
    painter.setPen(kText);
    int top = kTextTop;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QFont font = painter.font();
        font.setBold(i == 0);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        painter.drawText(kTextLeft, top + metrics.ascent(), lines.at(i));
        top += metrics.height();
    }
    return face;
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}
