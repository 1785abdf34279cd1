#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/user/DisplayLink.h"

namespace winapi_user::detail {

namespace {

TopLevelKind KindOf(const Window& window)
{
    // Windows that must never take the focus from the window the user types in: pop-ups and
    // tool windows that are not activated (menus, drop-downs, hints).
    const bool popup = (window.style & WS_POPUP) && !(window.style & WS_CAPTION);
    return popup || (window.exStyle & WS_EX_NOACTIVATE) ? TopLevelKind::Popup : TopLevelKind::Normal;
}

// The colour of the class's solid background brush: the one WM_ERASEBKGND paints by default.
std::optional<COLORREF> ClassBackground(const Window& window)
{
    const HBRUSH brush = window.windowClass ? BrushFromSysColorValue(window.windowClass->background) : nullptr;
    LOGBRUSH described{};
    if (!brush || GetObjectA(brush, sizeof described, &described) != sizeof described || described.lbStyle != BS_SOLID)
        return std::nullopt;
    return described.lbColor;
}

// What the window's WM_ERASEBKGND leaves on a one-pixel DC first filled with `ground` (the pixel
// stands for the middle of its client area); nothing when the window answers that it erased nothing.
std::optional<COLORREF> ErasedPixel(const Window& window, COLORREF ground)
{
    const GdiObject bitmap(CreateBitmap(1, 1, 1, 32, nullptr));
    const MemoryDC dc(nullptr, bitmap.Get());
    if (!dc.Valid())
        return std::nullopt;
    (void)SetPixel(dc.Handle(), 0, 0, ground);
    LRESULT erased = 0;
    {
        const SavedDC saved(dc.Handle());
        const RECT& client = window.clientRect;
        (void)SetViewportOrgEx(dc.Handle(), -(client.right - client.left) / 2, -(client.bottom - client.top) / 2,
                               nullptr);
        erased = SendMessageA(window.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Handle()), 0);
    }
    if (!erased)
        return std::nullopt;
    return GetPixel(dc.Handle(), 0, 0);
}

// The colour a window whose class has no background brush erases itself in (a class library's
// form paints its own colour), as any window may be asked to erase into a DC it is handed. A window
// that says it erased and left the black pixel black is asked again on white: one that leaves that
// too erases nothing there.
std::optional<COLORREF> ErasedColour(const Window& window)
{
    for (const COLORREF ground : {RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF)}) {
        const std::optional<COLORREF> erased = ErasedPixel(window, ground);
        if (erased != ground)
            return erased;
    }
    return std::nullopt;
}

} // namespace

WindowId WindowIdOf(HWND hwnd) { return static_cast<WindowId>(reinterpret_cast<ULONG_PTR>(hwnd)); }

HWND WindowOfId(WindowId id) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(id)); }

void AnnounceTopLevel(Window& window)
{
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
    if (window.shape)
        MirrorShape(window);
}

void MirrorPlacement(Window& window) { Display().MoveTopLevel(WindowIdOf(window.handle), window.windowRect); }

// A window about to show tells the screen its colour of the moment, so the screen never shows what
// lay beneath it until its first paint.
void MirrorVisibility(Window& window)
{
    const bool visible = (window.style & WS_VISIBLE) != 0;
    if (visible && !ClassBackground(window))
        Display().SetBackground(WindowIdOf(window.handle), ErasedColour(window));
    Display().ShowTopLevel(WindowIdOf(window.handle), visible);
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
    if (window && window->announced)
        Display().Activate(WindowIdOf(hwnd));
}

void WithdrawTopLevel(Window& window)
{
    Display().DestroyTopLevel(WindowIdOf(window.handle));
    window.announced = false;
}

} // namespace winapi_user::detail
