#include "ui/EntryChecks.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

QLocale entryLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace

QString trimEntry(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

bool tryParseUserFloat(const QString& text, double& value)
{
    bool ok = false;
    const double parsed = entryLocale().toDouble(trimEntry(text), &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool tryParseUserInt(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = entryLocale().toInt(trimEntry(text), &ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

QChar userEntryDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

QString formatGeneralNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QChar('.'), userEntryDecimalSeparator());
    return text;
}

bool isValidFloatEdit(const QLineEdit* edit, bool allowEmpty, bool allowNegative)
{
    const QString text = trimEntry(edit->text());
    if (text.isEmpty())
        return allowEmpty;
    double value = 0.0;
    if (!tryParseUserFloat(text, value))
        return false;
    return value >= 0.0 || allowNegative;
}

bool isValidSpinEdit(const QSpinBox* edit, bool allowEmpty)
{
    const QString text = trimEntry(edit->text());
    if (text.isEmpty())
        return allowEmpty;
    int value = 0;
    if (!tryParseUserInt(text, value))
        return false;
    return value >= edit->minimum() && value <= edit->maximum();
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const
{
    const QString text = trimEntry(input);
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return QValidator::Intermediate;
    int value = 0;
    if (!tryParseUserInt(text, value))
        return QValidator::Invalid;
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}

int SpinEdit::valueFromText(const QString& text) const
{
    int parsed = 0;
    return tryParseUserInt(text, parsed) ? parsed : value();
}
