/*
 * Implements the PaintTest fixture: a window class whose procedure logs every message and fills
 * the client area with a colour kept in GWLP_USERDATA, plus helpers that create windows, pump
 * messages and read presented pixels. SetUp selects the headless display and registers the class.
 * Top records each top-level window in m_tops so TearDown can destroy them and pump, while windows
 * made by Child are not recorded and go with their parent.
 */
#include "PaintFixture.h"

namespace {

// Logs each message on entry, before handling it, so a message sent during handling appears after
// the one that caused it. The colour is read again on each call, so a colour set after creation
// takes effect at the next paint.
LRESULT PaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog::Instance().Add(hwnd, message, wParam, lParam);
    const auto color = static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const auto fill = [&](HDC dc) {
        RECT client{};
        (void)GetClientRect(hwnd, &client);
        const HBRUSH brush = CreateSolidBrush(color);
        (void)FillRect(dc, &client, brush);
        (void)DeleteObject(brush);
    };
    // WM_PAINT fills through BeginPaint, which validates the update region; WM_PRINTCLIENT fills
    // the DC passed in wParam, so WM_PRINT captures the same colour. All other messages go to
    // DefWindowProcA.
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        fill(BeginPaint(hwnd, &ps));
        (void)EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {
        fill(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void PaintTest::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    RegisterLoggedClass();
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintedProc;
    // COLOR_WINDOW + 1 is the Win32 form for using a system colour as the class brush, so default
    // erasing paints the window colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = PAINTED_CLASS;
    (void)RegisterClassA(&wc);
    // The log is cleared last, so entries from earlier tests or from registration do not reach
    // this test.
    MessageLog::Instance().Clear();
}

void PaintTest::TearDown()
{
    for (HWND hwnd : m_tops)
        (void)DestroyWindow(hwnd);
    // Dispatches whatever destroying the windows left queued.
    Pump();
}

HWND PaintTest::Top(DWORD style, RECT rect, COLORREF color, DWORD exStyle)
{
    const HWND hwnd = CreateWindowExA(exStyle, PAINTED_CLASS, "Painted", style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                                      nullptr);
    (void)SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    // Recorded for TearDown; a test that destroys its windows itself must clear m_tops.
    m_tops.push_back(hwnd);
    return hwnd;
}

HWND PaintTest::Child(HWND parent, DWORD style, RECT rect, COLORREF color)
{
    const HWND hwnd = CreateWindowExA(0, PAINTED_CLASS, "", WS_CHILD | style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr,
                                      nullptr);
    (void)SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    return hwnd;
}

void PaintTest::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        (void)TranslateMessage(&msg);
        (void)DispatchMessageA(&msg);
    }
}

std::uint32_t PaintTest::Shown(HWND top, int x, int y) const
{
    // Reads from the root window's presented picture and keeps only the low 24 bits, so the result
    // compares directly with Rgb.
    return m_display->WindowPixel(Id(top), x, y).value_or(0xDEADBEEF) & 0xFFFFFF;
}

std::uint32_t PaintTest::Rgb(COLORREF color)
{
    // Rearranges COLORREF's 0x00BBGGRR layout into 0xRRGGBB: RGB(200,0,0) is 0x0000C8 and becomes
    // 0xC80000.
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}
