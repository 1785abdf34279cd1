/*
 * Checks the non-client behaviour of top-level windows on the headless display: hit testing, where
 * frame and caption colours land, caption text and icon, dragging and caption buttons, minimised
 * caption bars, cursor choice by hit code, caret blinking, and work-area and metric queries. Each
 * test builds windows through the PaintTest fixture's Top and lets Pump dispatch queued messages
 * so activation and painting happen. It then reads presented pixels with Shown or queries state
 * through the Win32 API. Shown and the injected mouse input take points relative to the top-level
 * window's origin, while WM_NCHITTEST takes screen points, so tests add the window's position
 * themselves.
 */
#include "PaintFixture.h"

#include <filesystem>
#include <map>
#include <vector>

#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/kernel/Clock.h"

namespace {

// Client colour stored in each test window's user data; the fixture's window procedure fills the
// client area with it, so client pixels read as this value.
constexpr COLORREF RED = RGB(200, 0, 0);

// Packs a screen point the way WM_NCHITTEST expects it, x in the low word and y in the high word;
// the WORD casts keep only the low 16 bits, so a negative coordinate keeps its two's-complement
// low bits.
LPARAM ScreenParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST_F(PaintTest, HitTestingACaptionedSizableWindow)
{
    // framed covers screen 100..400 by 100..300, and the points below are screen points: (250,110)
    // is 10 pixels down, inside the caption band, and (50,50) lies outside the window, which gives
    // HTNOWHERE.
    const HWND framed = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    // A bordered popup with both scroll bars and no caption: column 500 is its border, column 590
    // falls in the vertical bar, and row 190 falls in the horizontal bar.
    const HWND scrolled = Top(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, {500, 100, 600, 200}, RED);
    struct Case {
        HWND hwnd;
        POINT pt;
        LRESULT expected;
    };
    // Corners reach past the frame's thickness: (101,110) is on the left edge but inside the
    // caption's height, and it still answers HTTOPLEFT rather than HTLEFT, while (110,112),
    // further in, is the system menu icon.
    const Case cases[] = {
        {framed, {250, 110}, HTCAPTION},    {framed, {385, 112}, HTCLOSE},       {framed, {368, 112}, HTMAXBUTTON},
        {framed, {350, 112}, HTMINBUTTON},  {framed, {110, 112}, HTSYSMENU},     {framed, {250, 101}, HTTOP},
        {framed, {101, 101}, HTTOPLEFT},    {framed, {101, 110}, HTTOPLEFT},     {framed, {398, 101}, HTTOPRIGHT},
        {framed, {101, 200}, HTLEFT},       {framed, {398, 200}, HTRIGHT},       {framed, {250, 298}, HTBOTTOM},
        {framed, {101, 298}, HTBOTTOMLEFT}, {framed, {398, 298}, HTBOTTOMRIGHT}, {framed, {250, 200}, HTCLIENT},
        {framed, {50, 50}, HTNOWHERE},      {scrolled, {590, 150}, HTVSCROLL},   {scrolled, {550, 190}, HTHSCROLL},
        {scrolled, {500, 150}, HTBORDER},   {scrolled, {540, 140}, HTCLIENT},
    };
    // Each point is sent straight to the window procedure, so the answer comes from
    // DefWindowProcA's hit test with no pump; the streamed point names the failing case.
    for (const Case& test : cases)
        EXPECT_EQ(SendMessageA(test.hwnd, WM_NCHITTEST, 0, ScreenParam(test.pt.x, test.pt.y)), test.expected)
            << "at " << test.pt.x << "," << test.pt.y;
}

TEST_F(PaintTest, TheFrameAndCaptionArePaintedWhereTheyBelong)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    // Pumping lets the window become active and paint before pixels are read; the active caption
    // colours depend on that activation.
    Pump();
    ASSERT_EQ(GetActiveWindow(), hwnd);
    // Frame 4, caption band 4..21 with its separator line at 22, client from 23.
    EXPECT_EQ(Shown(hwnd, 4, 10), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    // The caption is expected to show COLOR_ACTIVECAPTION near its left end and
    // COLOR_GRADIENTACTIVECAPTION at x=295, near its right end; the window is 300 wide, so x=299
    // is its last column.
    EXPECT_EQ(Shown(hwnd, 295, 4), Rgb(GetSysColor(COLOR_GRADIENTACTIVECAPTION)));
    EXPECT_EQ(Shown(hwnd, 150, 22), Rgb(GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(Shown(hwnd, 150, 23), Rgb(RED));
    EXPECT_EQ(Shown(hwnd, 150, 195), Rgb(RED));
    // The outer frame column is drawn lit on the left (3D light) and shaded on the right (3D dark
    // shadow).
    EXPECT_EQ(Shown(hwnd, 0, 150), Rgb(GetSysColor(COLOR_3DLIGHT)));
    EXPECT_EQ(Shown(hwnd, 299, 150), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
    // The title is drawn in the caption text colour somewhere after the icon.
    bool titleDrawn = false;
    // The search starts at x=24, past the frame and the 16-pixel icon, and stops at the first
    // caption-text pixel; it proves that some title ink exists, not where each letter lies.
    for (int x = 24; x < 80 && !titleDrawn; ++x)
        for (int y = 6; y < 20 && !titleDrawn; ++y)
            titleDrawn = Shown(hwnd, x, y) == Rgb(GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_TRUE(titleDrawn);

    // Creating and activating a second window deactivates the first, whose caption must then be
    // repainted in the inactive colour.
    const HWND other = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 700, 300}, RED);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(Shown(hwnd, 4, 10), Rgb(GetSysColor(COLOR_INACTIVECAPTION)));
}

// Letters of a caption stand apart: the caption band, read column by column, shows one run of
// text-coloured columns per letter, narrow neighbours like "id" and "ld" included.
// A caption button whose command the window does not offer keeps its place but shows a greyed
// glyph: no pixel of it in the button text's ink.
TEST_F(PaintTest, ACaptionButtonTheWindowDoesNotOfferLooksDisabled)
{
    struct Case {
        DWORD style;
        UINT classStyle;
        bool minOffered, maxOffered, closeOffered;
    };
    const Case cases[] = {
        {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, true, false, true},
        {WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 0, false, true, true},
        {WS_OVERLAPPEDWINDOW, 0, true, true, true},
        {WS_OVERLAPPEDWINDOW, CS_NOCLOSE, true, true, false},
    };
    for (const Case& test : cases) {
        // Tags any failure below with the case's window style and class style in hex.
        SCOPED_TRACE(testing::Message() << std::hex << test.style << " " << test.classStyle);
        const HWND hwnd = Top(test.style | WS_VISIBLE, {100, 100, 400, 300}, RED);
        // The class is the fixture's: its own style comes back after the case.
        const auto classStyle = static_cast<LONG_PTR>(GetClassLongPtrA(hwnd, GCL_STYLE));
        (void)SetClassLongPtrA(hwnd, GCL_STYLE, classStyle | static_cast<LONG_PTR>(test.classStyle));
        (void)RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        // Maps each hit-test code met in the scanned area to whether any of its pixels showed the
        // button-text colour; operator[] makes a code that is never met read false.
        std::map<LRESULT, bool> inked;
        // Scans caption rows 2..23 over columns 200..299, where the buttons lie. Each window point
        // becomes a screen point by adding the window's origin (100,100), so the pixel and the hit
        // code refer to the same place.
        for (int y = 2; y < 24; ++y)
            for (int x = 200; x < 300; ++x) {
                const LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, ScreenParam(100 + x, 100 + y));
                inked[hit] = inked[hit] || Shown(hwnd, x, y) == Rgb(GetSysColor(COLOR_BTNTEXT));
            }
        // An offered button draws its glyph in COLOR_BTNTEXT and a greyed one draws none of it, so
        // each flag must equal whether the command is offered; a button whose code never appears
        // also reads false.
        EXPECT_EQ(inked[HTMINBUTTON], test.minOffered);
        EXPECT_EQ(inked[HTMAXBUTTON], test.maxOffered);
        EXPECT_EQ(inked[HTCLOSE], test.closeOffered);
        (void)SetClassLongPtrA(hwnd, GCL_STYLE, classStyle);
        (void)DestroyWindow(hwnd);
    }
}

TEST_F(PaintTest, CaptionLettersDoNotRunTogether)
{
    // The title "Grid Folder" has ten letters without the space, which is the run count expected
    // below.
    const HWND hwnd = Top(WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 400, 200}, RED);
    ASSERT_TRUE(SetWindowTextA(hwnd, "Grid Folder"));
    Pump();
    ASSERT_EQ(GetActiveWindow(), hwnd);
    const std::uint32_t text = Rgb(GetSysColor(COLOR_CAPTIONTEXT));
    // Whether column x holds any caption-text pixel in caption rows 4..21.
    const auto inked = [&](int x) {
        for (int y = 4; y < 22; ++y)
            if (Shown(hwnd, x, y) == text)
                return true;
        return false;
    };
    // A run starts where an inked column follows an uninked one, so letters counts runs. Two
    // touching letters count as one run and a letter split by a blank column counts as two, so
    // exactly 10 means one run per letter.
    int letters = 0;
    bool previous = false;
    // From inside the frame (its light edge is white too) to well before the caption buttons.
    for (int x = 4; x < 200; ++x) {
        const bool now = inked(x);
        letters += now && !previous ? 1 : 0;
        previous = now;
    }
    EXPECT_EQ(letters, 10);
}

TEST_F(PaintTest, ACaptionWithoutAnIconOfItsOwnShowsTheProvidedOne)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    Pump();
    // The icon's square: 16 pixels from (6, 4), after the frame and a 2-pixel gap. The provided
    // icon is a small window: a white body inside a dark outline.
    int white = 0;
    int dark = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 6; x < 22; ++x) {
            // Counts are used rather than exact positions; 0xFFFFFF is white in Shown's 0xRRGGBB
            // form, and 0x2C3E5C is the outline colour the test looks for.
            white += Shown(hwnd, x, y) == 0xFFFFFFu;
            dark += Shown(hwnd, x, y) == 0x2C3E5Cu;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(dark, 20);
}

