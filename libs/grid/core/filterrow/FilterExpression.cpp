/*
 * Parses the text typed into a filter cell into a FilterExpressionRec of at most two comparisons
 * joined by AND or OR. ParseFilterExpression trims the text and drives FilterLexer through
 * ReadComparison once or twice. The lexer turns symbols and the words NOT, AND, OR, LIKE, NULL and
 * IN into operator codes and everything else into values. It decides where an unquoted value ends
 * by looking ahead with no value wanted. Any failure raises Exception with a message prefix
 * followed by the text, and ConvertOperand finally turns the operands of number and date columns
 * into numbers and date-times.
 */
#include "libs/grid/core/filterrow/FilterExpression.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LocaleSettings.h"
#include "platform/rtl/Strings.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Each message is only a prefix: Fail appends the whole text being parsed.
constexpr std::string_view ErrorInExpression = "Error in expression: ";
constexpr std::string_view UnexpectedBeforeNull = "Unexpected expression before Null: ";
constexpr std::string_view UnexpectedAfterOperator = "Unexpected expression after operator: ";
constexpr std::string_view CloseParenthesisExpected = "')' expected: ";
constexpr std::string_view OpenParenthesisExpected = "'(' expected: ";
constexpr std::string_view UnexpectedAndOr = "Unexpected AND or OR: ";
constexpr std::string_view IncorrectExpression = "Incorrect expression: ";
constexpr std::string_view QuoteIsAbsent = "Quote is absent: ";

struct OperatorForms {
    std::string_view Shown;
    std::string_view Sql;
};

// Indexed by operator code, so it has one entry for each code from foNoneGx to foOrGx. Both null
// tests show as "Null", and only their SQL forms differ.
constexpr std::array<OperatorForms, foValueGx> Forms{{{"", ""},
                                                      {"=", "="},
                                                      {"<>", "<>"},
                                                      {">", ">"},
                                                      {"<", "<"},
                                                      {">=", ">="},
                                                      {"<=", "<="},
                                                      {"~", "LIKE"},
                                                      {"!~", "NOT LIKE"},
                                                      {"In", "IN"},
                                                      {"!In", "NOT IN"},
                                                      {"Null", "IS NULL"},
                                                      {"Null", "IS NOT NULL"},
                                                      {"AND", "AND"},
                                                      {"OR", "OR"}}};

// Only space and tab count as blanks, so other control characters end a word without being
// skipped.
[[nodiscard]] bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Words run over every character from 32 up except the blank and the operator and separator
// characters; bytes of multi-byte characters (128 up) belong to words, so such a character is
// never cut.
[[nodiscard]] bool IsWordChar(char c)
{
    // The cast to unsigned makes bytes from 128 up compare as large codes rather than negative
    // ones.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32)
        return false;
    return code >= 128 || std::string_view(" !\"&'()+,-.<=>|~").find(c) == std::string_view::npos;
}

// AND and OR count as operators here, so a look-ahead that meets them ends an unquoted value;
// foNoneGx and foValueGx do not.
[[nodiscard]] bool IsOperator(int lexeme) { return lexeme >= foEqualGx && lexeme <= foOrGx; }

// Reads the lexemes of one filter text. Looking ahead (no value wanted) classifies what follows
// without reading values, so that the look-ahead a value makes at each of its blanks stays short.
class FilterLexer {
public:
    FilterLexer(std::string_view text, bool commaSeparates) : m_text(text), m_commaSeparates(commaSeparates) {}

    [[nodiscard]] bool AtEnd() const { return m_pos >= m_text.size(); }
    // Callers check AtEnd first; there is no bounds check here.
    [[nodiscard]] char Current() const { return m_text[m_pos]; }
    void Advance() { ++m_pos; }
    void SkipBlanks() { m_pos = SkipBlanksFrom(m_pos); }
    [[nodiscard]] bool CommaSeparates() const { return m_commaSeparates; }
    void SetCommaSeparates(bool value) { m_commaSeparates = value; }
    // The next lexeme; a value lexeme leaves its value (a variant array for a list) in `value`.
    int Next(Variant& value) { return Lexeme(m_pos, &value); }

