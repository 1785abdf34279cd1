/*
 * Tests DrawTextA, DrawTextExA and DrawTextExW on the fixture's DC. Results are compared with
 * Extent, Metrics().tmHeight and the ink boxes that InkBox and InkBoxIn find after drawing.
 * Measure gives the DT_CALCRECT rectangle, and Shortened gives the text DT_MODIFYSTRING leaves
 * behind. Together they cover line counting, word breaking, placement, prefixes, the three
 * ellipses, tabs and margins, edit-control cutting, clipping, rejected arguments, and UTF-16
 * counting.
 */
#include "TextFixture.h"

#include <array>

class DrawTextTest : public TextFixture {
protected:
    // DT_CALCRECT from (0, 0) with the given width: the rectangle DrawText asks for.
    RECT Measure(const std::string& text, UINT format, int width = 1000)
    {
        // Height 0 lets DT_CALCRECT grow the rectangle. With top 0, the height DrawText returns
        // must equal rect.bottom.
        RECT rect{0, 0, width, 0};
        const int height = DrawTextA(m_dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
        EXPECT_EQ(height, rect.bottom);
        return rect;
    }

    // The text DT_MODIFYSTRING leaves in a buffer of exactly the text's size.
    std::string Shortened(const std::string& text, UINT format, int width)
    {
        // The buffer keeps the text's size and its terminator, so count −1 works. c_str() stops at
        // the first NUL that DrawText wrote into a shorter result.
        std::string buffer = text;
        RECT rect{0, 0, width, 40};
        DrawTextA(m_dc, buffer.data(), -1, &rect, format | DT_SINGLELINE | DT_MODIFYSTRING);
        return buffer.c_str();
    }
};

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndWidths)
{
    const int line = Metrics().tmHeight;
    // "\r\n" and a lone "\r" each break once. A trailing break adds no line, DT_SINGLELINE ignores
    // breaks, and empty text has no line.
    struct Case {
        const char* text;
        UINT format;
        int lines;
    } cases[] = {
        {"one line", 0, 1},         {"a\nb\r\nc\rd", 0, 4},        {"a\n\nb", 0, 3},
        {"trailing break\n", 0, 1}, {"a\nb\nc", DT_SINGLELINE, 1}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        const RECT rect = Measure(c.text, c.format);
        EXPECT_EQ(rect.bottom, c.lines * line) << c.text;
    }
    // A single line's rectangle ends at its last character.
    EXPECT_EQ(Measure("Width", DT_SINGLELINE).right, Extent("Width").cx);
    // With several lines, the width is that of the widest.
    EXPECT_EQ(Measure("ab\nabcdef", 0).right, Extent("abcdef").cx);
}

TEST_F(DrawTextTest, WordBreakingKeepsLinesWithinTheWidth)
{
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    // Two pixels of slack fit "the quick brown" but not "the quick brown fox".
    const int width = Extent("the quick brown").cx + 2;
    RECT rect = Measure(text, DT_WORDBREAK, width);
    EXPECT_LE(rect.right, width);
    const int lines = rect.bottom / Metrics().tmHeight;
    EXPECT_GE(lines, 4);

    // What is drawn is what was measured: the ink lies within the measured rectangle, and the
    // first line is exactly the words that fit.
    rect = RECT{10, 5, 10 + width, 115};
    DrawTextA(m_dc, text.c_str(), -1, &rect, DT_WORDBREAK);
    const RECT ink = InkBox();
    EXPECT_LE(ink.right, 10 + width);
    EXPECT_LE(ink.bottom, 5 + lines * Metrics().tmHeight);
    const RECT wrappedFirst = InkBoxIn(RECT{0, 0, 240, 5 + Metrics().tmHeight});
    Clear();
    TextOutA(m_dc, 10, 5, "the quick brown", 15);
    // DrawText clips at rect.left = 10, so the TextOut ink is clipped there too before the left
    // edges are compared.
    const RECT expectedFirst = InkBoxIn(RECT{10, 0, 240, 120}); // DrawText clips at its rectangle
    EXPECT_EQ(wrappedFirst.left, expectedFirst.left);
    EXPECT_EQ(wrappedFirst.right, expectedFirst.right);
}

TEST_F(DrawTextTest, LongWordsStayWholeUnlessLikeAnEditControl)
{
    const std::string text = "supercalifragilistic word";
    // The room holds about eight letters, far fewer than the 20-letter word.
    const int width = Extent("supercal").cx;
    // Kept whole, the word sets the width, and "word" goes on a second line.
    EXPECT_EQ(Measure(text, DT_WORDBREAK, width).right, Extent("supercalifragilistic").cx);
    EXPECT_EQ(Measure(text, DT_WORDBREAK, width).bottom, 2 * Metrics().tmHeight);
    // Broken inside the word, 20 letters at eight or fewer per line need at least three lines.
    const RECT broken = Measure(text, DT_WORDBREAK | DT_EDITCONTROL, width);
    EXPECT_LE(broken.right, width);
    EXPECT_GE(broken.bottom, 3 * Metrics().tmHeight);
}

