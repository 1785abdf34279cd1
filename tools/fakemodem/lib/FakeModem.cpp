/*
 * Runs a simulated modem on its own thread behind a pseudo-terminal whose slave path the overlay
 * file announces to the program under test. The constructor presents the line and starts Run,
 * which repeats PollOnce: wait on an eventfd and the pty master, feed host bytes to the behaviour,
 * run timed behaviour, turn events into transcript lines, received commands and queued replies,
 * carry out a pending plug or unplug, and notify m_changed. Test-thread calls change settings or
 * inject events under m_lock and Wake the thread, while Expect, WaitForStatus and Await block on
 * m_changed. Stop joins the thread before releasing the pty and overlay.
 */
#include "tools/fakemodem/lib/FakeModem.h"

#include "tools/fakemodem/lib/ModemPty.h"
#include "tools/fakemodem/lib/OverlayFile.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// substr clamps, so a prefix longer than the text never matches and an empty prefix matches
// everything; e.g. "AT+CSQ" starts with "AT".
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

FakeModem::FakeModem(FakeModemOptions options)
{
    m_behaviour.Settings() = options.settings;
    // An empty overlay path falls back to the default one.
    if (options.overlayPath.empty())
        options.overlayPath = OverlayFile::DefaultPath();
    m_overlay = std::make_unique<OverlayFile>(options.overlayPath, options.comName, options.description);
    m_pty = std::make_unique<ModemPty>();
    // The pty is created first so its slave path exists before the overlay announces it.
    m_overlay->Present(m_pty->SlavePath());
    m_transcript.Add(Transcript::Direction::Note,
                     "plugged in as " + m_overlay->ComName() + " on " + m_pty->SlavePath());
    // Non-blocking, so draining it in PollOnce never waits; the thread polls it to learn of
    // changes made elsewhere.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        throw std::runtime_error("cannot create the simulated modem's wake-up event");
    // The thread starts last, once every member it reads is set up.
    m_thread = std::thread([this] { Run(); });
}

FakeModem::~FakeModem()
{
    Stop();
    // Stop has joined the thread, so nothing polls the descriptor once it is closed.
    close(m_wakeFd);
}

void FakeModem::Stop()
{
    {
        std::lock_guard guard(m_lock);
        // m_stopped lets Stop run only once, e.g. an explicit Stop followed by the destructor;
        // m_stopping is separate because the thread also sets it when poll fails.
        if (m_stopped)
            return;
        m_stopped = true;
        m_stopping = true;
    }
    // Ends a poll that may be waiting with no timeout.
    Wake();
    m_thread.join();
    std::lock_guard guard(m_lock);
    m_pty.reset();
    m_overlay->Withdraw();
    // Wakes any Await or Expect still waiting, so they see m_stopping or time out against a line
    // that is gone.
    m_changed.notify_all();
}

std::string FakeModem::OverlayPath() const
{
    std::lock_guard guard(m_lock);
    return m_overlay->Path();
}

std::string FakeModem::ComName() const
{
    std::lock_guard guard(m_lock);
    return m_overlay->ComName();
}

std::string FakeModem::DevicePath() const
{
    std::lock_guard guard(m_lock);
    // Empty while unplugged.
    return m_pty ? m_pty->SlavePath() : std::string();
}

void FakeModem::Run()
{
    while (true) {
        {
            std::lock_guard guard(m_lock);
            // Checked under the lock each round; Stop or a poll failure ends the loop.
            if (m_stopping)
                return;
        }
        PollOnce();
    }
}

void FakeModem::PollOnce()
{
    // poll ignores a descriptor of -1, so while unplugged only the wake-up event is watched.
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
    int timeout = -1;
    {
        std::lock_guard guard(m_lock);
        if (m_pty)
            fds[1] = {m_pty->MasterFd(), static_cast<short>(POLLIN | (m_output.empty() ? 0 : POLLOUT)), 0};
        if (const auto due = m_behaviour.NextDue()) {
            // Rounded up so an event 0.4 ms away waits 1 ms instead of 0 and the loop does not
            // spin; an overdue event gives 0, and no scheduled event leaves the timeout at -1,
            // waiting for a descriptor or Wake.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - ModemClock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
        }
    }
    // Only this thread closes the line (Plug and Unplug are carried out here), so the descriptor
    // polled is never one closed meanwhile.
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
        // EINTR just starts another round; any other failure stops the modem and wakes the
        // waiters.
        std::lock_guard guard(m_lock);
        m_transcript.Add(Transcript::Direction::Note, "cannot wait for the line any more; the modem stops");
        m_stopping = true;
        m_changed.notify_all();
        return;
    }
    if (fds[0].revents & POLLIN) {
        eventfd_t count = 0;
        // Reading resets the counter, so several Wake calls collapse into one and the next poll
        // blocks again.
        eventfd_read(m_wakeFd, &count);
    }
    std::lock_guard guard(m_lock);
    // Host bytes are read before due events run, so replies to them are queued in order; queued
    // output is retried by the Flush in Handle every round.
    if (fds[1].revents & POLLIN)
        ReadFromHost();
    ModemEvents events;
    m_behaviour.RunDue(ModemClock::now(), events);
    Handle(events);
    // Plug and unplug requested by Await are carried out here, the only thread that closes the
    // line.
    if (m_request != Request::None)
        CarryOut(m_request);
    // Every round notifies, so each waiter re-checks its condition.
    m_changed.notify_all();
}

