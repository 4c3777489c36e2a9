#include "PointEntry.h"

#include "EntryChecks.h"
#include "Mnemonics.h"
#include "ToolIcons.h"

#include "lng/Lng.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

namespace {

bool parsedField(const QLineEdit* field, double& value)
{
    return tryParseUserFloat(field->text(), value);
}

}  // namespace

PointEntry::PointEntry(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pointEntry"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->setSpacing(4);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("pointEntryLabel"));
    m_xEdit = new QLineEdit(this);
    m_xEdit->setObjectName(QStringLiteral("pointXEdit"));
    m_yEdit = new QLineEdit(this);
    m_yEdit->setObjectName(QStringLiteral("pointYEdit"));
    for (QLineEdit* field : {m_xEdit, m_yEdit}) {
        // Room for "-123,45" with a little to spare.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0000,000")) + 12);
        field->setClearButtonEnabled(false);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this] {
            // A change of either field makes a new point: the refusal was
            // the old one's.
            if (m_refused)
                setRefused(false);
            else
                fieldEdited();
        });
        connect(field, &QLineEdit::returnPressed, this, [this, field] { returnPressed(field); });
    }
    m_okButton = new QToolButton(this);
    m_okButton->setObjectName(QStringLiteral("addPointButton"));
    m_okButton->setIcon(pointToolIcon());
    m_okButton->setAutoRaise(true);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    m_okButton->installEventFilter(this);
    connect(m_okButton, &QToolButton::clicked, this, &PointEntry::submit);

    layout->addWidget(m_caption);
    layout->addWidget(m_xEdit);
    layout->addWidget(m_yEdit);
    layout->addWidget(m_okButton);
    m_caption->setBuddy(m_xEdit);
    setTabOrder(m_xEdit, m_yEdit);
    setTabOrder(m_yEdit, m_okButton);

    // As wide as its parts, beside the tools rather than spread over the bar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEntryEnabled(false);
}

void PointEntry::localize(const QString& takenMnemonics)
{
    const QString caption =
        getLngText(QStringLiteral("MAINFORM_LABEL1_CAP")).trimmed();
    m_caption->setText(withMnemonics({escapedMnemonicText(caption)}, takenMnemonics).constFirst());
    m_xHint = getLngText(QStringLiteral("MAINFORM_EDX_HNT"));
    m_yHint = getLngText(QStringLiteral("MAINFORM_EDY_HNT"));
    m_xEdit->setToolTip(m_xHint);
    m_yEdit->setToolTip(m_yHint);
    m_xEdit->setPlaceholderText(getLngText(QStringLiteral("MAINFORM_EDX_CAP")));
    m_yEdit->setPlaceholderText(getLngText(QStringLiteral("MAINFORM_EDY_CAP")));
    QString hint = getLngText(QStringLiteral("MAINFORM_LABEL1_HNT"));
    // The key that reaches X, as the tool buttons name theirs.
    if (!m_focusKeys.isEmpty())
        hint += QStringLiteral(" (") + m_focusKeys.toString(QKeySequence::NativeText) + QLatin1Char(')');
    setToolTip(hint);
    m_caption->setToolTip(hint);
    m_okButton->setToolTip(getLngText(QStringLiteral("MAINFORM_TBOK_HNT")));
    m_okButton->setAccessibleName(m_okButton->toolTip());
    m_xEdit->setAccessibleName(m_xHint);
    m_yEdit->setAccessibleName(m_yHint);
    setRefused(false);
}

void PointEntry::setEntryEnabled(bool enabled)
{
    m_xEdit->setEnabled(enabled);
    m_yEdit->setEnabled(enabled);
    m_caption->setEnabled(enabled);
    fieldEdited();
}

bool PointEntry::isEntryEnabled() const
{
    return m_xEdit->isEnabled();
}

void PointEntry::clearEntry()
{
    // setText, unlike clear(), also forgets the typing: Ctrl+Z then undoes
    // the drawing's last step, not the emptying of the field.
    m_xEdit->setText(QString());
    m_yEdit->setText(QString());
    if (m_refused)
        setRefused(false);
}

bool PointEntry::hasEntryFocus() const
{
    return m_xEdit->hasFocus() || m_yEdit->hasFocus() || m_okButton->hasFocus();
}

void PointEntry::focusEntry()
{
    m_xEdit->setFocus(Qt::ShortcutFocusReason);
    m_xEdit->selectAll();
}

bool PointEntry::point(PointF& point) const
{
    double x = 0.0;
    double y = 0.0;
    if (!parsedField(m_xEdit, x) || !parsedField(m_yEdit, y))
        return false;
    point = PointF{x, y};
    return true;
}

void PointEntry::markRefused(const QString& reason)
{
    setRefused(true, reason);
}

void PointEntry::setRefused(bool refused, const QString& reason)
{
    m_refused = refused;
    m_xEdit->setToolTip(refused ? reason : m_xHint);
    m_yEdit->setToolTip(refused ? reason : m_yHint);
    fieldEdited();
}

void PointEntry::fieldEdited()
{
    double value = 0.0;
    // An empty field is not yet wrong, only unfinished.
    for (QLineEdit* field : {m_xEdit, m_yEdit})
        markField(field, trimEntry(field->text()).isEmpty() || parsedField(field, value));
    PointF p;
    m_okButton->setEnabled(isEntryEnabled() && point(p));
}

void PointEntry::returnPressed(QLineEdit* field)
{
    if (field == m_xEdit && trimEntry(m_yEdit->text()).isEmpty()) {
        double value = 0.0;
        if (parsedField(m_xEdit, value))
            m_yEdit->setFocus(Qt::TabFocusReason);
        return;
    }
    submit();
}

void PointEntry::submit()
{
    PointF p;
    if (!isEntryEnabled() || !point(p))
        return;
    emit pointEntered(p);
}

bool PointEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_okButton && event->type() == QEvent::KeyPress) {
        // Enter on the focused button sets the point, as Space does; it is
        // not the window's Enter that completes the line.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            submit();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (field && !isFieldKey(field, key)) {
            event->ignore();
            return true;   // not the field's key: the window's shortcut takes it
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PointEntry::isFieldKey(const QLineEdit* field, const QKeyEvent* key) const
{
    if (!m_focusKeys.isEmpty() && QKeySequence(key->keyCombination()) == m_focusKeys)
        return false;
    if (key->matches(QKeySequence::Undo))
        return field->isUndoAvailable();
    if (key->matches(QKeySequence::Redo))
        return field->isRedoAvailable();
    // Typing, the clipboard, selecting all and moving the caret are the
    // field's; every other key with Ctrl, Alt or Meta (a line edit takes
    // Ctrl+E, Ctrl+K and the like for itself) is the window's where the
    // window has a shortcut for it, and still reaches the field where not.
    for (const QKeySequence::StandardKey own : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                QKeySequence::SelectAll})
        if (key->matches(own))
            return true;
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    switch (key->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Backspace: case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

void PointEntry::markField(QLineEdit* field, bool valid) const
{
    valid = valid && !m_refused;
    const QColor normal = QApplication::palette(field).color(QPalette::Active, QPalette::Text);
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, valid ? normal : QColor(Qt::red));
    field->setPalette(palette);
}
