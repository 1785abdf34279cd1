/*
 * Draws a two-half arrow button beside a tab strip and scrolls the owning tab control while a half
 * is held. A press captures the mouse and arms a timer that scrolls after 400 ms and then every
 * 100 ms while the pointer stays over the pressed half. Release scrolls once more if the pointer
 * is still there. Both halves map to a scroll direction through the same side-and-sequence rule
 * used in Paint, which enables each arrow only when the tabs can move that way.
 */
#include "libs/controls/KvTabsControl.h"

namespace {

// Milliseconds from the press to the first automatic scroll.
constexpr unsigned FirstRepeat = 400;
// Milliseconds between later automatic scrolls; Repeat switches to this on its first tick.
constexpr unsigned NextRepeat = 100;

// Publishes FrameColor (default clBtnShadow), Orientation and the two click events through their
// getters and setters.
void DescribeTabScroller(TClassBuilder& c)
{
    c.Ordinal("FrameColor", ColorTypeInfo(), &TKvTabScroller::FrameColor, &TKvTabScroller::SetFrameColor)
        .Default(clBtnShadow);
    c.Enum("Orientation", OrientationTypeInfo(), &TKvTabScroller::Orientation, &TKvTabScroller::SetOrientation);
    c.Event("OnUpRightClick", &TKvTabScroller::OnUpRightClick, &TKvTabScroller::SetOnUpRightClick);
    c.Event("OnDownLeftClick", &TKvTabScroller::OnDownLeftClick, &TKvTabScroller::SetOnDownLeftClick);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvTabScroller, TCustomControl, nullptr, DescribeTabScroller)

TKvTabScroller::TKvTabScroller(TKvCustomTabControl& tabs) : TCustomControl(&tabs), m_tabs(tabs)
{
    controls::detail::MakeStripChild(*this);
    // The tabs scroll toward the higher indexes with the up/right half, except on the right side
    // in standard order and on the other sides in reverse order.
    const auto scroll = [&tabs](bool upRight) {
        const bool standard = tabs.TabSequence() == tsStandard;
        // For example, on the right side in standard order (true != true) gives false, so the up
        // half scrolls toward lower indexes; on the top side in standard order it gives true.
        const bool upRightForward = (tabs.TabOrientation() == toRight) != standard;
        tabs.ScrollTabs(upRight == upRightForward);
    };
    // Index 0 is the down/left half and index 1 the up/right half, matching what HalfAt returns;
    // the handlers use the tab control by reference.
    m_onClick[0] = TNotifyEvent::FromFunction([scroll](TObject*) { scroll(false); });
    m_onClick[1] = TNotifyEvent::FromFunction([scroll](TObject*) { scroll(true); });
}

TKvTabScroller::~TKvTabScroller() = default;

// Both setters repaint only when the value actually changes.
void TKvTabScroller::SetFrameColor(TColor color)
{
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    Invalidate();
}

void TKvTabScroller::SetOrientation(TOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    Invalidate();
}

// Horizontal: the right half (x >= Width/2) is 1. Vertical: the upper half (y <= Height/2) is 1;
// with Height 20, y = 10 still counts as up.
int TKvTabScroller::HalfAt(int x, int y) const
{
    if (m_orientation == orHorizontal)
        return x >= Width() / 2 ? 1 : 0;
    return y <= Height() / 2 ? 1 : 0;
}

// The halves overlap on the middle column or row (Width/2 or Height/2), so they share one dividing
// line and a point on it lies inside both rects.
TRect TKvTabScroller::HalfRect(int half) const
{
    if (m_orientation == orHorizontal)
        return half == 1 ? TRect{Width() / 2, 0, Width(), Height()} : TRect{0, 0, Width() / 2 + 1, Height()};
    return half == 1 ? TRect{0, 0, Width(), Height() / 2 + 1} : TRect{0, Height() / 2, Width(), Height()};
}

// Any mouse button starts a press, and nothing scrolls yet. Capture keeps MouseMove and MouseUp
// coming when the pointer leaves. The timer is made once and reused, and every press restarts it
// at FirstRepeat.
void TKvTabScroller::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    m_mouseDown = true;
    m_pressedHalf = HalfAt(x, y);
    (void)SetCapture(Handle());
    m_pressedLook = true;
    if (!m_timer) {
        m_timer = std::make_unique<TTimer>(nullptr);
        m_timer->SetOnTimer(TNotifyEvent(this, &TKvTabScroller::Repeat));
    }
    m_timer->SetInterval(FirstRepeat);
    m_timer->SetEnabled(true);
    Invalidate();
}

