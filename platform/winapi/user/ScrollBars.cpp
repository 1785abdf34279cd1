/*
 * Keeps each window's horizontal and vertical scroll bar state and implements the Win32 scroll bar
 * calls on it. SetBarInfo stores a SCROLLINFO and clamps it, after which SetScrollInfo may show or
 * hide the bar through its style bit and repaint the frame. GeometryOf turns the state and the
 * bar's rectangle into the arrow size and thumb extent, which PartAt hit-tests, PositionForThumb
 * inverts while dragging and FillScrollBarInfo reports. While a bar's thumb is being dragged, as
 * reported by PressedPart, the thumb's place and SIF_TRACKPOS follow trackPos instead of pos.
 */
#include "platform/winapi/user/ScrollBars.h"
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Painting.h"

#include <algorithm>

namespace detail = winapi_user::detail;

// Window scroll bars: their data, clamping, showing and hiding, and GetScrollBarInfo. SB_CTL
// calls go to the scroll bar control as SBM_* messages.

// The skin engine checks these sizes, as Win32 does.
static_assert(sizeof(SCROLLINFO) == 28);
static_assert(sizeof(SCROLLBARINFO) == 60);

namespace {

// Any value other than SB_VERT maps to the horizontal bit, so callers check the bar first.
DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The highest position leaves a full page in view: min 0, max 99, page 10 gives 90; a page of 0 or
// 1 gives 99; the result is never below min.
int MaxPosition(const detail::ScrollBarState& state)
{
    return std::max(state.min, state.max - std::max(static_cast<int>(state.page) - 1, 0));
}

// Scrollable when the range is non-empty and the page is not larger than max minus min: 0 to 99
// with page 99 scrolls, with page 100 it does not. The sums use long long so extreme ranges do not
// overflow.
bool Scrollable(const detail::ScrollBarState& state)
{
    return state.max > state.min && static_cast<long long>(state.page) <= static_cast<long long>(state.max) - state.min;
}

void Clamp(detail::ScrollBarState& state)
{
    // The page is first held to 0 through the number of positions, then pos to [min, MaxPosition];
    // the order matters because MaxPosition uses the page. Range 0 to 9 with page 50 gives page 10
    // and pos 0.
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    state.page = static_cast<UINT>(std::clamp<long long>(state.page, 0, std::max<long long>(range, 0)));
    state.pos = std::clamp(state.pos, state.min, MaxPosition(state));
}

void RedrawFrame(HWND hwnd) { (void)RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

// Shows or hides the bar by its style bit; the frame is recalculated and repainted.
bool SetBarVisible(HWND hwnd, detail::Window& window, int bar, bool show)
{
    const DWORD bit = StyleBit(bar);
    const DWORD style = show ? window.style | bit : window.style & ~bit;
    if (style == window.style)
        return false;
    window.style = style;
    (void)SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

// Rejects SB_CTL and SB_BOTH as well as unknown values.
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Only the pixel geometry of the thumb; the caller checks that there is room.
int ThumbLength(const detail::ScrollBarState& state, int track)
{
    // With no page the thumb takes the system thumb size, capped at the track; otherwise it is
    // proportional: track 200, page 10, range 100 gives 20, and track 200, page 1, range 1000
    // gives 0, raised to 8.
    if (state.page == 0)
        return std::min(GetSystemMetrics(SM_CYVTHUMB), track);
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    const int length = static_cast<int>(static_cast<long long>(track) * state.page / std::max<long long>(range, 1));
    return std::clamp(length, std::min(8, track), track);
}

} // namespace

namespace winapi_user::detail {

// Any bar other than SB_VERT selects the horizontal state.
ScrollBarState& BarState(Window& window, int bar) { return bar == SB_VERT ? window.vertical : window.horizontal; }

const ScrollBarState& BarState(const Window& window, int bar)
{
    return bar == SB_VERT ? window.vertical : window.horizontal;
}

std::optional<RECT> ScrollBarRect(const Window& window, int bar)
{
    // A scroll bar control fills its client area, given in window coordinates: a client left edge
    // of 102 in a window starting at 100 gives 2.
    if (BarState(window, bar).control) {
        const RECT& w = window.windowRect;
        const RECT& c = window.clientRect;
        return RECT{c.left - w.left, c.top - w.top, c.right - w.left, c.bottom - w.top};
    }
    const RECT outer{0, 0, window.windowRect.right - window.windowRect.left,
                     window.windowRect.bottom - window.windowRect.top};
    const NonClientLayout layout = LayoutNonClient(window, outer);
    const RECT rect = bar == SB_VERT ? layout.vscroll : layout.hscroll;
    // A window bar that the non-client layout gives no area, because it is hidden or there is no
    // room, has no rectangle.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return std::nullopt;
    return rect;
}

bool BarEnabled(const Window& window, int bar)
{
    const ScrollBarState& state = BarState(window, bar);
    // The window must be enabled, the range must scroll, and not both arrows may be disabled.
    return !(window.style & WS_DISABLED) && Scrollable(state) && state.disabledArrows != ESB_DISABLE_BOTH;
}

ScrollBarGeometry GeometryOf(const Window& window, int bar, const RECT& barRect)
{
    ScrollBarGeometry geometry;
    geometry.bar = barRect;
    geometry.vertical = bar == SB_VERT;
    const int length = geometry.vertical ? barRect.bottom - barRect.top : barRect.right - barRect.left;
    const int breadth = geometry.vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    // Two arrows always fit: a 30-pixel bar with a 17-pixel breadth gets 15-pixel arrows and no
    // track, and therefore no thumb.
    geometry.arrow = std::min(breadth, length / 2);
    const int track = length - 2 * geometry.arrow;
    const ScrollBarState& state = BarState(window, bar);
    if (!BarEnabled(window, bar) || track <= 0)
        return geometry;
    const int thumb = ThumbLength(state, track);
    // A thumb that would fill the whole track is not placed, so the bar then draws and hit-tests
    // as if it had no thumb.
    if (thumb >= track || thumb <= 0)
        return geometry;
    const int span = MaxPosition(state) - state.min;
    const int pos = PressedPart(window.handle, bar) == ScrollPart::Thumb ? state.trackPos : state.pos;
    // Track 200, thumb 20, min 0, MaxPosition 90 and pos 45 give 180 times 45 over 90, an offset
    // of 90 pixels past the up arrow.
    const int offset = span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (pos - state.min) / span)
                                : 0;
    geometry.thumbTop = geometry.arrow + offset;
    geometry.thumbBottom = geometry.thumbTop + thumb;
    return geometry;
}

// The point is in window coordinates; arrows are tested before the thumb, and the track of a bar
// without a thumb answers None.
ScrollPart PartAt(const ScrollBarGeometry& geometry, POINT pt)
{
    const RECT& bar = geometry.bar;
    if (pt.x < bar.left || pt.x >= bar.right || pt.y < bar.top || pt.y >= bar.bottom)
        return ScrollPart::None;
    const int along = geometry.vertical ? pt.y - bar.top : pt.x - bar.left;
    const int length = geometry.vertical ? bar.bottom - bar.top : bar.right - bar.left;
    if (along < geometry.arrow)
        return ScrollPart::LineUp;
    if (along >= length - geometry.arrow)
        return ScrollPart::LineDown;
    if (geometry.thumbBottom > geometry.thumbTop) {
        if (along < geometry.thumbTop)
            return ScrollPart::PageUp;
        if (along >= geometry.thumbBottom)
            return ScrollPart::PageDown;
        return ScrollPart::Thumb;
    }
    return ScrollPart::None;
}

int PositionForThumb(const Window& window, int bar, const ScrollBarGeometry& geometry, int thumbOffset)
{
    const ScrollBarState& state = BarState(window, bar);
    const int length = geometry.vertical ? geometry.bar.bottom - geometry.bar.top
                                         : geometry.bar.right - geometry.bar.left;
    // free is how far the thumb can travel; thumbOffset counts from the bar's start, so the arrow
    // is removed before clamping to 0 through free.
    const int free = length - 2 * geometry.arrow - (geometry.thumbBottom - geometry.thumbTop);
    const int span = MaxPosition(state) - state.min;
    if (free <= 0)
        return state.min;
    const int offset = std::clamp(thumbOffset - geometry.arrow, 0, free);
    // Rounded to the nearest position, so that the thumb lands where the mouse put it.
    return state.min + static_cast<int>((static_cast<long long>(offset) * span + free / 2) / free);
}

void SetBarInfo(ScrollBarState& state, const SCROLLINFO& info)
{
    // used lets GetScrollInfo answer for the bar even when its style bit is off.
    state.used = true;
    if (info.fMask & SIF_RANGE) {
        state.min = info.nMin;
        // A max below min is raised to min; Clamp runs on every call, so a position given alone is
        // held within the stored range.
        state.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        state.page = info.nPage;
    if (info.fMask & SIF_POS)
        state.pos = info.nPos;
    Clamp(state);
}

// Only the fields named in fMask are written; the rest of info keeps what the caller put there.
void GetBarInfo(HWND hwnd, int bar, const ScrollBarState& state, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = state.min;
        info.nMax = state.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = state.page;
    if (info.fMask & SIF_POS)
        info.nPos = state.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = PressedPart(hwnd, bar) == ScrollPart::Thumb ? state.trackPos : state.pos;
}

void FillScrollBarInfo(const Window& window, int bar, const RECT& rect, SCROLLBARINFO& info)
{
    const ScrollBarGeometry geometry = GeometryOf(window, bar, rect);
    const RECT screen = ScreenWindowRect(window);
    // The bar rectangle is reported in screen coordinates, while the arrow size and thumb extent
    // stay in pixels from the bar's start.
    info.rcScrollBar =
        RECT{screen.left + rect.left, screen.top + rect.top, screen.left + rect.right, screen.top + rect.bottom};
    info.dxyLineButton = geometry.arrow;
    info.xyThumbTop = geometry.thumbTop;
    info.xyThumbBottom = geometry.thumbBottom;
    const ScrollBarState& state = BarState(window, bar);
    if (!BarEnabled(window, bar))
        info.rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    if (state.disabledArrows & ESB_DISABLE_LTUP)
        info.rgstate[1] = STATE_SYSTEM_UNAVAILABLE;
    if (state.disabledArrows & ESB_DISABLE_RTDN)
        info.rgstate[5] = STATE_SYSTEM_UNAVAILABLE;
    if (const auto pressed = PressedPart(window.handle, bar); pressed != ScrollPart::None)
        info.rgstate[static_cast<int>(pressed)] |= STATE_SYSTEM_PRESSED;
}

} // namespace winapi_user::detail

// Returns the position after clamping; for SB_CTL the control applies the info and its position is
// read back with SBM_GETPOS.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    if (!lpsi || lpsi->cbSize != sizeof(SCROLLINFO))
        return 0;
    if (nBar == SB_CTL) {
        (void)SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi));
        return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
    }
    const auto window = detail::FindOwnWindow(hwnd);
    if (!window || !ValidBar(nBar))
        return 0;
    detail::ScrollBarState& state = detail::BarState(*window, nBar);
    detail::SetBarInfo(state, *lpsi);
    bool frameChanged = false;
    // Visibility is reconsidered only when the range or page is given; with SIF_DISABLENOSCROLL
    // the bar stays shown even when it cannot scroll.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool scrollable = Scrollable(state);
        if (lpsi->fMask & SIF_DISABLENOSCROLL)
            frameChanged = SetBarVisible(hwnd, *window, nBar, true);
        else
            frameChanged = SetBarVisible(hwnd, *window, nBar, scrollable);
    }
    // When the frame was changed it has already been repainted, so no second repaint is asked for.
    if (redraw && !frameChanged && IsWindow(hwnd))
        RedrawFrame(hwnd);
    return state.pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!lpsi || lpsi->cbSize != sizeof(SCROLLINFO))
        return FALSE;
    if (nBar == SB_CTL)
        return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)) ? TRUE : FALSE;
    const auto window = detail::FindWindowObject(hwnd);
    if (!window || !ValidBar(nBar))
        return FALSE;
    const detail::ScrollBarState& state = detail::BarState(*window, nBar);
    // A bar that was never set and whose style bit is off reports failure.
    if (!state.used && !(window->style & StyleBit(nBar)))
        return FALSE;
    detail::GetBarInfo(hwnd, nBar, state, *lpsi);
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    // The old position is read before the change and returned; the new one is clamped by
    // SetScrollInfo.
    int previous = GetScrollPos(hWnd, nBar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    (void)SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // A failure and a real position of 0 both return 0.
    return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    // Returns TRUE whenever the window exists, whatever SetScrollInfo made of the request.
    if (!IsWindow(hWnd))
        return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    (void)SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // Both pointers are required, and neither is written on failure.
    if (!lpMinPos || !lpMaxPos || !GetScrollInfo(hWnd, nBar, &info))
        return FALSE;
    *lpMinPos = info.nMin;
    *lpMaxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window)
        return FALSE;
    if (wBar == SB_CTL)
        return ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE), TRUE;
    // SB_BOTH changes both style bits with a single frame change.
    const DWORD bits = wBar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : StyleBit(wBar);
    const DWORD style = bShow ? window->style | bits : window->style & ~bits;
    if (style != window->style) {
        window->style = style;
        (void)SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (static_cast<int>(wSBflags) == SB_CTL)
        return SendMessageA(hWnd, SBM_ENABLE_ARROWS, wArrows, 0) ? TRUE : FALSE;
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window)
        return FALSE;
    bool changed = false;
    for (const int bar : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(wSBflags) != bar && static_cast<int>(wSBflags) != SB_BOTH)
            continue;
        detail::ScrollBarState& state = detail::BarState(*window, bar);
        // Only the ESB_DISABLE_BOTH bits are kept, so ESB_ENABLE_BOTH clears both arrows; the call
        // returns TRUE only when some bar's setting changed.
        changed = changed || state.disabledArrows != (wArrows & ESB_DISABLE_BOTH);
        state.disabledArrows = wArrows & ESB_DISABLE_BOTH;
    }
    if (changed)
        RedrawFrame(hWnd);
    return changed ? TRUE : FALSE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi)
{
    if (!psbi || psbi->cbSize != sizeof(SCROLLBARINFO))
        return FALSE;
    if (idObject == OBJID_CLIENT)
        return SendMessageA(hwnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(psbi)) ? TRUE : FALSE;
    const auto window = detail::FindWindowObject(hwnd);
    if (!window || (idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL))
        return FALSE;
    const int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    const DWORD size = psbi->cbSize;
    *psbi = SCROLLBARINFO{};
    psbi->cbSize = size;
    const auto rect = detail::ScrollBarRect(*window, bar);
    if (!rect) {
        // A bar with no rectangle reports itself invisible, and the call still succeeds.
        psbi->rgstate[0] = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    detail::FillScrollBarInfo(*window, bar, *rect, *psbi);
    return TRUE;
}
