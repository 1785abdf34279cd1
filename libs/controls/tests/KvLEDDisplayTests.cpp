/*
 * Exercises the LED font and TKvLEDDisplay. The font tests check the glyph table and how UTF-8
 * captions become code-page codes. The fixture tests place a 385 x 23 display on a shown form and
 * read back presented pixels. Each test changes properties, calls Pump so the display paints, and
 * reads dots through Dot and ShowsGlyph, whose arithmetic rests on the 2-pixel dots and 12 x 14
 * cells that SetUp produces. Scrolling is driven by Tick, one scroll step per call, and the
 * OnScrollComplete handler counts finished cycles in m_completed.
 */
#include "KvFormFixture.h"

#include "libs/controls/KvLEDDisplay.h"
#include "libs/controls/KvLEDFont.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Presented colours of a lit dot, an unlit dot and the background, compared with what Shown
// returns; the disabled test reads the byte at bits 8 to 15 of these values.
constexpr std::uint32_t Lit = 0x00FF00;
constexpr std::uint32_t Unlit = 0x003300;
constexpr std::uint32_t Back = 0x000000;

// Each glyph stores five columns left to right, one byte each, with row 0 in bit 7 and row 6 in
// bit 1; ShowsGlyph reads them the same way through (7 - row).
TEST(LEDFontTest, GlyphColumnsHoldTheTopRowInBitSeven)
{
    struct Case {
        unsigned char code;
        TLEDGlyph columns;
    };
    const Case cases[] = {
        {'0', {0x7C, 0x8A, 0x92, 0xA2, 0x7C}}, {'A', {0x7E, 0x90, 0x90, 0x90, 0x7E}},
        {'U', {0xFC, 0x02, 0x02, 0x02, 0xFC}}, {'!', {0x00, 0x00, 0xFA, 0x00, 0x00}},
        {'-', {0x10, 0x10, 0x10, 0x10, 0x10}}, {':', {0x00, 0x00, 0x24, 0x00, 0x00}},
        {127, {0x00, 0x7C, 0x7C, 0x7C, 0x00}}, {1, {0x00, 0x7C, 0x7C, 0x7C, 0x00}},
        {31, {0x00, 0x7C, 0x7C, 0x7C, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LEDGlyph(c.code), c.columns) << int{c.code};
    // The space and these codes above 127 give an all-zero glyph, unlike the control codes above,
    // which share the block of 127.
    for (const unsigned char blank : {32, 128, 133, 134, 145, 146, 153})
        EXPECT_EQ(LEDGlyph(blank), TLEDGlyph{}) << int{blank};
    // Seven rows fill bits 7 to 1, so bit 0 must be clear in every printable glyph; a set bit
    // would be an eighth row that the 14-pixel cell has no place for.
    for (int code = 32; code < 256; ++code)
        for (const std::uint8_t column : LEDGlyph(static_cast<unsigned char>(code)))
            EXPECT_EQ(column & 1, 0) << code << ": bit 0 is never lit";
}

TEST(LEDFontTest, TextIsShownByItsCodePageCodes)
{
    // Each multi-byte UTF-8 sequence becomes one code-page byte and ASCII passes through, so the
    // result holds one byte per shown character, which is what the display counts in cells.
    EXPECT_EQ(LEDCodes("Pr\xC3\xAAt \xE2\x80\x94 5 \xE2\x82\xAC"), "Pr\xEAt \x97 5 \x80");
    // The whole sequence becomes a single '?', not one per byte.
    EXPECT_EQ(LEDCodes("\xE6\x97\xA5!"), "?!") << "outside the code page";
    EXPECT_EQ(LEDCodes("caf\xE9"), "caf\xE9") << "a byte that is no UTF-8 stands for itself";
}

// The installer's display: 385 x 23 with the status frame one pixel wide, so the client area is
// (1, 1, 384, 22), dots 2 pixels apart without a gap and cells 12 x 14 from y = 3 of the client.
class LEDDisplayTest : public KvFormFixture {
protected:
    // The form is shown first so that paints reach presented pixels, and the closing Pump lets the
    // first paint finish before any test reads a dot.
    void SetUp() override
    {
        KvFormFixture::SetUp();
        ShowForm();
        m_led = new TKvLEDDisplay(m_form.get());
        m_led->SetParent(m_form.get());
        m_led->SetBounds(10, 10, 385, 23);
        // A scroll delay of 50 matches the 50 that Tick advances, so each Tick amounts to exactly
        // one scroll step.
        m_led->SetScrollDelay(50);
        // Each completed scroll cycle increments m_completed, which the scrolling tests read to
        // find where a cycle ends.
        m_led->SetOnScrollComplete(TNotifyEvent::FromFunction([this](TObject*) { ++m_completed; }));
        Pump();
    }
    // The colour of the dot at glyph column `column` and row `row` of the cell starting at `cellX`
    // (client coordinates): each dot is one lit pixel inside an outline of the back colour.
    [[nodiscard]] std::uint32_t Dot(int cellX, int column, int row) const
    {
        // The first 1 skips the one-pixel status frame, 3 is the top of the cells in the client,
        // and the last +1 steps over the dot's outline onto its lit pixel; e.g. cellX 12, column
        // 2, row 0 reads control pixel (18, 5).
        return Shown(*m_led, POINT{1 + cellX + column * 2 + 1, 1 + 3 + row * 2 + 1});
    }
    // Whether the cell at `cellX` shows the glyph of `code`.
    [[nodiscard]] bool ShowsGlyph(int cellX, unsigned char code) const
    {
        const TLEDGlyph& glyph = LEDGlyph(code);
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 7; ++row) {
                // Column 5 is the spacing column and must be unlit; in columns 0 to 4, row r is
                // bit (7 - r) of that column's byte.
                const bool lit = column < 5 && ((glyph[static_cast<std::size_t>(column)] >> (7 - row)) & 1);
                // Only the exact Lit or Unlit colour matches, so a dimmed dot or an outline pixel
                // passes as neither.
                if (Dot(cellX, column, row) != (lit ? Lit : Unlit))
                    return false;
            }
        return true;
    }
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Advance(50);
    }

    TKvLEDDisplay* m_led = nullptr;
    int m_completed = 0;
};

