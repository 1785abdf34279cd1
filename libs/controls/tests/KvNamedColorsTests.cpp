/*
 * Checks the named colour table and its two lookups, requiring each entry to be found by its name
 * and by its colour and to lead back to itself. Names match exactly, case included; a failed name
 * lookup leaves the output colour as it was, and an unknown colour gives an empty name.
 */
#include "libs/controls/KvNamedColors.h"

#include "platform/winapi/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks both directions: the name gives the colour, and the colour gives back the same name, so a
// colour listed twice in the table would fail the second check.
void ExpectEachLooksUpTheOther(std::string_view name, TColor expected)
{
    SCOPED_TRACE(std::string(name));
    TColor color = clNone;
    EXPECT_TRUE(KvNamedColorToColor(name, color));
    EXPECT_EQ(color, expected);
    EXPECT_EQ(KvColorToNamedColor(expected), name);
}

TEST(KvNamedColors, NamesAndColoursLookEachOtherUp)
{
    const struct {
        std::string_view name;
        TColor color;
    } cases[] = {
        {"Menu Bar", clMenuBar},
        {"Button Face", clBtnFace},
        {"Scroll Bar", clScrollBar},
        {"White", clWhite},
        {"Sea Green", static_cast<TColor>(RGB(0x33, 0x99, 0x66))},
        {"Gray 80%", static_cast<TColor>(RGB(0x33, 0x33, 0x33))},
        {"Black", clBlack},
    };
    for (const auto& c : cases)
        ExpectEachLooksUpTheOther(c.name, c.color);
}

TEST(KvNamedColors, UnknownNamesAndColoursFindNothing)
{
    // Matching is exact, so a lower-case spelling or a palette name without its percent sign is
    // not found, and the clNone passed in stays unchanged.
    for (const std::string_view name : {"", "Mauve", "menu bar", "Gray 25"}) {
        SCOPED_TRACE(std::string(name));
        TColor color = clNone;
        EXPECT_FALSE(KvNamedColorToColor(name, color));
        EXPECT_EQ(color, clNone);
    }
    EXPECT_EQ(KvColorToNamedColor(clCream), "");
    EXPECT_EQ(KvColorToNamedColor(clNone), "");
}

// Every name and every colour is there once, so each entry's lookups lead back to it.
TEST(KvNamedColors, TheSystemColoursComeFirstThenThePaletteEachEntryFoundByItsNameAndColour)
{
    const auto table = KvNamedColors();
    // Thirty system colours at indices 0 to 29 come before the 40 palette colours at 30 to 69.
    ASSERT_EQ(table.size(), 70u);
    EXPECT_EQ(table[0].name, "Menu Bar");
    EXPECT_EQ(table[29].name, "Scroll Bar");
    EXPECT_EQ(table[30].name, "White");
    EXPECT_EQ(table[69].name, "Black");
    for (const TKvNamedColor& entry : table)
        ExpectEachLooksUpTheOther(entry.name, entry.color);
}

} // namespace
