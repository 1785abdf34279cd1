/*
 * Paints an editor's button with the platform's control faces and puts the ellipsis, plus or minus
 * mark on a push face. FaceState ranks the look's states: disabled over pressed, and pressed over
 * hot. A mark is drawn only when the push face was painted, and in the colour that painting
 * answered.
 */
#include "libs/grid/core/editing/EditButtonLookGx.h"

#include "platform/classlib/forms/ControlFaces.h"
#include "platform/winapi/gdi/GdiOwners.h"

namespace {

TControlFaceState FaceState(const TEditButtonLookGx& look, TPressedPart part)
{
    if (!look.Enabled)
        return TControlFaceState::Disabled;
    if (look.Pressed == part)
        return TControlFaceState::Pressed;
    return look.Hot == part ? TControlFaceState::Hot : TControlFaceState::Normal;
}

// Splits at the vertical midpoint: top 10 and bottom 31 give middle 20, so the halves are 10–20
// and 20–31. Answers true only when both halves paint, and if the upper half fails the lower is
// not tried.
bool PaintSpinHalves(HWND window, HDC dc, const RECT& rect, const TEditButtonLookGx& look)
{
    const int middle = (rect.top + rect.bottom) / 2;
    const RECT upper{rect.left, rect.top, rect.right, middle};
    const RECT lower{rect.left, middle, rect.right, rect.bottom};
    return PaintControlFace(window, dc, upper, TControlFacePart::SpinUp, FaceState(look, ppUpperOrWhole)) &&
           PaintControlFace(window, dc, lower, TControlFacePart::SpinDown, FaceState(look, ppLower));
}

} // namespace

void DrawEditButtonMark(HDC dc, const RECT& rect, TEditButtonStyleGx style, bool pressed, COLORREF ink)
{
    if (style != ebsEllipsisGx && style != ebsPlusGx && style != ebsMinusGx)
        return;
    // A pressed mark moves one pixel right and one down.
    const int shift = pressed ? 1 : 0;
    const int x = (rect.left + rect.right) / 2 + shift;
    const int y = (rect.top + rect.bottom) / 2 + shift;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(ink));
    const auto fill = [&](RECT part) { (void)FillRect(dc, &part, brush.Get()); };
    if (style == ebsEllipsisGx) {
        // Three 2×2 dots 4 pixels apart: a centre at x 20 gives dots over 15–17, 19–21 and 23–25.
        for (const int dx : {-4, 0, 4})
            fill(RECT{x + dx - 1, y - 1, x + dx + 1, y + 1});
        return;
    }
    fill(RECT{x - 4, y - 1, x + 4, y + 1});
    if (style == ebsPlusGx)
        fill(RECT{x - 1, y - 4, x + 1, y + 4});
}

bool PaintLookEditButton(HWND window, HDC dc, const RECT& rect, TEditButtonStyleGx style, const TEditButtonLookGx& look)
{
    switch (style) {
    case ebsUpDownGx:
        return PaintSpinHalves(window, dc, rect, look);
    case ebsDropDownGx:
        return PaintControlFace(window, dc, rect, TControlFacePart::DropDownArrow, FaceState(look, ppUpperOrWhole))
            .has_value();
    default:
        break;
    }
    // Every other style, glyph included, gets a push face; no ink means nothing was painted.
    const std::optional<COLORREF> ink =
        PaintControlFace(window, dc, rect, TControlFacePart::PushButton, FaceState(look, ppUpperOrWhole));
    if (ink)
        DrawEditButtonMark(dc, rect, style, look.Pressed != ppNone, *ink);
    return ink.has_value();
}
