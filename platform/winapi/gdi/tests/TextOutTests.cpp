/*
 * Checks that TextOutA and ExtTextOutA draw where GetTextExtentPoint32A and the text metrics say
 * they will, using the fixture's drawing surface and its helpers to take snapshots, find the inked
 * box and read single pixels. Each test covers one rule: extents agree with glyph advances, the
 * alignment flags move the reference point, the current position is updated, opaque and clipped
 * rectangles apply, explicit spacing is used, clip regions and viewport origins apply, escapement
 * rotates the text, and bad input fails without drawing. Tests that loop reset the surface with
 * Clear before each drawing, so a snapshot holds only one pass.
 */
#include "TextFixture.h"

using TextOutTest = TextFixture;

TEST_F(TextOutTest, PiecesDrawnAtTheirExtentsMatchTheWholeString)
{
    // The strongest form of "extents agree with drawing": glyph by glyph placement at the
    // measured advances gives exactly the pixels of one call.
    for (const char* face : {"Arial", "Tahoma", "MS Sans Serif", "Verdana", "Courier New"}) {
        // A negative height asks for a character height of 11 logical units, the same for every
        // face, so every face is measured at a comparable size.
        Use(Font(face, -11));
        Clear();
        const std::string text = "Wave fly, 42%";
        TextOutA(m_dc, 5, 5, text.c_str(), static_cast<int>(text.size()));
        // The single-call result is kept as the reference for the glyph-by-glyph pass drawn below
        // on a cleared surface.
        const auto whole = Snapshot();
        Clear();
        int x = 5;
        for (char c : text) {
            TextOutA(m_dc, x, 5, &c, 1);
            // Each character starts where the previous one's measured advance ended, so no pair
            // adjustment between neighbours can enter this pass.
            x += Extent(std::string(1, c)).cx;
        }
        // Allows a difference of at most 1 between the two pictures.
        EXPECT_LE(MaxDifference(Snapshot(), whole), 1) << face;
        // The advances of the single characters must add up exactly to the whole string's extent:
        // any pair spacing applied by the whole-string measurement would break this.
        EXPECT_EQ(x - 5, Extent(text).cx) << face;
    }
}

TEST_F(TextOutTest, InkStaysWithinTheExtentAndTheCell)
{
    const std::string text = "Hello World";
    TextOutA(m_dc, 10, 20, text.c_str(), static_cast<int>(text.size()));
    const RECT ink = InkBox();
    const SIZE extent = Extent(text);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + extent.cx);
    // The right edge must lie within two pixels of the advance, so the extent does not overstate
    // the ink by much.
    EXPECT_GT(ink.right, 10 + extent.cx - 3); // the last glyph's ink ends near the advance
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + extent.cy);
    // The extent's height is the font's full cell height, not just the height of the inked glyphs.
    EXPECT_EQ(extent.cy, Metrics().tmHeight);
}

TEST_F(TextOutTest, TextAlignmentPlacesTheReferencePoint)
{
    const std::string text = "HHHH";
    const SIZE extent = Extent(text);
    const TEXTMETRICA tm = Metrics();
    // Cell offsets expected for each alignment; for example, a centred extent of 29 puts the
    // cell's left at 100 - 14 = 86, because the integer halving truncates.
    struct Case {
        UINT align;
        int left; // expected left of the cell relative to x
        int top;  // expected top of the cell relative to y
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, -extent.cx, 0},
        {TA_CENTER | TA_TOP, -(extent.cx / 2), 0},
        {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
        {TA_LEFT | TA_BOTTOM, 0, -tm.tmHeight},
    };
    // In opaque mode the background fills the whole character cell, so InkBox measures the cell
    // rather than the glyph strokes.
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(0, 0, 255));
    for (const Case& c : cases) {
        Clear();
        SetTextAlign(m_dc, c.align);
        TextOutA(m_dc, 100, 60, text.c_str(), 4);
        const RECT cell = InkBox(); // the opaque background shows the cell exactly
        EXPECT_EQ(cell.left, 100 + c.left) << c.align;
        EXPECT_EQ(cell.top, 60 + c.top) << c.align;
        EXPECT_EQ(cell.right - cell.left, extent.cx) << c.align;
        EXPECT_EQ(cell.bottom - cell.top, tm.tmHeight) << c.align;
    }
}