void FakeModem::ReadFromHost()
{
    char buffer[4096];
    // Reads chunk by chunk until read returns 0 or fails with anything but EINTR.
    while (m_pty) {
        const ssize_t got = read(m_pty->MasterFd(), buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        ModemEvents events;
        // Each chunk is handled at once, so replies keep the order of the commands.
        m_behaviour.Receive(std::string_view(buffer, static_cast<std::size_t>(got)), ModemClock::now(), events);
        Handle(events);
    }
}

void FakeModem::Handle(ModemEvents& events)
{
    // Commands and SMS texts are logged and kept in m_received for Expect; data is only noted;
    // replies are queued while plugged and noted and dropped while unplugged.
    for (auto& event : events) {
        switch (event.kind) {
        case ModemEvent::Kind::Command:
            // The transcript shows the terminator the host sent; m_received keeps the bytes as the
            // event carries them.
            m_transcript.Add(Transcript::Direction::FromHost, event.bytes + "\r");
            m_received.push_back(std::move(event));
            break;
        case ModemEvent::Kind::SmsText:
            m_transcript.Add(Transcript::Direction::FromHost, event.bytes + "\x1a");
            m_received.push_back(std::move(event));
            break;
        case ModemEvent::Kind::Data:
            m_transcript.Add(Transcript::Direction::Note,
                             "carried " + std::to_string(event.bytes.size()) + " bytes of data to the far end");
            break;
        case ModemEvent::Kind::Reply:
            if (m_pty)
                m_output.push_back(std::move(event.bytes));
            else
                m_transcript.Add(Transcript::Direction::Note,
                                 "unplugged, not sent: " + ModemReplies::Printable(event.bytes));
            break;
        }
    }
    // The caller's vector is left empty after its events were moved out.
    events.clear();
    Flush();
}

void FakeModem::Flush()
{
    // One write per burst; only a line that is full (the host not reading) splits one.
    while (m_pty && !m_output.empty()) {
        std::string& burst = m_output.front();
        const std::size_t written = m_pty->WriteSome(burst);
        // Nothing written means the line is full; the burst stays queued and POLLOUT is asked for
        // next round.
        if (written == 0)
            return;
        m_transcript.Add(Transcript::Direction::ToHost, std::string_view(burst).substr(0, written));
        // e.g. a 10-byte burst with 6 written: the transcript gets the first 6 and the last 4 stay
        // at the front of the queue.
        if (written < burst.size()) {
            burst.erase(0, written);
            return;
        }
        m_output.pop_front();
    }
}

// Adds 1 to the eventfd counter, which makes it readable and ends the thread's poll.
void FakeModem::Wake() const { eventfd_write(m_wakeFd, 1); }

void FakeModem::CarryOut(Request request)
{
    // Cleared first, so Await's wait ends even when a step below throws.
    m_request = Request::None;
    try {
        // Unplug while unplugged and Plug while plugged do nothing.
        if (request == Request::Unplug && m_pty) {
            // The overlay stops announcing the line before the pty closes; queued replies are
            // dropped and the behaviour starts afresh.
            m_overlay->Withdraw();
            m_pty.reset();
            m_output.clear();
            m_behaviour.PowerCycle();
            m_transcript.Add(Transcript::Direction::Note, "unplugged");
        } else if (request == Request::Plug && !m_pty) {
            // The new pty is stored only after Present succeeds; if it throws, m_pty stays null
            // and the new pty is destroyed.
            auto pty = std::make_unique<ModemPty>();
            m_overlay->Present(pty->SlavePath());
            m_pty = std::move(pty);
            m_transcript.Add(Transcript::Direction::Note,
                             "plugged in as " + m_overlay->ComName() + " on " + m_pty->SlavePath());
        }
    } catch (...) {
        // Kept for Await to rethrow on the test thread.
        m_requestError = std::current_exception();
    }
}

void FakeModem::Await(Request request)
{
    std::unique_lock guard(m_lock);
    // Once the modem is stopping, requests return without effect.
    if (m_stopping)
        return;
    m_request = request;
    m_requestError = nullptr;
    Wake();
    // Waits until the thread clears the request, or the modem stops, in which case Await returns
    // without an error.
    m_changed.wait(guard, [&] { return m_request == Request::None || m_stopping; });
    if (m_requestError)
        std::rethrow_exception(std::exchange(m_requestError, nullptr));
}

void FakeModem::Unplug() { Await(Request::Unplug); }

void FakeModem::Plug() { Await(Request::Plug); }

void FakeModem::SetSignal(int value)
{
    // Checked before taking the lock; values outside 0 to 31 and 99 throw.
    if (!IsSignalValue(value))
        throw std::invalid_argument("a signal value is 0 to 31, or 99, not " + std::to_string(value));
    std::lock_guard guard(m_lock);
    m_behaviour.Settings().signal = value;
}

void FakeModem::SetDialOutcome(DialOutcome outcome, std::chrono::milliseconds delay)
{
    std::lock_guard guard(m_lock);
    m_behaviour.Settings().dialOutcome = outcome;
    m_behaviour.Settings().dialDelay = delay;
}

void FakeModem::SetSmsOutcome(SmsOutcome outcome, int cmsErrorCode)
{
    std::lock_guard guard(m_lock);
    m_behaviour.Settings().smsOutcome = outcome;
    m_behaviour.Settings().cmsErrorCode = cmsErrorCode;
}

void FakeModem::SetSmsDelay(std::chrono::milliseconds delay)
{
    std::lock_guard guard(m_lock);
    m_behaviour.Settings().smsDelay = delay;
}

void FakeModem::SetRingInterval(std::chrono::milliseconds interval)
{
    std::lock_guard guard(m_lock);
    m_behaviour.Settings().ringInterval = interval;
}

void FakeModem::OverrideReply(const std::string& prefix, const std::string& reply)
{
    std::lock_guard guard(m_lock);
    m_behaviour.OverrideReply(prefix, reply);
}

void FakeModem::ClearOverrides()
{
    std::lock_guard guard(m_lock);
    m_behaviour.ClearOverrides();
}

void FakeModem::Inject(const std::function<void(ModemEvents&)>& action)
{
    std::lock_guard guard(m_lock);
    ModemEvents events;
    // The action runs under the lock, so the thread never touches the behaviour at the same time.
    action(events);
    Handle(events);
    Wake(); // the thread waits for what may now be scheduled, or for a line that was full
    m_changed.notify_all();
}

void FakeModem::Ring(const std::string& callerNumber)
{
    Inject([&](ModemEvents& events) { m_behaviour.Ring(callerNumber, ModemClock::now(), events); });
}

void FakeModem::NoCarrier()
{
    Inject([&](ModemEvents& events) { m_behaviour.DropCall(events); });
}

void FakeModem::DeliverSms(const std::string& number, const std::string& text)
{
    // The timestamp is taken before Inject takes the lock.
    const std::string timestamp = ModemReplies::SmsTimestampNow();
    Inject([&](ModemEvents& events) { m_behaviour.DeliverSms(number, text, timestamp, events); });
}

void FakeModem::ConfirmSmsLate()
{
    Inject([&](ModemEvents& events) { m_behaviour.ConfirmSmsLate(events); });
}

void FakeModem::Send(const std::string& bytes)
{
    // The bytes go to the host as one reply, unchanged.
    Inject([&](ModemEvents& events) { events.push_back({ModemEvent::Kind::Reply, bytes}); });
}

std::string FakeModem::ExpectCommand(std::string_view prefix, std::chrono::milliseconds timeout)
{
    return Expect(ModemEvent::Kind::Command, prefix, timeout,
                  "a command beginning with \"" + ModemReplies::Printable(prefix) + "\"");
}

std::string FakeModem::ExpectSmsText(std::chrono::milliseconds timeout)
{
    return Expect(ModemEvent::Kind::SmsText, {}, timeout, "an SMS text ended by Ctrl-Z");
}

std::string FakeModem::Expect(ModemEvent::Kind kind, std::string_view prefix, std::chrono::milliseconds timeout,
                              const std::string& what)
{
    std::unique_lock guard(m_lock);
    std::string found;
    // The predicate is checked first, so an event already received returns at once; a match moves
    // m_expectCursor past it, e.g. with [AT, ATD, AT+CSQ] and cursor 0, ExpectCommand("AT+C")
    // returns index 2 and a later ExpectCommand("ATD") no longer sees index 1.
    const bool matched = m_changed.wait_for(guard, timeout, [&] {
        for (std::size_t index = m_expectCursor; index < m_received.size(); ++index) {
            if (m_received[index].kind == kind && StartsWith(m_received[index].bytes, prefix)) {
                found = m_received[index].bytes;
                m_expectCursor = index + 1;
                return true;
            }
        }
        return false;
    });
    // A timeout throws with the whole transcript in the message.
    if (!matched)
        throw FakeModemError(Failure(what, timeout));
    return found;
}

void FakeModem::WaitForStatus(const std::function<bool(const ModemStatus&)>& condition, std::string_view what,
                              std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    // The condition is checked under the lock at once and after each notification, against the
    // current status.
    if (!m_changed.wait_for(guard, timeout, [&] { return condition(m_behaviour.Status()); }))
        throw FakeModemError(Failure(std::string(what), timeout));
}

std::string FakeModem::Failure(const std::string& what, std::chrono::milliseconds timeout) const
{
    // e.g. "the simulated modem did not see an SMS text ended by Ctrl-Z within 500 ms;
    // transcript:" followed by the transcript text.
    return "the simulated modem did not see " + what + " within " + std::to_string(timeout.count()) +
           " ms; transcript:\n" + m_transcript.Text();
}

ModemStatus FakeModem::Status() const
{
    std::lock_guard guard(m_lock);
    // Returned by value, taken under the lock while the thread cannot change it.
    return m_behaviour.Status();
}
