#include "app/SplashScreen.h"

#include "view/PictureFiles.h"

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
    // Closing the main window ends the program at once, splash or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowOpacity(kOpacity / 255.0);
}

SplashScreen* SplashScreen::showFor(const QString& picturePath, const QStringList& lines, int timeoutMs)
{
    auto* splash = new SplashScreen(readPictureByName(picturePath), lines);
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

    // The text lines from 40, 40, the first (the product) in bold: side by
    // side in one row when that fits, which keeps them in the picture's top
    // margin instead of over its subject; otherwise one under another.
    painter.setPen(kText);
    QFont bold = painter.font();
    bold.setBold(true);
    const QFont regular = painter.font();
    const QString separator = QStringLiteral("  \u00b7  ");
    int rowWidth = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        rowWidth += QFontMetrics(i == 0 ? bold : regular).horizontalAdvance(lines.at(i))
                    + (i > 0 ? QFontMetrics(regular).horizontalAdvance(separator) : 0);
    const bool oneRow = kTextLeft + rowWidth <= width - kTextLeft / 2;
    int x = kTextLeft;
    int top = kTextTop;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QFont& font = i == 0 ? bold : regular;
        const QFontMetrics metrics(font);
        painter.setFont(font);
        if (oneRow) {
            if (i > 0) {
                painter.setFont(regular);
                painter.drawText(x, top + metrics.ascent(), separator);
                x += QFontMetrics(regular).horizontalAdvance(separator);
            }
            painter.drawText(x, top + metrics.ascent(), lines.at(i));
            x += metrics.horizontalAdvance(lines.at(i));
        } else {
            painter.drawText(kTextLeft, top + metrics.ascent(), lines.at(i));
            top += metrics.height();
        }
    }
    return face;
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}
