/*
 * Runs the writing half of an open port on a thread with its own message queue. WriteCommData's
 * requests come in through PostWrite as WM_COMM_WRITE thread messages carrying a block. ServeQueue
 * takes them one by one and HandleWriteData writes each block to the end. The shared send-empty
 * flag and WM_COMM_SENT tell the component when the queue is dry. At shutdown, CloseQueue and the
 * lock in PostWrite together ensure that each accepted block is freed by this thread.
 */
#include "libs/serial/WriteThread.h"

#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"

// The ready event is manual-reset and starts unsignalled; Execute signals it once the queue
// exists.
TWriteThread::TWriteThread(HANDLE port, HANDLE closeEvent, TCommNotifier& notifier, std::atomic<bool>& sendEmpty)
    : TCommWorker(port, closeEvent, notifier), m_sendEmpty(sendEmpty),
      m_ready(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    if (!m_ready)
        throw EThread("Thread creation error");
}

TWriteThread::~TWriteThread() { CloseHandle(m_ready); }

bool TWriteThread::WaitUntilReady(DWORD timeoutMs) const
{
    return WaitForSingleObject(m_ready, timeoutMs) == WAIT_OBJECT_0;
}

bool TWriteThread::PostWrite(TLocalBlock& block, WORD count)
{
    // With the same lock as CloseQueue, a post either lands before the thread stops taking
    // requests, and is then drained and freed there, or is refused.
    std::lock_guard lock(m_queueLock);
    if (!m_accepting || !PostThreadMessageA(ThreadID(), WM_COMM_WRITE, count, reinterpret_cast<LPARAM>(block.Data())))
        return false;
    (void)block.Release(); // the thread frees it now
    return true;
}

void TWriteThread::Execute()
{
    MSG msg;
    (void)PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes this thread's queue
    SetEvent(m_ready);
    if (m_write.Valid())
        ServeQueue();
    else
        m_notifier.RequestHangup();
    PurgeComm(m_port, PURGE_TXABORT | PURGE_TXCLEAR);
    m_sendEmpty = true;
    CloseQueue();
}

void TWriteThread::ServeQueue()
{
    // Starts true, so the first empty queue after the start posts WM_COMM_SENT.
    bool notify = true;
    for (;;) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            m_sendEmpty = true;
            if (notify && !m_notifier.Post(WM_COMM_SENT, 0, 0)) {
                m_notifier.RequestHangup();
                return;
            }
            const DWORD woken = MsgWaitForMultipleObjects(1, &m_closeEvent, FALSE, INFINITE, QS_ALLINPUT);
            if (woken == WAIT_OBJECT_0)
                return;
            if (woken != WAIT_OBJECT_0 + 1) {
                ReportFailure(GetLastError());
                return;
            }
            // A wake-up that brings no write must not post a second WM_COMM_SENT.
            notify = false;
            continue;
        }
        const bool isWrite = msg.hwnd == nullptr && msg.message == WM_COMM_WRITE;
        // The block is adopted before the close check, so it is freed on every return path below.
        const TLocalBlock block = isWrite ? TLocalBlock::Adopt(msg.lParam) : TLocalBlock();
        if (CloseRequested())
            return;
        // Messages for windows owned by this thread are dispatched as usual.
        if (msg.hwnd) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (!isWrite)
            continue;
        if (!HandleWriteData(block.Data(), static_cast<DWORD>(msg.wParam)))
            return;
        notify = true;
    }
}

bool TWriteThread::HandleWriteData(const BYTE* data, DWORD count)
{
    const HANDLE handles[] = {m_closeEvent, m_write.Event()};
    for (;;) {
        DWORD written = 0;
        if (!WriteFile(m_port, data, count, &written, m_write.Record())) {
            if (GetLastError() != ERROR_IO_PENDING) {
                ReportFailure(GetLastError());
                return false;
            }
            const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            if (woken == WAIT_OBJECT_0)
                return false;
            if (woken != WAIT_OBJECT_0 + 1 || !GetOverlappedResult(m_port, m_write.Record(), &written, TRUE)) {
                ReportFailure(GetLastError());
                return false;
            }
        }
        // Partial writes are resumed from where they stopped: with count 100 and 60 written, the
        // next WriteFile starts at data + 60 with 40 left.
        if (written >= count)
            return true;
        data += written;
        count -= written;
    }
}

void TWriteThread::CloseQueue()
{
    {
        std::lock_guard lock(m_queueLock);
        m_accepting = false;
    }
    MSG msg;
    // Only thread messages carry a block; a WM_COMM_WRITE sent to a window is left alone.
    while (PeekMessageA(&msg, nullptr, WM_COMM_WRITE, WM_COMM_WRITE, PM_REMOVE))
        if (msg.hwnd == nullptr)
            (void)TLocalBlock::Adopt(msg.lParam);
}
