/*
 * Paints scroll bars from the skin's Scrollbar strip and thumb pictures, on a borderless panel
 * laid over the real bar. TWScrollbar follows a scroll bar control or a window's own horizontal or
 * vertical bar. For a window bar it reads the geometry from ScrollBarInfo; for a control it builds
 * it from GetScrollInfo through ScrollControlBarInfo. Place keeps the panel just above the target
 * in z-order, and DrawBar paints the picture that DrawBarPicture builds. Mouse presses and
 * releases on the panel are passed on to the real bar, so the system does the scrolling, while the
 * panel tracks the hot part and the pressed state. During a thumb drag on a window bar, ThumbNow
 * makes the drawn thumb follow the cursor.
 */
#include "libs/skin/controls/SkinScrollBar.h"

#include "libs/skin/SkinProps.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysMath.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames of the skin's 23-frame Scrollbar picture.
enum : int { LeftArrowFrame = 1, RightArrowFrame = 5, UpArrowFrame = 9, DownArrowFrame = 13 };
enum : int { HorzGripFrame = 17, VertGripFrame = 20, ScrollbarFrames = 23 };
// A scroll bar control's range of nothing stands for this many positions.
constexpr int EmptyRange = 9999999;
constexpr int MinimumThumb = 8;

// Spans `from`..`to` along the bar and the full thickness across it.
RECT AlongAxis(bool vertical, int thickness, int from, int to)
{
    return vertical ? RECT{0, from, thickness, to} : RECT{from, 0, to, thickness};
}

// The arrow frame is base when not hot, base + 3 when hot and base + 1 when pressed. For the up
// arrow (9) that gives 12 hot and 10 pressed.
int ArrowFrame(int base, bool hot, bool pressed) { return hot ? base + (pressed ? 1 : 3) : base; }

void DrawThumb(TSkinData& data, HDC dc, const TBarPicture& bar, int thickness)
{
    TDataSkinObject* thumb = data.Elements().Element(bar.vertical ? "VertScrollThumb" : "HorzScrollThumb");
    const int limit = bar.vertical ? bar.surface.cy : bar.surface.cx;
    // No thumb on a disabled bar, without a thumb element, or when either thumb end lies at or
    // past the surface's length.
    if (!bar.enabled || !thumb || bar.thumbStart >= limit || bar.thumbEnd >= limit)
        return;
    const bool hot = bar.hotPart == SB_THUMBTRACK;
    // Thumb frames: 1 normal, 3 hot, 2 pressed.
    const int frame = hot ? (bar.pressed ? 2 : 3) : 1;
    DrawSkinElement(dc, AlongAxis(bar.vertical, thickness, bar.thumbStart, bar.thumbEnd), thumb->Frame, frame, *thumb);
    // Only reached from DrawBarPicture, which has already found the Scrollbar picture through
    // HasBarPicture.
    TBitmap& arrows = data.Elements().Element("Scrollbar")->Image;
    const int grip = arrows.Height();
    const int length = bar.thumbEnd - bar.thumbStart;
    // The grip is as long as the strip is high and is centred on the thumb. It is skipped when it
    // is two or more pixels longer than the thumb. With a 40-pixel thumb and a 16-pixel grip, the
    // grip starts 12 pixels in.
    if (grip >= length + 2)
        return;
    const int start = bar.thumbStart + (length - grip) / 2;
    if (start < 0 || start + grip > limit)
        return;
    // Grip frames: base, base + 2 when hot, base + 1 when pressed.
    const int gripFrame = (bar.vertical ? VertGripFrame : HorzGripFrame) + (hot ? (bar.pressed ? 1 : 2) : 0);
    BlitStripFrame(dc, AlongAxis(bar.vertical, thickness, start, start + grip), ScrollbarFrames, gripFrame, arrows);
}

} // namespace

bool HasBarPicture(TSkinData& data)
{
    const TDataSkinObject* arrows = data.Elements().Element("Scrollbar");
    return arrows && !arrows->Image.Empty();
}

