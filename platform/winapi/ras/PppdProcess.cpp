/*
 * Starts pppd and tracks its end. Start spawns it with standard input on /dev/null and its output
 * on a pipe whose read end becomes LogFd, then gives a shared_ptr copy to a detached thread
 * running Reap, so the object lives until reaping is done. Reap stores the wait status under
 * m_mutex before signalling m_ended and the eventfd, so anyone woken finds WaitStatus filled.
 * Terminate checks that status under the same mutex before each kill, so no signal goes out once
 * the process id is freed.
 */
#include "platform/winapi/ras/PppdProcess.h"
#include "platform/winapi/kernel/Spawn.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/ras/KernelDeadline.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

constexpr DWORD StuckProcessWaitMs = 30'000;

} // namespace

std::shared_ptr<PppdProcess> PppdProcess::Start(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    int pipeFds[2];
    // dup2 in the file actions gives pppd copies of the write end without close-on-exec, while the
    // originals stay out of other children.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return nullptr;
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[1], 2);
    // Other parts of the program may hold descriptors without close-on-exec (a serial port).
    posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3);
    SpawnAttributes attributes(SpawnGroup::OwnGroup);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp reports failure through its return value, not errno, hence the copy below.
    const int error = posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ);
    // The parent drops its write end at once, so the read end reaches end of file only when pppd
    // and every child holding the pipe have gone.
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        errno = error;
        return nullptr;
    }
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    std::shared_ptr<PppdProcess> process(new PppdProcess(pid, pipeFds[0]));
    // The captured shared_ptr keeps the object alive until Reap returns, even after every caller
    // drops theirs.
    std::thread([process] { process->Reap(); }).detach();
    return process;
}

PppdProcess::PppdProcess(pid_t pid, int logFd)
    : m_pid(pid), m_logFd(logFd), m_exitFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

PppdProcess::~PppdProcess()
{
    close(m_logFd);
    if (m_exitFd >= 0)
        close(m_exitFd);
}

void PppdProcess::Reap()
{
    // Wait without reaping: while the zombie holds the id, its group id cannot be reused either.
    siginfo_t info{};
    // Retried only on EINTR; any other error goes straight on to the kill and reap.
    while (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    int status = 0;
    {
        std::lock_guard lock(m_mutex);
        // The negative id signals the whole group, ending chat or anything else pppd left; the
        // leader is already a zombie.
        kill(-m_pid, SIGKILL);
        // Reaping inside the lock means Terminate can never send a signal after the id is freed.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_waitStatus = status;
    }
    m_ended->Signal();
    const std::uint64_t one = 1;
    // When eventfd failed, m_exitFd is -1 and this write just fails, ignored.
    [[maybe_unused]] const auto written = write(m_exitFd, &one, sizeof one);
}

bool PppdProcess::HasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_waitStatus.has_value();
}

std::optional<int> PppdProcess::WaitStatus() const
{
    std::lock_guard lock(m_mutex);
    return m_waitStatus;
}

bool PppdProcess::WaitForEnd(DWORD timeoutMs) const
{
    // True only for WAIT_OBJECT_0; a time-out or failure gives false.
    return winapi_kernel::WaitForObjects({&m_ended, 1}, false, timeoutMs) == WAIT_OBJECT_0;
}

void PppdProcess::Terminate(std::uint64_t killAtMs)
{
    {
        std::lock_guard lock(m_mutex);
        // Already reaped: nothing to signal, and m_terminated stays false, so WasTerminated
        // reports a natural end.
        if (m_waitStatus)
            return;
        m_terminated = true;
        // SIGTERM goes to pppd alone so it can hang up; its group is killed only after the
        // deadline or by Reap.
        kill(m_pid, SIGTERM);
    }
    if (WaitForEnd(TimeoutUntil(killAtMs)))
        return;
    {
        std::lock_guard lock(m_mutex);
        // Rechecked because Reap may have finished between the wait and this lock.
        if (!m_waitStatus)
            kill(-m_pid, SIGKILL);
    }
    // Bounds the wait for a process stuck in the kernel; its result is not checked.
    WaitForEnd(StuckProcessWaitMs);
}

bool PppdProcess::WasTerminated() const
{
    std::lock_guard lock(m_mutex);
    return m_terminated;
}
