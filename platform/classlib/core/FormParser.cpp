/*
 * Parses the text form of a stored object tree into TFormObject values. TTokenizer turns the text
 * into tokens on demand, each tagged with the line it starts on; TFormTextParser keeps one token
 * of lookahead in m_token and descends recursively from objects to properties to values. Binary
 * values are read by the tokenizer straight from the text rather than as tokens. Every error
 * throws EParserError naming a line, and MaxFormTextSize and MaxFormNesting bound the input size
 * and the recursion depth.
 */
#include "platform/classlib/core/FormParser.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <charconv>
#include <limits>

namespace {

enum class TTokenKind { End, Symbol, Integer, Float, String, Char };

// Only the field that matches Kind carries the token's value; Line is where the token starts.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int Line = 1;
    std::string Text;
    std::int64_t Integer = 0;
    double Float = 0;
    char Char = 0;
};

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a valid digit; OR-ing with 0x20 lowercases a letter, so 'B' and 'b' both give 11.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Encodes a code point as UTF-8 in one to four bytes: 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Splits the text into tokens on demand, keeping the line of each.
class TTokenizer {
public:
    explicit TTokenizer(std::string_view text) : m_text(text) {}

    [[noreturn]] void Error(std::string_view reason, int line) const
    {
        throw EParserError(Format("%s on line %d", {reason, line}));
    }
    [[noreturn]] void Error(std::string_view reason) const { Error(reason, m_line); }

    TToken Next()
    {
        SkipBlanks();
        TToken token;
        token.Line = m_line;
        // At the end of the text an End token comes back, carrying the current line.
        if (m_pos >= m_text.size())
            return token;
        const char c = m_text[m_pos];
        // Letters start symbols, a quote or '#' starts a string, a digit or '$' a number; a minus
        // starts a number only when a digit or '$' follows it at once, so "-5" is one Integer and
        // "- 5" is a Char then an Integer. Anything else becomes a one-character Char token.
        if (IsIdentStart(c))
            ReadSymbol(token);
        else if (c == '\'' || c == '#')
            ReadString(token);
        else if (IsDigit(c) || c == '$' ||
                 (c == '-' && m_pos + 1 < m_text.size() && (IsDigit(m_text[m_pos + 1]) || m_text[m_pos + 1] == '$')))
            ReadNumber(token);
        else {
            token.Kind = TTokenKind::Char;
            token.Char = c;
            ++m_pos;
        }
        return token;
    }

    // The bytes of a binary value; the opening brace is already taken.
    std::string ReadHex()
    {
        // Called right after Next returned the '{' Char, so m_pos sits just past the brace. Blanks
        // may separate digits, and each pair makes one byte: {0A1B} gives 0x0A and 0x1B.
        std::string bytes;
        int high = -1;
        while (true) {
            SkipBlanks();
            if (m_pos >= m_text.size())
                Error("Unterminated binary value");
            const char c = m_text[m_pos++];
            if (c == '}')
                break;
            if (!IsHexDigit(c))
                Error("Invalid binary value");
            if (high < 0) {
                high = HexValue(c);
            } else {
                bytes += static_cast<char>(high * 16 + HexValue(c));
                high = -1;
            }
        }
        // A lone digit left before the closing brace means an odd digit count, which fails.
        if (high >= 0)
            Error("Invalid binary value");
        return bytes;
    }

private:
    void SkipBlanks()
    {
        // Every byte up to the space counts as blank, control characters included; only '\n'
        // advances the line.
        while (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) <= ' ') {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
    }

