/*
 * Implements a slider control over an integer range, with one TrackBar object per window handling
 * its messages in Handle. The object stores the range, position, step sizes, tick settings and
 * selection as plain integers. All geometry (thumb length, thumb offset across the bar, channel
 * and thumb rectangles) is recomputed on demand from the client rectangle and the current style
 * bits, so a resize or style change only needs a redraw. Keyboard, click and drag input change the
 * position through MoveTo and MoveBy, which repaint and report to the parent with WM_HSCROLL or
 * WM_VSCROLL. Any report can destroy the window, so callers stop as soon as Notify returns false.
 * Painting offers a whole-control stage and then the channel, tick and thumb items to the parent
 * through NM_CUSTOMDRAW, and draws either themed or classic parts.
 */
#include "platform/winapi/controls/TrackBar.h"

#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"
#include "platform/winapi/user/HotTracker.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Timer id for repeated paging while the button is held on the channel; WM_TIMER with any other id
// is ignored.
constexpr UINT_PTR REPEAT_TIMER = 1;
// The first repeat comes 500 ms after the press, and OnTimer then re-arms the timer every 100 ms.
constexpr UINT FIRST_REPEAT_MS = 500;
constexpr UINT REPEAT_MS = 100;
// Thumb size across the channel until TBM_SETTHUMBLENGTH changes it; ThumbLength still caps it to
// fit the client area.
constexpr int DEFAULT_THUMB_LENGTH = 20;
// Room left beside the thumb for the focus rectangle and the tick marks.
constexpr int EDGE_GAP = 8;
// With TBS_TOP and ticks shown, the thumb starts 8 + 3 + 2 = 13 pixels in, which leaves room for
// the ticks before it.
constexpr int TIC_LENGTH = 3;
constexpr int TIC_GAP = 2;
// WM_GETDLGCODE answer that asks the dialog manager to pass arrow keys to the control.
constexpr LRESULT WANT_ARROWS = 0x0001;

// Fills the polygon (its points in clockwise or anticlockwise order) with the face colour and
// edges it in the classic raised style: light on the sides facing up or left, dark below and right.
void PaintRaisedPolygon(HDC dc, const std::vector<POINT>& outline)
{
    // Shoelace sum of twice the signed area. turn uses its sign so that the normal (dy, -dx)
    // computed below always points outward. For example, the square (0,0),(10,0),(10,10),(0,10)
    // sums to +200, and its top edge then gets the normal (0,-10), which points up.
    long long area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const POINT& p = outline[i];
        const POINT& q = outline[(i + 1) % outline.size()];
        area += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
    }
    const int turn = area >= 0 ? 1 : -1;
    // Index 0 draws light sides, index 1 draws the outer line of dark sides, and index 2 draws the
    // inner shadow line.
    const GdiObject<HPEN> pens[3] = {GdiObject<HPEN>(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT))),
                                     GdiObject<HPEN>(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW))),
                                     GdiObject<HPEN>(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)))};
    const SelectionGuard brush(dc, GetSysColorBrush(COLOR_BTNFACE));
    // The null pen makes Polygon fill only the face; each edge is then stroked one by one so it
    // can take its own colour.
    const SelectionGuard pen(dc, GetStockObject(NULL_PEN));
    (void)Polygon(dc, outline.data(), static_cast<int>(outline.size()));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const POINT& p = outline[i];
        const POINT& q = outline[(i + 1) % outline.size()];
        const int nx = turn * (q.y - p.y);
        const int ny = turn * (p.x - q.x);
        // A side is light when its outward normal points left at all, or straight up. A side
        // facing up and to the right therefore counts as dark.
        const bool light = nx < 0 || (nx == 0 && ny < 0);
        (void)SelectObject(dc, pens[light ? 0 : 1].Get());
        (void)MoveToEx(dc, p.x, p.y, nullptr);
        (void)LineTo(dc, q.x, q.y);
        // Straight dark sides get the inner shadow line of the classic raised edge.
        if (!light && (nx == 0 || ny == 0)) {
            // The inner line moves one pixel against the outward normal. For a right-hand side (nx
            // > 0) that gives inX = -1, one pixel inside.
            const int inX = nx == 0 ? 0 : (nx > 0 ? -1 : 1);
            const int inY = ny == 0 ? 0 : (ny > 0 ? -1 : 1);
            (void)SelectObject(dc, pens[2].Get());
            (void)MoveToEx(dc, p.x + inX, p.y + inY, nullptr);
            (void)LineTo(dc, q.x + inX, q.y + inY);
        }
    }
}

