/*
 * Answers system-parameter, monitor and beep queries from the display backend. The screen
 * rectangle and work area come from Display(), and the nonclient metrics are built from
 * GetSystemMetrics and fixed interface fonts. Every monitor query resolves to one token handle,
 * which GetMonitorInfoA accepts and nothing else. Only SPI_GETWORKAREA and SPI_GETNONCLIENTMETRICS
 * are answered; any other action fails.
 */
#include "platform/winapi/display/DisplayBackend.h"
#include "platform/winapi/user/WinUser.h"

#include <cstring>

// System parameters, the one monitor (the display's screen), and the beep.

static_assert(sizeof(NONCLIENTMETRICSA) == 340);

namespace {

// Any non-null value names the one monitor.
HMONITOR ThePrimaryMonitor()
{
    // The address of a function-local static is non-null and the same on every call, so handles
    // can be compared by equality.
    static char token;
    return reinterpret_cast<HMONITOR>(&token);
}

bool Intersects(const RECT& a, const RECT& b)
{
    RECT common{};
    return IntersectRect(&common, &a, &b) != FALSE;
}

HMONITOR MonitorFor(const RECT& rect, DWORD flags)
{
    // Only MONITOR_DEFAULTTONULL can yield null, and only for a rectangle that misses the screen.
    // Any other flag gets the one monitor even for off-screen rectangles.
    if (flags == MONITOR_DEFAULTTONULL && !Intersects(rect, Display().ScreenRect()))
        return nullptr;
    return ThePrimaryMonitor();
}

LOGFONTA InterfaceFont(LONG weight, const char* face = "Tahoma")
{
    LOGFONTA font{};
    // A negative height asks for the character height (without internal leading) in logical units.
    font.lfHeight = -11;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    // The face is copied unchecked into the fixed-size lfFaceName.
    std::strcpy(font.lfFaceName, face);
    return font;
}

// Captions are bold, and the condensed interface face in bold runs narrow letters together at
// caption size ("Grid" reads "Grkl"); Verdana's face keeps a clear gap between every letter.
LOGFONTA CaptionFont() { return InterfaceFont(FW_BOLD, "Verdana"); }

void FillNonClientMetrics(NONCLIENTMETRICSA& metrics)
{
    metrics.iBorderWidth = 1;
    metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    metrics.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
    metrics.lfCaptionFont = CaptionFont();
    metrics.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    metrics.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
    metrics.lfSmCaptionFont = CaptionFont();
    metrics.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    metrics.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
    metrics.lfMenuFont = InterfaceFont(FW_NORMAL);
    metrics.lfStatusFont = InterfaceFont(FW_NORMAL);
    metrics.lfMessageFont = InterfaceFont(FW_NORMAL);
}

} // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT /*uiParam*/, LPVOID pvParam, UINT /*fWinIni*/)
{
    // A null buffer fails for every action, before the action is looked at.
    if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (uiAction) {
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(pvParam) = Display().WorkArea();
        return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
        auto* metrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
        // The size must match exactly; the static_assert pins the expected layout at 340 bytes.
        if (metrics->cbSize != sizeof(NONCLIENTMETRICSA)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        FillNonClientMetrics(*metrics);
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags)
{
    RECT rect{};
    // A handle GetWindowRect rejects yields null under MONITOR_DEFAULTTONULL and the one monitor
    // otherwise.
    if (!GetWindowRect(hwnd, &rect))
        return dwFlags == MONITOR_DEFAULTTONULL ? nullptr : ThePrimaryMonitor();
    return MonitorFor(rect, dwFlags);
}

// A null rectangle yields null whatever the flags.
HMONITOR MonitorFromRect(const RECT* lprc, DWORD dwFlags) { return lprc ? MonitorFor(*lprc, dwFlags) : nullptr; }

// The point becomes a 1x1 rectangle, because IntersectRect reports no intersection for an empty
// one. For example, (5,7) becomes {5,7,6,8}.
HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags) { return MonitorFor(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, dwFlags); }

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
    // A larger cbSize is accepted, but only the MONITORINFO fields are written.
    if (hMonitor != ThePrimaryMonitor() || !lpmi || lpmi->cbSize < sizeof(MONITORINFO))
        return FALSE;
    lpmi->rcMonitor = Display().ScreenRect();
    lpmi->rcWork = Display().WorkArea();
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL MessageBeep(UINT /*uType*/)
{
    Display().Beep();
    return TRUE;
}
