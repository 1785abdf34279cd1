/*
 * Moves, sizes, shows, hides, minimises, maximises and restacks windows. SetWindowPos does the
 * work: it fills a WINDOWPOS, lets the window edit it through WM_WINDOWPOSCHANGING, and gets the
 * new client area from WM_NCCALCSIZE. It then stores the rectangles, z-order and visibility,
 * mirrors them to the display backend, repaints, activates and sends WM_WINDOWPOSCHANGED.
 * ShowWindow picks the target state and flags, updates style and rectangle through ChangeState,
 * and hands the move to SetWindowPos. Sent messages can destroy the window, so IsWindow is checked
 * after them before more state is touched.
 */
#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Hooks.h"
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/WindowInternals.h"

#include <algorithm>
#include <optional>

namespace detail = winapi_user::detail;

// SetWindowPos and ShowWindow own the order of the messages of moving, sizing, showing, hiding
// and z-ordering: WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, activation,
// WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE and WM_SIZE).

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }

int Height(const RECT& rect) { return rect.bottom - rect.top; }

RECT Moved(const RECT& rect, int dx, int dy)
{
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Records the topmost bit, applies HWND_TOPMOST or HWND_NOTOPMOST to it and places the window in
// its parent's child list. The display backend is told only when the bit actually changed.
void ApplyZOrder(detail::Window& window, HWND insertAfter)
{
    const DWORD topmost = window.exStyle & WS_EX_TOPMOST;
    if (insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        window.exStyle &= ~WS_EX_TOPMOST;
    detail::LinkWindow(window, insertAfter);
    if (window.announced && (window.exStyle & WS_EX_TOPMOST) != topmost)
        detail::MirrorTopmost(window);
}

// Only announced windows are mirrored. The surface is resized to at least 1x1, so a zero-sized
// window keeps a usable surface. A raise is sent only when visibility did not also change.
void MirrorOnDisplay(detail::Window& window, bool sized, bool moved, bool visibilityChanged, bool raised)
{
    if (!window.announced)
        return;
    if (sized && window.surface)
        window.surface->Resize(std::max(Width(window.windowRect), 1), std::max(Height(window.windowRect), 1));
    if (sized || moved)
        detail::MirrorPlacement(window);
    if (visibilityChanged)
        detail::MirrorVisibility(window);
    if (raised && !visibilityChanged)
        Display().Raise(detail::WindowIdOf(window.handle));
}

// Starts from the computed defaults and lets the window procedure adjust them through
// WM_GETMINMAXINFO.
MINMAXINFO MinMaxInfo(detail::Window& window)
{
    MINMAXINFO info = detail::DefaultMinMaxInfo(window.style, window.exStyle);
    (void)SendMessageA(window.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

struct Placement {
    RECT rect{};
    UINT flags = 0;
};

// The right edge of another minimised sibling shown across `rect`, or nothing when none is.
std::optional<LONG> MinimisedWindowAcross(const RECT& rect, const detail::Window& except)
{
    // Only visible, minimised siblings other than the window itself count. The first one in the
    // parent's child order that overlaps `rect` decides the result.
    const auto parent = detail::FindWindowObject(except.parent);
    if (!parent)
        return std::nullopt;
    for (HWND sibling : parent->children) {
        const auto other = detail::FindWindowObject(sibling);
        RECT common{};
        if (other && other.get() != &except &&
            (other->style & (WS_MINIMIZE | WS_VISIBLE)) == (WS_MINIMIZE | WS_VISIBLE) &&
            IntersectRect(&common, &other->windowRect, &rect))
            return other->windowRect.right;
    }
    return std::nullopt;
}

// Where a window goes when it is minimised. A window manager keeps an icon for a top-level window,
// and the window itself goes out of sight at (-32000, -32000). Without one nothing would bring it
// back: as Win32 arranges minimised windows when no shell does, the window stays on the screen as
// a small caption bar, in the first free place along the bottom of the work area from the left,
// rows stacking upwards; a bar its window made wider than the others (a skinned caption's) is
// passed by its whole width. A child window (a document of an MDI client) does the same in its
// parent's client area.
RECT MinimisedPlace(const detail::Window& window)
{
    // Example: a 1024x768 work area with 160x24 bars gives 32 rows. Row 0 first tries
    // {0,744,160,768}; if a minimised sibling covers 0..200 there, the next try is
    // {200,744,360,768}.
    const int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
    const bool child = (window.style & WS_CHILD) != 0;
    if (!child && Display().HasWindowManager())
        return RECT{-32000, -32000, -32000 + width, -32000 + height};
    RECT work = Display().WorkArea();
    if (child)
        (void)GetClientRect(window.parent, &work);
    // At least one row is tried, even when the area is shorter than one bar.
    const int rows = std::max(1, Height(work) / height);
    for (int row = 0; row < rows; ++row) {
        const int bottom = work.bottom - row * height;
        // The leftmost place is always tried, even in an area narrower than one bar; later places
        // must fit inside the right edge.
        for (LONG left = work.left; left == work.left || left + width <= work.right;) {
            const RECT place{left, bottom - height, left + width, bottom};
            const std::optional<LONG> taken = MinimisedWindowAcross(place, window);
            if (!taken)
                return place;
            // Jumping to the blocker's right edge passes a wider bar in one step; the max keeps
            // left growing, so the loop ends.
            left = std::max(*taken, left + 1);
        }
    }
    // When every place is taken, the window overlaps the bottom-left place.
    return RECT{work.left, work.bottom - height, work.left + width, work.bottom};
}

// The new place of a window being minimised, maximised or restored, with its style updated.
Placement ChangeState(detail::Window& window, int command)
{
    // The restore rectangle is saved only from the normal state, so minimising a maximised window
    // keeps the rectangle from before it was maximised.
    const bool normal = !(window.style & (WS_MINIMIZE | WS_MAXIMIZE));
    if (normal)
        window.normalRect = window.windowRect;
    // SWP_FRAMECHANGED makes SetWindowPos recompute the client area through WM_NCCALCSIZE even
    // when the size is unchanged.
    Placement placement{window.windowRect, SWP_FRAMECHANGED | SWP_STATECHANGED};
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // Remembered so that RestoreTarget maximises the window again on restore.
        window.restoreMaximized = (window.style & WS_MAXIMIZE) != 0;
        window.style = (window.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        placement.rect = MinimisedPlace(window);
        break;
    case SW_SHOWMAXIMIZED: {
        // The maximised place comes from MINMAXINFO. A work area of 0,0,1920,1040 with a 4-pixel
        // frame gives position (-4,-4) and size 1928x1048.
        const MINMAXINFO info = MinMaxInfo(window);
        window.style = (window.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        placement.rect = RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                              info.ptMaxPosition.y + info.ptMaxSize.y};
        break;
    }
    // Every other command restores: both state bits are cleared and the saved normal rectangle is
    // used.
    default:
        window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        placement.rect = window.normalRect;
        break;
    }
    return placement;
}

// A minimised window that was maximised goes back to maximised when restored.
int RestoreTarget(const detail::Window& window, int command)
{
    // Only SW_RESTORE is redirected; SW_SHOWNORMAL on the same window restores it to normal.
    const bool restoresMaximized = (window.style & WS_MINIMIZE) && window.restoreMaximized;
    return command == SW_RESTORE && restoresMaximized ? SW_SHOWMAXIMIZED : command;
}

bool ChangesState(const detail::Window& window, int command)
{
    // Commands such as SW_SHOW, SW_SHOWNA or SW_HIDE never change the state, only the visibility.
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        return !(window.style & WS_MINIMIZE);
    case SW_SHOWMAXIMIZED:
        return !(window.style & WS_MAXIMIZE);
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        return (window.style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    default:
        return false;
    }
}

// Hiding an inactive window leaves the z-order alone and activates nothing. Hiding the active
// window drops those two flags, but SetWindowPos still never activates a window it hides.
// SW_MINIMIZE raises without activating; the remaining show commands raise and activate.
UINT ShowFlags(int command, bool isActive)
{
    switch (command) {
    case SW_HIDE:
        return SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | (isActive ? 0 : SWP_NOACTIVATE | SWP_NOZORDER);
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
        return SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
    case SW_MINIMIZE:
        return SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    default:
        return SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    }
}

bool HasFocusWithin(HWND hwnd)
{
    // True when the focus is on the window or on one of its descendants.
    const HWND focus = GetFocus();
    return focus && (focus == hwnd || IsChild(hwnd, focus));
}

} // namespace

namespace winapi_user::detail {

MINMAXINFO DefaultMinMaxInfo(DWORD style, DWORD exStyle)
{
    const RECT work = Display().WorkArea();
    const int frame = FrameThickness(style, exStyle);
    MINMAXINFO info{};
    // The maximised size is the work area grown by the frame on every side, so the frame lies
    // outside the work area.
    info.ptMaxSize = POINT{Width(work) + 2 * frame, Height(work) + 2 * frame};
    info.ptMaxPosition = POINT{work.left - frame, work.top - frame};
    // Only a window with a sizing frame or a full caption gets a minimum tracking size; the others
    // keep 0x0.
    const bool framed = (style & WS_THICKFRAME) || (style & WS_CAPTION) == WS_CAPTION;
    if (framed)
        info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return info;
}

void RecalculateClient(Window& window)
{
    // With wParam FALSE, WM_NCCALCSIZE takes the window rectangle and returns the client rectangle
    // in the same coordinates.
    RECT rect = window.windowRect;
    (void)SendMessageA(window.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    window.clientRect = rect;
}

void SendSizeAndMove(Window& window)
{
    const HWND hwnd = window.handle;
    // A minimised state takes precedence over a maximised one.
    const WPARAM kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
    // WM_SIZE gets the client width and height, and WM_MOVE the client's top-left relative to the
    // parent's client area. Each value is truncated to a 16-bit half of lParam.
    const RECT client = window.clientRect;
    (void)SendMessageA(hwnd, WM_SIZE, kind,
                       MAKELPARAM(static_cast<WORD>(Width(client)), static_cast<WORD>(Height(client))));
    (void)SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
}

} // namespace winapi_user::detail

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    // Only the owning thread may move the window, and the desktop never moves.
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || window.get() == &detail::Desktop())
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    // Show and hide flags that would change nothing are dropped, so visibilityChanged below
    // reflects a real change.
    if (wasVisible)
        uFlags &= ~SWP_SHOWWINDOW;
    else
        uFlags &= ~SWP_HIDEWINDOW;
    // A move never activates a child window.
    if (!detail::IsTopLevel(*window))
        uFlags |= SWP_NOACTIVATE;
    // Inserting a window after itself means no restacking.
    if (hWndInsertAfter == hWnd)
        uFlags |= SWP_NOZORDER;
    // Values the flags exclude come from the current rectangle, and negative sizes become 0.
    WINDOWPOS pos{hWnd,
                  hWndInsertAfter,
                  (uFlags & SWP_NOMOVE) ? window->windowRect.left : X,
                  (uFlags & SWP_NOMOVE) ? window->windowRect.top : Y,
                  (uFlags & SWP_NOSIZE) ? Width(window->windowRect) : std::max(cx, 0),
                  (uFlags & SWP_NOSIZE) ? Height(window->windowRect) : std::max(cy, 0),
                  uFlags};
    // The handler may edit any field of pos, the flags included; everything below reads pos, not
    // the arguments.
    if (!(uFlags & SWP_NOSENDCHANGING))
        (void)SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsWindow(hWnd))
        return FALSE;

    const RECT oldWindow = window->windowRect;
    const RECT oldClient = window->clientRect;
    const RECT newWindow{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    const bool sized = Width(newWindow) != Width(oldWindow) || Height(newWindow) != Height(oldWindow);
    const bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    // A move without a size change shifts the client area by the same offset: a window moved from
    // (10,10) to (30,50) turns a client top-left of (14,30) into (34,70).
    RECT newClient = Moved(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        // rgrc holds the new window, old window and old client rectangles, and the handler leaves
        // the new client area in rgrc[0].
        NCCALCSIZE_PARAMS params{{newWindow, oldWindow, oldClient}, &pos};
        (void)SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        newClient = params.rgrc[0];
    }
    if (!IsWindow(hWnd))
        return FALSE;
    window->windowRect = newWindow;
    window->clientRect = newClient;
    // Set for any z-order change, including a move to the bottom.
    const bool raised = !(pos.flags & SWP_NOZORDER);
    if (raised)
        ApplyZOrder(*window, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    const bool visibilityChanged = (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
    MirrorOnDisplay(*window, sized, moved, visibilityChanged, raised);
    // Runs after the new geometry and visibility are stored, and receives the old rectangle and
    // the old visibility.
    detail::RepaintAfterPositionChange(*window, oldWindow, wasVisible, pos.flags);

    // Activation happens only for a window still visible after a move that allows it.
    if (!(pos.flags & SWP_NOACTIVATE) && (window->style & WS_VISIBLE) && !(pos.flags & SWP_HIDEWINDOW))
        (void)SetActiveWindow(hWnd);
    if (!IsWindow(hWnd))
        return FALSE;
    // The client flags are worked out after the change, so the WM_WINDOWPOSCHANGED handler sees
    // which client changes did not happen.
    if (Width(newClient) == Width(oldClient) && Height(newClient) == Height(oldClient))
        pos.flags |= SWP_NOCLIENTSIZE;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        pos.flags |= SWP_NOCLIENTMOVE;
    (void)SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // bRepaint FALSE maps to SWP_NOREDRAW; MoveWindow never restacks or activates.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    // The result is whether the window was visible before the call, whatever the call changed.
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || window.get() == &detail::Desktop())
        return FALSE;
    // SW_RESTORE on a window minimised from maximised becomes SW_SHOWMAXIMIZED before anything
    // else is decided.
    nCmdShow = RestoreTarget(*window, nCmdShow);
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    const bool stateChange = ChangesState(*window, nCmdShow);
    // Nothing to do when the visibility already matches and the state stays.
    if (show == wasVisible && !stateChange)
        return wasVisible ? TRUE : FALSE;
    // A CBT hook returning nonzero for HCBT_MINMAX vetoes a state change before any message is
    // sent.
    if (stateChange && detail::CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hWnd), nCmdShow))
        return wasVisible ? TRUE : FALSE;
    // Read before anything changes, since hiding the window can move activation.
    const bool wasActive = GetActiveWindow() == hWnd;
    UINT flags = ShowFlags(nCmdShow, wasActive);
    // A child window is never activated or restacked here.
    if (window->style & WS_CHILD)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (show != wasVisible)
        (void)SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(hWnd))
        return wasVisible ? TRUE : FALSE;
    RECT rect = window->windowRect;
    // A state change moves and sizes the window, so NOSIZE and NOMOVE are cleared and
    // ChangeState's flags are added.
    if (stateChange) {
        const Placement placement = ChangeState(*window, nCmdShow);
        rect = placement.rect;
        flags = (flags & ~(SWP_NOSIZE | SWP_NOMOVE)) | placement.flags;
    }
    // Checked before SetWindowPos hides the window.
    const bool focusInside = !show && HasFocusWithin(hWnd);
    (void)SetWindowPos(hWnd, HWND_TOP, rect.left, rect.top, Width(rect), Height(rect), flags);
    if (!IsWindow(hWnd))
        return wasVisible ? TRUE : FALSE;
    // With a window manager present, the backend is asked to iconify an announced window that
    // ended up minimised.
    if (window->announced && stateChange && (window->style & WS_MINIMIZE) && Display().HasWindowManager())
        Display().Iconify(detail::WindowIdOf(hWnd));
    // Focus inside a hidden window moves to its parent for a child window, or is cleared for a
    // top-level one.
    if (focusInside)
        (void)SetFocus((window->style & WS_CHILD) ? window->parent : nullptr);
    // Hiding the active window or SW_MINIMIZE on it hands activation to another window;
    // SW_SHOWMINIMIZED does not.
    if ((!show || nCmdShow == SW_MINIMIZE) && wasActive)
        detail::ActivateOtherWindow(hWnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    return window && detail::IsVisibleChain(*window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpwndpl)
        return FALSE;
    const bool normal = !(window->style & (WS_MINIMIZE | WS_MAXIMIZE));
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    // showCmd is derived from the current state bits.
    lpwndpl->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    // Minimised and maximised positions are reported as (-1,-1).
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    // For a minimised or maximised window, the saved restore rectangle is reported instead of the
    // current one.
    lpwndpl->rcNormalPosition = normal ? window->windowRect : window->normalRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || !lpwndpl)
        return FALSE;
    const RECT& rect = lpwndpl->rcNormalPosition;
    // Storing normalRect lets a minimised or maximised window restore to the new rectangle.
    window->normalRect = rect;
    // A normal window moves now, which makes windowRect equal the new rectangle. ChangeState
    // copies windowRect into normalRect from the normal state, so the rectangle survives if
    // showCmd then minimises or maximises.
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        (void)SetWindowPos(hWnd, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    (void)ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
    // Reports success whatever SetWindowPos and ShowWindow returned.
    return TRUE;
}
