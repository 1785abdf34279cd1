/*
 * Converts doubles and currency amounts into FloatDecimal digit strings and formats them in the
 * general, exponent, fixed, number and currency styles, using the locale's separators and currency
 * settings. DecimalFromDouble and DecimalFromCurrency build the value, and RoundDecimal cuts it to
 * a precision and a number of decimals. FormatDecimal clamps the arguments and dispatches to one
 * formatter, which rounds its own copy first. The helpers read digits by position, so positions
 * past the stored digits read as zeros and trailing zeros never need to be stored.
 */
#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Currency.h"
#include "platform/rtl/LocaleSettings.h"

namespace rtl::detail {
namespace {

constexpr int MaxPrecision = 18;
constexpr int MaxDecimals = 18;

// Restores the rule of no trailing zeros; an all-zero string is cleared, and the exponent is reset
// so that zero has a single form.
void TrimDigits(FloatDecimal& value)
{
    const auto last = value.Digits.find_last_not_of('0');
    value.Digits.erase(last == std::string::npos ? 0 : last + 1);
    if (value.Digits.empty())
        value.Exponent = 0;
}

// The digit at position 'index', or '0' past the significant ones.
char DigitAt(const FloatDecimal& value, int index)
{
    return index >= 0 && index < static_cast<int>(value.Digits.size()) ? value.Digits[index] : '0';
}

// The first Exponent digits form the integer part: Digits '123' with Exponent 5 gives '12300', and
// an exponent of zero or less gives '0'.
std::string IntegerPart(const FloatDecimal& value)
{
    if (value.Exponent <= 0)
        return "0";
    std::string result;
    for (int i = 0; i < value.Exponent; ++i)
        result += DigitAt(value, i);
    return result;
}

// Fraction digits start at position Exponent: 0.05 (Digits '5', Exponent -1) with 3 decimals reads
// positions -1, 0 and 1, giving '050'.
std::string FractionPart(const FloatDecimal& value, int decimals)
{
    std::string result;
    for (int i = 0; i < decimals; ++i)
        result += DigitAt(value, value.Exponent + i);
    return result;
}

// Adds a separator wherever a nonzero multiple of three digits remains to the right, so '1234567'
// becomes '1,234,567' when the separator is ','.
std::string GroupThousands(const std::string& integerDigits)
{
    std::string result;
    const int count = static_cast<int>(integerDigits.size());
    for (int i = 0; i < count; ++i) {
        result += integerDigits[i];
        const int remaining = count - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
            result += ThousandSeparator;
    }
    return result;
}

std::string ExponentText(int exponent, int minDigits, bool plusSign)
{
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return (exponent < 0 ? "-" : plusSign ? "+" : "") + digits;
}

std::string FormatSpecial(const FloatDecimal& value)
{
    if (value.Kind == FloatDecimal::Class::NotANumber)
        return "NAN";
    return value.Negative ? "-INF" : "INF";
}

// A zero value prints without a sign, even when Negative is set.
std::string SignedText(const FloatDecimal& value, std::string text)
{
    return value.Negative && !value.IsZero() ? "-" + text : text;
}

std::string FormatGeneral(FloatDecimal value, int precision, int exponentDigits)
{
    // 9999 decimals never binds, so only 'precision' limits this rounding.
    RoundDecimal(value, precision, 9999);
    if (value.IsZero())
        return "0";
    std::string text;
    // Scientific notation is used when the integer part would need more than 'precision' digits or
    // the value is below 0.0001. For example, 0.00012 has Exponent -3 and prints '0.00012', while
    // 0.000012 has Exponent -4 and prints '1.2E-5'.
    if (value.Exponent > precision || value.Exponent < -3) {
        text = value.Digits.substr(0, 1);
        if (value.Digits.size() > 1)
            text += DecimalSeparator + value.Digits.substr(1);
        // The exponent is one less because the digits are shown as d.ddd rather than 0.dddd.
        text += 'E' + ExponentText(value.Exponent - 1, exponentDigits, false);
    } else {
        text = IntegerPart(value);
        // Only the stored digits decide the decimals, so general format never shows trailing
        // zeros.
        const int decimals = static_cast<int>(value.Digits.size()) - value.Exponent;
        if (decimals > 0)
            text += DecimalSeparator + FractionPart(value, decimals);
    }
    return SignedText(value, text);
}

std::string FormatExponent(FloatDecimal value, int precision, int exponentDigits)
{
    RoundDecimal(value, precision, 9999);
    // Exactly 'precision' digits are shown, padded with zeros, and the exponent always carries a
    // sign: 1234.5 with precision 3 rounds to '123' and prints '1.23E+3' for 0 or 1 exponent
    // digits.
    std::string text(1, DigitAt(value, 0));
    if (precision > 1) {
        text += DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += DigitAt(value, i);
    }
    // A zero value has no meaningful Exponent, so its exponent prints as 0.
    const int exponent = value.IsZero() ? 0 : value.Exponent - 1;
    return SignedText(value, text + 'E' + ExponentText(exponent, exponentDigits, true));
}

// In the patterns, '$' stands for the currency string and '1' for the unsigned number. The clamped
// CurrencyFormat and NegCurrFormat pick one pattern, so NegCurrFormat 0 with the number '1.50' and
// currency '$' gives '($1.50)'.
std::string ApplyCurrencyFormat(const std::string& number, bool negative)
{
    static constexpr const char* positive[] = {"$1", "1$", "$ 1", "1 $"};
    static constexpr const char* negativeForms[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                                    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const char* pattern = negative ? negativeForms[std::clamp(NegCurrFormat, 0, 15)]
                                   : positive[std::clamp(CurrencyFormat, 0, 3)];
    std::string result;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '$')
            result += CurrencyString;
        else if (*c == '1')
            result += number;
        else
            result += *c;
    }
    return result;
}

std::string FormatFixed(FloatDecimal value, TFloatFormat format, int precision, int decimals)
{
    // The value is rounded at 'decimals' places unless that exceeds 'precision' significant
    // digits. An integer part longer than 'precision' digits falls back to general format, which
    // then always chooses scientific notation.
    RoundDecimal(value, precision, decimals);
    if (value.Exponent > precision)
        return FormatGeneral(value, precision, 0);
    std::string text = IntegerPart(value);
    // Only ffNumber and ffCurrency group thousands.
    if (format != ffFixed)
        text = GroupThousands(text);
    if (decimals > 0)
        text += DecimalSeparator + FractionPart(value, decimals);
    if (format == ffCurrency)
        return ApplyCurrencyFormat(text, value.Negative && !value.IsZero());
    return SignedText(value, text);
}

} // namespace

