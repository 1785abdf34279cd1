/*
 * Checks that an exception thrown by a window procedure or a timer callback is caught where the
 * message is dispatched, handed to the handler installed with SetWindowProcExceptionHandler, and
 * answered with zero, while the thread's message loop keeps running. SetUp selects the headless
 * display and registers a class whose procedure throws on WM_USER and WM_TIMER. It then creates
 * one window, empties the shared report list and installs a handler that records each exception's
 * window and text. The tests cover sends from another thread, sends and posts within the thread,
 * timers and a handler that throws itself.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/WindowProcExceptions.h"
#include "tests/support/windows/ForeignSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* ThrowingClass = "ThrowsOnUserAndTimer";

LRESULT ThrowingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only these two messages throw; all others go to DefWindowProcA, so creating and destroying
    // the window in SetUp and TearDown is unaffected.
    if (message == WM_USER || message == WM_TIMER)
        throw std::runtime_error("thrown by the procedure");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void ThrowingTimerProc(HWND, UINT, UINT_PTR, DWORD) { throw std::runtime_error("thrown by the timer callback"); }

// An exception as the window system's handler received it.
struct Report {
    HWND window;
    std::string text;
    bool operator==(const Report&) const = default;
};

// A function-local static, because the handler lambda captures nothing and must still reach it; it
// is shared by every test and emptied in SetUp.
std::vector<Report>& Reports()
{
    static std::vector<Report> reports;
    return reports;
}

class ProcedureBarrierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &ThrowingProc;
        windowClass.lpszClassName = ThrowingClass;
        (void)RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, ThrowingClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        Reports().clear();
        SetWindowProcExceptionHandler([](HWND window) {
            try {
                // The bare rethrow recovers the exception being handled, so this lambda only works
                // when called while an exception is active; only std::exception types are
                // recorded.
                throw;
            } catch (const std::exception& error) {
                Reports().push_back({window, error.what()});
            }
        });
    }

    void TearDown() override
    {
        // Uninstalled here so that a handler set by one test, such as the throwing one below, does
        // not carry over into the next.
        SetWindowProcExceptionHandler(nullptr);
        (void)DestroyWindow(m_window);
    }

    // What has arrived, dispatched without waiting.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            (void)DispatchMessageA(&msg);
    }

    HWND m_window = nullptr;
};

TEST_F(ProcedureBarrierTest, ASendFromAnotherThreadIsAnsweredWithZeroAndTheLoopGoesOn)
{
    const ForeignSend send(m_window, WM_USER);
    ASSERT_TRUE(send.AwaitAnswer());
    EXPECT_EQ(send.Result(), 0);
    EXPECT_EQ(Reports(), (std::vector<Report>{{m_window, "thrown by the procedure"}}));

    // A second send shows the target thread still answers after an exception was caught on it: the
    // count grows to 2.
    const ForeignSend again(m_window, WM_USER);
    ASSERT_TRUE(again.AwaitAnswer());
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(ProcedureBarrierTest, WithinTheThreadASendAndAPostedMessageAreAnsweredWithZero)
{
    // The send reaches the procedure directly, the two posts reach it through Pump, so three
    // identical reports are expected.
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 0);
    ASSERT_TRUE(PostMessageA(m_window, WM_USER, 0, 0));
    ASSERT_TRUE(PostMessageA(m_window, WM_USER, 0, 0));
    Pump();
    EXPECT_EQ(Reports(), (std::vector<Report>(3, Report{m_window, "thrown by the procedure"})));
}

TEST_F(ProcedureBarrierTest, TimersThatThrowKeepTicking)
{
    // FakeClock drives the timers: each of the two 10 ms advances followed by a Pump fires both 10
    // ms timers once, giving two reports apiece.
    FakeClock clock;
    ASSERT_NE(SetTimer(m_window, 1, 10, nullptr), 0u);
    const UINT_PTR callbackTimer = SetTimer(nullptr, 0, 10, &ThrowingTimerProc);
    ASSERT_NE(callbackTimer, 0u);
    for (int tick = 0; tick < 2; ++tick) {
        clock.Advance(10);
        Pump();
    }
    (void)KillTimer(m_window, 1);
    (void)KillTimer(nullptr, callbackTimer);
    const Report byWindow{m_window, "thrown by the procedure"};
    // The callback timer has no window, so its report carries nullptr.
    const Report byCallback{nullptr, "thrown by the timer callback"};
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), byWindow), 2);
    EXPECT_EQ(std::count(Reports().begin(), Reports().end(), byCallback), 2);
}

TEST_F(ProcedureBarrierTest, AnExceptionFromTheHandlerItselfStaysInside)
{
    // Replaces the recording handler; the handler's own exception must not escape SendMessageA,
    // which still returns zero.
    SetWindowProcExceptionHandler([](HWND) { throw std::logic_error("thrown by the handler"); });
    EXPECT_EQ(SendMessageA(m_window, WM_USER, 0, 0), 0);
}

} // namespace
