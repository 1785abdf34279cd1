/*
 * Paints the caption bar, the frame sides and the caption buttons of the "WINDOW" class from one
 * scheme's caption inks, and answers how many states each part has, which states are disabled and
 * which colours are used. An inactive look is the active ink passed through Faded. A button is
 * painted by PaintCaptionButton as a gradient face, then a rounded white ring, then a glyph. The
 * caption is a vertical gradient from CaptionTop to CaptionBottom, and a frame side is a flat fill
 * of CaptionBottom. WindowPartColor is built from the same helpers, so a colour read back matches
 * the painted pixels; for example, the caption's fill colour is the ink its gradient starts from.
 */
#include "platform/winapi/theme/ThemeWindowParts.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/theme/ThemeDrawing.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>

namespace winapi_theme::detail {

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// An inactive window wears its scheme's inks faded half way to white.
[[nodiscard]] COLORREF Faded(COLORREF ink) { return Mix(ink, White, 128); }

// True for the five button parts only. PaintWindowPart and WindowStateCount use it to send these
// parts down the five-state button path.
[[nodiscard]] bool CaptionButton(int part)
{
    switch (part) {
    case WP_MINBUTTON:
    case WP_MAXBUTTON:
    case WP_CLOSEBUTTON:
    case WP_RESTOREBUTTON:
    case WP_HELPBUTTON:
        return true;
    default:
        return false;
    }
}

// A range test over the contiguous ids 7 to 9, which covers the left, right and bottom frame
// sides.
[[nodiscard]] bool FramePart(int part) { return part >= WP_FRAMELEFT && part <= WP_FRAMEBOTTOM; }

// The caption and the frame are active only in their first state.
[[nodiscard]] bool Lit(int state) { return state == CS_ACTIVE; }

// Only the close button has a face of its own ink. Minimise, maximise, restore and help all share
// CaptionButton.
[[nodiscard]] COLORREF ButtonFace(int part, const SchemeInks& inks)
{
    return part == WP_CLOSEBUTTON ? inks.CloseButton : inks.CaptionButton;
}

// The close glyph is always drawn white on its coloured face, and the other glyphs use the caption
// text ink. Disabled is tested before inactive, so a disabled glyph is blended toward its own face
// rather than faded toward white.
[[nodiscard]] COLORREF GlyphInk(int part, int state, const SchemeInks& inks)
{
    const COLORREF ink = part == WP_CLOSEBUTTON ? White : inks.CaptionText;
    if (state == CBS_DISABLED)
        return Mix(ink, ButtonFace(part, inks), 96);
    return state == CBS_INACTIVE ? Faded(ink) : ink;
}

// Two-pixel strokes in the middle of `rect`: a bar at the foot (minimise), a window (maximise),
// two windows (restore), a cross (close) or a question mark (help).
void PaintGlyph(HDC dc, int part, const RECT& rect, COLORREF ink)
{
    // The glyph box is half the rect's smaller side, but never less than 6. For a 21×21 rect, side
    // = 10, left = top = (0+21−10)/2 = 5, and right = bottom = 15.
    const int side = std::max(6, std::min(rect.right - rect.left, rect.bottom - rect.top) / 2);
    const int left = (rect.left + rect.right - side) / 2;
    const int top = (rect.top + rect.bottom - side) / 2;
    const int right = left + side;
    const int bottom = top + side;
    // Draws a window outline with a two-pixel top stroke for its title bar and one-pixel strokes
    // on the other three sides.
    const auto window = [&](const RECT& r) {
        Fill(dc, {r.left, r.top, r.right, r.top + 2}, ink);
        Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, ink);
        Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, ink);
        Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, ink);
    };
    // The horizontal centre of the glyph box: 10 in the 21-pixel example. The help glyph's stem
    // and dot are centred on it.
    const int middle = (left + right) / 2;
    switch (part) {
    case WP_MINBUTTON:
        // A bar two pixels tall at the foot of the box, two thirds of the side wide. With side 10
        // it runs from x 5 to 11.
        Fill(dc, {left, bottom - 2, left + side * 2 / 3, bottom}, ink);
        return;
    case WP_MAXBUTTON:
        window({left, top, right, bottom});
        return;
    case WP_RESTOREBUTTON:
        // Restore draws two outlines, each shifted 2 pixels from the other: one toward the upper
        // right and one toward the lower left. Both are outlines only, so both stay visible where
        // they cross.
        window({left + 2, top, right, bottom - 2});
        window({left, top + 2, right - 2, bottom});
        return;
    case WP_CLOSEBUTTON:
        // Draws both diagonals at once, with one row per step and two pixels per row, over side −
        // 1 rows. With side 10 that is 9 rows, from y 5 to 13.
        for (int i = 0; i < side - 1; ++i) {
            Fill(dc, {left + i, top + i, left + i + 2, top + i + 1}, ink);
            Fill(dc, {right - i - 2, top + i, right - i, top + i + 1}, ink);
        }
        return;
    default:
        // Reached only by WP_HELPBUTTON, since only caption-button parts get here. For side 10 it
        // draws a top bar at y 5–6, a right stroke down to y 9, a cross bar back to x 9, a stem
        // from y 10 to 11 and a dot at y 13–14. The empty row 12 separates the dot from the stem.
        Fill(dc, {left + 1, top, right - 1, top + 2}, ink);
        Fill(dc, {right - 2, top, right, top + side / 2}, ink);
        Fill(dc, {middle - 1, top + side / 2 - 1, right - 1, top + side / 2 + 1}, ink);
        Fill(dc, {middle - 1, top + side / 2, middle + 1, bottom - 3}, ink);
        Fill(dc, {middle - 1, bottom - 2, middle + 1, bottom}, ink);
        return;
    }
}