    // Raises with the prefix plus the full text, so the user sees the whole condition whatever
    // part failed.
    [[noreturn]] void Fail(std::string_view message) const
    {
        throw Exception(std::string(message) + std::string(m_text));
    }

private:
    [[nodiscard]] std::size_t SkipBlanksFrom(std::size_t pos) const
    {
        while (pos < m_text.size() && IsBlank(m_text[pos]))
            ++pos;
        return pos;
    }

    // "Not" takes its meaning from the lexeme after it: NOT LIKE, NOT IN, NOT NULL, else nothing.
    // A chain of them is walked in a loop: a negated negation means nothing either.
    int Lexeme(std::size_t& pos, Variant* value)
    {
        // Examples: "not like x" gives foNotLikeGx, "!in (" gives foNotInGx, and "not not like"
        // has two negations and gives foNoneGx. A NOT at the end of the text also gives foNoneGx.
        int negations = 0;
        for (;;) {
            bool negation = false;
            const int lexeme = Single(pos, value, negation);
            if (negation) {
                ++negations;
                pos = SkipBlanksFrom(pos);
                continue;
            }
            if (negations == 0)
                return lexeme;
            if (negations > 1)
                return foNoneGx;
            switch (lexeme) {
            case foLikeGx:
                return foNotLikeGx;
            case foInGx:
                return foNotInGx;
            case foNullGx:
                return foNotNullGx;
            default:
                return foNoneGx;
            }
        }
    }

    int Single(std::size_t& pos, Variant* value, bool& negation)
    {
        // The end of the text reads as no lexeme.
        if (pos >= m_text.size())
            return foNoneGx;
        const auto follows = [&](char c) { return pos + 1 < m_text.size() && m_text[pos + 1] == c; };
        // Consumes the operator's characters and the blanks after it, so the next lexeme starts on
        // a non-blank.
        const auto op = [&](int code, std::size_t length) {
            pos = SkipBlanksFrom(pos + length);
            return code;
        };
        switch (m_text[pos]) {
        case '=':
            return op(foEqualGx, 1);
        case '<':
            // Longest match first: "<>" and "<=" take two characters, a lone "<" one.
            return follows('>') ? op(foNotEqualGx, 2) : follows('=') ? op(foLessOrEqualGx, 2) : op(foLessGx, 1);
        case '>':
            return follows('=') ? op(foGreaterOrEqualGx, 2) : op(foGreaterGx, 1);
        // "!=" is not-equal; any other "!" is a negation that takes its meaning from what follows,
        // as in "!~" or "!In".
        case '!':
            if (follows('='))
                return op(foNotEqualGx, 2);
            negation = true;
            ++pos;
            return foNoneGx;
        case '~':
            return op(foLikeGx, 1);
        case '&':
            return op(foAndGx, 1);
        case '|':
            return op(foOrGx, 1);
        // A "(" that no IN introduced is consumed and reads as no lexeme.
        case '(':
            ++pos;
            return foNoneGx;
        case '"':
            return ValueLexeme(pos, value);
        default:
            break;
        }
        // The word may be empty when the character is not a word character, such as the "-" of
        // "-5"; then it falls through to a value.
        std::size_t end = pos;
        while (end < m_text.size() && IsWordChar(m_text[end]))
            ++end;
        // Keywords are matched in any case: "like", "Like" and "LIKE" read the same.
        const std::string word = UpperCase(m_text.substr(pos, end - pos));
        if (word == "NOT") {
            negation = true;
            pos = end;
            return foNoneGx;
        }
        if (word == "AND")
            return op(foAndGx, end - pos);
        if (word == "OR")
            return op(foOrGx, end - pos);
        if (word == "LIKE")
            return op(foLikeGx, end - pos);
        if (word == "NULL")
            return op(foNullGx, end - pos);
        // IN must be followed, after blanks, by "("; op then consumes that parenthesis and the
        // blanks after it, leaving the lexer on the first list item.
        if (word == "IN") {
            pos = SkipBlanksFrom(end);
            if (pos >= m_text.size() || m_text[pos] != '(')
                Fail(OpenParenthesisExpected);
            return op(foInGx, 1);
        }
        return ValueLexeme(pos, value);
    }

    int ValueLexeme(std::size_t& pos, Variant* value)
    {
        // A look-ahead reads no value, but an unclosed quote already fails here.
        if (value == nullptr) {
            if (m_text[pos] == '"' && m_text.find('"', pos + 1) == std::string_view::npos)
                Fail(QuoteIsAbsent);
            return foValueGx;
        }
        *value = ReadValues(pos);
        // Nothing readable where a value should start, such as a ")", reads as no lexeme.
        return VarIsNull(*value) ? foNoneGx : foValueGx;
    }

