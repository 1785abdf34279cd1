/*
 * Implements the theme calls of the window layer. OpenThemeData stores the first known class of a
 * class list in a handle table. The drawing, size and colour calls first check the handle and the
 * part and state through PartOf, then hand the work to the theme-part functions with the current
 * inks. SwitchVisualStyle stores the new setting and then makes every window re-read it and
 * repaint.
 */
#include "platform/winapi/theme/UxTheme.h"

#include "platform/rtl/Utf8.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/HandleTable.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/theme/ThemeParts.h"

#include <memory>
#include <string>
#include <vector>

namespace detail = winapi_theme::detail;

namespace {

// A theme handle carries only the class it was opened for.
struct ThemeData {
    detail::ThemeClass themeClass;
};

winapi_kernel::HandleTable<ThemeData, HTHEME>& Themes()
{
    // One table for the process, created on first use.
    static winapi_kernel::HandleTable<ThemeData, HTHEME> table(
        winapi_kernel::HandleLayout{.tag = std::uintptr_t{0x1B} << 56});
    return table;
}

// Class lists are plain ASCII names; texts are drawn as UTF-8.
std::string Utf8(LPCWSTR text, int count)
{
    std::string out;
    // A negative count reads up to the terminating zero, otherwise exactly count units. Each unit
    // is appended as one code point.
    for (int i = 0; count < 0 ? text[i] != 0 : i < count; ++i)
        AppendUtf8(static_cast<char32_t>(text[i]), out);
    return out;
}

// The theme of a live handle whose part and state exist, or null.
std::shared_ptr<ThemeData> PartOf(HTHEME theme, int part, int state, HRESULT& failure)
{
    auto data = Themes().Find(theme);
    if (!data) {
        failure = E_HANDLE;
        return nullptr;
    }
    if (!detail::HasPart(data->themeClass, part, state)) {
        failure = E_INVALIDARG;
        return nullptr;
    }
    return data;
}

// list carries the address of the vector being filled; returning TRUE keeps the enumeration going.
BOOL CollectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Every top-level window, each followed by its descendants.
std::vector<HWND> AllWindows()
{
    std::vector<HWND> topLevel;
    (void)EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&topLevel));
    std::vector<HWND> all;
    for (const HWND window : topLevel) {
        all.push_back(window);
        (void)EnumChildWindows(window, &CollectWindow, reinterpret_cast<LPARAM>(&all));
    }
    return all;
}

} // namespace

// The visual-style setting alone decides; IsAppThemed gives the same answer.
BOOL IsThemeActive() { return CurrentVisualStyleSetting().active ? TRUE : FALSE; }

BOOL IsAppThemed() { return IsThemeActive(); }

HTHEME OpenThemeData(HWND /*hwnd*/, LPCWSTR pszClassList)
{
    if (!pszClassList || !IsThemeActive())
        return nullptr;
    const std::string list = Utf8(pszClassList, -1);
    // The list is split at ';' and the first name that names a class wins; for example, "X;WINDOW"
    // opens the window class. The segments are passed without trimming. The loop ends once start
    // passes the last segment.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (const auto themeClass = detail::ThemeClassOfName(list.substr(start, end - start)))
            return Themes().Add(std::make_shared<ThemeData>(ThemeData{*themeClass}));
        start = end + 1;
    }
    return nullptr;
}

HRESULT CloseThemeData(HTHEME hTheme) { return Themes().Remove(hTheme) ? S_OK : E_HANDLE; }

// Handle and part errors come before the null dc and rectangle checks.
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect)
{
    HRESULT failure = S_OK;
    const auto data = PartOf(hTheme, iPartId, iStateId, failure);
    if (!data)
        return failure;
    if (!pRect || !hdc)
        return E_INVALIDARG;
    const SavedDC saved(hdc);
    if (pClipRect)
        (void)IntersectClipRect(hdc, pClipRect->left, pClipRect->top, pClipRect->right, pClipRect->bottom);
    detail::PaintPart(hdc, data->themeClass, iPartId, iStateId, *pRect, detail::CurrentInks());
    return S_OK;
}

