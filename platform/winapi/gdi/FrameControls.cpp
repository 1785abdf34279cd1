/*
 * Draws the standard frame controls for DrawFrameControl: push buttons, check boxes, radio
 * buttons, scroll arrows and the size grip, caption buttons and menu marks. DrawFrameControl
 * checks its arguments and dispatches on the control kind. Each drawer reads its part from the low
 * byte of the state and its look from the modifier bits. It paints edges with DrawEdge, faces with
 * FillRect and marks with the one-bit glyphs of FrameGlyphs, in the current system colours. Push
 * buttons, scroll arrows and caption buttons write the area inside their edge back through the
 * caller's RECT when DFCS_ADJUSTRECT asks. An unknown kind or part returns FALSE before anything
 * is painted.
 */
#include "platform/winapi/gdi/DrawHelpers.h"

#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/FrameGlyphs.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"

#include <algorithm>
#include <optional>

namespace {

// The low byte of the state names the part within a kind (which arrow, which caption button); the
// higher bits are the modifiers tested with Has.
constexpr UINT PartMask = 0x00FF;

int Width(const RECT& r) { return r.right - r.left; }

int Height(const RECT& r) { return r.bottom - r.top; }

// The shorter side, clamped to zero so an inverted rectangle gives an empty square rather than a
// negative size.
int Side(const RECT& r) { return std::max(0, std::min(Width(r), Height(r))); }

// The largest square centred in `r`: check boxes and radio buttons keep their shape.
RECT CentredSquare(const RECT& r)
{
    // For {0, 0, 20, 13} the side is 13 and the square is {3, 0, 16, 13}; integer halving leaves
    // an odd spare pixel on the right or bottom.
    const int side = Side(r);
    const int left = r.left + (Width(r) - side) / 2;
    const int top = r.top + (Height(r) - side) / 2;
    return {left, top, left + side, top + side};
}

// The system colour brush is used as it is, so nothing is created here.
void Fill(HDC dc, const RECT& r, int sysColour) { FillRect(dc, &r, GetSysColorBrush(sysColour)); }

void FillDithered(HDC dc, const RECT& r)
{
    // Alternating highlight and face pixels give the half-tone of a latched or indeterminate
    // control; GdiObject holds the brush for the length of this fill.
    const GdiObject brush(CreateCheckerBrush(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DFACE)));
    FillRect(dc, &r, brush.Get());
}

// Paints `glyph` centred in `box`, moved `shift` pixels right and down (a pushed button); an
// inactive glyph is embossed: highlight one pixel down and right, shadow on top.
void PaintCentred(HDC dc, const Glyph& glyph, const RECT& box, int shift, bool inactive, int sysColour)
{
    // Integer halving puts an odd spare pixel after the glyph: a 7-pixel arrow in a 16-pixel
    // button starts 4 pixels in and leaves 5 after it.
    const int x = box.left + (Width(box) - glyph.Width()) / 2 + shift;
    const int y = box.top + (Height(box) - glyph.Height()) / 2 + shift;
    // The highlight copy is painted first, so the shadow copy covers it wherever they overlap and
    // only the lower-right fringe stays light; `sysColour` is not used for an inactive glyph.
    if (inactive) {
        glyph.Paint(dc, x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
        glyph.Paint(dc, x, y, GetSysColor(COLOR_3DSHADOW));
        return;
    }
    glyph.Paint(dc, x, y, GetSysColor(sysColour));
}

// Keeps every DrawEdge call in this file honouring flat and mono in the same way.
UINT EdgeStyle(UINT state) { return ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0); }

bool Has(UINT state, UINT flag) { return (state & flag) != 0; }

void AdjustIfAsked(RECT& rect, const RECT& inside, UINT state)
{
    // Without DFCS_ADJUSTRECT the caller's rectangle stays as passed.
    if (Has(state, DFCS_ADJUSTRECT))
        rect = inside;
}

