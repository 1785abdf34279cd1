/*
 * Picks a visual-style part and state for a glyph button's look and draws it. PushState maps the
 * look to a push-button state and ToolState to a tool-bar state; DrawThemedButtonFace opens the
 * BUTTON or TOOLBAR theme, draws with the matching state and closes the theme again.
 */
#include "platform/classlib/forms/buttons/ButtonsThemedFace.h"

#include "platform/winapi/theme/UxTheme.h"

namespace {

int PushState(const TThemedFaceLook& look)
{
    switch (look.state) {
    case bsDisabled:
        return PBS_DISABLED;
    case bsDown:
    // A push button has no latched state, so a latched button shows as pressed here, while
    // ToolState gives it TS_CHECKED.
    case bsExclusive:
        return PBS_PRESSED;
    case bsUp:
        break;
    }
    // Hot outranks defaulted, so a default button under the pointer shows as hot.
    if (look.hot)
        return PBS_HOT;
    return look.defaulted ? PBS_DEFAULTED : PBS_NORMAL;
}

int ToolState(const TThemedFaceLook& look)
{
    switch (look.state) {
    case bsDisabled:
        return TS_DISABLED;
    case bsDown:
        return TS_PRESSED;
    case bsExclusive:
        return TS_CHECKED;
    case bsUp:
        break;
    }
    return look.hot ? TS_HOT : TS_NORMAL;
}

} // namespace

bool DrawThemedButtonFace(HDC dc, const RECT& rect, const TThemedFaceLook& look)
{
    const HTHEME theme = OpenThemeData(nullptr, look.flat ? L"TOOLBAR" : L"BUTTON");
    // Without theme data for the class nothing is drawn, and false tells the caller so.
    if (!theme)
        return false;
    HRESULT drawn = S_OK;
    if (!look.flat)
        drawn = DrawThemeBackground(theme, dc, BP_PUSHBUTTON, PushState(look), &rect, nullptr);
    // A flat button at rest has no face: its parent shows through around the glyph.
    else if (const int state = ToolState(look); state != TS_NORMAL && state != TS_DISABLED)
        drawn = DrawThemeBackground(theme, dc, TP_BUTTON, state, &rect, nullptr);
    (void)CloseThemeData(theme);
    // A flat button at rest keeps S_OK, so it answers true although nothing was drawn.
    return drawn == S_OK;
}