TEST_F(PaintTest, DraggingTheCaptionMovesTheWindowAndButtonsSendTheirCommands)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    Pump();
    const WindowId id = Id(hwnd);
    // Press in the caption at (150,10), move by (+20,+10) and then (+10,+10), and release: the
    // window must follow the total offset (30,20), from (100,100) to (130,120), keep its 300 width
    // and hold no capture afterwards.
    m_display->InjectMouseButton(id, POINT{150, 10}, MouseButton::Left, true);
    m_display->InjectMouseMove(id, POINT{170, 20}, ModLeftButton);
    m_display->InjectMouseMove(id, POINT{180, 30}, ModLeftButton);
    m_display->InjectMouseButton(id, POINT{180, 30}, MouseButton::Left, false);
    Pump();
    RECT rect{};
    (void)GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 130);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(GetCapture(), nullptr);

    // A double click on the caption maximises; the maximise button then restores.
    m_display->InjectClick(id, POINT{150, 10});
    m_display->InjectClick(id, POINT{150, 10});
    Pump();
    ASSERT_TRUE(IsZoomed(hwnd));
    RECT zoomed{};
    (void)GetWindowRect(hwnd, &zoomed);
    // The maximise button's centre, counted back from the zoomed window's right edge past the
    // 4-pixel frame, a 2-pixel gap, the 16-pixel close button and another 2-pixel gap, then 8
    // pixels into the maximise button. For a window 1280 wide this gives 1248. The y of 12 is 8
    // pixels into the caption, which starts below the 4-pixel frame.
    const int maxX = (zoomed.right - zoomed.left) - 4 - 2 - 16 - 2 - 8;
    m_display->InjectClick(id, POINT{maxX, 4 + 8});
    Pump();
    EXPECT_FALSE(IsZoomed(hwnd));

    // Pressed on close but released elsewhere: nothing; released on it: the window closes.
    (void)GetWindowRect(hwnd, &rect);
    // Close button centre: back past the frame and the gap, then 8 pixels into the button, using
    // the restored width.
    const POINT close{(rect.right - rect.left) - 4 - 2 - 8, 4 + 8};
    // Pressed on close, dragged off to (100,100) and released there: no command may follow, so the
    // window must still exist.
    m_display->InjectMouseButton(id, close, MouseButton::Left, true);
    m_display->InjectMouseMove(id, POINT{100, 100}, ModLeftButton);
    m_display->InjectMouseButton(id, POINT{100, 100}, MouseButton::Left, false);
    Pump();
    ASSERT_TRUE(IsWindow(hwnd));
    m_display->InjectClick(id, close);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    // The window is already destroyed, so the list is emptied to keep TearDown from destroying its
    // handle again.
    m_tops.clear();
}

