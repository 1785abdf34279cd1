#pragma once

#include "platform/winapi/gdi/WinGdi.h"

// Draws a part of the visual style (a class of UxTheme.h, one of its parts in one of its states)
// over `rect`, clipped to `clip` when one is given. False, with nothing drawn, while no style is
// on: the caller then draws its classic look.
bool DrawStylePart(HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect,
                   const RECT* clip = nullptr);
