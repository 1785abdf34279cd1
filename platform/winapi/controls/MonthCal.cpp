/*
 * Implements a one-month calendar window: a title band with the month, the year and two arrows, a
 * row of day initials, a six-week grid of days, and an optional "Today:" line. Layout is never
 * stored. Measure recomputes it from the current font and client size for every paint and hit
 * test, so font and size changes need only a repaint. Mouse presses, arrow keys and MCM_ messages
 * all change the selection through Select. Select clamps the day to the set range, shows that
 * day's month and repaints; the caller then decides whether the parent gets MCN_SELCHANGE or
 * MCN_SELECT. The file also exports the SYSTEMTIME and TDateTime conversions that the MCM_
 * messages rely on.
 */
#include "platform/winapi/controls/MonthCal.h"

#include "platform/rtl/LocaleSettings.h"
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
#include <cmath>
#include <string>
#include <utility>

namespace {

// The WM_GETDLGCODE answer. With it, a dialog passes arrow keys to OnKeyDown instead of using them
// to move the focus.
constexpr LRESULT WANT_ARROWS = 0x0001;
// Pixel gap around the title arrows, at the sides of the day rows and below the today line.
constexpr int MARGIN = 4;
// The grid always has six rows, 42 cells, however many weeks the month spans.
constexpr int WEEKS = 6;
// Days of the week count from Monday (0) to Sunday (6), as the locale's first-day setting does.
constexpr int LOCALE_FIRST_DAY = 6;
// Frames today's cell and the box beside the today line while the calendar is enabled.
constexpr COLORREF TODAY_MARK = RGB(255, 0, 0);

using Day = int;

// Whole days count towards zero: -1.25 is a time on day -1.
Day DayOf(TDateTime value) { return static_cast<Day>(std::trunc(value)); }

// DecodeDate fills 16-bit fields, so they are widened here for callers that do signed arithmetic
// on them.
void Decode(Day day, int& year, int& month, int& dayOfMonth)
{
    std::uint16_t y = 0;
    std::uint16_t m = 0;
    std::uint16_t d = 0;
    DecodeDate(day, y, m, d);
    year = y;
    month = m;
    dayOfMonth = d;
}

// DayOfWeek counts Sunday as 1 through Saturday as 7; adding 5 modulo 7 moves the count to Monday
// 0. For example, Sunday (1) gives 6 and Monday (2) gives 0.
int WeekDay(Day day) { return (DayOfWeek(day) + 5) % 7; }

// On the 15th, the result is day - 14, the 1st of the same month.
Day FirstOfMonth(Day day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    Decode(day, year, month, dayOfMonth);
    return day - dayOfMonth + 1;
}

// On the 10th of a 29-day month, the result is day - 10 + 29, the 29th.
Day LastOfMonth(Day day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    Decode(day, year, month, dayOfMonth);
    return day - dayOfMonth + DaysInAMonth(year, month);
}

// The same day of the month `months` on, or the month's last day when it is shorter.
Day AddMonths(Day day, int months)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    Decode(day, year, month, dayOfMonth);
    // Counts months from month 0 of year 0. January of year Y minus one month gives index Y*12 -
    // 1, which is year Y-1 and month 11 + 1 = 12.
    const int index = year * 12 + (month - 1) + months;
    // Keeps the year within 1..9999, the range IsValidSystemTime accepts.
    const int newYear = std::clamp(index / 12, 1, 9999);
    const int newMonth = index % 12 + 1;
    // The 31st moved into a 30-day month becomes the 30th.
    return DayOf(EncodeDate(newYear, newMonth, std::min(dayOfMonth, DaysInAMonth(newYear, newMonth))));
}

// Rectangles are in client coordinates. minimum is the size the block needs, which
// MCM_GETMINREQRECT reports.
struct Layout {
    int cellWidth = 0;
    int cellHeight = 0;
    SIZE minimum{};
    RECT title{};
    RECT prev{};
    RECT next{};
    RECT dayNames{};
    RECT grid{};
    RECT today{};
};

// The colours one painting uses: the calendar's own, or greys while it is disabled.
struct Inks {
    COLORREF monthGround;
    COLORREF text;
    COLORREF trailingText;
    COLORREF titleGround;
    COLORREF titleText;
    COLORREF todayMark;
    COLORREF rule; // under the day names
};