TEST_F(DrawTextTest, SingleLineVerticalAndHorizontalPlacement)
{
    // An opaque blue background paints the whole character cell, so the ink box is the cell
    // position the cases give.
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(0, 0, 255));
    const int line = Metrics().tmHeight;
    const int width = Extent("Mid").cx;
    struct Case {
        UINT format;
        int left, top; // expected cell position in the rectangle (20, 10, 220, 110)
        int result;
    } cases[] = {
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 20 + (200 - width) / 2, 10 + (100 - line) / 2,
         (100 - line) / 2 + line},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 220 - width, 110 - line, 100},
        {DT_SINGLELINE, 20, 10, line},
        {DT_VCENTER, 20, 10, line}, // vertical placement needs DT_SINGLELINE
    };
    for (const Case& c : cases) {
        Clear();
        RECT rect{20, 10, 220, 110};
        EXPECT_EQ(DrawTextA(m_dc, "Mid", -1, &rect, c.format), c.result) << c.format;
        EXPECT_EQ(InkBox().left, c.left) << c.format;
        EXPECT_EQ(InkBox().top, c.top) << c.format;
    }
}

TEST_F(DrawTextTest, PrefixCharactersUnderlineTheirLetter)
{
    // "&" vanishes from the width, "&&" counts as one "&", DT_NOPREFIX keeps it, and DT_HIDEPREFIX
    // drops it.
    EXPECT_EQ(Measure("&File", DT_SINGLELINE).right, Extent("File").cx);
    EXPECT_EQ(Measure("Save && Exit", DT_SINGLELINE).right, Extent("Save & Exit").cx);
    EXPECT_EQ(Measure("&File", DT_SINGLELINE | DT_NOPREFIX).right, Extent("&File").cx);
    EXPECT_EQ(Measure("&File", DT_SINGLELINE | DT_HIDEPREFIX).right, Extent("File").cx);

    // The underline sits below the baseline under the prefixed letter only.
    const TEXTMETRICA tm = Metrics();
    // Looks only below the baseline row. "aFile" has no descenders, so any ink there is the
    // underline.
    const int below = tm.tmAscent + 1; // rows from the baseline down to the cell bottom
    auto underlined = [&](const char* text, UINT format) {
        Clear();
        RECT rect{0, 0, 200, 40};
        DrawTextA(m_dc, text, -1, &rect, DT_SINGLELINE | format);
        return InkBoxIn(RECT{0, below, 200, tm.tmHeight});
    };
    const RECT plain = underlined("aFile", 0);
    const RECT marked = underlined("a&File", 0);
    EXPECT_EQ(plain.right, 0) << "no ink under the baseline without a prefix";
    // The underline lies under the F, between the ends of "a" and "aF" to within a pixel.
    EXPECT_GE(marked.left, Extent("a").cx - 1);
    EXPECT_LE(marked.right, Extent("aF").cx + 1);
    EXPECT_GT(marked.right, marked.left);
    EXPECT_EQ(underlined("a&File", DT_HIDEPREFIX).right, 0);
    EXPECT_EQ(underlined("a&File", DT_NOPREFIX).right, 0);
}

TEST_F(DrawTextTest, EllipsesShortenToTheWidth)
{
    const std::string sentence = "Connected to the network at high speed";
    const int width = Extent("Connected to the net").cx;

    // The ellipsis ends a prefix of the sentence and fits the width. It is cut no further than
    // needed: within the width of "W..." of the room.
    const std::string end = Shortened(sentence, DT_END_ELLIPSIS, width);
    EXPECT_EQ(end.substr(end.size() - 3), "...");
    EXPECT_EQ(sentence.compare(0, end.size() - 3, end, 0, end.size() - 3), 0);
    EXPECT_LE(Extent(end).cx, width);
    EXPECT_GT(Extent(end).cx, width - Extent("W...").cx);

    const std::string word = Shortened(sentence, DT_WORD_ELLIPSIS, width);
    EXPECT_EQ(word, "Connected to the...");

    // The room is exactly that of the expected result, so the middle folders give way and the file
    // name stays.
    const std::string path =
        Shortened("C:\\Program Files\\Modem\\settings.ini", DT_PATH_ELLIPSIS, Extent("C:\\Prog...\\settings.ini").cx);
    EXPECT_EQ(path, "C:\\Prog...\\settings.ini");

    // Text that fits is left alone, and a measured ellipsis is what gets drawn.
    EXPECT_EQ(Shortened("Short", DT_END_ELLIPSIS, 200), "Short");
    // The width DT_CALCRECT reports is that of the shortened text that is drawn.
    EXPECT_EQ(Measure(sentence, DT_SINGLELINE | DT_END_ELLIPSIS, width).right, Extent(end).cx);
}

