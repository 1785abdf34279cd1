/*
 * Builds the state shared by the GUI and worker threads. Both queues use one critical section, and
 * any change to either queue, or any received block, sets one event that wakes the worker.
 */
#include "apps/modem/core/ModemLink.h"

#include "platform/winapi/kernel/Handles.h"

#include <stdexcept>

// The queues take the critical section in their initializers, so m_queueLock must stay declared
// before them. The event is auto-reset and starts unsignalled, so one wait consumes each wake.
TModemLink::TModemLink()
    : CommandQueue(QueueCapacity, m_queueLock.Section), ResponseQueue(QueueCapacity, m_queueLock.Section),
      m_workEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
    if (!m_workEvent)
        throw std::runtime_error("cannot create the worker's event");
    CommandQueue.SetOnChange([this] { WakeWorker(); });
    ResponseQueue.SetOnChange([this] { WakeWorker(); });
    Received.SetArrivalEvent(m_workEvent);
}

TModemLink::~TModemLink() { CloseHandle(m_workEvent); }

void TModemLink::Clear()
{
    CommandQueue.Clear();
    ResponseQueue.Clear();
    Received.Clear();
}
