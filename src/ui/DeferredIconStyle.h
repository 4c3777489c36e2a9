#pragma once
// DeferredIconStyle: the application's style as Qt chose it, except that the
// icons of the extension buttons of menu bars and tool bars (shown only
// when a bar is too narrow for its entries) are read when first drawn
// rather than when the bar is made.
//
// Qt's styles read those icons from PNG files of Qt's own, with an image
// reader left to find the format, which loads every image format plugin
// to ask it first (qt6-image-formats-plugins has nine, Qt SVG's among
// them); the main window's menu bar and tool bar would load them all at
// the program's start. The icons are the same, only read later.

#include <QProxyStyle>

class DeferredIconStyle : public QProxyStyle {
public:
    // Wraps a new instance of the style named styleKey (QStyle::name()).
    explicit DeferredIconStyle(const QString& styleKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
