/*
 * Implements the date-and-time picker: a row of fields parsed from a picture, edited with arrows,
 * digits and clicks, with a drop-down calendar or, for DTS_UPDOWN, up-down arrows. The picture is
 * the one set by DTM_SETFORMATA or else a locale format. The value stays inside the optional
 * minimum and maximum through Clamp, and Change is the only path that tells the parent of a change
 * with DTN_DATETIMECHANGE. Dropping creates a non-activating pop-up holding a month calendar. The
 * picker keeps the focus and the mouse capture and passes clicks and keys on to the calendar,
 * while the pop-up relays the calendar's WM_NOTIFY back. Field rectangles are measured again from
 * the current text each time they are needed.
 */
#include "platform/winapi/controls/DateTimePick.h"

#include "platform/rtl/LocaleSettings.h"
#include "platform/winapi/controls/DateTimePickFields.h"
#include "platform/winapi/controls/StyledEdge.h"
#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/ImageLists.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace detail = winapi_controls::detail;

namespace {

using detail::DateTimeField;

// Returned for WM_GETDLGCODE, so that a dialog leaves the arrow keys and characters to the picker.
constexpr LRESULT WANT_ARROWS_AND_CHARS = 0x0001 | 0x0080;
// Pixels left of the first field.
constexpr int TEXT_INDENT = 2;
// Closes the drop-down once the calendar has finished handling the click that chose a day.
constexpr UINT DTM_CLOSELATER = WM_USER + 300;
// The pop-up that carries the drop-down calendar: it never takes the activation and hands the
// calendar's notifications to the picker kept in its extra bytes.
constexpr const char* DROPDOWN_CLASS = "SysDateTimePick32DropDown";

// Window procedure of the drop-down pop-up.
LRESULT DropDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A click on the pop-up leaves the activation, and so the picker's focus, where it is.
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (message == WM_NOTIFY)
        return SendMessageA(reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, 0)), message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterDropDownClass()
{
    // Registered once per process, whatever the thread.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc{};
        // CS_SAVEBITS keeps the screen under the pop-up, so closing it need not repaint what lies
        // below.
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = DropDownProc;
        wc.cbWndExtra = sizeof(HWND);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = DROPDOWN_CLASS;
        (void)RegisterClassA(&wc);
    });
}

// The state of one picker window, created by RegisterControlInstanceClass.
class DateTimePick final : public ControlInstance {
public:
    // A new picker shows the current date and time.
    explicit DateTimePick(HWND hwnd) : ControlInstance(hwnd), m_value(DateTimeToSystemTime(Now())) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] bool HasStyle(DWORD bits) const { return (GetWindowLongA(Window(), GWL_STYLE) & bits) != 0; }
    [[nodiscard]] bool TimeFormat() const { return (GetWindowLongA(Window(), GWL_STYLE) & 0x0008) != 0; }
    [[nodiscard]] bool UpDownMode() const { return HasStyle(DTS_UPDOWN); }
    [[nodiscard]] HFONT Font() const;
    [[nodiscard]] std::vector<DateTimeField> Fields() const;
    // What the fields show, as WM_GETTEXT reads it.
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] RECT ButtonRect() const;
    // The fields' rectangles along the text line, in the order of Fields().
    [[nodiscard]] std::vector<RECT> FieldRects(const std::vector<DateTimeField>& fields) const;
    // Returns m_min or m_max when the value falls outside a bound whose GDTR_ flag is set.
    [[nodiscard]] SYSTEMTIME Clamp(const SYSTEMTIME& value) const;
    // Null when m_field is past the fields or names a field that cannot be edited.
    [[nodiscard]] const DateTimeField* FocusedField(const std::vector<DateTimeField>& fields) const;

    // These are false when the parent destroyed the picker as it heard of the change.
    [[nodiscard]] bool Change(const SYSTEMTIME& value);
    void FocusFirstField();
    void MoveFocus(int direction);
    void OnKeyDown(WPARAM key);
    void OnChar(char key);
    void OnButtonDown(POINT point);
    // While the calendar is down the picker holds the mouse and passes on to the calendar what
    // happens over it; false when the point is elsewhere.
    bool ForwardToCalendar(UINT message, POINT point);
    // The drop-down's calendar, showing the value, range, font and colours of the picker.
    [[nodiscard]] HWND MakeCalendar(HWND host) const;
    void DropDown();
    [[nodiscard]] bool CloseUp();
    void OnCalendarNotify(const NMHDR& header);
    LRESULT SetRange(DWORD flags, const SYSTEMTIME* limits);
    void Paint(HDC dc) const;
    void PaintDropButton(HDC dc, RECT button) const;

    SYSTEMTIME m_value;
    // GDTR_MIN and GDTR_MAX bits saying which of m_min and m_max count.
    DWORD m_rangeFlags = 0;
    SYSTEMTIME m_min{};
    SYSTEMTIME m_max{};
    // Empty means the locale format chosen by style.
    std::string m_picture;
    // Index into Fields() of the focused field.
    std::size_t m_field = 0;
    // Digits typed into the focused field so far; cleared whenever the focus moves.
    std::string m_typed;
    HFONT m_font = nullptr;
    HFONT m_calendarFont = nullptr;
    // One entry per MCM_SETCOLOR part; CLR_DEFAULT leaves the calendar's own colour.
    std::array<COLORREF, 6> m_calendarColors{CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT,
                                             CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
    // Non-null exactly while the calendar is dropped, with m_calendar as its child.
    HWND m_dropDown = nullptr;
    HWND m_calendar = nullptr;
    // The button-down went to the calendar, so the matching button-up goes there too.
    bool m_pressOnCalendar = false;
};

