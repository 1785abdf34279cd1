/*
 * Destroys windows in a fixed order. DestroyWindow refuses foreign handles and the desktop, lets
 * CBT hooks veto, hides the window, marks its whole subtree as destroying, destroys the windows it
 * owns and hands activation elsewhere. It then sends WM_DESTROY parent-first through SendDestroy
 * and WM_NCDESTROY children-first through FinishDestruction, which releases each window's
 * resources last. The destroying flag makes a nested DestroyWindow on the same window return TRUE
 * without repeating the work.
 */
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Hooks.h"
#include "platform/winapi/user/MessageQueue.h"
#include "platform/winapi/user/MessageSources.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/WindowInternals.h"

#include <vector>

#include <unistd.h>

namespace detail = winapi_user::detail;

namespace {

std::vector<HWND> OwnedWindows(HWND owner)
{
    std::vector<HWND> owned;
    // Only the desktop's direct children are searched, so only top-level owned windows are found.
    for (HWND top : detail::Desktop().children)
        if (const auto window = detail::FindWindowObject(top); window && window->owner == owner)
            owned.push_back(top);
    return owned;
}

void MarkDestroying(detail::Window& window)
{
    // The whole subtree is marked up front, so a DestroyWindow reached from any WM_DESTROY handler
    // below returns TRUE at once.
    window.destroying = true;
    for (HWND child : window.children)
        if (const auto descendant = detail::FindWindowObject(child))
            MarkDestroying(*descendant);
}

// WM_DESTROY goes to the window first, then to its children.
void SendDestroy(HWND hwnd)
{
    (void)SendMessageA(hwnd, WM_DESTROY, 0, 0);
    const auto window = detail::FindWindowObject(hwnd);
    if (!window)
        return;
    // The list is copied because a WM_DESTROY handler may change the children while they are
    // walked.
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        SendDestroy(child);
}

void Release(detail::Window& window)
{
    detail::KillWindowTimers(window.handle);
    detail::ForgetCaret(window.handle);
    detail::ForgetCaptionState(window.handle);
    if (const auto queue = detail::QueueOfThread(window.threadId))
        queue->PurgeWindow(window.handle);
    if (window.announced)
        detail::WithdrawTopLevel(window);
    detail::UnlinkWindow(window);
    window.props.clear();
    window.surface.reset();
    --window.windowClass->windowCount;
    detail::RemoveWindow(window.handle);
}

} // namespace

namespace winapi_user::detail {

void FinishDestruction(HWND hwnd)
{
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return;
    window->destroying = true;
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        FinishDestruction(child);
    // A window whose created flag is unset gets no WM_NCDESTROY but is still released.
    if (window->created)
        (void)SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    Release(*window);
}

} // namespace winapi_user::detail

BOOL DestroyWindow(HWND hWnd)
{
    const auto window = detail::FindOwnWindow(hWnd);
    // The desktop fails with ERROR_ACCESS_DENIED; an unknown or foreign handle fails without
    // setting an error code.
    if (!window || window.get() == &detail::Desktop()) {
        if (window)
            SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (window->destroying)
        return TRUE;
    if (detail::CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0))
        return FALSE;
    // Activation is read before the window is hidden below.
    const bool wasActive = GetActiveWindow() == hWnd;
    detail::NotifyParentsOfChild(*window, WM_DESTROY);
    if (window->style & WS_VISIBLE)
        (void)SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MarkDestroying(*window);
    // Owned windows are destroyed before the owner receives its own WM_DESTROY.
    for (HWND owned : OwnedWindows(hWnd))
        (void)DestroyWindow(owned);
    if (wasActive)
        detail::ActivateOtherWindow(hWnd);
    detail::ForgetWindow(hWnd);
    SendDestroy(hWnd);
    detail::FinishDestruction(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    return window ? TRUE : FALSE;
}

HWND GetDesktopWindow() { return detail::Desktop().handle; }

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = static_cast<DWORD>(getpid());
    return window->threadId;
}
