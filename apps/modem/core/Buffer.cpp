/*
 * A bounded queue whose head stays at slot 0: Push writes at m_tail and advances it modulo the
 * capacity, while Remove shifts later records down and steps m_tail back. Changes and head reads
 * hold the shared critical section, and a change that succeeds calls the change callback once the
 * lock is released.
 */
#include "apps/modem/core/Buffer.h"

#include <algorithm>
#include <utility>

namespace {

// EnterCriticalSection and LeaveCriticalSection as a scope.
class TQueueLockScope {
public:
    explicit TQueueLockScope(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~TQueueLockScope() { LeaveCriticalSection(&m_lock); }
    TQueueLockScope(const TQueueLockScope&) = delete;
    TQueueLockScope& operator=(const TQueueLockScope&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};

} // namespace

// A capacity below 1 is raised to 1, so the modulo arithmetic never divides by zero.
TBuffer::TBuffer(int capacity, CRITICAL_SECTION& lock)
    : m_lock(lock), m_slots(static_cast<std::size_t>(std::max(capacity, 1)))
{
}

int TBuffer::GetTail() const
{
    TQueueLockScope scope(m_lock);
    return m_tail;
}

int TBuffer::Count() const
{
    TQueueLockScope scope(m_lock);
    // With capacity 3, the third push sets m_full and wraps m_tail to 0, so m_tail alone would
    // read as empty.
    if (m_full)
        return Capacity();
    return m_tail;
}

bool TBuffer::Push(TCommand record)
{
    if (record.Cmd.size() > MaxCmdLength || record.Data.size() > MaxDataLength)
        return false;
    {
        TQueueLockScope scope(m_lock);
        if (m_full)
            return false;
        // Checked before m_tail moves, so the push that fills the last slot is the one that sees
        // the wrap reach the head.
        if ((m_tail + 1) % Capacity() == GetHead())
            m_full = true;
        m_slots[static_cast<std::size_t>(m_tail)] = std::make_unique<TCommand>(std::move(record));
        m_tail = (m_tail + 1) % Capacity();
        m_empty = false;
    }
    Signal();
    return true;
}

bool TBuffer::Remove(int index)
{
    {
        TQueueLockScope scope(m_lock);
        // Count takes the same critical section again, which works because a critical section may
        // be re-entered by the thread that owns it.
        if (m_empty || index < 0 || index >= Count())
            return false;
        if ((m_tail + Capacity() - 1) % Capacity() == GetHead())
            m_empty = true;
        const int last = Count() - 1;
        for (int slot = index; slot < last; ++slot)
            m_slots[static_cast<std::size_t>(slot)] = std::move(m_slots[static_cast<std::size_t>(slot) + 1]);
        m_slots[static_cast<std::size_t>(last)].reset();
        m_tail = (m_tail + Capacity() - 1) % Capacity();
        m_full = false;
    }
    Signal();
    return true;
}

TCommand TBuffer::Head() const
{
    TQueueLockScope scope(m_lock);
    if (m_empty)
        return {};
    return *m_slots[static_cast<std::size_t>(GetHead())];
}

void TBuffer::Clear()
{
    {
        TQueueLockScope scope(m_lock);
        for (auto& slot : m_slots)
            slot.reset();
        m_tail = 0;
        m_full = false;
        m_empty = true;
    }
    Signal();
}

void TBuffer::Signal() const
{
    if (m_onChange)
        m_onChange();
}
