#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <map>

// Asking for the user's attention: the display mirrors the request of the top-level window, and
// drops it by itself when the window is activated. A window manager shows that request; on a bare
// screen nobody does, so there the window flashes itself as Win32 flashes it: its caption is drawn
// active and inactive in turn (WM_NCACTIVATE) on a timer. A minimised window's strip stands for
// its taskbar button there and draws from the same message, so the caption and the tray flags
// flash alike.

using winapi_user::detail::WindowIdOf;

namespace {

// Out of the range programs number their own timers from.
constexpr UINT_PTR FlashTimerId = 0xF1A5;

// A minimised window is out of sight even while it stays the active one.
bool InForeground(HWND topLevel) { return GetForegroundWindow() == topLevel && !IsIconic(topLevel); }

bool UntilForeground(DWORD flags) { return (flags & FLASHW_TIMERNOFG) == FLASHW_TIMERNOFG; }

bool Demands(DWORD flags, bool inForeground)
{
    if (flags == FLASHW_STOP)
        return false;
    return !inForeground || !UntilForeground(flags);
}

// One flashing top-level window: what it was asked, how many turns of its caption are left (a
// flash is two: off and back on), and how its caption is drawn now.
struct Flashing {
    DWORD flags = FLASHW_STOP;
    UINT turnsLeft = 0;
    bool drawnActive = false;
};

class CaptionFlashes {
public:
    static CaptionFlashes& OfThisThread()
    {
        thread_local CaptionFlashes flashes;
        return flashes;
    }

    void Start(HWND topLevel, const FLASHWINFO& request)
    {
        std::erase_if(m_flashing, [](const auto& entry) { return !IsWindow(entry.first); });
        const auto [entry, added] = m_flashing.try_emplace(topLevel);
        Flashing& flashing = entry->second;
        if (added)
            flashing.drawnActive = GetForegroundWindow() == topLevel;
        flashing.flags = request.dwFlags;
        // Without a timer flag the window flashes the count it was given, at least once.
        flashing.turnsLeft = 2 * std::max(request.uCount, 1U);
        const UINT rate = request.dwTimeout ? request.dwTimeout : GetCaretBlinkTime();
        (void)SetTimer(topLevel, FlashTimerId, rate, &CaptionFlashes::Tick);
        Turn(topLevel, flashing);
    }

    // The caption is drawn as the window's activation has it again.
    void Stop(HWND topLevel)
    {
        const auto entry = m_flashing.find(topLevel);
        if (entry == m_flashing.end())
            return;
        const bool drawnActive = entry->second.drawnActive;
        m_flashing.erase(entry);
        (void)KillTimer(topLevel, FlashTimerId);
        const bool active = GetForegroundWindow() == topLevel;
        if (IsWindow(topLevel) && drawnActive != active)
            (void)SendMessageA(topLevel, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
    }

private:
    static void Tick(HWND topLevel, UINT, UINT_PTR, DWORD) { OfThisThread().Next(topLevel); }

    void Next(HWND topLevel)
    {
        const auto entry = m_flashing.find(topLevel);
        if (entry == m_flashing.end()) {
            (void)KillTimer(topLevel, FlashTimerId);
            return;
        }
        Flashing& flashing = entry->second;
        if (UntilForeground(flashing.flags) && InForeground(topLevel)) {
            Stop(topLevel);
            return;
        }
        Turn(topLevel, flashing);
    }

    // The message goes last: the window's answer may flash or stop it anew.
    void Turn(HWND topLevel, Flashing& flashing)
    {
        const bool counted = (flashing.flags & FLASHW_TIMER) == 0;
        if (counted && --flashing.turnsLeft == 0) {
            Stop(topLevel);
            return;
        }
        flashing.drawnActive = !flashing.drawnActive;
        (void)SendMessageA(topLevel, WM_NCACTIVATE, flashing.drawnActive ? TRUE : FALSE, 0);
    }

    std::map<HWND, Flashing> m_flashing;
};

} // namespace

BOOL FlashWindowEx(PFLASHWINFO pfwi)
{
    if (!pfwi || pfwi->cbSize != sizeof(FLASHWINFO) || !IsWindow(pfwi->hwnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const HWND topLevel = GetAncestor(pfwi->hwnd, GA_ROOT);
    const bool inForeground = InForeground(topLevel);
    const bool demand = Demands(pfwi->dwFlags, inForeground);
    Display().DemandAttention(WindowIdOf(topLevel), demand);
    CaptionFlashes& flashes = CaptionFlashes::OfThisThread();
    if (demand && (pfwi->dwFlags & FLASHW_ALL) && !Display().HasWindowManager())
        flashes.Start(topLevel, *pfwi);
    else
        flashes.Stop(topLevel);
    return inForeground ? TRUE : FALSE;
}