// With no window manager to keep their icons (the headless screen has none), minimised windows
// stay on the screen as small caption bars along the bottom of the work area, left to right in the
// first free place; a click on a bar brings its window back where it was, at its size.
TEST_F(PaintTest, MinimisedWindowsWithoutAWindowManagerAreCaptionBarsAtTheBottomLeft)
{
    const HWND first = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    Pump();
    const HWND second = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {150, 120, 450, 320}, RED);
    Pump();
    // The bars are expected along the bottom of this work area, each one SM_CXMINIMIZED wide and
    // SM_CYMINIMIZED high.
    const RECT work = m_display->WorkArea();
    const int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
    const auto placeOf = [](HWND hwnd) {
        RECT rect{};
        (void)GetWindowRect(hwnd, &rect);
        return rect;
    };
    // Slot n starts at work.left + n*width on the bottom row; with a width of 160, slot 1 starts
    // 160 pixels right of the work area's left edge.
    const auto expectAt = [&](HWND hwnd, int slot) {
        const RECT rect = placeOf(hwnd);
        EXPECT_EQ(rect.left, work.left + slot * width);
        EXPECT_EQ(rect.top, work.bottom - height);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);
    };
    (void)SendMessageA(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    (void)ShowWindow(second, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(first));
    expectAt(first, 0);
    expectAt(second, 1);
    // The minimised window must stay visible to the display, as a bar drawn on the screen.
    ASSERT_TRUE(m_display->Window(Id(first))->visible);

    // The bar: the inactive caption's colour at its start, the provided icon and the title, dark
    // to read on the grey.
    const RECT bar = placeOf(second);
    // Reads screen pixels relative to the bar's top-left corner, masked to 0xRRGGBB.
    const auto shown = [&](int x, int y) { return m_display->ScreenPixel(bar.left + x, bar.top + y) & 0xFFFFFFu; };
    EXPECT_EQ(shown(3, 3), Rgb(GetSysColor(COLOR_INACTIVECAPTION)));
    int dark = 0;
    for (int y = 3; y < 20; ++y)
        for (int x = 5; x < 21; ++x)
            dark += shown(x, y) == 0x2C3E5Cu;
    EXPECT_GT(dark, 20);
    int text = 0;
    for (int x = 25; x < 60; ++x)
        for (int y = 6; y < 18; ++y)
            text += shown(x, y) == Rgb(GetSysColor(COLOR_BTNTEXT));
    EXPECT_GT(text, 10);
    // Saves the screen as a picture; the test only checks that the save succeeds.
    EXPECT_TRUE(m_display->SaveScreenPng(std::filesystem::path(MODEM_TEST_PICTURES) / "minimised-bars.png"));

    // A click restores; the place it leaves is the next minimised window's.
    m_display->InjectClick(Id(first), POINT{60, height / 2});
    Pump();
    EXPECT_FALSE(IsIconic(first));
    const RECT restored = placeOf(first);
    EXPECT_EQ(restored.left, 100);
    EXPECT_EQ(restored.top, 100);
    EXPECT_EQ(restored.right, 400);
    EXPECT_EQ(restored.bottom, 300);
    EXPECT_EQ(GetActiveWindow(), first);
    (void)ShowWindow(first, SW_MINIMIZE);
    // Minimised again, first must take slot 0, the place its restore freed, while second still
    // holds slot 1.
    expectAt(first, 0);
    (void)ShowWindow(second, SW_RESTORE);
    // Restoring second must give back its original 150..450 span.
    EXPECT_EQ(placeOf(second).left, 150);
    EXPECT_EQ(placeOf(second).right, 450);
}