// A rounded button in a white ring, its face lit from the top: lighter while hot, darker and
// lit from below while pushed, faded when disabled or on an inactive caption.
void PaintCaptionButton(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    const COLORREF face = ButtonFace(part, inks);
    const bool faded = state == CBS_DISABLED || state == CBS_INACTIVE;
    // Disabled and inactive both use the faded face, and hot lightens the face. This base is not
    // used by the pushed state, which builds its own gradient from the unfaded face.
    const COLORREF base = faded ? Faded(face) : state == CBS_HOT ? Mix(face, White, 200) : face;
    // The face is filled only within Inside(rect), and the ring is drawn afterwards over the full
    // rect. The glyph comes last. This order keeps the ring and the glyph from being painted over.
    const RECT inside = Inside(rect);
    if (state == CBS_PUSHED)
        Gradient(dc, inside, Mix(face, Black, 200), Mix(face, White, 160), Along::Down);
    else
        Gradient(dc, inside, Mix(base, White, 120), base, Along::Down);
    RoundedOutline(dc, rect, faded ? Faded(White) : White);
    PaintGlyph(dc, part, rect, GlyphInk(part, state, inks));
}

} // namespace

// Returns 3 for the caption (active, inactive, disabled), 2 for each frame side, 5 for each
// button, and 0 for any other id. An id such as 2 or 10 falls in the gaps of the WP_ numbering and
// gets 0.
int WindowStateCount(int part)
{
    if (part == WP_CAPTION)
        return 3;
    if (FramePart(part))
        return 2;
    return CaptionButton(part) ? 5 : 0;
}

// Does not check the part or the state. Any id that is neither a button nor the caption is painted
// as a frame side, so callers must first check it against WindowStateCount.
void PaintWindowPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    if (CaptionButton(part)) {
        PaintCaptionButton(dc, part, state, rect, inks);
        return;
    }
    if (part == WP_CAPTION) {
        // Only state 1 is lit, so a disabled caption (state 3) is painted exactly like an inactive
        // one.
        const bool lit = Lit(state);
        Gradient(dc, rect, lit ? inks.CaptionTop : Faded(inks.CaptionTop),
                 lit ? inks.CaptionBottom : Faded(inks.CaptionBottom), Along::Down);
        return;
    }
    // A frame side is a flat fill of the ink the caption's gradient ends in, so an active frame
    // meets the caption's lower edge in the same colour.
    Fill(dc, rect, Lit(state) ? inks.CaptionBottom : Faded(inks.CaptionBottom));
}

// Frame sides are never disabled. For the caption, disabled is state 3; for a button, it is state
// 4, because the two state sets are numbered differently.
bool WindowPartDisabled(int part, int state)
{
    return part == WP_CAPTION ? state == CS_DISABLED : CaptionButton(part) && state == CBS_DISABLED;
}

// Returns nullopt for any property other than the three TMT_ ids. For the caption and frame, every
// answer depends only on Lit(state).
std::optional<COLORREF> WindowPartColor(int part, int state, int property, const SchemeInks& inks)
{
    const bool button = CaptionButton(part);
    switch (property) {
    case TMT_TEXTCOLOR:
        if (button)
            return GlyphInk(part, state, inks);
        // An inactive title is blended toward the faded caption top, so it recedes on the faded
        // bar instead of staying full white.
        return Lit(state) ? inks.CaptionText : Mix(inks.CaptionText, Faded(inks.CaptionTop), 160);
    case TMT_BORDERCOLOR:
        // Matches the ring that PaintCaptionButton draws: white, or faded white for the disabled
        // and inactive states.
        if (button)
            return state == CBS_DISABLED || state == CBS_INACTIVE ? Faded(White) : White;
        return Lit(state) ? inks.CaptionBottom : Faded(inks.CaptionBottom);
    case TMT_FILLCOLOR:
        if (button)
            return ButtonFace(part, inks);
        return Lit(state) ? inks.CaptionTop : Faded(inks.CaptionTop);
    default:
        return std::nullopt;
    }
}

} // namespace winapi_theme::detail
