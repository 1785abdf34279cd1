/*
 * Implements the out-of-line parts of the test doubles: Sent, the nesting counter for database
 * writes, and RecordingPort. All RecordingPort members take m_lock, and its condition variable
 * lets a test block until the worker has written some bytes or has asked about waiting data.
 */
#include "EngineTestDoubles.h"

#include "platform/winapi/kernel/Clock.h"

#include <algorithm>
#include <chrono>

TCommand Sent(const std::function<void(TBuffer&)>& send)
{
    // A fresh link for each call, so the head is the first record the sender queued.
    TModemLink link;
    send(link.CommandQueue);
    return link.CommandQueue.Head();
}

void RecordingRecords::Writing(const std::function<void()>& write)
{
    ++m_writing;
    deepestWrite = std::max(deepestWrite, m_writing);
    write();
    // whileRefreshing runs while the write is still counted, so a write started from it raises
    // deepestWrite to 2.
    if (whileRefreshing)
        whileRefreshing();
    --m_writing;
}

bool RecordingPort::WriteCommData(const void* data, std::size_t length)
{
    const std::lock_guard guard(m_lock);
    // A closed port refuses the write, records nothing and returns false.
    if (!m_open)
        return false;
    const std::string bytes(static_cast<const char*>(data), length);
    m_written += bytes;
    m_requests.push_back({bytes, GetTickCount64()});
    m_changed.notify_all();
    return true;
}

void RecordingPort::StopComm() { SetOpen(false); }

std::string RecordingPort::Written() const
{
    const std::lock_guard guard(m_lock);
    return m_written;
}

bool RecordingPort::AwaitWritten(const std::string& tail) const
{
    std::unique_lock guard(m_lock);
    // The one-minute limit fails a test whose worker hangs instead of blocking the test.
    return m_changed.wait_for(guard, std::chrono::minutes(1), [&] {
        return m_written.size() >= tail.size() &&
               m_written.compare(m_written.size() - tail.size(), tail.size(), tail) == 0;
    });
}

std::vector<WriteRequest> RecordingPort::Requests() const
{
    const std::lock_guard guard(m_lock);
    return m_requests;
}

bool RecordingPort::ReceivedDataWaiting() const
{
    const std::lock_guard guard(m_lock);
    // Setting the flag and notifying wakes AwaitAskedForWaitingData.
    m_askedForWaitingData = true;
    m_changed.notify_all();
    return m_receivedDataWaiting;
}

void RecordingPort::SetReceivedDataWaiting(bool waiting)
{
    const std::lock_guard guard(m_lock);
    m_receivedDataWaiting = waiting;
}

bool RecordingPort::AwaitAskedForWaitingData() const
{
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::minutes(1), [&] { return m_askedForWaitingData; });
}

bool RecordingPort::Open() const
{
    const std::lock_guard guard(m_lock);
    return m_open;
}

void RecordingPort::SetOpen(bool open)
{
    const std::lock_guard guard(m_lock);
    m_open = open;
}