    // One value, or a comma list of them as a variant array; Null when there is none.
    Variant ReadValues(std::size_t& pos)
    {
        std::vector<Variant> values;
        for (;;) {
            pos = SkipBlanksFrom(pos);
            Variant item = ReadValue(pos);
            if (VarIsNull(item))
                break;
            values.push_back(std::move(item));
            const std::size_t after = SkipBlanksFrom(pos);
            // Items are split at commas only while commas separate; otherwise a comma stays inside
            // the value.
            if (!m_commaSeparates || after >= m_text.size() || m_text[after] != ',')
                break;
            pos = after + 1;
        }
        if (values.empty())
            return Null();
        // One item stays a scalar, so only two or more items make a variant array, which
        // ReadComparison takes as an IN list.
        return values.size() == 1 ? values.front() : VarArrayOf(values);
    }

    Variant ReadValue(std::size_t& pos)
    {
        // A quoted value is taken verbatim up to the next quote, with no escape. Two quotes in a
        // row give an empty string, which is still a value.
        if (pos < m_text.size() && m_text[pos] == '"') {
            const std::size_t close = m_text.find('"', pos + 1);
            if (close == std::string_view::npos)
                Fail(QuoteIsAbsent);
            Variant quoted(std::string(m_text.substr(pos + 1, close - pos - 1)));
            pos = close + 1;
            return quoted;
        }
        // An unquoted value keeps its inner blanks and drops trailing ones. At each run of blanks
        // it stops only if an operator follows: "New York or Boston" stops before "or", "a not b"
        // stays one value, and "a not like b" stops before "not".
        const std::size_t start = pos;
        std::size_t end = pos; // past the last character that is not a blank
        while (pos < m_text.size()) {
            const char c = m_text[pos];
            if (c == '(' || c == ')' || (c == ',' && m_commaSeparates))
                break;
            if (IsBlank(c)) {
                const std::size_t next = SkipBlanksFrom(pos);
                if (OperatorFollows(next))
                    break;
                pos = next;
                continue;
            }
            end = ++pos;
        }
        // No characters read, as at ")" or the end of the text: Null, meaning no value.
        if (end == start)
            return Null();
        return Variant(std::string(m_text.substr(start, end - start)));
    }

    // The position is a copy, so looking ahead never moves the lexer.
    bool OperatorFollows(std::size_t pos) { return IsOperator(Lexeme(pos, nullptr)); }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_commaSeparates;
};

// Reads one comparison: an operator with its operand, or a bare value (a list is IN, a string
// LIKE, anything else equal). False when no lexeme starts here.
bool ReadComparison(FilterLexer& lexer, std::uint8_t valueType, std::uint8_t& op, Variant& operand)
{
    // A bare value picks its operator: a list means IN, a string column gets LIKE, and anything
    // else gets equal. For example, "a, b" is IN, "abc" on a string column is LIKE, and "5" on a
    // number column is equal.
    Variant value;
    const int lexeme = lexer.Next(value);
    if (lexeme == foValueGx) {
        op = VarIsArray(value) ? foInGx : valueType == fvtStringGx ? foLikeGx : foEqualGx;
        operand = std::move(value);
        return true;
    }
    if (lexeme == foNoneGx)
        return false;
    // AND or OR where a comparison belongs would leave a condition nobody can apply.
    if (lexeme == foAndGx || lexeme == foOrGx)
        lexer.Fail(UnexpectedAndOr);
    // Inside IN the comma always separates, even for a number column with a comma decimal
    // separator: "In (1,5)" there reads as 1 and 5. The rule is restored right after the operand.
    op = static_cast<std::uint8_t>(lexeme);
    const bool list = op == foInGx || op == foNotInGx;
    const bool commaRule = lexer.CommaSeparates();
    if (list)
        lexer.SetCommaSeparates(true);
    const int next = lexer.Next(value);
    lexer.SetCommaSeparates(commaRule);
    // "= Null" becomes the null test and "<> Null" the not-null test; "Null" after any other
    // operator fails.
    if (next == foNullGx) {
        if (op != foEqualGx && op != foNotEqualGx)
            lexer.Fail(UnexpectedBeforeNull);
        op = op == foEqualGx ? foNullGx : foNotNullGx;
        return true;
    }
    if (next != foValueGx)
        lexer.Fail(UnexpectedAfterOperator);
    operand = std::move(value);
    // A list must close with ")", which is consumed so that a relation may follow.
    if (list) {
        lexer.SkipBlanks();
        if (lexer.AtEnd() || lexer.Current() != ')')
            lexer.Fail(CloseParenthesisExpected);
        lexer.Advance();
    }
    return true;
}