TEST_F(DrawTextTest, ModifyStringNeverWritesPastTheGivenText)
{
    // "ab" shortened to "..." is longer than the text itself; Win32 writes up to four bytes
    // beyond it. Here the bytes after the count stay as they were.
    std::array<char, 8> buffer{'a', 'b', '#', '#', '#', '#', '#', '\0'};
    // A count of 2 and two pixels of room; the five '#' bytes after the text must stay as they
    // were.
    RECT rect{0, 0, 2, 20};
    DrawTextA(m_dc, buffer.data(), 2, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(std::string(buffer.data() + 2, 5), "#####");
}

TEST_F(DrawTextTest, TabsMarginsAndLengthDrawn)
{
    const int average = Metrics().tmAveCharWidth;
    // Without DT_TABSTOP, tab stops fall every 8 average character widths.
    EXPECT_EQ(Measure("a\tb", DT_SINGLELINE | DT_EXPANDTABS).right, 8 * average + Extent("b").cx);
    // DT_TABSTOP takes the tab length from the format's second byte.
    RECT line{0, 0, 200, 20};
    // The second byte sets a 4-character tab, so the "l" after it starts between 4·average and
    // that plus its own width.
    DrawTextA(m_dc, "\tl", -1, &line, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_GE(InkBox().left, 4 * average);
    EXPECT_LT(InkBox().left, 4 * average + Extent("l").cx);

    std::string text = "a\tb";
    // The fields are size, tab length 2, left margin 5, right margin 7, and length drawn. The
    // width is margin + 2-character tab + "b" + margin, and all 3 bytes count as drawn.
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 2, 5, 7, 0};
    RECT rect{0, 0, 300, 0};
    DrawTextExA(m_dc, text.data(), -1, &rect, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, &params);
    EXPECT_EQ(rect.right, 5 + 2 * average + Extent("b").cx + 7);
    EXPECT_EQ(params.uiLengthDrawn, 3u);

    // A size other than sizeof(DRAWTEXTPARAMS) makes the call fail with 0.
    params.cbSize = 12;
    EXPECT_EQ(DrawTextExA(m_dc, text.data(), -1, &rect, 0, &params), 0);
}

TEST_F(DrawTextTest, EditControlHidesPartialLinesAndMarksTheCut)
{
    const int line = Metrics().tmHeight;
    std::string text = "first line\nsecond line\nthird line";
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 0, 0, 0};
    // Room for two and a half lines: the third line would be cut, so it is hidden, and the height
    // returned is two lines.
    RECT rect{0, 0, 200, 2 * line + line / 2};
    EXPECT_EQ(DrawTextExA(m_dc, text.data(), -1, &rect, DT_EDITCONTROL | DT_WORDBREAK | DT_END_ELLIPSIS, &params),
              2 * line);
    EXPECT_LT(InkBox().bottom, 2 * line + 1);
    // The drawn length covers both shown lines and the break between them, but not the break after
    // the second line.
    EXPECT_EQ(params.uiLengthDrawn, std::string("first line\nsecond line").size());
    // The last line shown ends in an ellipsis although it fits: the text goes on.
    EXPECT_GT(InkBoxIn(RECT{0, line, 200, 2 * line}).right, Extent("second line").cx);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip)
{
    // Twelve M's are far wider than the 30-pixel rectangle, so only the clip keeps the ink before
    // x = 40.
    RECT rect{10, 10, 40, 30};
    DrawTextA(m_dc, "MMMMMMMMMMMM", -1, &rect, DT_SINGLELINE);
    EXPECT_LE(InkBox().right, 40);
    Clear();
    DrawTextA(m_dc, "MMMMMMMMMMMM", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBox().right, 60);
}

TEST_F(DrawTextTest, BadArgumentsFail)
{
    RECT rect{0, 0, 100, 100};
    // A deleted DC's handle stands for a DC that is gone.
    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    EXPECT_EQ(DrawTextA(stale, "x", -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(m_dc, "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(m_dc, nullptr, 3, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(m_dc, "x", -5, &rect, 0), 0);
    EXPECT_TRUE(NoInk());
}

TEST_F(DrawTextTest, WideFormCountsUtf16Units)
{
    // A Cyrillic letter (one unit) and a musical symbol (a surrogate pair) measure as in UTF-8.
    std::u16string text = u"a\u0416\U0001D11E b";
    RECT wide{0, 0, 1000, 0};
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 0, 0, 0};
    DrawTextExW(m_dc, text.data(), -1, &wide, DT_CALCRECT | DT_SINGLELINE, &params);
    EXPECT_EQ(wide.right, Measure("a\xD0\x96\xF0\x9D\x84\x9E b", DT_SINGLELINE).right);
    // The drawn length counts UTF-16 units: a, 1, 2, space and b make 6.
    EXPECT_EQ(params.uiLengthDrawn, text.size());

    std::u16string sentence = u"Connected to the network at high speed";
    const std::size_t length = sentence.size();
    RECT rect{0, 0, Extent("Connected to the net").cx, 20};
    // The wide form shortens in place and terminates the result, leaving it shorter than the
    // original.
    DrawTextW(m_dc, sentence.data(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    const std::u16string shown = sentence.c_str();
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_LT(shown.size(), length);

    // An unpaired surrogate draws as a replacement character instead of failing.
    std::u16string lone = u"x";
    // A high surrogate with no low one after it, at the end of the text.
    lone.push_back(char16_t(0xD800));
    EXPECT_GT(DrawTextW(m_dc, lone.c_str(), -1, &rect, DT_SINGLELINE), 0);
}
