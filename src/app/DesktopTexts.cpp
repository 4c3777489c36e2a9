#include "app/DesktopTexts.h"

#include "lng/LngTexts.h"

#include <span>

namespace {

// The key's text in one language's block, or defaultText.
QString textIn(std::span<const LanguageText> texts, const char* key, const char* defaultText)
{
    for (const LanguageText& text : texts)
        if (qstrcmp(text.key, key) == 0)
            return QString::fromUtf8(text.text);
    return QString::fromUtf8(defaultText);
}

DesktopText textsIn(const QString& locale, std::span<const LanguageText> texts)
{
    return {locale, textIn(texts, "DESKTOP_GENERICNAME", "Wurzelschutzplanung"),
            textIn(texts, "DESKTOP_COMMENT", "Wurzelverlust eines Baums durch Bauarbeiten berechnen")};
}

}  // namespace

QList<DesktopText> desktopTexts()
{
    return {textsIn(QString(), englishTexts()), textsIn(QStringLiteral("de"), germanTexts()),
            textsIn(QStringLiteral("fr"), frenchTexts())};
}
