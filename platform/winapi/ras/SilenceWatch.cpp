#include "platform/winapi/ras/SilenceWatch.h"

#include "platform/rtl/Trace.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/ras/KernelDeadline.h"

#include <array>
#include <utility>

SilenceWatch::SilenceWatch(std::shared_ptr<PppdProcess> process, std::uint64_t sinceMs, std::function<void()> onSilence)
    : m_process(std::move(process)), m_onSilence(std::move(onSilence)), m_heardMs(sinceMs), m_thread([this] { Run(); })
{
}

SilenceWatch::~SilenceWatch() { Stop(); }

void SilenceWatch::Heard() { m_heardMs = GetTickCount64(); }

void SilenceWatch::Stop()
{
    m_stopped->Signal();
    std::lock_guard lock(m_joinMutex);
    if (m_thread.joinable())
        m_thread.join();
}

void SilenceWatch::Run()
{
    const auto silentSinceMs = WaitForSilence();
    if (!silentSinceMs)
        return;
    if (TraceEnabled(TraceChannel::Ras))
        TraceLine(TraceChannel::Ras, "pppd has been silent too long: ending the dial");
    m_onSilence();
    // The grace is counted from when the silence ran out, however late this thread got here.
    m_process->Terminate(*silentSinceMs + static_cast<std::uint64_t>(PppdTerminateGrace.count()));
}

// When the limit ran out; nothing when the process ended or the watch was stopped first.
std::optional<std::uint64_t> SilenceWatch::WaitForSilence()
{
    const std::array<std::shared_ptr<winapi_kernel::Waitable>, 2> ends = {m_stopped, m_process->Ended()};
    for (;;) {
        const std::uint64_t deadline = SilenceEndMs();
        if (winapi_kernel::WaitForObjects(ends, false, TimeoutUntil(deadline)) != WAIT_TIMEOUT)
            return std::nullopt;
        // A line heard meanwhile has moved the deadline on, and the wait goes on.
        if (SilenceEndMs() == deadline)
            return deadline;
    }
}

std::uint64_t SilenceWatch::SilenceEndMs() const
{
    return m_heardMs + static_cast<std::uint64_t>(DialSilenceLimit.count());
}
