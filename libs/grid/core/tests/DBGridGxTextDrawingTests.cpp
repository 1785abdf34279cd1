/*
 * Tests the grid's cell painting helpers by drawing onto an in-memory bitmap, reading every pixel
 * back with GetPixel, and judging the result by pixel counts or by the box around the
 * non-background pixels. Text positions are checked against a reference drawing, so glyph bearings
 * and font leading cancel out. Ellipsis shortening is checked on byte-level UTF-8 boundaries and
 * on the longest prefix that fits. The shared off-screen bitmap is checked across nested holds and
 * a monochrome target. The vertical font is checked through its LOGFONT, and clipped images
 * through the DC's clip region before and after each draw.
 */
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"

#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Large enough for every cell the tests use (the widest ends at x 190, the tallest at y 130), so
// no drawing runs off the surface.
constexpr int SurfaceWidth = 220;
constexpr int SurfaceHeight = 140;

// Only the byte framing is checked: the lead byte gives the sequence length and each following
// byte must start with bits 10, which shows a shortened string was never cut inside a character.
[[nodiscard]] bool IsWellFormedUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // For example, the two bytes of "ж" (0xD0 0xB6) give 2 and the three bytes of "€" (0xE2
        // 0x82 0xAC) give 3, while a stray continuation byte such as 0xB6 gives 0 and fails.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A sequence whose length runs past the end means the text was cut mid-character.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// A white surface with black 13-pixel Arial, painted and read back through its canvas.
class CellText : public ::testing::Test {
protected:
    // Font settings come first and Clear comes last, so every test starts from a white surface
    // with a solid white brush.
    CellText()
    {
        m_bitmap.SetSize(SurfaceWidth, SurfaceHeight);
        Canvas().Font()->SetName("Arial");
        // A negative height sets the character height in pixels rather than the cell height.
        Canvas().Font()->SetHeight(-13);
        Canvas().Font()->SetColor(clBlack);
        Clear();
    }

    TCanvas& Canvas() { return *m_bitmap.Canvas(); }
    void Clear()
    {
        // Tests that compare the brush style with bsSolid after a draw rely on Clear having left
        // it solid.
        Canvas().Brush()->SetStyle(bsSolid);
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect(Rect(0, 0, SurfaceWidth, SurfaceHeight));
    }
    // Pixels are stored row by row, so the pixel at (x, y) sits at index y * SurfaceWidth + x,
    // which is the order Ink and ChangedPixels index by.
    [[nodiscard]] std::vector<COLORREF> Pixels()
    {
        const HDC dc = Canvas().Handle();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < SurfaceHeight; ++y)
            for (int x = 0; x < SurfaceWidth; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    }
    // How many pixels differ from `before`: one number to report instead of two surfaces.
    [[nodiscard]] int ChangedPixels(const std::vector<COLORREF>& before)
    {
        // `before` must come from Pixels() on this same surface, so both vectors hold SurfaceWidth
        // * SurfaceHeight entries.
        const std::vector<COLORREF> now = Pixels();
        int changed = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            changed += now[i] != before[i];
        return changed;
    }
    // The box around every pixel that is not the background; none when nothing was drawn.
    [[nodiscard]] std::optional<TRect> Ink(TColor background = clWhite)
    {
        // The first foreground pixel seeds a 1x1 box and later ones widen it; right and bottom are
        // exclusive, so a single pixel at (5, 2) gives the box 5,2 to 6,3.
        std::optional<TRect> box;
        const std::vector<COLORREF> pixels = Pixels();
        // ColorToRGB turns a TColor into the plain RGB value GetPixel returns, so the two can be
        // compared directly.
        const COLORREF backgroundRgb = ColorToRGB(background);
        for (int y = 0; y < SurfaceHeight; ++y) {
            for (int x = 0; x < SurfaceWidth; ++x) {
                if (pixels[static_cast<std::size_t>(y * SurfaceWidth + x)] == backgroundRgb)
                    continue;
                if (!box)
                    box = Rect(x, y, x + 1, y + 1);
                box->left = std::min<LONG>(box->left, x);
                box->top = std::min<LONG>(box->top, y);
                box->right = std::max<LONG>(box->right, x + 1);
                box->bottom = std::max<LONG>(box->bottom, y + 1);
            }
        }
        return box;
    }
    // The ink of one single-line drawing on a cleared surface.
    [[nodiscard]] TRect SingleLineInk(const TRect& cell, int dx, int dy, const std::string& text, TAlignment alignment,
                                      TTextLayout layout, bool endEllipsis = false)
    {
        // Clearing first keeps ink from an earlier drawing out of the box.
        Clear();
        // The fill flag is false so only the glyphs leave ink, and the multi-line flag is false.
        DrawCellText(Canvas(), cell, false, dx, dy, text, alignment, layout, false, endEllipsis, 0, 0, false);
        const std::optional<TRect> ink = Ink();
        EXPECT_TRUE(ink.has_value()) << text;
        // An empty rectangle lets the test go on, and report its other checks, after the
        // expectation above has already failed.
        return ink.value_or(TRect{});
    }
    [[nodiscard]] TRect MultiLineInk(const TRect& cell, int dx, int dy, const std::string& text, TAlignment alignment,
                                     TTextLayout layout, int leftMargin = 0, bool endEllipsis = false)
    {
        Clear();
        // The multi-line flag is true, and leftMargin goes in the slot after the ellipsis flag.
        DrawCellText(Canvas(), cell, false, dx, dy, text, alignment, layout, true, endEllipsis, leftMargin, 0, false);
        const std::optional<TRect> ink = Ink();
        EXPECT_TRUE(ink.has_value()) << text;
        return ink.value_or(TRect{});
    }

