#pragma once

#include "apps/modem/core/ModemLink.h"

#include "platform/classlib/core/Thread.h"

#include <cstdint>
#include <memory>
#include <string>

// How long the worker waits for the answer to a command, in milliseconds: a dial or feature code
// about 30 s, a hang-up about 10 s, anything else about 3 s.
[[nodiscard]] DWORD AnswerTimeout(TModemCommand command);
// How long the worker pauses before it writes a command: the caller-ID query, sent on the first
// RING, waits a moment for the modem to learn the caller.
[[nodiscard]] DWORD PauseBeforeWrite(TModemCommand command);

// The wait for the answer to one command, on the kernel clock. It is over once the time-out has
// passed while the machine ran the worker: a wait that came back well after the time it asked for
// (a machine too busy to run the worker, and the reader and the window that bring the answer with
// it) goes on for a grace period after it, so that an answer that reached the port during the
// stall is still taken. Likewise, while the port holds bytes the main thread has not yet handed to
// the receive path, the wait goes on (up to MaxDeliveryWaitMs past its time-out): the modem did
// answer in time, it is the main thread that is late. A slow machine makes the wait longer, never
// shorter.
class TAnswerWait {
public:
    // How late a wait may come back and still count as on time.
    static constexpr DWORD LateToleranceMs = 200;
    // How long a wait that came back late goes on at least.
    static constexpr DWORD GraceMs = 1000;
    // How long past its time-out a wait goes on for bytes that wait for the main thread; a main
    // thread busy longer than this is taken for hung.
    static constexpr DWORD MaxDeliveryWaitMs = 30000;

    TAnswerWait(std::uint64_t startMs, DWORD timeoutMs)
        : m_deadline(startMs + timeoutMs), m_deliveryLimit(m_deadline + MaxDeliveryWaitMs)
    {
    }

    // How long the worker may block from `nowMs` on; 0 once the wait is over.
    [[nodiscard]] DWORD Remaining(std::uint64_t nowMs) const;
    // A block that began at `askedAtMs` for at most `askedMs` came back at `nowMs`.
    void Woke(std::uint64_t askedAtMs, DWORD askedMs, std::uint64_t nowMs);
    // At `nowMs`, received bytes wait for the main thread.
    void AwaitingDelivery(std::uint64_t nowMs);

private:
    std::uint64_t m_deadline;
    std::uint64_t m_deliveryLimit;
};

// The worker thread: drives the modem strictly one command at a time. It takes the next command,
// writes it, and waits for the modem's answer up to its final result, however many blocks it
// comes in (an OK that closes an answer is never taken for a code of its own); the command and its
// answer go onto the response queue for the main timer. When the time is up before the final
// result, what came of the answer is still the answer. Codes the modem sends by itself go there
// too, as records with no command (TModemCommand::None), whether they arrive while the worker is
// idle or while a command waits for its answer (they are then told apart from the answer and the
// wait goes on).
// Nothing is dropped: when the response queue is full the worker waits for room.
//
// A command other than an SMS send that gets no answer in time (see TAnswerWait) is pushed as a
// timed-out record, and the worker ends. An unanswered SMS send is left to the main timer's SMS
// watchdog.
//
// Created suspended. Every wait blocks on the link's event (and Sleep for the pauses before the
// caller-ID query and inside an SMS send), waking also when a code kept back for its rest is due,
// so an idle worker costs nothing and a Suspend takes effect there. Stop ends it promptly from any wait; hold it in a
// TTCommPtr, whose deleter stops it and waits for it.
class TTComm : public TThread {
public:
    TTComm(TModemLink& link, TCommandPort& port);

    // Marks the thread terminated and wakes it.
    void Stop();

protected:
    void Execute() override;

private:
    // Returns false when the worker is to end.
    [[nodiscard]] bool RunCommand(const TCommand& command);
    void Write(const TCommand& command);
    // Pushes one record, waiting for room; false when stopped first.
    bool PushResponse(const TCommand& record);
    // Pushes every code received while no command is outstanding.
    bool ForwardUnsolicited();
    // Blocks until something changes, or `ms` passes.
    void AwaitWork(DWORD ms);

    TModemLink& m_link;
    TCommandPort& m_port;
};

// Stops the worker (waking it wherever it waits), waits for it and deletes it.
struct TTCommDeleter {
    void operator()(TTComm* worker) const;
};

using TTCommPtr = std::unique_ptr<TTComm, TTCommDeleter>;
