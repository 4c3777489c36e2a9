#pragma once
// PointEntry: the tool bar's typed vertex - a caption, the X and Y fields
// (metres from the trunk centre, east and north, with the user's decimal
// separator) and an OK button.
//
// Enter in either field or OK hands the point on through pointEntered when
// both fields hold a number; Enter in X with Y still empty moves on to Y.
// A field whose text is no number shows it in red and keeps OK disabled.
// The window enables the entry while a line can be drawn and clears it
// after an accepted point; after a refused one it calls markRefused, which
// shows both fields in red (with the reason as their tool tip) until the
// user changes either of them. Every part takes the keyboard focus (Tab goes X,
// Y, OK; Enter and Space press OK), and focusEntry() puts the caret into X.
// The window's shortcuts work while the caret is in a field: the fields keep
// only typing, the clipboard, select all and the caret's moves, and undo and
// redo while the field has typing of its own to undo or redo; otherwise
// those reach the window and undo a step of the drawing.

#include "geometry/GeometryTypes.h"

#include <QKeySequence>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

class PointEntry : public QWidget {
    Q_OBJECT
public:
    explicit PointEntry(QWidget* parent = nullptr);

    // Caption, hints and tool tips from the language table. The caption gets
    // a mnemonic (Alt and its letter put the caret into X) that is none of
    // the characters in takenMnemonics, the window's menu bar's.
    void localize(const QString& takenMnemonics = {});
    // Enables or disables the fields and the button together.
    void setEntryEnabled(bool enabled);
    bool isEntryEnabled() const;
    // The window's key that puts the caret into X (focusEntry); the fields
    // pass it on to the window instead of taking it themselves.
    void setFocusKeys(const QKeySequence& keys) { m_focusKeys = keys; }
    // Empties both fields; the keyboard focus stays where it is.
    void clearEntry();
    // A field or the button has the keyboard focus.
    bool hasEntryFocus() const;
    void focusEntry();

    // The point the fields hold; false unless both are numbers.
    bool point(PointF& point) const;

    // Marks both fields red: the point they hold was refused, for reason
    // (shown as their tool tip). Editing either field, or clearEntry,
    // takes the mark away.
    void markRefused(const QString& reason);
    bool isMarkedRefused() const { return m_refused; }

signals:
    void pointEntered(PointF point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldEdited();
    void returnPressed(QLineEdit* field);
    void submit();
    void markField(QLineEdit* field, bool valid) const;
    // The key is one the field takes for itself, not the window's.
    bool isFieldKey(const QLineEdit* field, const QKeyEvent* key) const;
    void setRefused(bool refused, const QString& reason = {});

    QLabel* m_caption = nullptr;
    QLineEdit* m_xEdit = nullptr;
    QLineEdit* m_yEdit = nullptr;
    QToolButton* m_okButton = nullptr;
    QKeySequence m_focusKeys;
    bool m_refused = false;
    QString m_xHint;   // the fields' own tool tips, back after a refusal
    QString m_yHint;
};