FloatDecimal DecimalFromDouble(double value)
{
    FloatDecimal result;
    // The sign is read before classifying, so infinities keep theirs; negative zero sets it too
    // but prints unsigned.
    result.Negative = std::signbit(value);
    if (std::isnan(value)) {
        result.Kind = FloatDecimal::Class::NotANumber;
        return result;
    }
    if (std::isinf(value)) {
        result.Kind = FloatDecimal::Class::Infinite;
        return result;
    }
    if (value == 0)
        return result;
    char buffer[40];
    // Formatting the magnitude leaves no sign in the buffer, and '%.16e' writes 17 significant
    // digits in all.
    std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));
    // "d.dddddddddddddddde+xx"
    result.Digits = std::string(1, buffer[0]) + std::string(buffer + 2, 16);
    // The exponent sign sits at offset 19, after the first digit, the point, 16 digits and 'e'.
    // Adding 1 turns d.ddd x 10^e into 0.dddd x 10^(e+1): 1234.5 prints as 1.2345000000000000e+03,
    // giving Exponent 4 and, after trimming, Digits '12345'.
    result.Exponent = std::atoi(buffer + 19) + 1;
    TrimDigits(result);
    return result;
}

FloatDecimal DecimalFromCurrency(Currency value)
{
    FloatDecimal result;
    const std::int64_t scaled = value.Scaled();
    result.Negative = scaled < 0;
    // Through unsigned arithmetic, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = result.Negative ? 0 - static_cast<std::uint64_t>(scaled)
                                                    : static_cast<std::uint64_t>(scaled);
    if (magnitude == 0)
        return result;
    result.Digits = std::to_string(magnitude);
    // The scaled integer carries four decimal places, so a scaled 12345 gives Digits '12345' and
    // Exponent 1, that is 1.2345.
    result.Exponent = static_cast<int>(result.Digits.size()) - 4;
    TrimDigits(result);
    return result;
}

void RoundDecimal(FloatDecimal& value, int precision, int decimals)
{
    if (value.Kind != FloatDecimal::Class::Finite || value.Digits.empty())
        return;
    // keep is the number of digits that survive: the smaller of the precision and the digits up to
    // 'decimals' places past the point. For example, 12.3456 (Digits '123456', Exponent 2) with
    // decimals 2 gives keep 4, and the dropped '5' rounds '1234' up to '1235'.
    const long keep = std::min<long>(precision, static_cast<long>(value.Exponent) + decimals);
    if (keep >= static_cast<long>(value.Digits.size()))
        return;
    // A negative keep means even the first digit lies more than one place past the cut, so the
    // value is under half a unit and becomes zero.
    if (keep < 0) {
        value.Digits.clear();
        TrimDigits(value);
        return;
    }
    const bool roundUp = value.Digits[keep] >= '5';
    value.Digits.resize(keep);
    // The carry runs through trailing nines, and if every kept digit was 9 a leading 1 is added.
    // For example, 0.996 to two decimals keeps '99', the carry makes '100' with Exponent 1, and
    // trimming leaves '1', that is 1.
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        while (i >= 0 && value.Digits[i] == '9')
            value.Digits[i--] = '0';
        if (i >= 0) {
            ++value.Digits[i];
        } else {
            value.Digits.insert(0, 1, '1');
            ++value.Exponent;
        }
    }
    // Trimming removes zeros the carry left at the end.
    TrimDigits(value);
}

std::string FormatDecimal(FloatDecimal value, TFloatFormat format, int precision, int digits)
{
    if (value.Kind != FloatDecimal::Class::Finite)
        return FormatSpecial(value);
    // Precision is forced into 1 to 19, so a zero or negative precision still shows a digit.
    precision = std::clamp(precision, 1, std::max(MaxPrecision, CurrencyPrecision));
    switch (format) {
    case ffExponent:
        // 'digits' is the minimum exponent width (0 to 4) for the exponent and general formats,
        // but the number of decimal places (0 to 18) for the fixed styles.
        return FormatExponent(std::move(value), precision, std::clamp(digits, 0, 4));
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        return FormatFixed(std::move(value), format, precision, std::clamp(digits, 0, MaxDecimals));
    case ffGeneral:
        break;
    }
    return FormatGeneral(std::move(value), precision, std::clamp(digits, 0, 4));
}

} // namespace rtl::detail