    void ReadSymbol(TToken& token)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && (IsIdentStart(m_text[m_pos]) || IsDigit(m_text[m_pos]) || m_text[m_pos] == '.'))
            ++m_pos;
        token.Kind = TTokenKind::Symbol;
        token.Text = m_text.substr(start, m_pos - start);
        // Dots may join parts, as in Font.Name, but a trailing dot or two dots in a row fail.
        if (token.Text.back() == '.' || token.Text.find("..") != std::string::npos)
            Error(Format("Invalid identifier '%s'", {token.Text}));
    }

    void ReadString(TToken& token)
    {
        token.Kind = TTokenKind::String;
        // Quoted runs and #codes that touch are joined into one string, so 'a'#10'b' is a single
        // token.
        while (m_pos < m_text.size() && (m_text[m_pos] == '\'' || m_text[m_pos] == '#')) {
            if (m_text[m_pos] == '\'')
                ReadQuoted(token.Text);
            else
                ReadCharCode(token.Text);
        }
    }

    void ReadQuoted(std::string& text)
    {
        ++m_pos;
        while (true) {
            // A quoted run cannot cross a line break.
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                Error("Unterminated string");
            const char c = m_text[m_pos++];
            if (c != '\'') {
                text += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                text += '\'';
                ++m_pos;
            } else {
                return;
            }
        }
    }

    void ReadCharCode(std::string& text)
    {
        ++m_pos;
        const bool hex = m_pos < m_text.size() && m_text[m_pos] == '$';
        if (hex)
            ++m_pos;
        std::uint32_t code = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size() && (hex ? IsHexDigit(m_text[m_pos]) : IsDigit(m_text[m_pos]))) {
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(m_text[m_pos++]));
            // Checked after each digit, so the value never exceeds 0x10FFFF*16+15 before the test
            // and cannot overflow. #65 and #$41 both give code 65.
            if (code > 0x10FFFF)
                Error("Invalid character code");
            ++digits;
        }
        if (digits == 0)
            Error("Invalid character code");
        AppendUtf8(text, code);
    }

    void ReadNumber(TToken& token)
    {
        const std::size_t start = m_pos;
        // start is taken before the sign, so the text handed to from_chars includes the minus.
        const bool negative = m_text[m_pos] == '-';
        if (negative)
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '$') {
            ReadHexNumber(token, negative);
            return;
        }
        bool isFloat = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (IsDigit(c)) {
                ++m_pos;
            } else if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
                ++m_pos;
                // A sign is accepted only right after e or E, as in 1.5e-3.
                if (c != '.' && m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                    ++m_pos;
            } else {
                break;
            }
        }
        const std::string_view digits = m_text.substr(start, m_pos - start);
        if (isFloat) {
            token.Kind = TTokenKind::Float;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), token.Float);
            // The whole run must parse: "1.2.3" is consumed by the loop, but from_chars stops
            // early on it, so it fails.
            if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
                Error(Format("Invalid floating point number '%s'", {digits}));
            // A type suffix (single, currency, date) says how the number was stored, not its value.
            if (m_pos < m_text.size() && (m_text[m_pos] == 's' || m_text[m_pos] == 'c' || m_text[m_pos] == 'd'))
                ++m_pos;
            return;
        }
        token.Kind = TTokenKind::Integer;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), token.Integer);
        // Values outside the int64 range fail here with result_out_of_range.
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
            Error(Format("Invalid integer number '%s'", {digits}));
    }

    void ReadHexNumber(TToken& token, bool negative)
    {
        ++m_pos;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsHexDigit(m_text[m_pos]))
            ++m_pos;
        const std::string_view digits = m_text.substr(start, m_pos - start);
        std::uint64_t value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.empty() || result.ec != std::errc())
            Error(Format("Invalid integer number '$%s'", {digits}));
        token.Kind = TTokenKind::Integer;
        // The digits are read as unsigned 64-bit and then cast, so $FFFFFFFFFFFFFFFF gives -1, and
        // -$10 gives -16.
        token.Integer = static_cast<std::int64_t>(value);
        if (negative)
            token.Integer = -token.Integer;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

class TFormTextParser {
public:
    // Reads the first token so that m_token is filled before any parse step.
    explicit TFormTextParser(std::string_view text) : m_tokens(text) { Advance(); }

    TFormObject ParseRoot()
    {
        TFormObject root = ParseObject(0);
        // Anything after the root's end, a second object included, fails.
        if (m_token.Kind != TTokenKind::End)
            Error("End of file expected");
        return root;
    }

private:
    void Advance() { m_token = m_tokens.Next(); }
    // Reports the line the current token starts on, not the line the tokenizer has read up to.
    [[noreturn]] void Error(std::string_view reason) const { m_tokens.Error(reason, m_token.Line); }

    bool IsChar(char c) const { return m_token.Kind == TTokenKind::Char && m_token.Char == c; }
    bool IsSymbol(std::string_view name) const
    {
        return m_token.Kind == TTokenKind::Symbol && SameText(m_token.Text, name);
    }

    void ExpectChar(char c)
    {
        if (!IsChar(c))
            Error(Format("'%s' expected", {std::string(1, c)}));
        Advance();
    }

    std::string ExpectSymbol()
    {
        if (m_token.Kind != TTokenKind::Symbol)
            Error("Identifier expected");
        // The text is moved out because Advance overwrites m_token right after.
        std::string text = std::move(m_token.Text);
        Advance();
        return text;
    }

    std::int64_t ExpectInteger()
    {
        if (m_token.Kind != TTokenKind::Integer)
            Error("Integer expected");
        const std::int64_t value = m_token.Integer;
        Advance();
        return value;
    }

    void CheckDepth(int depth) const
    {
        // depth counts nested objects and bracketed values together, which bounds the recursion of
        // ParseObject and ParseValue.
        if (depth >= MaxFormNesting)
            Error("Form data nested too deeply");
    }