// Per-window state of one slider; Window() is its handle.
class TrackBar final : public ControlInstance {
public:
    explicit TrackBar(HWND hwnd) : ControlInstance(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The style is read on every call, so a style change made with SetWindowLong shows up at the
    // next hit test or paint.
    [[nodiscard]] bool HasStyle(DWORD bits) const { return (GetWindowLongA(Window(), GWL_STYLE) & bits) != 0; }
    [[nodiscard]] bool Vertical() const { return HasStyle(TBS_VERT); }
    [[nodiscard]] int Along(POINT point) const { return Vertical() ? point.y : point.x; }
    // Lets the layout code be written once, in horizontal terms, by swapping x and y for TBS_VERT.
    [[nodiscard]] RECT Oriented(int alongStart, int acrossStart, int alongEnd, int acrossEnd) const;
    [[nodiscard]] int ThumbLength() const;
    // Extent of the thumb along the channel, e.g. length 20 gives 11.
    [[nodiscard]] int ThumbBreadth() const { return ThumbLength() / 2 + 1; }
    [[nodiscard]] int ThumbStart() const;
    [[nodiscard]] RECT ChannelRect() const;
    [[nodiscard]] RECT ThumbRect() const;
    // The thumb's corners, pointed towards one-sided tick marks.
    [[nodiscard]] std::vector<POINT> ThumbOutline() const;
    [[nodiscard]] int PosToPixel(int pos) const;
    [[nodiscard]] int PixelToPos(int pixel) const;
    [[nodiscard]] std::vector<int> Tics() const;
    // The upper bound is raised to m_min when max < min, so std::clamp's precondition holds; every
    // position then clamps to m_min, e.g. min 10 and max 5 give 10.
    [[nodiscard]] int Clamp(int pos) const { return std::clamp(pos, m_min, std::max(m_min, m_max)); }

    void Redraw(bool redraw) const;
    void SetPos(int pos, bool redraw);
    void SetRange(int min, int max, bool redraw);
    // Each is false when the parent destroyed the track bar as it heard of the move.
    [[nodiscard]] bool Notify(WORD code) const;
    [[nodiscard]] bool MoveBy(int delta, WORD code);
    [[nodiscard]] bool MoveTo(int pos, WORD code);

    void OnKeyDown(WPARAM key);
    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    // Under a visual style the thumb is drawn hot while the pointer is over it.
    void TrackHot(POINT point);
    void OnMouseLeave();
    void OnTimer();
    void EndTracking();

    void Paint(HDC dc) const;
    [[nodiscard]] LRESULT CustomDraw(NMCUSTOMDRAW& draw, DWORD stage, DWORD_PTR item, const RECT& rect) const;
    void PaintItem(HDC dc, LRESULT prepaint, DWORD_PTR item, const RECT& rect) const;
    void PaintChannel(HDC dc) const;
    void PaintTics(HDC dc) const;
    void PaintThumb(HDC dc) const;
    // The style's thumb part and state: pointing at one-sided tick marks.
    [[nodiscard]] int ThumbPart() const;
    [[nodiscard]] int ThumbState() const;

    // The range is inclusive and may be stored inverted; SetPos and SetRange keep m_pos within
    // Clamp.
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    // Steps for arrow keys, and for page keys and channel clicks; they are stored exactly as the
    // messages give them.
    int m_lineSize = 1;
    int m_pageSize = 20;
    // Kept at 1 or more by SetRange and TBM_SETTICFREQ.
    int m_ticFreq = 1;
    int m_thumbLength = DEFAULT_THUMB_LENGTH;
    // Selection ends are stored unclamped and unordered; they are painted only under
    // TBS_ENABLESELRANGE when end > start.
    int m_selStart = 0;
    int m_selEnd = 0;
    // Extra ticks from TBM_SETTIC, kept in the order they were added, with duplicates allowed.
    std::vector<int> m_tics;
    bool m_dragging = false;
    // Pointer pixel minus the thumb centre at the press, so dragging keeps the thumb where it was
    // grabbed instead of jumping its centre under the pointer.
    int m_dragOffset = 0;
    // -1 or +1 while a press on the channel pages towards the pointer.
    int m_pageDirection = 0;
    // Last pointer position, which the paging timer compares with the thumb.
    POINT m_mouse{};
    HotTracker m_hotTracker;
    bool m_thumbHot = false;
};

RECT TrackBar::Oriented(int alongStart, int acrossStart, int alongEnd, int acrossEnd) const
{
    return Vertical() ? RECT{acrossStart, alongStart, acrossEnd, alongEnd}
                      : RECT{alongStart, acrossStart, alongEnd, acrossEnd};
}

// Caps the requested length at the client breadth minus 4, with a minimum of 1; e.g. a client 16
// pixels high gives min(20, 12) = 12.
int TrackBar::ThumbLength() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    const int across = Vertical() ? client.right : client.bottom;
    return std::max(1, std::min(m_thumbLength, across - 4));
}

