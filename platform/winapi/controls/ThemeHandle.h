#pragma once

#include "platform/winapi/theme/UxTheme.h"

namespace winapi_controls::detail {

// The theme of one class, open while a control paints: null (false) when no style is on, and the
// control draws its classic look. Opened afresh each time, it always draws the present style.
class ThemeHandle {
public:
    ThemeHandle(HWND hwnd, LPCWSTR classList) : m_theme(OpenThemeData(hwnd, classList)) {}
    ~ThemeHandle()
    {
        if (m_theme)
            (void)CloseThemeData(m_theme);
    }
    ThemeHandle(const ThemeHandle&) = delete;
    ThemeHandle& operator=(const ThemeHandle&) = delete;

    [[nodiscard]] explicit operator bool() const { return m_theme != nullptr; }
    [[nodiscard]] HTHEME Get() const { return m_theme; }

private:
    HTHEME m_theme;
};

} // namespace winapi_controls::detail
