/*
 * Formats a FloatDecimal through a picture. FormatDecimalPicture picks a section by sign,
 * ScanSection records what its placeholders require, and Rounded fits the value to them.
 * LayOutDigits then decides the integer, fraction and exponent digits, and SectionWriter walks the
 * section again to emit them in place of the placeholders. Each pass skips quoted text the same
 * way, so a ';', '0' or 'E+' inside quotes stays literal. A value that rounds to zero is laid out
 * again with the zero section.
 */
#include <algorithm>
#include <vector>

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/LocaleSettings.h"

// FormatFloat's picture formats: up to three sections (positive; negative; zero), each a run of
// digit placeholders, a decimal point, thousands commas, an optional exponent and literal text.
namespace rtl::detail {
namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Positions just past a quoted literal starting at 'start' (or the end when unterminated).
std::size_t SkipQuoted(std::string_view text, std::size_t start)
{
    // The closing quote must match the opening one, so an apostrophe inside double-quoted text
    // stays literal.
    const std::size_t close = text.find(text[start], start + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// Splits on ';' outside quotes and always keeps the last piece, so the result is never empty: ';;'
// gives three empty sections.
std::vector<std::string_view> SplitSections(std::string_view picture)
{
    std::vector<std::string_view> sections;
    std::size_t begin = 0;
    std::size_t i = 0;
    while (i < picture.size()) {
        if (IsQuote(picture[i])) {
            i = SkipQuoted(picture, i);
        } else if (picture[i] == ';') {
            sections.push_back(picture.substr(begin, i - begin));
            begin = ++i;
        } else {
            ++i;
        }
    }
    sections.push_back(picture.substr(begin));
    return sections;
}

// An 'E' or 'e' starts an exponent only when '+' or '-' follows it directly; otherwise it is
// literal text.
bool IsExponentAt(std::string_view section, std::size_t i)
{
    return (section[i] == 'E' || section[i] == 'e') && i + 1 < section.size() &&
           (section[i + 1] == '+' || section[i + 1] == '-');
}

// What a section asks for, gathered before any digit is written.
struct SectionLayout {
    // Counts every '0' and '#' before the point.
    int IntegerPlaceholders = 0;
    int MinIntegerDigits = 0; // placeholders from the first '0' to the decimal point
    int FractionPlaceholders = 0;
    int MinFractionDigits = 0; // placeholders up to the last '0' after the point
    // A ',' anywhere before the exponent turns grouping on, wherever it stands.
    bool Thousands = false;
    bool Scientific = false;
};

SectionLayout ScanSection(std::string_view section)
{
    SectionLayout layout;
    bool afterPoint = false;
    bool seenZero = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            // The loop's increment then moves past the closing quote.
            i = SkipQuoted(section, i) - 1;
        } else if (IsExponentAt(section, i)) {
            layout.Scientific = true;
            // Scanning stops here, so the zeros after 'E+' are not counted as placeholders;
            // WriteExponent reads them instead.
            break;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            layout.Thousands = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++layout.FractionPlaceholders;
                if (c == '0')
                    layout.MinFractionDigits = layout.FractionPlaceholders;
            } else {
                ++layout.IntegerPlaceholders;
                seenZero = seenZero || c == '0';
                // For example, '#,#00.0#' gives 4 integer placeholders with a minimum of 2, and 2
                // fraction placeholders with a minimum of 1.
                if (seenZero)
                    ++layout.MinIntegerDigits;
            }
        }
    }
    return layout;
}

// The digits a section writes, decided before the section is walked.
struct SectionDigits {
    std::string Integer;
    std::string Fraction;
    int Exponent = 0;
};

SectionDigits LayOutDigits(const FloatDecimal& value, const SectionLayout& layout)
{
    SectionDigits digits;
    const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(value.Digits.size()) ? value.Digits[index] : '0';
    };
    // Without an exponent, the integer part holds every digit before the point, however few
    // placeholders there are. With an exponent, one digit is taken per integer placeholder and the
    // exponent absorbs the rest.
    const int integerCount = layout.Scientific ? layout.IntegerPlaceholders : std::max(value.Exponent, 0);
    for (int i = 0; i < integerCount; ++i)
        digits.Integer += digitAt(i);
    // Leading zeros are stripped and then padded back to the minimum, so 0.5 with '0.##' gets the
    // integer '0'.
    const std::size_t firstSignificant = digits.Integer.find_first_not_of('0');
    digits.Integer.erase(0, std::min(firstSignificant, digits.Integer.size()));
    if (static_cast<int>(digits.Integer.size()) < layout.MinIntegerDigits)
        digits.Integer.insert(0, layout.MinIntegerDigits - digits.Integer.size(), '0');
    const int fractionStart = layout.Scientific ? layout.IntegerPlaceholders : value.Exponent;
    for (int i = 0; i < layout.FractionPlaceholders; ++i)
        digits.Fraction += digitAt(fractionStart + i);
    // Trailing zeros past the last '0' placeholder are dropped: 1.5 with '0.0##' lays out '500'
    // and keeps '5'.
    while (static_cast<int>(digits.Fraction.size()) > layout.MinFractionDigits && digits.Fraction.back() == '0')
        digits.Fraction.pop_back();
    // The exponent moves the point past the integer placeholders. For example, 1234.5 with
    // '00.0E+0' rounds to '123' with Exponent 4, and lays out integer '12', fraction '3' and
    // exponent 2, printing '12.3E+2'.
    if (layout.Scientific && !value.IsZero())
        digits.Exponent = value.Exponent - layout.IntegerPlaceholders;
    return digits;
}

