#pragma once

#include "platform/winapi/kernel/KernelObject.h"
#include "platform/winapi/ras/DialCommand.h"
#include "platform/winapi/ras/PppdProcess.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// How long a dial may stay silent. pppd logs every step of a dial, and chat, which dials for it,
// waits at most ChatReplyTimeout for each reply of the modem before it gives up and says so; a
// dial that says nothing for longer is stuck (a modem that stopped answering, a pppd hung on the
// port) and would keep the modem's port from the manager for good.
inline constexpr std::chrono::milliseconds DialSilenceLimit = ChatReplyTimeout + std::chrono::seconds(15);
// How long pppd has after SIGTERM, at a hang-up or a silent dial, before its group gets SIGKILL.
inline constexpr std::chrono::milliseconds PppdTerminateGrace{3'000};

// Ends a dial whose pppd says nothing for DialSilenceLimit: tells `onSilence` (which records why
// the dial ended), then sends SIGTERM and, PppdTerminateGrace later, SIGKILL. It runs on a thread
// of its own, on the kernel clock, until the process ends or Stop.
class SilenceWatch {
public:
    // The silence is counted from `sinceMs` on the kernel clock (when the dial began).
    SilenceWatch(std::shared_ptr<PppdProcess> process, std::uint64_t sinceMs, std::function<void()> onSilence);
    ~SilenceWatch();
    SilenceWatch(const SilenceWatch&) = delete;
    SilenceWatch& operator=(const SilenceWatch&) = delete;

    // pppd said something: the silence starts anew.
    void Heard();
    // Returns once the watch has ended; a process it has begun to end is reaped first. Safe from
    // several threads; not from `onSilence`.
    void Stop();

private:
    void Run();
    [[nodiscard]] std::optional<std::uint64_t> WaitForSilence();
    [[nodiscard]] std::uint64_t SilenceEndMs() const;

    const std::shared_ptr<PppdProcess> m_process;
    const std::function<void()> m_onSilence;
    const std::shared_ptr<winapi_kernel::Waitable> m_stopped = std::make_shared<winapi_kernel::Waitable>();
    std::atomic<std::uint64_t> m_heardMs;
    std::mutex m_joinMutex;
    std::thread m_thread;
};
