/*
 * Turns mouse and keyboard input into tab selection, hot tracking with per-tab hints, and dragging
 * a tab to a new place. A click, arrow key, Home/End or mnemonic picks a tab, which is then
 * selected through SetTabIndex or SelectApproved, and TabClick follows only if the selection
 * really landed. Handlers can free the control, so each such call runs inside Outlives or under a
 * TControlLife, and the work stops once the control is gone. MouseDown records the pressed tab and
 * point; MouseMove uses them to start a drag with mouse capture. The drag shows a drop marker and
 * scrolls the tabs on a timer while the cursor is off them. A separate hover timer polls the
 * cursor so the hot tab cools once the mouse leaves the tabs.
 */
#include "libs/controls/KvTabsControl.h"

#include "platform/classlib/forms/Forms.h"

#include <algorithm>

using controls::detail::TKvTabLayout;

namespace {

// Milliseconds between polls of the cursor while a tab is hot.
constexpr UINT HoverInterval = 60;
// The drag-scroll timer first fires this many milliseconds after the cursor leaves the tabs, then
// repeats at NextDragScroll.
constexpr unsigned FirstDragScroll = 400;
constexpr unsigned NextDragScroll = 300;

// Inclusive on all four edges, so a point on the right or bottom edge counts as inside.
[[nodiscard]] bool Inside(const TRect& rect, int x, int y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

} // namespace

// ---- Clicks and keys ---------------------------------------------------------------------------------------

int TKvCustomTabControl::HitTestTab(int x, int y)
{
    // Layout() runs the layout again first if anything changed, so the rectangles below are
    // current.
    TKvTabLayout& layout = Layout();
    const int count = m_tabList.Count();
    const int first = layout.FirstShown();
    // A negative first shown tab means no tab is in sight.
    if (count == 0 || first < 0)
        return -1;
    const TPoint point{x, y};
    // A tab must be wholly shown. The cheap bounding-box test comes first, then the tab's region
    // decides on slanted or cut shapes; a null region counts as a miss.
    const auto hit = [&](int index) {
        if (!layout.WhollyShown(index))
            return false;
        const TRect rect = layout.TabRect(index, m_tabIndex);
        if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom)
            return false;
        const HRGN region = TabRegion(layout, index);
        return region != nullptr && PtInRegion(region, point.x, point.y) != FALSE;
    };
    // The selected tab is tested first because it is drawn over its neighbours where they overlap.
    if (m_tabIndex >= 0 && m_tabIndex < count && hit(m_tabIndex))
        return m_tabIndex;
    // The search starts at the first shown tab and wraps; with 5 tabs and first shown 3 it tests
    // 3, 4, 0, 1, 2.
    for (int n = 0; n < count; ++n) {
        const int index = (first + n) % count;
        if (index != m_tabIndex && hit(index))
            return index;
    }
    return -1;
}

void TKvCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Outlives runs the call and reports whether the control still exists afterwards.
    if (!Outlives([&] { TCustomControl::MouseDown(button, shift, x, y); }))
        return;
    const bool designing = ComponentState().Contains(csDesigning);
    // In a designer only the left button selects; at run time a disabled control ignores clicks.
    if ((!designing && !Enabled()) || (designing && button != mbLeft))
        return;
    const int index = HitTestTab(x, y);
    // The press is recorded even for -1 or a disabled tab; MouseMove checks it before starting a
    // drag.
    m_pressedTab = index;
    m_pressPoint = TPoint{x, y};
    if (index < 0 || !m_tabList.Item(index)->Enabled)
        return;
    // Clicking the already selected tab takes focus; if focus is refused, the click ends without
    // TabClick.
    if (TabStop() && index == m_tabIndex && !designing) {
        if (CanFocus() && !Outlives([this] { SetFocus(); }))
            return;
        if (!Focused())
            return;
    }
    // OnChanging may refuse the change, so TabClick fires only when the selection really moved to
    // this tab.
    if (Outlives([&] { SetTabIndex(index); }) && m_tabIndex == index)
        TabClick();
}

// Wraps at both ends; with 4 tabs, stepping back from 0 gives 3. Count must not be zero.
int TKvCustomTabControl::StepFrom(int index, bool forward) const
{
    const int count = m_tabList.Count();
    return forward ? (index + 1) % count : (index + count - 1) % count;
}