// Maps the child's origin into the parent, then shifts the viewport back by it so the parent
// paints in its own coordinates. For example, a child at (10,20) in its parent shifts the viewport
// by (-10,-20). The erase and the client print are both sent to the parent.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* prc)
{
    const HWND parent = GetParent(hwnd);
    if (!parent || !hdc)
        return E_INVALIDARG;
    POINT origin{0, 0};
    (void)MapWindowPoints(hwnd, parent, &origin, 1);
    const SavedDC saved(hdc);
    if (prc)
        (void)IntersectClipRect(hdc, prc->left, prc->top, prc->right, prc->bottom);
    (void)OffsetViewportOrgEx(hdc, -origin.x, -origin.y, nullptr);
    (void)SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    (void)SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
    return S_OK;
}

HRESULT GetThemePartSize(HTHEME hTheme, HDC /*hdc*/, int iPartId, int iStateId, const RECT* prc, THEMESIZE eSize,
                         SIZE* psz)
{
    HRESULT failure = S_OK;
    const auto data = PartOf(hTheme, iPartId, iStateId, failure);
    if (!data)
        return failure;
    if (!psz)
        return E_POINTER;
    *psz = detail::PartSize(data->themeClass, iPartId, eSize, prc);
    return S_OK;
}

HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    HRESULT failure = S_OK;
    const auto data = PartOf(hTheme, iPartId, iStateId, failure);
    if (!data)
        return failure;
    if (!pColor)
        return E_POINTER;
    const auto colour = detail::PartColor(data->themeClass, iPartId, iStateId, iPropId, detail::CurrentInks());
    if (!colour)
        return E_INVALIDARG;
    *pColor = *colour;
    return S_OK;
}

HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                      DWORD dwTextFlags, DWORD /*dwTextFlags2*/, const RECT* pRect)
{
    COLORREF colour = 0;
    // The text colour is the part's TMT_TEXTCOLOR, so a part without one fails with E_INVALIDARG.
    // Handle and part errors are returned before the text, rectangle and dc are checked.
    if (const HRESULT result = GetThemeColor(hTheme, iPartId, iStateId, TMT_TEXTCOLOR, &colour); result != S_OK)
        return result;
    if (!pszText || !pRect || !hdc)
        return E_INVALIDARG;
    const std::string text = Utf8(pszText, cchText);
    // A copy, since DrawTextA can write back to the rectangle it is given.
    RECT rect = *pRect;
    const SavedDC saved(hdc);
    (void)SetTextColor(hdc, colour);
    (void)SetBkMode(hdc, TRANSPARENT);
    (void)DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, dwTextFlags);
    return S_OK;
}

void SwitchVisualStyle(BOOL active, LPCSTR colorName)
{
    // Stored first, so windows reading the setting during WM_THEMECHANGED already see the new
    // style.
    SetVisualStyleSetting({.active = active != FALSE, .colorName = colorName ? colorName : ""});
    const DWORD thread = GetCurrentThreadId();
    // The window list is taken once, before any notification, and all three passes walk it.
    const std::vector<HWND> windows = AllWindows();
    for (const HWND window : windows) {
        // Windows of other threads get a posted message. Windows of this thread get a sent one,
        // checked with IsWindow because an earlier handler may have destroyed them.
        if (GetWindowThreadProcessId(window, nullptr) != thread) {
            (void)PostMessageA(window, WM_THEMECHANGED, 0, 0);
            continue;
        }
        if (IsWindow(window))
            (void)SendMessageA(window, WM_THEMECHANGED, 0, 0);
    }
    // The frame recalculation runs only after every window of this thread has handled
    // WM_THEMECHANGED. The final pass then invalidates and erases client and frame.
    for (const HWND window : windows)
        if (GetWindowThreadProcessId(window, nullptr) == thread && IsWindow(window))
            (void)SetWindowPos(window, nullptr, 0, 0, 0, 0,
                               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const HWND window : windows)
        if (GetWindowThreadProcessId(window, nullptr) == thread && IsWindow(window))
            (void)RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
