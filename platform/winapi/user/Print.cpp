/*
 * Renders a window into a caller's DC. The frame is drawn first; then, with the clip and origin
 * moved to the client area, the window gets WM_ERASEBKGND and WM_PRINTCLIENT; then each visible
 * child gets its own WM_PRINT with the DC's origin at that child's corner.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/Painting.h"

// DefWindowProc's WM_PRINT: the window renders itself into any DC (a memory DC, usually) with
// its window's top-left corner at the DC's origin: frame, background, client, then its children
// at their places, bottom of the z-order first.

namespace winapi_user::detail {

namespace {

POINT ClientOffset(const Window& window)
{
    return POINT{window.clientRect.left - window.windowRect.left, window.clientRect.top - window.windowRect.top};
}

void PrintChildren(const Window& window, HDC dc, LPARAM flags)
{
    const POINT client = ClientOffset(window);
    // A copy, so a child created or destroyed by a WM_PRINT handler cannot invalidate the loop.
    const std::vector<HWND> children = window.children;
    // The list holds the topmost child first, so walking it backwards paints higher children over
    // lower ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const HWND hwnd = *it;
        const auto child = FindWindowObject(hwnd);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const SavedDC saved(dc);
        // Child rectangles are in the parent's client coordinates: a client offset of (4,24) and a
        // child at (10,10) put the child's corner at (14,34). Each child always gets
        // PRF_NONCLIENT.
        const POINT at{client.x + child->windowRect.left, client.y + child->windowRect.top};
        (void)IntersectClipRect(dc, at.x, at.y, at.x + (child->windowRect.right - child->windowRect.left),
                                at.y + (child->windowRect.bottom - child->windowRect.top));
        (void)OffsetViewportOrgEx(dc, at.x, at.y, nullptr);
        (void)SendMessageA(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
    }
}

} // namespace

void DefaultPrint(HWND hwnd, HDC dc, LPARAM flags)
{
    const auto window = FindWindowObject(hwnd);
    if (!window || !dc)
        return;
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    if (flags & PRF_NONCLIENT)
        DrawNonClient(*window, dc, IsCaptionActive(*window));
    {
        const POINT client = ClientOffset(*window);
        // Scoped so that the clip and origin return to the window's corner before the children are
        // printed.
        const SavedDC saved(dc);
        const int width = window->clientRect.right - window->clientRect.left;
        const int height = window->clientRect.bottom - window->clientRect.top;
        (void)IntersectClipRect(dc, client.x, client.y, client.x + width, client.y + height);
        (void)OffsetViewportOrgEx(dc, client.x, client.y, nullptr);
        if (flags & PRF_ERASEBKGND)
            (void)SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        if (flags & PRF_CLIENT)
            (void)SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    }
    // The messages above may destroy the window. The held object stays valid, but its children are
    // printed only while the handle still exists.
    if ((flags & PRF_CHILDREN) && IsWindow(hwnd))
        PrintChildren(*window, dc, flags);
}

} // namespace winapi_user::detail