TEST_F(TextOutTest, UpdateCpContinuesFromTheCurrentPosition)
{
    // With TA_UPDATECP the drawing starts at the current position and the position moves on by the
    // drawn extent.
    SetTextAlign(m_dc, TA_UPDATECP);
    MoveToEx(m_dc, 7, 9, nullptr);
    TextOutA(m_dc, 100, 100, "Ab", 2); // the coordinates are ignored
    POINT cp{};
    GetCurrentPositionEx(m_dc, &cp);
    EXPECT_EQ(cp.x, 7 + Extent("Ab").cx);
    // Only x advances; a horizontal run leaves y unchanged.
    EXPECT_EQ(cp.y, 9);
    TextOutA(m_dc, 0, 0, "cd", 2);
    const auto continued = Snapshot();

    Clear();
    SetTextAlign(m_dc, TA_LEFT | TA_TOP);
    TextOutA(m_dc, 7, 9, "Abcd", 4);
    // Two calls that continue from the current position must give the same pixels as one left-top
    // aligned call at the starting point.
    EXPECT_EQ(Snapshot(), continued);
}

TEST_F(TextOutTest, OpaqueAndClippedRectangles)
{
    SetBkColor(m_dc, RGB(255, 0, 0));
    // RECT right and bottom are exclusive: pixels 20..59 by 10..29 are filled, which is why the
    // inked box ends at 30 and (59, 29) is the last red pixel.
    RECT rect{20, 10, 60, 30};
    // ETO_OPAQUE fills the rectangle even in transparent mode and with no text.
    ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
    EXPECT_EQ(InkBox().left, 20);
    EXPECT_EQ(InkBox().bottom, 30);
    // Pixel packs red into the high byte, so pure red reads as 0xFF0000.
    EXPECT_EQ(Pixel(20, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(59, 29), 0xFF0000u);

    // ETO_CLIPPED keeps the ink inside the rectangle.
    Clear();
    const std::string text = "WWWWWWWWWWWW";
    // The string starts at x = 10, left of the rectangle, and twelve W glyphs run well past x =
    // 60, so the clip cuts the ink on both sides.
    ExtTextOutA(m_dc, 10, 12, ETO_CLIPPED, &rect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    const RECT ink = InkBox();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 60);
    // The ink reaching past 55 shows that the clip, not the end of the text, stopped it on the
    // right.
    EXPECT_GT(ink.right, 55);
    EXPECT_LE(ink.bottom, 30);
}

TEST_F(TextOutTest, OpaqueModeFillsOnlyTheCellInTheBackgroundColour)
{
    SetBkMode(m_dc, OPAQUE);
    SetBkColor(m_dc, RGB(0, 255, 0));
    SetTextColor(m_dc, RGB(0, 0, 0));
    TextOutA(m_dc, 30, 40, "Ok", 2);
    const SIZE extent = Extent("Ok");
    EXPECT_EQ(InkBox().left, 30);
    EXPECT_EQ(InkBox().right, 30 + extent.cx);
    EXPECT_EQ(InkBox().bottom, 40 + extent.cy);
    // The cell's top-left pixel carries no glyph ink, so it shows the background colour.
    EXPECT_EQ(Pixel(30, 40), 0x00FF00u); // a corner of the cell has no glyph
    // Scans every pixel of the cell for an exact black pixel in the text colour.
    bool black = false;
    for (int y = 40; y < 40 + extent.cy; ++y)
        for (int x = 30; x < 30 + extent.cx; ++x)
            black = black || Pixel(x, y) == 0;
    EXPECT_TRUE(black) << "fully covered glyph pixels take the text colour";
}

TEST_F(TextOutTest, SpacingArrayPlacesEveryCharacter)
{
    // One explicit advance per character overrides the font's own widths.
    const int dx[] = {30, 30, 30};
    ExtTextOutA(m_dc, 10, 10, 0, nullptr, "lll", 3, dx);
    // Three narrow strokes, 30 pixels apart.
    std::vector<int> strokes;
    // Scans row 15 left to right; an inked pixel more than 5 pixels past the start of the last
    // stroke begins a new one, so each narrow stroke is counted once.
    for (int x = 0; x < 120; ++x)
        if (Inked(x, 15) && (strokes.empty() || x - strokes.back() > 5))
            strokes.push_back(x);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[1] - strokes[0], 30);
    EXPECT_EQ(strokes[2] - strokes[1], 30);
}

