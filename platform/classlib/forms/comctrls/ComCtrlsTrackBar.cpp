/*
 * Wraps a trackbar common-control window in a class-library control. Each setter stores its value
 * in a field and, through Send, passes it to the window when one exists. CreateWnd replays every
 * stored field onto a new window, and settings that are window styles call RecreateWnd instead.
 * The position is read back from the window and goes through ApplyPosition, which clamps it and
 * fires OnChange only when it differs, so both scroll notifications and code setting Position
 * reach the handler.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"

#include "platform/winapi/controls/TrackBar.h"

#include <algorithm>

namespace {

// Publishes the properties and the event to the class system; each Default repeats the member
// initializer in the header.
void DescribeTrackBar(TClassBuilder& c)
{
    c.Integer("Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
    c.Integer("Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
    c.Enum("Orientation", TrackBarOrientationTypeInfo(), &TTrackBar::Orientation, &TTrackBar::SetOrientation)
        .Default(trHorizontal);
    c.Integer("Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
    c.Integer("LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
    c.Integer("PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
    c.Integer("Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
    c.Integer("SelEnd", &TTrackBar::SelEnd, &TTrackBar::SetSelEnd).Default(0);
    c.Integer("SelStart", &TTrackBar::SelStart, &TTrackBar::SetSelStart).Default(0);
    c.Boolean("SliderVisible", &TTrackBar::SliderVisible, &TTrackBar::SetSliderVisible).Default(true);
    c.Integer("ThumbLength", &TTrackBar::ThumbLength, &TTrackBar::SetThumbLength).Default(20);
    c.Enum("TickMarks", TickMarkTypeInfo(), &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(tmBottomRight);
    c.Enum("TickStyle", TickStyleTypeInfo(), &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(tsAuto);
    c.Event("OnChange", &TTrackBar::OnChange, &TTrackBar::SetOnChange);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TTrackBar, TWinControl, ComponentCreator<TTrackBar>, DescribeTrackBar)

const TTypeInfo& TrackBarOrientationTypeInfo()
{
    // The names follow the enumerators' order, one name per value.
    static const TTypeInfo info = EnumerationTypeInfo("TTrackBarOrientation", {"trHorizontal", "trVertical"});
    return info;
}

const TTypeInfo& TickMarkTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TTickMark", {"tmBottomRight", "tmTopLeft", "tmBoth"});
    return info;
}

const TTypeInfo& TickStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TTickStyle", {"tsNone", "tsAuto", "tsManual"});
    return info;
}

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner)
{
    // Starts horizontal, 150 by 45, and takes part in tabbing.
    SetBounds(0, 0, 150, 45);
    SetTabStop(true);
}

LRESULT TTrackBar::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window every message is skipped and reads as 0, so setters only store their field
    // and CreateWnd sends it later.
    return HandleAllocated() ? SendMessageA(Handle(), message, wParam, lParam) : 0;
}

void TTrackBar::SetPosition(int value)
{
    (void)Send(TBM_SETPOS, TRUE, value);
    // The window keeps the position inside its range, so reading it back keeps m_position equal to
    // what is shown. For example, SetPosition(15) with range 0..10 stores 10, and it calls
    // OnChange only if the old position was not 10.
    ApplyPosition(HandleAllocated() ? static_cast<int>(Send(TBM_GETPOS, 0, 0)) : value);
}

void TTrackBar::SetRange(int min, int max)
{
    // The minimum is sent without a redraw and the maximum with one, so the window repaints once.
    // SyncPosition then pulls the position inside the new range, which can fire OnChange.
    m_min = min;
    m_max = max;
    (void)Send(TBM_SETRANGEMIN, FALSE, min);
    (void)Send(TBM_SETRANGEMAX, TRUE, max);
    SyncPosition();
}

void TTrackBar::SyncPosition()
{
    ApplyPosition(HandleAllocated() ? static_cast<int>(Send(TBM_GETPOS, 0, 0)) : m_position);
}

void TTrackBar::ApplyPosition(int value)
{
    // When Max is below Min the range collapses to Min: with Min 5 and Max 3, every value becomes
    // 5.
    value = std::clamp(value, m_min, std::max(m_min, m_max));
    // An unchanged value returns early, so repeated syncs do not fire OnChange.
    if (value == m_position)
        return;
    m_position = value;
    Changed();
}

void TTrackBar::SetFrequency(int value)
{
    m_frequency = value;
    (void)Send(TBM_SETTICFREQ, static_cast<WPARAM>(value), 0);
}

void TTrackBar::SetPageSize(int value)
{
    m_pageSize = value;
    (void)Send(TBM_SETPAGESIZE, 0, value);
}

void TTrackBar::SetLineSize(int value)
{
    m_lineSize = value;
    (void)Send(TBM_SETLINESIZE, 0, value);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    // The long side follows the orientation, as the class library turned the control.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    if (HandleAllocated())
        RecreateWnd();
}

void TTrackBar::SetTickMarks(TTickMark value)
{
    m_tickMarks = value;
    // Tick marks, tick style and slider visibility are creation styles, so a live window is
    // rebuilt and CreateWnd restores the other settings.
    if (HandleAllocated())
        RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle value)
{
    m_tickStyle = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TTrackBar::SetSliderVisible(bool value)
{
    m_sliderVisible = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TTrackBar::SetThumbLength(int value)
{
    m_thumbLength = value;
    (void)Send(TBM_SETTHUMBLENGTH, static_cast<WPARAM>(value), 0);
}

void TTrackBar::SetSelStart(int value)
{
    m_selStart = value;
    (void)Send(TBM_SETSELSTART, TRUE, value);
}

void TTrackBar::SetSelEnd(int value)
{
    m_selEnd = value;
    (void)Send(TBM_SETSELEND, TRUE, value);
}

// Nothing is stored, so a manual tick exists only on the current window and is not replayed when
// RecreateWnd builds a new one.
void TTrackBar::SetTick(int value) { (void)Send(TBM_SETTIC, 0, value); }

void TTrackBar::CreateParams(TCreateParams& params)
{
    RegisterTrackBarClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, TRACKBAR_CLASSA);
    // The tables are indexed by the enum values, so their order must follow the enumerators.
    // tsManual maps to no tick style, which leaves only the ticks added by SetTick.
    static constexpr DWORD TICK_STYLES[] = {TBS_NOTICKS, TBS_AUTOTICKS, 0};
    static constexpr DWORD TICK_MARKS[] = {TBS_BOTTOM, TBS_TOP, TBS_BOTH};
    // TBS_FIXEDLENGTH lets TBM_SETTHUMBLENGTH size the thumb, and TBS_ENABLESELRANGE makes
    // SelStart and SelEnd show.
    params.Style |= (m_orientation == trVertical ? TBS_VERT : TBS_HORZ) | TICK_STYLES[m_tickStyle] |
                    TICK_MARKS[m_tickMarks] | TBS_FIXEDLENGTH | TBS_ENABLESELRANGE |
                    (m_sliderVisible ? 0U : TBS_NOTHUMB);
}

void TTrackBar::CreateWnd()
{
    TWinControl::CreateWnd();
    (void)Send(TBM_SETTHUMBLENGTH, static_cast<WPARAM>(m_thumbLength), 0);
    (void)Send(TBM_SETLINESIZE, 0, m_lineSize);
    (void)Send(TBM_SETPAGESIZE, 0, m_pageSize);
    (void)Send(TBM_SETRANGEMIN, FALSE, m_min);
    (void)Send(TBM_SETRANGEMAX, FALSE, m_max);
    (void)Send(TBM_SETSELSTART, FALSE, m_selStart);
    (void)Send(TBM_SETSELEND, FALSE, m_selEnd);
    (void)Send(TBM_SETTICFREQ, static_cast<WPARAM>(m_frequency), 0);
    (void)Send(TBM_SETPOS, TRUE, m_position);
    // The range is sent before the position, so the position is clamped against the stored range
    // and not the window's default. The result is stored directly, without Changed, so creating
    // the window fires no OnChange.
    m_position = static_cast<int>(Send(TBM_GETPOS, 0, 0));
}

void TTrackBar::Dispatch(TMessage& message)
{
    // Scroll notifications reflected back to the trackbar mean the user moved the thumb. The new
    // position is read and reported, and the base class does not see the message.
    if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
        SyncPosition();
        message.Result = 0;
        return;
    }
    TWinControl::Dispatch(message);
}

// Reached only from ApplyPosition after a real change of m_position.
void TTrackBar::Changed() { m_onChange(this); }
