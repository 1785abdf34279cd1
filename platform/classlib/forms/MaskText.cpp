/*
 * Parses edit masks of the form "mask;save;blank" into a TEditMask, a list of positions, each
 * either a literal or an input with its symbol and letter case. It converts between the input a
 * program stores and the text the window shows. FormatInput places bare input between the
 * literals, PadLiterals does the same for text that already contains literals, and RemoveFormat
 * takes the literals out again. Accept and FirstInvalid check characters against the symbols. The
 * two free functions build a mask for a single call.
 */
#include "platform/classlib/forms/MaskText.h"

#include <algorithm>
#include <cctype>

namespace {

// Splits "mask;save;blank" at the separators that are not escaped.
std::vector<std::string> Fields(std::string_view editMask)
{
    // Gives at most three fields: a ';' after the third field has begun is kept as text. Escapes
    // keep their backslash, so the mask parser sees them too. Example: "00\;0;0;*" gives "00\;0",
    // "0" and "*".
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < editMask.size(); ++i) {
        if (editMask[i] == '\\' && i + 1 < editMask.size()) {
            fields.back() += editMask.substr(i, 2);
            ++i;
        } else if (editMask[i] == ';' && fields.size() < 3) {
            fields.emplace_back();
        } else {
            fields.back() += editMask[i];
        }
    }
    return fields;
}

// Mask characters that stand for input positions; every other character becomes a literal.
bool IsInputSymbol(char c)
{
    switch (c) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#':
        return true;
    default:
        return false;
    }
}

// The upper- and lower-case symbol of a pair test the same character class here; whether a
// position must be filled is decided by IsRequired. '#' takes a digit or a sign.
bool Fits(char symbol, char c)
{
    const auto u = static_cast<unsigned char>(c);
    switch (symbol) {
    case 'L':
    case 'l':
        return std::isalpha(u) != 0;
    case 'A':
    case 'a':
        return std::isalnum(u) != 0;
    case 'C':
    case 'c':
        return u >= 0x20 && u < 0x7F;
    case '0':
    case '9':
        return std::isdigit(u) != 0;
    case '#':
        return std::isdigit(u) || c == '+' || c == '-';
    default:
        return false;
    }
}

} // namespace

TEditMask::TEditMask(std::string_view editMask)
{
    const std::vector<std::string> fields = Fields(editMask);
    // When a second field is present, only an exact "0" turns off saving the literals; a blank
    // character is taken from the third field only if that field is not empty.
    if (fields.size() > 1)
        m_saveLiterals = fields[1] != "0";
    if (fields.size() > 2 && !fields[2].empty())
        m_blank = fields[2][0];
    const std::string& mask = fields[0];
    TCase charCase = TCase::Keep;
    // '!', '>', '<' and "<>" use no position; they change how later positions fill. A backslash
    // makes the next character a literal, and '_' shows as a space. Example: "!>LL-00" gives five
    // positions: two upper-case letters, the literal '-' and two digits, filled from the right.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '!') {
            m_reverse = true;
        } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            charCase = TCase::Keep;
            ++i;
        } else if (c == '>' || c == '<') {
            charCase = c == '>' ? TCase::Upper : TCase::Lower;
        } else if (c == '\\' && i + 1 < mask.size()) {
            m_positions.push_back(TPosition{true, mask[++i], charCase});
        } else if (IsInputSymbol(c)) {
            m_positions.push_back(TPosition{false, c, charCase});
        } else {
            m_positions.push_back(TPosition{true, c == '_' ? ' ' : c, charCase});
        }
    }
}

// The upper-case letter symbols and '0' must be filled; 'l', 'a', 'c', '9' and '#' may stay blank.
bool TEditMask::IsRequired(char symbol) { return symbol == 'L' || symbol == 'A' || symbol == 'C' || symbol == '0'; }

