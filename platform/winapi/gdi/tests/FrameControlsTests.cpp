/*
 * Checks DrawFrameControl pixel by pixel for push buttons, check boxes, radio buttons, scroll
 * arrows, caption buttons and the menu check mark, comparing against the system 3D colours read
 * below. Each test draws into a Canvas and then inspects it. Most canvases are filled with Red
 * first, so pixels the control leaves alone stand out. Pixels are read with At, colours are
 * counted with Count, and Picture turns a rectangle into rows of 'X' and '.' to compare glyph
 * shapes. ClassicCheckMark is the 7 x 7 shape that the check box, its grey states and the menu
 * check are all expected to draw.
 */
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/tests/GdiFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The colours are read once when the test program starts, so every test compares against the same
// scheme.
const COLORREF Face = GetSysColor(COLOR_3DFACE);
const COLORREF Hilight = GetSysColor(COLOR_3DHILIGHT);
const COLORREF Shadow = GetSysColor(COLOR_3DSHADOW);
const COLORREF DkShadow = GetSysColor(COLOR_3DDKSHADOW);
const COLORREF Window = GetSysColor(COLOR_WINDOW);
const COLORREF Text = GetSysColor(COLOR_WINDOWTEXT);
const COLORREF ButtonText = GetSysColor(COLOR_BTNTEXT);

// The rectangle is passed by value because DrawFrameControl may write to it. A failed assertion
// ends only this helper, and the calling test goes on.
void Draw(Canvas& canvas, RECT r, UINT kind, UINT state)
{
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &r, kind, state));
}

// The pixels of `color` inside `r`, as rows of 'X' and '.'.
std::vector<std::string> Picture(const Canvas& canvas, RECT r, COLORREF color)
{
    // Builds one string per row from top to bottom, left to right within each row. The rectangle
    // is half-open, so {3, 3, 10, 10} gives seven rows of seven characters.
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string row;
        for (int x = r.left; x < r.right; ++x)
            row += canvas.At(x, y) == color ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The shape has 21 set pixels (1 + 2 + 4 + 5 + 5 + 3 + 1), which is where the counts of 21 below
// come from.
const std::vector<std::string> ClassicCheckMark = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

} // namespace

