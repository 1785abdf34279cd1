/*
 * Converts between text and integers, floating-point values and Currency. All parsing goes through
 * two hand-written scanners: ParseInteger, used for 32- and 64-bit widths, and ParseFloat, which
 * honours DecimalSeparator. Each public conversion comes in three forms on top of them: Try
 * returns false on bad text, the plain form throws EConvertError naming the text, and Def returns
 * the given default. Formatting turns the value into the detail decimal form and hands it to the
 * detail formatters with a precision bounded for its type.
 */
#include "platform/rtl/Conversions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/LocaleSettings.h"
#include "platform/rtl/SysConst.h"

namespace detail = rtl::detail;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    // 99 is at least any base, so the digit check in ParseInteger rejects every non-digit; blanks
    // are non-digits too, so trailing blanks make the text fail.
    return 99;
}

// The class library's integer syntax: leading blanks, a sign, then decimal digits or hexadecimal
// after '$' or "0x". Hexadecimal may use the full unsigned range of the width ('$FFFFFFFF' is -1),
// as the original allowed.
bool ParseInteger(std::string_view text, int bits, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x') {
        base = 16;
        i += 2;
    }
    // Nothing left after the blanks, sign or prefix, as in "-" or "$", fails, and so does empty
    // text.
    if (i == text.size())
        return false;
    // A negative decimal may reach one more than a positive one: for 32 bits the limit is
    // 2147483648 with '-' and 2147483647 without.
    const std::uint64_t signedLimit = (std::uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
    const std::uint64_t limit = base == 16 ? (bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1)
                                           : signedLimit;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        // Comparing against (limit - digit) / base before multiplying keeps magnitude * base +
        // digit within limit without wrapping. With limit 2147483647, magnitude 214748364 accepts
        // a final 7 because (2147483647 - 7) / 10 = 214748364. It refuses an 8 because that bound
        // is 214748363.
        if (digit >= base || magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    if (base == 16 && bits == 32 && magnitude > 0x7FFFFFFF)
        magnitude |= ~std::uint64_t{0xFFFFFFFF}; // sign-extend the 32-bit pattern
    // Negating in unsigned arithmetic and then casting gives the two's complement value, so a
    // 64-bit magnitude of 2^63 with '-' becomes the smallest int64.
    value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

[[noreturn]] void InvalidInteger(std::string_view text) { throw EConvertError(Format(SInvalidInteger, {text})); }

[[noreturn]] void InvalidFloat(std::string_view text) { throw EConvertError(Format(SInvalidFloat, {text})); }

// Blanks, sign, digits with at most one DecimalSeparator, optional exponent, blanks. Written out
// by hand so that neither the C locale nor strtod's extras (hexadecimal, "inf", "nan") leak in.
bool ParseFloat(std::string_view text, double& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // plain collects the accepted characters with '.' in place of DecimalSeparator, so strtod
    // always sees one fixed form.
    std::string plain;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        plain += text[i++];
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == DecimalSeparator && !point) {
            point = true;
            plain += '.';
        } else {
            break;
        }
    }
    // At least one mantissa digit is needed: "." and "e5" fail, while "5." and ".5" pass.
    if (!digits)
        return false;
    if (i < text.size() && (text[i] | 0x20) == 'e') {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            plain += text[i++];
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            plain += text[i];
        }
        // An 'e' must be followed by digits, so "1e" and "1e+" fail.
        if (!exponentDigits)
            return false;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // Anything other than trailing blanks after the number fails the whole text.
    if (i != text.size())
        return false;
    errno = 0;
    const double result = std::strtod(plain.c_str(), nullptr);
    // Only overflow to infinity is refused; a result that underflows is kept.
    if (errno == ERANGE && std::isinf(result))
        return false;
    value = result;
    return true;
}

} // namespace

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string IntToHex(std::int64_t value, int digits)
{
    const bool fitsInt = value >= std::numeric_limits<std::int32_t>::min() &&
                         value <= std::numeric_limits<std::int32_t>::max();
    // A value in int range is shown as its 32-bit pattern, so -1 gives eight hex digits rather
    // than sixteen.
    const std::uint64_t pattern = fitsInt ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    // digits is passed as the precision and capped at 64.
    return Format("%.*x", {std::min(digits, 64), static_cast<unsigned long long>(pattern)});
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        InvalidInteger(text);
    return value;
}

std::int64_t StrToInt64(std::string_view text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        InvalidInteger(text);
    return value;
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

std::int64_t StrToInt64Def(std::string_view text, std::int64_t defaultValue)
{
    std::int64_t value = 0;
    return TryStrToInt64(text, value) ? value : defaultValue;
}

bool TryStrToInt(std::string_view text, int& value)
{
    std::int64_t wide = 0;
    if (!ParseInteger(text, 32, wide))
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool TryStrToInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, 64, value); }

double StrToFloat(std::string_view text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        InvalidFloat(text);
    return value;
}

double StrToFloatDef(std::string_view text, double defaultValue)
{
    double value = 0;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

bool TryStrToFloat(std::string_view text, double& value) { return ParseFloat(text, value); }

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, detail::DoublePrecision, 0); }

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    // Precision is capped at 18 before formatting.
    return detail::FormatDecimal(detail::DecimalFromDouble(value), format, std::min(precision, 18), digits);
}

std::string FormatFloat(std::string_view format, double value)
{
    return detail::FormatDecimalPicture(detail::DecimalFromDouble(value), format, detail::DoublePrecision);
}

Currency Currency::FromDouble(double value)
{
    // nearbyint rounds in the current rounding mode. The negated comparison on the next line also
    // rejects NaN, because every comparison with NaN is false.
    const double scaled = std::nearbyint(value * Scale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(std::fabs(scaled) < 9223372036854775808.0))
        throw EOverflow(SOverflow);
    return FromScaled(static_cast<std::int64_t>(scaled));
}

Currency StrToCurr(std::string_view text)
{
    Currency value;
    if (!TryStrToCurr(text, value))
        InvalidFloat(text);
    return value;
}

Currency StrToCurrDef(std::string_view text, Currency defaultValue)
{
    Currency value;
    return TryStrToCurr(text, value) ? value : defaultValue;
}

bool TryStrToCurr(std::string_view text, Currency& value)
{
    double number = 0;
    // A parse failure, or a magnitude at or above this bound, returns false here, so such text
    // never reaches FromDouble.
    if (!ParseFloat(text, number) || !(std::fabs(number) < 922337203685477.0))
        return false;
    value = Currency::FromDouble(number);
    return true;
}

std::string CurrToStr(Currency value) { return CurrToStrF(value, ffGeneral, 0); }

std::string CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return detail::FormatDecimal(detail::DecimalFromCurrency(value), format, detail::CurrencyPrecision, digits);
}

std::string FormatCurr(std::string_view format, Currency value)
{
    return detail::FormatDecimalPicture(detail::DecimalFromCurrency(value), format, detail::CurrencyPrecision);
}