TEST_F(TextOutTest, ClipRegionAndLogicalCoordinates)
{
    HRGN clip = CreateRectRgn(0, 0, 50, 120);
    SelectClipRgn(m_dc, clip);
    DeleteObject(clip);
    TextOutA(m_dc, 20, 10, "MMMMMMMMMM", 10);
    EXPECT_LE(InkBox().right, 50);

    Clear();
    SelectClipRgn(m_dc, nullptr);
    // Logical (0, 0) now maps to device (30, 40), and the inked box is reported in device pixels.
    SetViewportOrgEx(m_dc, 30, 40, nullptr);
    TextOutA(m_dc, 0, 0, "M", 1);
    EXPECT_GE(InkBox().left, 30);
    // The glyph's left bearing may move the ink slightly, but by fewer than 3 pixels.
    EXPECT_LT(InkBox().left, 33);
    EXPECT_GE(InkBox().top, 40);
}

TEST_F(TextOutTest, RotatedTextRunsInTheDirectionOfTheEscapement)
{
    // A 200 by 200 surface leaves room for the text in every direction from the reference point at
    // (100, 100).
    Reset(200, 200);
    const std::string text = "HHHHHH";
    Use(Font("Arial", -16));
    // The run's length is measured with the unrotated font and stands for the rotated run's length
    // along its direction.
    const int length = Extent(text).cx;
    struct Case {
        int escapement;
        int dx, dy; // direction the text runs in on screen
    } cases[] = {{900, 0, -1}, {2700, 0, 1}, {1800, -1, 0}};
    for (const Case& c : cases) {
        Use(Font("Arial", -16, FW_NORMAL, c.escapement));
        Clear();
        SetTextAlign(m_dc, TA_LEFT | TA_BASELINE);
        TextOutA(m_dc, 100, 100, text.c_str(), static_cast<int>(text.size()));
        const RECT ink = InkBox();
        const int inkWidth = ink.right - ink.left;
        const int inkHeight = ink.bottom - ink.top;
        if (c.dx == 0) {
            // A vertical run must be more than twice as tall as it is wide.
            EXPECT_GT(inkHeight, inkWidth * 2) << c.escapement;
            EXPECT_NEAR(inkHeight, length, 3) << c.escapement;
            // Upward text ends above the reference point, downward text below it.
            EXPECT_TRUE(c.dy < 0 ? ink.bottom <= 101 && ink.top < 100 - length + 3
                                 : ink.top >= 99 && ink.bottom > 100 + length - 3)
                << c.escapement;
        } else {
            EXPECT_GT(inkWidth, inkHeight * 2) << c.escapement;
            // Text turned by 180 degrees runs leftward from x = 100, so all of its ink ends at or
            // before 101.
            EXPECT_LE(ink.right, 101) << c.escapement;
            EXPECT_GE(ink.top, 99) << c.escapement; // upside down: glyphs hang below the baseline
        }
    }
}

TEST_F(TextOutTest, BadInputFailsWithoutDrawing)
{
    // The DC is deleted at once, leaving a handle that no longer names a DC.
    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    EXPECT_FALSE(TextOutA(stale, 0, 0, "x", 1));
    EXPECT_FALSE(TextOutA(m_dc, 0, 0, nullptr, 3));
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(stale, "x", 1, &size));
    // A negative count is rejected instead of being read as a length to be computed.
    EXPECT_FALSE(GetTextExtentPoint32A(m_dc, "x", -1, &size));
    // None of the failed calls above put any ink on the surface.
    EXPECT_TRUE(NoInk());

    // Bytes that are not UTF-8 still draw and measure, one character each.
    const std::string latin1 = "caf\xE9\xFF";
    EXPECT_TRUE(TextOutA(m_dc, 0, 0, latin1.c_str(), static_cast<int>(latin1.size())));
    EXPECT_FALSE(NoInk());
    // Each byte measures as the character whose code point equals the byte's value, which matches
    // the same code points written in two-byte UTF-8.
    EXPECT_EQ(Extent(latin1).cx, Extent("caf").cx + Extent("\xC3\xA9").cx + Extent("\xC3\xBF").cx);
}
