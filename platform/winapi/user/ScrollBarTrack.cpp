/*
 * Draws a window's scroll bars, either with an installed style's pieces or in the classic look,
 * and runs the modal loop that follows the mouse after a press on a bar. TrackScrollBar builds a
 * ScrollTracker whose Run hit-tests the press, records the pressed part in g_tracking, captures
 * the mouse and pumps messages until the button is released, capture is lost, Escape is pressed or
 * the window goes away. While a track runs, the drawing code and GeometryOf read that record
 * through PressedPart to draw the part pushed and to place the thumb at trackPos. The hot part
 * recorded by SetHotPart shares the same mutex, and the style pointer is an atomic that
 * SetScrollBarStyle replaces and each draw reloads.
 */
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/ScrollBarStyle.h"
#include "platform/winapi/user/ScrollBars.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace detail = winapi_user::detail;

// Drawing of a window's scroll bar, and the modal loop that tracks the mouse on it: arrows and
// page areas repeat on a timer while held, the thumb follows the mouse with SB_THUMBTRACK, and
// the release sends SB_THUMBPOSITION (for the thumb) and SB_ENDSCROLL.

namespace {

// Loop handles a WM_TIMER only when both this id and the tracked window match, so the window's
// other timers are still dispatched as usual.
constexpr UINT_PTR REPEAT_TIMER = 0xFFFF5C01;
// The first repeat comes FIRST_REPEAT_MS after the press; each tick then re-arms the same id at
// REPEAT_MS, so a held arrow steps once at once, again at 400 ms, then every 50 ms.
constexpr UINT FIRST_REPEAT_MS = 400;
constexpr UINT REPEAT_MS = 50;

// One part of one bar of one window; the default value, a null handle with ScrollPart::None, means
// no part.
struct Tracking {
    HWND hwnd = nullptr;
    int bar = SB_VERT;
    detail::ScrollPart part = detail::ScrollPart::None;
};

// Guards both g_tracking and g_hot, which are read from drawing code and written from the tracking
// loop and SetHotPart.
std::mutex g_trackMutex;
Tracking g_tracking;
// The part under the pointer, drawn hot under a visual style.
Tracking g_hot;

// Atomic so that SetScrollBarStyle may swap the style while bars are being drawn; readers load it
// once per use.
std::atomic<const winapi_user::ScrollBarStyle*> g_scrollBarStyle{nullptr};

void SetTracking(const Tracking& tracking)
{
    std::lock_guard lock(g_trackMutex);
    g_tracking = tracking;
}

// A checkerboard of the highlight and face colours, the classic scroll bar track.
HBRUSH TrackBrush()
{
    // Built on the first call and kept for the life of the process, so every classic track fill
    // reuses one brush.
    static const HBRUSH brush = [] {
        const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        const GdiObject pattern(CreateBitmap(8, 8, 1, 1, rows));
        return CreatePatternBrush(pattern.Get());
    }();
    return brush;
}

// from and to are offsets along the bar from its start, and the piece spans the bar's full
// breadth; for a vertical bar {0,20,17,220}, from 17 to 40 gives {0,37,17,60}.
RECT PartRect(const detail::ScrollBarGeometry& g, int from, int to)
{
    return g.vertical ? RECT{g.bar.left, g.bar.top + from, g.bar.right, g.bar.top + to}
                      : RECT{g.bar.left + from, g.bar.top, g.bar.left + to, g.bar.bottom};
}

int Length(const detail::ScrollBarGeometry& g)
{
    return g.vertical ? g.bar.bottom - g.bar.top : g.bar.right - g.bar.left;
}

// A held arrow is drawn pushed and flat; a disabled one is drawn inactive whether held or not.
void DrawArrow(HDC dc, RECT rect, UINT kind, bool disabled, bool pressed)
{
    (void)DrawFrameControl(dc, &rect, DFC_SCROLL,
                           kind | (disabled ? DFCS_INACTIVE : 0) | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
}

// A page area is empty when the thumb touches an arrow, and is then skipped; a held page area is
// filled solid with the dark shadow colour instead of the pattern.
void DrawTrack(HDC dc, const RECT& rect, bool pressed)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (pressed) {
        (void)FillRect(dc, &rect, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    // The two-colour pattern brush paints with the DC's text and background colours, so both are
    // set for the fill and put back afterwards.
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_3DFACE));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    (void)FillRect(dc, &rect, TrackBrush());
    (void)SetTextColor(dc, text);
    (void)SetBkColor(dc, back);
}

using winapi_user::ScrollBarPiece;
using winapi_user::ScrollBarPieceState;

// Disabled outranks pressed, which outranks hot, so a disabled piece never shows as pressed or
// hot.
ScrollBarPieceState PieceState(bool disabled, bool pressed, bool hot)
{
    if (disabled)
        return ScrollBarPieceState::Disabled;
    if (pressed)
        return ScrollBarPieceState::Pressed;
    return hot ? ScrollBarPieceState::Hot : ScrollBarPieceState::Normal;
}

// Called only from Step, which runs for arrows and page areas, so the default case stands for
// PageDown.
WORD CodeOf(detail::ScrollPart part)
{
    switch (part) {
    case detail::ScrollPart::LineUp:
        return SB_LINEUP;
    case detail::ScrollPart::LineDown:
        return SB_LINEDOWN;
    case detail::ScrollPart::PageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

// One press on one bar; m_lastTrack starts at the bar's current pos, so a thumb drag that never
// leaves that position sends no SB_THUMBTRACK.
class ScrollTracker {
public:
    ScrollTracker(HWND hwnd, int bar, int position) : m_hwnd(hwnd), m_bar(bar), m_lastTrack(position) {}

    void Run(POINT screenPoint)
    {
        const auto window = detail::FindWindowObject(m_hwnd);
        const auto rect = window ? detail::ScrollBarRect(*window, m_bar) : std::nullopt;
        // A missing or disabled bar ignores the press: no capture is taken and no message is sent.
        if (!rect || !detail::BarEnabled(*window, m_bar))
            return;
        const detail::ScrollBarGeometry geometry = detail::GeometryOf(*window, m_bar, *rect);
        // Bar rectangles are relative to the window's top-left corner, so the press is moved into
        // that space before hit-testing.
        const POINT point = ToWindow(screenPoint);
        m_part = detail::PartAt(geometry, point);
        // A press on no part, such as the empty track of a bar without a thumb, or on a disabled
        // arrow ends here with nothing sent.
        if (m_part == detail::ScrollPart::None || ArrowDisabled(*window))
            return;
        // Distance from the thumb's top to the pointer along the bar; a press at y 70 on a bar at
        // top 0 whose thumb starts at 60 gives 10, which DragThumb subtracts so the thumb keeps
        // the same grip.
        m_grabOffset =
            (geometry.vertical ? point.y - geometry.bar.top : point.x - geometry.bar.left) - geometry.thumbTop;
        // trackPos starts equal to pos so that the thumb, drawn at trackPos while it is pressed,
        // does not jump when tracking begins.
        detail::BarState(*window, m_bar).trackPos = detail::BarState(*window, m_bar).pos;
        // Recorded before the first Redraw so the pressed part is painted pushed.
        SetTracking(Tracking{m_hwnd, m_bar, m_part});
        (void)SetCapture(m_hwnd);
        Redraw();
        if (m_part != detail::ScrollPart::Thumb) {
            // Arrows and page areas act once at the press and then repeat on the timer; the thumb
            // acts only on mouse moves.
            Step(point);
            (void)SetTimer(m_hwnd, REPEAT_TIMER, FIRST_REPEAT_MS, nullptr);
        }
        Loop(point);
        (void)KillTimer(m_hwnd, REPEAT_TIMER);
        // The record is cleared before the final messages so that the last Redraw paints nothing
        // pushed and GeometryOf places the thumb at pos again.
        SetTracking(Tracking{});
        if (GetCapture() == m_hwnd)
            (void)ReleaseCapture();
        if (!IsWindow(m_hwnd))
            return;
        // Sent after Escape as well as after a release, with the last tracked value; tracking
        // never changes pos itself, so the handler must set it.
        if (m_part == detail::ScrollPart::Thumb)
            Send(SB_THUMBPOSITION, m_lastTrack);
        Send(SB_ENDSCROLL, 0);
        Redraw();
    }

private:
    // Only the two arrows can be refused by the ESB_* bits; page areas and the thumb are never
    // blocked here.
    bool ArrowDisabled(const detail::Window& window) const
    {
        const UINT disabled = detail::BarState(window, m_bar).disabledArrows;
        return (m_part == detail::ScrollPart::LineUp && (disabled & ESB_DISABLE_LTUP)) ||
               (m_part == detail::ScrollPart::LineDown && (disabled & ESB_DISABLE_RTDN));
    }

    POINT ToWindow(POINT screen) const
    {
        RECT rect{};
        (void)GetWindowRect(m_hwnd, &rect);
        return POINT{screen.x - rect.left, screen.y - rect.top};
    }

    void Loop(POINT point)
    {
        MSG msg{};
        while (IsWindow(m_hwnd) && GetCapture() == m_hwnd) {
            // On WM_QUIT the quit is posted again with its exit code so the caller's own loop
            // still sees it; a failing GetMessageA also ends tracking.
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                if (msg.message == WM_QUIT)
                    PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            // The button-up message is consumed here, not dispatched to the window.
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
                return;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                // Mouse moves are not dispatched; they update the point that timer steps test, so
                // a held arrow pauses while the pointer is off it.
                point = ToWindow(msg.pt);
                if (m_part == detail::ScrollPart::Thumb)
                    DragThumb(point);
                continue;
            }
            if (msg.message == WM_TIMER && msg.hwnd == m_hwnd && msg.wParam == REPEAT_TIMER) {
                (void)SetTimer(m_hwnd, REPEAT_TIMER, REPEAT_MS, nullptr);
                Step(point);
                continue;
            }
            // Escape ends tracking like a release; every other message is dispatched so the
            // application keeps running during the loop.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                return;
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    }

    // An arrow or page area repeats only while the mouse is over it (a page area: until the
    // thumb reaches the mouse).
    void Step(POINT point)
    {
        // Geometry is recomputed on each step because the window's handling of the previous scroll
        // code may have moved the thumb; once the thumb covers the pointer, PartAt returns Thumb
        // and page steps stop.
        const auto window = detail::FindWindowObject(m_hwnd);
        const auto rect = window ? detail::ScrollBarRect(*window, m_bar) : std::nullopt;
        if (!rect)
            return;
        if (detail::PartAt(detail::GeometryOf(*window, m_bar, *rect), point) == m_part)
            Send(CodeOf(m_part), 0);
    }

    void DragThumb(POINT point)
    {
        const auto window = detail::FindWindowObject(m_hwnd);
        const auto rect = window ? detail::ScrollBarRect(*window, m_bar) : std::nullopt;
        if (!rect)
            return;
        const detail::ScrollBarGeometry geometry = detail::GeometryOf(*window, m_bar, *rect);
        // The pointer's offset along the bar minus the grab offset is the wanted thumb top, which
        // PositionForThumb turns into a scroll position.
        const int along = geometry.vertical ? point.y - geometry.bar.top : point.x - geometry.bar.left;
        const int position = detail::PositionForThumb(*window, m_bar, geometry, along - m_grabOffset);
        detail::ScrollBarState& state = detail::BarState(*window, m_bar);
        // Moves that map to the same position send nothing and cause no repaint.
        if (position == m_lastTrack)
            return;
        m_lastTrack = position;
        // Set before Redraw so GeometryOf draws the thumb at the new position while it is pressed.
        state.trackPos = position;
        Redraw();
        // Only the low 16 bits of position fit in wParam; during this send PressedPart is Thumb,
        // so a handler can read the full value with GetScrollInfo and SIF_TRACKPOS.
        Send(SB_THUMBTRACK, position);
    }

    // A window hears of its own bars; a scroll bar control's parent hears, with the control's handle.
    void Send(WORD code, int position)
    {
        const auto window = detail::FindWindowObject(m_hwnd);
        const bool control = window && detail::BarState(*window, m_bar).control;
        const HWND target = control ? GetParent(m_hwnd) : m_hwnd;
        const LPARAM from = control ? reinterpret_cast<LPARAM>(m_hwnd) : 0;
        if (target)
            (void)SendMessageA(target, m_bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                               MAKEWPARAM(code, static_cast<WORD>(position)), from);
    }

    // The whole frame is invalidated because a window's own bars sit in its non-client area; child
    // windows are left alone.
    void Redraw() const { (void)RedrawWindow(m_hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

    HWND m_hwnd;
    int m_bar;
    detail::ScrollPart m_part = detail::ScrollPart::None;
    int m_grabOffset = 0;
    int m_lastTrack = 0;
};

} // namespace

namespace winapi_user::detail {

// Only one bar is tracked at a time in the process; any other window or bar gets None.
ScrollPart PressedPart(HWND hwnd, int bar)
{
    std::lock_guard lock(g_trackMutex);
    return g_tracking.hwnd == hwnd && g_tracking.bar == bar ? g_tracking.part : ScrollPart::None;
}

ScrollPart HotPart(HWND hwnd, int bar)
{
    std::lock_guard lock(g_trackMutex);
    return g_hot.hwnd == hwnd && g_hot.bar == bar ? g_hot.part : ScrollPart::None;
}

// Returns true only when the hot record changes, so the caller can repaint only then; passing None
// clears the record whichever window it held.
bool SetHotPart(HWND hwnd, int bar, ScrollPart part)
{
    std::lock_guard lock(g_trackMutex);
    const Tracking hot = part == ScrollPart::None ? Tracking{} : Tracking{hwnd, bar, part};
    if (hot.hwnd == g_hot.hwnd && hot.bar == g_hot.bar && hot.part == g_hot.part)
        return false;
    g_hot = hot;
    return true;
}

// True only when a style is installed and reports itself active.
bool ScrollBarStyled()
{
    const winapi_user::ScrollBarStyle* style = g_scrollBarStyle.load();
    return style && style->Active();
}

namespace {

// The bar in the style's pieces: arrows, the track on each side of the thumb, and the thumb.
void DrawStyledScrollBar(const winapi_user::ScrollBarStyle& style, HDC dc, const Window& window, int bar,
                         const ScrollBarGeometry& g, ScrollPart pressed)
{
    const int length = Length(g);
    const bool enabled = BarEnabled(window, bar);
    const UINT disabled = BarState(window, bar).disabledArrows;
    const ScrollPart hot = HotPart(window.handle, bar);
    const auto draw = [&](ScrollBarPiece piece, ScrollPart part, int from, int to, bool partDisabled) {
        const RECT rect = PartRect(g, from, to);
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            return;
        // The whole-track piece drawn when there is no thumb passes None, so it is never shown as
        // pressed or hot.
        const bool live = part != ScrollPart::None;
        const ScrollBarPieceState state =
            PieceState(!enabled || partDisabled, live && pressed == part, live && hot == part);
        style.DrawPiece(dc, {piece, state, g.vertical}, rect);
    };
    draw(ScrollBarPiece::LineUpArrow, ScrollPart::LineUp, 0, g.arrow, (disabled & ESB_DISABLE_LTUP) != 0);
    draw(ScrollBarPiece::LineDownArrow, ScrollPart::LineDown, length - g.arrow, length,
         (disabled & ESB_DISABLE_RTDN) != 0);
    // With no thumb, as for a disabled bar or one too short, a single page-up track piece covers
    // everything between the arrows.
    if (g.thumbBottom <= g.thumbTop) {
        draw(ScrollBarPiece::PageUpTrack, ScrollPart::None, g.arrow, length - g.arrow, false);
        return;
    }
    draw(ScrollBarPiece::PageUpTrack, ScrollPart::PageUp, g.arrow, g.thumbTop, false);
    draw(ScrollBarPiece::PageDownTrack, ScrollPart::PageDown, g.thumbBottom, length - g.arrow, false);
    draw(ScrollBarPiece::Thumb, ScrollPart::Thumb, g.thumbTop, g.thumbBottom, false);
}

} // namespace

// The style is checked on each call, so switching it on or off takes effect at the next paint;
// pressed comes from the caller.
void DrawScrollBar(HDC dc, const Window& window, int bar, ScrollPart pressed)
{
    const auto rect = ScrollBarRect(window, bar);
    if (!rect)
        return;
    const ScrollBarGeometry g = GeometryOf(window, bar, *rect);
    if (const winapi_user::ScrollBarStyle* style = g_scrollBarStyle.load(); style && style->Active()) {
        DrawStyledScrollBar(*style, dc, window, bar, g, pressed);
        return;
    }
    const int length = Length(g);
    const bool enabled = BarEnabled(window, bar);
    const UINT disabled = BarState(window, bar).disabledArrows;
    DrawArrow(dc, PartRect(g, 0, g.arrow), g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT,
              !enabled || (disabled & ESB_DISABLE_LTUP), pressed == ScrollPart::LineUp);
    DrawArrow(dc, PartRect(g, length - g.arrow, length), g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
              !enabled || (disabled & ESB_DISABLE_RTDN), pressed == ScrollPart::LineDown);
    // GeometryOf gives no thumb extent for a disabled bar or one without room, and the whole track
    // is then drawn unpressed.
    if (g.thumbBottom <= g.thumbTop) {
        DrawTrack(dc, PartRect(g, g.arrow, length - g.arrow), false);
        return;
    }
    DrawTrack(dc, PartRect(g, g.arrow, g.thumbTop), pressed == ScrollPart::PageUp);
    DrawTrack(dc, PartRect(g, g.thumbBottom, length - g.arrow), pressed == ScrollPart::PageDown);
    // The thumb is drawn as a raised edge with its middle filled.
    RECT thumb = PartRect(g, g.thumbTop, g.thumbBottom);
    (void)DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Blocks in the tracking loop until the press ends; the starting position is the bar's pos at the
// moment of the press.
void TrackScrollBar(HWND hwnd, int bar, POINT screenPoint)
{
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return;
    ScrollTracker(hwnd, bar, BarState(*window, bar).pos).Run(screenPoint);
}

} // namespace winapi_user::detail

namespace winapi_user {

// Only the pointer is stored; Active is asked again at each draw.
void SetScrollBarStyle(const ScrollBarStyle* style) { g_scrollBarStyle.store(style); }

} // namespace winapi_user