TEST_F(LEDDisplayTest, TheDotsFollowTheHeightInsideTheFrames)
{
    // The one-pixel status frame takes 2 from the 23 pixels of height, leaving 21 for the dots.
    EXPECT_EQ(m_led->ClientHeight(), 21);
    EXPECT_EQ(m_led->DotSize(), 2);
    EXPECT_EQ(m_led->DotGap(), 0);
    m_led->SetHeight(80); // 78 inside: dots of 10 with a gap of 1
    EXPECT_EQ(m_led->DotSize(), 10);
    EXPECT_EQ(m_led->DotGap(), 1);
    m_led->SetBorderWidth(6); // 66 inside
    EXPECT_EQ(m_led->DotSize(), 8);
    EXPECT_EQ(m_led->DotGap(), 0);
    m_led->SetHeight(5);
    EXPECT_EQ(m_led->DotSize(), 1) << "never below one pixel";
}

TEST_F(LEDDisplayTest, TheCaptionIsDrawnCellByCellOverUnlitCells)
{
    // Two characters fill the cells at x 0 and 12; every further cell up to the last whole one at
    // 360 shows the blank glyph over unlit dots.
    m_led->SetCaption("0A");
    Pump();
    EXPECT_TRUE(ShowsGlyph(0, '0'));
    EXPECT_TRUE(ShowsGlyph(12, 'A'));
    EXPECT_TRUE(ShowsGlyph(24, ' '));
    EXPECT_TRUE(ShowsGlyph(360, ' ')) << "unlit cells across the width";
    // (1, 2) is client row 1, above the cells that start at row 3; (2, 4) is the outline pixel
    // just above the first dot's lit pixel at (2, 5); column 0 is the frame.
    EXPECT_EQ(Shown(*m_led, POINT{1, 2}), Back) << "above the cells";
    EXPECT_EQ(Shown(*m_led, POINT{2, 4}), Back) << "a dot's outline";
    EXPECT_EQ(Shown(*m_led, POINT{0, 10}), Rgb(clBtnShadow)) << "the status frame";

    // Code 1 shares the block glyph of 127, as the font test checks.
    m_led->SetCaption(std::string("\x01", 1));
    Pump();
    EXPECT_TRUE(ShowsGlyph(0, 127)) << "a control character shows as a block";

    m_led->SetCaption("\xC3\xA9!");
    Pump();
    EXPECT_TRUE(ShowsGlyph(0, 0xE9));
    EXPECT_TRUE(ShowsGlyph(12, '!'));
    // The two-byte sequence counts as one cell, so the cycle is 2 cells x 12 + the 385-pixel width
    // = 409 steps.
    EXPECT_EQ(m_led->Steps(), 12 * 2 + 385);
}

TEST_F(LEDDisplayTest, ADisabledDisplayDimsItsLitDots)
{
    m_led->SetCaption("0");
    m_led->SetEnabled(false);
    Pump();
    // The top dot of the zero's middle column is lit, the top dot of the spacing column is not.
    const std::uint32_t dimmed = Dot(0, 2, 0);
    EXPECT_LT(dimmed >> 8 & 0xFF, 0x80u);
    EXPECT_GT(dimmed >> 8 & 0xFF, Unlit >> 8 & 0xFF);
    EXPECT_EQ(Dot(0, 5, 0), Unlit);
    m_led->SetEnabled(true);
    Pump();
    EXPECT_TRUE(ShowsGlyph(0, '0'));
}