    TBitmap m_bitmap;
};

} // namespace

TEST_F(CellText, ShortenWithEllipsisKeepsWholeCharactersThatFit)
{
    TCanvas& canvas = Canvas();
    struct Case {
        std::string text;
        int maxWidth;
        std::string expected;
    };
    const std::string accented = "e\xCC\x81"; // e and a combining acute accent
    // Widths come from TextWidth of the expected result, so an exact fit keeps that result. A
    // width below "..." or a negative width still yields "...", while empty text stays empty. The
    // combining accent stays with its base letter.
    const Case cases[] = {
        {"abcdefgh", canvas.TextWidth("abcdefgh"), "abcdefgh"},
        {"abcdefgh", canvas.TextWidth("abc..."), "abc..."},
        {"abcdefgh", canvas.TextWidth("abc...") + 1, "abc..."},
        {"abcdefgh", canvas.TextWidth("abcdef...") + 100, "abcdefgh"},
        {"abcdefgh", canvas.TextWidth("abcdefgh") - 1, "abcdef..."},
        {"abcdefgh", canvas.TextWidth("...") - 1, "..."},
        {"abcdefgh", -5, "..."},
        {"W", 1, "..."},
        {"", -5, ""},
        {"ÄÖÜäöü€x", canvas.TextWidth("ÄÖ..."), "ÄÖ..."},
        {"€€€€€€", canvas.TextWidth("€€€...") + 1, "€€€..."},
        {accented + accented + accented + accented, canvas.TextWidth(accented + "..."), accented + "..."},
    };
    for (const Case& c : cases) {
        const std::string shortened = ShortenWithEllipsis(c.text, canvas, c.maxWidth);
        EXPECT_EQ(shortened, c.expected) << c.text << " in " << c.maxWidth;
        // Every result must end on a character boundary, whatever the width.
        EXPECT_TRUE(IsWellFormedUtf8(shortened)) << c.text;
    }
}

TEST_F(CellText, AVeryLongTextIsShortenedToTheLongestFittingPrefix)
{
    std::string text;
    // Every third character is the two-byte "ж", so a cut at the wrong byte would show up often
    // along the text.
    for (int i = 0; i < 5000; ++i)
        text += i % 3 == 0 ? "ж" : "a";
    const std::string shortened = ShortenWithEllipsis(text, Canvas(), 100);
    ASSERT_GT(shortened.size(), 3u);
    // The kept part is everything before the trailing three-byte "...".
    const std::string kept = shortened.substr(0, shortened.size() - 3);
    EXPECT_EQ(shortened.substr(kept.size()), "...");
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
    EXPECT_TRUE(IsWellFormedUtf8(shortened));
    EXPECT_LE(Canvas().TextWidth(shortened), 100);
    // Only "ж" has a lead byte at or above 0x80 in this text, so the next character is 2 bytes
    // long for it and 1 byte for "a".
    const std::size_t next = kept.size() + (static_cast<unsigned char>(text[kept.size()]) >= 0x80 ? 2 : 1);
    // Together with the check above, this shows the prefix is the longest that fits, not merely
    // one that fits.
    EXPECT_GT(Canvas().TextWidth(text.substr(0, next) + "..."), 100) << "one more character would not fit";
}

