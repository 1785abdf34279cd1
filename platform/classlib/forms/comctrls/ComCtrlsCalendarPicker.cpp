/*
 * Implements TDateTimePicker over the common-controls date and time picker window. The whole value
 * lives in m_dateTime; Date and Time split it, SetDate and SetTime rebuild it through Combine, and
 * SetDateTime sends it to the window when one exists without calling Change. Kind, DateFormat and
 * DateMode are window styles, so changing them recreates the window, whose CreateWnd sends the
 * value and the range again. Notifications from the window update m_dateTime and fire OnChange,
 * OnDropDown and OnCloseUp.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"

#include "platform/winapi/controls/DateTimePick.h"

#include <cmath>

namespace detail = classlib_forms::detail;

namespace {

void DescribeDateTimePicker(TClassBuilder& c)
{
    // Date and Time are registered, not DateTime; each setter keeps the other half, so setting
    // both in either order gives the same value.
    c.Float("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate);
    c.Float("Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime);
    c.Enum("DateFormat", DTDateFormatTypeInfo(), &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat)
        .Default(dfShort);
    c.Enum("DateMode", DTDateModeTypeInfo(), &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode)
        .Default(dmComboBox);
    c.Enum("Kind", DateTimeKindTypeInfo(), &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
    c.Float("MaxDate", &TDateTimePicker::MaxDate, &TDateTimePicker::SetMaxDate);
    c.Float("MinDate", &TDateTimePicker::MinDate, &TDateTimePicker::SetMinDate);
    c.Event("OnChange", &TDateTimePicker::OnChange, &TDateTimePicker::SetOnChange);
    c.Event("OnCloseUp", &TDateTimePicker::OnCloseUp, &TDateTimePicker::SetOnCloseUp);
    c.Event("OnDropDown", &TDateTimePicker::OnDropDown, &TDateTimePicker::SetOnDropDown);
}

// The day and the time of day of a value; before 1899-12-30 the days count back while the time
// still runs forward, so the time is the distance from the whole day.
TDateTime DayPart(TDateTime value) { return std::trunc(value); }
// For -2.25 the day is -2 and the time is |-2.25 - (-2)| = 0.25; for 45000.25 they are 45000 and
// 0.25.
TDateTime TimePart(TDateTime value) { return std::fabs(value - DayPart(value)); }
// A negative day has the time subtracted, so Combine(-2, 0.25) gives -2.25 back, as Combine(45000,
// 0.25) gives 45000.25.
TDateTime Combine(TDateTime day, TDateTime time) { return day >= 0 ? day + time : day - time; }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TDateTimePicker, TWinControl, ComponentCreator<TDateTimePicker>, DescribeDateTimePicker)

const TTypeInfo& DateTimeKindTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDateTimeKind", {"dtkDate", "dtkTime"});
    return info;
}

const TTypeInfo& DTDateFormatTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDTDateFormat", {"dfShort", "dfLong"});
    return info;
}

const TTypeInfo& DTDateModeTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDTDateMode", {"dmComboBox", "dmUpDown"});
    return info;
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), m_dateTime(Now())
{
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
}

TDateTime TDateTimePicker::Date() const { return DayPart(m_dateTime); }

TDateTime TDateTimePicker::Time() const { return TimePart(m_dateTime); }

void TDateTimePicker::SetDateTime(TDateTime value)
{
    // Stored first, so without a window the value waits here for CreateWnd.
    m_dateTime = value;
    SendValue();
}

void TDateTimePicker::SetDate(TDateTime value) { SetDateTime(Combine(DayPart(value), Time())); }

void TDateTimePicker::SetTime(TDateTime value) { SetDateTime(Combine(Date(), TimePart(value))); }

void TDateTimePicker::SendValue()
{
    if (!HandleAllocated())
        return;
    // GDT_VALID sets a shown value rather than the picker's no-value state.
    const SYSTEMTIME time = DateTimeToSystemTime(m_dateTime);
    (void)SendMessageA(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void TDateTimePicker::SetMinDate(TDateTime value)
{
    m_minDate = value;
    SendRange();
}

void TDateTimePicker::SetMaxDate(TDateTime value)
{
    m_maxDate = value;
    SendRange();
}

void TDateTimePicker::SendRange()
{
    if (!HandleAllocated())
        return;
    // The new range may move the shown value, so it is read back: with MaxDate 45000 and a value
    // past it, m_dateTime becomes whatever the window now shows.
    detail::SendDateRange(Handle(), DTM_SETRANGE, m_minDate, m_maxDate);
    SYSTEMTIME time{};
    if (SendMessageA(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID)
        m_dateTime = SystemTimeToDateTime(time);
}

void TDateTimePicker::SetKind(TDateTimeKind value)
{
    m_kind = value;
    // Kind is a window style, so it takes effect only through a new window; without a handle
    // CreateParams picks it up when the window is first made.
    Recreate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value)
{
    m_dateFormat = value;
    Recreate();
}

void TDateTimePicker::SetDateMode(TDTDateMode value)
{
    m_dateMode = value;
    Recreate();
}

void TDateTimePicker::Recreate()
{
    if (HandleAllocated())
        RecreateWnd();
}

bool TDateTimePicker::DroppedDown() const
{
    // A non-zero month-calendar handle means the drop-down calendar is open; Handle is reached
    // through const_cast because this method is const.
    return HandleAllocated() && SendMessageA(const_cast<TDateTimePicker*>(this)->Handle(), DTM_GETMONTHCAL, 0, 0) != 0;
}

void TDateTimePicker::CreateParams(TCreateParams& params)
{
    RegisterDateTimePickClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, DATETIMEPICK_CLASSA);
    // The time kind overrides the date format, so DateFormat has no effect while Kind is dtkTime.
    const DWORD format = m_kind == dtkTime ? DTS_TIMEFORMAT
                                           : (m_dateFormat == dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT);
    // With dmUpDown the picker shows up-down arrows in place of the drop-down calendar.
    params.Style |= format | (m_dateMode == dmUpDown ? DTS_UPDOWN : 0U);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDateTimePicker::CreateWnd()
{
    TWinControl::CreateWnd();
    // The value first: sending the range reads back what the window shows (its range may have
    // moved the value), and a new window shows the present moment until it is told otherwise.
    SendValue();
    SendRange();
}

void TDateTimePicker::Dispatch(TMessage& message)
{
    // Notified, which runs the user's event handlers, is called through Outlives; when that
    // answers false the message is not passed to the base dispatch.
    if (message.Msg == CN_NOTIFY && !Outlives([&] { Notified(*reinterpret_cast<NMHDR*>(message.LParam)); }))
        return;
    TWinControl::Dispatch(message);
}

void TDateTimePicker::Notified(const NMHDR& header)
{
    if (header.code == DTN_DATETIMECHANGE) {
        // Only under this code is the notice read as an NMDATETIMECHANGE; the value is stored
        // before Change, so OnChange handlers read the new DateTime.
        m_dateTime = SystemTimeToDateTime(reinterpret_cast<const NMDATETIMECHANGE&>(header).st);
        Change();
    } else if (header.code == DTN_DROPDOWN) {
        // The drop-down calendar's handle is fetched on each drop-down, and its title colours are
        // set before OnDropDown runs.
        const auto calendar = reinterpret_cast<HWND>(SendMessageA(Handle(), DTM_GETMONTHCAL, 0, 0));
        detail::SendCalendarTitleColors(calendar, detail::CalendarTitleColors(Handle()));
        m_onDropDown(this);
    } else if (header.code == DTN_CLOSEUP) {
        m_onCloseUp(this);
    }
}

// Virtual so a subclass can act on a user's change; here it only fires OnChange.
void TDateTimePicker::Change() { m_onChange(this); }