TEST_F(LEDDisplayTest, AlignmentPlacesTheTextAndCutsWhatDoesNotFit)
{
    // 41 characters do not fit in 383 pixels (31 cells and a part).
    const std::string caption = "A" + std::string(39, '-') + "U";
    // 41 x 12 = 492 pixels of text against a 383-pixel client, so only 31 whole cells show.
    m_led->SetCaption(caption);
    Pump();
    EXPECT_TRUE(ShowsGlyph(0, 'A')) << "left: the end is cut";
    EXPECT_TRUE(ShowsGlyph(360, '-'));

    m_led->SetAlignment(taRightJustify);
    Pump();
    // Right alignment ends the last cell at the client's right edge: 'U' starts at 383 - 12 = 371,
    // and 31 cells back, at 11, a '-' shows.
    EXPECT_TRUE(ShowsGlyph(383 - 12, 'U')) << "right: the start is cut";
    EXPECT_TRUE(ShowsGlyph(383 - 12 * 31, '-'));

    m_led->SetCaption("U");
    m_led->SetAlignment(taCenter);
    Pump();
    // Centred, the single cell starts at (383 - 12) / 2 = 185 and the blank cell before it at 173,
    // so the blank grid moves with the text instead of staying anchored at 0.
    EXPECT_TRUE(ShowsGlyph((383 - 12) / 2, 'U'));
    EXPECT_TRUE(ShowsGlyph((383 - 12) / 2 - 12, ' ')) << "the blank grid lines up with the text";
}

TEST_F(LEDDisplayTest, ATooLowClientAreaShowsOnlyTheFrames)
{
    m_led->SetCaption("A");
    m_led->SetHeight(9); // 7 inside
    Pump();
    // The frame is still drawn, but the client at (4, 4) shows the button face instead of the
    // black background, so no cells are painted.
    EXPECT_EQ(Shown(*m_led, POINT{0, 0}), Rgb(clBtnShadow));
    EXPECT_EQ(Shown(*m_led, POINT{4, 4}), Rgb(clBtnFace));
}

TEST_F(LEDDisplayTest, ScrollingMovesTheTextOneDotPerTickAndCompletesACycle)
{
    m_led->SetCaption("AB");
    // Two cells of 12 plus the 385-pixel width: the text travels from entering at one edge until
    // it has left the other.
    EXPECT_EQ(m_led->Steps(), 12 * 2 + 385);
    m_led->SetScrolling(true);
    Pump();
    // Right to left: the text starts at the last whole dot of the width, 382, minus the step.
    EXPECT_EQ(Dot(382 - 12, 0, 0), Unlit);
    // One tick moves the text by one 2-pixel dot, so CurrentStep counts pixels, and the cell just
    // before the text, at 380 - 12, is blank.
    Tick();
    EXPECT_EQ(m_led->CurrentStep(), 2);
    EXPECT_TRUE(ShowsGlyph(380 - 12, ' '));
    // After 11 ticks the step is 22 and the text starts at 382 - 22 = 360, which puts B at 372,
    // where only its first column fits inside the client.
    Tick(10);
    EXPECT_TRUE(ShowsGlyph(360, 'A'));
    EXPECT_EQ(Dot(372, 0, 3), Lit) << "B's first column; the rest is cut at the frame";

    // The rest of the cycle out of sight, where nothing is painted.
    m_led->SetVisible(false);
    // With the 11 ticks above, 204 ticks bring the step to 408, still inside the 409-step cycle;
    // the next tick passes the end, wraps to 0 and completes the cycle once.
    Tick(204 - 11);
    EXPECT_EQ(m_completed, 0);
    EXPECT_EQ(m_led->CurrentStep(), 408);
    Tick();
    EXPECT_EQ(m_completed, 1);
    EXPECT_EQ(m_led->CurrentStep(), 0);

    // Off: back to the start at once.
    Tick(3);
    // Turning scrolling off resets the step to 0 and puts the text back at the left, and later
    // ticks no longer move it.
    m_led->SetScrolling(false);
    m_led->SetVisible(true);
    Pump();
    EXPECT_EQ(m_led->CurrentStep(), 0);
    EXPECT_TRUE(ShowsGlyph(0, 'A'));
    Tick(3);
    EXPECT_EQ(m_led->CurrentStep(), 0);
}

TEST_F(LEDDisplayTest, LeftToRightComesInFromTheLeft)
{
    m_led->SetCaption("A");
    m_led->SetScrollType(stLeftToRight);
    m_led->SetScrolling(true);
    Tick(12); // from -12 to 12
    EXPECT_TRUE(ShowsGlyph(12, 'A'));
}

