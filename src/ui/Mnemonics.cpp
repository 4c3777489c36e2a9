#include "ui/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace {

// Where the mnemonic marker of text is: the index of the single "&", or -1.
int markerIndex(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;   // a literal ampersand
            continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

// Upper and lower case are one key.
QChar keyOf(QChar c)
{
    return c.toCaseFolded();
}

bool isAsciiCandidate(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The index in text where a "&" goes for the first character not in taken,
// or -1. See the header for the order of preference.
int chooseMnemonic(const QString& text, const QString& taken)
{
    // Only the caption counts, not a menu item's shortcut column.
    const qsizetype end = text.contains(QLatin1Char('\t')) ? text.indexOf(QLatin1Char('\t')) : text.size();
    struct Candidate {
        qsizetype index;
        bool wordStart;
    };
    std::vector<Candidate> candidates;
    bool previousIsWordCharacter = false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&') && i + 1 < end && text.at(i + 1) == QLatin1Char('&')) {
            ++i;   // a literal ampersand separates words
            previousIsWordCharacter = false;
            continue;
        }
        const bool wordCharacter = c.isLetterOrNumber();
        if (wordCharacter)
            candidates.push_back({i, !previousIsWordCharacter});
        previousIsWordCharacter = wordCharacter;
    }
    const auto free = [&](const Candidate& candidate) {
        return !taken.contains(keyOf(text.at(candidate.index)));
    };
    for (const bool ascii : {true, false})
        for (const bool wordStart : {true, false})
            for (const Candidate& candidate : candidates)
                if (candidate.wordStart == wordStart && isAsciiCandidate(text.at(candidate.index)) == ascii &&
                    free(candidate))
                    return static_cast<int>(candidate.index);
    return -1;
}

// --- Menus ------------------------------------------------------------------

// Dynamic properties of an action whose mnemonic was derived here: the text
// it was given and the text it was derived from. An action whose text
// differs from the first has been given a new text since.
const char* const kDerivedTextProperty = "quercula_derivedText";
const char* const kSourceTextProperty = "quercula_sourceText";

QString sourceText(const QAction* action)
{
    const QVariant derived = action->property(kDerivedTextProperty);
    if (derived.isValid() && derived.toString() == action->text())
        return action->property(kSourceTextProperty).toString();
    return action->text();
}

class MenuMnemonicKeeper : public QObject {
public:
    explicit MenuMnemonicKeeper(QWidget* menuOrBar) : QObject(menuOrBar), m_widget(menuOrBar)
    {
        setObjectName(QStringLiteral("menuMnemonicKeeper"));
        menuOrBar->installEventFilter(this);
        for (QAction* action : menuOrBar->actions())
            keepSubmenu(action);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::ActionAdded:
                keepSubmenu(static_cast<QActionEvent*>(event)->action());
                apply();
                break;
            case QEvent::ActionChanged:
            case QEvent::ActionRemoved:
                apply();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void keepSubmenu(QAction* action)
    {
        if (action != nullptr && action->menu() != nullptr)
            keepMenuMnemonics(action->menu());
    }

    void apply()
    {
        // Setting a text sends this menu a change of its own.
        if (m_applying || m_widget == nullptr)
            return;
        m_applying = true;
        QList<QAction*> entries;
        QStringList texts;
        for (QAction* action : m_widget->actions()) {
            // An action removed from the menu is still listed while its
            // removal is being announced.
            if (action->isSeparator())
                continue;
            if (!action->isVisible()) {
                // A hidden entry gives its derived letter back: a menu bar
                // answers to the mnemonics of hidden titles too, and two
                // titles with one letter make Alt and that letter ambiguous.
                const QString source = sourceText(action);
                if (action->text() != source)
                    action->setText(source);
                continue;
            }
            entries << action;
            texts << sourceText(action);
        }
        const QStringList derived = withMnemonics(texts);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QAction* action = entries.at(i);
            action->setProperty(kSourceTextProperty, texts.at(i));
            action->setProperty(kDerivedTextProperty, derived.at(i));
            if (action->text() != derived.at(i))
                action->setText(derived.at(i));
        }
        m_applying = false;
    }