HFONT DateTimePick::Font() const
{
    // Only measuring and drawing fall back to the stock font; WM_GETFONT still reports null.
    return m_font != nullptr ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::vector<DateTimeField> DateTimePick::Fields() const
{
    // A custom picture wins; otherwise the time style, then the long or short date style, picks
    // the locale format.
    if (!m_picture.empty())
        return detail::ParseDateTimePicture(m_picture, true);
    if (TimeFormat())
        return detail::ParseDateTimePicture(LongTimeFormat, false);
    return detail::ParseDateTimePicture(HasStyle(DTS_LONGDATEFORMAT) ? LongDateFormat : ShortDateFormat, false);
}

std::string DateTimePick::Text() const
{
    std::string text;
    for (const DateTimeField& field : Fields())
        text += detail::DateTimeFieldText(field, m_value);
    return text;
}

RECT DateTimePick::ButtonRect() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    // The button is the right strip as wide as a vertical scroll bar, never left of the client:
    // 100 pixels of client with a 17-pixel scroll bar give left 83, and 10 pixels give left 0.
    client.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
    return client;
}

std::vector<RECT> DateTimePick::FieldRects(const std::vector<DateTimeField>& fields) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    // Text is measured on the screen's DC with the picker's font, since no paint DC exists here.
    const HDC dc = GetDC(nullptr);
    std::vector<RECT> rects;
    {
        const SelectionGuard font(dc, Font());
        int x = TEXT_INDENT;
        for (const DateTimeField& field : fields) {
            const std::string text = detail::DateTimeFieldText(field, m_value);
            SIZE size{};
            (void)GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            // Fields sit edge to edge from TEXT_INDENT over the full client height: widths 14, 4
            // and 14 give [2,16), [16,20) and [20,34).
            rects.push_back(RECT{x, client.top, x + size.cx, client.bottom});
            x += size.cx;
        }
    }
    (void)ReleaseDC(nullptr, dc);
    return rects;
}

SYSTEMTIME DateTimePick::Clamp(const SYSTEMTIME& value) const
{
    const TDateTime time = SystemTimeToDateTime(value);
    // Compared as TDateTime values, so every part of the date and time counts.
    if ((m_rangeFlags & GDTR_MIN) != 0 && time < SystemTimeToDateTime(m_min))
        return m_min;
    if ((m_rangeFlags & GDTR_MAX) != 0 && time > SystemTimeToDateTime(m_max))
        return m_max;
    return value;
}

const DateTimeField* DateTimePick::FocusedField(const std::vector<DateTimeField>& fields) const
{
    return m_field < fields.size() && fields[m_field].Editable() ? &fields[m_field] : nullptr;
}

bool DateTimePick::Change(const SYSTEMTIME& value)
{
    const SYSTEMTIME clamped = Clamp(value);
    // A value that clamps back to the current one, such as stepping up past the maximum, changes
    // nothing and sends nothing.
    if (SystemTimeToDateTime(clamped) == SystemTimeToDateTime(m_value))
        return true;
    m_value = clamped;
    (void)InvalidateRect(Window(), nullptr, FALSE);
    NMDATETIMECHANGE change{};
    change.dwFlags = static_cast<DWORD>(GDT_VALID);
    change.st = m_value;
    // False once the parent destroyed the picker while handling DTN_DATETIMECHANGE.
    return NotifyParent(DTN_DATETIMECHANGE, change.nmhdr).stands;
}