// A minimised bar ends in a restore button and a close button, raised in the button face, that do
// what they show.
TEST_F(PaintTest, AMinimisedBarsButtonsRestoreAndClose)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    Pump();
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    Pump();
    RECT bar{};
    (void)GetWindowRect(hwnd, &bar);
    const int middle = (bar.top + bar.bottom) / 2;
    // The bar's points, from its left, where each button lies.
    const auto pointsOf = [&](LRESULT button) {
        std::vector<int> xs;
        for (int x = bar.left; x < bar.right; ++x)
            if (SendMessageA(hwnd, WM_NCHITTEST, 0, ScreenParam(x, middle)) == button)
                xs.push_back(x - bar.left);
        return xs;
    };
    // The restore button answers hit testing as HTMINBUTTON. Each button must cover at least 10
    // points of the bar's middle row, and the restore button must end before the close button
    // starts.
    const std::vector<int> restore = pointsOf(HTMINBUTTON), close = pointsOf(HTCLOSE);
    ASSERT_GE(restore.size(), 10u);
    ASSERT_GE(close.size(), 10u);
    EXPECT_LT(restore.back(), close.front());
    int face = 0;
    // For each button, the column 5 pixels left of its middle is sampled over the rows inside a
    // 5-pixel margin. More than 6 face-coloured pixels across both columns counts as raised in the
    // face colour.
    for (const int x : {restore[restore.size() / 2], close[close.size() / 2]})
        for (int y = 5; y < bar.bottom - bar.top - 5; ++y)
            face += (m_display->ScreenPixel(bar.left + x - 5, bar.top + y) & 0xFFFFFFu) ==
                    Rgb(GetSysColor(COLOR_3DFACE));
    EXPECT_GT(face, 6) << "buttons raised in the face colour";
    EXPECT_TRUE(m_display->SaveScreenPng(std::filesystem::path(MODEM_TEST_PICTURES) / "minimised-bar-buttons.png"));

    // Clicking the middle of the restore button, given in window coordinates, restores the window;
    // minimising it again sets up the close-button click, which must destroy it.
    m_display->InjectClick(Id(hwnd), POINT{restore[restore.size() / 2], middle - bar.top});
    Pump();
    EXPECT_FALSE(IsIconic(hwnd));
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(hwnd));
    m_display->InjectClick(Id(hwnd), POINT{close[close.size() / 2], middle - bar.top});
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    m_tops.clear();
}

