#pragma once

#include "platform/winapi/kernel/KernelObject.h"
#include "platform/winapi/user/WinUser.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace winapi_user::detail {

class MessageQueue;

// A message sent from another thread, waiting for the receiving thread to handle it.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    std::atomic<bool> done{false};
    std::weak_ptr<MessageQueue> sender;
};

// What a window filter and a message range of GetMessage/PeekMessage let through.
struct MessageFilter {
    HWND hwnd = nullptr;
    UINT first = 0;
    UINT last = 0;

    [[nodiscard]] bool Admits(UINT message) const;
    [[nodiscard]] bool AdmitsWindow(HWND target) const;
    [[nodiscard]] bool Admits(const MSG& msg) const { return Admits(msg.message) && AdmitsWindow(msg.hwnd); }
    // Whether mouse input of this client message may become a message the filter lets through
    // (the client or non-client message, or the leave a move can bring).
    [[nodiscard]] bool AdmitsMouse(UINT clientMessage) const;
};

// Which window an input message goes to. As in Win32, input goes to the window that has the
// focus, the capture or the pointer when the thread takes it out of its queue, not when it
// happened: keys typed right after a click that moves the focus reach the control the click
// focused, and a click that comes right after the release of another is not taken by the
// window that held the capture until that release was handled.
enum class InputRoute {
    Fixed,         // the window the message names
    FocusOrActive, // a key: the focus, else the active window
    Focus,         // a typed character: the focus only
    Mouse,         // mouse input not yet given its window: the message is the client one, `pt`
                   // the screen point; it is resolved when it comes to the head of the queue
};

// An input message and what the translation of its key needs to know.
struct InputMessage {
    MSG msg{};
    std::string text; // what the key types (UTF-8), for TranslateMessage
    InputRoute route = InputRoute::Fixed;
    bool systemKey = false; // an Alt combination or F10: WM_SYS* wherever the focus is
};

// Gives a routed input message its window (and a key its message) as the taking thread's
// keyboard stands; false when no window takes it.
using InputRouter = std::function<bool(InputMessage&)>;

// One thread's queue. It is a kernel Waitable so that MsgWaitForMultipleObjects waits on kernel
// handles and the queue together: it is signalled (auto-reset) whenever something arrives, and the
// owning thread looks at its contents before waiting again, so no arrival is ever missed.
class MessageQueue final : public winapi_kernel::Waitable {
public:
    explicit MessageQueue(DWORD threadId) : m_threadId(threadId) {}

    [[nodiscard]] DWORD ThreadId() const { return m_threadId; }

    // False once the thread has ended.
    bool Post(const MSG& msg);
    bool PostInput(InputMessage input);
    void PostQuit(int exitCode);
    bool PushSent(std::shared_ptr<SentMessage> sent);
    // Something else (a timer, an invalid window, the display) has new work for the thread.
    void Wake(UINT queueStatusBits);

    [[nodiscard]] std::shared_ptr<SentMessage> PopSent();
    [[nodiscard]] bool TakePosted(const MessageFilter& filter, bool remove, MSG& out);
    // Routed input is given its window by `route` first; what no window takes is dropped. Mouse
    // input not yet resolved is never taken.
    [[nodiscard]] bool TakeInput(const MessageFilter& filter, bool remove, InputMessage& out, const InputRouter& route);
    // The first input message, taken out, when it is mouse input not yet resolved that may
    // become a message the filter lets through.
    [[nodiscard]] std::optional<InputMessage> TakeUnresolvedMouse(const MessageFilter& filter);
    // Puts resolved input back at the head of the queue, in the given order.
    void PutFirst(std::vector<InputMessage> inputs);
    [[nodiscard]] bool TakeQuit(const MessageFilter& filter, bool remove, MSG& out);
    // Drops the posted and input messages for a window that is being destroyed (routed input
    // goes to whichever window takes it when it is taken).
    void PurgeWindow(HWND hwnd);

    // The kinds of messages that arrived since the thread last looked (Get/PeekMessage), and
    // the kinds that are in the queue now (QS_* bits).
    [[nodiscard]] UINT ChangedBits() const;
    [[nodiscard]] UINT StatusBits() const;
    void ClearChangedBits();

    // The thread ended: senders waiting for it get 0.
    void Close();

protected:
    void OnWaitSatisfied() override { ClearSignalWhileLocked(); }

private:
    void Arrived(UINT bits);

    const DWORD m_threadId;
    mutable std::mutex m_mutex;
    std::deque<MSG> m_posted;
    std::deque<InputMessage> m_input;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    UINT m_changed = 0;
    UINT m_woken = 0;
    bool m_closed = false;
};

// The calling thread's queue, created on first use.
[[nodiscard]] std::shared_ptr<MessageQueue> CurrentQueue();
// The queue of a thread, or nullptr when it has none (yet, or any more).
[[nodiscard]] std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId);
// Marks a sent message answered and wakes its sender.
void CompleteSent(SentMessage& sent, LRESULT result);

// The queue status bit of a message's kind.
[[nodiscard]] UINT QueueStatusBitOf(UINT message);

} // namespace winapi_user::detail
