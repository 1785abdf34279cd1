/*
 * Implements posting, sending, retrieval, dispatch and the message waits on top of the per-thread
 * queues. Post and Send find the target thread's queue through the registry. A cross-thread send
 * blocks, answering other threads' sends while it waits. GetMessage and PeekMessage both go
 * through Retrieve. GetMessage waits on the queue's waitable until the next timer is due.
 * MsgWaitForMultipleObjectsEx combines the queue with kernel handles, a deadline and timer due
 * times.
 */
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/MessageLoopHook.h"
#include "platform/winapi/user/MessageSources.h"
#include "platform/winapi/user/MessageTrace.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/ProcedureBarrier.h"
#include "platform/winapi/user/Window.h"

#include <mutex>
#include <vector>

namespace detail = winapi_user::detail;

// The one place that decides the order in which a thread gets its messages, as Win32 does:
// messages sent from other threads are handled first (they never reach the caller), then posted
// messages, then input, then WM_QUIT once nothing else is posted, then WM_PAINT, then WM_TIMER.
// Between the last WM_PAINT and the timers, what was painted is presented to the display.

namespace {

// Guards g_loopHook, which may be replaced from any thread.
std::mutex g_hookMutex;
std::function<void()> g_loopHook;

// The hook is copied under the lock and called outside it. A hook that calls SetMessageLoopHook
// would otherwise lock g_hookMutex twice and deadlock.
void RunLoopHook()
{
    std::function<void()> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_loopHook;
    }
    if (hook)
        hook();
}

// The sender is always answered: CallWindow lets no exception out.
void HandleSent(detail::SentMessage& sent)
{
    // Stays 0 when the window is gone or now belongs to another thread. The sender is answered
    // with 0 in that case.
    LRESULT result = 0;
    const auto window = detail::FindWindowObject(sent.hwnd);
    if (window && window->threadId == GetCurrentThreadId()) {
        const detail::MessageTraceScope trace(detail::MessageRoute::Receive, *window, sent.message, sent.wParam,
                                              sent.lParam);
        result = detail::CallWindow(sent.hwnd, sent.message, sent.wParam, sent.lParam);
    }
    detail::CompleteSent(sent, result);
}

void HandleSentMessages(detail::MessageQueue& queue)
{
    // Drains every pending send, including sends that arrive while earlier ones are being handled.
    while (const auto sent = queue.PopSent())
        HandleSent(*sent);
}

bool Retrieve(MSG& out, const detail::MessageFilter& filter, bool remove)
{
    // The hook runs on each Get and Peek, before the queue is looked at.
    RunLoopHook();
    const auto queue = detail::CurrentQueue();
    // The look at the queue starts here: what arrives from now on is news to the next wait, a
    // message sent while the sent ones are being handled included.
    queue->ClearChangedBits();
    HandleSentMessages(*queue);
    // The display's events may post (a close request) as well as queue input.
    detail::PumpDisplayEvents();
    // Posted messages come before input, so input is looked at only when no posted message is
    // admitted.
    bool found = queue->TakePosted(filter, remove, out);
    if (!found) {
        // Resolving first lets mouse input at the head become an ordinary routed message that
        // TakeInput can return in the same turn.
        detail::ResolveMouseInput(*queue, filter);
        detail::InputMessage input;
        // A fresh router each turn routes keys by the focus as it stands at this moment.
        found = queue->TakeInput(filter, remove, input, detail::KeyboardRouter());
        if (found) {
            out = input.msg;
            if (remove)
                detail::NoteInputRetrieved(input);
        }
    }
    // The short-circuit keeps the order: the quit is offered only when no posted message or input
    // was found, and paint only after that.
    found = found || queue->TakeQuit(filter, remove, out) || detail::TakePaint(filter, out);
    // The turn's paint messages are done: what they painted is shown, once.
    if (!found)
        detail::PresentDirtySurfaces();
    // Timers come last. A due timer is returned only when no other kind of message is available.
    found = found || detail::TakeDueTimer(filter, remove, out);
    // Only a retrieved message updates the thread's message time and cursor position.
    if (found)
        detail::NoteMessageRetrieved(out);
    return found;
}