// Returns the character as it would be stored, after the position's case is applied, or '\0' when
// it does not fit. A literal position accepts nothing. Example: under '>' with symbol 'L', 'q'
// comes back as 'Q'.
char TEditMask::Accept(std::size_t pos, char c) const
{
    if (IsLiteral(pos))
        return '\0';
    const TPosition& position = m_positions[pos];
    const auto u = static_cast<unsigned char>(c);
    if (position.charCase == TCase::Upper)
        c = static_cast<char>(std::toupper(u));
    else if (position.charCase == TCase::Lower)
        c = static_cast<char>(std::tolower(u));
    return Fits(position.symbol, c) ? c : '\0';
}

// The result always has the mask's length, with every literal in place; input positions the value
// does not reach stay blank, and characters beyond the last input position are dropped. Example:
// mask "!000" with value "12" skips one position and gives a blank followed by "12".
std::string TEditMask::FormatInput(std::string_view value, char blank) const
{
    std::string result(Size(), blank);
    std::size_t inputs = 0;
    for (const TPosition& position : m_positions)
        inputs += position.literal ? 0 : 1;
    // With '!' the value fills the last input positions.
    std::size_t skip = m_reverse && value.size() < inputs ? inputs - value.size() : 0;
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < Size(); ++pos) {
        if (m_positions[pos].literal) {
            result[pos] = m_positions[pos].symbol;
        } else if (skip > 0) {
            --skip;
        } else if (next < value.size()) {
            result[pos] = value[next++];
        }
    }
    return result;
}

// For text that already holds literals: each literal position gets the mask's own literal, and
// consumes the value's character only when it matches. Example: with mask "(000)", both "(123)"
// and "123" give "(123)".
std::string TEditMask::PadLiterals(std::string_view value, char blank) const
{
    std::string result(Size(), blank);
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < Size(); ++pos) {
        if (m_positions[pos].literal) {
            result[pos] = m_positions[pos].symbol;
            if (next < value.size() && value[next] == m_positions[pos].symbol)
                ++next;
        } else if (next < value.size()) {
            result[pos] = value[next++];
        }
    }
    return result;
}

// Keeps only the input positions, turns blanks into spaces, and ignores characters past the mask's
// length.
std::string TEditMask::RemoveFormat(std::string_view editText) const
{
    std::string result;
    for (std::size_t pos = 0; pos < Size() && pos < editText.size(); ++pos)
        if (!m_positions[pos].literal)
            result += editText[pos] == m_blank ? ' ' : editText[pos];
    if (m_reverse)
        result.erase(0, std::min(result.find_first_not_of(' '), result.size()));
    else
        result.erase(result.find_last_not_of(' ') + 1);
    return result;
}

// A text shorter than the mask counts its missing positions as blank, and a space also counts as
// blank. A filled position fails when Accept would refuse or change it, so a lower-case letter
// under '>' fails. Returns Size() when every position passes.
std::size_t TEditMask::FirstInvalid(std::string_view editText) const
{
    for (std::size_t pos = 0; pos < Size(); ++pos) {
        const TPosition& position = m_positions[pos];
        if (position.literal)
            continue;
        const char c = pos < editText.size() ? editText[pos] : m_blank;
        const bool empty = c == m_blank || c == ' ';
        if (empty ? IsRequired(position.symbol) : Accept(pos, c) != c)
            return pos;
    }
    return Size();
}

// Places a raw value into the mask with the given blank character; a mask that masks nothing
// returns the value unchanged.
std::string MaskDoFormatText(std::string_view editMask, std::string_view value, char blank)
{
    const TEditMask mask(editMask);
    return mask.IsMasked() ? mask.FormatInput(value, blank) : std::string(value);
}

// Formats the value as the edit's Text does, with spaces for blanks: it is treated as text with
// literals when the mask saves them, and as bare input otherwise.
std::string FormatMaskText(std::string_view editMask, std::string_view value)
{
    const TEditMask mask(editMask);
    if (!mask.IsMasked())
        return std::string(value);
    return mask.SaveLiterals() ? mask.PadLiterals(value, ' ') : mask.FormatInput(value, ' ');
}
