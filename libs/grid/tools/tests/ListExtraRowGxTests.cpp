/*
 * Tests the semicolon-separated cell text helpers and the TSpecRowGx extra row. It checks how
 * SplitCellsText reads quoted, doubled-quote, padded and broken cells, and that JoinCellsText
 * output splits back to the same cells. It also checks the row's change notifications, its font
 * and colour inherited from the owner, and Assign. Split turns the helper's TStringList into a
 * vector so whole cell lists compare and print at once. The fixture counts OnChange calls, so each
 * test checks how many notifications a run of setters produces.
 */
#include "libs/grid/tools/ListExtraRowGx.h"

#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies each string SplitCellsText put in the list, in order; empty text gives an empty vector.
std::vector<std::string> Split(const std::string& text)
{
    TStringList cells;
    SplitCellsText(cells, text);
    std::vector<std::string> out;
    for (int i = 0; i < cells.Count(); ++i)
        out.push_back(cells.Strings(i));
    return out;
}

TEST(SplitCellsText, ReadsPlainQuotedAndBrokenCells)
{
    using Cells = std::vector<std::string>;
    // A quoted cell keeps its semicolon, and a doubled quote inside quotes reads as one quote.
    // Line breaks and tabs around cells are dropped but spaces are kept. A leading empty cell is
    // kept, while a trailing separator adds no cell. An unclosed quote runs to the end, an
    // embedded NUL separates like a semicolon, non-ASCII text passes through, and empty text gives
    // no cells.
    const struct {
        std::string Text;
        Cells Expected;
    } cases[] = {
        {"\"a;b\";c", {"a;b", "c"}},
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"\r\n a ;\tb\n", {" a ", "b"}},
        {";b", {"", "b"}},
        {"a;", {"a"}},
        {"\"unclosed;cell", {"unclosed;cell"}},
        {std::string("a\0b", 3), {"a", "b"}},
        {"Все;ни один", {"Все", "ни один"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.Text), c.Expected) << c.Text;
}

// Joined cells read back as the same cells, whatever they hold.
TEST(JoinCellsText, ReadsBackAsTheSameCells)
{
    using Cells = std::vector<std::string>;
    for (const Cells& cells : {Cells{"a", "b"}, Cells{"a;b", "say \"hi\"", "\"q"}, Cells{"", "x", ""},
                               Cells{"\tlead", " blank "}, Cells{}}) {
        // Because "a;" splits to one cell, the trailing empty cell in the third set must be
        // written in a form Split keeps; the leading tab and the padded spaces must survive the
        // trimming Split applies.
        EXPECT_EQ(Split(JoinCellsText(cells)), cells) << JoinCellsText(cells);
    }
    // Cells without separators or quotes come out unquoted, joined by a bare semicolon.
    EXPECT_EQ(JoinCellsText({"0", "(none)"}), "0;(none)");
}

struct SpecRowFixture : ::testing::Test {
    SpecRowFixture()
    {
        // Counts every OnChange the row fires; the tests compare `changes` after each step.
        row.SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++changes; }));
    }
    TPanel owner{nullptr};
    // Declared after `owner` so the owner is built before the row that refers to it and destroyed
    // after it.
    TSpecRowGx row{&owner};
    int changes = 0;
};

TEST_F(SpecRowFixture, CellsFollowTheTextAndOutOfRangeCellsAreEmpty)
{
    row.SetCellsText("\"a;b\";c");
    EXPECT_EQ(row.CellText(0), "a;b");
    EXPECT_EQ(row.CellText(1), "c");
    // Both an index past the end and a negative index give an empty string rather than failing.
    EXPECT_EQ(row.CellText(5), "");
    EXPECT_EQ(row.CellText(-1), "");
    EXPECT_EQ(changes, 1);
    // Setting text equal to the current text fires no further change.
    row.SetCellsText("\"a;b\";c");
    EXPECT_EQ(changes, 1);
}

TEST_F(SpecRowFixture, FontAndColourFollowTheOwnerUntilSetOnTheRow)
{
    // Until its own font or colour is touched, the row reads the owner's, and owner changes do not
    // count as row changes.
    owner.Font()->SetName("Tahoma");
    owner.SetColor(clYellow);
    EXPECT_EQ(row.Font()->Name(), "Tahoma");
    EXPECT_EQ(row.Color(), clYellow);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(row.OwnFont());

    // Touching any property of the row's font makes the font the row's own, keeping the name it
    // showed (Tahoma), and fires one change.
    row.Font()->SetHeight(-20);
    EXPECT_TRUE(row.OwnFont());
    EXPECT_EQ(changes, 1);
    owner.Font()->SetName("Verdana");
    EXPECT_EQ(row.Font()->Name(), "Tahoma");
    row.SetColor(clRed);
    owner.SetColor(clLime);
    EXPECT_EQ(row.Color(), clRed);
}

TEST_F(SpecRowFixture, ChangesInsideAnUpdateTellOnceAndAssignCopiesInOne)
{
    EXPECT_EQ(row.ShortCut(), static_cast<TShortCut>(scAlt | VK_DELETE));
    // Setters between BeginUpdate and EndUpdate notify nothing; EndUpdate fires one change for the
    // whole batch.
    row.BeginUpdate();
    row.SetVisible(true);
    row.SetValue(Variant(5));
    row.SetShowIfNotInKeyList(false);
    EXPECT_EQ(changes, 0);
    row.EndUpdate();
    EXPECT_EQ(changes, 1);
    // An equal value set again fires nothing.
    row.SetValue(Variant(5));
    EXPECT_EQ(changes, 1);

    TSpecRowGx copy(&owner);
    int copyChanges = 0;
    copy.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++copyChanges; }));
    row.SetCellsText("none");
    // Assign copies cells, visibility, value and the key-list flag with a single notification; the
    // copy still reads font and colour from the owner because the source never set its own.
    copy.Assign(&row);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.CellText(0), "none");
    EXPECT_TRUE(copy.Visible());
    EXPECT_EQ(copy.Value().ToInteger(), 5);
    EXPECT_FALSE(copy.ShowIfNotInKeyList());
    EXPECT_FALSE(copy.OwnColor());
    EXPECT_FALSE(copy.OwnFont());
}

} // namespace
