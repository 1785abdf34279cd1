/*
 * Tests for the most-recently-used text list: how AddText orders, trims to a limit and matches
 * case, and how CopyMatchingItems picks items by prefix, through the filter event, and not at all
 * while a key message is waiting.
 */
#include "libs/grid/core/editing/MRUListGx.h"

#include "platform/classlib/forms/Forms.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the list's strings in order into a vector so EXPECT_EQ can compare whole lists.
std::vector<std::string> Texts(const TStrings& strings)
{
    std::vector<std::string> texts;
    for (int i = 0; i < strings.Count(); ++i)
        texts.push_back(strings.Strings(i));
    return texts;
}

} // namespace

TEST(MRUList, EnteredTextsMoveToTheEndAndTheOldestGoBeyondTheLimit)
{
    TMRUListGx list(nullptr);
    list.SetLimit(3);
    for (const char* text : {"a", "b", "c"})
        list.AddText(text);
    // With case ignored, "B" matches the stored "b", which moves to the end and keeps its own
    // spelling.
    list.AddText("B");
    EXPECT_EQ(Texts(*list.Items()), (std::vector<std::string>{"a", "c", "b"}));
    // A fourth text goes past the limit of 3, so the oldest, "a", is dropped.
    list.AddText("d");
    EXPECT_EQ(Texts(*list.Items()), (std::vector<std::string>{"c", "b", "d"}));
    // A text of only blanks is not added.
    list.AddText("  ");
    EXPECT_EQ(Texts(*list.Items()), (std::vector<std::string>{"c", "b", "d"}));
    list.SetCaseSensitive(true);
    // Once case counts, "D" is a new entry beside "d", and "c" falls off the front.
    list.AddText("D");
    EXPECT_EQ(Texts(*list.Items()), (std::vector<std::string>{"b", "d", "D"}));

    // A negative limit keeps nothing, and adding still works.
    list.SetLimit(-5);
    EXPECT_EQ(list.Limit(), 0);
    EXPECT_NO_THROW(list.AddText("e"));
    EXPECT_EQ(list.Items()->Count(), 0);
}

TEST(MRUList, MatchingTextsAreCopiedUnlessAKeyWaits)
{
    SelectHeadlessDisplay();
    TMRUListGx list(nullptr);
    for (const char* text : {"Mobile", "modem", "mode", "Ümlaut", "ümlauts", "net"})
        list.AddText(text);
    TStringList target;
    // Matching is by prefix and ignores case here, so "MOD" takes "modem" and "mode" but not
    // "Mobile".
    EXPECT_TRUE(list.CopyMatchingItems(target, "MOD"));
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"modem", "mode"}));
    // Each call replaces what the target held before; case folding also covers the non-ASCII "Ü".
    EXPECT_TRUE(list.CopyMatchingItems(target, "üm"));
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"Ümlaut", "ümlauts"}));
    list.SetCaseSensitive(true);
    EXPECT_TRUE(list.CopyMatchingItems(target, "Mo"));
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"Mobile"}));
    list.SetCaseSensitive(false);
    list.SetOnFilterItem(TFilterItemEventGx::FromFunction(
        [](TObject*, const std::string& item, bool& accept) { accept = item != "mode"; }));
    // The filter rejects "mode", so only "Mobile" and "modem" of the three "mo" matches remain.
    EXPECT_TRUE(list.CopyMatchingItems(target, "mo"));
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"Mobile", "modem"}));

    // The key-down posted to this form waits in the queue, so the copy returns false and leaves
    // the target empty; ProcessMessages then dispatches the waiting message.
    TForm form(nullptr);
    (void)PostMessageA(form.Handle(), WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(list.CopyMatchingItems(target, "mo"));
    EXPECT_TRUE(target.Count() == 0);
    Application->ProcessMessages();
}
