#pragma once

#include "libs/grid/core/editing/EditButtonsGx.h"
#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/user/WinUser.h"

// Which part of a button the mouse holds or is over: none, the upper half (or the whole button),
// the lower half.
enum TPressedPart : int { ppNone = 0, ppUpperOrWhole = 1, ppLower = 2 };

// How an editor's button shows: whether it is enabled, and the parts pressed and under the mouse.
struct TEditButtonLookGx {
    bool Enabled = true;
    TPressedPart Pressed = ppNone;
    TPressedPart Hot = ppNone;
};

// Paints an editor's button in `rect` as the look the program wears in `window` gives it (the
// skin's faces in a skinned window): the drop-down arrow, both halves of a spin button, or a push
// face with the style's dots, plus or minus in the look's colour; a glyph button gets the face
// alone, its glyph is the caller's. False, having painted nothing, when the look leaves the button
// to the editor's own painting.
[[nodiscard]] bool PaintLookEditButton(HWND window, HDC dc, const RECT& rect, TEditButtonStyleGx style,
                                       const TEditButtonLookGx& look);

// The mark of an ellipsis (three dots), plus or minus button centred in `rect`, a pixel down and
// right when pressed; nothing for other styles.
void DrawEditButtonMark(HDC dc, const RECT& rect, TEditButtonStyleGx style, bool pressed, COLORREF ink);
