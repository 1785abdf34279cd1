/*
 * Drawing primitives that the part painters build on, all made of rectangle fills plus a few
 * single pixels. Mix blends two colours, Fill paints one rectangle, and Gradient and Band paint
 * one-pixel lines of blended colour. RoundedOutline, PaintChevron and PaintSchemeButton draw on
 * top of those, and PaintArrowButton draws a scheme button with a chevron on it.
 */
#include "platform/winapi/theme/ThemeDrawing.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/UxTheme.h"

namespace winapi_theme::detail {

COLORREF Mix(COLORREF a, COLORREF b, int weightOfA)
{
    const auto channel = [&](int shift) {
        // Only the low three bytes are blended, so the result's top byte is always zero.
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        // Adding 127 before dividing rounds to nearest: a=255, b=0, weight 128 gives (32640 + 127)
        // / 255 = 128. Weight 255 returns `a` exactly and weight 0 returns `b`.
        return static_cast<COLORREF>((ca * weightOfA + cb * (255 - weightOfA) + 127) / 255) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    // Empty or inverted rectangles are skipped, so callers can pass insets of tiny rectangles
    // without checking them first.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    (void)FillRect(dc, &rect, brush.Get());
}

void Gradient(HDC dc, const RECT& rect, COLORREF first, COLORREF last, Along along)
{
    const int length = along == Along::Down ? rect.bottom - rect.top : rect.right - rect.left;
    for (int i = 0; i < length; ++i) {
        // First line weight 255 and last line weight 0: for length 5 the weights are 255, 192,
        // 128, 64, 0. A single line gets `first`; zero or negative length draws nothing.
        const int weight = length > 1 ? 255 - i * 255 / (length - 1) : 255;
        const RECT line = along == Along::Down ? RECT{rect.left, rect.top + i, rect.right, rect.top + i + 1}
                                               : RECT{rect.left + i, rect.top, rect.left + i + 1, rect.bottom};
        Fill(dc, line, Mix(first, last, weight));
    }
}

void Band(HDC dc, const RECT& rect, COLORREF edge, COLORREF middle, Along along)
{
    RECT firstHalf = rect;
    RECT secondHalf = rect;
    // An odd length gives the extra line to the second half. For height 7 the halves are 3 and 4
    // rows, and `middle` fills both rows at the seam.
    if (along == Along::Down)
        firstHalf.bottom = secondHalf.top = rect.top + (rect.bottom - rect.top) / 2;
    else
        firstHalf.right = secondHalf.left = rect.left + (rect.right - rect.left) / 2;
    Gradient(dc, firstHalf, edge, middle, along);
    Gradient(dc, secondHalf, middle, edge, along);
}

void RoundedOutline(HDC dc, const RECT& rect, COLORREF colour)
{
    const auto [l, t, r, b] = rect;
    // Each side stops two pixels short of the corners, which leaves the corner pixels untouched.
    Fill(dc, {l + 2, t, r - 2, t + 1}, colour);
    Fill(dc, {l + 2, b - 1, r - 2, b}, colour);
    Fill(dc, {l, t + 2, l + 1, b - 2}, colour);
    Fill(dc, {r - 1, t + 2, r, b - 2}, colour);
    for (const POINT corner : {POINT{l + 1, t + 1}, POINT{r - 2, t + 1}, POINT{l + 1, b - 2}, POINT{r - 2, b - 2}})
        (void)SetPixelV(dc, corner.x, corner.y, colour);
}

RECT Inside(RECT rect)
{
    (void)InflateRect(&rect, -1, -1);
    // The rectangle is taken by value, so shrinking it by one pixel on every side leaves the
    // caller's copy as it was.
    return rect;
}

void PaintChevron(HDC dc, const RECT& rect, COLORREF colour, Pointing pointing)
{
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    const bool upright = pointing == Pointing::Up || pointing == Pointing::Down;
    // A run `dy` rows past the centre towards the point, from `from` to `to` across it.
    const auto run = [&](int dy, int from, int to) {
        // Down and Right use `dy` as is; Up and Left map it to -2 - dy, which mirrors the shape
        // about the row before the centre.
        const int d = pointing == Pointing::Down || pointing == Pointing::Right ? dy : -2 - dy;
        Fill(dc, upright ? RECT{cx + from, cy + d, cx + to, cy + d + 1} : RECT{cx + d, cy + from, cx + d + 1, cy + to},
             colour);
    };
    for (int row = 0; row < 4; ++row) {
        // Pointing down: the top row (dy -3) has two 3-pixel arms, from cx-4 to cx-2 and from cx+2
        // to cx+4. The next row has arms from cx-3 to cx-1 and from cx+1 to cx+3. Then come solid
        // runs 5 and 3 pixels wide, and the single pixel below them is the tip.
        const int reach = 4 - row;
        if (reach >= 3) {
            run(row - 3, -reach, -reach + 3);
            run(row - 3, reach - 2, reach + 1);
        } else {
            run(row - 3, -reach, reach + 1);
        }
    }
    run(1, 0, 1);
}

void PaintSchemeButton(HDC dc, const RECT& rect, int state, Along along, const SchemeInks& inks)
{
    const RECT face = Inside(rect);
    // Any state other than disabled, hot or pressed falls to the normal face. Pressed reverses the
    // normal gradient.
    switch (state) {
    case CBXS_DISABLED:
        Fill(dc, face, DisabledFace);
        break;
    case CBXS_HOT:
        Gradient(dc, face, RGB(255, 255, 255), inks.DropFaceTop, along);
        break;
    case CBXS_PRESSED:
        Gradient(dc, face, inks.DropFaceBottom, inks.DropFaceTop, along);
        break;
    default:
        Gradient(dc, face, inks.DropFaceTop, inks.DropFaceBottom, along);
        break;
    }
    RoundedOutline(dc, rect, state == CBXS_DISABLED ? DisabledBorder : inks.DropBorder);
}

void PaintArrowButton(HDC dc, const RECT& rect, int state, Pointing pointing, const SchemeInks& inks)
{
    // The face always lights downwards, whatever way the chevron points. The chevron is painted
    // after the face so that it sits on top.
    PaintSchemeButton(dc, rect, state, Along::Down, inks);
    PaintChevron(dc, rect, state == CBXS_DISABLED ? DisabledBorder : inks.DropArrow, pointing);
}

} // namespace winapi_theme::detail
