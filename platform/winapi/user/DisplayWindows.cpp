#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Painting.h"

namespace winapi_user::detail {

namespace {

TopLevelKind KindOf(const Window& window)
{
    // Windows that must never take the focus from the window the user types in: pop-ups and
    // tool windows that are not activated (menus, drop-downs, hints).
    const bool popup = (window.style & WS_POPUP) && !(window.style & WS_CAPTION);
    return popup || (window.exStyle & WS_EX_NOACTIVATE) ? TopLevelKind::Popup : TopLevelKind::Normal;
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
    Display().CreateTopLevel(WindowIdOf(window.handle), desc);
    window.announced = true;
    if (window.shape)
        MirrorShape(window);
}

void MirrorPlacement(Window& window) { Display().MoveTopLevel(WindowIdOf(window.handle), window.windowRect); }

void MirrorVisibility(Window& window)
{
    Display().ShowTopLevel(WindowIdOf(window.handle), (window.style & WS_VISIBLE) != 0);
}

// As in Win32, a window's frame and background, and its children's, are drawn as it shows (its
// WM_PAINT comes in the loop's turn as usual). Were they left to that turn too, the screen would
// show what lay beneath the window for as long as the program is busy after showing it (a grid
// filling its rows).
void ShowPainted(Window& window)
{
    if (!window.announced)
        return;
    (void)RedrawWindow(window.handle, nullptr, nullptr, RDW_ERASENOW | RDW_ALLCHILDREN);
    // All of it: the display kept nothing of the window while it was hidden.
    if (window.surface)
        MarkDirty(window, Region(RECT{0, 0, window.surface->Width(), window.surface->Height()}));
    PresentDirtySurfaces();
    if (window.announced)
        MirrorVisibility(window);
}

void MirrorTitle(Window& window) { Display().SetTitle(WindowIdOf(window.handle), window.text); }

void MirrorOwner(Window& window) { Display().SetOwner(WindowIdOf(window.handle), WindowIdOf(window.owner)); }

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