    QPointer<QWidget> m_widget;
    bool m_applying = false;
};

// --- Windows ------------------------------------------------------------------

const char* const kDerivedWidgetTextProperty = "quercula_derivedText";
const char* const kPlainWidgetTextProperty = "quercula_plainText";

// The language table's text of a button or label: the text as set, or the
// one a mnemonic was derived from.
QString plainWidgetText(const QWidget* widget, const QString& shown)
{
    const QVariant derived = widget->property(kDerivedWidgetTextProperty);
    if (derived.isValid() && derived.toString() == shown)
        return widget->property(kPlainWidgetTextProperty).toString();
    return shown;
}

QString widgetText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

void setWidgetText(QWidget* widget, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

}  // namespace

QChar mnemonicCharacter(const QString& text)
{
    const int index = markerIndex(text);
    return index < 0 ? QChar() : text.at(index + 1);
}

QString withoutMnemonic(const QString& text)
{
    QString result = text;
    const int index = markerIndex(result);
    if (index >= 0)
        result.remove(index, 1);
    return result;
}

QString escapedMnemonicText(const QString& plain)
{
    QString text = plain;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

QStringList withMnemonics(const QStringList& texts, const QString& taken)
{
    QString used;
    for (const QChar c : taken)
        used += keyOf(c);
    for (const QString& text : texts)
        if (const QChar c = mnemonicCharacter(text); !c.isNull())
            used += keyOf(c);

    QStringList result;
    result.reserve(texts.size());
    for (const QString& text : texts) {
        QString derived = text;
        if (markerIndex(text) < 0) {
            const int index = chooseMnemonic(text, used);
            if (index >= 0) {
                used += keyOf(text.at(index));
                derived.insert(index, QLatin1Char('&'));
            }
        }
        result << derived;
    }
    return result;
}

void keepMenuMnemonics(QWidget* menuOrBar)
{
    if (menuOrBar == nullptr ||
        menuOrBar->findChild<QObject*>(QStringLiteral("menuMnemonicKeeper"), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new MenuMnemonicKeeper(menuOrBar);
}

QString menuMnemonics(const QWidget* menuOrBar)
{
    QString taken;
    if (menuOrBar == nullptr)
        return taken;
    for (const QAction* action : menuOrBar->actions())
        if (!action->isSeparator() && action->isVisible())
            if (const QChar c = mnemonicCharacter(action->text()); !c.isNull())
                taken += keyOf(c);
    return taken;
}

void applyButtonMnemonics(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    const QStringList derived = withMnemonics(texts);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->text() != derived.at(i))
            buttons.at(i)->setText(derived.at(i));
}

void applyWindowMnemonics(QWidget* window, const QString& taken)
{
    if (window == nullptr)
        return;
    // Labels stand where their buddies are in the focus chain.
    QHash<const QWidget*, QList<QLabel*>> labelsByBuddy;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() != nullptr && label->window() == window)
            labelsByBuddy[label->buddy()] << label;

    QList<QWidget*> entries;
    auto add = [&](QWidget* widget) {
        if (widget->window() == window && widget->isVisibleTo(window) && !widgetText(widget).isEmpty() &&
            !entries.contains(widget))
            entries << widget;
    };
    QWidget* widget = window;
    do {
        for (QLabel* label : labelsByBuddy.value(widget))
            add(label);
        // The default button answers to Enter and needs no letter.
        const auto* push = qobject_cast<QPushButton*>(widget);
        if (qobject_cast<QAbstractButton*>(widget) != nullptr && !(push != nullptr && push->isDefault()))
            add(widget);
        widget = widget->nextInFocusChain();
    } while (widget != nullptr && widget != window);

    QStringList texts;
    for (const QWidget* entry : entries)
        texts << escapedMnemonicText(plainWidgetText(entry, widgetText(entry)));
    const QStringList derived = withMnemonics(texts, taken);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QWidget* entry = entries.at(i);
        entry->setProperty(kPlainWidgetTextProperty, plainWidgetText(entry, widgetText(entry)));
        entry->setProperty(kDerivedWidgetTextProperty, derived.at(i));
        setWidgetText(entry, derived.at(i));
    }
}
