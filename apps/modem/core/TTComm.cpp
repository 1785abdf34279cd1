/*
 * Runs the modem worker's loop and the timing of each answer wait. Execute first forwards codes
 * received while idle, then takes the head of the command queue and hands it to RunCommand.
 * RunCommand writes the command, then gathers received codes into one answer until
 * IsCompleteAnswer or MaxAnswerLength, and pushes the result onto the response queue. While it
 * waits, codes that IsUnsolicitedCode picks out are pushed as records of their own. TAnswerWait
 * decides how long each block may last. Every block goes through AwaitWork on the link's work
 * event, so the WakeWorker call in Stop ends any wait.
 */
#include "apps/modem/core/TTComm.h"

#include "platform/winapi/kernel/Clock.h"

#include <algorithm>

namespace {

// The pause between an SMS command line and its text, for the modem's prompt.
constexpr DWORD SmsPromptPause = 300;
// The pause between the first RING and the question who calls.
constexpr DWORD CallerIdPause = 50;
// An answer that runs on this long without its final result is given out as it is (a record
// holds at most TBuffer::MaxDataLength bytes).
constexpr std::size_t MaxAnswerLength = 8192;

// The command with the answer that came for it.
TCommand Answered(const TCommand& command, const std::string& answer)
{
    // Cmd and the command kind come from the request; the received text takes the place of Data.
    return {command.Cmd, answer, ckAnswered, command.Command};
}

} // namespace

// Feature codes are queued as TModemCommand::Dial, so they share the dial time.
DWORD AnswerTimeout(TModemCommand command)
{
    switch (command) {
    case TModemCommand::Dial:
        return 30010;
    case TModemCommand::HangUp:
        return 10010;
    default:
        return 3010;
    }
}

// Only the caller-ID query pauses; 0 means Write calls no Sleep.
DWORD PauseBeforeWrite(TModemCommand command) { return command == TModemCommand::CallerId ? CallerIdPause : 0; }

DWORD TAnswerWait::Remaining(std::uint64_t nowMs) const
{
    // Clamped below INFINITE so a far deadline never becomes an endless wait; e.g. deadline 10000
    // at now 7000 gives 3000, and at now 12000 gives 0.
    return nowMs >= m_deadline ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(m_deadline - nowMs, INFINITE - 1));
}

void TAnswerWait::Woke(std::uint64_t askedAtMs, DWORD askedMs, std::uint64_t nowMs)
{
    // E.g. asked at 1000 for 500 and woke at 1800: 1800 > 1700, so the deadline becomes at least
    // 2800. max means the deadline only ever grows.
    if (nowMs > askedAtMs + askedMs + LateToleranceMs)
        m_deadline = std::max(m_deadline, nowMs + GraceMs);
}

void TAnswerWait::AwaitingDelivery(std::uint64_t nowMs)
{
    // Capped at m_deliveryLimit, so a main thread that never delivers ends the wait at most
    // MaxDeliveryWaitMs past the first deadline.
    m_deadline = std::max(m_deadline, std::min(nowMs + GraceMs, m_deliveryLimit));
}

TTComm::TTComm(TModemLink& link, TCommandPort& port) : m_link(link), m_port(port) {}

void TTComm::Stop()
{
    Terminate();
    // Terminate only sets the flag; the wake is needed because the worker may be blocked in
    // AwaitWork, even with INFINITE while the response queue is full.
    m_link.WakeWorker();
}

void TTCommDeleter::operator()(TTComm* worker) const
{
    // Stop comes first so the worker leaves any wait before TThreadDeleter handles the thread.
    worker->Stop();
    TThreadDeleter()(worker);
}

void TTComm::Execute()
{
    while (!Terminated()) {
        // Unsolicited codes are drained before each command so they are never mixed into its
        // answer.
        if (!ForwardUnsolicited())
            return;
        if (!m_link.CommandQueue.IsEmpty()) {
            // Copied out before Remove frees the slot.
            const TCommand command = m_link.CommandQueue.Head();
            (void)m_link.CommandQueue.Remove(m_link.CommandQueue.GetHead());
            if (!RunCommand(command))
                return;
            continue;
        }
        // Idle: blocks until woken or until a held-back incomplete code is due.
        AwaitWork(m_link.Received.MsUntilIncompleteDue());
    }
}

bool TTComm::RunCommand(const TCommand& command)
{
    Write(command);
    // The wait starts after Write, so the pauses inside Write do not count against the time-out.
    TAnswerWait wait(GetTickCount64(), AnswerTimeout(command.Command));
    std::string answer;
    for (;;) {
        while (auto code = m_link.Received.Take()) {
            if (IsUnsolicitedCode(*code, command.Command)) {
                if (!PushResponse({"", *code}))
                    return false;
                continue;
            }
            answer += *code;
            if (IsCompleteAnswer(answer) || answer.size() >= MaxAnswerLength)
                return PushResponse(Answered(command, answer));
        }
        if (Terminated())
            return false;
        const std::uint64_t now = GetTickCount64();
        // Asked only once the deadline has passed, so AwaitingDelivery extends only a wait that
        // would otherwise end.
        if (wait.Remaining(now) == 0 && m_port.ReceivedDataWaiting())
            wait.AwaitingDelivery(now);
        const DWORD remaining = wait.Remaining(now);
        if (remaining == 0)
            break;
        // Capped by the incomplete code's due time so a held code is taken promptly.
        const DWORD asked = std::min(remaining, m_link.Received.MsUntilIncompleteDue());
        AwaitWork(asked);
        // `now` is when the block began, which lets Woke tell a late return.
        wait.Woke(now, asked, GetTickCount64());
    }
    // The modem did answer, only without its final result.
    if (!answer.empty())
        return PushResponse(Answered(command, answer));
    // Returning true keeps the worker running; the main timer's SMS watchdog handles the
    // unanswered send.
    if (command.Command == TModemCommand::SendSms)
        return true;
    (void)PushResponse({command.Cmd, command.Data, ckTimedOut, command.Command});
    // The timed-out record keeps the request's Data, and the worker then ends.
    return false;
}

void TTComm::Write(const TCommand& command)
{
    if (const DWORD pause = PauseBeforeWrite(command.Command))
        Sleep(pause);
    const std::string& cmd = command.Cmd;
    if (command.Command != TModemCommand::SendSms) {
        (void)ComWriteStr(m_port, cmd);
        return;
    }
    // The command line is written through its CR, then after SmsPromptPause the rest; e.g.
    // "AT$QCMGS=\"1\"\rHi\x1A" splits after the \r. With no CR the whole command goes first and an
    // empty rest follows.
    const std::size_t lineEnd = cmd.find('\r');
    const std::size_t split = lineEnd == std::string::npos ? cmd.size() : lineEnd + 1;
    // If the command line fails, the text is not written.
    if (!ComWriteStr(m_port, std::string_view(cmd).substr(0, split)))
        return;
    Sleep(SmsPromptPause);
    (void)ComWriteStr(m_port, std::string_view(cmd).substr(split));
}

bool TTComm::PushResponse(const TCommand& record)
{
    while (!m_link.ResponseQueue.Push(record)) {
        if (Terminated())
            return false;
        // Woken by the work event, either when a record is removed or when Stop is called.
        AwaitWork(INFINITE);
    }
    return true;
}

bool TTComm::ForwardUnsolicited()
{
    while (auto code = m_link.Received.Take())
        if (!PushResponse({"", *code}))
            return false;
    return true;
}

void TTComm::AwaitWork(DWORD ms) { (void)WaitForSingleObject(m_link.WorkEvent(), ms); }