TEST_F(CellText, SingleLineTextIsPlacedByAlignmentAndLayout)
{
    const TRect cell = Rect(10, 8, 190, 68);
    const int dx = 2;
    const int dy = 3;
    const std::string text = "Mg";
    const int width = Canvas().TextWidth(text);
    const int height = Canvas().TextHeight(text);
    // Top-left placement serves as the reference; each case is compared by its offset from it, so
    // the font's bearings and internal leading drop out.
    const TRect reference = SingleLineInk(cell, dx, dy, text, taLeftJustify, tlTop);
    struct Case {
        TAlignment alignment;
        TTextLayout layout;
        int x;
        int y;
    };
    // Right-justified text ends 3 pixels inside the right edge, and centred text uses integer
    // halves, e.g. 10 + 180 / 2 - width / 2. The vertical centre and bottom ignore dy: with a
    // height of 15, tlCenter gives (8 + 68 - 15) / 2 = 30.
    const Case cases[] = {
        {taLeftJustify, tlTop, cell.left + dx, cell.top + dy},
        {taRightJustify, tlTop, cell.right - width - 3, cell.top + dy},
        {taCenter, tlTop, cell.left + (cell.right - cell.left) / 2 - width / 2, cell.top + dy},
        {taLeftJustify, tlCenter, cell.left + dx, (cell.top + cell.bottom - height) / 2},
        {taLeftJustify, tlBottom, cell.left + dx, cell.bottom - height},
        {taCenter, tlBottom, cell.left + (cell.right - cell.left) / 2 - width / 2, cell.bottom - height},
    };
    for (const Case& c : cases) {
        const TRect ink = SingleLineInk(cell, dx, dy, text, c.alignment, c.layout);
        EXPECT_EQ(ink.left - reference.left, c.x - (cell.left + dx)) << c.alignment << "/" << c.layout;
        EXPECT_EQ(ink.top - reference.top, c.y - (cell.top + dy)) << c.alignment << "/" << c.layout;
    }
}

TEST_F(CellText, ALowCellKeepsBottomAndCentredTextAtItsTopMargin)
{
    const int height = Canvas().TextHeight("Mg");
    const int dy = 2;
    // The cell is exactly one text height plus dy tall, so bottom placement, 10 + height + 2 -
    // height = 12, lands on the top margin 10 + dy.
    const TRect low = Rect(10, 10, 150, 10 + height + dy);
    const TRect top = SingleLineInk(low, 2, dy, "Mg", taLeftJustify, tlTop);
    EXPECT_EQ(SingleLineInk(low, 2, dy, "Mg", taLeftJustify, tlBottom).top, top.top);
    // Plain centring would give (10 + 10 + height + 2 - height) / 2 = 11, one row above the top
    // margin; the expectation requires 12.
    EXPECT_EQ(SingleLineInk(low, 2, dy, "Mg", taLeftJustify, tlCenter).top, top.top);
    TRect roomier = low;
    roomier.bottom += 2;
    // Two more rows of room let bottom-laid text move down by exactly those two rows.
    EXPECT_EQ(SingleLineInk(roomier, 2, dy, "Mg", taLeftJustify, tlBottom).top, top.top + 2);
}

TEST_F(CellText, SingleLineTextIsClippedToItsCellAndShortenedWithAnEllipsis)
{
    const TRect cell = Rect(20, 10, 80, 40);
    const std::string text = "A long caption that cannot fit";
    // Without the ellipsis flag the glyphs run on and are cut exactly at the cell's right edge.
    const TRect clipped = SingleLineInk(cell, 2, 2, text, taLeftJustify, tlTop);
    EXPECT_GE(clipped.left, cell.left);
    EXPECT_EQ(clipped.right, cell.right) << "cut off at the cell's edge";
    const TRect shortened = SingleLineInk(cell, 2, 2, text, taLeftJustify, tlTop, true);
    EXPECT_LT(shortened.right, cell.right);
    // The pixels of the ellipsis drawing are kept so the plain drawing of the shortened string can
    // be compared with them.
    const std::vector<COLORREF> withEllipsis = Pixels();
    (void)SingleLineInk(cell, 2, 2, ShortenWithEllipsis(text, Canvas(), 60 - 2), taLeftJustify, tlTop);
    EXPECT_EQ(ChangedPixels(withEllipsis), 0) << "the ellipsis form is what a cell 2 pixels narrower holds";
}

