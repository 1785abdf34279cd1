#pragma once

#include "platform/winapi/user/WinUser.h"

// Where a WM_HSCROLL/WM_VSCROLL request (SB_LINEUP ... SB_BOTTOM) takes a bar standing as `info`
// says (SIF_ALL), moving `line` units a line and `page` a page; not yet clamped to the range.
[[nodiscard]] int ScrollRequestTarget(const SCROLLINFO& info, WORD request, int line, int page);