// The thumb normally sits EDGE_GAP in, with ticks after it. TBS_BOTH centres it, and TBS_TOP with
// ticks moves it past the ticks. The result is kept within [0, across - length], e.g. across 30
// with TBS_BOTH gives (30 - 20) / 2 = 5.
int TrackBar::ThumbStart() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    const int across = Vertical() ? client.right : client.bottom;
    const int length = ThumbLength();
    int start = EDGE_GAP;
    if (HasStyle(TBS_BOTH))
        start = (across - length) / 2;
    else if (HasStyle(TBS_TOP) && !HasStyle(TBS_NOTICKS))
        start = EDGE_GAP + TIC_LENGTH + TIC_GAP;
    return std::max(0, std::min(start, across - length));
}

RECT TrackBar::ChannelRect() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    const int along = Vertical() ? client.bottom : client.right;
    // Insetting both ends by half the thumb breadth plus 3 keeps the thumb inside the client area
    // at either end; breadth 11 gives a margin of 8.
    const int margin = ThumbBreadth() / 2 + 3;
    const int thickness = HasStyle(TBS_ENABLESELRANGE) ? 6 : 4;
    const int acrossStart = ThumbStart() + ThumbLength() / 2 - thickness / 2;
    // The far end is at least margin + 1, so a tiny client area still yields a channel one pixel
    // long.
    return Oriented(margin, acrossStart, std::max(margin + 1, along - margin), acrossStart + thickness);
}

// Linear map with rounding, computed in long long so the product cannot overflow. For a channel
// from 8 to 208 the span is 199; with a range of 0..100, position 50 gives 8 + (50 * 199 + 50) /
// 100 = 108. An empty or inverted range puts every position at the start.
int TrackBar::PosToPixel(int pos) const
{
    const RECT channel = ChannelRect();
    const int start = Vertical() ? channel.top : channel.left;
    const int span = (Vertical() ? channel.bottom : channel.right) - start - 1;
    const int range = m_max - m_min;
    if (range <= 0)
        return start;
    return start + static_cast<int>((static_cast<long long>(Clamp(pos) - m_min) * span + range / 2) / range);
}

// Inverse of PosToPixel with the same rounding; pixel 108 gives (100 * 100 + 99) / 199 = 50. The
// result is clamped, so pixels outside the channel map to the range ends.
int TrackBar::PixelToPos(int pixel) const
{
    const RECT channel = ChannelRect();
    const int start = Vertical() ? channel.top : channel.left;
    const int span = std::max(1, (Vertical() ? channel.bottom : channel.right) - start - 1);
    const long long range = m_max - m_min;
    return Clamp(m_min + static_cast<int>(((pixel - start) * range + span / 2) / span));
}

RECT TrackBar::ThumbRect() const
{
    const int breadth = ThumbBreadth();
    const int alongStart = PosToPixel(m_pos) - breadth / 2;
    const int acrossStart = ThumbStart();
    // The thumb is centred along the channel on its position's pixel and spans the thumb length
    // across it.
    return Oriented(alongStart, acrossStart, alongStart + breadth, acrossStart + ThumbLength());
}

