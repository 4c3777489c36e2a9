#pragma once
// Number text of the drawing file: independent of the user's locale, always
// "." as decimal separator and never any digit grouping.
//
// Floats are written like the general format with 15 significant digits:
// the value rounded to 15 significant digits, trailing zeros dropped
// (5, 2.5, 1.25, 0.333333333333333). Fixed notation is used while the
// decimal exponent of the rounded value lies in -5..14; outside that range
// the text is mantissa, "E" and the exponent, with a minus sign only when the
// exponent is negative and no leading zeros (1E-7, 1.5E20, -2.5E15).
// Zero is "0" whatever its sign. Values that are not finite are written as
// "NAN", "INF" and "-INF", which the reader does not accept. The few doubles
// within 5e292 of the largest one, which 15 digits would round beyond the
// double range, are written with 17 digits, so every finite value reads back.

#include <QString>
#include <QStringView>

#include <optional>

QString formatFileFloat(double value);

// Accepts fixed ("-12.5", ".5", "5.") and exponent form ("1E-7", "2.5e+3")
// with an optional leading sign. Anything else - a decimal comma, digit
// grouping, trailing text, nan, inf, a magnitude beyond the double range -
// gives no value.
std::optional<double> parseFileFloat(QStringView text);

// The same reading, telling a text that names a value that is not finite
// ("NAN", "INF", "-inf", "Infinity", or a magnitude beyond the double range
// such as 1E999) apart from a text that is no number at all. A magnitude too
// small for a double (1E-999) is no number either.
struct FileFloat {
    enum class Kind { Finite, NotFinite, NotANumber };
    Kind kind = Kind::NotANumber;
    double value = 0.0; // the number when kind is Finite
};
FileFloat classifyFileFloat(QStringView text);

// Decimal integer with an optional sign that fits into 32 bits; anything
// else gives no value.
std::optional<int> parseFileInteger(QStringView text);