TEST_F(CellText, EmptyAndInvertedCellsDrawNothing)
{
    const std::vector<COLORREF> blank = Pixels();
    // A zero-width cell, a cell with right before left, one with bottom above top, and an empty
    // cell at the origin. With fill set, none of them may even paint the brush.
    const TRect cells[] = {Rect(50, 10, 50, 40), Rect(80, 10, 40, 40), Rect(10, 40, 90, 10), Rect(0, 0, 0, 0)};
    for (const TRect& cell : cells) {
        for (const TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
            for (const bool multiLine : {false, true})
                DrawCellText(Canvas(), cell, true, 2, 2, "text", alignment, tlCenter, multiLine, true, 0, 0, false);
            (void)DrawCellTextVertical(Canvas(), cell, true, 2, 2, "text", alignment, tlCenter, false);
        }
        EXPECT_EQ(ChangedPixels(blank), 0) << cell.left << "," << cell.top << " " << cell.right << "," << cell.bottom;
    }
    DrawCellText(Canvas(), Rect(10, 10, 90, 40), true, 2, 2, "", taCenter, tlCenter, false, true, 0, 0, false);
    // The brush is still white from Clear, so this only checks that nothing but the brush colour
    // appears.
    EXPECT_EQ(Canvas().Pixels(50, 25), clWhite) << "empty text on a white brush";
}

TEST_F(CellText, TheFillFlagDecidesWhetherTheCellIsPaintedFirst)
{
    const TRect cell = Rect(10, 10, 100, 50);
    for (const bool multiLine : {false, true}) {
        for (const bool fill : {false, true}) {
            Clear();
            // The red brush is set after Clear, so a red pixel can only come from DrawCellText
            // filling the cell.
            Canvas().Brush()->SetColor(clRed);
            DrawCellText(Canvas(), cell, fill, 2, 2, "Fill", taLeftJustify, tlTop, multiLine, false, 0, 0, false);
            // (95, 45) lies inside the cell 10..100 by 10..50, below and right of the top-left
            // text.
            EXPECT_EQ(Canvas().Pixels(95, 45), fill ? clRed : clWhite) << "multi-line " << multiLine;
            EXPECT_EQ(Canvas().Pixels(105, 45), clWhite) << "outside the cell";
            EXPECT_EQ(Canvas().Brush()->Style(), bsSolid) << "the brush style is put back";
            // Ink is measured against the fill colour, so text must appear whether or not the cell
            // was filled.
            EXPECT_TRUE(Ink(fill ? clRed : clWhite).has_value());
        }
    }
}

TEST_F(CellText, MultiLineTextWrapsAtBlanksInsideTheMargins)
{
    const int lineHeight = Canvas().TextHeight("Mg");
    const TRect cell = Rect(10, 10, 90, 130);
    const std::string text = "alpha beta gamma delta";
    const TRect wrapped = MultiLineInk(cell, 2, 2, text, taLeftJustify, tlTop);
    // More than one and a half line heights of ink shows the text broke onto further lines.
    EXPECT_GT(wrapped.bottom - wrapped.top, lineHeight + lineHeight / 2) << "several lines";
    EXPECT_GE(wrapped.left, cell.left + 2);
    EXPECT_LE(wrapped.right, cell.right - 2);
    const TRect single = SingleLineInk(cell, 2, 2, text, taLeftJustify, tlTop);
    EXPECT_LE(single.bottom - single.top, lineHeight);

    // The left margin shifts the wrapped text right by exactly its own width.
    EXPECT_EQ(MultiLineInk(cell, 2, 2, text, taLeftJustify, tlTop, 10).left, wrapped.left + 10) << "left margin";
    const TRect bottom = MultiLineInk(cell, 2, 2, text, taLeftJustify, tlBottom);
    EXPECT_GT(bottom.top, wrapped.top);
    // The last line of bottom-laid text ends within the dy margin, with one pixel of slack.
    EXPECT_LE(bottom.bottom, cell.bottom - 2 + 1);
    EXPECT_GE(bottom.bottom, cell.bottom - 2 - lineHeight / 2);
    const TRect centred = MultiLineInk(cell, 2, 2, text, taLeftJustify, tlCenter);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, (cell.top + cell.bottom) / 2.0, lineHeight / 2.0);
    const TRect right = MultiLineInk(cell, 2, 2, "alpha", taRightJustify, tlTop);
    EXPECT_LE(right.right, cell.right - 2);
    // A single right-justified word ends within two pixels of the inner right edge, cell.right -
    // dx.
    EXPECT_GE(right.right, cell.right - 2 - 2);
}