// False without the Scrollbar picture, for a bar rectangle that does not fit the surface, or for
// an empty picture; the caller then draws nothing.
bool DrawBarPicture(TSkinData& data, const TBarPicture& bar, TBitmap& picture)
{
    if (!HasBarPicture(data))
        return false;
    TDataSkinObject* arrows = data.Elements().Element("Scrollbar");
    RECT r = bar.bar;
    // Moved to the origin, so r.right and r.bottom become the bar's width and height.
    OffsetRect(&r, -r.left, -r.top);
    if (r.right < 0 || r.bottom < 0 || r.right > bar.surface.cx || r.bottom > bar.surface.cy)
        return false;
    const int length = bar.vertical ? r.bottom : r.right;
    int thickness = arrows->Image.Height();
    // The thickness is the strip's height unless it differs from the arrow size by more than 2
    // pixels. A 17-pixel strip with 17-pixel arrows keeps 17; a 24-pixel strip with 17-pixel
    // arrows takes 17.
    if (std::abs(thickness - bar.arrow) > 2)
        thickness = bar.arrow;
    // A window's picture keeps the bar's own size; a control's is as thick as the skin's bar.
    const auto crossToThickness = [&] { (bar.vertical ? r.right : r.bottom) = thickness; };
    // A control's bar is built at the skin's thickness across and later stretched onto the panel;
    // a window's bar keeps its own size.
    if (bar.stretched)
        crossToThickness();
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(r.right, r.bottom);
    if (picture.Empty())
        return false;
    crossToThickness();
    const HDC dc = picture.Canvas()->Handle();
    (void)SetStretchBltMode(dc, HALFTONE);
    FillRectColor(dc, RECT{0, 0, picture.Width(), picture.Height()}, data.Elements().Colours().ButtonFace);

    // The track lies between the arrows, as frame 1 of 4 when enabled and frame 3 when disabled.
    if (TDataSkinObject* track = data.Elements().Element(bar.vertical ? "VertScroll" : "HorzScroll"))
        DrawSkinElement(dc, AlongAxis(bar.vertical, thickness, bar.arrow, length - bar.arrow), 4, bar.enabled ? 1 : 3,
                        *track);

    // A bar shorter than two arrows splits its length between them. A length of 20 with 17-pixel
    // arrows gives each arrow 10.
    const int arrow = length < 2 * bar.arrow ? length / 2 : bar.arrow;
    const int first = ArrowFrame(bar.vertical ? UpArrowFrame : LeftArrowFrame, bar.hotPart == SB_LINEUP, bar.pressed);
    const int second =
        ArrowFrame(bar.vertical ? DownArrowFrame : RightArrowFrame, bar.hotPart == SB_LINEDOWN, bar.pressed);
    BlitStripFrame(dc, AlongAxis(bar.vertical, thickness, 0, arrow), ScrollbarFrames, first, arrows->Image);
    BlitStripFrame(dc, AlongAxis(bar.vertical, thickness, length - arrow, length), ScrollbarFrames, second,
                   arrows->Image);
    DrawThumb(data, dc, bar, thickness);
    return true;
}

// Works out a control's thumb along the bar. Example: length 200, arrow 17, range 0..100, page 10,
// position 50. The track is 166, thumb = MulDiv(166, 9, 100) = 15, which is at least 8, and start
// = 17 + MulDiv(166, 50, 100) = 100, so the thumb spans 100..115.
SCROLLBARINFO ScrollControlBarInfo(const RECT& bounds, const SCROLLINFO& info, bool vertical, int arrow)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(SCROLLBARINFO);
    bar.rcScrollBar = bounds;
    bar.dxyLineButton = arrow;
    const int length = vertical ? bounds.bottom - bounds.top : bounds.right - bounds.left;
    // An empty range is replaced by EmptyRange, so no divisor is zero.
    const int range = info.nMax == info.nMin ? EmptyRange : info.nMax - info.nMin;
    const int offset = info.nPos - info.nMin;
    int thumb = 0;
    int start = 0;
    // Without a page the thumb is as long as an arrow and moves over the track less one arrow.
    if (info.nPage != 0) {
        thumb = MulDiv(length - 2 * arrow, static_cast<int>(info.nPage) - 1, range);
        if (thumb >= MinimumThumb) {
            start = arrow + MulDiv(length - 2 * arrow, offset, range);
        } else {
            // A thumb under MinimumThumb is raised to 8 pixels, and its start is scaled over the
            // track less those 8.
            thumb = MinimumThumb;
            start = arrow + MulDiv(length - 2 * arrow - MinimumThumb, offset, range);
        }
    } else {
        thumb = arrow;
        start = arrow + MulDiv(length - 3 * arrow, offset, range);
    }
    // At the minimum position the thumb sits right after the first arrow.
    if (info.nPos == info.nMin)
        start = arrow;
    bar.xyThumbTop = start;
    bar.xyThumbBottom = start + thumb;
    return bar;
}