// The time-out until the thread's next timer falls due, capped by `limitMs`.
DWORD TimeoutUntilTimer(DWORD limitMs)
{
    // With no timers, the limit is returned unchanged.
    const auto due = detail::NextTimerDue();
    if (!due)
        return limitMs;
    const std::uint64_t now = CurrentKernelClock().NowMs();
    const std::uint64_t untilDue = *due > now ? *due - now : 0;
    // For a timer due at 1500 with now at 1200, the wait is 300, or 100 under a limit of 100.
    // Under INFINITE the value is capped at INFINITE - 1, so a far-off timer is never read as an
    // endless wait.
    return limitMs == INFINITE ? static_cast<DWORD>(std::min<std::uint64_t>(untilDue, INFINITE - 1))
                               : static_cast<DWORD>(std::min<std::uint64_t>(untilDue, limitMs));
}

bool TimerDue()
{
    const auto due = detail::NextTimerDue();
    return due && *due <= CurrentKernelClock().NowMs();
}

void WaitForQueue(const std::shared_ptr<detail::MessageQueue>& queue)
{
    detail::PrepareDisplayWait();
    // Only the queue is waited on, and the time-out ends the wait in time for a WM_TIMER.
    const std::shared_ptr<winapi_kernel::Waitable> objects[] = {queue};
    (void)winapi_kernel::WaitForObjects(objects, false, TimeoutUntilTimer(INFINITE));
}

bool ValidFilterWindow(HWND hwnd)
{
    // A null window and -1 are filter values, not windows.
    return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1) || detail::FindWindowObject(hwnd) != nullptr;
}

} // namespace