TEST_F(CellText, MultiLineTextWithAnEllipsisStaysInsideTheCell)
{
    const TRect cell = Rect(10, 10, 70, 40);
    // One unbreakable word wider than the cell; with the ellipsis flag its ink still stops inside
    // the right margin.
    const TRect ink = MultiLineInk(cell, 2, 2, "Incomprehensibilities", taLeftJustify, tlTop, 0, true);
    EXPECT_LE(ink.right, cell.right - 2);
    // The same check with two-byte characters, where shortening must also keep whole characters.
    const TRect utf8 = MultiLineInk(cell, 2, 2, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", taLeftJustify, tlTop, 0, true);
    EXPECT_LE(utf8.right, cell.right - 2);
}

TEST_F(CellText, TheSharedBitmapLivesWhileHeldAndOnlyGrows)
{
    // The shared bitmap exists only while a hold is alive, and no earlier test leaves one.
    ASSERT_EQ(SharedDrawBitmap(), nullptr);
    ReleaseDrawBitmap(); // no holder: nothing happens
    EXPECT_EQ(SharedDrawBitmap(), nullptr);
    {
        // Holds are counted; the bitmap is created while at least one is held.
        const TDrawBitmapHoldGx first;
        const TDrawBitmapHoldGx second;
        TBitmap* bitmap = SharedDrawBitmap();
        ASSERT_NE(bitmap, nullptr);
        {
            const TDrawBitmapHoldGx third;
            // A further hold hands back the same bitmap rather than a new one.
            EXPECT_EQ(SharedDrawBitmap(), bitmap);
        }
        // Ending the third hold leaves the bitmap alive, because two holds remain.
        EXPECT_EQ(SharedDrawBitmap(), bitmap);

        // A monochrome surface can only dither a light grey, so the cell goes off-screen.
        TBitmap mono;
        mono.SetMonochrome(true);
        mono.SetSize(200, 60);
        TCanvas& canvas = *mono.Canvas();
        canvas.Brush()->SetColor(clBlack);
        canvas.FillRect(Rect(0, 0, 200, 60));
        canvas.Font()->SetColor(clBlack);
        // A light grey brush, the colour the monochrome surface cannot show directly.
        canvas.Brush()->SetColor(TColor(0xF0F0F0));
        DrawCellText(canvas, Rect(10, 10, 150, 50), false, 2, 2, "Grey", taLeftJustify, tlTop, false, false, 0, 0,
                     false);
        EXPECT_EQ(canvas.Pixels(148, 48), clWhite) << "off-screen cells are always filled";
        EXPECT_EQ(canvas.Pixels(152, 48), clBlack);
        EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
        // The shared bitmap takes the cell's size, 140 by 40.
        EXPECT_EQ(bitmap->Width(), 140);
        EXPECT_EQ(bitmap->Height(), 40);
        // The drawing leaves the shared bitmap's canvas unlocked.
        EXPECT_EQ(bitmap->Canvas()->LockCount(), 0);
        // A cell 30 wide and 50 high keeps the width at 140 and raises the height to 50: each
        // dimension keeps its maximum.
        DrawCellText(canvas, Rect(0, 0, 30, 50), false, 2, 2, "G", taLeftJustify, tlTop, true, false, 0, 0, false);
        EXPECT_EQ(bitmap->Width(), 140) << "never shrinks";
        EXPECT_EQ(bitmap->Height(), 50);
    }
    // Once every hold has ended, the shared bitmap is gone.
    EXPECT_EQ(SharedDrawBitmap(), nullptr);
}

TEST_F(CellText, ADitheredCellIsDrawnEvenWhenNoGridHoldsTheBitmap)
{
    TBitmap mono;
    mono.SetMonochrome(true);
    mono.SetSize(100, 40);
    TCanvas& canvas = *mono.Canvas();
    canvas.Brush()->SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, 100, 40));
    canvas.Brush()->SetColor(TColor(0xF0F0F0));
    // No hold is alive here, so the off-screen path must create whatever it needs for this one
    // call.
    DrawCellText(canvas, Rect(0, 0, 100, 40), false, 2, 2, "x", taLeftJustify, tlTop, false, false, 0, 0, false);
    (void)DrawCellTextVertical(canvas, Rect(0, 0, 100, 40), true, 2, 2, "x", taLeftJustify, tlTop, false);
    // The pixel near the bottom-right corner shows the cell was filled.
    EXPECT_EQ(canvas.Pixels(98, 38), clWhite);
    // Nothing drawn without a hold leaves a shared bitmap behind.
    EXPECT_EQ(SharedDrawBitmap(), nullptr);
}

