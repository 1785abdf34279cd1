/*
 * Keeps one message queue per thread: posted messages, input messages, messages sent from other
 * threads, and a pending quit, all guarded by one mutex. Producers on any thread append under the
 * lock, OR the kind's QS_* bit into m_changed, and then signal the queue's waitable. The owning
 * thread removes messages through the Take and Pop calls, resolving unresolved mouse input at the
 * head before taking input. A registry maps thread ids to queues. A thread_local holder removes
 * the queue at thread exit and closes it, so posts fail from then on and every waiting sender is
 * answered with 0.
 */
#include "platform/winapi/user/MessageQueue.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Threads.h"

#include <algorithm>
#include <map>

namespace winapi_user::detail {

// A range of 0 to 0 means no filter. Otherwise the bounds are inclusive. For example, first 0x200
// and last 0x100 admit 0x300 and 0x50 but not 0x150.
bool MessageFilter::Admits(UINT message) const
{
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return message >= first && message <= last;
    // Win32 reads a reversed range as everything outside it.
    return message >= first || message <= last;
}

// A null filter window admits every target. The value -1 admits only thread messages, those with
// no window. Any other window admits itself and its descendants, as IsChild reports them.
bool MessageFilter::AdmitsWindow(HWND target) const
{
    if (hwnd == nullptr)
        return true;
    if (hwnd == reinterpret_cast<HWND>(-1))
        return target == nullptr;
    return target == hwnd || (target && IsChild(hwnd, target));
}

// Mouse input is queued as its client message before its window is known. Resolution may turn it
// into the non-client form, or a move may bring a leave message, so each of these possible
// outcomes is tested against the filter.
bool MessageFilter::AdmitsMouse(UINT clientMessage) const
{
    // The offset between the client and non-client button messages. Subtracting it maps a client
    // mouse message onto its non-client counterpart.
    constexpr UINT clientToNonClient = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;
    return Admits(clientMessage) || Admits(clientMessage - clientToNonClient) ||
           (clientMessage == WM_MOUSEMOVE && (Admits(WM_MOUSELEAVE) || Admits(WM_NCMOUSELEAVE)));
}

// The order of the tests matters. The move messages fall inside the mouse range, so they are
// tested first to get QS_MOUSEMOVE and not QS_MOUSEBUTTON. Anything unmatched is counted as a
// posted message.
UINT QueueStatusBitOf(UINT message)
{
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        return QS_KEY;
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE)
        return QS_MOUSEMOVE;
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK))
        return QS_MOUSEBUTTON;
    if (message == WM_TIMER)
        return QS_TIMER;
    if (message == WM_PAINT)
        return QS_PAINT;
    return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

void MessageQueue::Arrived(UINT bits)
{
    m_changed |= bits;
    Signal();
}

// Returns false once Close has run. The message is still appended and m_changed set under the
// lock, and Signal follows only after the lock is released.
bool MessageQueue::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_posted.push_back(msg);
        m_changed |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    Signal();
    return true;
}

bool MessageQueue::PostInput(InputMessage input)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        // The bit comes from the message as queued. For unresolved mouse input that is the client
        // message.
        m_changed |= QueueStatusBitOf(input.msg.message);
        m_input.push_back(std::move(input));
    }
    Signal();
    return true;
}

// The quit is a flag, not an entry in m_posted, so a second call only replaces the exit code. It
// is accepted even after Close.
void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_quitCode = exitCode;
        m_changed |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    Signal();
}

// False after Close. SendMessageA then returns 0 without waiting.
bool MessageQueue::PushSent(std::shared_ptr<SentMessage> sent)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_sent.push_back(std::move(sent));
        m_changed |= QS_SENDMESSAGE;
    }
    Signal();
    return true;
}

// m_woken records bits for sources the deques do not hold, such as timers, paint and the display.
// StatusBits reports them until ClearChangedBits.
void MessageQueue::Wake(UINT queueStatusBits)
{
    {
        std::lock_guard lock(m_mutex);
        m_changed |= queueStatusBits;
        m_woken |= queueStatusBits;
    }
    Signal();
}

// Sent messages are handed out first in, first out, and each one exactly once.
std::shared_ptr<SentMessage> MessageQueue::PopSent()
{
    std::lock_guard lock(m_mutex);
    if (m_sent.empty())
        return nullptr;
    auto sent = std::move(m_sent.front());
    m_sent.pop_front();
    return sent;
}

// Takes the first admitted message, which need not be the head. When remove is false the message
// stays queued, so a later Get returns the same message.
bool MessageQueue::TakePosted(const MessageFilter& filter, bool remove, MSG& out)
{
    std::lock_guard lock(m_mutex);
    const auto found =
        std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& msg) { return filter.Admits(msg); });
    if (found == m_posted.end())
        return false;
    out = *found;
    if (remove)
        m_posted.erase(found);
    return true;
}