[[nodiscard]] Variant ConvertValue(const Variant& value, std::uint8_t valueType)
{
    // The text is trimmed first. A text that does not convert raises, which ends the parse.
    const std::string text = Trim(value.ToString());
    return valueType == fvtNumberGx ? Variant(StrToFloat(text)) : Variant::FromDateTime(StrToDateTime(text));
}

void ConvertOperand(std::uint8_t valueType, std::uint8_t op, Variant& operand)
{
    // Operators without an operand of their own (none and the null tests) keep a Null operand.
    if (op < foEqualGx || op > foNotInGx) {
        operand = Null();
        return;
    }
    // String, Boolean and other columns keep their operands as text.
    if (valueType != fvtNumberGx && valueType != fvtDateTimeGx)
        return;
    if (!VarIsArray(operand)) {
        operand = ConvertValue(operand, valueType);
        return;
    }
    // Each list item is converted in place, keeping the array's bounds.
    for (int i = operand.LowBound(); i <= operand.HighBound(); ++i)
        operand.SetElement(i, ConvertValue(operand.Element(i), valueType));
}

} // namespace

// Codes outside the table, foValueGx among them, give an empty text.
std::string_view FilterOperatorText(std::uint8_t op) { return op < Forms.size() ? Forms[op].Shown : ""; }

std::string_view FilterOperatorSql(std::uint8_t op) { return op < Forms.size() ? Forms[op].Sql : ""; }

void ResetFilterExpression(FilterExpressionRec& expression)
{
    // The value type is left alone: it belongs to the column, not to the text.
    expression.Operator1 = foNoneGx;
    expression.Operand1 = Null();
    expression.Relation = foNoneGx;
    expression.Operator2 = foNoneGx;
    expression.Operand2 = Null();
}

bool ParseFilterExpression(std::string_view text, FilterExpressionRec& expression)
{
    // A comma is a list separator unless it is the decimal separator of a number column.
    const bool commaSeparates = !(expression.ValueType == fvtNumberGx && DecimalSeparator == ',');
    // Clearing first means that an empty text, or a parse that raises, leaves no old comparisons
    // behind.
    ResetFilterExpression(expression);
    const std::string trimmed = Trim(text);
    // An empty or all-blank text is no condition: the record stays cleared and nothing is raised.
    if (trimmed.empty())
        return false;
    FilterLexer lexer(trimmed, commaSeparates);
    if (!ReadComparison(lexer, expression.ValueType, expression.Operator1, expression.Operand1))
        lexer.Fail(ErrorInExpression);
    lexer.SkipBlanks();
    bool second = false;
    if (!lexer.AtEnd()) {
        Variant value;
        const int lexeme = lexer.Next(value);
        // No lexeme while text remains, such as the ")" of "5 )", fails.
        if (lexeme == foNoneGx) {
            if (!lexer.AtEnd())
                lexer.Fail(IncorrectExpression);
        } else {
            // Only a relation may follow the first comparison; "=5 =6" fails here.
            if (lexeme != foAndGx && lexeme != foOrGx)
                lexer.Fail(UnexpectedAndOr);
            expression.Relation = static_cast<std::uint8_t>(lexeme);
            // "a and" with nothing after reads no second comparison: the relation stays set but
            // Operator2 stays foNoneGx, and matching then uses the first comparison alone.
            second = ReadComparison(lexer, expression.ValueType, expression.Operator2, expression.Operand2);
            // Only two comparisons are kept: anything after the second would be dropped unseen.
            lexer.SkipBlanks();
            if (!lexer.AtEnd())
                lexer.Fail(IncorrectExpression);
        }
    }
    // Conversion comes after both comparisons are read, so a syntax error is reported before a
    // conversion error.
    ConvertOperand(expression.ValueType, expression.Operator1, expression.Operand1);
    ConvertOperand(expression.ValueType, expression.Operator2, expression.Operand2);
    return second;
}
