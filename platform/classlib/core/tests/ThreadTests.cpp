/*
 * Tests TThread through BodyThread, a subclass whose Execute runs a supplied function that can set
 * the thread's return value. Kernel events mark each hand-off between the test and the worker,
 * each with a bounded wait. The tests cover creation in the suspended state, Start, Terminate and
 * WaitFor, Suspend requests that take effect outside a lock, self-deletion under FreeOnTerminate,
 * Synchronize and Queue onto the main thread, exceptions kept from Execute, and priority. Threads
 * that must be deleted when their scope ends are held in TThreadPtr. The others live on the stack
 * and are waited for before the test returns.
 */
#include "platform/classlib/core/Thread.h"

#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

// Time-out in milliseconds for Event::Wait, so a broken hand-off fails the test instead of hanging
// it.
constexpr DWORD Patience = 20000;

// A kernel event that tests wait on with a generous time-out instead of sleeping.
class Event {
public:
    // Manual-reset and initially unset, so once Set is called every later Wait returns at once.
    Event() : m_handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { CloseHandle(m_handle); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set() { SetEvent(m_handle); }
    [[nodiscard]] bool Wait() const { return WaitForSingleObject(m_handle, Patience) == WAIT_OBJECT_0; }
    [[nodiscard]] HANDLE Handle() const { return m_handle; }

private:
    HANDLE m_handle;
};

class BodyThread : public TThread {
public:
    using Body = std::function<void(BodyThread&)>;
    // If destroyed is given, the destructor sets it, which lets a test observe a self-deleting
    // thread going away. The Event must outlive the thread.
    explicit BodyThread(Body body, Event* destroyed = nullptr) : m_body(std::move(body)), m_destroyed(destroyed) {}
    ~BodyThread() override
    {
        if (m_destroyed)
            m_destroyed->Set();
    }
    // Gives the body access to the protected SetReturnValue. WaitFor returns this value once the
    // thread has ended.
    void Return(int value) { SetReturnValue(value); }

protected:
    void Execute() override { m_body(*this); }

private:
    Body m_body;
    Event* m_destroyed;
};

TEST(Thread, StartsOnlyWhenStartedAndEndsWithItsReturnValue)
{
    std::atomic<int> runs{0};
    Event release;
    TThreadPtr<BodyThread> thread(new BodyThread([&](BodyThread& self) {
        ++runs;
        (void)release.Wait();
        self.Return(42);
    }));
    EXPECT_TRUE(thread->Suspended());
    EXPECT_NE(thread->Handle(), nullptr);
    EXPECT_NE(thread->ThreadID(), 0u);
    EXPECT_EQ(WaitForSingleObject(thread->Handle(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(runs, 0);

    thread->Start();
    EXPECT_FALSE(thread->Suspended());
    EXPECT_THROW(thread->Start(), EThread);
    release.Set();
    EXPECT_EQ(thread->WaitFor(), 42);
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(WaitForSingleObject(thread->Handle(), 0), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->Handle(), &exitCode));
    EXPECT_EQ(exitCode, 42u);
}

TEST(Thread, TerminateEndsALoopThatWatchesTerminated)
{
    std::atomic<int> passes{0};
    Event running;
    BodyThread thread([&](BodyThread& self) {
        // Terminate only makes this check return true. The body still runs to Return(7), so the
        // thread is not killed.
        while (!self.Terminated()) {
            ++passes;
            running.Set();
            Sleep(1);
        }
        self.Return(7);
    });
    // On a thread created suspended, Resume starts it just as Start does.
    thread.Resume();
    ASSERT_TRUE(running.Wait());
    thread.Terminate();
    EXPECT_EQ(thread.WaitFor(), 7);
    EXPECT_GT(passes, 0);
}

TEST(Thread, NeverStartedThreadIsNotRunByItsDeletion)
{
    std::atomic<bool> ran{false};
    {
        TThreadPtr<BodyThread> thread(new BodyThread([&](BodyThread&) { ran = true; }));
        // WaitFor on a thread that was never started throws EThread instead of blocking.
        EXPECT_THROW(thread->WaitFor(), EThread);
    }
    EXPECT_FALSE(ran);
}

// The worker of the data connection is suspended while it may be inside the queue lock: it must
// finish with the lock before it pauses, so that the GUI thread can still take the lock.
TEST(Thread, SuspendPausesAtTheNextCheckPointNeverInsideALock)
{
    CRITICAL_SECTION queueLock;
    InitializeCriticalSection(&queueLock);
    Event insideLock;
    Event mayLeave;
    Event passing;
    std::atomic<int> passes{0};
    TThreadPtr<BodyThread> thread(new BodyThread([&](BodyThread& self) {
        EnterCriticalSection(&queueLock);
        insideLock.Set();
        (void)mayLeave.Wait();
        LeaveCriticalSection(&queueLock);
        while (!self.Terminated()) {
            ++passes;
            passing.Set();
        }
    }));
    thread->Start();
    ASSERT_TRUE(insideLock.Wait());
    // Suspended already reads true while the body is still inside the lock, so the flag records a
    // request rather than a frozen thread.
    thread->Suspend();
    EXPECT_TRUE(thread->Suspended());
    mayLeave.Set();

    // Would hang if the thread had been frozen while holding the lock.
    EnterCriticalSection(&queueLock);
    LeaveCriticalSection(&queueLock);

    // Out of the lock it pauses at its first Terminated() check: no pass runs until it is resumed.
    EXPECT_EQ(passes, 0);
    thread->Resume();
    EXPECT_FALSE(thread->Suspended());
    ASSERT_TRUE(passing.Wait());
    thread->Suspend();
    // Deleting it ends it even while suspended.
    thread.reset();
    DeleteCriticalSection(&queueLock);
}

TEST(Thread, FreeOnTerminateDeletesItselfAfterOnTerminateRanOnTheMainThread)
{
    Event destroyed;
    Event handedOver;
    // The wake callback signals that work is waiting for the main thread. Here it sets an event
    // that tells the test when to call CheckSynchronize.
    SetWakeMainThread([&] { handedOver.Set(); });
    DWORD onTerminateThread = 0;
    bool onTerminateSawFinished = true;
    auto* thread = new BodyThread([](BodyThread&) {}, &destroyed);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&](TThread& sender) {
        onTerminateThread = GetCurrentThreadId();
        onTerminateSawFinished = sender.Finished();
    });
    thread->Start();
    const bool handed = handedOver.Wait();
    // CheckSynchronize runs OnTerminate on this thread, which is why its recorded id equals
    // MainThreadID. The thread deletes itself only afterwards.
    const bool ran = handed && CheckSynchronize();
    const bool freed = ran && destroyed.Wait();
    // Cleared before the assertions, because a failing ASSERT returns from the test while the
    // callback still captures local events.
    SetWakeMainThread({});
    ASSERT_TRUE(handed) << "OnTerminate was never handed to the main thread";
    ASSERT_TRUE(ran);
    ASSERT_TRUE(freed) << "the thread did not delete itself";
    EXPECT_EQ(onTerminateThread, MainThreadID());
    // OnTerminate runs before Finished becomes true.
    EXPECT_FALSE(onTerminateSawFinished);
}

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileItWaits)
{
    DWORD ranOn = 0;
    std::atomic<bool> errorCameBack{false};
    std::atomic<int> queued{0};
    BodyThread thread([&](BodyThread&) {
        TThread::Synchronize([&] { ranOn = GetCurrentThreadId(); });
        try {
            // An exception thrown by the synchronized call on the main thread is rethrown in the
            // worker and caught there.
            TThread::Synchronize([] { throw std::runtime_error("from the main thread"); });
        } catch (const std::runtime_error&) {
            errorCameBack = true;
        }
        TThread::Queue([&] { ++queued; });
    });
    thread.Start();
    // The worker's Synchronize calls complete during this wait, so WaitFor must run them on the
    // main thread. CheckSynchronize then makes sure the queued call has run.
    thread.WaitFor();
    CheckSynchronize();
    EXPECT_EQ(ranOn, MainThreadID());
    EXPECT_TRUE(errorCameBack);
    EXPECT_EQ(queued, 1);

    // On the main thread both run at once.
    TThread::Queue([&] { ++queued; });
    EXPECT_EQ(queued, 2);
}

TEST(Thread, AnExceptionEscapingExecuteEndsTheThreadAndIsKept)
{
    BodyThread thread([](BodyThread& self) {
        self.Return(3);
        throw std::runtime_error("worker failed");
    });
    thread.Start();
    // The return value set before the throw survives. The escaped exception is kept in
    // FatalException instead of leaving the thread.
    EXPECT_EQ(thread.WaitFor(), 3);
    ASSERT_TRUE(thread.FatalException());
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(Thread, PriorityIsKept)
{
    BodyThread thread([](BodyThread&) {});
    EXPECT_EQ(thread.Priority(), TThreadPriority::tpNormal);
    // A priority set before Start is kept and reported back.
    thread.SetPriority(TThreadPriority::tpLower);
    EXPECT_EQ(thread.Priority(), TThreadPriority::tpLower);
    thread.Start();
    thread.WaitFor();
}

} // namespace