void DrawPushButton(HDC dc, RECT& rect, UINT state)
{
    const bool pushed = Has(state, DFCS_PUSHED);
    const bool checked = Has(state, DFCS_CHECKED);
    // A checked button that is not held down shows the half-tone face of a latched button.
    const bool latched = checked && !pushed;
    RECT inside = rect;
    // BF_ADJUST shrinks `inside` to the face, which both the dither and AdjustIfAsked use;
    // BF_MIDDLE is left out when latched because the dither covers the face instead.
    DrawEdge(dc, &inside, pushed || checked ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_SOFT | BF_ADJUST | (latched ? 0 : BF_MIDDLE) | EdgeStyle(state));
    if (latched)
        FillDithered(dc, inside);
    AdjustIfAsked(rect, inside, state);
}

void DrawCheckBox(HDC dc, const RECT& rect, UINT state)
{
    const RECT box = CentredSquare(rect);
    RECT inside = box;
    // Either flag is enough: flat or mono gives one sunken line instead of the two-pixel sunken
    // edge.
    const bool plain = Has(state, DFCS_FLAT | DFCS_MONO);
    DrawEdge(dc, &inside, plain ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | EdgeStyle(state));
    const bool checked = Has(state, DFCS_CHECKED);
    const bool indeterminate = checked && Has(state, DFCS_BUTTON3STATE);
    // A pushed indeterminate box shows a plain face instead of the dither; pushed or inactive
    // boxes take the face colour, all others the window colour.
    if (indeterminate && !Has(state, DFCS_PUSHED))
        FillDithered(dc, inside);
    else
        Fill(dc, inside, Has(state, DFCS_PUSHED | DFCS_INACTIVE) ? COLOR_3DFACE : COLOR_WINDOW);
    if (!checked)
        return;
    // The mark keeps the size of the two-pixel edge's inside whatever the edge drawn.
    const RECT markBox{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    // An indeterminate or inactive mark is drawn in the shadow colour.
    const int colour = indeterminate || Has(state, DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
    // A 13-pixel box gives a 9-pixel mark box, and CheckMarkGlyph(9) returns a 7 by 7 mark that is
    // centred in it.
    PaintCentred(dc, CheckMarkGlyph(Side(markBox)), markBox, 0, false, colour);
}

// Builds a ring about one pixel wide whose outside sits `inset` pixels in from the square: a disc
// of diameter side - 2*inset, minus a disc two pixels smaller placed one pixel further in. The
// hole is built as a full-size glyph because Remove compares pixel for pixel at the same
// coordinates, without an offset. For side 13 and inset 1, the ring is an 11-pixel disc at (1, 1)
// less a 9-pixel disc at (2, 2).
Glyph Ring(int side, int inset)
{
    Glyph ring(side, side);
    ring.Add(DiscGlyph(side - 2 * inset), inset, inset);
    ring.Remove([&] {
        Glyph hole(side, side);
        hole.Add(DiscGlyph(side - 2 * inset - 2), inset + 1, inset + 1);
        return hole;
    }());
    return ring;
}

// A ring in two colours: upper left and lower right of the anti-diagonal.
void PaintShadedRing(HDC dc, Glyph ring, POINT at, int upperLeft, int lowerRight)
{
    // `ring` is taken by value so it can be split here into two halves; KeepHalf gives the
    // anti-diagonal pixels themselves to the lower-right half.
    Glyph lower = ring;
    ring.KeepHalf(true);
    lower.KeepHalf(false);
    ring.Paint(dc, at.x, at.y, GetSysColor(upperLeft));
    lower.Paint(dc, at.x, at.y, GetSysColor(lowerRight));
}

void DrawRadioButton(HDC dc, const RECT& rect, UINT state)
{
    const RECT box = CentredSquare(rect);
    const int side = Side(box);
    const POINT at{box.left, box.top};
    const int face = Has(state, DFCS_PUSHED | DFCS_INACTIVE) ? COLOR_3DFACE : COLOR_WINDOW;
    Glyph inside(side, side);
    // Flat and mono draw a single outer ring (window frame colour for mono, shadow for flat) and a
    // face disc one pixel in.
    if (Has(state, DFCS_FLAT | DFCS_MONO)) {
        inside.Add(DiscGlyph(side - 2), 1, 1);
        Ring(side, 0).Paint(dc, at.x, at.y, GetSysColor(Has(state, DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_3DSHADOW));
    } else {
        // The 3D look nests two rings, each split into two colours, plus a face disc two pixels
        // in.
        inside.Add(DiscGlyph(side - 4), 2, 2);
        PaintShadedRing(dc, Ring(side, 0), at, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        PaintShadedRing(dc, Ring(side, 1), at, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    // In both branches the face disc is exactly the hole of the innermost ring, so it fills the
    // inside without touching the rings.
    inside.Paint(dc, at.x, at.y, GetSysColor(face));
    // The dot is a third of the side, at least 2 pixels: a 13-pixel button gets a 4-pixel dot.
    if (Has(state, DFCS_CHECKED))
        PaintCentred(dc, DiscGlyph(std::max(2, side / 3)), box, 0, false,
                     Has(state, DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
}

BOOL DrawButton(HDC dc, RECT& rect, UINT state)
{
    // Push is tested before radio. A check box needs the part bits, apart from DFCS_BUTTON3STATE,
    // to equal DFCS_BUTTONCHECK exactly; any other combination returns FALSE without drawing.
    if (Has(state, DFCS_BUTTONPUSH))
        DrawPushButton(dc, rect, state);
    else if (Has(state, DFCS_BUTTONRADIO))
        DrawRadioButton(dc, rect, state);
    else if ((state & PartMask & ~DFCS_BUTTON3STATE) == DFCS_BUTTONCHECK)
        DrawCheckBox(dc, rect, state);
    else
        return FALSE;
    return TRUE;
}

// Diagonal grooves in the lower-right corner: highlight, two shadow lines, a face-coloured gap.
void DrawSizeGrip(HDC dc, const RECT& rect)
{
    // The whole rectangle gets the face colour; the grooves fill only the square of the shorter
    // side at the bottom-right corner.
    Fill(dc, rect, COLOR_3DFACE);
    const int side = Side(rect);
    // The count of diagonals is a multiple of 4, at least 4: a 16-pixel square gives (16 - 4) / 4
    // * 4 = 12 diagonals, three grooves.
    const int lines = std::max(1, (side - 4) / 4) * 4;
    Glyph light(side, side), dark(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // `line` counts diagonals outward from the bottom-right pixel; within each group of
            // four, 0 stays face-coloured, 1 is highlight, and 2 and 3 are shadow.
            const int line = (side - 1 - x) + (side - 1 - y);
            if (line >= lines)
                continue;
            light.Set(x, y, line % 4 == 1);
            dark.Set(x, y, line % 4 >= 2);
        }
    light.Paint(dc, rect.right - side, rect.bottom - side, GetSysColor(COLOR_3DHILIGHT));
    dark.Paint(dc, rect.right - side, rect.bottom - side, GetSysColor(COLOR_3DSHADOW));
}

std::optional<ArrowDirection> ScrollArrow(UINT part)
{
    switch (part) {
    case DFCS_SCROLLUP:
        return ArrowDirection::Up;
    case DFCS_SCROLLDOWN:
    // The combo box button shows the down arrow.
    case DFCS_SCROLLCOMBOBOX:
        return ArrowDirection::Down;
    case DFCS_SCROLLLEFT:
        return ArrowDirection::Left;
    case DFCS_SCROLLRIGHT:
        return ArrowDirection::Right;
    default:
        return std::nullopt;
    }
}

BOOL DrawScroll(HDC dc, RECT& rect, UINT state)
{
    // The size grip is matched on the whole part value before the arrow parts are tried.
    if ((state & PartMask) == DFCS_SCROLLSIZEGRIP) {
        DrawSizeGrip(dc, rect);
        return TRUE;
    }
    const auto direction = ScrollArrow(state & PartMask);
    if (!direction)
        return FALSE;
    const bool pushed = Has(state, DFCS_PUSHED);
    // A pushed arrow button goes flat, its arrow one pixel down and right.
    RECT inside = rect;
    DrawEdge(dc, &inside, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | EdgeStyle(state) | (pushed ? BF_FLAT : 0));
    // 4 rows (7x4) on a 16-pixel scroll button, 3 rows (5x3) on the half of an up-down control.
    const int rows = std::max(1, (Side(rect) + 2) / 4);
    // The arrow is centred in the whole button, not in the area inside its edge, and moves one
    // pixel when pushed.
    PaintCentred(dc, ArrowGlyph(rows, *direction), rect, pushed ? 1 : 0, Has(state, DFCS_INACTIVE), COLOR_BTNTEXT);
    AdjustIfAsked(rect, inside, state);
    return TRUE;
}

std::optional<Glyph> CaptionGlyph(UINT part, int height)
{
    switch (part) {
    case DFCS_CAPTIONCLOSE:
        return CloseGlyph(height);
    case DFCS_CAPTIONMIN:
        return MinimiseGlyph(height);
    case DFCS_CAPTIONMAX:
        return MaximiseGlyph(height);
    case DFCS_CAPTIONRESTORE:
        return RestoreGlyph(height);
    case DFCS_CAPTIONHELP:
        return HelpGlyph(height);
    default:
        return std::nullopt;
    }
}

BOOL DrawCaption(HDC dc, RECT& rect, UINT state)
{
    // The glyph height is half the shorter side, at least 3: an 18-pixel caption button gets a
    // 9-pixel glyph.
    const auto glyph = CaptionGlyph(state & PartMask, std::max(3, Side(rect) / 2));
    // An unknown part returns here, before any edge is drawn.
    if (!glyph)
        return FALSE;
    const bool pushed = Has(state, DFCS_PUSHED);
    RECT inside = rect;
    DrawEdge(dc, &inside, pushed ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST | EdgeStyle(state));
    PaintCentred(dc, *glyph, rect, pushed ? 1 : 0, Has(state, DFCS_INACTIVE), COLOR_BTNTEXT);
    AdjustIfAsked(rect, inside, state);
    return TRUE;
}

std::optional<Glyph> MenuGlyph(UINT part, int side)
{
    switch (part) {
    case DFCS_MENUCHECK:
        return CheckMarkGlyph(side - 4);
    case DFCS_MENUBULLET:
        // Menu marks scale with the side: a 13-pixel cell gets a 9-pixel check mark inside, a
        // 5-pixel bullet and 4-row arrows.
        return DiscGlyph(std::max(2, side * 5 / 13));
    case DFCS_MENUARROW:
        return ArrowGlyph(std::max(1, (side + 3) / 4), ArrowDirection::Right);
    case DFCS_MENUARROWRIGHT:
        return ArrowGlyph(std::max(1, (side + 3) / 4), ArrowDirection::Left);
    default:
        return std::nullopt;
    }
}

// Menu glyphs are masks: black on white.
BOOL DrawMenuGlyph(HDC dc, const RECT& rect, UINT state)
{
    const auto glyph = MenuGlyph(state & PartMask, Side(rect));
    if (!glyph)
        return FALSE;
    // Pushed and inactive flags do not change a menu glyph; the white ground and black mark let
    // the caller use the result as a mask.
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    glyph->Paint(dc, rect.left + (Width(rect) - glyph->Width()) / 2, rect.top + (Height(rect) - glyph->Height()) / 2,
                 RGB(0, 0, 0));
    return TRUE;
}

} // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT kind, UINT state)
{
    // A null rectangle or a handle LookupDC does not find fails before any drawing; otherwise the
    // drawer's own result is returned.
    if (!rect || !LookupDC(dc))
        return FALSE;
    switch (kind) {
    case DFC_BUTTON:
        return DrawButton(dc, *rect, state);
    case DFC_SCROLL:
        return DrawScroll(dc, *rect, state);
    case DFC_CAPTION:
        return DrawCaption(dc, *rect, state);
    case DFC_MENU:
        return DrawMenuGlyph(dc, *rect, state);
    default:
        return FALSE;
    }
}