TEST(DrawFrameControl, PushButtonStates)
{
    // Count(Red) afterwards shows whether the control painted its whole rectangle.
    Canvas normal(20, 20, Red), pushed(20, 20, Red), latched(20, 20, Red), flat(20, 20, Red);
    Draw(normal, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH);
    Draw(pushed, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    Draw(latched, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED);
    Draw(flat, {0, 0, 20, 20}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
    // Raised: light top left, dark bottom right; pushed: the other way round.
    EXPECT_EQ(normal.At(0, 10), Hilight);
    // The right edge is two pixels deep: the dark shadow at column 19 lies outside the shadow at
    // column 18.
    EXPECT_EQ(normal.At(19, 10), DkShadow);
    EXPECT_EQ(normal.At(18, 10), Shadow);
    EXPECT_EQ(normal.At(10, 10), Face);
    EXPECT_EQ(pushed.At(0, 10), DkShadow);
    EXPECT_EQ(pushed.At(19, 10), Hilight);
    EXPECT_EQ(pushed.At(10, 10), Face);
    EXPECT_EQ(flat.At(0, 10), Shadow);
    EXPECT_EQ(flat.At(19, 10), Shadow);
    // A latched button's face is the highlight half-tone.
    EXPECT_NE(latched.At(10, 10), latched.At(11, 10));
    // Whichever of the two neighbours is not the highlight must be the face colour, so the dither
    // alternates highlight and face.
    EXPECT_EQ(latched.At(10, 10) == Hilight ? latched.At(11, 10) : latched.At(10, 10), Face);
    EXPECT_EQ(normal.Count(Red), 0);

    Canvas canvas(20, 20);
    RECT r{0, 0, 20, 10};
    // DFCS_ADJUSTRECT shrinks the rectangle to the inside of the frame, two pixels in from each
    // side: {0, 0, 20, 10} becomes {2, 2, 18, 8}.
    DrawFrameControl(canvas.Dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 18);
    EXPECT_EQ(r.bottom, 8);
}

TEST(DrawFrameControl, CheckBoxDrawsTheClassicMarkOnlyWhenChecked)
{
    Canvas unchecked(13, 13, Red), checked(13, 13, Red);
    Draw(unchecked, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK);
    Draw(checked, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // A two-pixel sunken edge round a window-coloured inside.
    EXPECT_EQ(unchecked.At(0, 6), Shadow);
    EXPECT_EQ(unchecked.At(1, 6), DkShadow);
    EXPECT_EQ(unchecked.At(12, 6), Hilight);
    // 81 is the 9 x 9 inside of the two-pixel edge. The extra 13 + 12 pixels match the outer
    // bottom row and right column of the 13-pixel box, which the count expects in the window
    // colour as well.
    EXPECT_EQ(unchecked.Count(Window), 9 * 9 + 13 + 12);
    EXPECT_EQ(unchecked.Count(Text), 0);
    EXPECT_EQ(Picture(checked, {3, 3, 10, 10}, Text), ClassicCheckMark);
    EXPECT_EQ(checked.Count(Text), 21);
}

TEST(DrawFrameControl, CheckBoxGreyStates)
{
    Canvas inactive(13, 13), indeterminate(13, 13), pushed(13, 13);
    Draw(inactive, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    Draw(indeterminate, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED);
    Draw(pushed, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED);
    EXPECT_EQ(Picture(inactive, {3, 3, 10, 10}, Shadow), ClassicCheckMark);
    EXPECT_EQ(inactive.At(9, 9), Face);
    EXPECT_EQ(Picture(indeterminate, {3, 3, 10, 10}, Shadow), ClassicCheckMark);
    // The three-state box keeps the mark's shape, but its inside is dithered, so vertically
    // adjacent pixels differ.
    EXPECT_NE(indeterminate.At(9, 9), indeterminate.At(9, 8)); // dithered inside
    // Pushing an unchecked box turns its inside to the face colour and draws no mark.
    EXPECT_EQ(pushed.At(6, 6), Face);
    EXPECT_EQ(pushed.Count(Text), 0);
}

TEST(DrawFrameControl, CheckBoxKeepsItsShapeInAWideRectangleAndScales)
{
    Canvas canvas(33, 13, Red);
    Draw(canvas, {0, 0, 33, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // In a 33-pixel-wide rectangle the 13-pixel box is centred and starts at column 10, with Red
    // left at column 9. The mark therefore moves right by 10 and starts at column 13.
    EXPECT_EQ(canvas.At(9, 6), Red);
    EXPECT_EQ(canvas.At(10, 6), Shadow);
    EXPECT_EQ(Picture(canvas, {13, 3, 20, 10}, Text), ClassicCheckMark);
    Canvas big(26, 26);
    Draw(big, {0, 0, 26, 26}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // At twice the size the mark must hold more than 42 pixels, half of 4 x 21, so it is scaled
    // rather than drawn at its classic size.
    EXPECT_GT(big.Count(Text), 4 * 21 / 2);
}

TEST(DrawFrameControl, RadioButtonDotOnlyWhenChecked)
{
    Canvas unchecked(12, 12, Red), checked(12, 12, Red), inactive(12, 12, Red);
    Draw(unchecked, {0, 0, 12, 12}, DFC_BUTTON, DFCS_BUTTONRADIO);
    Draw(checked, {0, 0, 12, 12}, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    Draw(inactive, {0, 0, 12, 12}, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE);
    // Round: the corners stay as they were; the ring is shadowed above and lit below.
    EXPECT_EQ(unchecked.At(0, 0), Red);
    EXPECT_EQ(unchecked.At(11, 11), Red);
    EXPECT_EQ(unchecked.At(5, 0), Shadow);
    EXPECT_EQ(unchecked.At(5, 1), DkShadow);
    EXPECT_EQ(unchecked.At(6, 11), Hilight);
    EXPECT_EQ(unchecked.At(5, 5), Window);
    EXPECT_EQ(unchecked.Count(Text), 0);
    // The dot is a 4 x 4 square with its corners cut off, 12 pixels in all, at the middle of the
    // 12 x 12 box.
    EXPECT_EQ(Picture(checked, {4, 4, 8, 8}, Text), (std::vector<std::string>{".XX.", "XXXX", "XXXX", ".XX."}));
    EXPECT_EQ(checked.Count(Text), 12);
    EXPECT_EQ(inactive.At(5, 5), Shadow);
    EXPECT_EQ(inactive.At(4, 4), Face);
}

TEST(DrawFrameControl, ScrollArrowsPointTheirWay)
{
    struct Case {
        UINT part;
        // The unit step points from the arrow's base to its tip. A non-zero dx makes the loop
        // below scan columns instead of rows.
        int dx, dy; // from the arrow's base towards its point
    };
    const Case cases[] = {{DFCS_SCROLLUP, 0, -1},
                          {DFCS_SCROLLDOWN, 0, 1},
                          {DFCS_SCROLLLEFT, -1, 0},
                          {DFCS_SCROLLRIGHT, 1, 0},
                          {DFCS_SCROLLCOMBOBOX, 0, 1}};
    for (const Case& c : cases) {
        Canvas canvas(16, 16, Red);
        Draw(canvas, {0, 0, 16, 16}, DFC_SCROLL, c.part);
        // Classic size: 7 pixels across, 4 deep, widest row or column furthest from the point.
        EXPECT_EQ(canvas.Count(ButtonText), 16) << c.part;
        int widest = -1, narrowest = -1, widestCount = 0, narrowestCount = 99;
        for (int i = 0; i < 16; ++i) {
            int n = 0;
            for (int j = 0; j < 16; ++j)
                n += canvas.At(c.dx ? i : j, c.dx ? j : i) == ButtonText;
            if (n > widestCount)
                widest = i, widestCount = n;
            if (n > 0 && n < narrowestCount)
                narrowest = i, narrowestCount = n;
        }
        EXPECT_EQ(widestCount, 7) << c.part;
        EXPECT_EQ(narrowestCount, 1) << c.part;
        // For SCROLLUP, if the widest row is 8 and the point is row 5, then (5 - 8) * -1 = 3. The
        // product is 3 only when the point lies three lines beyond the base in the arrow's
        // direction.
        EXPECT_EQ((narrowest - widest) * (c.dx + c.dy), 3) << c.part;
        EXPECT_EQ(canvas.At(0, 5), GetSysColor(COLOR_3DLIGHT)) << c.part;
        EXPECT_EQ(canvas.At(15, 5), DkShadow) << c.part;
    }
}

TEST(DrawFrameControl, ArrowGrowsWithItsButton)
{
    struct Case {
        int width, height;
        int across, deep;
    };
    // A scroll button, the halves of an up-down beside a 21-pixel edit, and a small button.
    const Case cases[] = {{16, 16, 7, 4}, {16, 10, 5, 3}, {16, 11, 5, 3}, {8, 8, 3, 2}};
    for (const Case& c : cases) {
        Canvas canvas(c.width, c.height, Red);
        Draw(canvas, {0, 0, c.width, c.height}, DFC_SCROLL, DFCS_SCROLLUP);
        int top = c.height, bottom = -1, left = c.width, right = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (canvas.At(x, y) == ButtonText)
                    top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                    right = std::max(right, x);
        EXPECT_EQ(right - left + 1, c.across) << c.width << "x" << c.height;
        EXPECT_EQ(bottom - top + 1, c.deep) << c.width << "x" << c.height;
    }
}

TEST(DrawFrameControl, PushedArrowMovesAndInactiveIsEmbossed)
{
    Canvas normal(16, 16), pushed(16, 16), inactive(16, 16);
    Draw(normal, {0, 0, 16, 16}, DFC_SCROLL, DFCS_SCROLLDOWN);
    Draw(pushed, {0, 0, 16, 16}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    Draw(inactive, {0, 0, 16, 16}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    // The pushed arrow must match the normal one shifted one pixel right and one pixel down,
    // checked over the middle of the button.
    for (int y = 2; y < 13; ++y)
        for (int x = 2; x < 13; ++x)
            EXPECT_EQ(normal.At(x, y) == ButtonText, pushed.At(x + 1, y + 1) == ButtonText) << x << "," << y;
    EXPECT_EQ(pushed.At(0, 5), Shadow);
    EXPECT_EQ(pushed.At(15, 5), Shadow);
    EXPECT_EQ(inactive.Count(ButtonText), 0);
    // The inactive arrow is drawn in the shadow colour instead. It adds exactly its 16 arrow
    // pixels of shadow and leaves no ButtonText.
    EXPECT_EQ(inactive.Count(Shadow) - normal.Count(Shadow), 16);
}

TEST(DrawFrameControl, CaptionButtonsAndMenuGlyphs)
{
    const UINT captions[] = {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE,
                             DFCS_CAPTIONHELP};
    std::vector<std::vector<std::string>> pictures;
    for (UINT part : captions) {
        Canvas canvas(16, 14, Red);
        Draw(canvas, {0, 0, 16, 14}, DFC_CAPTION, part);
        EXPECT_EQ(canvas.Count(Red), 0) << part;
        EXPECT_EQ(canvas.At(0, 7), Hilight) << part;
        // The glyph is taken from the inside, two pixels in from each edge, and must differ from
        // every earlier caption glyph.
        pictures.push_back(Picture(canvas, {2, 2, 14, 12}, ButtonText));
        // Copies all pictures except the one just added, so each new picture is compared only with
        // its predecessors.
        for (const auto& earlier : std::vector(pictures.begin(), pictures.end() - 1))
            EXPECT_NE(earlier, pictures.back()) << part;
    }
    // The close cross is symmetric about the button's middle.
    const auto& cross = pictures[0];
    for (const std::string& row : cross)
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));

    Canvas menu(13, 13, Red);
    Draw(menu, {0, 0, 13, 13}, DFC_MENU, DFCS_MENUCHECK);
    // The menu check is black on white rather than in the system colours. 148 white plus the 21
    // mark pixels accounts for all 169 pixels.
    EXPECT_EQ(Picture(menu, {3, 3, 10, 10}, Black), ClassicCheckMark);
    EXPECT_EQ(menu.Count(White), 13 * 13 - 21);
    RECT r{0, 0, 13, 13};
    // An unknown caption state and an unknown control kind both make the call fail.
    EXPECT_FALSE(DrawFrameControl(menu.Dc(), &r, DFC_CAPTION, 0x77));
    EXPECT_FALSE(DrawFrameControl(menu.Dc(), &r, 9, 0));
}
