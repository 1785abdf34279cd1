/*
 * Implements TMonthCalendar over the common-controls month calendar window, plus helpers shared
 * with the date picker for the range message and the title colours. Each setter stores its value,
 * cut to whole days where it is a date, and sends it to the window only if a handle exists.
 * CreateWnd replays the stored range, first day, date and size into each new window, so the fields
 * hold the state while no window exists. Dispatch keeps m_date in step with the user's choice and
 * refreshes the title colours before each paint.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"

#include "platform/classlib/forms/ControlFaces.h"
#include "platform/winapi/controls/MonthCal.h"

#include <cmath>
#include <optional>

namespace detail = classlib_forms::detail;

namespace {

// Registers the published properties with their getters and setters; the dates go as Float
// properties because TDateTime is a floating day count.
void DescribeMonthCalendar(TClassBuilder& c)
{
    c.Boolean("AutoSize", &TMonthCalendar::AutoSize, &TMonthCalendar::SetAutoSize).Default(false);
    c.Float("Date", &TMonthCalendar::Date, &TMonthCalendar::SetDate);
    c.Enum("FirstDayOfWeek", CalDayOfWeekTypeInfo(), &TMonthCalendar::FirstDayOfWeek,
           &TMonthCalendar::SetFirstDayOfWeek)
        .Default(dowLocaleDefault);
    c.Float("MaxDate", &TMonthCalendar::MaxDate, &TMonthCalendar::SetMaxDate);
    c.Float("MinDate", &TMonthCalendar::MinDate, &TMonthCalendar::SetMinDate);
}

// Drops the time of day by truncating toward zero: 45000.75 becomes 45000, -2.25 becomes -2.
TDateTime WholeDays(TDateTime value) { return std::trunc(value); }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TMonthCalendar, TWinControl, ComponentCreator<TMonthCalendar>, DescribeMonthCalendar)

const TTypeInfo& CalDayOfWeekTypeInfo()
{
    // The names are in enumerator order, so each name's position is its TCalDayOfWeek value;
    // reordering one without the other breaks that match.
    static const TTypeInfo info =
        EnumerationTypeInfo("TCalDayOfWeek", {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday",
                                              "dowSaturday", "dowSunday", "dowLocaleDefault"});
    return info;
}

void detail::SendDateRange(HWND window, UINT message, TDateTime minDate, TDateTime maxDate)
{
    SYSTEMTIME limits[2] = {DateTimeToSystemTime(minDate), DateTimeToSystemTime(maxDate)};
    // An end is flagged only when non-zero: MinDate 0 with MaxDate 45000 sends only GDTR_MAX,
    // leaving the lower end open, though both limits still fill the array.
    const DWORD flags = (minDate != 0 ? GDTR_MIN : 0U) | (maxDate != 0 ? GDTR_MAX : 0U);
    (void)SendMessageA(window, message, flags, reinterpret_cast<LPARAM>(limits));
}

detail::TCalendarTitleColors detail::CalendarTitleColors(HWND window)
{
    const std::optional<TControlLookColors> look = ControlLookColors(window);
    // With no look colours for the window both stay CLR_DEFAULT, which hands the title back to the
    // system colours.
    return look ? TCalendarTitleColors{look->Selection, look->SelectionText} : TCalendarTitleColors{};
}

void detail::SendCalendarTitleColors(HWND calendar, const TCalendarTitleColors& colors)
{
    (void)SendMessageA(calendar, MCM_SETCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(colors.Back));
    (void)SendMessageA(calendar, MCM_SETCOLOR, MCSC_TITLETEXT, static_cast<LPARAM>(colors.Text));
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TWinControl(owner), m_date(WholeDays(::Date()))
{
    // A start size only; with AutoSize on, AdjustSize replaces it with the window's own minimum
    // once a handle exists.
    SetBounds(0, 0, 191, 154);
    SetTabStop(true);
}

void TMonthCalendar::SetDate(TDateTime value)
{
    m_date = WholeDays(value);
    // Without a window the value waits in m_date and CreateWnd sends it later.
    if (!HandleAllocated())
        return;
    const SYSTEMTIME time = DateTimeToSystemTime(m_date);
    (void)SendMessageA(Handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
}

void TMonthCalendar::SetMinDate(TDateTime value)
{
    m_minDate = WholeDays(value);
    SendRange();
}

void TMonthCalendar::SetMaxDate(TDateTime value)
{
    m_maxDate = WholeDays(value);
    SendRange();
}

void TMonthCalendar::SendRange()
{
    if (HandleAllocated())
        detail::SendDateRange(Handle(), MCM_SETRANGE, m_minDate, m_maxDate);
}

void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek value)
{
    m_firstDayOfWeek = value;
    // dowLocaleDefault sends nothing; the other values go as they are, 0 for Monday up to 6 for
    // Sunday, the numbering the month calendar message uses.
    if (HandleAllocated() && value != dowLocaleDefault)
        (void)SendMessageA(Handle(), MCM_SETFIRSTDAYOFWEEK, 0, static_cast<LPARAM>(value));
}

void TMonthCalendar::SetAutoSize(bool value)
{
    m_autoSize = value;
    AdjustSize();
}

void TMonthCalendar::AdjustSize()
{
    // Runs only with AutoSize on and a window, since the minimum size is asked of the window
    // itself.
    if (!m_autoSize || !HandleAllocated())
        return;
    RECT rect{};
    (void)SendMessageA(Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&rect));
    RECT window{};
    RECT client{};
    (void)GetWindowRect(Handle(), &window);
    (void)GetClientRect(Handle(), &client);
    // Adds the frame, window size less client size, to the minimum client rect: a window 191 wide
    // with client 187 has a 4-pixel frame, so a minimum 178 wide gives 182. The client rect starts
    // at 0,0, so its right and bottom are its width and height.
    SetBounds(Left(), Top(), rect.right + (window.right - window.left) - client.right,
              rect.bottom + (window.bottom - window.top) - client.bottom);
}

void TMonthCalendar::CreateParams(TCreateParams& params)
{
    RegisterMonthCalClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, MONTHCAL_CLASSA);
}

void TMonthCalendar::CreateWnd()
{
    TWinControl::CreateWnd();
    // Forgets the colours sent to any earlier window, so the first paint of this one sends them
    // again even if unchanged.
    m_titleColors = {};
    SendRange();
    // Called for their effect on the new window; they store the same values again.
    SetFirstDayOfWeek(m_firstDayOfWeek);
    SetDate(m_date);
    AdjustSize();
}

// The look worn may change while the calendar shows: its colours are looked at as it paints.
void TMonthCalendar::WearLookColors()
{
    const detail::TCalendarTitleColors colors = detail::CalendarTitleColors(Handle());
    // Equal colours send nothing, so repeated paints cost only the lookup.
    if (colors == m_titleColors)
        return;
    m_titleColors = colors;
    detail::SendCalendarTitleColors(Handle(), colors);
}

void TMonthCalendar::Dispatch(TMessage& message)
{
    if (message.Msg == WM_PAINT)
        WearLookColors();
    if (message.Msg == CN_NOTIFY) {
        const auto* change = reinterpret_cast<NMSELCHANGE*>(message.LParam);
        // Either notice carries the new selection start; only its day is kept.
        if (change->nmhdr.code == MCN_SELCHANGE || change->nmhdr.code == MCN_SELECT)
            m_date = WholeDays(SystemTimeToDateTime(change->stSelStart));
    }
    // Every message, these included, still reaches the base dispatch.
    TWinControl::Dispatch(message);
}
