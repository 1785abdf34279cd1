#pragma once

#include "platform/winapi/user/WinUser.h"

namespace winapi_controls::detail {

enum class FieldUse { Writable, ReadOnly };

// WM_NCPAINT of a control whose sunken edge (WS_EX_CLIENTEDGE) is a field's: the default frame,
// then, while a visual style is on, the style's field border over that edge, in its disabled or
// read-only look when the control is.
LRESULT PaintFrameWithStyledEdge(HWND hwnd, WPARAM region, FieldUse use = FieldUse::Writable);

// WM_THEMECHANGED: the frame and the client are drawn again in the new look.
void RedrawFrame(HWND hwnd);
// The control changed what the style's edge shows (enabled, read-only): redrawn while a style
// is on; the classic edge looks the same either way.
void RedrawStyledEdge(HWND hwnd);

} // namespace winapi_controls::detail
