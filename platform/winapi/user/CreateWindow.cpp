/*
 * Creates windows in the Win32 order: normalise styles, register and link the window object, fill
 * default placement, ask the WH_CBT hook, clamp the size by WM_GETMINMAXINFO, send WM_NCCREATE and
 * WM_CREATE, then report size and move, notify parents and show the window as its style asks. Only
 * a hook veto frees the window directly; a refused WM_NCCREATE goes through FinishDestruction and
 * a failed WM_CREATE through DestroyWindow. Any handler may destroy the window, so IsWindow is
 * checked again after the steps that send messages.
 */
#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Hooks.h"
#include "platform/winapi/user/MessageQueue.h"
#include "platform/winapi/user/WindowClasses.h"
#include "platform/winapi/user/WindowInternals.h"

#include <algorithm>
#include <atomic>

namespace detail = winapi_user::detail;

namespace {

// Counts default-placed top-level windows so each steps down and right from the last; shared by
// all threads.
std::atomic<int> g_cascade{0};

// The Win32 style adjustments: an overlapped window always has a caption and clips its siblings;
// a framed top-level window gets the window edge.
void NormaliseStyles(DWORD& style, DWORD& exStyle)
{
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (!(style & WS_CHILD) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
        exStyle |= WS_EX_WINDOWEDGE;
}

void PlaceDefault(CREATESTRUCTA& cs, bool topLevelOverlapped)
{
    const RECT work = Display().WorkArea();
    if (cs.x == CW_USEDEFAULT) {
        if (topLevelOverlapped) {
            const int step = (g_cascade++ % 8) * (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
            cs.x = work.left + step;
            cs.y = work.top + step;
        } else {
            cs.x = cs.y = 0;
        }
    }
    if (cs.cx == CW_USEDEFAULT) {
        cs.cx = topLevelOverlapped ? (work.right - work.left) * 3 / 4 : 0;
        cs.cy = topLevelOverlapped ? (work.bottom - work.top) * 3 / 4 : 0;
    }
}

// Windows with a sizing border and overlapped windows are clamped; plain popups and children keep
// the size asked for.
bool WantsMinMaxInfo(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

void ApplyMinMaxInfo(HWND hwnd, CREATESTRUCTA& cs)
{
    MINMAXINFO info = detail::DefaultMinMaxInfo(cs.style, cs.dwExStyle);
    (void)SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // When the minimum track size exceeds the maximum, the lower bound is pulled down to the
    // maximum because std::clamp needs low <= high.
    cs.cx = std::clamp<int>(cs.cx, std::min<int>(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
    cs.cy = std::clamp<int>(cs.cy, std::min<int>(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
}

void NotifyParents(const detail::Window& window, UINT event)
{
    if (!(window.style & WS_CHILD))
        return;
    // Walks up through child windows, sending WM_PARENTNOTIFY to each parent, and stops at a
    // window with WS_EX_NOPARENTNOTIFY or at the first non-child; every message names the new
    // window and its id.
    for (auto current = detail::FindWindowObject(window.handle);
         current && (current->style & WS_CHILD) && !(current->exStyle & WS_EX_NOPARENTNOTIFY);) {
        const HWND parent = current->parent;
        (void)SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(window.id)),
                           reinterpret_cast<LPARAM>(window.handle));
        current = detail::FindWindowObject(parent);
    }
}

// A window whose creation failed before WM_NCCREATE: it simply goes.
void Discard(detail::Window& window)
{
    // Undoes exactly what was done before the hook: the link, the class count and the
    // registration.
    detail::UnlinkWindow(window);
    --window.windowClass->windowCount;
    detail::RemoveWindow(window.handle);
}

} // namespace

namespace winapi_user::detail {

void NotifyParentsOfChild(const Window& window, UINT event) { NotifyParents(window, event); }

} // namespace winapi_user::detail

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    const auto windowClass = detail::FindClass(lpClassName);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::shared_ptr<detail::Window> parent;
    // An unknown parent handle fails here without this function setting an error.
    if (hWndParent && !(parent = detail::FindWindowObject(hWndParent)))
        return nullptr;
    if ((dwStyle & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    NormaliseStyles(dwStyle, dwExStyle);

    auto window = std::make_shared<detail::Window>();
    window->threadId = GetCurrentThreadId();
    window->windowClass = windowClass;
    // The visible, minimised and maximised bits are applied at the end through ShowWindow, after
    // the creation messages.
    window->style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->exStyle = dwExStyle;
    window->proc = windowClass->proc;
    window->instance = hInstance;
    window->extra.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
    // A top-level window has the desktop as parent; a parent given for it other than the desktop
    // makes that parent's root window its owner.
    window->parent = child ? hWndParent : detail::Desktop().handle;
    if (!child && parent && parent.get() != &detail::Desktop())
        window->owner = GetAncestor(hWndParent, GA_ROOT);
    // For a child, hMenu carries the control id; for a top-level window it is kept only if it is a
    // real menu.
    if (child)
        window->id = reinterpret_cast<LONG_PTR>(hMenu);
    else if (hMenu && IsMenu(hMenu))
        window->menu = hMenu; // the menu bar
    const HWND hwnd = detail::AddWindow(window);
    if (!hwnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ++windowClass->windowCount;
    (void)detail::CurrentQueue();
    // Child windows follow their siblings in creation order (the dialog tab order); a new
    // top-level window comes to the top.
    detail::LinkWindow(*window, child ? HWND_BOTTOM : HWND_TOP);

    // PlaceDefault and the min/max clamp change these values in place, so WM_NCCREATE and
    // WM_CREATE see the final placement.
    CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                     lpWindowName, lpClassName, dwExStyle};
    PlaceDefault(cs, !child && !(dwStyle & WS_POPUP));
    CBT_CREATEWNDA cbt{&cs, child ? HWND_BOTTOM : HWND_TOP};
    // A nonzero hook result vetoes creation before any creation message, so the window is simply
    // discarded.
    if (detail::CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
        Discard(*window);
        return nullptr;
    }
    if (WantsMinMaxInfo(dwStyle))
        ApplyMinMaxInfo(hwnd, cs);
    // Negative sizes are stored as 0, and a top-level surface is at least 1 by 1.
    cs.cx = std::max(cs.cx, 0);
    cs.cy = std::max(cs.cy, 0);
    window->windowRect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
    if (!child)
        window->surface = std::make_shared<Surface>(std::max(cs.cx, 1), std::max(cs.cy, 1));

    window->created = true;
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        detail::FinishDestruction(hwnd);
        return nullptr;
    }
    // The client area is computed only after WM_NCCREATE succeeds and before WM_CREATE.
    detail::RecalculateClient(*window);
    // A WM_CREATE result of -1 destroys the window through the normal path, since it has already
    // received WM_NCCREATE.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        (void)DestroyWindow(hwnd);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window.
    if (!IsWindow(hwnd))
        return nullptr;
    detail::SendSizeAndMove(*window);
    NotifyParents(*window, WM_CREATE);
    if (!child)
        detail::AnnounceTopLevel(*window);
    // Handlers of the size, move, notify and announce steps may have destroyed the window.
    if (!IsWindow(hwnd))
        return nullptr;
    if (dwStyle & WS_MINIMIZE)
        (void)ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else if (dwStyle & WS_MAXIMIZE)
        (void)ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (dwStyle & WS_VISIBLE)
        (void)ShowWindow(hwnd, SW_SHOW);
    // The show messages may also have destroyed the window.
    return IsWindow(hwnd) ? hwnd : nullptr;
}