// Order: m_min, then automatic ticks strictly between the ends, then m_tics unsorted, then m_max
// unless the range is empty. For example, 0..10 with frequency 3 gives 0, 3, 6, 9, 10. The loop
// counter is long long so adding the frequency cannot overflow.
std::vector<int> TrackBar::Tics() const
{
    std::vector<int> tics;
    if (HasStyle(TBS_NOTICKS))
        return tics;
    tics.push_back(m_min);
    if (HasStyle(TBS_AUTOTICKS) && m_ticFreq > 0)
        for (long long value = static_cast<long long>(m_min) + m_ticFreq; value < m_max; value += m_ticFreq)
            tics.push_back(static_cast<int>(value));
    tics.insert(tics.end(), m_tics.begin(), m_tics.end());
    if (m_max != m_min)
        tics.push_back(m_max);
    return tics;
}

void TrackBar::Redraw(bool redraw) const
{
    // Passes no erase flag, since Paint fills the whole background itself.
    if (redraw)
        (void)InvalidateRect(Window(), nullptr, FALSE);
}

// Moves the thumb without telling the parent; only MoveTo sends scroll notifications.
void TrackBar::SetPos(int pos, bool redraw)
{
    pos = Clamp(pos);
    if (pos == m_pos)
        return;
    m_pos = pos;
    Redraw(redraw);
}

// Does not require min <= max. The position is clamped into the new range without any
// notification.
void TrackBar::SetRange(int min, int max, bool redraw)
{
    m_min = min;
    m_max = max;
    m_pos = Clamp(m_pos);
    m_ticFreq = std::max(1, m_ticFreq);
    Redraw(redraw);
}

bool TrackBar::Notify(WORD code) const
{
    const bool carriesPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    // Only the two thumb codes carry the position, cut to 16 bits in the high word; the other
    // codes send 0.
    const WORD pos = carriesPos ? static_cast<WORD>(m_pos) : 0;
    return SendToParent(Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(Window()))
        .stands;
}

// Returns true without notifying when the clamped target equals the current position, e.g. Home
// while already at the minimum.
bool TrackBar::MoveTo(int pos, WORD code)
{
    pos = Clamp(pos);
    if (pos == m_pos)
        return true;
    SetPos(pos, true);
    return Notify(code);
}

bool TrackBar::MoveBy(int delta, WORD code)
{
    // The sum is formed in long long and bounded by the range, e.g. position 95 plus page 20 with
    // max 100 gives 100.
    return MoveTo(static_cast<int>(std::clamp<long long>(static_cast<long long>(m_pos) + delta, m_min, m_max)), code);
}