// Walks a section, replacing placeholders with the laid-out digits and copying the rest.
class SectionWriter {
public:
    // The writer keeps a reference to the layout, so it must not outlive it; here it is built and
    // used within one expression.
    SectionWriter(const SectionLayout& layout, SectionDigits digits) : m_layout(layout), m_digits(std::move(digits)) {}

    std::string Write(std::string_view section)
    {
        for (std::size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
            if (IsQuote(c)) {
                // An unterminated quote copies everything up to the end of the section.
                const std::size_t close = std::min(section.find(c, i + 1), section.size());
                m_out.append(section.substr(i + 1, close - i - 1));
                i = close;
            } else if (IsExponentAt(section, i)) {
                // The loop then resumes at the first character after the exponent digits.
                i = WriteExponent(section, i) - 1;
            } else if (c == '0' || c == '#') {
                WritePlaceholder();
            } else if (c == '.') {
                WritePoint();
            } else if (c != ',') {
                m_out += c;
            }
        }
        return m_out;
    }

private:
    void WritePlaceholder()
    {
        if (m_afterPoint) {
            // Placeholders past the laid-out fraction write nothing, which is how unneeded '#'
            // places disappear.
            if (m_fractionIndex < m_digits.Fraction.size())
                m_out += m_digits.Fraction[m_fractionIndex];
            ++m_fractionIndex;
            return;
        }
        // Integer digits are right-aligned on the placeholders; the first one takes any excess.
        const int count = static_cast<int>(m_digits.Integer.size());
        const int unused = m_layout.IntegerPlaceholders - count;
        const int position = m_integerPlaceholder++;
        // With integer '12345' on three placeholders, unused is -2, so the first placeholder
        // writes three digits and the others one each. With '5' on three placeholders, unused is
        // 2, so only the third one writes.
        const int take = position == 0 && unused < 0 ? 1 - unused : (position >= unused ? 1 : 0);
        for (int i = 0; i < take; ++i) {
            m_out += m_digits.Integer[m_integerIndex++];
            const int remaining = count - m_integerIndex;
            // A separator follows each digit where a nonzero multiple of three digits remains.
            if (m_layout.Thousands && remaining > 0 && remaining % 3 == 0)
                m_out += ThousandSeparator;
        }
    }

    void WritePoint()
    {
        // Only the first point counts; any later '.' is dropped.
        if (m_afterPoint)
            return;
        m_afterPoint = true;
        // The separator appears only when fraction digits follow, so 5 with '0.##' prints '5'.
        if (!m_digits.Fraction.empty())
            m_out += DecimalSeparator;
    }

    std::size_t WriteExponent(std::string_view section, std::size_t i)
    {
        const bool plus = section[i + 1] == '+';
        std::size_t end = i + 2;
        int minDigits = 0;
        // Up to four zeros set the minimum exponent width. Any further zeros return to the main
        // loop, where they print nothing because the fraction is marked used up below.
        while (end < section.size() && section[end] == '0' && minDigits < 4) {
            ++minDigits;
            ++end;
        }
        std::string number = std::to_string(std::abs(m_digits.Exponent));
        if (static_cast<int>(number.size()) < minDigits)
            number.insert(0, minDigits - number.size(), '0');
        // The letter keeps the case written in the picture.
        m_out += section[i];
        m_out += m_digits.Exponent < 0 ? "-" : plus ? "+" : "";
        m_out += number;
        m_afterPoint = true;
        m_fractionIndex = m_digits.Fraction.size();
        return end;
    }

    const SectionLayout& m_layout;
    SectionDigits m_digits;
    std::string m_out;
    bool m_afterPoint = false;
    int m_integerPlaceholder = 0;
    int m_integerIndex = 0;
    std::size_t m_fractionIndex = 0;
};

FloatDecimal Rounded(FloatDecimal value, const SectionLayout& layout, int precision)
{
    // A scientific section rounds to its total number of placeholders, at least 1 and at most
    // 'precision'; other sections round at their fraction placeholders.
    if (layout.Scientific)
        RoundDecimal(value, std::max(1, std::min(precision, layout.IntegerPlaceholders + layout.FractionPlaceholders)),
                     9999);
    else
        RoundDecimal(value, precision, layout.FractionPlaceholders);
    return value;
}

} // namespace

std::string FormatDecimalPicture(const FloatDecimal& value, std::string_view picture, int precision)
{
    // An empty picture, NaN or infinity falls back to general format.
    if (picture.empty() || value.Kind != FloatDecimal::Class::Finite)
        return FormatDecimal(value, ffGeneral, precision, 0);
    const std::vector<std::string_view> sections = SplitSections(picture);
    const auto usable = [&](std::size_t index) { return index < sections.size() && !sections[index].empty(); };

    // The negative section is used only when present and nonempty; otherwise section 0 serves and
    // a '-' is added at the end.
    std::size_t index = value.Negative && usable(1) ? 1 : 0;
    SectionLayout layout = ScanSection(sections[index]);
    FloatDecimal rounded = Rounded(value, layout, precision);
    if (rounded.IsZero()) {
        // A value that rounds to nothing is shown as zero, by the zero section and without a sign.
        index = usable(2) ? 2 : 0;
        layout = ScanSection(sections[index]);
        rounded = FloatDecimal{};
    }
    // A '-' is added only when section 0 stands in for a negative value; the negative section
    // supplies its own sign text.
    const bool minus = rounded.Negative && index == 0;
    std::string text = SectionWriter(layout, LayOutDigits(rounded, layout)).Write(sections[index]);
    return minus ? "-" + text : text;
}

} // namespace rtl::detail
