/*
 * Provides rectangle arithmetic with Win32's half-open edges (right and bottom are excluded) and
 * converts points between screen and client coordinates through the window objects' screen
 * rectangles. Hit testing walks child lists in order, and the first child that qualifies wins.
 * WindowFromPoint recurses through ChildUnder and asks this thread's windows WM_NCHITTEST, so an
 * HTTRANSPARENT window passes the point on to its later siblings. ChildWindowFromPointEx looks one
 * level deep only and filters by flags instead of asking. AdjustWindowRectEx grows a client
 * rectangle by the frame, caption and menu sizes from NonClient.
 */
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Painting.h"

#include <algorithm>

namespace detail = winapi_user::detail;

namespace {

bool Inside(const RECT& rect, POINT pt)
{
    // A rectangle {0,0,10,10} contains (9,9) but not (10,0).
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

// The deepest visible, enabled window under a screen point below `parent`, or null.
HWND ChildUnder(const detail::Window& parent, POINT screenPoint)
{
    for (HWND child : parent.children) {
        const auto window = detail::FindWindowObject(child);
        if (!window || !(window->style & WS_VISIBLE) || !Inside(detail::ScreenWindowRect(*window), screenPoint) ||
            !detail::ShapeContains(*window, screenPoint))
            continue;
        // Windows of other threads are never asked, so they always count as hit.
        if (window->threadId == GetCurrentThreadId() &&
            SendMessageA(child, WM_NCHITTEST, 0,
                         MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y))) ==
                HTTRANSPARENT)
            continue;
        // At the top level the disabled window itself is returned. Deeper down, its parent stands
        // in for it.
        if (window->style & WS_DISABLED)
            return &parent == &detail::Desktop() ? child : parent.handle;
        // The search goes deeper only when the point is in the client area. A point on a child's
        // frame, or over no deeper child, returns the child itself.
        if (Inside(detail::ScreenClientRect(*window), screenPoint))
            if (const HWND deeper = ChildUnder(*window, screenPoint))
                return deeper;
        return child;
    }
    return nullptr;
}

} // namespace

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (!lprcDst || !lprcSrc)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// A null pointer, a zero width or height, or inverted edges all count as empty.
BOOL IsRectEmpty(const RECT* lprc) { return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top; }

BOOL PtInRect(const RECT* lprc, POINT pt) { return lprc && Inside(*lprc, pt); }

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left - dx, lprc->top - dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b)
{
    if (!lprcDst || !a || !b)
        return FALSE;
    // For example, {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Touching rectangles {0,0,5,5} and
    // {5,0,10,5} give left 5 and right 5, which is empty, so the result is zeroed and FALSE is
    // returned.
    const RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = result;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* a, const RECT* b)
{
    if (!lprcDst || !a || !b)
        return FALSE;
    // An empty input is ignored rather than widening the result. The union of an empty rectangle
    // and {1,1,3,3} is {1,1,3,3}, and two empty inputs give a zeroed rectangle and FALSE.
    if (IsRectEmpty(a) || IsRectEmpty(b)) {
        *lprcDst = IsRectEmpty(a) ? (IsRectEmpty(b) ? RECT{} : *b) : *a;
        return !IsRectEmpty(lprcDst);
    }
    *lprcDst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpRect)
        return FALSE;
    *lpRect = detail::ScreenWindowRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpRect)
        return FALSE;
    const RECT client = detail::ScreenClientRect(*window);
    *lpRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    // The desktop's client origin is the screen origin.
    const POINT origin = window.get() == &detail::Desktop() ? POINT{0, 0} : detail::ClientOrigin(*window);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    const POINT origin = window.get() == &detail::Desktop() ? POINT{0, 0} : detail::ClientOrigin(*window);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT from{0, 0}, to{0, 0};
    // A null handle stands for screen coordinates and leaves that side's origin at (0,0).
    if ((hWndFrom && !ClientToScreen(hWndFrom, &from)) || (hWndTo && !ClientToScreen(hWndTo, &to)))
        return 0;
    const LONG dx = from.x - to.x, dy = from.y - to.y;
    SetLastError(ERROR_SUCCESS);
    for (UINT index = 0; lpPoints && index < cPoints; ++index) {
        lpPoints[index].x += dx;
        lpPoints[index].y += dy;
    }
    // The offset goes into the low and high words. From a client origin of (100,50) to one of
    // (30,20), dx is 70 and dy is 30, and every point moves by that amount.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT Point) { return ChildUnder(detail::Desktop(), Point); }

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags)
{
    const auto parent = detail::FindWindowObject(hwnd);
    if (!parent)
        return nullptr;
    const RECT client = detail::ScreenClientRect(*parent);
    // pt is in the parent's client coordinates. For any parent other than the desktop, a point
    // outside its client area gives null.
    POINT screen{pt.x, pt.y};
    if (parent.get() != &detail::Desktop()) {
        (void)ClientToScreen(hwnd, &screen);
        if (!Inside(client, screen))
            return nullptr;
    }
    for (HWND child : parent->children) {
        const auto window = detail::FindWindowObject(child);
        if (!window || !Inside(detail::ScreenWindowRect(*window), screen))
            continue;
        if (((flags & CWP_SKIPINVISIBLE) && !(window->style & WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && (window->style & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (window->exStyle & WS_EX_TRANSPARENT)))
            continue;
        return child;
    }
    // When no child matches, the parent itself is returned.
    return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    const int frame = detail::FrameThickness(dwStyle, dwExStyle);
    lpRect->left -= frame;
    lpRect->right += frame;
    lpRect->bottom += frame;
    // The top edge also makes room for the caption and the optional menu bar. With a frame of 4, a
    // caption of 20 and a menu of 19, {0,0,100,100} becomes {-4,-43,104,104}.
    lpRect->top -= frame + detail::CaptionHeight(dwStyle, dwExStyle) + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
