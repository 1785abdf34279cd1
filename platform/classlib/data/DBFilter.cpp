/*
 * Parses a filter text into a tree of nodes, tests that tree against one record's values, and
 * matches LIKE patterns. Lexer turns the text into tokens and Parser builds the tree from them by
 * recursive descent, with OR binding loosest, then AND, then NOT and parentheses, then single
 * comparisons. Every field name met while parsing is stored once in the expression's name list,
 * and Field nodes keep only their index into it. Evaluate hands that index to a caller-supplied
 * callback to get the current value, and Evaluator walks the tree, using CompareValues, Holds and
 * MatchesLikePattern on the way.
 */
#include "platform/classlib/data/DBFilter.h"

#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <optional>

namespace {

// End is what Next returns once the text is used up; Quoted, Bracketed and Date tokens carry their
// text without the delimiters.
enum class TokenKind { End, LeftParen, RightParen, Operator, Quoted, Bracketed, Date, Word };

struct Token {
    TokenKind Kind = TokenKind::End;
    std::string Text;
};

// Declared noreturn, so Delimited, Operand and Holds can end on it without returning a value.
[[noreturn]] void Invalid(std::string_view why) { DatabaseErrorFmt(SInvalidFilter, why); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// These characters end a bare word even without blanks, so "Price>10" lexes as Price, > and 10;
// '[' and '#' are not among them, so "a[b]" stays one word.
bool EndsWord(char c)
{
    return IsBlank(c) || c == '(' || c == ')' || c == '=' || c == '<' || c == '>' || c == '\'' || c == '"';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // The word branch always consumes at least one character, because every character that would
    // stop it at once is handled by an earlier branch, so each call makes progress.
    Token Next()
    {
        while (m_at < m_text.size() && IsBlank(m_text[m_at]))
            ++m_at;
        // A default Token has kind End and empty text.
        if (m_at == m_text.size())
            return {};
        const char c = m_text[m_at];
        if (c == '(' || c == ')') {
            ++m_at;
            return {c == '(' ? TokenKind::LeftParen : TokenKind::RightParen, std::string(1, c)};
        }
        if (c == '=' || c == '<' || c == '>')
            return Operator();
        if (c == '\'' || c == '"')
            return {TokenKind::Quoted, Delimited(c, c, true)};
        if (c == '[')
            return {TokenKind::Bracketed, Delimited('[', ']', false)};
        if (c == '#')
            return {TokenKind::Date, Delimited('#', '#', false)};
        const std::size_t start = m_at;
        while (m_at < m_text.size() && !EndsWord(m_text[m_at]))
            ++m_at;
        return {TokenKind::Word, std::string(m_text.substr(start, m_at - start))};
    }

private:
    // Takes a second character only for "<=", ">=" and "<>"; "=" never takes one, so "==" lexes as
    // two "=" tokens.
    Token Operator()
    {
        std::string op(1, m_text[m_at++]);
        if (m_at < m_text.size() && op != "=" && (m_text[m_at] == '=' || (op == "<" && m_text[m_at] == '>')))
            op += m_text[m_at++];
        return {TokenKind::Operator, op};
    }

    // Text between `open` and `close`; with `doubled`, two closing characters stand for one.
    std::string Delimited(char open, char close, bool doubled)
    {
        (void)open;
        // Skips the opening delimiter. Only quotes use doubling, so 'O''Brien' gives O'Brien,
        // while brackets and hashes end at their first closing character.
        ++m_at;
        std::string text;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c != close) {
                text += c;
                continue;
            }
            if (doubled && m_at < m_text.size() && m_text[m_at] == close) {
                text += c;
                ++m_at;
                continue;
            }
            return text;
        }
        // Reached the end of the text without the closing character.
        Invalid("unterminated " + std::string(1, open));
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

// Compare uses Op, Left and Right; Like uses Left, Right and Negate; IsNull uses Left and Negate;
// Not and Truth use Left; Field uses FieldIndex; Value uses Value; Or and And use Terms.
struct TFilterExpression::Node {
    enum class Kind { Or, And, Not, Compare, Like, IsNull, Truth, Field, Value };
    Kind NodeKind;
    std::string Op;
    int FieldIndex = -1;
    Variant Value;
    bool Negate = false;
    std::unique_ptr<Node> Left;
    std::unique_ptr<Node> Right;
    // The terms of OR and AND, kept flat so that long chains do not nest.
    std::vector<std::unique_ptr<Node>> Terms;
};

namespace {

using Node = TFilterExpression::Node;
using NodePtr = std::unique_ptr<Node>;

NodePtr MakeNode(Node::Kind kind, NodePtr left = nullptr, NodePtr right = nullptr)
{
    auto node = std::make_unique<Node>();
    node->NodeKind = kind;
    node->Left = std::move(left);
    node->Right = std::move(right);
    return node;
}

NodePtr MakeValue(Variant value)
{
    NodePtr node = MakeNode(Node::Kind::Value);
    node->Value = std::move(value);
    return node;
}

// Keeps one token of lookahead in m_token; the constructor loads the first one. m_fieldNames is
// the expression's own list, and new names are appended to it while parsing.
class Parser {
public:
    Parser(std::string_view text, std::vector<std::string>& fieldNames) : m_lexer(text), m_fieldNames(fieldNames)
    {
        Advance();
    }

    NodePtr ParseAll()
    {
        // Anything left after one complete condition, such as a stray ')', is an error.
        NodePtr root = Condition(0);
        if (m_token.Kind != TokenKind::End)
            Invalid("unexpected '" + m_token.Text + "'");
        return root;
    }

private:
    void Advance() { m_token = m_lexer.Next(); }

    bool AtKeyword(std::string_view keyword) const
    {
        return m_token.Kind == TokenKind::Word && SameText(m_token.Text, keyword);
    }

    // A lone term comes back unwrapped; "a=1 OR b=2 OR c=3" gives one Or node with three terms.
    // Depth grows only through parentheses and NOT, not through the length of a chain.
    NodePtr Condition(int depth)
    {
        if (depth > TFilterExpression::MaxDepth)
            Invalid("nested too deeply");
        NodePtr first = AndTerm(depth);
        if (!AtKeyword("OR"))
            return first;
        NodePtr node = MakeNode(Node::Kind::Or);
        node->Terms.push_back(std::move(first));
        while (AtKeyword("OR")) {
            Advance();
            node->Terms.push_back(AndTerm(depth));
        }
        return node;
    }

    // Binds tighter than OR: "a OR b AND c" becomes Or[a, And[b, c]]. Keywords match in any case
    // through SameText.
    NodePtr AndTerm(int depth)
    {
        NodePtr first = Unary(depth);
        if (!AtKeyword("AND"))
            return first;
        NodePtr node = MakeNode(Node::Kind::And);
        node->Terms.push_back(std::move(first));
        while (AtKeyword("AND")) {
            Advance();
            node->Terms.push_back(Unary(depth));
        }
        return node;
    }

    // Checks depth as well because NOT recurses here without passing through Condition, so "NOT
    // NOT NOT x" is bounded too.
    NodePtr Unary(int depth)
    {
        if (depth > TFilterExpression::MaxDepth)
            Invalid("nested too deeply");
        if (AtKeyword("NOT")) {
            Advance();
            return MakeNode(Node::Kind::Not, Unary(depth + 1));
        }
        if (m_token.Kind == TokenKind::LeftParen) {
            Advance();
            NodePtr inner = Condition(depth + 1);
            if (m_token.Kind != TokenKind::RightParen)
                Invalid("')' expected");
            Advance();
            return inner;
        }
        return Comparison();
    }

    // With no operator, LIKE or IS after the operand, a Truth node tests the operand itself as a
    // Boolean, so "[Active]" alone is a whole condition.
    NodePtr Comparison()
    {
        NodePtr left = Operand(true);
        if (m_token.Kind == TokenKind::Operator) {
            NodePtr node = MakeNode(Node::Kind::Compare, std::move(left));
            node->Op = m_token.Text;
            Advance();
            node->Right = Operand(false);
            return node;
        }
        bool negate = false;
        if (AtKeyword("NOT")) {
            Advance();
            negate = true;
            if (!AtKeyword("LIKE"))
                Invalid("LIKE expected after NOT");
        }
        if (AtKeyword("LIKE")) {
            Advance();
            NodePtr node = MakeNode(Node::Kind::Like, std::move(left), Operand(false));
            node->Negate = negate;
            return node;
        }
        if (AtKeyword("IS")) {
            Advance();
            NodePtr node = MakeNode(Node::Kind::IsNull, std::move(left));
            if (AtKeyword("NOT")) {
                Advance();
                node->Negate = true;
            }
            if (!AtKeyword("NULL"))
                Invalid("NULL expected after IS");
            Advance();
            return node;
        }
        return MakeNode(Node::Kind::Truth, std::move(left));
    }

    // fieldSide is true only on the left of a comparison: a bare word there names a field, on the
    // right it is text. Quoted text is always a value and brackets always a field, so "[Name] =
    // [Nick]" compares two fields. Date text is tried as ISO first, then in the locale's format.
    NodePtr Operand(bool fieldSide)
    {
        Token token = m_token;
        switch (token.Kind) {
        case TokenKind::Quoted:
            Advance();
            return MakeValue(Variant(token.Text));
        case TokenKind::Bracketed:
            Advance();
            return Field(token.Text);
        case TokenKind::Date: {
            Advance();
            TDateTime value;
            if (!TryIsoToDateTime(token.Text, value) && !TryStrToDateTime(token.Text, value))
                Invalid("'" + token.Text + "' is not a date");
            return MakeValue(Variant::FromDateTime(value));
        }
        case TokenKind::Word:
            Advance();
            return Word(token.Text, fieldSide);
        default:
            Invalid(token.Kind == TokenKind::End ? std::string("operand expected") : "unexpected '" + token.Text + "'");
        }
    }

    // The order matters: "10" becomes a 64-bit integer before the float parse is tried, and "1.5"
    // becomes a double. "Name = Smith" compares field Name with the text Smith, but "Smith = Name"
    // makes Smith the field and Name the text.
    NodePtr Word(const std::string& word, bool fieldSide)
    {
        if (SameText(word, "TRUE") || SameText(word, "FALSE"))
            return MakeValue(Variant(SameText(word, "TRUE")));
        if (SameText(word, "NULL"))
            return MakeValue(Variant::MakeNull());
        if (std::int64_t integer; TryStrToInt64(word, integer))
            return MakeValue(Variant(static_cast<long long>(integer)));
        if (double number; TryStrToFloat(word, number))
            return MakeValue(Variant(number));
        for (const char* keyword : {"AND", "OR", "NOT", "LIKE", "IS"})
            if (SameText(word, keyword))
                Invalid("operand expected before " + word);
        if (fieldSide)
            return Field(word);
        return MakeValue(Variant(word));
    }

    // Names match case-insensitively, so "[a] > 1 AND A < 5" stores one name and both Field nodes
    // get index 0; a new name is appended and its index is its position.
    NodePtr Field(const std::string& name)
    {
        if (name.empty())
            Invalid("empty field name");
        NodePtr node = MakeNode(Node::Kind::Field);
        for (std::size_t i = 0; i < m_fieldNames.size(); ++i)
            if (SameText(m_fieldNames[i], name))
                node->FieldIndex = static_cast<int>(i);
        if (node->FieldIndex < 0) {
            node->FieldIndex = static_cast<int>(m_fieldNames.size());
            m_fieldNames.push_back(name);
        }
        return node;
    }

    Lexer m_lexer;
    Token m_token;
    std::vector<std::string>& m_fieldNames;
};

bool IsTextual(const Variant& v) { return VarIsStr(v); }

// <0, 0, >0, or nothing when the two cannot be compared (Null, or text that is not a number).
std::optional<int> CompareValues(const Variant& a, const Variant& b)
{
    // Null on either side gives no order, so every comparison with Null is false, "= NULL" and "<>
    // NULL" included; only IS NULL tests for it.
    if (VarIsClear(a) || VarIsClear(b))
        return std::nullopt;
    try {
        // Two texts compare case-insensitively by the locale; text against a number falls through
        // to the numeric branch, where text that fails to convert throws and gives no order.
        if (IsTextual(a) && IsTextual(b))
            return AnsiCompareText(a.ToString(), b.ToString());
        if (a.VType() == varBoolean || b.VType() == varBoolean)
            return static_cast<int>(b.ToBoolean()) - static_cast<int>(a.ToBoolean());
        // Text beside a date is read as ISO when it parses that way, so [Born] > '2000-01-31'
        // compares two dates.
        if (a.VType() == varDate || b.VType() == varDate) {
            const auto asDate = [](const Variant& v) {
                TDateTime value;
                if (IsTextual(v) && TryIsoToDateTime(v.ToString(), value))
                    return value;
                return v.ToDateTime();
            };
            const TDateTime x = asDate(a), y = asDate(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.ToDouble(), y = b.ToDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Turns a three-way order into the operator's result: with order -1, "<" and "<=" and "<>" hold
// while "=" does not.
bool Holds(std::string_view op, int order)
{
    if (op == "=")
        return order == 0;
    if (op == "<>")
        return order != 0;
    if (op == "<")
        return order < 0;
    if (op == ">")
        return order > 0;
    if (op == "<=")
        return order <= 0;
    if (op == ">=")
        return order >= 0;
    Invalid("unknown operator '" + std::string(op) + "'");
}

// Keeps a reference to the callback, so it must not outlive the Evaluate call that builds it. OR
// and AND stop at the first term that settles them.
class Evaluator {
public:
    explicit Evaluator(const std::function<Variant(int)>& value) : m_value(value) {}

    bool Test(const Node& node) const
    {
        switch (node.NodeKind) {
        case Node::Kind::Or:
            return std::any_of(node.Terms.begin(), node.Terms.end(), [this](const NodePtr& t) { return Test(*t); });
        case Node::Kind::And:
            return std::all_of(node.Terms.begin(), node.Terms.end(), [this](const NodePtr& t) { return Test(*t); });
        case Node::Kind::Not:
            return !Test(*node.Left);
        case Node::Kind::Compare: {
            // With no order both "=" and "<>" are false, so "[x] <> 1" rejects a record whose x is
            // Null.
            const std::optional<int> order = CompareValues(Value(*node.Left), Value(*node.Right));
            return order && Holds(node.Op, *order);
        }
        case Node::Kind::Like: {
            const Variant text = Value(*node.Left);
            // A Null field fails both LIKE and NOT LIKE, since this returns before Negate is
            // applied.
            if (VarIsClear(text))
                return false;
            return MatchesLikePattern(VarToStr(text), VarToStr(Value(*node.Right))) != node.Negate;
        }
        case Node::Kind::IsNull:
            // Negate flips the result, turning IS NULL into IS NOT NULL.
            return VarIsClear(Value(*node.Left)) != node.Negate;
        case Node::Kind::Truth: {
            const Variant value = Value(*node.Left);
            // A value that cannot convert to Boolean counts as false instead of raising.
            try {
                return !VarIsClear(value) && value.ToBoolean();
            } catch (const Exception&) {
                return false;
            }
        }
        default:
            return false;
        }
    }

private:
    // Field nodes fetch the current value through the callback by index; every other node gives
    // its literal.
    Variant Value(const Node& node) const
    {
        return node.NodeKind == Node::Kind::Field ? m_value(node.FieldIndex) : node.Value;
    }

    const std::function<Variant(int)>& m_value;
};

} // namespace

TFilterExpression::TFilterExpression() = default;
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

// The length is checked before any lexing. The result owns the tree and the field names in order
// of first appearance, which the caller maps to real fields by index.
TFilterExpression TFilterExpression::Parse(std::string_view text)
{
    if (text.size() > MaxLength)
        Invalid("too long");
    TFilterExpression expression;
    expression.m_root = Parser(text, expression.m_fieldNames).ParseAll();
    return expression;
}

bool TFilterExpression::Evaluate(const std::function<Variant(int fieldIndex)>& value) const
{
    // An expression with no tree, such as a default-constructed one, accepts every record.
    return !m_root || Evaluator(value).Test(*m_root);
}

namespace {

// One pattern element: a wildcard, or the lower-cased text of one character.
struct PatternItem {
    bool Wildcard = false;
    std::string Character;
};

// Byte length of the UTF-8 sequence whose lead byte is at `at`, clipped to what is left; a stray
// continuation byte counts as one. A lead of 0xC3, for example, gives 2.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - at);
}

// Splits the text into lower-cased characters, so matching ignores case and a multibyte character
// counts as one position.
std::vector<std::string> Characters(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        characters.push_back(AnsiLowerCase(text.substr(at, length)));
        at += length;
    }
    return characters;
}

// '%' and '*' both stand for any run, empty included; "[x]" makes x literal, so "[%]" matches a
// percent sign. A '[' not followed by one character and ']' is literal, and no single-character
// wildcard is defined.
std::vector<PatternItem> PatternItems(std::string_view pattern)
{
    std::vector<PatternItem> items;
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (c == '%' || c == '*') {
            items.push_back({true, {}});
            ++at;
            continue;
        }
        if (c == '[' && at + 1 < pattern.size()) {
            const std::size_t length = CharacterLength(pattern, at + 1);
            // The ']' must come right after exactly one character.
            if (at + 1 + length < pattern.size() && pattern[at + 1 + length] == ']') {
                items.push_back({false, AnsiLowerCase(pattern.substr(at + 1, length))});
                at += length + 2;
                continue;
            }
        }
        const std::size_t length = CharacterLength(pattern, at);
        items.push_back({false, AnsiLowerCase(pattern.substr(at, length))});
        at += length;
    }
    return items;
}

} // namespace

// The whole text must match. For "abc" and "a%c": 'a' matches, '%' sets starP=1 and starT=1, 'c'
// fails against 'b', so the wildcard takes 'b' (t=2), then 'c' matches and the pattern ends at
// p=3, a match.
bool MatchesLikePattern(std::string_view text, std::string_view pattern)
{
    const std::vector<std::string> chars = Characters(text);
    const std::vector<PatternItem> items = PatternItems(pattern);
    // The classic linear matcher: on a mismatch, let the last wildcard swallow one more character.
    std::size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
    while (t < chars.size()) {
        if (p < items.size() && !items[p].Wildcard && items[p].Character == chars[t]) {
            ++t;
            ++p;
        } else if (p < items.size() && items[p].Wildcard) {
            starP = p++;
            starT = t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing wildcards match the empty rest, so "ab%" matches "ab".
    while (p < items.size() && items[p].Wildcard)
        ++p;
    return p == items.size();
}
