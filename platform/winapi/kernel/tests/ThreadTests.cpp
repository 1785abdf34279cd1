/*
 * Tests the kernel layer's threads: starting suspended or running, suspend counts, exit codes,
 * waits on a thread handle, priorities and the refusal of handles that are not threads. Each test
 * shares a Probe with its thread function. The thread records through atomics that it ran, and it
 * signals manual-reset events. Every test waits for the thread, or for its finished event, before
 * the probe goes out of scope.
 */
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/KernelObject.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Sixty seconds in milliseconds. Waits given this time-out are expected to end by a signal, so a
// time-out fails the test instead of hanging it.
constexpr DWORD LongWait = 60'000;

// The atomics let the test read what the thread wrote without a data race. Both events are
// manual-reset and start unsignalled, so one SetEvent releases every wait for good.
struct Probe {
    std::atomic<bool> ran{false};
    std::atomic<DWORD> threadId{0};
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Probe()
    {
        CloseHandle(go);
        CloseHandle(finished);
    }
};

// Returns at once. Probe records whether, and on which thread, the body ran, and 42 is the exit
// code the test expects back.
DWORD RecordAndReturn42(LPVOID parameter)
{
    auto& probe = *static_cast<Probe*>(parameter);
    probe.threadId = GetCurrentThreadId();
    probe.ran = true;
    return 42;
}

DWORD WaitForGoThenRun(LPVOID parameter)
{
    auto& probe = *static_cast<Probe*>(parameter);
    // A wait with a time-out, so that a test can tell when the thread is blocked in it.
    (void)WaitForSingleObject(probe.go, LongWait);
    probe.ran = true;
    // Last touch of the probe: the test may destroy it as soon as this is signalled.
    SetEvent(probe.finished);
    return 7;
}

// A thread created suspended has not run and its handle is not signalled.
TEST(Threads, ASuspendedThreadStartsAtResumeAndReportsItsExitCode)
{
    Probe probe;
    DWORD threadId = 0;
    const HANDLE thread = CreateThread(nullptr, 0, RecordAndReturn42, &probe, CREATE_SUSPENDED, &threadId);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(threadId, 0u);
    EXPECT_NE(threadId, GetCurrentThreadId());

    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    // A zero time-out only polls.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(probe.ran);

    // CREATE_SUSPENDED leaves the count at 1. Both calls return the count before the change:
    // SuspendThread gives 1 and makes it 2, then ResumeThread gives 2 and makes it 1, so the
    // thread is still held.
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_FALSE(probe.ran);
    // From 1 to 0: the thread starts only now.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, LongWait), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(probe.threadId, threadId);
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    // A finished thread has a suspend count of 0.
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, AThreadCreatedRunningOutlivesItsClosedHandle)
{
    Probe probe;
    const HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenRun, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Closing the only handle while the thread is blocked in its wait must leave it running.
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(probe.go);
    // With its handle gone the thread can only be seen through what it does.
    EXPECT_EQ(WaitForSingleObject(probe.finished, LongWait), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
}

TEST(Threads, ASuspendedThreadDoesNotComeBackFromItsWaitUntilResumed)
{
    Probe probe;
    const HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenRun, &probe, 0, nullptr);
    // Returns once one thread is blocked in a wait with a time-out, so the suspension below lands
    // inside WaitForSingleObject.
    winapi_kernel::AwaitTimedWaiters(1);
    EXPECT_EQ(SuspendThread(thread), 0u) << "suspended while blocked in its wait";
    // A thread left running, let go after it, has come back from the same wait by the time it is
    // finished: the suspended one would have too.
    Probe control;
    const HANDLE running = CreateThread(nullptr, 0, WaitForGoThenRun, &control, 0, nullptr);
    SetEvent(probe.go);
    SetEvent(control.go);
    EXPECT_EQ(WaitForSingleObject(control.finished, LongWait), WAIT_OBJECT_0);
    // The control thread has finished, which proves that go releases its waiters, yet the
    // suspended thread has not passed its wait.
    EXPECT_FALSE(probe.ran);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    // From 1 to 0. Resumed, the thread completes the wait it was released from and runs.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, LongWait), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
    CloseHandle(thread);
    EXPECT_EQ(WaitForSingleObject(running, LongWait), WAIT_OBJECT_0);
    CloseHandle(running);
}

TEST(Threads, PrioritiesAreKeptAndBadHandlesRefused)
{
    Probe probe;
    const HANDLE thread = CreateThread(nullptr, 0, WaitForGoThenRun, &probe, CREATE_SUSPENDED, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_HIGHEST);
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // An event handle is refused. ResumeThread reports failure as (DWORD)-1 with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeThread(event, &exitCode));
    CloseHandle(event);
    // The thread is released before it is resumed, so it finishes without sitting out the
    // time-out.
    SetEvent(probe.go);
    ResumeThread(thread);
    EXPECT_EQ(WaitForSingleObject(thread, LongWait), WAIT_OBJECT_0);
    CloseHandle(thread);
}

} // namespace