// A disabled calendar is written in the grey ink of a disabled field of the visual style, or in
// the system's grey text; its title band keeps its ground, so that only the title's text greys.
Inks DisabledInks(HWND hwnd, COLORREF monthGround, COLORREF titleGround)
{
    COLORREF ink = GetSysColor(COLOR_GRAYTEXT);
    // The disabled text colour of the EDIT visual style is asked for only when a theme handle
    // opens; otherwise COLOR_GRAYTEXT stands.
    if (const winapi_controls::detail::ThemeHandle theme(hwnd, L"EDIT"); theme)
        (void)GetThemeColor(theme.Get(), EP_EDITTEXT, ETS_DISABLED, TMT_TEXTCOLOR, &ink);
    return {monthGround, ink, ink, titleGround, ink, ink, ink};
}

// Holds the state of one calendar window. Handle answers its messages.
class MonthCal final : public ControlInstance {
public:
    explicit MonthCal(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The style is read again on each call, so MCS_NOTODAY or WS_CHILD changes take effect at the
    // next measure, hit test or paint.
    [[nodiscard]] bool HasStyle(DWORD bits) const { return (GetWindowLongA(Window(), GWL_STYLE) & bits) != 0; }
    [[nodiscard]] HFONT Font() const;
    [[nodiscard]] GdiObject<HFONT> BoldFont() const;
    [[nodiscard]] Layout Measure() const;
    [[nodiscard]] Day GridStart() const;
    // An MCM_SETTODAY value replaces the system date until it is cleared.
    [[nodiscard]] Day Today() const { return m_todaySet ? m_today : DayOf(Date()); }
    [[nodiscard]] Day Clamp(Day day) const;
    [[nodiscard]] RECT CellRect(const Layout& layout, int index) const;
    [[nodiscard]] UINT HitTest(POINT point, Day& day) const;
    [[nodiscard]] COLORREF Color(int part) const;
    [[nodiscard]] Inks PaintInks() const;

    bool Select(Day day);
    void NotifySelection(UINT code);
    void OnButtonDown(POINT point);
    void OnButtonUp();
    void TrackHeldArrow(POINT point);
    [[nodiscard]] UINT ArrowLook(UINT hit) const;
    void PaintArrow(HDC dc, RECT rect, UINT hit, const Inks& inks) const;
    void OnKeyDown(WPARAM key);
    LRESULT SetRange(DWORD flags, const SYSTEMTIME* limits);
    LRESULT GetMonthRange(DWORD which, SYSTEMTIME* limits) const;
    LRESULT SetFirstDayOfWeek(int day);

    void Paint(HDC dc) const;
    void PaintTitle(HDC dc, const Layout& layout, const Inks& inks) const;
    void PaintDays(HDC dc, const Layout& layout, const Inks& inks) const;
    void PaintToday(HDC dc, const Layout& layout, const Inks& inks) const;
    void Text(HDC dc, const std::string& text, RECT rect, COLORREF color, UINT align = DT_CENTER) const;

    // Null means the stock DEFAULT_GUI_FONT is used. The handle comes from WM_SETFONT and nothing
    // here deletes it.
    HFONT m_font = nullptr;
    // After every Select this is a whole day inside the range.
    Day m_selection;
    // Always the first day of the month on display.
    Day m_view;
    Day m_today = 0;
    // When set, m_today overrides the system date.
    bool m_todaySet = false;
    // Holds only GDTR_MIN and GDTR_MAX. m_min and m_max have meaning only while their bit is set.
    DWORD m_rangeFlags = 0;
    Day m_min = 0;
    Day m_max = 0;
    int m_firstDay = LOCALE_FIRST_DAY;
    // Indexed by MCSC_ part numbers 0 to 5. CLR_DEFAULT makes Color use the matching system
    // colour.
    std::array<COLORREF, 6> m_colors{CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
    // Set by a press on a date or the today line, so that the release sends MCN_SELECT.
    bool m_clickedDate = false;
    UINT m_heldArrow = 0; // MCHT_TITLEBTNPREV or MCHT_TITLEBTNNEXT while the mouse is down on it
    // Tells whether the mouse is still over the held arrow; ArrowLook draws the arrow pushed only
    // while it is.
    bool m_overHeldArrow = false;
};

// With no range set yet, the current date needs no clamping.
MonthCal::MonthCal(HWND hwnd) : ControlInstance(hwnd), m_selection(DayOf(Date())), m_view(FirstOfMonth(m_selection)) {}

HFONT MonthCal::Font() const
{
    return m_font != nullptr ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The title and the "Today:" line stand out in the bold face of the calendar's font.
GdiObject<HFONT> MonthCal::BoldFont() const
{
    // Starts from a copy of the current font's LOGFONT and changes only its weight. The caller
    // owns the returned font. It must declare the font before the SelectionGuard that selects it,
    // so the guard restores the old font before the bold one is deleted.
    LOGFONTA face{};
    (void)GetObjectA(Font(), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    return GdiObject<HFONT>(CreateFontIndirectA(&face));
}

// Cells are sized from the text width of "00" and the font height. For a "00" 14 px wide and a
// height of 13, cells are 22 by 15 and the title is 30 high. The block is then 7*22 + 8 = 162 wide
// and 30+15+2+90+19+4 = 160 high.
Layout MonthCal::Measure() const
{
    SIZE digits{};
    TEXTMETRICA metrics{};
    const HDC dc = GetDC(nullptr);
    {
        // The guard is scoped so the screen DC gets its own font back before ReleaseDC.
        const SelectionGuard font(dc, Font());
        (void)GetTextExtentPoint32A(dc, "00", 2, &digits);
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);

    Layout layout;
    layout.cellWidth = digits.cx + 8;
    layout.cellHeight = metrics.tmHeight + 2;
    const int titleHeight = layout.cellHeight * 2;
    const int width = 7 * layout.cellWidth + 2 * MARGIN;
    const int todayHeight = HasStyle(MCS_NOTODAY) ? 0 : layout.cellHeight + MARGIN;
    layout.minimum = {width, titleHeight + layout.cellHeight + 2 + WEEKS * layout.cellHeight + todayHeight + MARGIN};

    RECT client{};
    (void)GetClientRect(Window(), &client);
    // Centres the block in a wider client. When the client is narrower than the block, the block
    // starts at 0.
    const int left = std::max(0, static_cast<int>(client.right - width) / 2);
    // The title band spans the whole client, or the block's width when that is wider.
    layout.title = {0, 0, std::max(client.right, static_cast<LONG>(width)), titleHeight};
    // The arrows are square and inset by MARGIN on all sides of the title band; for a 30-pixel
    // title they are 22 pixels.
    const int button = titleHeight - 2 * MARGIN;
    layout.prev = {left + MARGIN, MARGIN, left + MARGIN + button, MARGIN + button};
    layout.next = {left + width - MARGIN - button, MARGIN, left + width - MARGIN, MARGIN + button};
    layout.dayNames = {left + MARGIN, titleHeight, left + width - MARGIN, titleHeight + layout.cellHeight};
    // The 2-pixel gap under the day names leaves room for the 1-pixel rule that PaintTitle draws.
    layout.grid = {layout.dayNames.left, layout.dayNames.bottom + 2, layout.dayNames.right,
                   layout.dayNames.bottom + 2 + WEEKS * layout.cellHeight};
    layout.today = {layout.grid.left, layout.grid.bottom, layout.grid.right, layout.grid.bottom + todayHeight};
    return layout;
}

Day MonthCal::GridStart() const
{
    // With Sunday (6) as first day and a month that begins on a Wednesday (2), offset = (2 - 6 +
    // 7) % 7 = 3. The grid then starts on the Sunday three days earlier.
    int offset = (WeekDay(m_view) - m_firstDay + 7) % 7;
    // A month starting on the first day of the week still shows the week before it.
    if (offset == 0)
        offset = 7;
    return m_view - offset;
}

// Only the limits whose bits are set apply. The maximum is applied last, so it wins if m_min lies
// after m_max.
Day MonthCal::Clamp(Day day) const
{
    if ((m_rangeFlags & GDTR_MIN) != 0)
        day = std::max(day, m_min);
    if ((m_rangeFlags & GDTR_MAX) != 0)
        day = std::min(day, m_max);
    return day;
}

// Cells run row by row. Index 9, for example, is column 2 of row 1.
RECT MonthCal::CellRect(const Layout& layout, int index) const
{
    const int left = layout.grid.left + (index % 7) * layout.cellWidth;
    const int top = layout.grid.top + (index / 7) * layout.cellHeight;
    return {left, top, left + layout.cellWidth, top + layout.cellHeight};
}

// The arrows lie inside the title band, so they must be tested before it. The day parameter is
// written only for day-name and grid hits.
UINT MonthCal::HitTest(POINT point, Day& day) const
{
    const Layout layout = Measure();
    RECT client{};
    (void)GetClientRect(Window(), &client);
    if (!PtInRect(&client, point))
        return MCHT_NOWHERE;
    if (PtInRect(&layout.prev, point))
        return MCHT_TITLEBTNPREV;
    if (PtInRect(&layout.next, point))
        return MCHT_TITLEBTNNEXT;
    if (PtInRect(&layout.title, point))
        return MCHT_TITLEBK;
    if (PtInRect(&layout.dayNames, point)) {
        // Here day receives a Monday-based weekday, not a date. With Sunday first, the second
        // column gives (6 + 1) % 7 = 0, Monday.
        day = (m_firstDay + (point.x - layout.dayNames.left) / layout.cellWidth) % 7;
        return MCHT_CALENDARDAY;
    }
    if (PtInRect(&layout.grid, point)) {
        const int column = (point.x - layout.grid.left) / layout.cellWidth;
        const int row = (point.y - layout.grid.top) / layout.cellHeight;
        day = GridStart() + row * 7 + column;
        if (day < m_view)
            return MCHT_CALENDARDATEPREV;
        // Cells outside the viewed month are reported with the PREV or NEXT form of
        // MCHT_CALENDARDATE.
        return day > LastOfMonth(m_view) ? MCHT_CALENDARDATENEXT : MCHT_CALENDARDATE;
    }
    if (!HasStyle(MCS_NOTODAY) && PtInRect(&layout.today, point))
        return MCHT_TODAYLINK;
    return MCHT_CALENDARBK;
}

// SYSTEM lists the system colours for the six MCSC_ parts in index order. The part must be 0 to 5;
// Handle checks this before MCM_SETCOLOR or MCM_GETCOLOR reach here.
COLORREF MonthCal::Color(int part) const
{
    static constexpr std::array<int, 6> SYSTEM{COLOR_WINDOW,      COLOR_WINDOWTEXT, COLOR_ACTIVECAPTION,
                                               COLOR_CAPTIONTEXT, COLOR_WINDOW,     COLOR_GRAYTEXT};
    const auto index = static_cast<std::size_t>(part);
    return m_colors[index] == CLR_DEFAULT ? GetSysColor(SYSTEM[index]) : m_colors[index];
}

Inks MonthCal::PaintInks() const
{
    if (!IsWindowEnabled(Window()))
        return DisabledInks(Window(), Color(MCSC_MONTHBK), Color(MCSC_TITLEBK));
    return {Color(MCSC_MONTHBK),   Color(MCSC_TEXT), Color(MCSC_TRAILINGTEXT),    Color(MCSC_TITLEBK),
            Color(MCSC_TITLETEXT), TODAY_MARK,       GetSysColor(COLOR_BTNSHADOW)};
}

// The view moves and the window repaints even when the day is unchanged. The return value tells
// only whether the selection changed, so the caller decides whether to notify.
bool MonthCal::Select(Day day)
{
    day = Clamp(day);
    m_view = FirstOfMonth(day);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return std::exchange(m_selection, day) != day;
}

void MonthCal::NotifySelection(UINT code)
{
    // The calendar selects a single day, so the start and end of the range are the same.
    NMSELCHANGE change{};
    change.stSelStart = DateTimeToSystemTime(m_selection);
    change.stSelEnd = change.stSelStart;
    (void)NotifyParent(code, change.nmhdr);
}

void MonthCal::OnButtonDown(POINT point)
{
    // A calendar on a window that is not the active one (a drop-down) leaves the focus where it is.
    if (GetActiveWindow() == GetAncestor(Window(), GA_ROOT))
        (void)SetFocus(Window());
    Day day = 0;
    const UINT hit = HitTest(point, day);
    bool changed = false;
    if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
        m_heldArrow = hit;
        m_overHeldArrow = true;
        if (GetCapture() == nullptr)
            (void)SetCapture(Window());
        // The arrows move the selection by a month, not just the view, and Select then shows the
        // new month.
        changed = Select(AddMonths(m_selection, hit == MCHT_TITLEBTNPREV ? -1 : 1));
    } else if ((hit & ~(MCHT_NEXT | MCHT_PREV)) == MCHT_CALENDARDATE || hit == MCHT_TODAYLINK) {
        changed = Select(hit == MCHT_TODAYLINK ? Today() : day);
        m_clickedDate = true;
        // A drop-down's owner may hold the mouse already and pass the release on.
        if (GetCapture() == nullptr)
            (void)SetCapture(Window());
    }
    if (changed)
        NotifySelection(MCN_SELCHANGE);
}

void MonthCal::OnButtonUp()
{
    // Each flag is cleared before capture is released, so the WM_CAPTURECHANGED that release
    // causes finds nothing to reset, and MCN_SELECT still goes out.
    const bool heldArrow = std::exchange(m_heldArrow, 0) != 0;
    if (heldArrow)
        (void)InvalidateRect(Window(), nullptr, FALSE);
    const bool clickedDate = std::exchange(m_clickedDate, false);
    if ((heldArrow || clickedDate) && GetCapture() == Window())
        (void)ReleaseCapture();
    if (clickedDate)
        NotifySelection(MCN_SELECT);
}

// A held arrow shows pushed only while the mouse stays on it, as a push button does.
void MonthCal::TrackHeldArrow(POINT point)
{
    if (m_heldArrow == 0)
        return;
    const Layout layout = Measure();
    const RECT& arrow = m_heldArrow == MCHT_TITLEBTNPREV ? layout.prev : layout.next;
    const bool over = PtInRect(&arrow, point) != FALSE;
    if (std::exchange(m_overHeldArrow, over) != over)
        (void)InvalidateRect(Window(), &arrow, FALSE);
}

// Builds DrawFrameControl flags. PaintArrow also reads the DFCS_PUSHED bit from them to offset the
// flat arrow.
UINT MonthCal::ArrowLook(UINT hit) const
{
    const UINT inactive = IsWindowEnabled(Window()) ? 0U : DFCS_INACTIVE;
    const UINT pushed = m_heldArrow == hit && m_overHeldArrow ? DFCS_PUSHED : 0U;
    return (hit == MCHT_TITLEBTNPREV ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) | inactive | pushed;
}

void MonthCal::OnKeyDown(WPARAM key)
{
    Day day = m_selection;
    // Keys that are not handled return without any change. Select clamps the moved day, so keys
    // stop at a range limit. Up from the 3rd goes back 7 days into the previous month, and the
    // view follows.
    switch (key) {
    case VK_LEFT:
        --day;
        break;
    case VK_RIGHT:
        ++day;
        break;
    case VK_UP:
        day -= 7;
        break;
    case VK_DOWN:
        day += 7;
        break;
    case VK_PRIOR:
        day = AddMonths(day, -1);
        break;
    case VK_NEXT:
        day = AddMonths(day, 1);
        break;
    case VK_HOME:
        day = FirstOfMonth(day);
        break;
    case VK_END:
        day = LastOfMonth(day);
        break;
    default:
        return;
    }
    if (Select(day))
        NotifySelection(MCN_SELCHANGE);
}

// limits points to two entries. limits[0] is read only with GDTR_MIN and limits[1] only with
// GDTR_MAX. Both are checked before any state changes, so a bad limit leaves the old range in
// place.
LRESULT MonthCal::SetRange(DWORD flags, const SYSTEMTIME* limits)
{
    if (limits == nullptr)
        return FALSE;
    if (((flags & GDTR_MIN) != 0 && !IsValidSystemTime(limits[0])) ||
        ((flags & GDTR_MAX) != 0 && !IsValidSystemTime(limits[1])))
        return FALSE;
    m_rangeFlags = flags & (GDTR_MIN | GDTR_MAX);
    m_min = (flags & GDTR_MIN) != 0 ? DayOf(SystemTimeToDateTime(limits[0])) : 0;
    m_max = (flags & GDTR_MAX) != 0 ? DayOf(SystemTimeToDateTime(limits[1])) : 0;
    (void)Select(m_selection);
    return TRUE;
}

LRESULT MonthCal::GetMonthRange(DWORD which, SYSTEMTIME* limits) const
{
    // GMR_DAYSTATE covers all 42 cells; any other value covers the viewed month alone.
    const Day first = which == GMR_DAYSTATE ? GridStart() : m_view;
    const Day last = which == GMR_DAYSTATE ? GridStart() + 7 * WEEKS - 1 : LastOfMonth(m_view);
    if (limits != nullptr) {
        limits[0] = DateTimeToSystemTime(first);
        limits[1] = DateTimeToSystemTime(last);
    }
    // GridStart always precedes the month, and 42 cells minus at most 7 leading days and at most
    // 31 month days always leave at least 4 after it. So GMR_DAYSTATE always returns 3 and any
    // other value returns 1.
    return 1 + (first < m_view ? 1 : 0) + (last > LastOfMonth(m_view) ? 1 : 0);
}

LRESULT MonthCal::SetFirstDayOfWeek(int day)
{
    // The previous first day is returned in the low word; the high word is 1 when it differed from
    // the locale default. An argument of 9 is clamped to 6.
    const LRESULT previous = MAKELONG(static_cast<WORD>(m_firstDay), m_firstDay != LOCALE_FIRST_DAY ? 1 : 0);
    m_firstDay = std::clamp(day, 0, 6);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return previous;
}

void MonthCal::Text(HDC dc, const std::string& text, RECT rect, COLORREF color, UINT align) const
{
    (void)SetTextColor(dc, color);
    (void)DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                    align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The system's raised scroll buttons go with the system's title colours. A title given colours of
// its own (a look worn by the program) has flat arrows in its text colour instead, so that no grey
// button stands on it; a held arrow moves one pixel down and right, as a pushed button's does.
void MonthCal::PaintArrow(HDC dc, RECT rect, UINT hit, const Inks& inks) const
{
    const UINT look = ArrowLook(hit);
    if (m_colors[MCSC_TITLEBK] == CLR_DEFAULT) {
        (void)DrawFrameControl(dc, &rect, DFC_SCROLL, look);
        return;
    }
    const int shift = (look & DFCS_PUSHED) != 0 ? 1 : 0;
    // The triangle's half-height is a quarter of the button's shorter side, and at least 2; for a
    // 22-pixel button it is 5.
    const int half = std::max(2, static_cast<int>(std::min(rect.right - rect.left, rect.bottom - rect.top)) / 4);
    const int middleY = (rect.top + rect.bottom) / 2 + shift;
    // The tip is moved half of half towards its own side, so that tip and base together sit
    // centred. A prev tip 2 pixels left of the centre has its base 5 pixels to the right of the
    // tip.
    const int tipX = (rect.left + rect.right) / 2 + (hit == MCHT_TITLEBTNPREV ? -half / 2 : half / 2) + shift;
    const int baseX = hit == MCHT_TITLEBTNPREV ? tipX + half : tipX - half;
    const POINT triangle[] = {{tipX, middleY}, {baseX, middleY - half}, {baseX, middleY + half}};
    const GdiObject<HBRUSH> brush(CreateSolidBrush(inks.titleText));
    const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, inks.titleText));
    // The brush and pen are declared before their guards, so the guards put the old objects back
    // before these are deleted.
    const SelectionGuard selectedBrush(dc, brush.Get());
    const SelectionGuard selectedPen(dc, pen.Get());
    (void)Polygon(dc, triangle, 3);
}

void MonthCal::PaintTitle(HDC dc, const Layout& layout, const Inks& inks) const
{
    (void)FillRect(dc, &layout.title, GdiObject<HBRUSH>(CreateSolidBrush(inks.titleGround)).Get());
    int year = 0;
    int month = 0;
    int day = 0;
    Decode(m_view, year, month, day);
    {
        const GdiObject<HFONT> bold = BoldFont();
        const SelectionGuard font(dc, bold.Get());
        Text(dc, LongMonthNames[static_cast<std::size_t>(month - 1)] + " " + std::to_string(year), layout.title,
             inks.titleText);
    }
    PaintArrow(dc, layout.prev, MCHT_TITLEBTNPREV, inks);
    PaintArrow(dc, layout.next, MCHT_TITLEBTNNEXT, inks);

    // The day names are read as the days are, so they take the days' colour: the title's colour,
    // which a look may make as light as a selection, would leave them faint.
    for (int column = 0; column < 7; ++column) {
        // m_firstDay is Monday-based while ShortDayNames starts at Sunday, hence the +1. With
        // Sunday first, column 0 takes name 0.
        const std::size_t sundayBased = static_cast<std::size_t>((m_firstDay + column + 1) % 7);
        RECT cell = layout.dayNames;
        cell.left += column * layout.cellWidth;
        cell.right = cell.left + layout.cellWidth;
        Text(dc, ShortDayNames[sundayBased].substr(0, 1), cell, inks.text);
    }
    const RECT rule{layout.dayNames.left, layout.dayNames.bottom, layout.dayNames.right, layout.dayNames.bottom + 1};
    (void)FillRect(dc, &rule, GdiObject<HBRUSH>(CreateSolidBrush(inks.rule)).Get());
}

void MonthCal::PaintDays(HDC dc, const Layout& layout, const Inks& inks) const
{
    const Day start = GridStart();
    const Day last = LastOfMonth(m_view);
    // A disabled calendar shows its chosen day without the highlight: framed in its grey ink.
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    // Enabled, the selected cell is filled with the title ground. Disabled, the same brush holds
    // the grey ink and only frames the cell.
    const GdiObject<HBRUSH> selectionBrush(CreateSolidBrush(enabled ? inks.titleGround : inks.text));
    const GdiObject<HBRUSH> todayBrush(CreateSolidBrush(inks.todayMark));
    for (int index = 0; index < 7 * WEEKS; ++index) {
        const Day day = start + index;
        const RECT cell = CellRect(layout, index);
        // Days outside the viewed month, and days outside the range, take the trailing colour.
        COLORREF color = day < m_view || day > last || Clamp(day) != day ? inks.trailingText : inks.text;
        if (day == m_selection && enabled) {
            (void)FillRect(dc, &cell, selectionBrush.Get());
            color = inks.titleText;
        } else if (day == m_selection) {
            (void)FrameRect(dc, &cell, selectionBrush.Get());
        }
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        Decode(day, year, month, dayOfMonth);
        Text(dc, std::to_string(dayOfMonth), cell, color);
        // The today frame is drawn after the text and over any selection fill, so it shows on a
        // selected today as well.
        if (day == Today() && !HasStyle(MCS_NOTODAYCIRCLE))
            (void)FrameRect(dc, &cell, todayBrush.Get());
        // The focus rectangle is inset by one pixel so that it does not cover the today frame.
        if (day == m_selection && GetFocus() == Window()) {
            RECT focus = cell;
            (void)InflateRect(&focus, -1, -1);
            (void)DrawFocusRect(dc, &focus);
        }
    }
}

void MonthCal::PaintToday(HDC dc, const Layout& layout, const Inks& inks) const
{
    if (HasStyle(MCS_NOTODAY))
        return;
    // A box one cell wide at the left of the line, in the today colour, matches the frame drawn
    // around today's cell in the grid.
    RECT mark{layout.today.left + 2, layout.today.top + 3, layout.today.left + layout.cellWidth - 2,
              layout.today.bottom - MARGIN - 1};
    (void)FrameRect(dc, &mark, GdiObject<HBRUSH>(CreateSolidBrush(inks.todayMark)).Get());
    RECT text = layout.today;
    text.left += layout.cellWidth + 2;
    text.bottom -= MARGIN;
    const GdiObject<HFONT> bold = BoldFont();
    const SelectionGuard font(dc, bold.Get());
    Text(dc, "Today: " + DateToStr(Today()), text, inks.text, DT_LEFT);
}

void MonthCal::Paint(HDC dc) const
{
    // WM_ERASEBKGND skips erasing, so the whole client is filled here first. The font guard and
    // transparent mode set below hold for all three parts that follow.
    const Layout layout = Measure();
    const Inks inks = PaintInks();
    RECT client{};
    (void)GetClientRect(Window(), &client);
    (void)FillRect(dc, &client, GdiObject<HBRUSH>(CreateSolidBrush(inks.monthGround)).Get());
    const SelectionGuard font(dc, Font());
    (void)SetBkMode(dc, TRANSPARENT);
    PaintTitle(dc, layout, inks);
    PaintDays(dc, layout, inks);
    PaintToday(dc, layout, inks);
}

LRESULT MonthCal::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the MCM_ messages that carry a SYSTEMTIME use this pointer; other messages ignore it.
    auto* times = reinterpret_cast<SYSTEMTIME*>(lParam);
    switch (message) {
    case MCM_GETCURSEL:
        if (times == nullptr)
            return FALSE;
        *times = DateTimeToSystemTime(m_selection);
        return TRUE;
    case MCM_SETCURSEL: {
        if (times == nullptr || !IsValidSystemTime(*times))
            return FALSE;
        const Day day = DayOf(SystemTimeToDateTime(*times));
        // Unlike key and mouse moves, a day outside the range is refused rather than clamped, and
        // no notification is sent.
        if (Clamp(day) != day)
            return FALSE;
        (void)Select(day);
        return TRUE;
    }
    case MCM_GETMINREQRECT:
        if (lParam == 0)
            return FALSE;
        {
            const SIZE minimum = Measure().minimum;
            *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, minimum.cx, minimum.cy};
            return TRUE;
        }
    case MCM_HITTEST: {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
        if (info == nullptr)
            return static_cast<LRESULT>(MCHT_NOWHERE);
        Day day = 0;
        info->uHit = HitTest(info->pt, day);
        // For dates, including trailing ones, the full date is filled in. A day-name hit fills
        // only wDayOfWeek, with the Monday-based column weekday from HitTest.
        if ((info->uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && (info->uHit & MCHT_TITLE) == 0)
            info->st = DateTimeToSystemTime(day);
        else if (info->uHit == MCHT_CALENDARDAY)
            info->st.wDayOfWeek = static_cast<WORD>(day);
        return static_cast<LRESULT>(info->uHit);
    }
    case MCM_SETTODAY:
        // A null or invalid time clears the override, so Today falls back to the system date.
        m_todaySet = times != nullptr && IsValidSystemTime(*times);
        m_today = m_todaySet ? DayOf(SystemTimeToDateTime(*times)) : 0;
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case MCM_GETTODAY:
        if (times == nullptr)
            return FALSE;
        *times = DateTimeToSystemTime(Today());
        return TRUE;
    case MCM_SETRANGE:
        return SetRange(static_cast<DWORD>(wParam), times);
    case MCM_GETRANGE:
        if (times != nullptr) {
            // An unset limit is returned as a zeroed SYSTEMTIME. The return value tells which
            // limits are set.
            times[0] = (m_rangeFlags & GDTR_MIN) != 0 ? DateTimeToSystemTime(m_min) : SYSTEMTIME{};
            times[1] = (m_rangeFlags & GDTR_MAX) != 0 ? DateTimeToSystemTime(m_max) : SYSTEMTIME{};
        }
        return static_cast<LRESULT>(m_rangeFlags);
    case MCM_GETMONTHRANGE:
        return GetMonthRange(static_cast<DWORD>(wParam), times);
    case MCM_SETFIRSTDAYOFWEEK:
        return SetFirstDayOfWeek(static_cast<int>(lParam));
    case MCM_GETFIRSTDAYOFWEEK:
        return MAKELONG(static_cast<WORD>(m_firstDay), m_firstDay != LOCALE_FIRST_DAY ? 1 : 0);
    case MCM_SETCOLOR:
    case MCM_GETCOLOR: {
        // An index outside the six parts returns CLR_NONE and changes nothing.
        if (wParam >= m_colors.size())
            return static_cast<LRESULT>(CLR_NONE);
        // The previous value is the colour in effect, which is the system colour when the part was
        // CLR_DEFAULT.
        const COLORREF previous = Color(static_cast<int>(wParam));
        if (message == MCM_SETCOLOR) {
            m_colors[wParam] = static_cast<COLORREF>(lParam);
            (void)InvalidateRect(Window(), nullptr, FALSE);
        }
        return static_cast<LRESULT>(previous);
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A nonzero lParam asks for a redraw now; otherwise the new font shows at the next paint.
        if (lParam != 0)
            (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
        return WANT_ARROWS;
    case WM_MOUSEACTIVATE:
        // A drop-down calendar is used without taking activation from the window it serves.
        return HasStyle(WS_CHILD) ? DefWindowProcA(Window(), message, wParam, lParam) : MA_NOACTIVATE;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        TrackHeldArrow(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends a press without MCN_SELECT and lets a pushed arrow
        // paint raised again.
        m_clickedDate = false;
        if (std::exchange(m_heldArrow, 0) != 0)
            (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    // Layout is centred on the client size, and the focus rectangle and inks depend on focus and
    // enabled state, so all of these repaint the whole calendar.
    case WM_SIZE:
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // For WM_PRINTCLIENT, wParam carries the DC to draw into.
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

} // namespace

bool IsValidSystemTime(const SYSTEMTIME& time)
{
    // wDayOfWeek is not checked, and only years 1 to 9999 pass.
    return time.wYear >= 1 && time.wYear <= 9999 && time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 &&
           time.wDay <= DaysInAMonth(time.wYear, time.wMonth) && time.wHour < 24 && time.wMinute < 60 &&
           time.wSecond < 60 && time.wMilliseconds < 1000;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& time)
{
    const TDateTime date = EncodeDate(time.wYear, time.wMonth, time.wDay);
    const TDateTime clock = EncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    // Before day 0 the time is subtracted, so the fraction runs away from zero and DayOf still
    // truncates to the same day. For example, day -1 at 06:00 becomes -1.25.
    return date >= 0 ? date + clock : date - clock;
}

SYSTEMTIME DateTimeToSystemTime(TDateTime value)
{
    SYSTEMTIME time{};
    DecodeDate(value, time.wYear, time.wMonth, time.wDay);
    DecodeTime(value, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    // DayOfWeek is 1 for Sunday, so subtracting 1 gives SYSTEMTIME's count with Sunday as 0.
    time.wDayOfWeek = static_cast<WORD>(DayOfWeek(value) - 1);
    return time;
}

// CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK. Handle treats it as a press, so
// each quick click on an arrow still steps a month.
void RegisterMonthCalClass() { (void)RegisterControlInstanceClass<MonthCal>(MONTHCAL_CLASSA, CS_DBLCLKS); }