// A point on a boundary belongs to the later part. With arrow 17, thumb 60..90 and length 200: 10
// is SB_LINEUP, 40 SB_PAGEUP, 75 SB_THUMBTRACK, 150 SB_PAGEDOWN and 190 SB_LINEDOWN.
int ScrollPartAt(int along, int length, int arrow, int thumbStart, int thumbEnd)
{
    if (along < arrow)
        return SB_LINEUP;
    if (along < thumbStart)
        return SB_PAGEUP;
    if (along < thumbEnd)
        return SB_THUMBTRACK;
    if (along < length - arrow)
        return SB_PAGEDOWN;
    return SB_LINEDOWN;
}

// The arrow size is taken from the system's scroll arrow metric. The panel starts hidden, with no
// tab stop and no bevel.
TWScrollbar::TWScrollbar(TSkinData& data) : TCustomPanel(nullptr), m_data(data), m_arrow(GetSystemMetrics(SM_CXHSCROLL))
{
    SetTabStop(false);
    SetBevelOuter(bvNone);
    SetVisible(false);
}

void TWScrollbar::CreateParams(TCreateParams& params)
{
    TCustomPanel::CreateParams(params);
    // The extended style is replaced outright by the tool-window style.
    params.ExStyle = WS_EX_TOOLWINDOW;
}

void TWScrollbar::AttachControl(TWinControl& control, TKind kind)
{
    m_control = &control;
    SetColor(::ParentColor(&control, m_data.Elements().Colours().ButtonFace));
    m_vertical = kind != WindowHorizontal;
    if (kind == ScrollControl) {
        // The control's Kind property is read by name; any value but sbhorizontal makes the bar
        // vertical.
        m_vertical = LowerCase(GetEnumPropByName(&control, "Kind")) != "sbhorizontal";
    }
    m_kind = kind;
    AttachWindow(control.Handle(), kind);
}

void TWScrollbar::AttachWindow(HWND target, TKind kind)
{
    m_target = target;
    m_kind = kind;
    if (kind != ScrollControl)
        m_vertical = kind == WindowVertical;
    else if (!m_control)
        m_vertical = (GetWindowLongA(target, GWL_STYLE) & SBS_VERT) != 0;
    // Parented to the target's parent, so panel and target are siblings, as the z-order placing in
    // Place needs.
    SetParentWindow(GetParent(target));
    Place();
}

bool TWScrollbar::ReadInfo(SCROLLBARINFO& info) const
{
    if (!m_target || !IsWindow(m_target))
        return false;
    // Window bars are read in screen coordinates. A control's rectangle is mapped into its
    // parent's client coordinates instead.
    if (m_kind != ScrollControl) {
        info = SCROLLBARINFO{};
        info.cbSize = sizeof(SCROLLBARINFO);
        return ScrollBarInfo(m_target, m_kind == WindowVertical ? OBJID_VSCROLL : OBJID_HSCROLL, info) != FALSE;
    }
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(SCROLLINFO);
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(m_target, SB_CTL, &scroll))
        return false;
    RECT bounds{};
    (void)GetWindowRect(m_target, &bounds);
    (void)MapWindowPoints(nullptr, GetParent(m_target), reinterpret_cast<POINT*>(&bounds), 2);
    info = ScrollControlBarInfo(bounds, scroll, m_vertical, m_arrow);
    // A disabled control shows its bar disabled.
    if (!IsWindowEnabled(m_target))
        info.rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    return true;
}

