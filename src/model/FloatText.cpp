#include "FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// The numbers of the file are plain ASCII; anything else cannot be a number.
// A single leading '+' is dropped, since from_chars accepts only '-'.
std::optional<std::string> asciiNumberText(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    if (!ascii.empty() && ascii.front() == '+') {
        ascii.erase(0, 1);
        if (!ascii.empty() && (ascii.front() == '-' || ascii.front() == '+'))
            return std::nullopt;
    }
    if (ascii.empty())
        return std::nullopt;
    return ascii;
}

// For a number text that from_chars found out of the double range: true when
// its magnitude lies above the range (overflow), false when below it. The
// decimal exponent of the first significant digit decides.
bool aboveDoubleRange(const std::string& text)
{
    std::size_t i = text.front() == '-' ? 1 : 0;
    long long integerDigits = 0;   // significant digits before the point
    long long leadingZeros = 0;    // zeros after the point before the first significant digit
    bool significant = false;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else if (text[i] != '0' || significant) {
            significant = true;
            if (!afterPoint)
                ++integerDigits;
        } else if (afterPoint) {
            ++leadingZeros;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL); // saturates
        if (negative)
            exponent = -exponent;
    }
    const long long firstDigit = integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1);
    return firstDigit + exponent > 0;
}

} // namespace

namespace {

// The file text of a finite, non-zero value with the given number of
// significant digits.
std::string fileFloatText(double value, int significantDigits)
{
    // d.dddddddddddddde[+-]x: correctly rounded and locale-independent; the
    // exponent is that of the rounded value.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      significantDigits - 1);
    const std::string text(buffer, result.ptr);

    const std::size_t ePos = text.find('e');
    const bool negative = text.front() == '-';
    const int exponent = std::atoi(text.c_str() + ePos + 1);

    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (text[i] != '.')
            digits.push_back(text[i]);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return out;
}

} // namespace

QString formatFileFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    std::string out = fileFloatText(value, 15);
    // The largest doubles round up beyond the double range at 15 digits
    // (1.79769313486232E308); they get the 17 digits that read back.
    double check = 0.0;
    if (std::from_chars(out.data(), out.data() + out.size(), check).ec == std::errc::result_out_of_range)
        out = fileFloatText(value, 17);
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

FileFloat classifyFileFloat(QStringView text)
{
    const auto ascii = asciiNumberText(text);
    if (!ascii)
        return {};
    const char* first = ascii->data();
    const char* last = first + ascii->size();
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last)
        return {};
    if (ec == std::errc::result_out_of_range)
        return {aboveDoubleRange(*ascii) ? FileFloat::Kind::NotFinite : FileFloat::Kind::NotANumber, 0.0};
    if (ec != std::errc())
        return {};
    if (!std::isfinite(value))
        return {FileFloat::Kind::NotFinite, 0.0};
    return {FileFloat::Kind::Finite, value};
}

std::optional<double> parseFileFloat(QStringView text)
{
    const FileFloat number = classifyFileFloat(text);
    if (number.kind != FileFloat::Kind::Finite)
        return std::nullopt;
    return number.value;
}

std::optional<int> parseFileInteger(QStringView text)
{
    const auto ascii = asciiNumberText(text);
    if (!ascii)
        return std::nullopt;
    const char* first = ascii->data();
    const char* last = first + ascii->size();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}