// On the left side the sequence runs upward, so Right/Down means backward there; tsReverse flips
// it once more. With toLeft and tsStandard, VK_DOWN gives false.
bool TKvCustomTabControl::Forward(WORD key) const
{
    const bool rightOrDown = key == VK_RIGHT || key == VK_DOWN;
    const bool reverse = m_tabSequence == tsReverse;
    if (m_tabOrientation == toLeft)
        return reverse ? rightOrDown : !rightOrDown;
    return reverse ? !rightOrDown : rightOrDown;
}

int TKvCustomTabControl::KeyTarget(WORD key)
{
    // Asking OnChanging may free the control: the search ends there.
    const TControlLife life(*this);
    const int count = m_tabList.Count();
    if (key == VK_HOME || key == VK_END) {
        // Home/End pick the screen's start or end of the run; being on the left side and tsReverse
        // each swap it, and both together cancel out.
        const bool swapped = (m_tabOrientation == toLeft) != (m_tabSequence == tsReverse);
        const bool fromStart = (key == VK_HOME) != swapped;
        for (int n = 0; n < count; ++n) {
            const int index = fromStart ? n : count - 1 - n;
            // Reaching the selected tab means every tab before it refused the change, so the
            // selection stays.
            if (index == m_tabIndex)
                break;
            if (CanChange(index) || !life.Stands())
                return index;
        }
        return m_tabIndex;
    }
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)
        return m_tabIndex;
    const bool forward = Forward(key);
    // With no selection, the start is one step before the first candidate: forward from count-1
    // the first step lands on 0, backward from 0 it lands on count-1.
    int index = m_tabIndex < 0 ? (forward ? count - 1 : 0) : m_tabIndex;
    for (int n = 0; n < count; ++n) {
        index = StepFrom(index, forward);
        // While m_tabIndex is -1 this never breaks, so the loop tries each tab once.
        if (index == m_tabIndex)
            break;
        if (CanChange(index) || !life.Stands())
            return index;
    }
    return m_tabIndex;
}

void TKvCustomTabControl::KeyDown(WORD& key, TShiftState shift)
{
    if (!Outlives([&] { TCustomControl::KeyDown(key, shift); }) || m_tabList.Count() == 0)
        return;
    const TControlLife life(*this);
    const int target = KeyTarget(key);
    if (!life.Stands() || target == m_tabIndex)
        return;
    // KeyTarget already asked CanChange; SelectApproved keeps OnChanging from firing a second
    // time.
    if (Outlives([&] { SelectApproved(target); }))
        TabClick();
}

bool TKvCustomTabControl::SelectByMnemonic(WORD key)
{
    if (!CanFocus())
        return false;
    for (int i = 0; i < m_tabList.Count(); ++i) {
        const TKvTabData& tab = *m_tabList.Item(i);
        if (!tab.Enabled || !tab.Visible || !IsAccel(key, tab.Caption))
            continue;
        // A matching tab consumes the key even when focus or the selection fails.
        if (Outlives([this] { SetFocus(); }) && Focused() && Outlives([&] { SetTabIndex(i); }))
            TabClick();
        return true;
    }
    return false;
}

// ---- Hot tracking and tab hints ------------------------------------------------------------------

bool TKvCustomTabControl::InStrip(int x, int y) { return Inside(Layout().StripRect(), x, y); }

void TKvCustomTabControl::MouseMove(TShiftState shift, int x, int y)
{
    // Tracking is skipped in a designer and when neither hot tracking nor tab hints is on.
    if (!ComponentState().Contains(csDesigning) && (m_hotTrack || m_tabHints))
        TrackHotTab(x, y);
    if (!Outlives([&] { TCustomControl::MouseMove(shift, x, y); }))
        return;
    if (m_tabDragging) {
        DragTabOver(x, y);
        return;
    }
    // A drag needs a press on an enabled tab, the left button held, and a move of at least
    // SM_CXDRAG pixels on either axis; the same metric serves both axes.
    const bool pressedValid = m_pressedTab >= 0 && m_pressedTab < m_tabList.Count() &&
                              m_tabList.Item(m_pressedTab)->Enabled;
    const int threshold = GetSystemMetrics(SM_CXDRAG);
    const bool moved = std::abs(x - m_pressPoint.x) >= threshold || std::abs(y - m_pressPoint.y) >= threshold;
    if (m_allowTabDragging && shift.Contains(ssLeft) && pressedValid && moved) {
        m_tabDragging = true;
        m_dragOverTab = -1;
        (void)SetCapture(Handle());
        DragTabOver(x, y);
    }
}