void TWScrollbar::Place()
{
    // The control's handle is read again on each placing, since its window can be recreated; with
    // no handle the target is null and ReadInfo fails.
    if (m_control)
        m_target = m_control->HandleAllocated() ? m_control->Handle() : nullptr;
    SCROLLBARINFO info{};
    m_shown = ReadInfo(info);
    if (!m_shown)
        return;
    // The panel is hidden when the target is invisible, its bar is invisible, or the skin has no
    // Scrollbar picture.
    if (!(GetWindowLongA(m_target, GWL_STYLE) & WS_VISIBLE) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) ||
        !HasBarPicture(m_data)) {
        HideBar();
        return;
    }
    const RECT bar = info.rcScrollBar;
    POINT origin{bar.left, bar.top};
    // For window bars the origin is moved from the screen into the parent's client coordinates; a
    // control's rectangle is already there.
    if (m_kind != ScrollControl) {
        m_barRect = bar;
        (void)MapWindowPoints(nullptr, m_target, reinterpret_cast<POINT*>(&m_barRect), 2);
        (void)::ScreenToClient(GetParent(m_target), &origin);
    }
    m_barLength = m_vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // Follows the target when it has been moved to another parent.
    if (const HWND parent = GetParent(m_target); parent != ParentWindow())
        SetParentWindow(parent);
    m_shown = true;
    const RECT wanted{origin.x, origin.y, origin.x + bar.right - bar.left, origin.y + bar.bottom - bar.top};
    // A panel already in place is left alone: moving or showing it repaints its parent, whose
    // paint places the panel again.
    if (!InPlace(wanted)) {
        SetBounds(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
        SetVisible(true);
        // Just above the target, so that the panel covers the target's own bar. A window without
        // a parent control is shown and hidden here: the class library does so only for its
        // children.
        const HWND above = GetWindow(m_target, GW_HWNDPREV);
        // SetWindowPos puts the panel just below `above`, which is just above the target. The
        // z-order is left as it is when the panel already holds that place, and a target at the
        // top takes HWND_TOP.
        const UINT order = above == Handle() ? SWP_NOZORDER : 0;
        (void)SetWindowPos(Handle(), above ? above : HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | order);
    }
    Refresh();
}

bool TWScrollbar::InPlace(const RECT& wanted)
{
    // In place only with a visible handle, the target directly below the panel, and an equal
    // rectangle in parent coordinates.
    if (!HandleAllocated() || !IsWindowVisible(Handle()) || GetWindow(Handle(), GW_HWNDNEXT) != m_target)
        return false;
    RECT now{};
    (void)GetWindowRect(Handle(), &now);
    (void)MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&now), 2);
    return EqualRect(&now, &wanted) != FALSE;
}

void TWScrollbar::HideBar()
{
    m_shown = false;
    SetVisible(false);
    // Hiding a hidden panel would only repaint what lies under it, over and over from paints.
    if (HandleAllocated() && IsWindowVisible(Handle()))
        (void)ShowWindow(Handle(), SW_HIDE);
}

void TWScrollbar::Refresh()
{
    if (!HandleAllocated() || !IsWindowVisible(Handle()))
        return;
    // Drawn straight into the window: invalidating it would repaint what lies under it, whose
    // paint refreshes the panel again.
    const HDC dc = GetDC(Handle());
    DrawBar(dc);
    (void)ReleaseDC(Handle(), dc);
}

int TWScrollbar::HitTest(POINT client) const
{
    SCROLLBARINFO info{};
    if (!ReadInfo(info))
        return NoScrollPart;
    // The hit uses the thumb the system reports, not the dragged one from ThumbNow.
    return ScrollPartAt(m_vertical ? client.y : client.x, m_barLength, m_arrow, info.xyThumbTop, info.xyThumbBottom);
}

LPARAM TWScrollbar::ForwardedPoint(const SCROLLBARINFO& info, POINT client) const
{
    // A window bar expects screen points, so the panel's client point is offset by the bar's
    // screen origin. A control's panel lies exactly over the control, so its client point is used
    // as it is.
    if (m_kind != ScrollControl) {
        client.x += info.rcScrollBar.left;
        client.y += info.rcScrollBar.top;
    }
    return MAKELPARAM(client.x, client.y);
}

void TWScrollbar::Press(POINT client)
{
    (void)GetCursorPos(&m_pressCursor);
    SCROLLBARINFO info{};
    if (ReadInfo(info))
        m_pressThumbStart = info.xyThumbTop;
    m_hotPart = HitTest(client);
    const LPARAM at = ForwardedPoint(info, client);
    m_pressed = true;
    Refresh();
    (void)ReleaseCapture();
    // The system tracks the mouse on the real bar inside this call, until the button goes up.
    const HWND target = m_target;
    // SendMessageA returns only after the system's tracking ends, so m_pressed is cleared and the
    // bar redrawn once the button is up.
    if (m_kind == ScrollControl)
        (void)SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    else
        (void)SendMessageA(target, WM_NCLBUTTONDOWN, m_kind == WindowVertical ? HTVSCROLL : HTHSCROLL, at);
    m_pressed = false;
    (void)ReleaseCapture();
    Refresh();
}