void TKvTabScroller::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!m_mouseDown)
        return;
    // Tracks whether the pointer is still over the pressed half and repaints only when that
    // changes.
    const TRect half = HalfRect(m_pressedHalf);
    const bool inside = x >= half.left && x < half.right && y >= half.top && y < half.bottom;
    if (inside != m_pressedLook) {
        m_pressedLook = inside;
        Invalidate();
    }
}

void TKvTabScroller::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    StopTimer();
    (void)ReleaseCapture();
    m_mouseDown = false;
    if (!m_pressedLook)
        return;
    // Cleared before the handler runs so the repaint after it shows the half released.
    m_pressedLook = false;
    // Scrolling tells the tab control's OnScrolledTabs, which may free it and this scroller.
    if (Outlives([this] { m_onClick[m_pressedHalf](this); }))
        Repaint();
}

void TKvTabScroller::Repeat(TObject* /*sender*/)
{
    m_timer->SetInterval(NextRepeat);
    // While the pointer is off the half or capture was lost, ticks do nothing but the timer keeps
    // running, so scrolling resumes on return.
    if (!m_pressedLook || GetCapture() != Handle())
        return;
    try {
        m_onClick[m_pressedHalf](this);
    } catch (...) {
        StopTimer();
        throw;
    }
}

void TKvTabScroller::StopTimer()
{
    if (m_timer)
        m_timer->SetEnabled(false);
}

void TKvTabScroller::Dispatch(TMessage& message)
{
    // A message the helper answers goes no further.
    if (!controls::detail::AnswerEraseBackground(message))
        TCustomControl::Dispatch(message);
}

// Draws into an off-screen bitmap and copies it in one step.
void TKvTabScroller::Paint()
{
    TBitmap image;
    image.SetSize(Width(), Height());
    TCanvas& canvas = *image.Canvas();
    const int first = m_tabs.FirstShownTab();
    int firstVisible = -1;
    int lastVisible = -1;
    TKvTabDataList& tabs = m_tabs.Tabs();
    for (int i = 0; i < tabs.Count(); ++i) {
        if (tabs.Item(i)->Visible) {
            firstVisible = firstVisible < 0 ? i : firstVisible;
            lastVisible = i;
        }
    }
    // canBack holds when the first shown tab lies after the first visible one; canForward needs at
    // least one visible tab.
    const bool canBack = first > firstVisible;
    const bool canForward = lastVisible >= 0 && !m_tabs.CanScrollTo(lastVisible);
    const bool standard = m_tabs.TabSequence() == tsStandard;
    const bool upRightForward = (m_tabs.TabOrientation() == toRight) != standard;
    for (int half = 0; half < 2; ++half) {
        const TRect rect = HalfRect(half);
        const bool pressed = m_pressedLook && m_pressedHalf == half;
        controls::detail::DrawTabButtonFace(canvas, rect, m_tabs, m_frameColor, pressed);
        // The same mapping as the constructor's, so each arrow's state matches the way its half
        // scrolls.
        const bool forward = (half == 1) == upRightForward;
        const TArrowDirection direction = m_orientation == orHorizontal ? (half == 1 ? adRight : adLeft)
                                                                        : (half == 1 ? adUp : adDown);
        DrawScrollArrow(canvas, rect, false, forward ? canForward : canBack, pressed, direction);
    }
    Canvas()->Draw(0, 0, &image);
}