TEST_F(PaintTest, SetTextRepaintsTheCaption)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    (void)SetWindowTextA(hwnd, "");
    Pump();
    // Counts caption-text pixels in the title area past the icon. With an empty title none may
    // show; once the text is set and the messages pumped, more than 20 must show.
    const auto titlePixels = [&] {
        int count = 0;
        for (int x = 24; x < 120; ++x)
            for (int y = 6; y < 20; ++y)
                count += Shown(hwnd, x, y) == Rgb(GetSysColor(COLOR_CAPTIONTEXT));
        return count;
    };
    EXPECT_EQ(titlePixels(), 0);
    (void)SetWindowTextA(hwnd, "Modem Manager");
    Pump();
    EXPECT_GT(titlePixels(), 20);
}

TEST_F(PaintTest, DefWindowProcSetsTheCursorByHitTest)
{
    const HWND hwnd = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300}, RED);
    const HCURSOR sizeWE = LoadCursorA(nullptr, IDC_SIZEWE);
    ASSERT_NE(sizeWE, nullptr);
    EXPECT_NE(sizeWE, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    (void)SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
    // DefWindowProc picks the cursor from the hit code in lParam's low word: HTLEFT gives the
    // east-west resize cursor, HTBOTTOMRIGHT the diagonal one and HTCAPTION the arrow.
    EXPECT_EQ(GetCursor(), sizeWE);
    (void)SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTBOTTOMRIGHT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENWSE));
    (void)SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // For HTCLIENT the class cursor is used, set here to the I-beam; it is cleared afterwards with
    // 0.
    const HCURSOR ibeam = LoadCursorA(nullptr, IDC_IBEAM);
    (void)SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(ibeam));
    (void)SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), ibeam);
    (void)SetClassLongPtrA(hwnd, GCLP_HCURSOR, 0);

    // Two 32x32 one-bit planes, 4 bytes per 32-pixel row, with the hotspot at (3,4).
    const BYTE andPlane[4 * 32] = {}, xorPlane[4 * 32] = {};
    const HCURSOR custom = CreateCursor(nullptr, 3, 4, 32, 32, andPlane, xorPlane);
    ASSERT_NE(custom, nullptr);
    // SetCursor returns the previous cursor, which is still the I-beam from the HTCLIENT send.
    // Clearing the cursor before DestroyCursor keeps the destroyed handle from staying current.
    EXPECT_EQ(SetCursor(custom), ibeam);
    EXPECT_EQ(GetCursor(), custom);
    (void)SetCursor(nullptr);
    EXPECT_TRUE(DestroyCursor(custom));
}

