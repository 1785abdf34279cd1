/*
 * Connects top-level windows to the display backend. AnnounceTopLevel registers a window with its
 * rectangle, kind, title, owner, topmost flag and class background, and each Mirror function then
 * pushes one changed attribute. A handle and a display id convert into each other by
 * reinterpreting the same integer, so no table is kept. The announced flag is set here and cleared
 * by WithdrawTopLevel, and MirrorActivation checks it.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/user/DisplayLink.h"

namespace winapi_user::detail {

namespace {

TopLevelKind KindOf(const Window& window)
{
    // Windows that must never take the focus from the window the user types in: pop-ups and
    // tool windows that are not activated (menus, drop-downs, hints).
    const bool popup = (window.style & WS_POPUP) && !(window.style & WS_CAPTION);
    // A pop-up with a caption counts as Normal; WS_EX_NOACTIVATE makes any window a Popup.
    return popup || (window.exStyle & WS_EX_NOACTIVATE) ? TopLevelKind::Popup : TopLevelKind::Normal;
}

// The colour of the class's solid background brush: the one WM_ERASEBKGND paints by default.
std::optional<COLORREF> ClassBackground(const Window& window)
{
    // A window without a class, or whose class background yields no brush, has no colour.
    const HBRUSH brush = window.windowClass ? BrushFromSysColorValue(window.windowClass->background) : nullptr;
    LOGBRUSH described{};
    // Only a solid brush has one colour; any other brush style gives nullopt.
    if (!brush || GetObjectA(brush, sizeof described, &described) != sizeof described || described.lbStyle != BS_SOLID)
        return std::nullopt;
    return described.lbColor;
}

} // namespace

WindowId WindowIdOf(HWND hwnd) { return static_cast<WindowId>(reinterpret_cast<ULONG_PTR>(hwnd)); }

HWND WindowOfId(WindowId id) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(id)); }

void AnnounceTopLevel(Window& window)
{
    // Announcing makes the calling thread the one that drains display events.
    UseDisplayOnThisThread();
    TopLevelDesc desc;
    desc.screenRect = window.windowRect;
    desc.kind = KindOf(window);
    desc.title = window.text;
    desc.owner = WindowIdOf(window.owner);
    desc.topmost = (window.exStyle & WS_EX_TOPMOST) != 0;
    Display().CreateTopLevel(WindowIdOf(window.handle), desc);
    Display().SetBackground(WindowIdOf(window.handle), ClassBackground(window));
    window.announced = true;
    // A window region set before the announcement is sent now.
    if (window.shape)
        MirrorShape(window);
}

void MirrorPlacement(Window& window) { Display().MoveTopLevel(WindowIdOf(window.handle), window.windowRect); }

void MirrorVisibility(Window& window)
{
    Display().ShowTopLevel(WindowIdOf(window.handle), (window.style & WS_VISIBLE) != 0);
}

void MirrorTitle(Window& window) { Display().SetTitle(WindowIdOf(window.handle), window.text); }

void MirrorOwner(Window& window) { Display().SetOwner(WindowIdOf(window.handle), WindowIdOf(window.owner)); }

void MirrorTopmost(Window& window)
{
    Display().SetTopmost(WindowIdOf(window.handle), (window.exStyle & WS_EX_TOPMOST) != 0);
}

void MirrorActivation(HWND hwnd)
{
    const auto window = FindWindowObject(hwnd);
    // Activation of a window the display does not know is not forwarded.
    if (window && window->announced)
        Display().Activate(WindowIdOf(hwnd));
}

void WithdrawTopLevel(Window& window)
{
    Display().DestroyTopLevel(WindowIdOf(window.handle));
    window.announced = false;
}

} // namespace winapi_user::detail
