/*
 * Connects the serial worker threads to the component's hidden window and to their port. The
 * notifier posts messages, counting each data block in flight and letting only one hang-up notice
 * through per open. The worker base polls the shared close event to decide whether a failure is
 * reported, and each overlapped record carries its own manual-reset event, created signalled.
 */
#include "libs/serial/CommWorker.h"

#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"

bool TCommNotifier::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return PostMessageA(m_window, message, wParam, lParam) != FALSE;
}

bool TCommNotifier::PostData(DWORD count, void* block) const
{
    // Counted before the post: the window may hand the block over before PostMessage returns.
    ++m_blocksInFlight;
    if (Post(WM_COMM_DATA, count, reinterpret_cast<LPARAM>(block)))
        return true;
    --m_blocksInFlight;
    return false;
}

bool TCommNotifier::RequestHangup()
{
    // exchange returns the earlier value, so only the first caller of this open gets past here.
    if (m_hangupRequested.exchange(true))
        return true;
    return Post(WM_COMM_HANGUP, 0, 0);
}

TCommWorker::TCommWorker(HANDLE port, HANDLE closeEvent, TCommNotifier& notifier)
    : m_port(port), m_closeEvent(closeEvent), m_notifier(notifier)
{
}

bool TCommWorker::CloseRequested() const { return WaitForSingleObject(m_closeEvent, 0) == WAIT_OBJECT_0; }

void TCommWorker::ReportFailure(DWORD error)
{
    // A zero-timeout poll of the close event; a stop in progress counts as a close request.
    if (error != ERROR_INVALID_HANDLE && !CloseRequested())
        m_notifier.RequestHangup();
}

TOverlappedRecord::TOverlappedRecord() { m_record.hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr); }

TOverlappedRecord::~TOverlappedRecord()
{
    if (m_record.hEvent)
        CloseHandle(m_record.hEvent);
}