TEST_F(PaintTest, TheCaretBlinksByInvertingItsPixels)
{
    FakeClock clock;
    const HWND hwnd = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, RED);
    Pump();
    const auto pixel = [&] {
        const HDC dc = GetDC(hwnd);
        // Reads (11,12), inside the 2x14 caret placed at (10,10).
        const COLORREF color = GetPixel(dc, 11, 12);
        (void)ReleaseDC(hwnd, dc);
        return color;
    };
    // RED inverted: each channel of (200,0,0) XOR 255 gives (55,255,255).
    constexpr COLORREF INVERTED = RGB(55, 255, 255);
    ASSERT_TRUE(CreateCaret(hwnd, nullptr, 2, 14));
    ASSERT_TRUE(SetCaretPos(10, 10));
    EXPECT_EQ(pixel(), RED) << "a new caret is hidden";
    ASSERT_TRUE(ShowCaret(hwnd));
    EXPECT_EQ(pixel(), INVERTED);
    clock.Advance(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(pixel(), RED);
    clock.Advance(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(pixel(), INVERTED);
    // The presented picture matches the DC's pixel, so the inversion reaches the screen too.
    EXPECT_EQ(Shown(hwnd, 11, 12), Rgb(INVERTED));
    // Painting over the caret neither leaves it behind nor inverts fresh pixels.
    ASSERT_TRUE(InvalidateRect(hwnd, nullptr, TRUE));
    Pump();
    EXPECT_EQ(pixel(), INVERTED);
    // Hiding undoes the inversion, and a later blink interval must not bring it back. The caret
    // keeps its position while hidden, and GetCaretPos fails once the caret is destroyed.
    ASSERT_TRUE(HideCaret(hwnd));
    clock.Advance(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(pixel(), RED);
    POINT pos{};
    ASSERT_TRUE(GetCaretPos(&pos));
    EXPECT_EQ(pos.x, 10);
    ASSERT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&pos));
}

TEST_F(PaintTest, WorkAreaMonitorAndNonClientMetrics)
{
    // The screen is 1280x1024 with a work area that ends at 990. SPI_GETWORKAREA and the monitor's
    // rcWork must report 990 and rcMonitor 1024, and a point far off the screen finds no monitor
    // with MONITOR_DEFAULTTONULL.
    m_display->SetScreenRect(RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 990});
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 990);
    const HWND hwnd = Top(WS_POPUP, {10, 10, 50, 50}, RED);
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcMonitor.bottom, 1024);
    EXPECT_EQ(info.rcWork.bottom, 990);
    EXPECT_EQ(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
    // cbSize is set before the query; the caption font must be bold and iScrollWidth must equal
    // SM_CXVSCROLL.
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(metrics.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
}

} // namespace
