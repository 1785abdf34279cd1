/*
 * Exercises the month calendar control through its messages, its hit test and the pixels it
 * paints. The fixture sizes each calendar to its minimum rectangle, pins today and the selection
 * to 10 December 2026 so no result depends on the clock, and clears the notifications setup
 * causes. The helpers scan the client area with MCM_HITTEST to find a part or its bounding box,
 * sample painted pixels through the host, and read back the WM_NOTIFY codes the parent received.
 * Each test clicks, presses keys or recolours, then checks the selection, the notifications or the
 * pixels. The last test checks the SYSTEMTIME and date-value conversions on their own.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/LocaleSettings.h"
#include "platform/winapi/controls/MonthCal.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/ImageLists.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/controls/ControlTestHost.h"

#include <algorithm>
#include <optional>

namespace {

// Every field other than the date is zeroed, so hour and wDayOfWeek are 0 unless set afterwards.
SYSTEMTIME Ymd(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    return time;
}

// Only year, month and day are compared, so a result that carries a time or weekday still matches
// a date built with Ymd.
bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

class MonthCalTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        RegisterMonthCalClass();
        // The 300x250 size is only a start; it is replaced below once the control can report its
        // minimum.
        m_cal = Control(MONTHCAL_CLASSA, WS_BORDER, {5, 5, 300, 250});
        RECT minimum{};
        // The two extra pixels in each direction allow for the frame that WS_BORDER adds around
        // the client area.
        ASSERT_TRUE(SendMessageA(m_cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum)));
        (void)SetWindowPos(m_cal, nullptr, 0, 0, minimum.right + 2, minimum.bottom + 2, SWP_NOMOVE | SWP_NOZORDER);
        // A fixed today keeps the today circle, the "Today:" line and the today link independent
        // of the real clock.
        SYSTEMTIME today = Ymd(2026, 12, 10);
        (void)SendMessageA(m_cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
        ASSERT_TRUE(SendMessageA(m_cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&today)));
        // Pumping first lets any notifications from setup arrive, so ForgetNotes clears them and
        // each test's Codes() starts empty.
        Pump();
        ForgetNotes();
    }

    [[nodiscard]] SYSTEMTIME Selection() const
    {
        SYSTEMTIME time{};
        (void)SendMessageA(m_cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
        return time;
    }
    // MCM_HITTEST needs cbSize set; the answer comes back in uHit, with the date in st for date
    // parts.
    [[nodiscard]] MCHITTESTINFO Hit(POINT point) const
    {
        MCHITTESTINFO info{};
        info.cbSize = sizeof info;
        info.pt = point;
        (void)SendMessageA(m_cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }
    // A client point, found on a 3-pixel raster, whose hit test answers `hit` (and `date`, for dates).
    [[nodiscard]] std::optional<POINT> Find(UINT hit, const SYSTEMTIME* date = nullptr) const
    {
        RECT client{};
        (void)GetClientRect(m_cal, &client);
        // Rows are scanned top to bottom and each row left to right, so the match returned is the
        // topmost, then leftmost, sample.
        for (int y = 0; y < client.bottom; y += 3)
            for (int x = 0; x < client.right; x += 3) {
                const MCHITTESTINFO info = Hit({x, y});
                if (info.uHit == hit && (date == nullptr || SameDate(info.st, *date)))
                    return POINT{x + 2, y + 2};
            }
        // With no match the result is empty, which is how EXPECT_TRUE(Find(...)) tests that a part
        // exists at all.
        return std::nullopt;
    }
    // The smallest rectangle holding every client point whose hit test answers `hit`.
    [[nodiscard]] RECT Bounds(UINT hit) const
    {
        RECT client{};
        (void)GetClientRect(m_cal, &client);
        // The box starts inverted, left at the client's right edge and right at 0, so a part that
        // never hits leaves left >= right; callers check ASSERT_LT(arrow.left, arrow.right) before
        // using it.
        RECT bounds{client.right, client.bottom, 0, 0};
        // Unlike Find, every pixel is tested, so the edges are exact; right and bottom are
        // exclusive, one past the last hit.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (Hit({x, y}).uHit == hit)
                    bounds = RECT{std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                                  std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
        return bounds;
    }
    [[nodiscard]] std::vector<std::uint32_t> Pixels(RECT rect) const
    {
        // Pixels are stored row by row, left to right, so two vectors taken from the same
        // rectangle compare pixel for pixel.
        std::vector<std::uint32_t> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(Shown(m_cal, {x, y}));
        return pixels;
    }
    // The width from the first to the last column of `band` that shows `color`.
    [[nodiscard]] int InkWidth(RECT band, COLORREF color) const
    {
        // With no match, first stays band.right and last stays band.left - 1, so the result is
        // band.left - band.right: for a band from 10 to 40 that is -30. Tests use EXPECT_LE(...,
        // 0) to mean the colour is absent.
        int first = band.right;
        int last = band.left - 1;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                if (Shown(m_cal, {x, y}) == Rgb(color)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last - first + 1;
    }
    [[nodiscard]] std::vector<WORD> Codes() const
    {
        std::vector<WORD> codes;
        // Codes keep the order in which they arrived, cut to WORD.
        for (const ParentNote& note : Notes(WM_NOTIFY))
            codes.push_back(note.code);
        return codes;
    }

    HWND m_cal = nullptr;
};

// MCN_ codes are negative; the WORD cast matches the cut codes that Codes() returns.
const WORD SELCHANGE = static_cast<WORD>(MCN_SELCHANGE);
const WORD SELECT = static_cast<WORD>(MCN_SELECT);

TEST_F(MonthCalTest, SixWeeksFitTheMinimumRectAndHitTestsNameEveryPart)
{
    // December 2026 starts on a Tuesday: the grid runs from Sunday 29 November to 9 January.
    const SYSTEMTIME first = Ymd(2026, 11, 29);
    const SYSTEMTIME last = Ymd(2027, 1, 9);
    const SYSTEMTIME inMonth = Ymd(2026, 12, 31);
    // Days outside December answer the PREV or NEXT variant of the date hit code; days inside
    // answer MCHT_CALENDARDATE.
    EXPECT_TRUE(Find(MCHT_CALENDARDATEPREV, &first));
    EXPECT_TRUE(Find(MCHT_CALENDARDATENEXT, &last));
    EXPECT_TRUE(Find(MCHT_CALENDARDATE, &inMonth));
    for (const UINT part : {MCHT_TITLEBTNPREV, MCHT_TITLEBTNNEXT, MCHT_TITLEBK, MCHT_CALENDARDAY, MCHT_TODAYLINK})
        EXPECT_TRUE(Find(part)) << std::hex << part;
    // A point left of the client area hits nothing.
    EXPECT_EQ(Hit({-1, 5}).uHit, MCHT_NOWHERE);

    SYSTEMTIME range[2]{};
    // GMR_DAYSTATE counts the partly shown months too, so November's tail, December and January's
    // head make 3, and the range spans the first and last cells of the grid.
    EXPECT_EQ(SendMessageA(m_cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)), 3);
    EXPECT_TRUE(SameDate(range[0], first));
    EXPECT_TRUE(SameDate(range[1], last));

    // With Monday first the grid starts on 30 November.
    EXPECT_EQ(SendMessageA(m_cal, MCM_SETFIRSTDAYOFWEEK, 0, 0), MAKELONG(6, 0));
    // MCM_SETFIRSTDAYOFWEEK takes 0 for Monday and returns the previous day in the low word (6,
    // Sunday), with a high word of 0 because that day matched the locale's; the getter now reports
    // Monday with a high word of 1, since Monday differs from the locale.
    EXPECT_EQ(SendMessageA(m_cal, MCM_GETFIRSTDAYOFWEEK, 0, 0), MAKELONG(0, 1));
    (void)SendMessageA(m_cal, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range));
    EXPECT_TRUE(SameDate(range[0], Ymd(2026, 11, 30)));

    RECT full{};
    (void)SendMessageA(m_cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&full));
    // A second calendar without the today line needs a shorter minimum rectangle of the same
    // width.
    const HWND noToday = Control(MONTHCAL_CLASSA, MCS_NOTODAY, {5, 5, 300, 250});
    RECT shorter{};
    (void)SendMessageA(noToday, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&shorter));
    EXPECT_LT(shorter.bottom, full.bottom);
    EXPECT_EQ(shorter.right, full.right);
}

TEST_F(MonthCalTest, ClicksOnButtonsAndDaysMoveTheSelectionAndNotify)
{
    // The next arrow scrolls one month and carries the selection with it, from 10 December to 10
    // January, raising MCN_SELCHANGE but not MCN_SELECT.
    Click(m_cal, *Find(MCHT_TITLEBTNNEXT));
    EXPECT_TRUE(SameDate(Selection(), Ymd(2027, 1, 10)));
    EXPECT_EQ(Codes(), (std::vector<WORD>{SELCHANGE}));
    // Two steps back from January land on 10 November.
    Click(m_cal, *Find(MCHT_TITLEBTNPREV));
    Click(m_cal, *Find(MCHT_TITLEBTNPREV));
    EXPECT_TRUE(SameDate(Selection(), Ymd(2026, 11, 10)));

    ForgetNotes();
    const SYSTEMTIME target = Ymd(2026, 11, 25);
    // A click on a day raises MCN_SELCHANGE and then MCN_SELECT, in that order.
    Click(m_cal, *Find(MCHT_CALENDARDATE, &target));
    EXPECT_TRUE(SameDate(Selection(), target));
    EXPECT_EQ(Codes(), (std::vector<WORD>{SELCHANGE, SELECT}));

    // A trailing day of the next month brings that month into view.
    const SYSTEMTIME trailing = Ymd(2026, 12, 2);
    Click(m_cal, *Find(MCHT_CALENDARDATENEXT, &trailing));
    EXPECT_TRUE(SameDate(Selection(), trailing));
    // Found again as MCHT_CALENDARDATE, 2 December now lies in the month in view.
    EXPECT_TRUE(Find(MCHT_CALENDARDATE, &trailing));

    ForgetNotes();
    // The today link selects the pinned today, 10 December, again with both notifications.
    Click(m_cal, *Find(MCHT_TODAYLINK));
    EXPECT_TRUE(SameDate(Selection(), Ymd(2026, 12, 10)));
    EXPECT_EQ(Codes(), (std::vector<WORD>{SELCHANGE, SELECT}));
}

TEST_F(MonthCalTest, KeysMoveByDayWeekAndMonthWithinTheRange)
{
    (void)SetFocus(m_cal);
    struct Case {
        unsigned key;
        SYSTEMTIME expected;
    };
    // Each case starts from the previous result: 10 December plus a day is 11, plus a week 18,
    // less a day 17, less a week 10; Page Down and Page Up move a month and back; End and Home go
    // to the month's last and first day.
    const Case cases[] = {{VK_RIGHT, Ymd(2026, 12, 11)}, {VK_DOWN, Ymd(2026, 12, 18)}, {VK_LEFT, Ymd(2026, 12, 17)},
                          {VK_UP, Ymd(2026, 12, 10)},    {VK_NEXT, Ymd(2027, 1, 10)},  {VK_PRIOR, Ymd(2026, 12, 10)},
                          {VK_END, Ymd(2026, 12, 31)},   {VK_HOME, Ymd(2026, 12, 1)}};
    for (const Case& test : cases) {
        Key(test.key);
        const SYSTEMTIME now = Selection();
        EXPECT_TRUE(SameDate(now, test.expected))
            << test.key << ": " << now.wYear << "-" << now.wMonth << "-" << now.wDay;
    }
    // Every key changed the selection, so each one raised one notification.
    EXPECT_EQ(Codes().size(), std::size(cases));

    // The range holds the current selection, 1 December, which VK_HOME left.
    SYSTEMTIME limits[2] = {Ymd(2026, 11, 28), Ymd(2026, 12, 5)};
    ASSERT_TRUE(SendMessageA(m_cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits)));
    ForgetNotes();
    // Page Down would reach 1 January, beyond the maximum, so the selection stops at 5 December.
    Key(VK_NEXT);
    EXPECT_TRUE(SameDate(Selection(), limits[1]));
    // At the maximum a further Page Down changes nothing and raises no notification, leaving only
    // the one from the first press.
    Key(VK_NEXT);
    EXPECT_EQ(Codes().size(), 1u);
    SYSTEMTIME outside = Ymd(2026, 12, 6);
    // MCM_SETCURSEL rejects a date past the maximum, and also a day that does not exist, 30
    // February.
    EXPECT_FALSE(SendMessageA(m_cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&outside)));
    SYSTEMTIME invalid = Ymd(2026, 2, 30);
    EXPECT_FALSE(SendMessageA(m_cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&invalid)));
    SYSTEMTIME got[2]{};
    // MCM_GETRANGE returns which limits are set as GDTR_ flags.
    EXPECT_EQ(SendMessageA(m_cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), GDTR_MIN | GDTR_MAX);
    EXPECT_TRUE(SameDate(got[0], limits[0]));
}

// Classic arrows push in while the mouse holds them, and only while it stays on them.
TEST_F(MonthCalTest, AHeldArrowButtonShowsPushedUntilReleased)
{
    const RECT arrow = Bounds(MCHT_TITLEBTNNEXT);
    ASSERT_LT(arrow.left, arrow.right);
    const std::vector<std::uint32_t> raised = Pixels(arrow);
    const POINT middle{(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
    // Any day of the month serves as a point off the arrow.
    const POINT away = *Find(MCHT_CALENDARDATE);

    Press(m_cal, middle, true);
    const std::vector<std::uint32_t> held = Pixels(arrow);
    EXPECT_NE(held, raised);
    // The pushed arrow's top-left corner turns to the button shadow colour, the dark side of a
    // sunken edge.
    EXPECT_EQ(Shown(m_cal, {arrow.left, arrow.top}), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    // The button is still held here, yet the arrow must look raised again; moving back must give
    // exactly the pushed pixels again.
    Move(m_cal, away);
    EXPECT_EQ(Pixels(arrow), raised) << "off the arrow it stands up again";
    Move(m_cal, middle);
    EXPECT_EQ(Pixels(arrow), held);
    // Releasing over the arrow restores it and gives up mouse capture, and the moves off and back
    // add no extra scroll.
    Press(m_cal, middle, false);
    EXPECT_EQ(Pixels(arrow), raised);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(SameDate(Selection(), Ymd(2027, 1, 10))) << "one month on, for one press";
}

// The month and year, and the "Today:" line, are drawn in the bold face of the calendar's font:
// wider than the same text in the regular face.
TEST_F(MonthCalTest, TheTitleAndTheTodayLineAreBold)
{
    // Distinct inks for the title and the day text let InkWidth pick out the title's and the Today
    // line's pixels alone.
    const COLORREF titleInk = RGB(255, 255, 0);
    const COLORREF textInk = RGB(0, 160, 0);
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TITLETEXT, static_cast<LPARAM>(titleInk));
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TEXT, static_cast<LPARAM>(textInk));
    Pump();
    // Text is measured in DEFAULT_GUI_FONT, the regular face the calendar's drawing is compared
    // with, on a screen DC; the inner block ends the font selection before the DC is released.
    const auto regularWidth = [](const std::string& text) {
        const HDC dc = GetDC(nullptr);
        SIZE size{};
        {
            const SelectionGuard font(dc, GetStockObject(DEFAULT_GUI_FONT));
            (void)GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        }
        (void)ReleaseDC(nullptr, dc);
        return static_cast<int>(size.cx);
    };
    // LongMonthNames[11], the twelfth month, matches the December 2026 view; the Today line
    // formats the pinned today with DateToStr.
    const struct {
        UINT part;
        COLORREF ink;
        std::string text;
    } cases[] = {
        {MCHT_TITLEBK, titleInk, LongMonthNames[11] + " 2026"},
        {MCHT_TODAYLINK, textInk, "Today: " + DateToStr(SystemTimeToDateTime(Ymd(2026, 12, 10)))},
    };
    // The ink's span across each part must be wider than the same text in the regular face.
    for (const auto& c : cases)
        EXPECT_GT(InkWidth(Bounds(c.part), c.ink), regularWidth(c.text)) << c.text;
}

// The day names are in the days' text colour, never in the title's ground, which may be too light
// to read on the month's ground.
TEST_F(MonthCalTest, TheDayNamesAreInTheTextColour)
{
    const COLORREF titleGround = RGB(200, 220, 250);
    const COLORREF textInk = RGB(0, 160, 0);
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(titleGround));
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TEXT, static_cast<LPARAM>(textInk));
    Pump();
    // The band that answers MCHT_CALENDARDAY is the row of day names.
    const RECT names = Bounds(MCHT_CALENDARDAY);
    // Green ink spanning more than half the band shows the names are drawn in the text colour.
    EXPECT_GT(InkWidth(names, textInk), (names.right - names.left) / 2);
    EXPECT_LE(InkWidth(names, titleGround), 0) << "nothing in the title's ground";
}

// A title given colours of its own has its arrows drawn flat on it, in its text colour: no button
// face or edge in the system's colours; a held arrow still shows that it is held.
TEST_F(MonthCalTest, ATitleInColoursOfItsOwnHasFlatArrowsInItsTextColour)
{
    const COLORREF titleGround = RGB(200, 220, 250);
    const COLORREF titleInk = RGB(20, 40, 90);
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(titleGround));
    (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TITLETEXT, static_cast<LPARAM>(titleInk));
    Pump();
    for (const UINT part : {MCHT_TITLEBTNPREV, MCHT_TITLEBTNNEXT}) {
        const RECT arrow = Bounds(part);
        ASSERT_LT(arrow.left, arrow.right);
        const std::vector<std::uint32_t> pixels = Pixels(arrow);
        // None of the four system button colours may appear, so there is neither a face nor an
        // edge nor a glyph in the system's colours.
        for (const int system : {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNTEXT})
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), Rgb(GetSysColor(system))), 0)
                << "system colour " << system;
        // More than 6 pixels in the title ink stand for the glyph, and the corner pixel shows the
        // title's ground around it.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), Rgb(titleInk)), 6);
        EXPECT_EQ(Shown(m_cal, {arrow.left, arrow.top}), Rgb(titleGround));
    }
    const RECT next = Bounds(MCHT_TITLEBTNNEXT);
    const std::vector<std::uint32_t> raised = Pixels(next);
    // Pressing still changes the flat arrow's pixels, and releasing restores them.
    Press(m_cal, {(next.left + next.right) / 2, (next.top + next.bottom) / 2}, true);
    EXPECT_NE(Pixels(next), raised);
    Press(m_cal, {(next.left + next.right) / 2, (next.top + next.bottom) / 2}, false);
    EXPECT_EQ(Pixels(next), raised);
}

// A disabled calendar shows its chosen day framed in grey, never filled with the highlight.
TEST_F(MonthCalTest, ADisabledCalendarShowsItsChosenDayWithoutTheHighlight)
{
    const SYSTEMTIME chosen = Selection();
    const std::optional<POINT> inside = Find(MCHT_CALENDARDATE, &chosen);
    ASSERT_TRUE(inside);
    // While enabled, the point inside the chosen day shows the fill, which is expected in
    // COLOR_ACTIVECAPTION.
    const std::uint32_t highlight = Shown(m_cal, *inside);
    EXPECT_EQ(highlight, Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    (void)EnableWindow(m_cal, FALSE);
    Pump();
    // Once disabled, the same point shows the window colour, so the inside of the day is no longer
    // filled.
    EXPECT_EQ(Shown(m_cal, *inside), Rgb(GetSysColor(COLOR_WINDOW)));
    RECT client{};
    (void)GetClientRect(m_cal, &client);
    // The grid band runs from below the day names to the top of the today line, across the client
    // width.
    const RECT grid{0, Bounds(MCHT_CALENDARDAY).bottom, client.right, Bounds(MCHT_TODAYLINK).top};
    const std::vector<std::uint32_t> days = Pixels(grid);
    EXPECT_EQ(std::count(days.begin(), days.end(), highlight), 0);
}

// Below its title a disabled calendar is grey all through, in the classic look and under a visual
// style alike: the day names, the days, today's circle and the "Today:" line. Nothing there is
// darker than its grey ink, and nothing has a colour.
TEST_F(MonthCalTest, ADisabledCalendarIsGreyBelowItsTitle)
{
    // Under a visual style, the grey ink is the EDIT class's disabled text colour from the theme;
    // the test fails if the theme has none.
    const auto styledInk = [] {
        const HTHEME theme = OpenThemeData(nullptr, L"EDIT");
        COLORREF ink = 0;
        EXPECT_EQ(GetThemeColor(theme, EP_EDITTEXT, ETS_DISABLED, TMT_TEXTCOLOR, &ink), S_OK);
        (void)CloseThemeData(theme);
        return ink;
    };
    // lightness sums the three channels, from 0 to 765; spread is the gap between the largest and
    // smallest channel, so pure grey gives 0, and a spread above 24 counts as coloured.
    const auto lightness = [](std::uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    const auto spread = [](std::uint32_t rgb) {
        const std::uint32_t channels[] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
        return *std::max_element(std::begin(channels), std::end(channels)) -
               *std::min_element(std::begin(channels), std::end(channels));
    };
    (void)EnableWindow(m_cal, FALSE);
    // The classic look is checked first, then the visual style; InvalidateRect and Pump repaint in
    // the new look before any pixel is read.
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "visual style" : "classic");
        if (styled)
            SetVisualStyleSetting({.active = true, .colorName = "HOMESTEAD"});
        (void)InvalidateRect(m_cal, nullptr, FALSE);
        Pump();
        const COLORREF ink = styled ? styledInk() : GetSysColor(COLOR_GRAYTEXT);
        EXPECT_GT(InkWidth(Bounds(MCHT_TODAYLINK), ink), 0) << "the Today line in the grey ink";
        RECT client{};
        (void)GetClientRect(m_cal, &client);
        int dark = 0;
        int coloured = 0;
        // The scan runs from the top of the day-name row to the client's bottom, counting pixels
        // darker than the grey ink and pixels with colour; both counts must stay 0.
        for (int y = Bounds(MCHT_CALENDARDAY).top; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const std::uint32_t shown = Shown(m_cal, {x, y});
                dark += lightness(shown) < lightness(Rgb(ink));
                coloured += spread(shown) > 24;
            }
        EXPECT_EQ(dark, 0);
        EXPECT_EQ(coloured, 0);
    }
    // Restores the setting so later tests start in the classic look.
    ResetVisualStyleSetting();
}

// A disabled calendar's title band keeps the ground it has enabled, the system's, the style's or
// one of its own, and only its text turns to the grey ink.
TEST_F(MonthCalTest, ADisabledTitleKeepsItsGroundAndGreysOnlyItsText)
{
    const struct {
        const char* name;
        bool styled;
        COLORREF ownGround; // CLR_DEFAULT: the system's
    } cases[] = {
        {"classic", false, CLR_DEFAULT},
        {"visual style", true, CLR_DEFAULT},
        {"colours of its own", false, RGB(200, 220, 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.styled)
            SetVisualStyleSetting({.active = true, .colorName = "HOMESTEAD"});
        (void)SendMessageA(m_cal, MCM_SETCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(c.ownGround));
        (void)EnableWindow(m_cal, TRUE);
        Pump();
        const RECT prev = Bounds(MCHT_TITLEBTNPREV);
        const RECT next = Bounds(MCHT_TITLEBTNNEXT);
        // The title text lies between the two arrows, within the arrows' rows; the ground sample
        // is the pixel just right of the previous arrow on its top row.
        const RECT text{prev.right, prev.top, next.left, prev.bottom};
        const POINT ground{prev.right + 1, prev.top};
        const std::uint32_t enabledGround = Shown(m_cal, ground);
        const COLORREF enabledText = static_cast<COLORREF>(SendMessageA(m_cal, MCM_GETCOLOR, MCSC_TITLETEXT, 0));
        // A title text colour of CLR_DEFAULT is painted as COLOR_CAPTIONTEXT.
        const COLORREF shownText = enabledText == CLR_DEFAULT ? GetSysColor(COLOR_CAPTIONTEXT) : enabledText;
        // The enabled ink must be present here, or the later check that it is gone would prove
        // nothing.
        ASSERT_GT(InkWidth(text, shownText), 0);

        (void)EnableWindow(m_cal, FALSE);
        Pump();
        COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        if (c.styled) {
            const HTHEME theme = OpenThemeData(nullptr, L"EDIT");
            EXPECT_EQ(GetThemeColor(theme, EP_EDITTEXT, ETS_DISABLED, TMT_TEXTCOLOR, &grey), S_OK);
            (void)CloseThemeData(theme);
        }
        // Only the text changes: the ground keeps its enabled pixel, the grey ink appears and the
        // enabled text colour is gone.
        EXPECT_EQ(Shown(m_cal, ground), enabledGround);
        EXPECT_GT(InkWidth(text, grey), 0);
        EXPECT_LE(InkWidth(text, shownText), 0) << "none of the enabled title's text colour";
        // Resetting inside the loop lets the next case start in the classic look.
        ResetVisualStyleSetting();
    }
}

TEST(SystemTimeTest, ConvertsBothWaysIncludingDaysBefore1900)
{
    SYSTEMTIME time = Ymd(1899, 12, 29);
    time.wHour = 6;
    // Date values count days from 30 December 1899, so 29 December is day -1, and 6 hours, a
    // quarter day, gives -1.25: the sign applies to the day, and the fraction counts forward
    // within that day.
    EXPECT_DOUBLE_EQ(SystemTimeToDateTime(time), -1.25);
    const SYSTEMTIME back = DateTimeToSystemTime(-1.25);
    EXPECT_TRUE(SameDate(back, time));
    EXPECT_EQ(back.wHour, 6);
    // wDayOfWeek counts from Sunday as 0, so 4 is Thursday.
    EXPECT_EQ(DateTimeToSystemTime(EncodeDate(2026, 12, 10)).wDayOfWeek, 4); // Thursday
    // 2025 has no 29 February; 2024, a leap year, does.
    EXPECT_FALSE(IsValidSystemTime(Ymd(2025, 2, 29)));
    EXPECT_TRUE(IsValidSystemTime(Ymd(2024, 2, 29)));
}

} // namespace