    bool AtObjectStart() const { return IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"); }

    TFormObject ParseObject(int depth)
    {
        CheckDepth(depth);
        TFormObject object;
        object.Line = m_token.Line;
        if (IsSymbol("object"))
            object.Kind = TFormObjectKind::Object;
        else if (IsSymbol("inherited"))
            object.Kind = TFormObjectKind::Inherited;
        else if (IsSymbol("inline"))
            object.Kind = TFormObjectKind::Inline;
        else
            Error("'object' expected");
        Advance();
        // Both "object Button1: TButton" and "object TButton" are accepted; the first symbol is a
        // name only when a colon follows it.
        std::string first = ExpectSymbol();
        if (IsChar(':')) {
            Advance();
            object.Name = std::move(first);
            object.ClassName = ExpectSymbol();
        } else {
            object.ClassName = std::move(first);
        }
        if (IsChar('[')) {
            Advance();
            object.ChildPos = ExpectInteger();
            ExpectChar(']');
        }
        // Properties come first and children after; a property following the first child ends the
        // child loop and fails with 'end' expected.
        while (!IsSymbol("end") && !AtObjectStart())
            object.Properties.push_back(ParseProperty(depth));
        while (AtObjectStart())
            object.Children.push_back(ParseObject(depth + 1));
        if (!IsSymbol("end"))
            Error("'end' expected");
        Advance();
        return object;
    }

    TFormProperty ParseProperty(int depth)
    {
        TFormProperty property;
        property.Line = m_token.Line;
        property.Name = ExpectSymbol();
        ExpectChar('=');
        property.Value = ParseValue(depth);
        return property;
    }

    TFormValue ParseValue(int depth)
    {
        TFormValue value;
        value.Line = m_token.Line;
        switch (m_token.Kind) {
        case TTokenKind::Integer:
            value.Kind = TFormValueKind::Integer;
            value.Integer = m_token.Integer;
            Advance();
            break;
        case TTokenKind::Float:
            value.Kind = TFormValueKind::Float;
            value.Float = m_token.Float;
            Advance();
            break;
        case TTokenKind::String:
            value.Kind = TFormValueKind::String;
            value.Text = ParseStringSum();
            break;
        case TTokenKind::Symbol:
            // Bare identifiers stay as their text in an Ident value.
            value.Kind = TFormValueKind::Ident;
            value.Text = std::move(m_token.Text);
            Advance();
            break;
        case TTokenKind::Char:
            ParseBracketed(value, depth);
            break;
        case TTokenKind::End:
            Error("Unexpected end of file");
        }
        return value;
    }

    std::string ParseStringSum()
    {
        std::string text = std::move(m_token.Text);
        Advance();
        // Strings may be joined with '+', so 'ab' + 'cd' gives abcd.
        while (IsChar('+')) {
            Advance();
            if (m_token.Kind != TTokenKind::String)
                Error("String expected");
            text += m_token.Text;
            Advance();
        }
        return text;
    }

    void ParseBracketed(TFormValue& value, int depth)
    {
        // Checked before any bracket is opened, so a deeply nested value fails before it recurses
        // further.
        CheckDepth(depth + 1);
        const char open = m_token.Char;
        if (open == '{') {
            value.Kind = TFormValueKind::Binary;
            value.Text = m_tokens.ReadHex();
            // The token after the closing brace is read only now, since ReadHex has already moved
            // the position past it.
            Advance();
        } else if (open == '[') {
            value.Kind = TFormValueKind::Set;
            ParseSet(value);
        } else if (open == '(') {
            value.Kind = TFormValueKind::List;
            Advance();
            // Reaching the end of the text inside the parentheses fails in ParseValue with
            // Unexpected end of file.
            while (!IsChar(')'))
                value.Items.push_back(ParseValue(depth + 1));
            Advance();
        } else if (open == '<') {
            value.Kind = TFormValueKind::Collection;
            Advance();
            while (!IsChar('>'))
                value.CollectionItems.push_back(ParseItem(depth + 1));
            Advance();
        } else {
            Error("Invalid property value");
        }
    }

    void ParseSet(TFormValue& value)
    {
        Advance();
        // An empty [] is allowed; otherwise members are comma-separated symbols or integers,
        // integers kept as decimal text: [fsBold, 2] gives "fsBold" and "2".
        if (IsChar(']')) {
            Advance();
            return;
        }
        while (true) {
            if (m_token.Kind == TTokenKind::Symbol)
                value.SetMembers.push_back(std::move(m_token.Text));
            else if (m_token.Kind == TTokenKind::Integer)
                value.SetMembers.push_back(std::to_string(m_token.Integer));
            else
                Error("Identifier expected");
            Advance();
            if (IsChar(']'))
                break;
            ExpectChar(',');
        }
        Advance();
    }

    TFormCollectionItem ParseItem(int depth)
    {
        TFormCollectionItem item;
        item.Line = m_token.Line;
        if (!IsSymbol("item"))
            Error("'item' expected");
        Advance();
        if (IsChar('[')) {
            Advance();
            item.Order = ExpectInteger();
            ExpectChar(']');
        }
        // An unterminated item fails in ExpectSymbol, since the End token is not a symbol.
        while (!IsSymbol("end"))
            item.Properties.push_back(ParseProperty(depth));
        Advance();
        return item;
    }

    TTokenizer m_tokens;
    TToken m_token;
};

} // namespace

TFormObject ParseFormText(std::string_view text)
{
    // The size is checked before any tokenizing, and the message keeps the 'on line' form of the
    // other parse errors.
    if (text.size() > MaxFormTextSize)
        throw EParserError(Format("Form data larger than %d bytes on line 1", {static_cast<int>(MaxFormTextSize)}));
    return TFormTextParser(text).ParseRoot();
}
