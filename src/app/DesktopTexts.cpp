#include "app/DesktopTexts.h"

#include "lng/LngTexts.h"

#include <span>

namespace {

// The key's text in one language's block, or defaultText.
QString textIn(std::span<const TLngText> texts, const char* key, const char* defaultText)
{
    for (const TLngText& text : texts)
        if (qstrcmp(text.Key, key) == 0)
            return QString::fromUtf8(text.Text);
    return QString::fromUtf8(defaultText);
}

DesktopText textsIn(const QString& locale, std::span<const TLngText> texts)
{
    return {locale, textIn(texts, "DESKTOP_GENERIC_NAME", "Wurzelschutzplanung"),
            textIn(texts, "DESKTOP_COMMENT", "Wurzelverlust eines Baums durch Bauarbeiten berechnen")};
}

}  // namespace

QList<DesktopText> desktopTexts()
{
    return {textsIn(QString(), EnglishTexts()), textsIn(QStringLiteral("de"), GermanTexts()),
            textsIn(QStringLiteral("fr"), FrenchTexts())};
}
