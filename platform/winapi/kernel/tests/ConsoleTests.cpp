/*
 * Checks that signals raised in this process reach the registered console control handlers newest
 * first, on a thread other than the one that raised them. SIGINT arrives as type 0 and SIGTERM as
 * type 2. Removing a handler that was never added, or adding a null one, fails. A signal that no
 * handler takes ends the process as if there were no handlers.
 */
#include "platform/winapi/kernel/Console.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// What the handlers were told, in order, and whether on the thread that raised the signal.
struct Calls {
    std::mutex mutex;
    std::vector<std::string> lines;
    DWORD raisingThread = 0;
    HANDLE taken = nullptr;

    // Lines are marked when written on the raising thread; the expected lists carry no mark, so
    // handlers must run elsewhere.
    void Add(const std::string& handler, DWORD type)
    {
        std::lock_guard lock(mutex);
        lines.push_back(handler + " " + std::to_string(type) +
                        (GetCurrentThreadId() == raisingThread ? " on the raising thread" : ""));
    }
};

Calls g_calls;

BOOL Declines(DWORD type)
{
    g_calls.Add("declines", type);
    return FALSE;
}

BOOL Takes(DWORD type)
{
    g_calls.Add("takes", type);
    // The handlers run on another thread, so the test waits on this event instead of returning
    // from raise.
    SetEvent(g_calls.taken);
    return TRUE;
}

BOOL NeverAdded(DWORD) { return TRUE; }

TEST(ConsoleCtrlHandlerTest, EndSignalsReachTheHandlersOnAThreadOfTheirOwnLastAddedFirst)
{
    g_calls.taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(SetConsoleCtrlHandler(&Takes, TRUE));
    ASSERT_TRUE(SetConsoleCtrlHandler(&Declines, TRUE));
    const struct {
        int signal;
        std::vector<std::string> calls;
    } cases[] = {
        {SIGINT, {"declines 0", "takes 0"}},
        {SIGTERM, {"declines 2", "takes 2"}},
    };
    for (const auto& [signal, calls] : cases) {
        // Safe without the lock: the previous round's handler has already set the event and is
        // done writing.
        g_calls.lines.clear();
        g_calls.raisingThread = GetCurrentThreadId();
        ResetEvent(g_calls.taken);
        ASSERT_EQ(raise(signal), 0);
        ASSERT_EQ(WaitForSingleObject(g_calls.taken, 60'000), WAIT_OBJECT_0) << signal;
        // Taken because the handler thread wrote the lines.
        std::lock_guard lock(g_calls.mutex);
        EXPECT_EQ(g_calls.lines, calls) << signal;
    }
    EXPECT_TRUE(SetConsoleCtrlHandler(&Declines, FALSE));
    EXPECT_TRUE(SetConsoleCtrlHandler(&Takes, FALSE));
    SetLastError(0);
    // Removing an unknown handler fails with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(SetConsoleCtrlHandler(&NeverAdded, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetConsoleCtrlHandler(nullptr, TRUE));
    CloseHandle(g_calls.taken);
}

TEST(ConsoleCtrlHandlerDeathTest, ASignalNoHandlerTakesEndsTheProcessAsWithoutHandlers)
{
    // The child starts afresh: a forked one would lack the thread the handlers run on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // KilledBySignal(SIGTERM) shows the default action ran once the only handler declined.
    EXPECT_EXIT(
        {
            (void)SetConsoleCtrlHandler(&Declines, TRUE);
            (void)raise(SIGTERM);
            for (;;)
                pause();
        },
        testing::KilledBySignal(SIGTERM), "");
}

} // namespace
