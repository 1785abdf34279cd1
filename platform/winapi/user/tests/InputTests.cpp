/*
 * Tests focus, activation, capture, double clicks, key routing, mouse-leave tracking and close
 * requests, all driven through the headless display's injected events. The fixture creates a
 * visible top-level m_main holding m_edit, a child of the double-click class, pumps once and
 * clears the message log, so each test sees only its own messages. Injected positions are relative
 * to the top-level window, which is why InTopLevel converts client points and Id always names the
 * root. Pump removes, translates and dispatches every queued message, so the log is complete when
 * it returns. TearDown releases any capture and destroys the windows in m_windows.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Threads.h"
#include "tests/support/windows/MessageLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_display = &SelectHeadlessDisplay();
        RegisterLoggedClass();
        m_main = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
        // The double-click class lets m_edit receive WM_LBUTTONDBLCLK; the plain child in the
        // double-click test lacks it.
        m_edit = CreateWindowExA(0, LOGGED_DBLCLK_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, m_main, nullptr,
                                 nullptr, nullptr);
        Pump();
        MessageLog::Instance().Clear();
    }

    void TearDown() override
    {
        (void)ReleaseCapture();
        // Only windows made by Top are listed; m_edit goes with m_main.
        for (HWND hwnd : m_windows)
            (void)DestroyWindow(hwnd);
        Pump();
    }

    HWND Top(DWORD style, RECT rect, DWORD exStyle = 0, const char* className = LOGGED_CLASS)
    {
        const HWND hwnd = CreateWindowExA(exStyle, className, "", style, rect.left, rect.top, rect.right - rect.left,
                                          rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
        // Recorded so TearDown destroys it.
        m_windows.push_back(hwnd);
        return hwnd;
    }

    static void Pump()
    {
        MSG msg;
        // TranslateMessage is what turns injected key-downs into WM_CHAR.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    }

    // A point inside a window's client area, relative to its top-level window (as the display
    // reports pointer positions).
    static POINT InTopLevel(HWND hwnd, POINT client)
    {
        (void)ClientToScreen(hwnd, &client);
        RECT top{};
        (void)GetWindowRect(GetAncestor(hwnd, GA_ROOT), &top);
        // Subtracts the window rectangle's origin, not the client origin, so the point counts the
        // frame and caption too.
        return POINT{client.x - top.left, client.y - top.top};
    }

    // The display knows only top-level windows, so a child maps to its root.
    static WindowId Id(HWND hwnd) { return reinterpret_cast<WindowId>(GetAncestor(hwnd, GA_ROOT)); }

    void Click(HWND hwnd, POINT client)
    {
        // Pumps at once, so the click's messages are logged on return.
        m_display->InjectClick(Id(hwnd), InTopLevel(hwnd, client));
        Pump();
    }

    static std::vector<std::string> Log(HWND hwnd = nullptr) { return MessageLog::Instance().Names(hwnd); }

    HeadlessDisplay* m_display = nullptr;
    std::vector<HWND> m_windows;
    HWND m_main = nullptr;
    HWND m_edit = nullptr;
};

TEST_F(InputTest, FocusMovesWithKillFocusBeforeSetFocus)
{
    // m_main took the focus when SetUp created it visible.
    ASSERT_EQ(GetFocus(), m_main);
    // SetFocus returns the window that had the focus.
    EXPECT_EQ(SetFocus(m_edit), m_main);
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{m_main, "main"}, {m_edit, "edit"}}), "WM_KILLFOCUS@main",
                    "WM_SETFOCUS@edit");
    // WM_KILLFOCUS carries the window gaining the focus in wParam.
    EXPECT_EQ(MessageLog::Instance().Entries()[0].wParam, reinterpret_cast<WPARAM>(m_edit));
    EXPECT_EQ(GetFocus(), m_edit);
    MessageLog::Instance().Clear();
    EXPECT_EQ(SetFocus(m_edit), m_edit);
    EXPECT_TRUE(Log().empty()) << "focusing the focus again sends nothing";
    (void)EnableWindow(m_edit, FALSE);
    // Disabling the focused window cancels its modes, takes its focus and only then tells it; no
    // window keeps the focus.
    EXPECT_SEQUENCE(Log(m_edit), "WM_CANCELMODE", "WM_KILLFOCUS", "WM_ENABLE");
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, ActivatingAnotherWindowDeactivatesTheFirstInWin32Order)
{
    // Shown without activation and sent to the bottom, so activating it must first raise it.
    const HWND other = Top(WS_OVERLAPPEDWINDOW, {500, 100, 700, 300});
    (void)ShowWindow(other, SW_SHOWNOACTIVATE);
    (void)SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MessageLog::Instance().Clear();
    // Activation brings the window to the top first.
    EXPECT_EQ(SetActiveWindow(other), m_main);
    // The old window is deactivated first, then the new one is raised and activated, then the
    // focus moves.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{m_main, "main"}, {other, "other"}}), "WM_NCACTIVATE@main",
                    "WM_ACTIVATE@main", "WM_WINDOWPOSCHANGING@other", "WM_WINDOWPOSCHANGED@other",
                    "WM_NCACTIVATE@other", "WM_ACTIVATE@other", "WM_KILLFOCUS@main", "WM_SETFOCUS@other");
    EXPECT_EQ(GetActiveWindow(), other);
    // The display is told of the new active window too.
    EXPECT_EQ(m_display->ActiveWindow(), reinterpret_cast<WindowId>(other));
    EXPECT_EQ(GetTopWindow(nullptr), other);
}

TEST_F(InputTest, CbtHookCanRefuseActivation)
{
    const HWND other = Top(WS_OVERLAPPEDWINDOW, {500, 100, 700, 300});
    (void)ShowWindow(other, SW_SHOWNOACTIVATE);
    // Static because a lambda used as a hook procedure cannot capture.
    static HWND refused = nullptr;
    refused = other;
    const HHOOK hook = SetWindowsHookExA(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // A nonzero return from HCBT_ACTIVATE stops the activation.
            if (code == HCBT_ACTIVATE && reinterpret_cast<HWND>(wParam) == refused)
                return 1;
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    (void)SetActiveWindow(other);
    EXPECT_EQ(GetActiveWindow(), m_main);
    (void)UnhookWindowsHookEx(hook);
    (void)SetActiveWindow(other);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(InputTest, AClickActivatesButAnMaNoActivatePopupNeverStealsActivation)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        MessageLog::Instance().Add(hwnd, message, wParam, lParam);
        // Answering MA_NOACTIVATE keeps activation away while still letting the button messages
        // through.
        return message == WM_MOUSEACTIVATE ? MA_NOACTIVATE : DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "DropDown";
    (void)RegisterClassA(&wc);
    const HWND popup = Top(WS_POPUP | WS_BORDER, {150, 320, 250, 400}, WS_EX_TOOLWINDOW, "DropDown");
    (void)SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    (void)SetFocus(m_edit);
    Pump();
    MessageLog::Instance().Clear();
    Click(popup, POINT{5, 5});
    // WM_MOUSEACTIVATE comes between the move and the press.
    EXPECT_SEQUENCE(Log(popup), "WM_MOUSEMOVE", "WM_MOUSEACTIVATE", "WM_LBUTTONDOWN", "WM_LBUTTONUP");
    EXPECT_EQ(GetActiveWindow(), m_main);
    EXPECT_EQ(GetFocus(), m_edit);

    // A new visible top-level window takes the activation as it is created.
    const HWND other = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 700, 300});
    ASSERT_EQ(GetActiveWindow(), other);
    MessageLog::Instance().Clear();
    Click(m_edit, POINT{3, 3});
    EXPECT_EQ(GetActiveWindow(), m_main);
    const auto& entries = MessageLog::Instance().Entries();
    const auto activate = std::find_if(entries.begin(), entries.end(), [&](const LoggedMessage& entry) {
        return entry.hwnd == m_main && entry.message == WM_ACTIVATE;
    });
    ASSERT_NE(activate, entries.end());
    // Activation by a click reports WA_CLICKACTIVE in the low word.
    EXPECT_EQ(LOWORD(activate->wParam), WA_CLICKACTIVE);
}

TEST_F(InputTest, CaptureTakesTheMouseAndItsLossIsAnnounced)
{
    EXPECT_EQ(SetCapture(m_edit), nullptr);
    EXPECT_EQ(GetCapture(), m_edit);
    MessageLog::Instance().Clear();
    // Far outside the edit, over the frame: still the edit's, in its client coordinates.
    m_display->InjectMouseMove(Id(m_main), POINT{250, 150});
    Pump();
    ASSERT_EQ(Log(m_edit), (std::vector<std::string>{"WM_MOUSEMOVE"}));
    const LPARAM where = MessageLog::Instance().Entries().back().lParam;
    // Top-level relative point plus the window origin gives the screen point, then the edit's
    // client point, which here lies outside the edit's size.
    POINT expected{250, 150};
    RECT top{};
    (void)GetWindowRect(m_main, &top);
    expected.x += top.left;
    expected.y += top.top;
    (void)ScreenToClient(m_edit, &expected);
    EXPECT_EQ(GET_X_LPARAM(where), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(where), expected.y);

    MessageLog::Instance().Clear();
    // The window losing the capture gets WM_CAPTURECHANGED with the new holder in lParam.
    EXPECT_EQ(SetCapture(m_main), m_edit);
    EXPECT_SEQUENCE(Log(m_edit), "WM_CAPTURECHANGED");
    EXPECT_EQ(MessageLog::Instance().Entries()[0].lParam, reinterpret_cast<LPARAM>(m_main));
    MessageLog::Instance().Clear();
    (void)SendMessageA(m_main, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the default cancel mode releases the capture";
    EXPECT_SEQUENCE(Log(m_main), "WM_CANCELMODE", "WM_CAPTURECHANGED");
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance)
{
    // Makes message times controllable through Advance.
    FakeClock clock;
    const HWND plain = CreateWindowExA(0, LOGGED_CLASS, "", WS_CHILD | WS_VISIBLE, 150, 10, 100, 50, m_main, nullptr,
                                       nullptr, nullptr);
    struct Case {
        HWND hwnd;
        DWORD pause;
        POINT second;
        const char* expected;
    };
    // One real double click, then a pause over the limit, a second press SM_CXDOUBLECLK away, and
    // a window without the class style.
    const Case cases[] = {
        {m_edit, 100, {5, 5}, "WM_LBUTTONDBLCLK"},
        {m_edit, GetDoubleClickTime() + 1, {5, 5}, "WM_LBUTTONDOWN"},
        {m_edit, 100, {5 + GetSystemMetrics(SM_CXDOUBLECLK), 5}, "WM_LBUTTONDOWN"},
        {plain, 100, {5, 5}, "WM_LBUTTONDOWN"},
    };
    for (const Case& test : cases) {
        // Ten seconds separate each case from the last, so its first click cannot pair with an
        // earlier one.
        clock.Advance(10'000);
        Click(test.hwnd, POINT{5, 5});
        clock.Advance(test.pause);
        MessageLog::Instance().Clear();
        // Only the second press is checked, through the last message it logs.
        m_display->InjectMouseButton(Id(test.hwnd), InTopLevel(test.hwnd, test.second), MouseButton::Left, true);
        Pump();
        const auto names = Log(test.hwnd);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), test.expected) << Describe(names);
        // Releases the button so the next case starts with it up.
        m_display->InjectMouseButton(Id(test.hwnd), InTopLevel(test.hwnd, test.second), MouseButton::Left, false);
        Pump();
    }
}

TEST_F(InputTest, KeysGoToTheFocusAndTranslateIntoCharacters)
{
    (void)SetFocus(m_edit);
    MessageLog::Instance().Clear();
    // The text "q" makes the press yield WM_KEYDOWN, WM_CHAR and WM_KEYUP.
    m_display->InjectKeyPress(Id(m_main), 'Q', "q");
    m_display->InjectKey(Id(m_main), VK_SHIFT, true);
    Pump();
    EXPECT_SEQUENCE(Log(), "WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_KEYDOWN");
    EXPECT_EQ(MessageLog::Instance().Entries()[1].hwnd, m_edit);
    EXPECT_EQ(MessageLog::Instance().Entries()[1].wParam, static_cast<WPARAM>('q'));
    // The high bit of GetKeyState marks a key held down.
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    m_display->InjectKey(Id(m_main), VK_SHIFT, false);
    Pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

    MessageLog::Instance().Clear();
    m_display->InjectWheel(Id(m_main), POINT{250, 150}, -120);
    Pump();
    // The wheel goes to the focused edit first and then reaches m_main, its parent.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{m_main, "main"}, {m_edit, "edit"}}), "WM_MOUSEWHEEL@edit",
                    "WM_MOUSEWHEEL@main");
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(MessageLog::Instance().Entries()[0].wParam), -120);
}

// Keys typed in one burst after a key that moves the focus reach the window focused by then, as
// they would had the user typed more slowly: a key goes where the focus is when the thread takes
// it from its queue, not where it was when the key was pressed. A window disabled meanwhile gets
// none of the keys still queued.
TEST_F(InputTest, KeysTypedInABurstGoWhereTheFocusIsWhenTheyAreTaken)
{
    // Static because the + lambda becomes a plain function pointer and cannot capture.
    static WNDPROC s_logged = nullptr;
    static HWND s_edit = nullptr;
    s_edit = m_edit;
    const auto tabFocusesTheEdit = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The logged procedure runs first, so each message is logged before the focus moves.
        const LRESULT result = CallWindowProcA(s_logged, hwnd, message, wParam, lParam);
        if (message == WM_KEYDOWN && wParam == VK_TAB)
            (void)SetFocus(s_edit);
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
            (void)EnableWindow(hwnd, FALSE);
        return result;
    };
    s_logged = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tabFocusesTheEdit)));
    ASSERT_EQ(GetFocus(), m_main);
    // Both presses are queued before any is taken.
    m_display->InjectKeyPress(Id(m_main), VK_TAB);
    m_display->InjectKeyPress(Id(m_main), 'Q', "q");
    Pump();
    // Tab's press moves the focus, so its release and all of Q go to the edit.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{m_main, "main"}, {m_edit, "edit"}}), "WM_KEYDOWN@main",
                    "WM_KILLFOCUS@main", "WM_SETFOCUS@edit", "WM_KEYUP@edit", "WM_KEYDOWN@edit", "WM_CHAR@edit",
                    "WM_KEYUP@edit");

    (void)SetFocus(m_main);
    MessageLog::Instance().Clear();
    m_display->InjectKeyPress(Id(m_main), VK_ESCAPE);
    m_display->InjectKeyPress(Id(m_main), 'Q', "q");
    Pump();
    // Escape disables m_main, so the queued Q reaches no window.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{m_main, "main"}, {m_edit, "edit"}}), "WM_KEYDOWN@main",
                    "WM_CANCELMODE@main", "WM_KILLFOCUS@main", "WM_ENABLE@main");
    (void)EnableWindow(m_main, TRUE);
}

TEST_F(InputTest, AClickInTheBurstOfTheLastReleaseGoesWhereThePointerIsWhenItIsTaken)
{
    // The edit holds the capture from its press to its release, as a button does.
    static WNDPROC s_logged = nullptr;
    const auto capturesWhilePressed = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const LRESULT result = CallWindowProcA(s_logged, hwnd, message, wParam, lParam);
        // Holds the capture from press to release, as a button does.
        if (message == WM_LBUTTONDOWN)
            (void)SetCapture(hwnd);
        if (message == WM_LBUTTONUP)
            (void)ReleaseCapture();
        return result;
    };
    s_logged = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(capturesWhilePressed)));
    const POINT inEdit = InTopLevel(m_edit, POINT{5, 5});
    m_display->InjectMouseButton(Id(m_edit), inEdit, MouseButton::Left, true);
    Pump();
    ASSERT_EQ(GetCapture(), m_edit);
    // The release and the next click, elsewhere, come in one burst.
    m_display->InjectMouseButton(Id(m_edit), inEdit, MouseButton::Left, false);
    // The release and a click on m_main are queued together, while the edit still holds the
    // capture.
    m_display->InjectClick(Id(m_main), InTopLevel(m_main, POINT{250, 150}));
    Pump();
    const auto buttons = [](const std::vector<std::string>& log) {
        std::vector<std::string> kept;
        std::copy_if(log.begin(), log.end(), std::back_inserter(kept),
                     [](const std::string& name) { return name.find("BUTTON") != std::string::npos; });
        return kept;
    };
    // Each window gets exactly one press and release: the click goes where the pointer is when it
    // is taken.
    EXPECT_EQ(buttons(Log(m_edit)), (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
    EXPECT_EQ(buttons(Log(m_main)), (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
}

TEST_F(InputTest, TrackMouseEventReportsTheLeaveOnce)
{
    m_display->InjectMouseMove(Id(m_main), InTopLevel(m_edit, POINT{5, 5}));
    Pump();
    // Asks for one WM_MOUSELEAVE when the pointer leaves m_edit.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_edit, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    MessageLog::Instance().Clear();
    m_display->InjectMouseMove(Id(m_main), InTopLevel(m_edit, POINT{6, 6}));
    // Two moves outside the edit still give a single WM_MOUSELEAVE.
    m_display->InjectMouseMove(Id(m_main), POINT{250, 150});
    m_display->InjectMouseMove(Id(m_main), POINT{251, 150});
    Pump();
    EXPECT_SEQUENCE(Log(m_edit), "WM_MOUSEMOVE", "WM_MOUSELEAVE");
}

TEST_F(InputTest, TheCloseButtonOfTheDisplayRoutesThroughWmClose)
{
    DisplayEvent close;
    close.kind = DisplayEvent::Kind::CloseRequest;
    close.window = Id(m_main);
    // The display's close request arrives as WM_SYSCOMMAND, and the default handling closes and
    // destroys the window.
    m_display->InjectEvent(close);
    Pump();
    EXPECT_SEQUENCE(Log(m_main), "WM_SYSCOMMAND", "WM_CLOSE", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
                    "WM_NCACTIVATE", "WM_ACTIVATE", "WM_ACTIVATEAPP", "WM_KILLFOCUS", "WM_DESTROY", "WM_NCDESTROY");
    EXPECT_FALSE(IsWindow(m_main));
}

} // namespace