void TKvCustomTabControl::TrackHotTab(int x, int y)
{
    const int index = HitTestTab(x, y);
    if (index < 0) {
        EndHotState(InStrip(x, y));
        return;
    }
    // Same tab as before: nothing to repaint and no hint to change.
    if (index == m_hotTab)
        return;
    m_hotTab = index;
    if (m_hotTrack)
        RepaintTabs();
    if (m_tabHints) {
        // Cancelling makes the new tab's hint show instead of the old one lingering.
        Application->CancelHint();
        SetHint(m_tabList.Item(index)->Hint);
    }
    // SetTimer returns 0 on failure; the flag then stays false and the next move tries again.
    if (!m_hoverTimer && HandleAllocated())
        m_hoverTimer = SetTimer(Handle(), HoverTimerId, HoverInterval, nullptr) != 0;
}

// Off every tab: the hot tab cools and the control's own hint returns, except over the bare strip,
// where tab hints leave no hint at all.
void TKvCustomTabControl::EndHotState(bool inStrip)
{
    if (m_tabHints && (m_hotTab >= 0 || inStrip))
        Application->CancelHint();
    StopHoverTimer();
    const bool wasHot = m_hotTab >= 0;
    m_hotTab = -1;
    if (wasHot)
        RepaintTabs();
    // The hint is set only when tab hints or a hot tab could have changed it.
    if (m_tabHints || wasHot)
        SetHint(m_tabHints && inStrip ? std::string() : m_ownHint);
}

void TKvCustomTabControl::StopHoverTimer()
{
    // The timer is killed only with a window handle; the flag is cleared either way.
    if (m_hoverTimer && HandleAllocated())
        (void)KillTimer(Handle(), HoverTimerId);
    m_hoverTimer = false;
}

void TKvCustomTabControl::HoverTick()
{
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    const TPoint client = ScreenToClient(TPoint{cursor.x, cursor.y});
    if (HitTestTab(client.x, client.y) < 0)
        EndHotState(InStrip(client.x, client.y));
}

// ---- Dragging tabs -------------------------------------------------------------------------------

void TKvCustomTabControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    // Clearing the press keeps later moves without a new press from starting a drag.
    m_pressedTab = -1;
}

void TKvCustomTabControl::DragTabOver(int x, int y)
{
    // Outside the client area the marker is hidden and no tab stays marked; the hit test below
    // still runs.
    if (!Inside(TRect{0, 0, Width() - 1, Height() - 1}, x, y)) {
        if (m_dropMarkerShown)
            ToggleDropMarker();
        m_markedTab = -1;
    }
    const int target = HitTestTab(x, y);
    // Each move off the tabs disables and re-enables the timer, restarting its 400 ms countdown.
    if (target < 0) {
        if (!m_dragScrollTimer) {
            m_dragScrollTimer = std::make_unique<TTimer>(nullptr);
            m_dragScrollTimer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { DragScrollTick(); }));
        }
        m_dragScrollTimer->SetEnabled(false);
        m_dragScrollTimer->SetInterval(FirstDragScroll);
        m_dragScrollTimer->SetEnabled(true);
    }
    if (target == m_dragOverTab)
        return;
    m_dragOverTab = target;
    const bool accepted = target >= 0 && target != m_tabIndex;
    // The old marker area is invalidated before m_dropMarker is replaced, so both the old and the
    // new band repaint.
    if (m_dropMarkerShown)
        ToggleDropMarker();
    if (accepted) {
        m_markedTab = target;
        m_dropMarker = DropMarkerRect(target);
        ToggleDropMarker();
    }
}

void TKvCustomTabControl::DropTab(int x, int y)
{
    // Drag state, marker and capture are cleared before MoveActiveTab runs.
    EndTabDrag();
    const int target = HitTestTab(x, y);
    if (target >= 0 && target != m_tabIndex)
        MoveActiveTab(target);
}

