/*
 * Wraps the built-in scroll bar window: Min, Max, Position and PageSize are held in fields and
 * pushed to the window whenever it exists, and again each time it is made. SetParams is the one
 * path that changes range or position; it validates, clamps, writes to the window and then raises
 * OnChange if the position moved. Scroll notifications reflected to the control go through
 * DoScroll, which works out the new position, lets OnScroll adjust it, and sets it through
 * SetPosition.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <algorithm>

namespace {

void DescribeScrollBar(TClassBuilder& c)
{
    // Registers the streamed properties with their defaults, which match the field initialisers in
    // the class.
    c.Enum("Kind", ScrollBarKindTypeInfo(), &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
    c.Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
    c.Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
    c.Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
    c.Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
    c.Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
    c.Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
    c.Event("OnChange", &TScrollBar::OnChange, &TScrollBar::SetOnChange);
    c.Event("OnScroll", &TScrollBar::OnScroll, &TScrollBar::SetOnScroll);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TScrollBar, TWinControl, ComponentCreator<TScrollBar>, DescribeScrollBar)

const TTypeInfo& ScrollBarKindTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TScrollBarKind", {"sbHorizontal", "sbVertical"});
    return info;
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner)
{
    SetControlStyle(TControlStyle{csFramed, csDoubleClicks, csOpaque});
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Swaps width and height so a 121-wide horizontal bar becomes 121 high; while loading, the
    // stored bounds are already in the new orientation.
    if (!IsLoading())
        SetBounds(Left(), Top(), Height(), Width());
    // SBS_VERT or SBS_HORZ is only given at creation, so a new kind needs a new window.
    if (HandleAllocated())
        RecreateWnd();
}

void TScrollBar::SetParams(int position, int min, int max)
{
    if (max < min || max < m_pageSize)
        throw EInvalidOperation("Scrollbar property out of range");
    // Clamped after the check; position 150 in 0..100 becomes 100.
    position = std::clamp(position, min, max);
    // Worked out before the fields change, so OnChange runs only when the position differs.
    const bool moved = position != m_position;
    m_min = min;
    m_max = max;
    m_position = position;
    // The window is updated before the handler runs, so OnChange sees the bar already moved.
    ApplyToWindow();
    if (moved)
        Change();
}

void TScrollBar::SetPageSize(int pageSize)
{
    // Out-of-range sizes are ignored, not raised; for 0..100 the largest accepted page is 101.
    if (pageSize == m_pageSize || pageSize < 0 || pageSize > m_max - m_min + 1)
        return;
    m_pageSize = pageSize;
    ApplyToWindow();
}

void TScrollBar::ApplyToWindow()
{
    if (!HandleAllocated())
        return;
    // Fields in order: size, mask, min, max, page, position, track position; TRUE asks the window
    // to redraw.
    const SCROLLINFO info{
        sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, m_min, m_max, static_cast<UINT>(m_pageSize), m_position, 0};
    (void)SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void TScrollBar::CreateParams(TCreateParams& params)
{
    RegisterScrollBarClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_SCROLLBARA);
    params.Style |= m_kind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // Pushes the stored values into the new window, including after RecreateWnd.
    ApplyToWindow();
}

void TScrollBar::Dispatch(TMessage& message)
{
    if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
        // Handled here and not passed on to the base class.
        DoScroll(message);
        return;
    }
    TWinControl::Dispatch(message);
}

void TScrollBar::Change() { m_onChange(this); }

void TScrollBar::Scroll(TScrollCode code, int& position) { m_onScroll(this, code, position); }

// The thumb's position comes in 16 bits; a range reaching below zero reads it signed.
void TScrollBar::DoScroll(const TMessage& message)
{
    // The cast relies on TScrollCode listing the codes in the same order as the SB_ scroll codes.
    const auto code = static_cast<TScrollCode>(LOWORD(message.WParam));
    const int thumb = m_min < 0 ? static_cast<SHORT>(HIWORD(message.WParam)) : HIWORD(message.WParam);
    int position = m_position;
    switch (code) {
    case scLineUp:
        position -= m_smallChange;
        break;
    case scLineDown:
        position += m_smallChange;
        break;
    case scPageUp:
        position -= m_largeChange;
        break;
    case scPageDown:
        position += m_largeChange;
        break;
    case scPosition:
    case scTrack:
        position = thumb;
        break;
    case scTop:
        position = m_min;
        break;
    case scBottom:
        position = m_max;
        break;
    case scEndScroll:
        break;
    }
    // With 0..100, position 95 and LargeChange 10, a page down gives 105 and becomes 100 here.
    position = std::clamp(position, m_min, m_max);
    // The handler may change the position; SetPosition clamps it again and raises OnChange only if
    // it moved, so scEndScroll with no change raises nothing.
    if (Outlives([&] { Scroll(code, position); }))
        SetPosition(position);
}
