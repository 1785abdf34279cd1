/*
 * Scrolls pixels within a window's client area (ScrollWindowEx, ScrollWindow) or within a DC's
 * clip box (ScrollDC). Each one limits the scroll area and the clip to its bounds and blits the
 * shifted pixels, clipped to where they land. It then works out with Uncovered what must be
 * repainted and hands that to the caller through ReturnUpdate. Only ScrollWindowEx changes window
 * state: it moves the pending update region, can move child windows, and can invalidate what was
 * uncovered.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/Painting.h"

namespace detail = winapi_user::detail;

// Scrolling moves the pixels that stay visible and invalidates what the move uncovered (and
// what came from places that were not visible), shifting a pending update region with them.

namespace {

// The client rectangle moved to the origin, e.g. a clientRect of {10,30,210,130} gives
// {0,0,200,100}.
RECT ClientBounds(const detail::Window& window)
{
    return RECT{0, 0, window.clientRect.right - window.clientRect.left,
                window.clientRect.bottom - window.clientRect.top};
}

// The part of `area` to repaint after moving its pixels by (dx, dy) inside `clip`, given the
// pixels that were really there (`valid`).
Region Uncovered(const Region& area, const Region& clip, const Region& valid, int dx, int dy)
{
    // Worked case: an area and clip of x 0..100, all valid, dx 10. Then source is 0..100, moved is
    // 10..100, touched is 0..100, and the result is the strip 0..10.
    const Region source = detail::Intersect(area, clip);
    // Only pixels that were valid count as carried over. A destination fed from an invalid source
    // stays in the result.
    const Region moved = detail::Intersect(detail::Offset(detail::Intersect(source, valid), dx, dy), clip);
    const Region touched = detail::Unite(source, detail::Intersect(detail::Offset(source, dx, dy), clip));
    return detail::Subtract(touched, moved);
}

// A null handle or rectangle pointer skips that output. An empty region reports an all-zero
// rectangle.
void ReturnUpdate(const Region& update, HRGN hrgnUpdate, LPRECT prcUpdate)
{
    if (hrgnUpdate) {
        const GdiObject copy(detail::NewRegionHandle(update));
        (void)CombineRgn(hrgnUpdate, copy.Get(), nullptr, RGN_COPY);
    }
    if (prcUpdate)
        *prcUpdate = update.IsEmpty() ? RECT{} : update.Bounds();
}

void ScrollChildren(detail::Window& window, const RECT* prcScroll, int dx, int dy)
{
    // Walks a copy of the child list and looks up each handle again, so a child that is gone by
    // its turn is skipped.
    const std::vector<HWND> children = window.children;
    for (HWND hwnd : children) {
        const auto child = detail::FindWindowObject(hwnd);
        if (!child)
            continue;
        RECT common{};
        // With a scroll rectangle, only children whose window rectangle meets it move. Without
        // one, every child moves.
        if (prcScroll && !IntersectRect(&common, prcScroll, &child->windowRect))
            continue;
        (void)SetWindowPos(hwnd, nullptr, child->windowRect.left + dx, child->windowRect.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

// Returns ERROR for a window this thread does not own. Otherwise it returns the region kind of the
// uncovered area.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window)
        return ERROR;
    // Both the scroll area and the clip are cut to the client area. A null rectangle means the
    // whole client area.
    const Region client(ClientBounds(*window));
    const Region area = prcScroll ? detail::Intersect(Region(*prcScroll), client) : client;
    const Region clip = prcClip ? detail::Intersect(Region(*prcClip), client) : client;
    // The caret is hidden across the blit and shown again at the end, so it is not copied with the
    // pixels.
    HideCaret(hWnd);
    // Taken before the blit: it is the set of pixels that really held the window's image, and
    // Uncovered uses it as `valid`.
    const Region visible = detail::VisibleClientRegion(*window);
    const HDC dc = GetDCEx(hWnd, nullptr, DCX_CACHE | DCX_USESTYLE);
    // The destination of the move. Clipping the DC to it keeps the rectangular blit of the
    // bounding box from writing outside the clip or the area.
    const Region moved = detail::Intersect(detail::Offset(detail::Intersect(area, clip), dx, dy), clip);
    if (!moved.IsEmpty()) {
        const GdiObject destination(detail::NewRegionHandle(moved));
        (void)ExtSelectClipRgn(dc, destination.Get(), RGN_AND);
        const RECT box = detail::Intersect(area, clip).Bounds();
        (void)BitBlt(dc, box.left + dx, box.top + dy, box.right - box.left, box.bottom - box.top, dc, box.left, box.top,
                     SRCCOPY);
    }
    (void)ReleaseDC(hWnd, dc);
    // Worked case: a pending update at y 0..10 with dy 20 and a clip covering y 0..100 moves to y
    // 20..30. Any part pushed outside the clip is dropped, and any part outside the area stays
    // where it was.
    const Region update = Uncovered(area, clip, visible, dx, dy);
    // A pending update inside the scrolled area moves with the pixels.
    const Region pending = detail::Intersect(window->paint.update, area);
    window->paint.update = detail::Unite(detail::Subtract(window->paint.update, pending),
                                         detail::Intersect(detail::Offset(pending, dx, dy), clip));
    if (flags & SW_SCROLLCHILDREN)
        ScrollChildren(*window, prcScroll, dx, dy);
    // The children are repainted too only when they were moved along with the pixels.
    if (flags & SW_INVALIDATE) {
        const GdiObject invalid(detail::NewRegionHandle(update));
        (void)RedrawWindow(hWnd, nullptr, invalid.Get(),
                           RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                               ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
    }
    ShowCaret(hWnd);
    ReturnUpdate(update, hrgnUpdate, prcUpdate);
    return update.Kind();
}

// Always invalidates and erases what was uncovered. It moves the children only when the whole
// client area scrolls (no rectangle).
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

// Works only inside the DC's clip box and changes no window state. A null scroll rectangle means
// the whole clip box.
BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate, LPRECT lprcUpdate)
{
    RECT bounds{};
    // A DC whose clip box cannot be read fails before anything is drawn.
    if (GetClipBox(hDC, &bounds) == ERROR)
        return FALSE;
    const Region area(lprcScroll ? *lprcScroll : bounds);
    const Region clip = lprcClip ? detail::Intersect(Region(*lprcClip), Region(bounds)) : Region(bounds);
    const RECT box = detail::Intersect(area, clip).Bounds();
    const Region moved = detail::Intersect(detail::Offset(detail::Intersect(area, clip), dx, dy), clip);
    if (!moved.IsEmpty()) {
        // The saved DC state restores the clip after the blit. The clip here is the bounding box
        // of the destination, not the region itself.
        const SavedDC saved(hDC);
        const RECT target = moved.Bounds();
        (void)IntersectClipRect(hDC, target.left, target.top, target.right, target.bottom);
        (void)BitBlt(hDC, box.left + dx, box.top + dy, box.right - box.left, box.bottom - box.top, hDC, box.left,
                     box.top, SRCCOPY);
    }
    // Everything inside the clip box counts as real pixels, so only what the move left behind is
    // reported.
    ReturnUpdate(Uncovered(area, clip, Region(bounds), dx, dy), hrgnUpdate, lprcUpdate);
    return TRUE;
}