bool MessageQueue::TakeInput(const MessageFilter& filter, bool remove, InputMessage& out, const InputRouter& route)
{
    std::lock_guard lock(m_mutex);
    // Routing happens first and changes the queued entry in place, setting its window or key
    // message. A key or character that the router places nowhere is discarded here, even on a
    // peek.
    std::erase_if(m_input, [&](InputMessage& input) {
        return (input.route == InputRoute::Focus || input.route == InputRoute::FocusOrActive) && !route(input);
    });
    // Unresolved mouse entries are skipped, not waited for. They are taken only through
    // TakeUnresolvedMouse.
    const auto found = std::find_if(m_input.begin(), m_input.end(), [&](const InputMessage& input) {
        return input.route != InputRoute::Mouse && filter.Admits(input.msg);
    });
    if (found == m_input.end())
        return false;
    out = *found;
    if (remove)
        m_input.erase(found);
    return true;
}

std::optional<InputMessage> MessageQueue::TakeUnresolvedMouse(const MessageFilter& filter)
{
    std::lock_guard lock(m_mutex);
    // Only the head is ever considered, so mouse input is resolved strictly in arrival order and
    // never overtakes earlier input.
    if (m_input.empty() || m_input.front().route != InputRoute::Mouse ||
        !filter.AdmitsMouse(m_input.front().msg.message))
        return std::nullopt;
    InputMessage head = std::move(m_input.front());
    m_input.pop_front();
    return head;
}

// Inserting the whole range at begin keeps the inputs in their given order ahead of everything
// already queued.
void MessageQueue::PutFirst(std::vector<InputMessage> inputs)
{
    std::lock_guard lock(m_mutex);
    m_input.insert(m_input.begin(), std::make_move_iterator(inputs.begin()), std::make_move_iterator(inputs.end()));
}

bool MessageQueue::TakeQuit(const MessageFilter& filter, bool remove, MSG& out)
{
    std::lock_guard lock(m_mutex);
    // WM_QUIT has no window, so a filter on a specific window never sees it.
    if (!m_quit || !filter.Admits(WM_QUIT) || !filter.AdmitsWindow(nullptr))
        return false;
    // The time is taken when the message is taken, and the point is left empty.
    out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, GetTickCount(), {}};
    // A peek leaves the flag set, so the next Get still returns WM_QUIT.
    if (remove)
        m_quit = false;
    return true;
}

// Routed input is kept, since it gets its window only when it is taken.
void MessageQueue::PurgeWindow(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posted, [&](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(
        m_input, [&](const InputMessage& input) { return input.route == InputRoute::Fixed && input.msg.hwnd == hwnd; });
}

UINT MessageQueue::ChangedBits() const
{
    std::lock_guard lock(m_mutex);
    return m_changed;
}

// Unlike ChangedBits, these bits are computed from the current contents, plus whatever Wake
// recorded.
UINT MessageQueue::StatusBits() const
{
    std::lock_guard lock(m_mutex);
    UINT bits = m_woken;
    if (!m_posted.empty() || m_quit)
        bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!m_sent.empty())
        bits |= QS_SENDMESSAGE;
    for (const auto& input : m_input)
        bits |= QueueStatusBitOf(input.msg.message);
    return bits;
}

// Also clears m_woken, so a Wake counts only until the thread's next look.
void MessageQueue::ClearChangedBits()
{
    std::lock_guard lock(m_mutex);
    m_changed = 0;
    m_woken = 0;
}

// The pending senders are answered after the lock is released, with result 0. The quit flag is
// left as it was.
void MessageQueue::Close()
{
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        pending.swap(m_sent);
        m_posted.clear();
        m_input.clear();
    }
    for (const auto& sent : pending)
        CompleteSent(*sent, 0);
}

// The result is stored before the atomic done flag is set, so a sender that sees done also reads
// the result. If the sender's queue is already gone, nobody is woken.
void CompleteSent(SentMessage& sent, LRESULT result)
{
    sent.result = result;
    sent.done = true;
    if (const auto sender = sent.sender.lock())
        sender->Signal();
}

namespace {

std::mutex g_registryMutex;
std::map<DWORD, std::shared_ptr<MessageQueue>>& Registry()
{
    // Never destroyed: objects freed at program exit (the class library's Application and its
    // forms) still reach it after static destructors have begun.
    static std::map<DWORD, std::shared_ptr<MessageQueue>>& registry =
        *new std::map<DWORD, std::shared_ptr<MessageQueue>>;
    return registry;
}

// Owns the thread's queue for the thread's lifetime; at thread exit the queue leaves the registry,
// so later posts to the thread fail as Win32's do, and waiting senders are released.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;

    // A holder whose thread never created a queue has nothing to undo.
    ~QueueHolder()
    {
        if (!queue)
            return;
        {
            std::lock_guard lock(g_registryMutex);
            // After this erase, QueueOfThread no longer finds the queue, and Close makes any post
            // through a queue already obtained fail.
            Registry().erase(queue->ThreadId());
        }
        queue->Close();
    }
};

thread_local QueueHolder t_queue;

} // namespace

// Created lazily on the calling thread's first use and registered under its thread id, so that
// other threads can find it.
std::shared_ptr<MessageQueue> CurrentQueue()
{
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard lock(g_registryMutex);
        Registry()[t_queue.queue->ThreadId()] = t_queue.queue;
    }
    return t_queue.queue;
}

// Never creates a queue. A thread that has not called CurrentQueue yet gives nullptr.
std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId)
{
    std::lock_guard lock(g_registryMutex);
    const auto found = Registry().find(threadId);
    return found == Registry().end() ? nullptr : found->second;
}

} // namespace winapi_user::detail