void TWScrollbar::Release(POINT client)
{
    SCROLLBARINFO info{};
    (void)ReadInfo(info);
    const LPARAM at = ForwardedPoint(info, client);
    m_pressed = false;
    (void)ReleaseCapture();
    if (m_kind == ScrollControl)
        (void)PostMessageA(m_target, WM_LBUTTONUP, MK_LBUTTON, at);
    else
        (void)PostMessageA(m_target, WM_NCLBUTTONUP, m_kind == WindowVertical ? HTVSCROLL : HTHSCROLL, at);
    Refresh();
}

void TWScrollbar::WndProc(TMessage& message)
{
    // Cast through short so that negative coordinates keep their sign.
    const POINT client{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    switch (message.Msg) {
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        TCustomPanel::WndProc(message);
        Press(client);
        return;
    case WM_LBUTTONUP:
        TCustomPanel::WndProc(message);
        Release(client);
        return;
    case WM_MOUSEMOVE: {
        TCustomPanel::WndProc(message);
        const int part = HitTest(client);
        if (part != m_hotPart) {
            m_hotPart = part;
            Refresh();
        }
        // Leave tracking is asked for again on each move, so that a WM_MOUSELEAVE follows.
        TrackMouseLeave(Handle());
        return;
    }
    case WM_MOUSELEAVE:
        TCustomPanel::WndProc(message);
        // While pressed, the hot part is kept when the mouse leaves.
        if (!m_pressed) {
            m_hotPart = NoScrollPart;
            Refresh();
        }
        return;
    default:
        TCustomPanel::WndProc(message);
        return;
    }
}

// Only for a thumb dragged on a window bar, the drawn thumb follows the cursor, clamped between
// the arrows. With a press start of 50, a move of 30, length 200, arrow 17 and a 20-pixel thumb:
// min(80, 163) = 80, then max(17, 80) = 80.
void TWScrollbar::ThumbNow(const SCROLLBARINFO& info, int length, int& start, int& end) const
{
    start = info.xyThumbTop;
    end = info.xyThumbBottom;
    if (!m_pressed || m_hotPart != SB_THUMBTRACK || m_kind == ScrollControl)
        return;
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    const int thumb = end - start;
    const int moved = m_vertical ? cursor.y - m_pressCursor.y : cursor.x - m_pressCursor.x;
    start = std::max(m_arrow, std::min(m_pressThumbStart + moved, length - m_arrow - thumb));
    end = start + thumb;
}

void TWScrollbar::Paint() { DrawBar(Canvas()->Handle()); }

void TWScrollbar::DrawBar(HDC dc)
{
    SCROLLBARINFO info{};
    if (!ReadInfo(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        return;
    TBarPicture bar;
    bar.vertical = m_vertical;
    bar.bar = info.rcScrollBar;
    bar.enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    const int length = m_vertical ? bar.bar.bottom - bar.bar.top : bar.bar.right - bar.bar.left;
    ThumbNow(info, length, bar.thumbStart, bar.thumbEnd);
    bar.hotPart = m_hotPart;
    bar.pressed = m_pressed;
    bar.arrow = m_arrow;
    bar.surface = SIZE{ClientWidth(), ClientHeight()};
    // Control bars are built at skin thickness and stretched over the panel; window bars are
    // copied at their own size.
    bar.stretched = m_kind == ScrollControl;
    if (!DrawBarPicture(m_data, bar, m_picture))
        return;
    if (bar.stretched)
        (void)StretchBlt(dc, 0, 0, ClientWidth(), ClientHeight(), m_picture.Canvas()->Handle(), 0, 0, m_picture.Width(),
                         m_picture.Height(), SRCCOPY);
    else
        (void)BitBlt(dc, 0, 0, m_picture.Width(), m_picture.Height(), m_picture.Canvas()->Handle(), 0, 0, SRCCOPY);
}
