/*
 * Tests TFilterExpression parsing and evaluation against one in-memory record, and the LIKE
 * matcher. Accepts parses a filter, then evaluates it with a callback that turns each field index
 * into the record's value through a case-insensitive name lookup. The cases cover parenthesised
 * forms such as "(NUM Like %5551234%)" with unquoted values, and a general syntax with AND, OR,
 * NOT, IS NULL, LIKE and bracketed names. Other tests cover quoting, malformed input and a very
 * long OR chain.
 */
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DBFilter.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// Evaluates a filter against one record given as name -> value.
bool Accepts(std::string_view text, const std::map<std::string, Variant>& record)
{
    const TFilterExpression filter = TFilterExpression::Parse(text);
    // Evaluate asks for values by index into FieldNames, so the index is first turned back into
    // the name it stands for.
    return filter.Evaluate([&](int index) {
        const std::string& name = filter.FieldNames()[static_cast<std::size_t>(index)];
        for (const auto& [field, value] : record)
            if (SameText(field, name))
                return value;
        // An unknown field fails the test here rather than evaluating as some default.
        throw std::out_of_range(name);
    });
}

// ADDR is null, so it matches IS NULL but not = ''; NAME holds a quote, wildcards and a
// parenthesis for the quoting cases.
const std::map<std::string, Variant> Contact = {
    {"NUM", Variant("+15555551234")}, {"GROUP", Variant(2)},         {"R", Variant(true)},
    {"NAME", Variant("O'Brien %*)")}, {"ADDR", Variant::MakeNull()},
};

} // namespace

TEST(DBFilter, EvaluatesTheManagersFormsAndTheGeneralSyntax)
{
    const struct {
        const char* Text;
        bool Expected;
    } cases[] = {
        {"(NUM Like %5551234%)", true},
        {"(NUM Like %5551299%)", false},
        {"(NUM Like +1555*)", true},
        {"(GROUP = 2)", true},
        {"(GROUP = 1)", false},
        {"(R = True)", true},
        {"(R = False)", false},
        {"GROUP >= 2 AND NOT (R = False)", true},
        {"GROUP < 2 OR NUM LIKE '%1234'", true},
        {"ADDR IS NULL", true},
        {"ADDR IS NOT NULL", false},
        {"ADDR = ''", false},
        {"name = 'o''brien %*)'", true},
        {"NAME = 'O''Brien'", false},
        {"NAME LIKE 'o''brien [%]%'", true},
        {"NAME NOT LIKE '%brien%'", false},
        {"[GROUP] <> 3", true},
    };
    // A failing case prints its filter text.
    for (const auto& c : cases)
        EXPECT_EQ(Accepts(c.Text, Contact), c.Expected) << c.Text;
}

TEST(DBFilter, QuotedValuesStayData)
{
    // Quotes, wildcards and a closing parenthesis inside a quoted value neither end the value nor
    // match as wildcards in an equality.
    EXPECT_TRUE(Accepts("(NAME = 'O''Brien %*)')", Contact));
    // Here the quote closes before ')', so the value is one character short of NAME and must not
    // match.
    EXPECT_FALSE(Accepts("(NAME = 'O''Brien %*')", Contact));
    // In an equality '%' is a literal character, so it does not match every name.
    EXPECT_FALSE(Accepts("(NAME = '%')", Contact));
}

TEST(DBFilter, RejectsMalformedText)
{
    // Covers an unbalanced parenthesis, an unclosed quote, a missing operand, a bare keyword, IS
    // followed by a number, a stray ')' and an empty bracketed name.
    for (const char* text : {"(GROUP = 2", "GROUP = 'open", "GROUP =", "AND", "NAME IS 3", "GROUP = 2)", "[]= 1"})
        EXPECT_THROW((void)TFilterExpression::Parse(text), EDatabaseError) << text;
    // 300 nested parentheses must raise EDatabaseError like any malformed text.
    EXPECT_THROW((void)TFilterExpression::Parse(std::string(300, '(') + "A=1" + std::string(300, ')')), EDatabaseError);
}

TEST(DBFilter, LongChainsDoNotNest)
{
    std::string text = "GROUP = 0";
    // 5002 terms in all, and only the last is true because GROUP is 2, so the result depends on
    // the chain's final term.
    for (int i = 0; i < 5000; ++i)
        text += " OR GROUP = 0";
    text += " OR GROUP = 2";
    EXPECT_TRUE(Accepts(text, Contact));
}

TEST(DBFilter, LikePatterns)
{
    // Letter case is ignored beyond ASCII as well.
    EXPECT_TRUE(MatchesLikePattern("Ärger", "är%"));
    EXPECT_TRUE(MatchesLikePattern("abc", "%"));
    // Both '%' and '*' match any run of characters, including an empty one.
    EXPECT_TRUE(MatchesLikePattern("", "*"));
    // Without a wildcard the whole text must match.
    EXPECT_FALSE(MatchesLikePattern("abc", "ab"));
    // A bracketed '*' matches only a literal asterisk.
    EXPECT_TRUE(MatchesLikePattern("a*c", "a[*]c"));
    EXPECT_FALSE(MatchesLikePattern("abc", "a[*]c"));
}
