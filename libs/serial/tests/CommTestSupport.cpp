/*
 * Shared support for the serial tests. It records a component's events into a CommNotices, applies
 * the manager's port settings, and runs or inspects the calling thread's message queue. A test
 * writes and then pumps with PumpUntil until the awaited notice has been recorded. AwaitQueued and
 * QueuedBlock instead look at a queued message without dispatching it, and BlockWasFreed tells
 * whether that message's block was released. CommTestBase selects the headless display and points
 * lock files at the test's own folder. On teardown it frees the component, drains the queue and
 * clears the lock folder, in that order.
 */
#include "CommTestSupport.h"

#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Threads.h"

#if defined(__SANITIZE_ADDRESS__)
// Set under either compiler's way of reporting AddressSanitizer; it gates the poisoning query in
// BlockWasFreed.
#define SERIAL_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SERIAL_TESTS_ASAN 1
#endif
#endif
#ifdef SERIAL_TESTS_ASAN
#include <sanitizer/asan_interface.h>
#endif

std::string CommNotices::Received() const
{
    // Blocks are joined in arrival order, so text split across deliveries reads whole.
    std::string all;
    for (const auto& block : blocks)
        all += block;
    return all;
}

void Record(TComm& comm, CommNotices& notices)
{
    // Every handler captures notices by reference, so notices must outlive the component or the
    // handlers must be replaced first.
    comm.SetOnReceiveData(TReceiveDataEvent::FromFunction([&notices](TObject*, const void* buffer, WORD length) {
        const auto* bytes = static_cast<const char*>(buffer);
        notices.blocks.emplace_back(bytes, length);
        // This reads the byte just past the block. The flag stays true only while every block so
        // far was followed by a zero, and a single miss clears it for good.
        notices.blocksEndInZero = notices.blocksEndInZero && bytes[length] == 0;
        // All five handlers append to the same list, so threads interleaves every kind of notice
        // in firing order.
        notices.threads.push_back(GetCurrentThreadId());
    }));
    comm.SetOnReceiveError(TReceiveErrorEvent::FromFunction([&notices](TObject*, DWORD errors) {
        notices.lineErrors.push_back(errors);
        notices.threads.push_back(GetCurrentThreadId());
    }));
    comm.SetOnModemStateChange(TModemStateChangeEvent::FromFunction([&notices](TObject*, DWORD events) {
        notices.modemEvents.push_back(events);
        notices.threads.push_back(GetCurrentThreadId());
    }));
    comm.SetOnRequestHangup(TNotifyEvent::FromFunction([&notices](TObject*) {
        ++notices.hangups;
        notices.threads.push_back(GetCurrentThreadId());
    }));
    comm.SetOnSendDataEmpty(TSendDataEmptyEvent::FromFunction([&notices](TObject*) {
        ++notices.sendEmpty;
        notices.threads.push_back(GetCurrentThreadId());
    }));
}

void ApplyManagerSettings(TComm& comm)
{
    // Only these differ from the defaults checked in the property tests; DTR on, 8N1 and the 100
    // ms read interval are already defaults.
    comm.SetBaudRate(115200);
    comm.SetOutx_CtsFlow(true);
    comm.SetTxContinueOnXoff(false);
    comm.SetOutx_XonXoffFlow(false);
    comm.SetInx_XonXoffFlow(false);
    comm.SetRtsControl(TRtsControl::RtsHandshake);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // done is tested before each message, so a condition met by the last dispatch ends the loop at
    // once. Queued messages are dispatched before the deadline is checked, so a busy queue can run
    // past the timeout.
    while (!done()) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    return true;
}

void PumpPending()
{
    MSG msg;
    // Messages posted while dispatching are taken too; the loop ends only on an empty queue.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

bool AwaitQueued(HWND window, UINT message, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    MSG msg;
    // PM_NOREMOVE leaves the message queued, and the equal bounds match one message number only.
    // The wait below wakes only for posted messages.
    while (!PeekMessageA(&msg, window, message, message, PM_NOREMOVE)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
    }
    return true;
}

LPARAM QueuedBlock(HWND window, UINT message)
{
    MSG msg{};
    // Returns 0 when no matching message is queued.
    return PeekMessageA(&msg, window, message, message, PM_NOREMOVE) ? msg.lParam : 0;
}

bool BlockWasFreed(LPARAM block)
{
#ifdef SERIAL_TESTS_ASAN
    return __asan_address_is_poisoned(reinterpret_cast<const void*>(block)) != 0;
#else
    (void)block;
    return true;
#endif
}

CommTestBase::CommTestBase()
{
    (void)SelectHeadlessDisplay();
    SetCommLockFolder(m_dir.Path().string());
}

CommTestBase::~CommTestBase()
{
    // The component goes first, then whatever it left in the queue is dispatched, and the lock
    // folder is cleared last.
    m_comm.reset();
    PumpPending();
    SetCommLockFolder("");
}

void CommTestBase::MakeComm(const std::string& commName)
{
    // The name is set first, then the manager settings, then event recording.
    m_comm = std::make_unique<TComm>(nullptr);
    m_comm->SetCommName(commName);
    ApplyManagerSettings(*m_comm);
    Record(*m_comm, m_notices);
}
