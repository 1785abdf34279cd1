/*
 * Records each window it disables so that Restore enables exactly those again; windows that were
 * already disabled are never recorded.
 */
#include "platform/winapi/user/DisabledWindows.h"

#include "platform/winapi/kernel/Threads.h"

void DisabledWindows::Disable(HWND hwnd)
{
    if (IsWindowEnabled(hwnd)) {
        (void)EnableWindow(hwnd, FALSE);
        m_windows.push_back(hwnd);
    }
}

void DisabledWindows::DisableThreadWindows()
{
    (void)EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM self) {
            // Hidden windows are left enabled.
            if (IsWindowVisible(hwnd))
                reinterpret_cast<DisabledWindows*>(self)->Disable(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

void DisabledWindows::Restore()
{
    for (HWND hwnd : m_windows)
        (void)EnableWindow(hwnd, TRUE);
    // Clearing makes a second Restore, such as the destructor's, do nothing.
    m_windows.clear();
}