void TrackBar::OnKeyDown(WPARAM key)
{
    // Left and Up decrease the value, Right and Down increase it, so on a vertical bar Down moves
    // towards the maximum at the bottom.
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        (void)MoveBy(-m_lineSize, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        (void)MoveBy(m_lineSize, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        (void)MoveBy(-m_pageSize, TB_PAGEUP);
        break;
    case VK_NEXT:
        (void)MoveBy(m_pageSize, TB_PAGEDOWN);
        break;
    case VK_HOME:
        (void)MoveTo(m_min, TB_TOP);
        break;
    case VK_END:
        (void)MoveTo(m_max, TB_BOTTOM);
        break;
    default:
        break;
    }
}

// Focus and capture come first so that moves and the button release outside the window still reach
// the control. A press on the thumb starts a drag; any other press pages once towards the pointer
// and then starts the repeat timer.
void TrackBar::OnButtonDown(POINT point)
{
    (void)SetFocus(Window());
    (void)SetCapture(Window());
    m_mouse = point;
    const RECT thumb = ThumbRect();
    if (!HasStyle(TBS_NOTHUMB) && PtInRect(&thumb, point)) {
        m_dragging = true;
        m_dragOffset = Along(point) - PosToPixel(m_pos);
        Redraw(true);
        return;
    }
    m_pageDirection = Along(point) < PosToPixel(m_pos) ? -1 : 1;
    // If the parent destroyed the window while hearing of the page, the timer is not set.
    if (!MoveBy(m_pageDirection * m_pageSize, m_pageDirection < 0 ? TB_PAGEUP : TB_PAGEDOWN))
        return;
    (void)SetTimer(Window(), REPEAT_TIMER, FIRST_REPEAT_MS, nullptr);
}

void TrackBar::TrackHot(POINT point)
{
    // Hot state matters only to themed drawing; m_hotTracker is entered on each move and paired
    // with Leave in OnMouseLeave.
    if (!IsThemeActive())
        return;
    (void)m_hotTracker.Enter(Window());
    const RECT thumb = ThumbRect();
    const bool hot = PtInRect(&thumb, point) != FALSE;
    if (hot == m_thumbHot)
        return;
    m_thumbHot = hot;
    Redraw(true);
}

void TrackBar::OnMouseLeave()
{
    // Redraws only when tracking was active and the thumb had been hot; exchange clears the flag
    // either way.
    if (m_hotTracker.Leave() && std::exchange(m_thumbHot, false))
        Redraw(true);
}

void TrackBar::OnMouseMove(POINT point)
{
    TrackHot(point);
    m_mouse = point;
    if (!m_dragging)
        return;
    // Places the thumb centre at the pointer minus the press offset. A move that lands on the same
    // position sends nothing.
    const int pos = PixelToPos(Along(point) - m_dragOffset);
    if (pos == m_pos)
        return;
    SetPos(pos, true);
    (void)Notify(TB_THUMBTRACK);
}

// A zero direction means tracking has ended. Paging continues only while the pointer lies beyond
// the thumb centre in the paging direction and not over the thumb. Otherwise the timer is still
// re-armed, so paging resumes if the pointer moves further along while the button is held.
void TrackBar::OnTimer()
{
    if (m_pageDirection == 0)
        return;
    // Paging stops once the thumb has reached the pointer.
    const int toPointer = Along(m_mouse) - PosToPixel(m_pos);
    const RECT thumb = ThumbRect();
    if (toPointer * m_pageDirection > 0 && !PtInRect(&thumb, m_mouse) &&
        !MoveBy(m_pageDirection * m_pageSize, m_pageDirection < 0 ? TB_PAGEUP : TB_PAGEDOWN))
        return;
    (void)SetTimer(Window(), REPEAT_TIMER, REPEAT_MS, nullptr);
}

// Runs on button release and on loss of capture. ReleaseCapture sends WM_CAPTURECHANGED, which
// enters here first, and the flags are cleared before any notification, so the second call returns
// early and TB_ENDTRACK goes out once. A drag ends with TB_THUMBPOSITION and then TB_ENDTRACK;
// paging ends with TB_ENDTRACK only.
void TrackBar::EndTracking()
{
    if (!m_dragging && m_pageDirection == 0)
        return;
    (void)KillTimer(Window(), REPEAT_TIMER);
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_pageDirection = 0;
    if (wasDragging) {
        if (!Notify(TB_THUMBPOSITION))
            return;
        Redraw(true);
    }
    (void)Notify(TB_ENDTRACK);
}

// Fills the stage, item and rectangle into the caller's structure and returns the parent's CDRF_
// flags.
LRESULT TrackBar::CustomDraw(NMCUSTOMDRAW& draw, DWORD stage, DWORD_PTR item, const RECT& rect) const
{
    draw.dwDrawStage = stage;
    draw.dwItemSpec = item;
    draw.rc = rect;
    // A control its parent destroyed while painting paints no more.
    const Reply reply = NotifyParent(NM_CUSTOMDRAW, draw.hdr);
    return reply.stands ? reply.answer : CDRF_SKIPDEFAULT;
}

// Themed drawing shrinks the channel by one pixel, and classic BF_ADJUST shrinks it to the
// interior, so the selection fill stays inside the edge. The selection runs from the start pixel
// through the end pixel inclusive; PosToPixel clamps its ends into the range.
void TrackBar::PaintChannel(HDC dc) const
{
    RECT channel = ChannelRect();
    const winapi_controls::detail::ThemeHandle theme(Window(), L"TRACKBAR");
    if (theme) {
        (void)DrawThemeBackground(theme.Get(), dc, Vertical() ? TKP_TRACKVERT : TKP_TRACK, TKS_NORMAL, &channel,
                                  nullptr);
        (void)InflateRect(&channel, -1, -1);
    } else {
        (void)DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        (void)FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    }
    if (!HasStyle(TBS_ENABLESELRANGE) || m_selEnd <= m_selStart)
        return;
    RECT selection = channel;
    if (Vertical()) {
        selection.top = PosToPixel(m_selStart);
        selection.bottom = PosToPixel(m_selEnd) + 1;
    } else {
        selection.left = PosToPixel(m_selStart);
        selection.right = PosToPixel(m_selEnd) + 1;
    }
    (void)IntersectRect(&selection, &selection, &channel);
    (void)FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void TrackBar::PaintTics(HDC dc) const
{
    const int thumbStart = ThumbStart();
    const int thumbEnd = thumbStart + ThumbLength();
    std::vector<int> sides;
    // TBS_TOP shares its bit with TBS_LEFT, so ticks go before the thumb with either style, after
    // it by default, and on both sides with TBS_BOTH. For example, a thumb at 8 with length 20
    // gets ticks at 30..32.
    if (HasStyle(TBS_BOTH) || HasStyle(TBS_TOP))
        sides.push_back(thumbStart - TIC_GAP - TIC_LENGTH);
    if (HasStyle(TBS_BOTH) || !HasStyle(TBS_TOP))
        sides.push_back(thumbEnd + TIC_GAP);
    const HBRUSH brush = GetSysColorBrush(COLOR_BTNTEXT);
    for (const int value : Tics()) {
        const int along = PosToPixel(value);
        for (const int across : sides) {
            // Each tick is one pixel wide along the channel, at its value's pixel.
            const RECT tic = Oriented(along, across, along + 1, across + TIC_LENGTH);
            (void)FillRect(dc, &tic, brush);
        }
    }
}

std::vector<POINT> TrackBar::ThumbOutline() const
{
    const RECT thumb = ThumbRect();
    const int breadth = thumb.right - thumb.left;
    const int length = thumb.bottom - thumb.top;
    const int along = Vertical() ? length : breadth;
    const int across = Vertical() ? breadth : length;
    // With tick marks on one side only, the thumb points at them.
    const int point = HasStyle(TBS_BOTH) ? 0 : (along - 1) / 2;
    const bool towardsEnd = !HasStyle(TBS_TOP);
    const auto place = [&](int a, int c) {
        const int offset = towardsEnd ? c : across - 1 - c;
        return Vertical() ? POINT{thumb.left + offset, thumb.top + a} : POINT{thumb.left + a, thumb.top + offset};
    };
    // For breadth 11 and length 20 with ticks after the thumb, point is 5 and the corners are
    // (0,0), (10,0), (10,14), (5,19), (0,14), offset by the thumb origin. With TBS_TOP the across
    // coordinate is mirrored so the tip points the other way.
    std::vector<POINT> outline{place(0, 0), place(along - 1, 0), place(along - 1, across - 1 - point)};
    if (point > 0)
        outline.push_back(place((along - 1) / 2, across - 1));
    outline.push_back(place(0, across - 1 - point));
    return outline;
}

// For vertical bars TBS_LEFT is tested, which is the same bit as TBS_TOP.
int TrackBar::ThumbPart() const
{
    if (HasStyle(TBS_BOTH))
        return Vertical() ? TKP_THUMBVERT : TKP_THUMB;
    if (Vertical())
        return HasStyle(TBS_LEFT) ? TKP_THUMBLEFT : TKP_THUMBRIGHT;
    return HasStyle(TBS_TOP) ? TKP_THUMBTOP : TKP_THUMBBOTTOM;
}

// Precedence: disabled, then pressed while dragging, then hot, then focused, then normal.
int TrackBar::ThumbState() const
{
    if (!IsWindowEnabled(Window()))
        return TUS_DISABLED;
    if (m_dragging)
        return TUS_PRESSED;
    if (m_thumbHot)
        return TUS_HOT;
    return GetFocus() == Window() ? TUS_FOCUSED : TUS_NORMAL;
}

void TrackBar::PaintThumb(HDC dc) const
{
    if (HasStyle(TBS_NOTHUMB))
        return;
    if (const winapi_controls::detail::ThemeHandle theme(Window(), L"TRACKBAR"); theme) {
        const RECT thumb = ThumbRect();
        (void)DrawThemeBackground(theme.Get(), dc, ThumbPart(), ThumbState(), &thumb, nullptr);
        return;
    }
    const std::vector<POINT> outline = ThumbOutline();
    PaintRaisedPolygon(dc, outline);
    // A disabled or grabbed thumb shows the classic dithered face.
    if (IsWindowEnabled(Window()) && !m_dragging)
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const RECT thumb = ThumbRect();
    // Checkerboard over the thumb's inner rectangle, offset by row parity. Only face-coloured
    // pixels become highlight, so edge lines keep their colours.
    for (int y = thumb.top + 1; y < thumb.bottom - 1; ++y)
        for (int x = thumb.left + 1 + (y & 1); x < thumb.right - 1; x += 2)
            if (GetPixel(dc, x, y) == face)
                (void)SetPixelV(dc, x, y, light);
}

// The parent hears of each item only if its prepaint answer asked for CDRF_NOTIFYITEMDRAW. A
// destroyed parent makes CustomDraw return CDRF_SKIPDEFAULT, which skips both the default drawing
// and the post-paint stage.
void TrackBar::PaintItem(HDC dc, LRESULT prepaint, DWORD_PTR item, const RECT& rect) const
{
    NMCUSTOMDRAW draw{};
    draw.hdc = dc;
    draw.uItemState = (GetFocus() == Window() ? CDIS_FOCUS : 0U) | (IsWindowEnabled(Window()) ? 0U : CDIS_DISABLED);
    const LRESULT answer = (prepaint & CDRF_NOTIFYITEMDRAW) != 0 ? CustomDraw(draw, CDDS_ITEMPREPAINT, item, rect)
                                                                 : CDRF_DODEFAULT;
    if ((answer & CDRF_SKIPDEFAULT) == 0) {
        if (item == TBCD_CHANNEL)
            PaintChannel(dc);
        else if (item == TBCD_TICS)
            PaintTics(dc);
        else
            PaintThumb(dc);
    }
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0)
        (void)CustomDraw(draw, CDDS_ITEMPOSTPAINT, item, rect);
}

// Order matters: the background, then the channel, then the ticks, then the thumb, so the thumb
// covers the channel and the focus frame goes on top. A prepaint answer of CDRF_SKIPDEFAULT leaves
// everything to the parent.
void TrackBar::Paint(HDC dc) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    NMCUSTOMDRAW draw{};
    draw.hdc = dc;
    draw.uItemState = (GetFocus() == Window() ? CDIS_FOCUS : 0U) | (IsWindowEnabled(Window()) ? 0U : CDIS_DISABLED);
    const LRESULT prepaint = CustomDraw(draw, CDDS_PREPAINT, 0, client);
    if ((prepaint & CDRF_SKIPDEFAULT) != 0)
        return;
    // The background is the parent's answer to WM_CTLCOLORSTATIC, the face colour without one.
    const Reply colors =
        SendToParent(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Window()));
    // Stops if the window no longer stands after the parent answered.
    if (!colors.stands)
        return;
    const auto background = reinterpret_cast<HBRUSH>(colors.answer);
    (void)FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    PaintItem(dc, prepaint, TBCD_CHANNEL, ChannelRect());
    PaintItem(dc, prepaint, TBCD_TICS, client);
    PaintItem(dc, prepaint, TBCD_THUMB, ThumbRect());
    // Text and background colours are reset first so the dotted frame does not use colours the
    // parent left in the DC.
    if (GetFocus() == Window()) {
        (void)SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        (void)SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        (void)DrawFocusRect(dc, &client);
    }
    if ((prepaint & CDRF_NOTIFYPOSTPAINT) != 0)
        (void)CustomDraw(draw, CDDS_POSTPAINT, 0, client);
}