void DateTimePick::FocusFirstField()
{
    const std::vector<DateTimeField> fields = Fields();
    const auto first = std::find_if(fields.begin(), fields.end(), [](const DateTimeField& f) { return f.Editable(); });
    // With no editable field, the focus rests on index 0, which FocusedField then refuses.
    m_field = first == fields.end() ? 0 : static_cast<std::size_t>(first - fields.begin());
    m_typed.clear();
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

void DateTimePick::MoveFocus(int direction)
{
    const std::vector<DateTimeField> fields = Fields();
    // Walks in the given direction over literal fields and stops at either end without wrapping;
    // if no editable field lies that way, m_field is unchanged.
    for (auto index = static_cast<long long>(m_field) + direction;
         index >= 0 && index < static_cast<long long>(fields.size()); index += direction)
        if (fields[static_cast<std::size_t>(index)].Editable()) {
            m_field = static_cast<std::size_t>(index);
            break;
        }
    m_typed.clear();
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

void DateTimePick::OnKeyDown(WPARAM key)
{
    // While dropped, keys belong to the calendar: Escape and F4 close it, and Return acts as if
    // the calendar had picked its current selection.
    if (m_dropDown != nullptr) {
        if (key == VK_ESCAPE || key == VK_F4) {
            (void)CloseUp();
        } else if (key == VK_RETURN) {
            OnCalendarNotify(NMHDR{m_calendar, 0, MCN_SELECT});
        } else {
            (void)SendMessageA(m_calendar, WM_KEYDOWN, key, 0);
        }
        return;
    }
    const std::vector<DateTimeField> fields = Fields();
    const DateTimeField* field = FocusedField(fields);
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        MoveFocus(key == VK_LEFT ? -1 : 1);
        break;
    case VK_UP:
    case VK_DOWN:
        m_typed.clear();
        if (field != nullptr)
            (void)Change(detail::StepDateTimeField(*field, m_value, key == VK_UP ? 1 : -1));
        break;
    case VK_F4:
        // An up-down picker has no calendar to drop.
        if (!UpDownMode())
            DropDown();
        break;
    default:
        break;
    }
}

void DateTimePick::OnChar(char key)
{
    const std::vector<DateTimeField> fields = Fields();
    const DateTimeField* field = FocusedField(fields);
    // Only digits edit a field.
    if (field == nullptr || key < '0' || key > '9')
        return;
    m_typed += key;
    // All the digits typed so far are tried as one number, so typing 1 then 2 tries 1 and then 12.
    std::optional<SYSTEMTIME> typed = detail::SetDateTimeField(*field, m_value, std::stoi(m_typed));
    if (!typed) {
        // A digit that does not fit what was typed before starts the field again.
        m_typed = std::string(1, key);
        // If the single digit is refused too, typed stays empty and the value is left as it was.
        typed = detail::SetDateTimeField(*field, m_value, key - '0');
    }
    // A destroyed picker must not be touched again.
    if (typed && !Change(*typed))
        return;
    // The field is done when no further digit could make a value it holds.
    if (static_cast<int>(m_typed.size()) >= detail::DateTimeFieldDigits(*field) ||
        !detail::SetDateTimeField(*field, m_value, std::stoi(m_typed) * 10))
        MoveFocus(1);
}

bool DateTimePick::ForwardToCalendar(UINT message, POINT point)
{
    // The point is in the picker's client coordinates; it goes through screen coordinates into the
    // calendar's.
    POINT screen = point;
    (void)ClientToScreen(Window(), &screen);
    RECT dropDown{};
    (void)GetWindowRect(m_dropDown, &dropDown);
    if (!PtInRect(&dropDown, screen))
        return false;
    POINT client = screen;
    (void)ScreenToClient(m_calendar, &client);
    const WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    (void)SendMessageA(m_calendar, message, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
    return true;
}

void DateTimePick::OnButtonDown(POINT point)
{
    // While dropped, the picker holds the capture, so every click arrives here, including those
    // over the pop-up.
    if (m_dropDown != nullptr && GetCapture() == Window()) {
        // A click anywhere but on the calendar only closes it.
        m_pressOnCalendar = ForwardToCalendar(WM_LBUTTONDOWN, point);
        if (!m_pressOnCalendar)
            (void)CloseUp();
        return;
    }
    (void)SetFocus(Window());
    const RECT button = ButtonRect();
    if (PtInRect(&button, point)) {
        if (!UpDownMode()) {
            if (m_dropDown != nullptr)
                (void)CloseUp();
            else
                DropDown();
            return;
        }
        const std::vector<DateTimeField> fields = Fields();
        // The upper half steps up and the lower half down: a button from 0 to 20 splits at 10, so
        // y = 9 steps by +1.
        const int step = point.y < (button.top + button.bottom) / 2 ? 1 : -1;
        if (const DateTimeField* field = FocusedField(fields))
            (void)Change(detail::StepDateTimeField(*field, m_value, step));
        return;
    }
    const std::vector<DateTimeField> fields = Fields();
    const std::vector<RECT> rects = FieldRects(fields);
    // A click on a literal or past the last field leaves the focus where it was.
    for (std::size_t index = 0; index < fields.size(); ++index)
        if (fields[index].Editable() && point.x >= rects[index].left && point.x < rects[index].right) {
            m_field = index;
            m_typed.clear();
            (void)InvalidateRect(Window(), nullptr, FALSE);
        }
}

HWND DateTimePick::MakeCalendar(HWND host) const
{
    // Made at 10 by 10 pixels; DropDown sizes it afterwards.
    const HWND calendar =
        CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
    (void)SendMessageA(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(m_calendarFont), FALSE);
    for (std::size_t part = 0; part < m_calendarColors.size(); ++part)
        if (m_calendarColors[part] != CLR_DEFAULT)
            (void)SendMessageA(calendar, MCM_SETCOLOR, part, static_cast<LPARAM>(m_calendarColors[part]));
    // Both limits are sent, and m_rangeFlags tells the calendar which of them hold.
    const SYSTEMTIME limits[2] = {m_min, m_max};
    (void)SendMessageA(calendar, MCM_SETRANGE, m_rangeFlags, reinterpret_cast<LPARAM>(limits));
    (void)SendMessageA(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&m_value));
    return calendar;
}

void DateTimePick::DropDown()
{
    // Already dropped, or disabled: nothing to do.
    if (m_dropDown != nullptr || !IsWindowEnabled(Window()))
        return;
    RegisterMonthCalClass();
    RegisterDropDownClass();
    constexpr DWORD style = WS_POPUP | WS_BORDER;
    constexpr DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    m_dropDown = CreateWindowExA(exStyle, DROPDOWN_CLASS, "", style, 0, 0, 10, 10, Window(), nullptr, nullptr, nullptr);
    (void)SetWindowLongPtrA(m_dropDown, 0, reinterpret_cast<LONG_PTR>(Window()));
    m_calendar = MakeCalendar(m_dropDown);

    RECT size{};
    (void)SendMessageA(m_calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    (void)SetWindowPos(m_calendar, nullptr, 0, 0, size.right, size.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    (void)AdjustWindowRectEx(&size, style, FALSE, exStyle);
    RECT own{};
    (void)GetWindowRect(Window(), &own);
    const int width = size.right - size.left;
    // With DTS_RIGHTALIGN the pop-up's right edge lines up with the picker's; otherwise the left
    // edges do.
    const int x = HasStyle(DTS_RIGHTALIGN) ? own.right - width : own.left;
    NMHDR header{};
    // The parent may destroy the picker, or close the drop-down, while it hears DTN_DROPDOWN; then
    // the pop-up is never shown.
    if (!NotifyParent(DTN_DROPDOWN, header).stands || m_dropDown == nullptr)
        return;
    (void)SetWindowPos(m_dropDown, HWND_TOP, x, own.bottom, width, size.bottom - size.top,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
    (void)SetCapture(Window());
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

bool DateTimePick::CloseUp()
{
    if (m_dropDown == nullptr)
        return true;
    // The members are cleared before destroying, so messages that arrive during the destruction
    // see the picker as closed.
    const HWND dropDown = std::exchange(m_dropDown, nullptr);
    m_calendar = nullptr;
    if (GetCapture() == Window())
        (void)ReleaseCapture();
    (void)DestroyWindow(dropDown);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    NMHDR header{};
    // False when the parent destroyed the picker on DTN_CLOSEUP.
    return NotifyParent(DTN_CLOSEUP, header).stands;
}

void DateTimePick::OnCalendarNotify(const NMHDR& header)
{
    // Only a selection from the calendar now dropped counts.
    if (header.hwndFrom != m_calendar || m_calendar == nullptr || header.code != MCN_SELECT)
        return;
    SYSTEMTIME chosen{};
    (void)SendMessageA(m_calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
    // Only the day is taken from the calendar; the time of day is kept.
    SYSTEMTIME value = m_value;
    value.wYear = chosen.wYear;
    value.wMonth = chosen.wMonth;
    value.wDay = chosen.wDay;
    if (!Change(value))
        return;
    (void)PostMessageA(Window(), DTM_CLOSELATER, 0, 0);
}

LRESULT DateTimePick::SetRange(DWORD flags, const SYSTEMTIME* limits)
{
    if (limits == nullptr)
        return FALSE;
    // A bound that is not flagged, or is not a valid time, is dropped, not kept from before.
    m_rangeFlags = 0;
    if ((flags & GDTR_MIN) != 0 && IsValidSystemTime(limits[0])) {
        m_rangeFlags |= GDTR_MIN;
        m_min = limits[0];
    }
    if ((flags & GDTR_MAX) != 0 && IsValidSystemTime(limits[1])) {
        m_rangeFlags |= GDTR_MAX;
        m_max = limits[1];
    }
    // The value is pulled into the new range without telling the parent.
    m_value = Clamp(m_value);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return TRUE;
}

// The combo box's drop-down button: the style's while one is on.
void DateTimePick::PaintDropButton(HDC dc, RECT button) const
{
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    if (const winapi_controls::detail::ThemeHandle theme(Window(), L"COMBOBOX"); theme) {
        // No hot state here: the button shows only disabled, pressed while dropped, or normal.
        const int state = !enabled ? CBXS_DISABLED : m_dropDown != nullptr ? CBXS_PRESSED : CBXS_NORMAL;
        (void)DrawThemeBackground(theme.Get(), dc, CP_DROPDOWNBUTTON, state, &button, nullptr);
        return;
    }
    (void)DrawFrameControl(dc, &button, DFC_SCROLL,
                           DFCS_SCROLLCOMBOBOX | (enabled ? 0U : DFCS_INACTIVE) |
                               (m_dropDown != nullptr ? DFCS_PUSHED : 0U));
}

void DateTimePick::Paint(HDC dc) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    // Disabled, the field keeps its window colour, as the edits beside it do; its text greys.
    (void)FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    {
        const SelectionGuard font(dc, Font());
        (void)SetBkMode(dc, TRANSPARENT);
        const std::vector<DateTimeField> fields = Fields();
        const std::vector<RECT> rects = FieldRects(fields);
        // While dropped, no field shows as focused.
        const bool focused = GetFocus() == Window() && m_dropDown == nullptr;
        for (std::size_t index = 0; index < fields.size(); ++index) {
            RECT rect = rects[index];
            const bool selected = focused && index == m_field && fields[index].Editable();
            if (selected) {
                TEXTMETRICA metrics{};
                (void)GetTextMetricsA(dc, &metrics);
                // The band is one text line tall and centred: a client 24 high with tmHeight 16
                // gives a band from 4 to 20.
                RECT band{rect.left, (rect.top + rect.bottom - metrics.tmHeight) / 2, rect.right, 0};
                band.bottom = band.top + metrics.tmHeight;
                (void)FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            // Disabled grey wins over the highlight.
            const int textColor = !enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
            (void)SetTextColor(dc, GetSysColor(textColor));
            const std::string text = detail::DateTimeFieldText(fields[index], m_value);
            (void)DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    const UINT inactive = enabled ? 0U : DFCS_INACTIVE;
    RECT button = ButtonRect();
    if (!UpDownMode()) {
        PaintDropButton(dc, button);
        return;
    }
    // The up and down halves match those OnButtonDown tests.
    RECT up = button;
    up.bottom = (button.top + button.bottom) / 2;
    RECT down = button;
    down.top = up.bottom;
    (void)DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
    (void)DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
}

LRESULT DateTimePick::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The DTM_ messages that carry times pass SYSTEMTIME pointers in lParam.
    auto* times = reinterpret_cast<SYSTEMTIME*>(lParam);
    switch (message) {
    case WM_CREATE:
        FocusFirstField();
        return 0;
    case DTM_GETSYSTEMTIME:
        if (times == nullptr)
            return GDT_ERROR;
        *times = m_value;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        // Only a valid time with GDT_VALID is taken; it is clamped into range and the parent is
        // not told.
        if (wParam != static_cast<WPARAM>(GDT_VALID) || times == nullptr || !IsValidSystemTime(*times))
            return FALSE;
        m_value = Clamp(*times);
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return TRUE;
    case DTM_SETRANGE:
        return SetRange(static_cast<DWORD>(wParam), times);
    case DTM_GETRANGE:
        if (times != nullptr) {
            // A bound that is not set reads back as a zeroed SYSTEMTIME.
            times[0] = (m_rangeFlags & GDTR_MIN) != 0 ? m_min : SYSTEMTIME{};
            times[1] = (m_rangeFlags & GDTR_MAX) != 0 ? m_max : SYSTEMTIME{};
        }
        return static_cast<LRESULT>(m_rangeFlags);
    case DTM_SETFORMATA:
        // A null format returns the picker to the locale format; the focus restarts since the
        // fields may differ.
        m_picture = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        FocusFirstField();
        return TRUE;
    case DTM_GETMONTHCAL:
        // Null while the calendar is not dropped.
        return reinterpret_cast<LRESULT>(m_calendar);
    case DTM_SETMCCOLOR:
    case DTM_GETMCCOLOR: {
        // An index past the six parts answers CLR_NONE; both the set and the get answer the
        // previous colour.
        if (wParam >= m_calendarColors.size())
            return static_cast<LRESULT>(CLR_NONE);
        const COLORREF previous = m_calendarColors[wParam];
        if (message == DTM_SETMCCOLOR)
            m_calendarColors[wParam] = static_cast<COLORREF>(lParam);
        return static_cast<LRESULT>(previous);
    }
    case DTM_SETMCFONT:
        // Used for the next calendar made; an open calendar keeps its font.
        m_calendarFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case DTM_GETMCFONT:
        return reinterpret_cast<LRESULT>(m_calendarFont);
    case DTM_CLOSELATER:
        (void)CloseUp();
        return 0;
    case WM_NOTIFY:
        if (lParam != 0)
            OnCalendarNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_GETTEXT: {
        const std::string text = Text();
        if (wParam == 0 || lParam == 0)
            return 0;
        // At most wParam - 1 characters are copied, then a terminator: with wParam 5 and a text of
        // 10 characters, 4 are copied and 4 is returned.
        const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy_n(text.begin(), count, reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Text().size());
    case WM_SETFONT:
        // The font is only kept, never deleted; a non-zero lParam repaints with it now.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0)
            (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        return WANT_ARROWS_AND_CHARS;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down toggles the calendar; other system keys go on to DefWindowProcA.
        if (wParam == VK_DOWN && !UpDownMode()) {
            if (m_dropDown != nullptr)
                (void)CloseUp();
            else
                DropDown();
            return 0;
        }
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        // A button-up goes to the calendar only if its button-down went there.
        if (std::exchange(m_pressOnCalendar, false) && m_calendar != nullptr)
            (void)ForwardToCalendar(WM_LBUTTONUP, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus closes the calendar; if the parent destroyed the picker meanwhile,
        // nothing more is touched.
        if (!CloseUp())
            return 0;
        m_typed.clear();
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_ENABLE:
        // The styled edge shows the enabled state, so it is redrawn before the client repaint
        // shared with the cases below.
        winapi_controls::detail::RedrawStyledEdge(Window());
        [[fallthrough]];
    case WM_SETFOCUS:
    case WM_SIZE:
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_NCPAINT:
        return winapi_controls::detail::PaintFrameWithStyledEdge(Window(), wParam);
    case WM_THEMECHANGED:
        winapi_controls::detail::RedrawFrame(Window());
        return 0;
    case WM_DESTROY:
        // A calendar still open at destruction is torn down without DTN_CLOSEUP.
        if (m_dropDown != nullptr)
            (void)DestroyWindow(std::exchange(m_dropDown, nullptr));
        m_calendar = nullptr;
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped, since Paint fills the whole client first.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

} // namespace

// CS_DBLCLKS lets double clicks through, and Handle treats them as presses.
void RegisterDateTimePickClass() { (void)RegisterControlInstanceClass<DateTimePick>(DATETIMEPICK_CLASSA, CS_DBLCLKS); }
