/*
 * Tests the thread message queue on the headless display: posting order and where WM_QUIT comes,
 * PeekMessage filters, failures on destroyed windows and ended threads, blocking sends across
 * threads, nested pumping, MsgWaitForMultipleObjects, the message loop hook and TranslateMessage.
 * QueueTest's SetUp registers the logged class, clears MessageLog, creates a popup window and
 * drains what creation posted. TearDown destroys the window and drains again. Tests that need
 * per-window behaviour replace the window procedure with captureless lambdas, which is why the
 * state they touch is held in statics. A parameterized test races deliveries from a second thread
 * against the receiver's entry into its wait.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/MessageLoopHook.h"
#include "tests/support/RowNames.h"
#include "tests/support/windows/MessageLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        RegisterLoggedClass();
        MessageLog::Instance().Clear();
        m_window =
            CreateWindowExA(0, LOGGED_CLASS, "queue", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        Drain();
    }

    void TearDown() override
    {
        (void)DestroyWindow(m_window);
        Drain();
    }

    // Removes without dispatching, so no procedure runs; it stops once it has taken a WM_QUIT.
    static void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_QUIT)
                break;
    }

    // Removes and collects the ids of every message matching the filter, without dispatching;
    // first and last both zero mean no range limit.
    std::vector<UINT> PeekAll(HWND filter = nullptr, UINT first = 0, UINT last = 0)
    {
        std::vector<UINT> messages;
        MSG msg;
        while (PeekMessageA(&msg, filter, first, last, PM_REMOVE))
            messages.push_back(msg.message);
        return messages;
    }

    HWND m_window = nullptr;
};

TEST_F(QueueTest, PostedMessagesComeInPostingOrderAndWmQuitOnlyWhenNothingElseIsPosted)
{
    // Posted first yet expected last: GetMessageA returns false on WM_QUIT, ending the loop with
    // msg holding it and its wParam the exit code 7.
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageA(m_window, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0));
    ASSERT_TRUE(PostMessageA(m_window, WM_USER + 3, 0, 0));
    MSG msg;
    std::vector<UINT> order;
    while (GetMessageA(&msg, nullptr, 0, 0))
        order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(QueueTest, PeekFiltersByWindowAndRangeAndNoRemoveLeavesTheMessage)
{
    const HWND other = CreateWindowExA(0, LOGGED_CLASS, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    const HWND child = CreateWindowExA(0, LOGGED_CLASS, "", WS_CHILD, 0, 0, 5, 5, m_window, nullptr, nullptr, nullptr);
    (void)PostMessageA(other, WM_USER + 1, 0, 0);
    (void)PostMessageA(m_window, WM_USER + 2, 0, 0);
    (void)PostMessageA(child, WM_USER + 3, 0, 0);
    (void)PostThreadMessageA(GetCurrentThreadId(), WM_USER + 4, 0, 0);
    (void)PostMessageA(m_window, WM_KEYDOWN, 0, 0);

    MSG msg;
    // PM_NOREMOVE leaves WM_USER + 2 in place, so the PeekAll below sees it again.
    ASSERT_TRUE(PeekMessageA(&msg, m_window, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    // A window filter takes the window's children's messages too, never thread messages.
    EXPECT_EQ(PeekAll(m_window, WM_USER, WM_USER + 10), (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
    // A handle of -1 selects only messages posted to the thread itself, which have no window.
    EXPECT_EQ(PeekAll(reinterpret_cast<HWND>(-1)), (std::vector<UINT>{WM_USER + 4}));
    EXPECT_EQ(PeekAll(nullptr, WM_KEYFIRST, WM_KEYLAST), (std::vector<UINT>{WM_KEYDOWN}));
    // What is left after the three filtered passes is the message for the other top-level window.
    EXPECT_EQ(PeekAll(), (std::vector<UINT>{WM_USER + 1}));
    (void)DestroyWindow(other);
}

TEST_F(QueueTest, PeekingWmQuitWithoutRemovingKeepsIt)
{
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    // Removing WM_QUIT consumed it; the queue is now empty.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PostsToGoneWindowsAndThreadsFailWithTheWin32Error)
{
    const HWND gone = CreateWindowExA(0, LOGGED_CLASS, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // An arbitrary handle value that was never returned by CreateWindowExA is refused too.
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x12345678), WM_USER, 0, 0));

    DWORD endedThread = 0;
    // The thread peeks once so that it has a queue, then ends before the post, leaving its id
    // invalid.
    std::thread([&] {
        endedThread = GetCurrentThreadId();
        MSG msg;
        (void)PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }).join();
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageA(endedThread, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    // A send to a destroyed window returns zero instead of failing in another way.
    EXPECT_EQ(SendMessageA(gone, WM_USER, 0, 0), 0);
    EXPECT_FALSE(IsWindow(gone));
    RECT rect{};
    EXPECT_FALSE(GetWindowRect(gone, &rect));
    EXPECT_FALSE(SetWindowPos(gone, nullptr, 0, 0, 1, 1, 0));
}

TEST_F(QueueTest, CrossThreadSendBlocksAndTheSenderAnswersSendsBackToIt)
{
    // The worker sends to our window; our window's handler sends back to the worker's window
    // while the worker waits. Both must be answered.
    static HWND workerWindow = nullptr;
    static HWND mainWindow = nullptr;
    mainWindow = m_window;
    std::atomic<bool> workerReady{false};
    LRESULT workerResult = 0;
    const auto mainProc = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER + 10)
            return SendMessageA(workerWindow, WM_USER + 11, wParam, 0) + 1;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    (void)SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mainProc));

    std::thread worker([&] {
        const auto workerProc = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_USER + 11)
                return static_cast<LRESULT>(wParam * 10);
            return DefWindowProcA(hwnd, message, wParam, lParam);
        };
        workerWindow = CreateWindowExA(0, LOGGED_CLASS, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        (void)SetWindowLongPtrA(workerWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(workerProc));
        workerReady = true;
        workerResult = SendMessageA(mainWindow, WM_USER + 10, 4, 0);
        (void)DestroyWindow(workerWindow);
    });
    MSG msg;
    // The worker sets workerReady before it sends, so the pump below starts once the worker's
    // window exists.
    while (!workerReady)
        std::this_thread::yield();
    // Pump until the worker has its answer; its send arrives while we wait.
    while (worker.joinable()) {
        (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        (void)PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        // Nonzero only after the worker's send has returned; the sent message itself is handled
        // inside PeekMessageA.
        if (workerResult)
            worker.join();
    }
    EXPECT_EQ(workerResult, 41);
}

TEST_F(QueueTest, SendToAThreadThatEndsReturnsZeroInsteadOfHanging)
{
    HWND target = nullptr;
    // A manual-reset event, unsignalled, set once the owner's window exists, so the send below has
    // a valid target.
    const HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        target = CreateWindowExA(0, LOGGED_CLASS, "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
        (void)SetEvent(made);
        // Never handles the message: the thread ends once it has come, its sender waiting for the answer.
        (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
    });
    ASSERT_EQ(WaitForSingleObject(made, INFINITE), WAIT_OBJECT_0);
    // The owner wakes on the incoming send but never peeks, so it ends with the message
    // unanswered; the expected result is zero, not a hang.
    EXPECT_EQ(SendMessageA(target, WM_USER, 0, 0), 0);
    owner.join();
    (void)CloseHandle(made);
}

TEST_F(QueueTest, NestedPumpingInsideAHandlerDeliversTheRest)
{
    // Cleared each run because the static outlives the test.
    static std::vector<WPARAM> seen;
    seen.clear();
    const auto proc = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER) {
            seen.push_back(wParam);
            if (wParam == 1) {
                MSG inner;
                // The handler for message 1 pumps messages 2 and 3 before returning, so 100 is
                // pushed last: {1, 2, 3, 100}.
                while (PeekMessageA(&inner, nullptr, 0, 0, PM_REMOVE))
                    (void)DispatchMessageA(&inner);
                seen.push_back(100);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    (void)SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    for (WPARAM index = 1; index <= 3; ++index)
        (void)PostMessageA(m_window, WM_USER, index, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        (void)DispatchMessageA(&msg);
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3, 100}));
}

TEST_F(QueueTest, MsgWaitEndsForAHandleOrForNewInputOnly)
{
    // Auto-reset and initially signalled: the first wait consumes the signal and returns
    // WAIT_OBJECT_0, the second with a zero timeout finds it reset.
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);

    std::thread poster([id = GetCurrentThreadId()] { (void)PostThreadMessageA(id, WM_USER, 0, 0); });
    // WAIT_OBJECT_0 + 1, one past the single handle, means the wait ended for queue input.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    poster.join();
    // Already seen by the last look at the queue: waiting again does not end at once.
    MSG msg;
    (void)PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    // The high word of GetQueueStatus reports what is still queued, so the posted message remains
    // even though the wait ignored it.
    EXPECT_NE(GetQueueStatus(QS_POSTMESSAGE) & (QS_POSTMESSAGE << 16), 0u);
    (void)CloseHandle(event);
}

TEST_F(QueueTest, TheLoopHookRunsWhenAWorkerWakesTheLoop)
{
    std::atomic<int> runs{0};
    std::atomic<bool> handedOver{false};
    SetMessageLoopHook([&] {
        // exchange clears the flag, so however often the hook runs, one hand-over counts once;
        // runs is expected to be 1.
        if (handedOver.exchange(false))
            ++runs;
    });
    std::thread worker([&, id = GetCurrentThreadId()] {
        handedOver = true;
        (void)PostThreadMessageA(id, WM_NULL, 0, 0);
    });
    MSG msg;
    (void)GetMessageA(&msg, nullptr, 0, 0);
    worker.join();
    SetMessageLoopHook(nullptr);
    EXPECT_EQ(runs, 1);
}

// How another thread hands the waiting thread something to do, and how that thread waits.
struct WakeCase {
    const char* name;
    enum class Delivery { PostToWindow, PostToThread, SendToWindow } delivery;
    enum class Wait { GetMessage, MsgWaitThenPeek } wait;
};

// Lets googletest print a case by its name.
void PrintTo(const WakeCase& wake, std::ostream* out) { *out << wake.name; }

// Reuses QueueTest's window and draining for each WakeCase.
class QueueWakeTest : public QueueTest, public ::testing::WithParamInterface<WakeCase> {};

// The delivery races the receiving thread on its way into its wait, round after round, landing
// before, while and after it goes to sleep: every round must end the wait it lands in. A long
// timer stands in for the lost wake-up, so that a round that misses its message fails (with the
// timer's WM_TIMER) instead of hanging.
TEST_P(QueueWakeTest, EveryDeliveryFromAnotherThreadWakesTheWaitingThread)
{
    constexpr int Rounds = 3000;
    constexpr UINT Delivered = WM_USER + 20;
    constexpr UINT Sent = WM_USER + 21;
    constexpr UINT WatchdogMs = 20000;
    const WakeCase wake = GetParam();
    // A sent message is handled inside the wait; its handler posts what ends the round.
    const auto proc = +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == Sent)
            return PostMessageA(hwnd, Delivered, wParam, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    (void)SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    ASSERT_NE(SetTimer(m_window, 1, WatchdogMs, nullptr), 0u);

    // Starts at -1; the deliverer's round r waits while armed equals r - 1, so it only starts once
    // the receiver has stored r. Round 0 waits on -1.
    std::atomic<int> armed{-1};
    std::atomic<bool> finished{false};
    std::thread deliverer([&, self = GetCurrentThreadId(), window = m_window] {
        for (int round = 0; round < Rounds; ++round) {
            armed.wait(round - 1);
            // A pause that varies from round to round, so that the deliveries spread over the
            // receiver's way from its last look at the queue into its sleep.
            for (std::atomic<int> spin{0}; spin.fetch_add(1, std::memory_order_relaxed) < (round * 7919) % 4000;) {
            }
            switch (wake.delivery) {
            case WakeCase::Delivery::PostToWindow:
                (void)PostMessageA(window, Delivered, static_cast<WPARAM>(round), 0);
                break;
            case WakeCase::Delivery::PostToThread:
                (void)PostThreadMessageA(self, Delivered, static_cast<WPARAM>(round), 0);
                break;
            case WakeCase::Delivery::SendToWindow:
                (void)SendMessageA(window, Sent, static_cast<WPARAM>(round), 0);
                break;
            }
        }
        finished = true;
    });
    int lost = 0;
    // Stops at the first lost round; lost holds round + 1 so that zero means no round was lost.
    for (int round = 0; round < Rounds && lost == 0; ++round) {
        armed = round;
        armed.notify_one();
        MSG msg{};
        if (wake.wait == WakeCase::Wait::GetMessage) {
            (void)GetMessageA(&msg, nullptr, 0, 0);
        } else {
            // Sleeps only when a peek finds nothing and peeks again after each wake; a sent
            // message is handled during the peek and its posted Delivered is then removed.
            while (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        }
        // A WM_TIMER from the watchdog, or a wParam from another round, marks this round as lost.
        if (msg.message != Delivered || msg.wParam != static_cast<WPARAM>(round))
            lost = round + 1;
    }
    // After a failure the deliverer runs through its remaining rounds; its sends are answered
    // here, so that the failure ends the test instead of hanging it.
    armed = Rounds;
    armed.notify_one();
    // Peeking keeps answering the deliverer's remaining sends until it sets finished.
    for (MSG msg{}; !finished;)
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            std::this_thread::yield();
    deliverer.join();
    (void)KillTimer(m_window, 1);
    EXPECT_EQ(lost, 0) << "round " << lost - 1 << " was not woken by its delivery";
}

// Five cases: the three deliveries with GetMessageA, plus a post and a send with the
// MsgWait-then-peek loop.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, QueueWakeTest,
    ::testing::Values(WakeCase{"PostToWindow", WakeCase::Delivery::PostToWindow, WakeCase::Wait::GetMessage},
                      WakeCase{"PostToThread", WakeCase::Delivery::PostToThread, WakeCase::Wait::GetMessage},
                      WakeCase{"SendToWindow", WakeCase::Delivery::SendToWindow, WakeCase::Wait::GetMessage},
                      WakeCase{"PostThenMsgWait", WakeCase::Delivery::PostToWindow, WakeCase::Wait::MsgWaitThenPeek},
                      WakeCase{"SendThenMsgWait", WakeCase::Delivery::SendToWindow, WakeCase::Wait::MsgWaitThenPeek}),
    [](const auto& info) { return RowName(info.index, info.param.name); });

TEST_F(QueueTest, TranslateMessageTurnsAKeyDownIntoWmChar)
{
    // The MSG fields in order are window, message, wParam 'A', lParam, time and point; the lParam
    // is expected to pass unchanged into WM_CHAR.
    MSG key{m_window, WM_KEYDOWN, 'A', 0x001E0001, GetTickCount(), {}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, m_window, WM_CHAR, WM_CHAR, PM_REMOVE));
    // The key down is expected to yield the lowercase character.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(msg.lParam, 0x001E0001);
}

} // namespace
