/*
 * Runs the reading half of an open port: it keeps one overlapped line-event wait and one
 * overlapped read pending at the same time and posts their results to the component's hidden
 * window. Execute sets the event mask and issues both operations. WatchPort then waits on the
 * close event and both completion events, and reissues each operation after handling it. Each
 * Setup function handles operations that complete at once inline, and hands back only when one is
 * left pending. Every Handle function returns false to end the watch, after a failure or after a
 * notice could not be posted.
 */
#include "libs/serial/ReadThread.h"

#include "libs/serial/LocalBlock.h"

#include "platform/winapi/kernel/Synch.h"

#include <cstring>

namespace {

constexpr DWORD WatchedLineEvents = EV_RLSD | EV_ERR | EV_RING;

// Read time-outs that make a read return at once complete it with nothing whenever the line is
// idle; issuing the next one straight away would keep a core busy for nothing.
constexpr DWORD EmptyReadPauseMs = 20;

} // namespace

void TReadThread::Execute()
{
    // If either overlapped record or the event mask cannot be had, there is nothing to watch, so
    // the thread asks for a hang-up at once.
    if (!m_lineWait.Valid() || !m_read.Valid() || !SetCommMask(m_port, WatchedLineEvents))
        m_notifier.RequestHangup();
    else if (SetupCommEvent() && SetupReadEvent())
        WatchPort();
    // Runs on every exit path, so a read still pending is cancelled before the thread ends and
    // leftover input is dropped.
    PurgeComm(m_port, PURGE_RXABORT | PURGE_RXCLEAR);
}

void TReadThread::WatchPort()
{
    const HANDLE handles[] = {m_closeEvent, m_lineWait.Event(), m_read.Event()};
    for (;;) {
        // Index 0 is the close event, so a stop request is served before either completion.
        switch (WaitForMultipleObjects(3, handles, FALSE, INFINITE)) {
        case WAIT_OBJECT_0:
            return;
        case WAIT_OBJECT_0 + 1:
            if (!CompleteCommEvent() || !SetupCommEvent())
                return;
            break;
        case WAIT_OBJECT_0 + 2:
            if (!CompleteRead() || !SetupReadEvent())
                return;
            break;
        default:
            ReportFailure(GetLastError());
            return;
        }
    }
}

bool TReadThread::SetupCommEvent()
{
    while (!CloseRequested()) {
        m_eventMask = 0;
        if (!WaitCommEvent(m_port, &m_eventMask, m_lineWait.Record())) {
            if (GetLastError() == ERROR_IO_PENDING)
                return true;
            ReportFailure(GetLastError());
            return false;
        }
        if (!HandleCommEvent(m_eventMask))
            return false;
    }
    // Reached only when a close is requested while events keep completing at once.
    return false;
}

bool TReadThread::SetupReadEvent()
{
    while (!CloseRequested()) {
        DWORD count = 0;
        if (!ReadFile(m_port, m_buffer.data(), ReadBlockSize, &count, m_read.Record())) {
            if (GetLastError() == ERROR_IO_PENDING)
                return true;
            ReportFailure(GetLastError());
            return false;
        }
        if (!HandleReadData(count))
            return false;
        // Only reads that ended with no bytes are followed by a pause; a read that brought data is
        // reissued straight away.
        if (count == 0)
            PauseAfterEmptyRead();
    }
    return false;
}

bool TReadThread::CompleteCommEvent()
{
    DWORD unused = 0;
    if (!GetOverlappedResult(m_port, m_lineWait.Record(), &unused, FALSE)) {
        ReportFailure(GetLastError());
        return false;
    }
    return HandleCommEvent(m_eventMask);
}

bool TReadThread::CompleteRead()
{
    DWORD count = 0;
    if (!GetOverlappedResult(m_port, m_read.Record(), &count, FALSE)) {
        ReportFailure(GetLastError());
        return false;
    }
    return HandleReadData(count);
}

bool TReadThread::HandleCommEvent(DWORD eventMask)
{
    bool posted = false;
    if (eventMask & EV_ERR) {
        DWORD errors = 0;
        if (!ClearCommError(m_port, &errors, nullptr)) {
            ReportFailure(GetLastError());
            return false;
        }
        posted = m_notifier.Post(WM_COMM_ERROR, 0, static_cast<LPARAM>(errors));
    }
    // Carrier and ring that arrive in one mask become a single WM_COMM_MODEM whose parameter holds
    // both bits.
    const DWORD modemEvents = ((eventMask & EV_RLSD) ? MODEM_EVENT_RLSD : 0) |
                              ((eventMask & EV_RING) ? MODEM_EVENT_RING : 0);
    if (modemEvents != 0)
        posted = m_notifier.Post(WM_COMM_MODEM, 0, static_cast<LPARAM>(modemEvents)) || posted;
    // A mask with none of the watched events is read as the port going away.
    if ((eventMask & WatchedLineEvents) == 0)
        posted = m_notifier.RequestHangup();
    return posted;
}

// A read that ends with nothing (the total time-outs ran out on an idle line) is no failure: the
// read is simply issued again. A device that has gone ends reads with an error instead.
bool TReadThread::HandleReadData(DWORD count)
{
    if (count == 0)
        return true;
    // One byte more than the data, past its end; for 16 bytes read the block holds 17.
    TLocalBlock block = TLocalBlock::Allocate(count + 1);
    if (!block) {
        m_notifier.RequestHangup();
        return false;
    }
    std::memcpy(block.Data(), m_buffer.data(), count);
    // Until Release the block still belongs to `block`, so a failed post leaves it to be freed
    // here.
    if (!m_notifier.PostData(count, block.Data())) {
        m_notifier.RequestHangup();
        return false;
    }
    (void)block.Release(); // the window frees it now
    return true;
}

// The pause waits on the close event, so a stop ends it at once instead of after the full 20 ms.
void TReadThread::PauseAfterEmptyRead() const { (void)WaitForSingleObject(m_closeEvent, EmptyReadPauseMs); }
