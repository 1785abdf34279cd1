/*
 * Keeps each window's PaintState (update region and erase, frame and internal-paint flags) and
 * acts on it. RedrawWindow and its wrappers pass through ApplyRedraw, which marks or clears state
 * in client coordinates and recurses into visible children. PaintNow sends WM_PAINT, WM_NCPAINT
 * and WM_ERASEBKGND at once for the *NOW flags. WM_PAINT is never queued: TakeUpdatePaint searches
 * the tree for a window that needs paint each time the loop asks. BeginPaint takes and clears the
 * update region, so a handler that skips BeginPaint leaves the window still needing paint.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/Painting.h"

#include <cstring>

namespace detail = winapi_user::detail;

// Update regions: invalidation and validation down the window tree, WM_PAINT made from them, and
// the painting of windows now (RDW_UPDATENOW, UpdateWindow).

namespace {

RECT ClientBounds(const detail::Window& window)
{
    return RECT{0, 0, window.clientRect.right - window.clientRect.left,
                window.clientRect.bottom - window.clientRect.top};
}

// Whether the change reaches the window's children (the RDW_ALLCHILDREN / RDW_NOCHILDREN rule).
bool ReachesChildren(const detail::Window& window, UINT flags)
{
    // RDW_ALLCHILDREN overrides everything. Otherwise RDW_NOCHILDREN or the window's own
    // WS_CLIPCHILDREN keeps the change from its children.
    if (flags & RDW_ALLCHILDREN)
        return true;
    return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

void Invalidate(detail::Window& window, const Region& area, bool touchesFrame, UINT flags)
{
    detail::PaintState& paint = window.paint;
    if (flags & RDW_INVALIDATE) {
        // The update region never leaves the client area. Erase is marked only if something inside
        // it was added.
        const Region inside = detail::Intersect(area, Region(ClientBounds(window)));
        paint.update = detail::Unite(paint.update, inside);
        if ((flags & RDW_ERASE) && !inside.IsEmpty())
            paint.erase = true;
        // The frame is marked only when RDW_FRAME is given and the area reaches past the client
        // rectangle.
        if ((flags & RDW_FRAME) && touchesFrame)
            paint.frame = true;
    }
    // Marked independently of RDW_INVALIDATE, so a window can need painting with an empty update
    // region.
    if (flags & RDW_INTERNALPAINT)
        paint.internalPaint = true;
}

void Validate(detail::Window& window, const Region& area, UINT flags)
{
    detail::PaintState& paint = window.paint;
    if (flags & RDW_VALIDATE) {
        paint.update = detail::Subtract(paint.update, area);
        if (flags & RDW_NOFRAME)
            paint.frame = false;
    }
    // Emptying the update region also drops a pending erase.
    if ((flags & RDW_NOERASE) || paint.update.IsEmpty())
        paint.erase = false;
    if (flags & RDW_NOINTERNALPAINT)
        paint.internalPaint = false;
}

// `area` is in the window's client coordinates; null means the whole window, frame included.
void ApplyRedraw(detail::Window& window, const std::optional<Region>& area, UINT flags)
{
    // A hidden window and its whole subtree are left untouched.
    if (!(window.style & WS_VISIBLE))
        return;
    const RECT client = window.clientRect;
    // The whole window in client coordinates. For example, a windowRect of {0,0,220,140} with a
    // clientRect of {10,30,210,130} gives {-10,-30,210,110}.
    const RECT whole{window.windowRect.left - client.left, window.windowRect.top - client.top,
                     window.windowRect.right - client.left, window.windowRect.bottom - client.top};
    const Region target = area ? *area : Region(whole);
    const bool touchesFrame = !detail::Subtract(target, Region(ClientBounds(window))).IsEmpty();
    Invalidate(window, target, touchesFrame, flags);
    // Validation runs after invalidation, so when both flags are given, validation wins where they
    // overlap.
    Validate(window, target, flags);
    if (!ReachesChildren(window, flags))
        return;
    // Copied and looked up again per handle, so a child that disappears meanwhile is skipped.
    const std::vector<HWND> children = window.children;
    for (HWND hwnd : children) {
        const auto child = detail::FindWindowObject(hwnd);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        // The child's window rectangle is in this window's client coordinates. Shifting by the
        // child's client origin converts the overlap to the child's client coordinates: with a
        // client origin of (50,20), the point (60,25) becomes (10,5).
        const Region inChild = detail::Offset(detail::Intersect(target, Region(child->windowRect)),
                                              -child->clientRect.left, -child->clientRect.top);
        if (!inChild.IsEmpty())
            ApplyRedraw(*child, inChild, (flags & RDW_ALLCHILDREN) ? flags : flags & ~RDW_NOCHILDREN);
    }
}

void SendFrame(detail::Window& window)
{
    if (!window.paint.frame)
        return;
    // Cleared before the send, so a frame invalidated again during WM_NCPAINT stays pending.
    window.paint.frame = false;
    (void)SendMessageA(window.handle, WM_NCPAINT, 1, 0);
}

void SendErase(detail::Window& window)
{
    if (!window.paint.erase || window.paint.update.IsEmpty())
        return;
    window.paint.erase = false;
    // The DC is clipped to the update region, converted to screen coordinates.
    const HDC dc = detail::OpenWindowDC(window.handle, DCX_USESTYLE,
                                        detail::ClientToScreenRegion(window, window.paint.update), std::nullopt);
    (void)SendMessageA(window.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    (void)ReleaseDC(window.handle, dc);
}

// RDW_UPDATENOW and RDW_ERASENOW: the window first, then its children.
void PaintNow(HWND hwnd, UINT flags)
{
    const auto window = detail::FindWindowObject(hwnd);
    // Windows hidden anywhere up their parent chain are not painted.
    if (!window || !detail::IsVisibleChain(*window))
        return;
    // RDW_UPDATENOW sends WM_PAINT when something is pending and leaves the frame to BeginPaint;
    // otherwise it sends only a pending frame. RDW_ERASENOW alone sends the frame and erase but
    // never WM_PAINT.
    if (flags & RDW_UPDATENOW) {
        if (!window->paint.update.IsEmpty() || window->paint.internalPaint) {
            // Cleared before the send, so an internal paint requested during WM_PAINT is kept.
            window->paint.internalPaint = false;
            (void)SendMessageA(hwnd, WM_PAINT, 0, 0);
        } else {
            SendFrame(*window);
        }
    } else {
        SendFrame(*window);
        SendErase(*window);
    }
    // The handlers may have destroyed the window, so its children are walked only while it still
    // exists.
    if (!IsWindow(hwnd) || !ReachesChildren(*window, flags))
        return;
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        PaintNow(child, (flags & RDW_ALLCHILDREN) ? flags : flags & ~RDW_NOCHILDREN);
}

// The first window below `window` (itself included), parents first, that has something to paint.
HWND FindPainter(const detail::Window& window, const detail::MessageFilter& filter)
{
    // The desktop is searched but never painted itself. A hidden window hides its whole subtree
    // from the search.
    if (&window != &detail::Desktop()) {
        if (!(window.style & WS_VISIBLE))
            return nullptr;
        // Only windows of the calling thread are painted by its loop.
        if (window.threadId == GetCurrentThreadId() && detail::NeedsPaint(window) && filter.AdmitsWindow(window.handle))
            return window.handle;
    }
    for (HWND hwnd : window.children)
        if (const auto child = detail::FindWindowObject(hwnd))
            if (const HWND found = FindPainter(*child, filter))
                return found;
    return nullptr;
}

std::optional<Region> AreaOf(const RECT* rect, HRGN rgn)
{
    // A region handle wins over a rectangle. An unreadable handle yields empty, which RedrawWindow
    // treats as failure.
    if (rgn)
        return detail::RegionOfHandle(rgn);
    if (rect)
        return Region(*rect);
    return std::nullopt;
}

// A child gone down the z-order: the siblings now above it show again where they overlap it, their
// frames included. Those that were above it already only paint what they show anyway.
void RepaintSiblingsAbove(const detail::Window& window)
{
    const auto parent = detail::FindWindowObject(window.parent);
    // A window with no parent object has no siblings to repaint.
    if (!parent)
        return;
    const std::vector<HWND> siblings = parent->children;
    for (HWND hwnd : siblings) {
        // Siblings earlier in the list lie above this window, so the walk stops at the window
        // itself.
        if (hwnd == window.handle)
            break;
        const auto sibling = detail::FindWindowObject(hwnd);
        if (!sibling)
            continue;
        // Both rectangles are in the parent's client coordinates.
        const Region overlap = detail::Offset(detail::Intersect(Region(window.windowRect), Region(sibling->windowRect)),
                                              -sibling->clientRect.left, -sibling->clientRect.top);
        if (!overlap.IsEmpty())
            ApplyRedraw(*sibling, overlap, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace

namespace winapi_user::detail {

bool NeedsPaint(const Window& window)
{
    return !window.paint.update.IsEmpty() || window.paint.frame || window.paint.internalPaint;
}

bool TakeUpdatePaint(const MessageFilter& filter, MSG& out)
{
    // Depth-first, parents before children, in child-list order.
    const HWND hwnd = FindPainter(Desktop(), filter);
    if (!hwnd)
        return false;
    // Internal paint is cleared when the message is taken, so it produces one WM_PAINT. The update
    // region stays until BeginPaint.
    if (const auto window = FindWindowObject(hwnd))
        window->paint.internalPaint = false;
    POINT pt{};
    (void)GetCursorPos(&pt);
    out = MSG{hwnd, WM_PAINT, 0, 0, GetTickCount(), pt};
    return true;
}

void RepaintAfterPositionChange(Window& window, const RECT& oldWindowRect, bool wasVisible, UINT flags)
{
    if (flags & SWP_NOREDRAW)
        return;
    const bool visible = (window.style & WS_VISIBLE) != 0;
    const bool moved = oldWindowRect.left != window.windowRect.left || oldWindowRect.top != window.windowRect.top;
    const bool sized = oldWindowRect.right - oldWindowRect.left != window.windowRect.right - window.windowRect.left ||
                       oldWindowRect.bottom - oldWindowRect.top != window.windowRect.bottom - window.windowRect.top;
    const bool topLevel = IsTopLevel(window);
    const bool restacked = !(flags & SWP_NOZORDER) && !topLevel;
    // A top-level window that only moves or is restacked does not repaint. A child that moves by
    // any amount, or changes z-order, repaints whole.
    const bool changed = (visible && !wasVisible) || sized || (moved && !topLevel) || restacked ||
                         (flags & SWP_FRAMECHANGED);
    if (visible && changed)
        ApplyRedraw(window, std::nullopt, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // Only a window that stayed visible while changing z-order exposes itself to the siblings it
    // went under.
    if (visible && wasVisible && restacked)
        RepaintSiblingsAbove(window);
    // What the window uncovered in its parent.
    const bool uncovered = wasVisible && (!visible || moved || sized);
    if (topLevel || !uncovered)
        return;
    // A child's rectangles are in its parent's client coordinates already.
    if (const auto parent = FindWindowObject(window.parent)) {
        // Still in the parent's client coordinates, which ApplyRedraw expects. For example, an old
        // rect of {0,0,100,100} and a new one of {50,0,150,100} expose {0,0,50,100}.
        const Region exposed = Subtract(Region(oldWindowRect), visible ? Region(window.windowRect) : Region{});
        // The windows it covered paint what it uncovered, their frames included.
        ApplyRedraw(*parent, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace winapi_user::detail

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    if (!hWnd) {
        // A null window redraws every top-level window of this thread with RDW_ALLCHILDREN forced,
        // and always succeeds.
        for (HWND top : detail::Desktop().children)
            if (const auto window = detail::FindWindowObject(top); window && window->threadId == GetCurrentThreadId())
                (void)RedrawWindow(top, lprcUpdate, hrgnUpdate, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    std::optional<Region> area = AreaOf(lprcUpdate, hrgnUpdate);
    // A region handle that cannot be read fails the call.
    if (hrgnUpdate && !area)
        return FALSE;
    // With no area, the client area is used unless RDW_FRAME is given. In that case the area stays
    // null, which ApplyRedraw reads as the whole window, frame included.
    if (!area && !(flags & RDW_FRAME))
        area = Region(ClientBounds(*window));
    ApplyRedraw(*window, area, flags);
    // Painting now comes after the whole subtree has been marked.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNow(hWnd, flags);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    // A null rectangle invalidates the whole client area.
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    // Validation never reaches the children.
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) { return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    const bool any = !window->paint.update.IsEmpty();
    // Reports the bounding box of the update region, or an all-zero rectangle when it is empty.
    if (lpRect)
        *lpRect = any ? window->paint.update.Bounds() : RECT{};
    // Erasing on request happens only when something is pending.
    if (any && bErase)
        SendErase(*window);
    return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return ERROR;
    const Region update = window->paint.update;
    const GdiObject copy(detail::NewRegionHandle(update));
    // The result is CombineRgn's region kind, written into the caller's handle.
    const int kind = CombineRgn(hRgn, copy.Get(), nullptr, RGN_COPY);
    if (bErase)
        SendErase(*window);
    return kind;
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN))
        return FALSE;
    // Surfaces are presented after the synchronous paint, so the painted pixels show before
    // UpdateWindow returns.
    detail::PresentDirtySurfaces();
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || !lpPaint)
        return nullptr;
    std::memset(lpPaint, 0, sizeof *lpPaint);
    // The caret is hidden until EndPaint shows it again.
    detail::HideCaretForPaint(hWnd);
    // The frame is painted first, and WM_NCPAINT may destroy the window, hence the check that
    // follows.
    SendFrame(*window);
    if (!IsWindow(hWnd))
        return nullptr;
    const Region update = window->paint.update;
    const bool erase = window->paint.erase;
    // The state is taken and cleared before any drawing, so invalidations made during painting are
    // kept for the next WM_PAINT.
    window->paint.update = Region{};
    window->paint.erase = false;
    window->paint.internalPaint = false;
    const HDC dc =
        detail::OpenWindowDC(hWnd, DCX_USESTYLE, detail::ClientToScreenRegion(*window, update), std::nullopt);
    lpPaint->hdc = dc;
    // An empty update region gives an all-zero paint rectangle.
    lpPaint->rcPaint = update.IsEmpty() ? RECT{} : update.Bounds();
    // fErase tells the window that the background is still to be erased.
    if (erase && !update.IsEmpty())
        lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint)
        return FALSE;
    (void)ReleaseDC(hWnd, lpPaint->hdc);
    detail::ShowCaretAfterPaint(hWnd);
    return TRUE;
}
