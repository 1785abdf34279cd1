/*
 * Opens the theme data of a visual style class, draws one part's background in a state, and closes
 * it; returns false when no theme opens.
 */
#include "libs/grid/core/painting/StylePartGx.h"

#include "platform/winapi/theme/UxTheme.h"

bool DrawStylePart(HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect, const RECT* clip)
{
    const HTHEME theme = OpenThemeData(nullptr, themeClass);
    if (!theme)
        return false;
    (void)DrawThemeBackground(theme, dc, part, state, &rect, clip);
    (void)CloseThemeData(theme);
    return true;
}
