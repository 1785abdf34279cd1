/*
 * Tests the grid style's colour blending, its screen colour count, the highlight colours it gives
 * data and title cells, and what happens to registered grids when a style is destroyed. TTestStyle
 * fixes the screen's colour count so the 256-colour cases can be reached, and its
 * ScreenColorsChanged does nothing. Channels splits a colour into its four bytes, lowest byte
 * first, so results can be compared channel by channel.
 */
#include "libs/grid/core/painting/DBGridGxStyle.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "tests/support/controls/ControlTestHost.h"

#include <gtest/gtest.h>

namespace {

// A style on a screen of a chosen colour depth.
class TTestStyle : public TDBGridGxStyle {
public:
    // Writes the count straight into the base field; -1 is what a default style reports on a
    // true-colour screen.
    explicit TTestStyle(int colorCount) { m_screenColorCount = colorCount; }
    void ScreenColorsChanged() override {}
};

class GridStyle : public ControlTestHost {};

[[nodiscard]] std::vector<int> Channels(TColor color)
{
    // The top byte is shifted as unsigned so a set high bit cannot sign-extend into the value.
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF), static_cast<int>(static_cast<std::uint32_t>(color) >> 24)};
}

using Ints = std::vector<int>;

} // namespace

TEST_F(GridStyle, BlendLighterKeepsEveryChannelInItsByte)
{
    // Blending with lightening off gives 237 in every channel for white and 135 for black, and the
    // top byte stays 0.
    EXPECT_EQ(Channels(TDBGridGxStyle::BlendLighter(clWhite, clWhite, false)), (Ints{237, 237, 237, 0}));
    EXPECT_EQ(Channels(TDBGridGxStyle::BlendLighter(clBlack, clBlack, false)), (Ints{135, 135, 135, 0}));
    // 237 + (237 - 122) x 0.25 would be 266 and carry into the next channel.
    EXPECT_EQ(Channels(TDBGridGxStyle::BlendLighter(clWhite, clWhite, true)), (Ints{255, 255, 255, 0}));
    // A light colour lightened further must not overflow: a carry would leave a small, nonzero
    // value in some channel, so each channel is either 0 or at least 240.
    const TColor lightUnderLight = TDBGridGxStyle::BlendLighter(clWhite, 0xF0E8E0, true);
    for (const int channel : Channels(lightUnderLight))
        EXPECT_TRUE(channel == 0 || channel >= 240) << std::hex << lightUnderLight;
    EXPECT_EQ(TDBGridGxStyle::BlendLighter(clHighlight, clHighlight, false),
              TDBGridGxStyle::BlendLighter(static_cast<TColor>(ColorToRGB(clHighlight)),
                                           static_cast<TColor>(ColorToRGB(clHighlight)), false))
        << "system colours blend as their RGB values";
}

TEST_F(GridStyle, ATrueColourScreenCountsAsMoreThan256Colours)
{
    const TDBGridGxStyle style;
    EXPECT_EQ(style.ScreenColorCount(), -1);
}

TEST_F(GridStyle, HighlightColoursOfDataCells)
{
    struct Case {
        const char* name;
        int colorCount;
        bool lighten;
        THighlightCellGx cell;
        TColor background;
        TColor font;
    };
    // The window colour is the starting background of every case, and the font starts black so an
    // unchanged font can be told apart.
    const TColor window = clWhite;
    const TColor keep = clBlack;
    // clang-format off
    const Case cases[] = {
        {"unfocused current row", -1, true, {true, true, true, false, false}, clBtnShadow, clHighlightText},
        {"unfocused current, always show", -1, true, {true, true, false, true, false}, clBtnShadow, clHighlightText},
        {"unfocused other", -1, true, {true, false, false, false, false},
         TDBGridGxStyle::BlendLighter(window, clBtnShadow, false), keep},
        {"unfocused other, 256 colours", 256, true, {true, false, false, false, false}, clBtnFace, keep},
        {"focused current", -1, true, {true, true, false, false, true}, clHighlight, clHighlightText},
        {"focused other", -1, true, {true, false, false, false, true},
         TDBGridGxStyle::BlendLighter(window, clHighlight, true), keep},
        {"focused other, no lightening", -1, false, {true, false, false, false, true}, clHighlight, clHighlightText},
        {"focused other, 256 colours", 256, true, {true, false, false, false, true}, clHighlight, clHighlightText},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh style per case, so one case's colour count or lightening setting cannot leak
        // into the next.
        TTestStyle style(c.colorCount);
        style.SetLightenSelection(c.lighten);
        TFont font;
        font.SetColor(keep);
        TColor background = window;
        EXPECT_TRUE(style.HighlightDataCellColor(c.cell, font, background)) << c.name;
        EXPECT_EQ(background, c.background) << c.name;
        EXPECT_EQ(font.Color(), c.font) << c.name;
    }
    TTestStyle style(-1);
    TFont font;
    TColor background = window;
    // A default cell descriptor asks for no highlight: the call returns false and the background
    // is left untouched.
    EXPECT_FALSE(style.HighlightDataCellColor({}, font, background));
    EXPECT_EQ(background, window);
}

TEST_F(GridStyle, HighlightColoursOfTitleCells)
{
    TTestStyle style(-1);
    TFont font;
    TColor background = clBtnFace;
    style.HighlightTitleCellColor(true, font, background, false, thDarkGx);
    EXPECT_EQ(background, clBtnFace) << "not selected";
    // Once selected, the dark theme paints the title 0x404040 with white text.
    style.HighlightTitleCellColor(true, font, background, true, thDarkGx);
    EXPECT_EQ(background, 0x404040);
    EXPECT_EQ(font.Color(), clWhite);
    TTestStyle oldScreen(256);
    background = clBtnFace;
    // On a 256-colour screen the first flag decides it: false leaves the button face, true gives
    // the plain highlight colour.
    oldScreen.HighlightTitleCellColor(false, font, background, true, thOrdinaryGx);
    EXPECT_EQ(background, clBtnFace);
    oldScreen.HighlightTitleCellColor(true, font, background, true, thOrdinaryGx);
    EXPECT_EQ(background, clHighlight);
}

TEST_F(GridStyle, RegisteredGridsAreToldWhenTheStyleGoes)
{
    TTestDataGrid grid(nullptr);
    auto style = std::make_unique<TDBGridGxStyle>();
    SetDefaultGridStyle(style.get());
    // Registering the same grid twice must still notify it only once, as the single log entry
    // shows.
    style->RegisterGrid(&grid);
    style->RegisterGrid(&grid);
    EXPECT_TRUE(style->IsGridRegistered(&grid));
    style.reset();
    EXPECT_EQ(grid.Log, (std::vector<std::string>{"style gone"}));
    // The default style pointed at the destroyed style, so it is cleared rather than left
    // dangling.
    EXPECT_EQ(DefaultGridStyle(), nullptr);
}
