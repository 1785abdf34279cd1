/*
 * Wraps a Win32 thread that is created suspended and gives it start, suspend, resume, terminate,
 * wait and priority control. It also keeps one process-wide queue that hands methods from worker
 * threads to the main thread. Synchronize posts a waited request and blocks on a condition
 * variable until the main thread runs it through CheckSynchronize or WaitFor; any exception is
 * then rethrown in the caller. Queue posts a request that nobody waits for. ThreadProc runs
 * Execute, then runs OnTerminate through Synchronize, marks the object finished and deletes it
 * when FreeOnTerminate is set.
 */
#include "platform/classlib/core/Thread.h"

#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/KernelObject.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// This is set during static initialization, so the "main thread" is whichever thread runs this
// translation unit's static initializers.
const DWORD g_mainThreadId = GetCurrentThreadId();

bool OnMainThread() { return GetCurrentThreadId() == g_mainThreadId; }

// A method handed to the main thread. A Synchronize waits for `done`; a Queue nobody waits for.
struct SyncRequest {
    std::function<void()> method;
    bool waited = false;
    // Written and read only under the queue mutex; the predicate in AwaitDone tests it.
    bool done = false;
    // Captured on the main thread and rethrown by Synchronize on the posting thread.
    std::exception_ptr error;
};

// The hand-over of methods to the main thread. Its kernel event is signalled while requests wait,
// so WaitFor on the main thread can wait for "thread ended or work arrived" in one call.
class SyncQueue {
public:
    static SyncQueue& Instance()
    {
        // A function-local static, built on first use.
        static SyncQueue queue;
        return queue;
    }

    [[nodiscard]] HANDLE Event() const { return m_event; }

    void SetWake(std::function<void()> wake)
    {
        std::lock_guard lock(m_mutex);
        m_wake = std::move(wake);
    }

    // The push and SetEvent happen under one lock, so a concurrent RunAll either takes the request
    // or leaves the event signalled. The wake callback is copied under the lock but called outside
    // it, so it may take its own locks without holding m_mutex.
    void Post(const std::shared_ptr<SyncRequest>& request)
    {
        std::function<void()> wake;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            SetEvent(m_event);
            wake = m_wake;
        }
        if (wake)
            wake();
    }

    void AwaitDone(const SyncRequest& request)
    {
        std::unique_lock lock(m_mutex);
        m_doneChanged.wait(lock, [&] { return request.done; });
    }

    // Takes the whole queue under the lock and resets the event, so requests posted while the
    // batch runs land in a fresh queue and signal the event again. Returns whether any request was
    // taken.
    bool RunAll()
    {
        std::deque<std::shared_ptr<SyncRequest>> batch;
        {
            std::lock_guard lock(m_mutex);
            batch.swap(m_requests);
            ResetEvent(m_event);
        }
        const bool ranAny = !batch.empty();
        while (!batch.empty()) {
            const auto request = batch.front();
            batch.pop_front();
            if (request->waited)
                RunWaited(*request);
            else
                RunQueued(*request, batch);
        }
        return ranAny;
    }

private:
    // A manual-reset event that starts unsignalled. It stays signalled until RunAll resets it, so
    // WaitFor's repeated waits see work posted between them.
    SyncQueue() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

    // The exception is stored rather than thrown, so the batch goes on and the waiting thread
    // rethrows it. done is set under the mutex so AwaitDone cannot test the predicate and then
    // miss the notify.
    void RunWaited(SyncRequest& request)
    {
        try {
            request.method();
        } catch (...) {
            request.error = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        request.done = true;
        m_doneChanged.notify_all();
    }

    // On an exception the untouched rest goes back to the head of the queue before it is raised.
    void RunQueued(SyncRequest& request, std::deque<std::shared_ptr<SyncRequest>>& rest)
    {
        try {
            request.method();
        } catch (...) {
            std::lock_guard lock(m_mutex);
            // Putting the leftover batch at the front keeps it ahead of anything posted while the
            // batch ran. Example: with A, B, C queued and A throwing, the queue becomes B, C
            // followed by any newer requests.
            m_requests.insert(m_requests.begin(), rest.begin(), rest.end());
            if (!m_requests.empty())
                SetEvent(m_event);
            throw;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::deque<std::shared_ptr<SyncRequest>> m_requests;
    std::function<void()> m_wake;
    HANDLE m_event;
};

// Indexed by the TThreadPriority ordinal, so Priority and SetPriority depend on the enum order
// matching these seven entries.
constexpr std::array<int, 7> WinPriorities = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,  THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};

} // namespace

DWORD MainThreadID() { return g_mainThreadId; }

// Off the main thread this returns false and runs nothing.
bool CheckSynchronize() { return OnMainThread() && SyncQueue::Instance().RunAll(); }

void SetWakeMainThread(std::function<void()> wake) { SyncQueue::Instance().SetWake(std::move(wake)); }

