#pragma once

#include "platform/classlib/forms/buttons/ButtonsBitBtnGlyph.h"
#include "platform/winapi/gdi/WinGdi.h"

// The face a glyph button wears while a visual style is on: the style's push button, or for a
// flat button the style's tool-bar button, which shows no face at rest.

struct TThemedFaceLook {
    TButtonState state;
    bool hot;       // the pointer is over it
    bool defaulted; // Enter clicks it
    bool flat;
};

// Draws the face over rect and answers true; false, drawing nothing, in the classic look.
bool DrawThemedButtonFace(HDC dc, const RECT& rect, const TThemedFaceLook& look);
