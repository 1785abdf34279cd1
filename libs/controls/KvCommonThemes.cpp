/*
 * Checks whether visual styles are in effect, and draws one part of a theme class, opening and
 * closing the theme for each call.
 */
#include "libs/controls/KvCommon.h"

#include "platform/winapi/theme/UxTheme.h"

bool ThemesEnabled() { return IsThemeActive() && IsAppThemed(); }

void DrawThemedElement(HDC dc, const wchar_t* themeClass, int part, int state, const TRect& rect)
{
    // A null window is passed, so the class's theme data is used without tying it to any window.
    // When no theme can be opened, nothing is drawn.
    const HTHEME theme = OpenThemeData(nullptr, themeClass);
    if (!theme)
        return;
    (void)DrawThemeBackground(theme, dc, part, state, &rect, nullptr);
    (void)CloseThemeData(theme);
}