TThread::TThread()
{
    // Nothing runs until Start resumes the thread; the object itself is passed as ThreadProc's
    // parameter.
    m_handle = CreateThread(nullptr, 0, &TThread::ThreadProc, this, CREATE_SUSPENDED, &m_threadId);
    if (!m_handle)
        throw EThread("Thread creation error");
}

TThread::~TThread()
{
    EndAndWait();
    CloseHandle(m_handle);
}

void TThread::EndAndWait()
{
    // Returns without waiting when the thread was never started, has already finished, frees
    // itself, or when called on the thread itself, which would otherwise wait on its own handle.
    if (!m_started || m_finished || m_freeOnTerminate || GetCurrentThreadId() == m_threadId)
        return;
    Terminate();
    // Suspensions nest, so Resume is repeated until the count it reports clears m_suspended.
    while (m_suspended)
        Resume();
    WaitFor();
}

void TThread::Start()
{
    // exchange makes Start one-shot across threads; any second call throws.
    if (m_started.exchange(true))
        throw EThread("Cannot call Start on a running or suspended thread");
    ResumeThread(m_handle);
}

void TThread::Resume()
{
    if (!m_started) {
        Start();
        return;
    }
    const DWORD previous = ResumeThread(m_handle);
    // ResumeThread returns the previous suspend count: 1 means the thread now runs, 0 means it was
    // already running, and (DWORD)-1 is failure. After two Suspends the first Resume sees 2 and
    // the flag stays set.
    if (previous <= 1 || previous == static_cast<DWORD>(-1))
        m_suspended = false;
}

void TThread::Suspend()
{
    if (!m_started)
        return;
    m_suspended = true;
    SuspendThread(m_handle);
}

bool TThread::Terminated() const
{
    if (GetCurrentThreadId() == m_threadId)
        winapi_kernel::SuspensionPoint();
    return m_terminated;
}

int TThread::WaitFor()
{
    if (!m_started)
        throw EThread("Cannot wait for a thread that was never started");
    if (m_freeOnTerminate)
        throw EThread("Cannot call WaitFor on a FreeOnTerminate thread");
    // On the main thread this waits on both the thread handle (index 0) and the queue event (index
    // 1). Each wake on index 1 runs the pending requests, so a worker blocked in Synchronize
    // cannot deadlock with a main thread waiting for it. Any other result ends the loop.
    if (OnMainThread()) {
        const HANDLE handles[] = {m_handle, SyncQueue::Instance().Event()};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
            CheckSynchronize();
    } else {
        WaitForSingleObject(m_handle, INFINITE);
    }
    return m_returnValue;
}

TThreadPriority TThread::Priority() const
{
    const int priority = GetThreadPriority(m_handle);
    // A reverse lookup; a Windows priority outside the seven mapped values reads as tpNormal.
    for (std::size_t i = 0; i < WinPriorities.size(); ++i)
        if (WinPriorities[i] == priority)
            return static_cast<TThreadPriority>(i);
    return TThreadPriority::tpNormal;
}

void TThread::SetPriority(TThreadPriority priority)
{
    SetThreadPriority(m_handle, WinPriorities[static_cast<std::size_t>(priority)]);
}

void TThread::Synchronize(const std::function<void()>& method)
{
    // On the main thread the method runs inline, and its exceptions propagate directly.
    if (OnMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->method = method;
    request->waited = true;
    SyncQueue::Instance().Post(request);
    // Blocks this thread until the main thread calls CheckSynchronize or WaitFor.
    SyncQueue::Instance().AwaitDone(*request);
    if (request->error)
        std::rethrow_exception(request->error);
}

void TThread::Queue(std::function<void()> method)
{
    if (OnMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<SyncRequest>();
    request->method = std::move(method);
    // Does not wait; the queue's shared_ptr keeps the request alive until it runs.
    SyncQueue::Instance().Post(request);
}

DWORD TThread::ThreadProc(LPVOID parameter)
{
    auto* thread = static_cast<TThread*>(parameter);
    thread->Run();
    const auto exitCode = static_cast<DWORD>(thread->m_returnValue.load());
    // Read before finishing: once Finished is visible an owner may delete the object.
    const bool freeItself = thread->m_freeOnTerminate;
    thread->m_finished = true;
    if (freeItself)
        delete thread;
    return exitCode;
}

void TThread::Run()
{
    try {
        // Execute is skipped when Terminate came before the thread got to run.
        if (!m_terminated)
            Execute();
    } catch (...) {
        m_fatalException = std::current_exception();
    }
    if (!m_onTerminate)
        return;
    try {
        // OnTerminate runs on the main thread. Its exception is kept only when Execute did not
        // already fail.
        Synchronize([this] { m_onTerminate(*this); });
    } catch (...) {
        if (!m_fatalException)
            m_fatalException = std::current_exception();
    }
}

// Ignores null; otherwise stops the thread and waits for it before deleting.
void TThreadDeleter::operator()(TThread* thread) const
{
    if (!thread)
        return;
    thread->EndAndWait();
    delete thread;
}
