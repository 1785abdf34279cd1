#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/WinUser.h"

// Asking for the user's attention: the display mirrors the request of the top-level window, and
// drops it by itself when the window is activated.

using winapi_user::detail::WindowIdOf;

namespace {

// A minimised window is out of sight even while it stays the active one.
bool InForeground(HWND topLevel) { return GetForegroundWindow() == topLevel && !IsIconic(topLevel); }

bool Demands(DWORD flags, bool inForeground)
{
    if (flags == FLASHW_STOP)
        return false;
    return !inForeground || (flags & FLASHW_TIMERNOFG) != FLASHW_TIMERNOFG;
}

} // namespace

BOOL FlashWindowEx(PFLASHWINFO pfwi)
{
    if (!pfwi || pfwi->cbSize != sizeof(FLASHWINFO) || !IsWindow(pfwi->hwnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const HWND topLevel = GetAncestor(pfwi->hwnd, GA_ROOT);
    const bool inForeground = InForeground(topLevel);
    Display().DemandAttention(WindowIdOf(topLevel), Demands(pfwi->dwFlags, inForeground));
    return inForeground ? TRUE : FALSE;
}
