/*
 * Runs one dial on a detached thread of its own. The thread starts pppd on the entry's port and
 * reads pppd's log line by line. Classified lines become notifier calls and a recorded failure,
 * and at the end the final error comes from the log, the start step or pppd's exit status. m_mutex
 * guards the state that API callers share with that thread; the partial log line belongs to the
 * dial thread alone. HangUp may arrive at any point: m_hungUp silences the notifier and keeps pppd
 * from being started. A SilenceWatch ends a dial that goes quiet and records the reason through
 * OnSilence.
 */
#include "platform/winapi/ras/RasConnection.h"

#include "platform/rtl/Trace.h"
#include "platform/winapi/devices/ComPorts.h"
#include "platform/winapi/devices/DeviceSources.h"
#include "platform/winapi/kernel/Clock.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Longest log line handed on whole; a longer run of characters is split into several lines.
constexpr std::size_t MaxLogLine = 4096;
// A fixed value reported as dwBps, whatever the port actually runs at.
constexpr DWORD PortSpeed = 115200;

std::optional<std::string> DevicePathOfPort(const std::string& port)
{
    // An absolute path is used as it stands; anything else is looked up as a COM name, which may
    // find nothing and leads to ERROR_PORT_NOT_FOUND.
    if (!port.empty() && port.front() == '/')
        return port;
    return ComPortDevicePath(port);
}

// Reads one sysfs statistics counter. With no interface yet, a missing file or unparsable text,
// the result is 0.
std::uint64_t ReadCounter(const std::string& interfaceName, const char* counter)
{
    if (interfaceName.empty())
        return 0;
    std::ifstream in(SysfsRoot() + "/class/net/" + interfaceName + "/statistics/" + counter);
    std::uint64_t value = 0;
    return (in >> value) ? value : 0;
}

void CopyText(char* target, std::size_t size, const std::string& text)
{
    const auto length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace

std::shared_ptr<RasConnection> RasConnection::Create(DialPlan plan, RASDIALFUNC notifier)
{
    // Plain new is used because the constructor is private, which rules out make_shared.
    return std::shared_ptr<RasConnection>(new RasConnection(std::move(plan), notifier));
}

void RasConnection::Begin()
{
    // The thread holds a shared_ptr, so the object lives until Run returns, even after RasHangUpA
    // has dropped the table's reference.
    std::thread([self = shared_from_this()] { self->Run(); }).detach();
}

RasConnection::RasConnection(DialPlan plan, RASDIALFUNC notifier)
    : m_plan(std::move(plan)), m_notifier(notifier), m_beganMs(GetTickCount64())
{
}

void RasConnection::Run()
{
    // OpenPort is always notified first. FollowLog runs only if pppd started, but Finish always
    // runs and receives the start error.
    Notify(RASCS_OpenPort, 0);
    const DWORD startError = StartPppd();
    if (!startError)
        FollowLog();
    Finish(startError);
}

DWORD RasConnection::StartPppd()
{
    const auto devicePath = DevicePathOfPort(m_plan.portName);
    if (!devicePath)
        return ERROR_PORT_NOT_FOUND;
    const DialRequest request{*devicePath, m_plan.phoneNumber, m_plan.userName, m_plan.password};
    auto files = DialFiles::Create(request);
    if (!files)
        return ERROR_UNKNOWN;
    const auto arguments = PppdArguments(request, *files);
    // The hang-up check and the publishing of m_process share one lock. HangUp therefore either
    // sees the process and ends it, or has already set m_hungUp, in which case no process is
    // started.
    std::lock_guard lock(m_mutex);
    m_files = std::move(files);
    // Hung up before pppd ever ran: nothing to start.
    if (m_hungUp)
        return ERROR_USER_DISCONNECTION;
    m_process = PppdProcess::Start(arguments);
    if (!m_process)
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    // The watch calls back through a raw this. Finish stops the watch before the dial thread
    // leaves this object.
    m_watch = std::make_shared<SilenceWatch>(m_process, m_beganMs, [this] { OnSilence(); });
    return 0;
}

void RasConnection::FollowLog()
{
    // Waits on the log pipe and the process's exit descriptor with no timeout.
    pollfd fds[2] = {{m_process->LogFd(), POLLIN, 0}, {m_process->ExitFd(), POLLIN, 0}};
    while (!m_process->HasEnded()) {
        // Interrupted polls are retried; any other poll error leaves the loop and goes straight to
        // the wait for pppd's end.
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            ReadLog();
            // At the end of the log only the process's end is left to wait for.
            if (!(fds[0].revents & POLLIN))
                fds[0].fd = -1;
        }
    }
    (void)m_process->WaitForEnd(INFINITE);
    // Drains whatever pppd wrote just before it exited, and then hands on a final line that had no
    // newline.
    ReadLog();
    if (!m_pendingLog.empty())
        HandleLine(std::exchange(m_pendingLog, {}));
}