void SetMessageLoopHook(std::function<void()> hook)
{
    std::lock_guard lock(g_hookMutex);
    g_loopHook = std::move(hook);
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A null window turns the post into a thread message to the caller's own thread.
    if (!hWnd)
        return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
    const auto window = detail::FindWindowObject(hWnd);
    // A window being destroyed refuses new posts, which PurgeWindow would otherwise have to drop.
    if (!window || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // No queue means the owning thread has ended.
    const auto queue = detail::QueueOfThread(window->threadId);
    POINT pt{};
    (void)GetCursorPos(&pt);
    if (!queue || !queue->Post(MSG{hWnd, Msg, wParam, lParam, GetTickCount(), pt})) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // The caller's own thread goes through CurrentQueue, so posting to itself creates its queue if
    // needed. Other threads must already have one.
    const auto queue = idThread == GetCurrentThreadId() ? detail::CurrentQueue() : detail::QueueOfThread(idThread);
    POINT pt{};
    (void)GetCursorPos(&pt);
    if (!queue || !queue->Post(MSG{nullptr, Msg, wParam, lParam, GetTickCount(), pt})) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    // Sends to the caller's own windows and to the desktop call the procedure directly, without
    // queueing.
    if (window->threadId == GetCurrentThreadId() || window.get() == &detail::Desktop()) {
        const detail::MessageTraceScope trace(detail::MessageRoute::Send, *window, Msg, wParam, lParam);
        return detail::CallWindow(hWnd, Msg, wParam, lParam);
    }
    const auto target = detail::QueueOfThread(window->threadId);
    // A thread that has no queue, or no longer has one, is answered with 0.
    if (!target)
        return 0;
    const auto self = detail::CurrentQueue();
    auto sent = std::make_shared<detail::SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // A weak reference, so CompleteSent can wake this thread without keeping its queue alive.
    sent->sender = self;
    if (!target->PushSent(sent))
        return 0;
    // While waiting, answer what others send to this thread, so that two threads sending to each
    // other never deadlock.
    while (!sent->done) {
        // A send that arrives here is handled at once and its sender answered, so no wait comes
        // before it.
        if (const auto incoming = self->PopSent()) {
            HandleSent(*incoming);
            continue;
        }
        // The queue's waitable is signalled by CompleteSent and by every incoming send, so the
        // loop rechecks done after each wake.
        const std::shared_ptr<winapi_kernel::Waitable> objects[] = {self};
        (void)winapi_kernel::WaitForObjects(objects, false, INFINITE);
    }
    return sent->result;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    // -1 means bad arguments: a null MSG pointer gives ERROR_INVALID_PARAMETER, and a filter
    // window that does not exist gives ERROR_INVALID_WINDOW_HANDLE.
    if (!lpMsg || !ValidFilterWindow(hWnd)) {
        SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    const detail::MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    const auto queue = detail::CurrentQueue();
    // Each failed look waits on the queue, so GetMessage returns only with a message.
    while (!Retrieve(*lpMsg, filter, true))
        WaitForQueue(queue);
    // FALSE marks WM_QUIT, which ends a typical message loop.
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg || !ValidFilterWindow(hWnd))
        return FALSE;
    // Only the PM_REMOVE bit is read. Any other flags in wRemoveMsg are ignored.
    return Retrieve(*lpMsg, detail::MessageFilter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    // A timer message with an lParam carries a callback. It is handled here and is never passed to
    // the window procedure.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        // Only a callback that a live timer names is called: a forged or stale lParam must not
        // become a call through an arbitrary pointer.
        const auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        if (detail::IsLiveTimerProc(lpMsg->hwnd, lpMsg->wParam, proc))
            (void)detail::CallShielded(lpMsg->hwnd, [&] {
                proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
                return LRESULT{0};
            });
        return 0;
    }
    if (!lpMsg->hwnd)
        return 0;
    const auto window = detail::FindWindowObject(lpMsg->hwnd);
    if (!window)
        return 0;
    // A window of another thread is refused with ERROR_ACCESS_DENIED, not called.
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    const detail::MessageTraceScope trace(detail::MessageRoute::Dispatch, *window, lpMsg->message, lpMsg->wParam,
                                          lpMsg->lParam);
    return detail::CallWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void PostQuitMessage(int nExitCode) { detail::CurrentQueue()->PostQuit(nExitCode); }

BOOL WaitMessage()
{
    // Waits with no handles for any kind of new input, reporting failure only when the wait fails.
    return MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, 0) == WAIT_FAILED ? FALSE : TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    const auto queue = detail::CurrentQueue();
    // Timers are not held in the queue, so a due timer is added to both the current and the
    // changed bits.
    UINT status = queue->StatusBits();
    UINT changed = queue->ChangedBits();
    if (TimerDue()) {
        status |= QS_TIMER;
        changed |= QS_TIMER;
    }
    // Reading the status counts as a look, so the next call reports only what arrives after this
    // one.
    queue->ClearChangedBits();
    // The low word holds the changed bits and the high word the current ones, both masked by
    // flags. A key that arrived and is still queued, asked with QS_KEY, sets QS_KEY in both words.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(changed & flags), static_cast<WORD>(status & flags)));
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags)
{
    // The queue takes the extra slot, so at most MAXIMUM_WAIT_OBJECTS - 1 handles are accepted.
    if (nCount >= MAXIMUM_WAIT_OBJECTS || (nCount && !pHandles) || (dwFlags & MWMO_WAITALL)) {
        // Waiting for all handles and input together is not offered: nothing here needs it.
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<winapi_kernel::Waitable>> objects;
    for (DWORD index = 0; index < nCount; ++index) {
        auto object = winapi_kernel::Lookup<winapi_kernel::Waitable>(pHandles[index]);
        // A handle that does not name a waitable object fails the whole wait.
        if (!object)
            return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    const auto queue = detail::CurrentQueue();
    // The queue comes last at index nCount, so a wake by it reads as WAIT_OBJECT_0 + nCount.
    objects.push_back(queue);
    const bool timed = dwMilliseconds != INFINITE;
    const std::uint64_t deadline = CurrentKernelClock().NowMs() + (timed ? dwMilliseconds : 0);
    for (;;) {
        detail::PumpDisplayEvents();
        // With MWMO_INPUTAVAILABLE, messages already in the queue satisfy the wait. Without it,
        // only what arrived since the thread last looked does.
        const UINT bits = (dwFlags & MWMO_INPUTAVAILABLE) ? queue->StatusBits() | queue->ChangedBits()
                                                          : queue->ChangedBits();
        if ((bits & dwWakeMask) || ((dwWakeMask & QS_TIMER) && TimerDue()))
            return WAIT_OBJECT_0 + nCount;
        const std::uint64_t now = CurrentKernelClock().NowMs();
        if (timed && now >= deadline)
            return WAIT_TIMEOUT;
        // The time left before the deadline. For a timed wait that started at 1000 with 250 ms,
        // now at 1100 leaves 150.
        DWORD timeout = timed ? static_cast<DWORD>(deadline - now) : INFINITE;
        // A timer falling due shortens the wait so that the loop can report it.
        if (dwWakeMask & QS_TIMER)
            timeout = TimeoutUntilTimer(timeout);
        detail::PrepareDisplayWait();
        const DWORD result = winapi_kernel::WaitForObjects(objects, false, timeout);
        // A signalled handle returns its own index at once. A wake by the queue loops to recheck
        // the bits.
        if (result == WAIT_FAILED || result < WAIT_OBJECT_0 + nCount)
            return result;
        // A time-out that was shortened for a timer loops again unless the deadline itself has
        // passed and no timer is due.
        if (result == WAIT_TIMEOUT && timed && CurrentKernelClock().NowMs() >= deadline &&
            !((dwWakeMask & QS_TIMER) && TimerDue()))
            return WAIT_TIMEOUT;
    }
}