TEST_F(LEDDisplayTest, ADirectionWithoutScrollingRunsTheCycleButLeavesTheTextInPlace)
{
    m_led->SetCaption("A");
    m_led->SetWidth(41); // a cycle of 12 + 41 pixels
    m_led->SetScrollType(stLeftToRight);
    // 26 ticks reach step 52 of the 53-step cycle and the 27th passes the end, yet the caption
    // stays at x 0 because Scrolling is off.
    Tick(26);
    EXPECT_EQ(m_completed, 0);
    EXPECT_TRUE(ShowsGlyph(0, 'A'));
    Tick();
    EXPECT_EQ(m_completed, 1);
    // stNone stops the cycle: the step stays at 0 and no further completion is raised.
    m_led->SetScrollType(stNone);
    Tick(30);
    EXPECT_EQ(m_completed, 1);
    EXPECT_EQ(m_led->CurrentStep(), 0);
}

TEST_F(LEDDisplayTest, SettingTheSameCaptionChangesNothing)
{
    m_led->SetCaption("AB");
    m_led->SetScrolling(true);
    // Turning scrolling off and on resets the step, so the next three ticks leave it at 6, not 12.
    Tick(3);
    const int steps = m_led->Steps();
    m_led->SetScrolling(false);
    m_led->SetScrolling(true);
    Tick(3);
    Pump();
    // Setting the same caption must neither invalidate anything nor restart the cycle or change
    // the step count.
    m_led->SetCaption("AB");
    EXPECT_FALSE(GetUpdateRect(m_form->Handle(), nullptr, FALSE)) << "nothing to repaint";
    EXPECT_EQ(m_led->CurrentStep(), 6);
    EXPECT_EQ(m_led->Steps(), steps);
}

TEST_F(LEDDisplayTest, AHiddenDisplayKeepsScrollingWithoutPainting)
{
    m_led->SetCaption("A");
    m_led->SetScrolling(true);
    m_led->SetVisible(false);
    Pump();
    // Twelve ticks while hidden still advance the step to 24, yet no paint is queued and the
    // button face shows where the display would be.
    Tick(12);
    EXPECT_EQ(m_led->CurrentStep(), 24);
    EXPECT_FALSE(GetUpdateRect(m_form->Handle(), nullptr, FALSE));
    EXPECT_EQ(Shown(*m_led, POINT{30, 10}), Rgb(clBtnFace));
    m_led->SetVisible(true);
    Pump();
    // Shown again, the display paints the current position at once: 382 - 24 = 358.
    EXPECT_TRUE(ShowsGlyph(382 - 24, 'A'));
}

TEST_F(LEDDisplayTest, FormDataRoundTripAcceptsTheObsoleteProperties)
{
    delete m_led;
    m_led = nullptr;
    Load(R"(object Host: TForm
  object LED: TKvLEDDisplay
    Left = 8
    Top = 8
    Width = 385
    Height = 40
    SegSpacing = 2
    DisplayCells = 12
    Caption = 'Copying files'
    Alignment = taCenter
    BackColor = clNavy
    SegOnColor = clYellow
    SegOffColor = clGray
    Scrolling = True
    ScrollType = stLeftToRight
    ScrollDelay = 50
  end
end
)");
    auto* led = dynamic_cast<TKvLEDDisplay*>(m_form->FindComponent("LED"));
    ASSERT_NE(led, nullptr);
    // BorderOuter is absent from the data yet reads as fsStatus, and the writer leaves it out as
    // well.
    EXPECT_EQ(led->BorderOuter(), fsStatus);
    EXPECT_EQ(led->DotSize(), 5); // 38 pixels inside
    const std::string written = WriteComponentText(m_form.get());
    // SegSpacing and DisplayCells load without error but are never written back, and neither are
    // About and BorderOuter.
    for (const char* name : {"SegSpacing", "DisplayCells", "About", "BorderOuter"})
        EXPECT_EQ(written.find(name), std::string::npos) << name << " in\n" << written;

    // A fresh form reads the written text back, so every property listed must survive the round
    // trip, Height 40 included.
    TForm copy(nullptr);
    (void)ReadComponentText(written, &copy);
    auto* read = dynamic_cast<TKvLEDDisplay*>(copy.FindComponent("LED"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Caption(), "Copying files");
    EXPECT_EQ(read->Alignment(), taCenter);
    EXPECT_EQ(read->BackColor(), clNavy);
    EXPECT_EQ(read->SegOnColor(), clYellow);
    EXPECT_EQ(read->SegOffColor(), clGray);
    EXPECT_TRUE(read->Scrolling());
    EXPECT_EQ(read->ScrollType(), stLeftToRight);
    EXPECT_EQ(read->ScrollDelay(), 50);
    EXPECT_EQ(read->Height(), 40);
}

} // namespace