void TKvCustomTabControl::EndTabDrag()
{
    m_tabDragging = false;
    if (m_dragScrollTimer)
        m_dragScrollTimer->SetEnabled(false);
    if (m_dropMarkerShown)
        ToggleDropMarker();
    m_markedTab = -1;
    m_dragOverTab = -1;
    if (GetCapture() == Handle())
        (void)ReleaseCapture();
}

void TKvCustomTabControl::DragScrollTick()
{
    // After the first 400 ms wait, later ticks come every 300 ms.
    m_dragScrollTimer->SetInterval(NextDragScroll);
    if (!m_tabDragging)
        return;
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    const TPoint client = ScreenToClient(TPoint{cursor.x, cursor.y});
    int direction = 0;
    // The direction comes from the side the cursor left by. A left strip runs upward, so above the
    // control means forward there.
    switch (m_tabOrientation) {
    case toTop:
    case toBottom:
        direction = client.x < 0 ? -1 : client.x > Width() ? 1 : 0;
        break;
    case toLeft:
        direction = client.y < 0 ? 1 : client.y > Height() ? -1 : 0;
        break;
    case toRight:
        direction = client.y < 0 ? -1 : client.y > Height() ? 1 : 0;
        break;
    }
    if (m_tabSequence == tsReverse)
        direction = -direction;
    // If scrolling throws, the timer is stopped so it does not keep failing, and the exception is
    // passed on.
    try {
        if (direction != 0)
            ScrollTabs(direction > 0);
    } catch (...) {
        m_dragScrollTimer->SetEnabled(false);
        throw;
    }
}

// A band 8 pixels deep across the target's outer edge and 15 long, centred on the target's start
// when it comes before the selected tab, else on its far end; on a slanted end it moves in by half
// a row, so it marks the tab's shoulder.
TRect TKvCustomTabControl::DropMarkerRect(int target)
{
    // Example: toTop, tsStandard, tsCutCorner, target after the selected tab, tab.right = 100:
    // from = -7 + 1 = -6, runs = 1, end = 100, a = 94, b = 109, giving {94, top-2, 109, top+6}.
    const TRect tab = Layout().TabRect(target, m_tabIndex);
    const bool before = target < m_tabIndex;
    const bool slantedEnd = before ? (m_tabStyle == tsDoubleSlant || m_tabStyle == tsBackSlant)
                                   : (m_tabStyle == tsSingleSlant || m_tabStyle == tsDoubleSlant);
    // Offsets along the sequence from the marked end.
    int from = before ? -8 : -7;
    if (slantedEnd)
        from += (before ? 1 : -1) * (m_fixedDimension / 2 + (before && m_tabOrientation == toRight ? 1 : 0));
    else if (!before && (m_tabStyle == tsCutCorner || m_tabStyle == tsRoundCorners))
        ++from;
    // Which way the sequence runs along the control's axis: right, up the left side, down the right.
    const bool standard = m_tabSequence == tsStandard;
    const int runs = (HorizontalStrip() || m_tabOrientation == toRight ? standard : !standard) ? 1 : -1;
    const int low = HorizontalStrip() ? tab.left : tab.top;
    const int high = HorizontalStrip() ? tab.right : tab.bottom;
    const int end = (before == (runs > 0)) ? low : high;
    const int a = end + runs * from;
    const int b = end + runs * (from + 15);
    const int alongLow = std::min(a, b) + (runs < 0 ? 1 : 0);
    switch (m_tabOrientation) {
    case toTop:
        return TRect{alongLow, tab.top - 2, alongLow + 15, tab.top + 6};
    case toBottom:
        return TRect{alongLow, tab.bottom - 6, alongLow + 15, tab.bottom + 2};
    case toLeft:
        return TRect{tab.left - 2, alongLow, tab.left + 6, alongLow + 15};
    case toRight:
        return TRect{tab.right - 5, alongLow, tab.right + 3, alongLow + 15};
    }
    return {};
}

void TKvCustomTabControl::ToggleDropMarker()
{
    // Only the marker's band is invalidated, without erasing, so the next paint redraws just that
    // area.
    m_dropMarkerShown = !m_dropMarkerShown;
    TRect area = m_dropMarker;
    (void)InvalidateRect(Handle(), &area, FALSE);
}
