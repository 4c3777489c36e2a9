#pragma once
// Reading the numbers the user types, and the entry checks behind the red
// marking of invalid fields.
//
// Numbers are read with the decimal separator of the default locale,
// QLocale(), which is the user's regional setting unless the program (or a
// test) sets another default. Digit grouping is refused, so "1.5" is not a
// number under German settings, and neither is "1,5" under English ones.
// Before reading, leading and trailing blanks and control characters (every
// character up to U+0020) are removed.

#include <QChar>
#include <QSpinBox>
#include <QString>

class QLineEdit;

// The text without leading and trailing characters up to U+0020.
QString trimEntry(const QString& text);

// Reads a finite number / an integer as described above; false when the
// trimmed text is not one.
bool tryParseUserFloat(const QString& text, double& value);
bool tryParseUserInt(const QString& text, int& value);

// The decimal separator the user types and sees: that of QLocale().
QChar userEntryDecimalSeparator();

// The shortest general form of a number with the user's separator, as used
// for a default value in a field ("1,5" under German settings).
QString formatGeneralNumber(double value);

// True when the trimmed text is empty and allowEmpty is set, or when it is a
// number that is >= 0 or allowNegative is set.
bool isValidFloatEdit(const QLineEdit* edit, bool allowEmpty, bool allowNegative);

// True when the trimmed text is empty and allowEmpty is set, or when it is
// an integer within the box's minimum..maximum, both included.
bool isValidSpinEdit(const QSpinBox* edit, bool allowEmpty);

// A spin box that keeps whatever integer the user types, also one outside
// its range or an empty text, so that isValidSpinEdit can mark it; letters
// and other characters are refused as they are typed. value() stays at the
// last text that was in range. When the box loses the focus with a text out
// of range, Qt puts the last valid value back.
//
// A plain QSpinBox emits textChanged only when its value changes. Connect
// to editor()'s textChanged for what the user types, and to the box's own
// textChanged and editingFinished for what setValue() and the focus-out
// correction put there.
class SpinEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    QLineEdit* editor() const { return lineEdit(); }

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    int valueFromText(const QString& text) const override;
};