void RasConnection::ReadLog()
{
    char buffer[1024];
    for (;;) {
        const auto count = read(m_process->LogFd(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // A return of 0 marks the end of the pipe; any other error also ends this read round.
        if (count <= 0)
            return;
        for (const char c : std::string_view(buffer, static_cast<std::size_t>(count))) {
            // A newline or a full buffer ends the line. For example, 4100 characters with no
            // newline become one line of 4096 characters, and the 4097th character starts the next
            // line.
            if (c != '\n' && m_pendingLog.size() < MaxLogLine) {
                m_pendingLog += c;
                continue;
            }
            HandleLine(std::exchange(m_pendingLog, {}));
            if (c != '\n')
                m_pendingLog += c;
        }
    }
}

void RasConnection::HandleLine(const std::string& line)
{
    if (TraceEnabled(TraceChannel::Ras))
        TraceLine(TraceChannel::Ras, line);
    // Any line, classified or not, restarts the silence count. Watch() takes a reference, so the
    // watch outlives this call even if it is reset meanwhile.
    if (const auto watch = Watch())
        watch->Heard();
    const auto classified = ClassifyPppdLine(line);
    {
        std::lock_guard lock(m_mutex);
        // The latest interface name wins, but only the first failure the log explains is kept.
        if (!classified.interfaceName.empty())
            m_interface = classified.interfaceName;
        if (classified.failure && !m_failure)
            m_failure = classified.failure;
    }
    if (classified.reached)
        Advance(*classified.reached);
}

void RasConnection::Advance(DialStep step)
{
    // Moves one step at a time up to the step reached, so the notifier sees every state in order.
    // Going from OpenPort to a step two further on gives two notifications. Once a failure is
    // recorded, nothing more is reported.
    for (;;) {
        DialStep next;
        {
            std::lock_guard lock(m_mutex);
            if (m_failure || m_step >= step)
                return;
            // Relies on DialStep's values being consecutive integers.
            next = static_cast<DialStep>(static_cast<int>(m_step) + 1);
            m_step = next;
            if (next == DialStep::Connected)
                m_connectedAtMs = GetTickCount64();
        }
        // A link that is up may stay quiet for hours.
        if (next == DialStep::Connected)
            StopWatch();
        Notify(RasStateOfStep(next), 0);
    }
}

void RasConnection::Finish(DWORD startError)
{
    // The watch is stopped without m_mutex held, because its thread takes that lock in OnSilence.
    StopWatch();
    bool wasConnected = false;
    DWORD error = 0;
    DialStep step{};
    {
        std::lock_guard lock(m_mutex);
        // The first cause wins: a failure explained by the log, then the start error, and only
        // then pppd's exit status.
        if (!m_failure)
            m_failure = startError;
        if (!m_failure && m_process) {
            const int status = m_process->WaitStatus().value_or(0);
            m_failure = WIFEXITED(status) ? RasErrorForPppdExit(WEXITSTATUS(status)) : RasErrorForPppdSignal();
        }
        // After this, IsRunning is false, FillStatus reports Disconnected and FillStatistics
        // refuses.
        m_ended = true;
        m_files.reset();
        // A connection stays listed until it is hung up; its descriptors need not.
        m_process.reset();
        m_watch.reset();
        wasConnected = m_step == DialStep::Connected;
        error = m_failure;
        step = m_step;
    }
    // A link that was up ends with Disconnected and no error code; otherwise the last step reached
    // is reported together with the error.
    if (wasConnected)
        Notify(RASCS_Disconnected, 0);
    else
        Notify(RasStateOfStep(step), error);
}

void RasConnection::Notify(RASCONNSTATE state, DWORD error)
{
    // Once HangUp has set m_hungUp, no further notifier call starts.
    if (!m_hungUp)
        m_notifier(WM_RASDIALEVENT, state, error);
}

// pppd is ended first; the watch, which ends with it, is only waited for.
void RasConnection::HangUp()
{
    std::shared_ptr<PppdProcess> process;
    {
        std::lock_guard lock(m_mutex);
        m_hungUp = true;
        // The process is copied out so that Terminate, which waits, runs without m_mutex held.
        process = m_process;
    }
    if (process)
        process->Terminate(GetTickCount64() + static_cast<std::uint64_t>(PppdTerminateGrace.count()));
    StopWatch();
    std::lock_guard lock(m_mutex);
    m_files.reset();
}

// On the watch's thread, before it ends pppd: the dial's end is to say why.
void RasConnection::OnSilence()
{
    std::lock_guard lock(m_mutex);
    // Only fills in a cause when the log has not already explained one.
    if (!m_failure)
        m_failure = ERROR_SERVER_NOT_RESPONDING;
}

std::shared_ptr<SilenceWatch> RasConnection::Watch() const
{
    std::lock_guard lock(m_mutex);
    return m_watch;
}

// Never under m_mutex: the watch's own thread takes it.
void RasConnection::StopWatch()
{
    if (const auto watch = Watch())
        watch->Stop();
}

bool RasConnection::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    // False as soon as pppd has ended, even before Finish has run.
    return !m_ended && !(m_process && m_process->HasEnded());
}

std::string RasConnection::DeviceName() const
{
    // The entry's Device= is shown when it is set; otherwise the port name is shown.
    return m_plan.deviceName.empty() ? m_plan.portName : m_plan.deviceName;
}

void RasConnection::FillStatus(RASCONNSTATUSA& status) const
{
    {
        std::lock_guard lock(m_mutex);
        status.rasconnstate = m_ended ? RASCS_Disconnected : RasStateOfStep(m_step);
        // dwError stays 0 while the dial runs and carries the final error only after the end.
        status.dwError = m_ended ? m_failure : 0;
    }
    CopyText(status.szDeviceType, sizeof status.szDeviceType, "modem");
    CopyText(status.szDeviceName, sizeof status.szDeviceName, DeviceName());
}

DWORD RasConnection::FillStatistics(RAS_STATS& statistics) const
{
    std::string interfaceName;
    std::optional<std::uint64_t> connectedAtMs;
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return ERROR_NO_CONNECTION;
        interfaceName = m_interface;
        // The duration is only taken once the link is up; before that it stays zero.
        if (m_step == DialStep::Connected)
            connectedAtMs = m_connectedAtMs;
    }
    // The caller's dwSize is kept across the zeroing of the whole record.
    const DWORD size = statistics.dwSize;
    statistics = RAS_STATS{};
    statistics.dwSize = size;
    // The record holds 32 bits; the counters wrap there as they did on the original system.
    statistics.dwBytesXmited = static_cast<DWORD>(ReadCounter(interfaceName, "tx_bytes"));
    statistics.dwBytesRcved = static_cast<DWORD>(ReadCounter(interfaceName, "rx_bytes"));
    statistics.dwFramesXmited = static_cast<DWORD>(ReadCounter(interfaceName, "tx_packets"));
    statistics.dwFramesRcved = static_cast<DWORD>(ReadCounter(interfaceName, "rx_packets"));
    statistics.dwCrcErr = static_cast<DWORD>(ReadCounter(interfaceName, "rx_crc_errors"));
    statistics.dwFramingErr = static_cast<DWORD>(ReadCounter(interfaceName, "rx_frame_errors"));
    statistics.dwBufferOverrunErr = static_cast<DWORD>(ReadCounter(interfaceName, "rx_over_errors"));
    statistics.dwBps = PortSpeed;
    if (connectedAtMs)
        statistics.dwConnectDuration = static_cast<DWORD>(GetTickCount64() - *connectedAtMs);
    return 0;
}