LRESULT TrackBar::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Used by the messages that take a redraw flag in wParam; the others ignore it.
    const bool redraw = wParam != 0;
    switch (message) {
    case TBM_GETPOS:
        return m_pos;
    case TBM_SETPOS:
        SetPos(static_cast<int>(lParam), redraw);
        return 0;
    case TBM_GETRANGEMIN:
        return m_min;
    case TBM_GETRANGEMAX:
        return m_max;
    case TBM_SETRANGE:
        // Low word is the minimum and high word the maximum, each sign-extended through SHORT;
        // e.g. 0x0064FFF6 gives -10..100.
        SetRange(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), redraw);
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(static_cast<int>(lParam), m_max, redraw);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(m_min, static_cast<int>(lParam), redraw);
        return 0;
    case TBM_SETPAGESIZE:
        // Returns the previous page size and stores the new one without checks; TBM_SETLINESIZE
        // below works the same way.
        return std::exchange(m_pageSize, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
        return m_pageSize;
    case TBM_SETLINESIZE:
        return std::exchange(m_lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
        return m_lineSize;
    case TBM_SETTICFREQ:
        // The frequency comes from wParam and is raised to at least 1.
        m_ticFreq = std::max(1, static_cast<int>(wParam));
        Redraw(true);
        return 0;
    case TBM_SETTIC:
        // Values outside the current range are rejected with FALSE, e.g. 150 on 0..100; duplicates
        // are accepted.
        if (lParam < m_min || lParam > m_max)
            return FALSE;
        m_tics.push_back(static_cast<int>(lParam));
        Redraw(true);
        return TRUE;
    case TBM_GETTIC:
        // Indexes only the ticks added with TBM_SETTIC, not the ends or automatic ticks, and
        // returns -1 past the end.
        return wParam < m_tics.size() ? m_tics[wParam] : -1;
    case TBM_CLEARTICS:
        m_tics.clear();
        Redraw(redraw);
        return 0;
    case TBM_GETNUMTICS:
        // Counts the ends, the automatic ticks and the added ticks, as Tics lists them.
        return HasStyle(TBS_NOTICKS) ? 0 : static_cast<LRESULT>(Tics().size());
    case TBM_GETTHUMBRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = ThumbRect();
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam != 0) {
            const RECT channel = ChannelRect();
            // Given lying down even for a vertical bar, as callers that swap it back expect.
            *reinterpret_cast<RECT*>(lParam) =
                Vertical() ? RECT{channel.top, channel.left, channel.bottom, channel.right} : channel;
        }
        return 0;
    case TBM_SETTHUMBLENGTH:
        // Ignored without TBS_FIXEDLENGTH. TBM_GETTHUMBLENGTH reports the capped length, which may
        // differ from the stored one.
        if (HasStyle(TBS_FIXEDLENGTH)) {
            m_thumbLength = std::max(1, static_cast<int>(wParam));
            Redraw(true);
        }
        return 0;
    case TBM_GETTHUMBLENGTH:
        return ThumbLength();
    case TBM_SETSEL:
        // Packed like TBM_SETRANGE; stored without clamping or ordering.
        m_selStart = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        m_selEnd = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        Redraw(redraw);
        return 0;
    case TBM_SETSELSTART:
        m_selStart = static_cast<int>(lParam);
        Redraw(redraw);
        return 0;
    case TBM_SETSELEND:
        m_selEnd = static_cast<int>(lParam);
        Redraw(redraw);
        return 0;
    case TBM_GETSELSTART:
        return m_selStart;
    case TBM_GETSELEND:
        return m_selEnd;
    case TBM_CLEARSEL:
        m_selStart = m_selEnd = 0;
        Redraw(redraw);
        return 0;
    case WM_GETDLGCODE:
        return WANT_ARROWS;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        // Releasing any navigation key sends TB_ENDTRACK, even if the key press moved nothing.
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            (void)Notify(TB_ENDTRACK);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double click is handled as another press, so paging repeats.
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    // The theme is opened again at each paint, so a repaint is enough.
    case WM_THEMECHANGED:
        Redraw(true);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == Window())
            (void)ReleaseCapture();
        EndTracking();
        return 0;
    case WM_CAPTURECHANGED:
        EndTracking();
        return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER)
            OnTimer();
        return 0;
    // Focus, enabled state and size all change what is drawn, and default processing still
    // follows.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
        Redraw(true);
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_ERASEBKGND:
        // Reports the background as erased because Paint fills the whole client area, which avoids
        // a separate erase.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT supplies its DC in wParam; both messages draw through Paint.
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

} // namespace

// CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which Handle treats as a press.
void RegisterTrackBarClass() { (void)RegisterControlInstanceClass<TrackBar>(TRACKBAR_CLASSA, CS_DBLCLKS); }