TEST(VerticalFont, MirrorsTheFontTurnedByNinetyDegrees)
{
    struct Case {
        const char* name;
        TFontStyles style;
        TFontPitch pitch;
        const char* face;
        LONG weight;
        BYTE pitchAndFamily;
    };
    const Case cases[] = {
        {"Arial", TFontStyles{}, fpDefault, "Arial", FW_NORMAL, 0},
        {"Default", TFontStyles{fsBold}, fpVariable, "MS Sans Serif", FW_BOLD, VARIABLE_PITCH},
        {"Courier New", TFontStyles{fsItalic, fsUnderline, fsStrikeOut}, fpFixed, "Courier New", FW_NORMAL,
         FIXED_PITCH},
    };
    for (const Case& c : cases) {
        TFont font;
        font.SetName(c.name);
        font.SetHeight(-15);
        font.SetStyle(c.style);
        font.SetPitch(c.pitch);
        // The character set must pass through unchanged.
        font.SetCharset(204);
        const GdiObject<HFONT> vertical = MakeVerticalFont(font);
        LOGFONTA logFont{};
        // GetObjectA returns the number of bytes it wrote, so a full LOGFONTA must come back.
        ASSERT_EQ(GetObjectA(vertical.Get(), sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
        EXPECT_EQ(logFont.lfHeight, -15);
        EXPECT_EQ(logFont.lfWidth, 0);
        // Escapement and orientation are given in tenths of a degree, so 900 turns the text by 90
        // degrees.
        EXPECT_EQ(logFont.lfEscapement, 900);
        EXPECT_EQ(logFont.lfOrientation, 900);
        EXPECT_EQ(logFont.lfWeight, c.weight) << c.name;
        EXPECT_EQ(logFont.lfItalic != 0, c.style.Contains(fsItalic));
        EXPECT_EQ(logFont.lfUnderline != 0, c.style.Contains(fsUnderline));
        EXPECT_EQ(logFont.lfStrikeOut != 0, c.style.Contains(fsStrikeOut));
        EXPECT_EQ(logFont.lfCharSet, 204);
        // OUT_TT_ONLY_PRECIS asks GDI for a TrueType font, which can be drawn turned.
        EXPECT_EQ(logFont.lfOutPrecision, OUT_TT_ONLY_PRECIS);
        EXPECT_EQ(logFont.lfPitchAndFamily, c.pitchAndFamily);
        EXPECT_STREQ(logFont.lfFaceName, c.face);
    }
}

TEST_F(CellText, MeasuringVerticalTextDrawsNothingAndKeepsTheFont)
{
    const LOGFONTA before = Canvas().Font()->LogFont();
    const std::vector<COLORREF> blank = Pixels();
    const int shortExtent =
        DrawCellTextVertical(Canvas(), Rect(10, 10, 40, 130), true, 2, 2, "Ab", taLeftJustify, tlTop, true);
    const int longExtent =
        DrawCellTextVertical(Canvas(), Rect(10, 10, 40, 130), true, 2, 2, "Abcdef", taLeftJustify, tlTop, true);
    EXPECT_GT(shortExtent, 0);
    EXPECT_GT(longExtent, shortExtent);
    EXPECT_EQ(DrawCellTextVertical(Canvas(), Rect(10, 10, 40, 130), true, 2, 2, "", taLeftJustify, tlTop, true), 0);
    // Even with the fill flag set, measuring leaves every pixel untouched.
    EXPECT_EQ(ChangedPixels(blank), 0);
    const LOGFONTA after = Canvas().Font()->LogFont();
    // The whole LOGFONT is compared byte for byte, so any field left turned or changed would show.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(CellText, VerticalTextRunsUpwardFromItsPlace)
{
    const TRect cell = Rect(20, 10, 60, 130);
    const int dx = 2;
    const int dy = 3;
    const std::string text = "Title";
    const int height = Canvas().TextHeight(text);
    struct Case {
        TAlignment alignment;
        TTextLayout layout;
    };
    for (const Case c : {Case{taLeftJustify, tlTop}, Case{taRightJustify, tlBottom}, Case{taCenter, tlCenter}}) {
        Clear();
        const int extent = DrawCellTextVertical(Canvas(), cell, false, dx, dy, text, c.alignment, c.layout, false);
        const std::optional<TRect> ink = Ink();
        ASSERT_TRUE(ink.has_value());
        // Ink taller than it is wide shows the text was turned to run up the cell.
        EXPECT_GT(ink->bottom - ink->top, ink->right - ink->left) << "turned upright";
        EXPECT_GT(ink->bottom - ink->top, extent / 2);
        // The ink height lies between half the extent and the extent plus one pixel.
        EXPECT_LE(ink->bottom - ink->top, extent + 1);
        if (c.alignment == taLeftJustify) {
            EXPECT_GE(ink->left, cell.left + dx);
            // Left-justified vertical text fills a band one text height wide, starting at
            // cell.left + dx.
            EXPECT_LE(ink->right, cell.left + dx + height);
        } else if (c.alignment == taRightJustify) {
            EXPECT_GE(ink->left, cell.right - height);
            EXPECT_LE(ink->right, cell.right);
        }
        if (c.layout == tlTop) {
            EXPECT_GE(ink->top, cell.top);
            EXPECT_LE(ink->bottom, cell.top + extent + 1);
        } else if (c.layout == tlBottom) {
            // Bottom-laid vertical text keeps the dy margin at its foot.
            EXPECT_LE(ink->bottom, cell.bottom - dy);
            EXPECT_GE(ink->top, cell.bottom - dy - extent - 1);
        } else {
            EXPECT_NEAR((ink->top + ink->bottom) / 2.0, (cell.top + cell.bottom) / 2.0, 3);
            EXPECT_NEAR((ink->left + ink->right) / 2.0, (cell.left + cell.right) / 2.0, 4);
        }
        // The canvas font's orientation and the brush style are both put back after drawing.
        EXPECT_EQ(Canvas().Font()->Orientation(), 0);
        EXPECT_EQ(Canvas().Brush()->Style(), bsSolid);
    }
    Clear();
    Canvas().Brush()->SetColor(clBlue);
    (void)DrawCellTextVertical(Canvas(), cell, true, dx, dy, text, taLeftJustify, tlTop, false);
    // With fill set, the cell is painted up to its last pixel and no further.
    EXPECT_EQ(Canvas().Pixels(cell.right - 1, cell.bottom - 1), clBlue) << "filled";
    EXPECT_EQ(Canvas().Pixels(cell.right, cell.bottom - 1), clWhite);
}

namespace {

// A white surface and a red 16 x 16 image, in an image list and as a bitmap.
class ClippedImage : public ::testing::Test {
protected:
    ClippedImage()
    {
        m_surface.SetSize(100, 60);
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect(Rect(0, 0, 100, 60));
        m_image.SetSize(16, 16);
        m_image.Canvas()->Brush()->SetColor(clRed);
        m_image.Canvas()->FillRect(Rect(0, 0, 16, 16));
        // The image is added with no mask.
        m_list.Add(&m_image, nullptr);
    }
    TCanvas& Canvas() { return *m_surface.Canvas(); }
    [[nodiscard]] std::optional<TRect> ClipBox()
    {
        const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        // GetClipRgn returns 1 only when the DC has a clip region; 0 (no region) and -1 (error)
        // both give nullopt.
        if (GetClipRgn(Canvas().Handle(), region.Get()) != 1)
            return std::nullopt;
        TRect box{};
        (void)GetRgnBox(region.Get(), &box);
        return box;
    }

    TBitmap m_surface;
    TBitmap m_image;
    TCustomImageList m_list{nullptr, 16, 16};
};

} // namespace

TEST_F(ClippedImage, ImagesAreAlignedAcrossAndCentredDown)
{
    struct Case {
        TAlignment alignment;
        int xOffset;
        int left;
    };
    // In a 60-wide cell with a 16-wide image, right-justified gives 60 - 16 - 2 = 42, centred
    // gives (60 - 16) / 2 + 1 = 23, and left gives 0 + 0.
    for (const Case c : {Case{taLeftJustify, 0, 0}, Case{taRightJustify, -2, 42}, Case{taCenter, 1, 23}}) {
        Canvas().FillRect(Rect(0, 0, 100, 60));
        DrawImageClipped(&m_list, nullptr, Canvas(), Rect(0, 0, 60, 20), c.alignment, c.xOffset, 0);
        EXPECT_EQ(Canvas().Pixels(c.left, 2), clRed) << c.alignment;
        EXPECT_EQ(Canvas().Pixels(c.left + 15, 17), clRed);
        if (c.left > 0) {
            EXPECT_EQ(Canvas().Pixels(c.left - 1, 10), clWhite);
        }
        EXPECT_EQ(Canvas().Pixels(c.left + 16, 10), clWhite);
        EXPECT_EQ(Canvas().Pixels(c.left, 1), clWhite) << "centred: (20 - 16) / 2 = 2";
    }
    Canvas().FillRect(Rect(0, 0, 100, 60));
    // A graphic is drawn when no image list is given; in rows 20..60 it starts at 20 + (40 - 16) /
    // 2 = 32.
    DrawImageClipped(nullptr, &m_image, Canvas(), Rect(40, 20, 80, 60), taLeftJustify, 0, 0);
    EXPECT_EQ(Canvas().Pixels(40, 32), clRed) << "a graphic, centred in 40 rows";
    EXPECT_EQ(Canvas().Pixels(40, 31), clWhite);
    // With neither a list nor a graphic, only the call completing is checked.
    DrawImageClipped(nullptr, nullptr, Canvas(), Rect(0, 0, 100, 60), taLeftJustify, 0, 0);
}

TEST_F(ClippedImage, ALargerImageIsClippedAndThePreviousClipComesBack)
{
    // The cell is smaller than the image, so centring down gives (10 - 16) / 2 = -3, and the image
    // starts at row 17.
    const TRect cell = Rect(20, 20, 30, 30);
    // The DC starts with no clip region.
    ASSERT_FALSE(ClipBox().has_value());
    DrawImageClipped(&m_list, nullptr, Canvas(), cell, taLeftJustify, 0, 0);
    EXPECT_EQ(Canvas().Pixels(20, 20), clRed);
    EXPECT_EQ(Canvas().Pixels(29, 29), clRed);
    EXPECT_EQ(Canvas().Pixels(30, 25), clWhite);
    EXPECT_EQ(Canvas().Pixels(25, 17), clWhite) << "the image starts 3 rows above the cell";
    EXPECT_FALSE(ClipBox().has_value()) << "no clip region before, none after";

    // A clip region set beforehand must come back unchanged after the draw.
    const GdiObject<HRGN> clip(CreateRectRgn(5, 5, 95, 55));
    ASSERT_NE(SelectClipRgn(Canvas().Handle(), clip.Get()), ERROR);
    // Centred across the 10-wide cell, the image spans 57..73, but the cell clip stops it at
    // column 70.
    DrawImageClipped(nullptr, &m_image, Canvas(), Rect(60, 20, 70, 30), taCenter, 0, 0);
    EXPECT_EQ(Canvas().Pixels(70, 25), clWhite);
    const std::optional<TRect> box = ClipBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->left, 5);
    EXPECT_EQ(box->top, 5);
    EXPECT_EQ(box->right, 95);
    EXPECT_EQ(box->bottom, 55);
}
