/*
 * Starts child processes and tracks them as waitable kernel objects that stand in for Win32
 * process handles. CreateProcessA splits a Win32 command line into an argument vector and hands it
 * to CreateProcessArgv (posix_spawn), while CreateProcessAsUserArgv forks, switches to a
 * ProcessAccount's identity in the child and reports exec failure back through a close-on-exec
 * pipe. Each successful start ends in AdoptChild, which wraps the pid in a KernelProcess whose
 * detached reaper thread blocks in waitpid, records the exit code and signals the object.
 * GetExitCodeProcess and TerminateProcess read and change that shared exit state under the
 * object's own mutex.
 */
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/KernelObject.h"
#include "platform/winapi/kernel/Spawn.h"
#include "platform/winapi/kernel/Threads.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

// Signalled once its reaper has collected the child's status; ExitCode reports STILL_ACTIVE until
// then, so Terminate and the reaper agree through m_mutex on whether the child has ended.
class KernelProcess final : public winapi_kernel::Waitable {
public:
    explicit KernelProcess(pid_t pid) : m_pid(pid) {}

    // One reaper per child: the blocking waitpid both collects the status and frees the zombie.
    void StartReaper()
    {
        // shared_from_this needs the object already owned by a shared_ptr, which is why AdoptChild
        // builds it with make_shared before calling this.
        auto self = std::static_pointer_cast<KernelProcess>(shared_from_this());
        // The thread holds its own reference, so the object outlives every closed handle until
        // waitpid returns and Signal has run.
        std::thread([self] { self->Reap(); }).detach();
    }

    [[nodiscard]] DWORD ExitCode()
    {
        std::lock_guard lock(m_mutex);
        return m_exitCode;
    }

    bool Terminate(UINT exitCode)
    {
        std::lock_guard lock(m_mutex);
        if (m_exitCode != STILL_ACTIVE)
            return true;
        m_forcedExitCode = exitCode;
        // The forced code is stored before the kill, so the reaper reports it in place of the 128
        // + 9 a SIGKILL status would give.
        return kill(m_pid, SIGKILL) == 0;
    }

private:
    void Reap()
    {
        int status = 0;
        // Retries only on EINTR; any other failure leaves status at 0, which WIFEXITED reads as a
        // normal exit with code 0.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard lock(m_mutex);
            // A TerminateProcess code wins even if the child exited on its own before the kill
            // arrived; otherwise a normal exit gives its status and a signal gives 128 + the
            // signal number, e.g. SIGTERM (15) gives 143.
            if (m_forcedExitCode)
                m_exitCode = *m_forcedExitCode;
            else if (WIFEXITED(status))
                m_exitCode = static_cast<DWORD>(WEXITSTATUS(status));
            else
                m_exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
        }
        // Called after m_exitCode is final and m_mutex is released, so any waiter woken by the
        // signal reads the real code and the two locks are never held together.
        Signal();
    }

    const pid_t m_pid;
    // Guards m_exitCode and m_forcedExitCode between the reaper thread and callers of ExitCode and
    // Terminate.
    std::mutex m_mutex;
    DWORD m_exitCode = STILL_ACTIVE;
    std::optional<DWORD> m_forcedExitCode;
};

bool IsDirectory(const char* path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a directory counts; a missing path gives false.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    // Regular files only: a directory or device of that name is rejected even when it exists.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The program's path at the start of a command line: quoted, or up to the first space.
std::pair<std::string, std::size_t> ProgramToken(const std::string& line)
{
    std::size_t position = 0;
    while (position < line.size() && IsSpace(line[position]))
        ++position;
    if (position < line.size() && line[position] == '"') {
        const auto close = line.find('"', position + 1);
        const auto end = close == std::string::npos ? line.size() : close;
        // Without a closing quote the token runs to the end of the line; with one, the next
        // position is just past it. Example: for `  "a b" c` the quote opens at 2 and closes at 6,
        // giving "a b" and position 7.
        return {line.substr(position + 1, end - position - 1), std::min(line.size(), end + 1)};
    }
    auto end = position;
    while (end < line.size() && !IsSpace(line[end]))
        ++end;
    return {line.substr(position, end - position), end};
}

// The arguments after the program: 2n backslashes before a quote give n and the quote groups;
// 2n+1 give n and a literal quote; "" inside quotes is a literal quote.
std::vector<std::string> SplitArguments(const std::string& line, std::size_t position)
{
    std::vector<std::string> arguments;
    for (;;) {
        while (position < line.size() && IsSpace(line[position]))
            ++position;
        if (position >= line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        // Example: `\\"b c"` gives one backslash, then the quote opens a group, so the space is
        // kept and the final quote closes it: the argument is `\b c`.
        while (position < line.size() && (quoted || !IsSpace(line[position]))) {
            std::size_t backslashes = 0;
            while (position < line.size() && line[position] == '\\') {
                ++backslashes;
                ++position;
            }
            if (position < line.size() && line[position] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && position + 1 < line.size() && line[position + 1] == '"') {
                    argument += '"';
                    ++position;
                } else {
                    quoted = !quoted;
                }
                ++position;
            } else {
                // Backslashes not followed by a quote are copied unchanged, so `a\b` stays `a\b`.
                argument.append(backslashes, '\\');
                if (position < line.size() && (quoted || !IsSpace(line[position])))
                    argument += line[position++];
            }
        }
        // Pushed even when empty, so `""` yields one empty argument rather than none.
        arguments.push_back(std::move(argument));
    }
}

// Win32's reading of an unquoted program path with spaces: "C:\Program Files\x.exe a" tries
// "C:\Program", then "C:\Program Files\x.exe", and takes the first that exists.
std::vector<std::string> ResolveUnquotedProgram(const std::string& line)
{
    // Candidates grow space by space; for "/opt/my app/run -v" it tries "/opt/my", then "/opt/my
    // app/run", and if that is a regular file the result is {"/opt/my app/run", "-v"}.
    for (std::size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', space + 1)) {
        const auto candidate = line.substr(0, space);
        if (!candidate.empty() && IsFile(candidate)) {
            auto arguments = SplitArguments(line, space);
            arguments.insert(arguments.begin(), candidate);
            return arguments;
        }
    }
    // With no shorter match the whole line may itself name a file containing spaces; failing that,
    // the ordinary split is used and the spawn reports the missing program.
    if (IsFile(line))
        return {line};
    return SplitCommandLine(line);
}

// Hands the started child `pid` to a process object whose reaper reports its end.
BOOL AdoptChild(pid_t pid, LPPROCESS_INFORMATION lpProcessInformation)
{
    auto process = std::make_shared<KernelProcess>(pid);
    try {
        // std::thread throws std::system_error when no thread can be started.
        process->StartReaper();
    } catch (const std::system_error&) {
        // Without a reaper nobody could ever report the end; do not leave a child nobody watches.
        kill(pid, SIGKILL);
        // Reaping here keeps the killed child from staying a zombie, since no reaper will ever
        // collect it.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    lpProcessInformation->hProcess = winapi_kernel::NewHandle(process);
    // Both handles point at the same process object, and the pid doubles as the thread id.
    lpProcessInformation->hThread = winapi_kernel::NewHandle(process);
    lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

std::vector<char*> NullTerminated(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const auto& text : strings)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The program's path: as given when it holds a '/', otherwise the first executable file of that
// name on `path` (a PATH value).
std::optional<std::string> FindProgram(const std::string& program, const std::string& path)
{
    if (program.find('/') != std::string::npos)
        return program;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty PATH entry means the current directory: "/usr/bin::/bin" searches ".", and an
        // empty PATH value searches only "./program".
        const std::string folder = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        if (IsFile(candidate) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::string EnvironmentValue(const std::vector<std::string>& environment, const std::string& name)
{
    for (const auto& entry : environment)
        if (entry.starts_with(name + "="))
            return entry.substr(name.size() + 1);
    return {};
}

// The child's side of CreateProcessAsUserArgv, between fork and exec: only async-signal-safe
// calls, on data the parent prepared. A failure is reported through `report` as its errno.
[[noreturn]] void BecomeAccountAndExec(const ProcessAccount& account, const char* program, char* const* argv,
                                       char* const* envp, const char* currentDirectory, int report)
{
    sigset_t none;
    sigemptyset(&none);
    // The child inherits the parent's blocked signals and handlers; resetting them gives the new
    // program the default state.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        ::signal(signal, SIG_DFL);
    // Groups and group must be dropped while still privileged, since after setuid the process can
    // no longer change them; checking the real and effective uid afterwards confirms the switch
    // took hold. Any failure here is reported as EPERM.
    const bool became = setgroups(account.groups.size(), account.groups.data()) == 0 && setgid(account.gid) == 0 &&
                        setuid(account.uid) == 0 && getuid() == account.uid && geteuid() == account.uid;
    int error = became ? 0 : EPERM;
    // chdir runs after the switch, so the directory is checked with the account's rights, not the
    // caller's.
    if (became && currentDirectory && *currentDirectory && chdir(currentDirectory) != 0)
        error = errno;
    if (error == 0) {
        execve(program, argv, envp);
        error = errno;
    }
    // On a successful execve nothing is written: the close-on-exec pipe closes and the parent
    // reads end of file instead.
    while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    // _exit skips atexit handlers and stdio flushing, which would otherwise act on state copied
    // from the parent.
    _exit(127);
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    auto [program, end] = ProgramToken(commandLine);
    auto arguments = SplitArguments(commandLine, end);
    arguments.insert(arguments.begin(), std::move(program));
    return arguments;
}

BOOL CreateProcessArgv(const std::vector<std::string>& arguments, LPCSTR currentDirectory,
                       LPPROCESS_INFORMATION lpProcessInformation)
{
    if (arguments.empty() || arguments[0].empty() || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (currentDirectory && *currentDirectory && !IsDirectory(currentDirectory)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnActions actions;
    if (currentDirectory && *currentDirectory)
        posix_spawn_file_actions_addchdir_np(actions.Get(), currentDirectory);
    SpawnAttributes attributes;
    pid_t pid = 0;
    const bool searchPath = arguments[0].find('/') == std::string::npos;
    // posix_spawn returns the error number rather than setting errno; posix_spawnp searches the
    // caller's PATH when the name holds no '/'.
    const int error = searchPath ? posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ)
                                 : posix_spawn(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ);
    if (error != 0) {
        SetLastError(Win32ErrorFromErrno(error));
        return FALSE;
    }
    return AdoptChild(pid, lpProcessInformation);
}

std::optional<ProcessAccount> AccountOfUser(uid_t uid, std::span<const char* const> kept)
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when there is no limit, in which case 16384 bytes are used.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer doubles on ERANGE until it reaches 1 MiB (1 << 20); any other failure or an
    // unknown uid leaves found null.
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found)
        return std::nullopt;
    ProcessAccount account{uid, entry.pw_gid, {}, {}};
    int count = 32;
    account.groups.resize(static_cast<std::size_t>(count));
    // getgrouplist returns -1 and writes the needed count when the buffer is short; after success
    // the final resize trims unused slots.
    while (getgrouplist(entry.pw_name, entry.pw_gid, account.groups.data(), &count) < 0)
        account.groups.resize(static_cast<std::size_t>(count));
    account.groups.resize(static_cast<std::size_t>(count));
    account.environment = {std::string("HOME=") + entry.pw_dir, std::string("USER=") + entry.pw_name,
                           std::string("LOGNAME=") + entry.pw_name,
                           std::string("SHELL=") + (*entry.pw_shell ? entry.pw_shell : "/bin/sh"),
                           "PATH=/usr/local/bin:/usr/bin:/bin"};
    const std::string runtime = "/run/user/" + std::to_string(uid);
    if (IsDirectory(runtime.c_str()))
        account.environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    // Kept variables come after the standard ones, and EnvironmentValue returns the first match,
    // so a kept PATH never changes where the program is searched for.
    for (const char* name : kept)
        if (const char* value = std::getenv(name))
            account.environment.push_back(std::string(name) + "=" + value);
    return account;
}

BOOL CreateProcessAsUserArgv(const ProcessAccount& account, const std::vector<std::string>& arguments,
                             LPCSTR currentDirectory, LPPROCESS_INFORMATION lpProcessInformation)
{
    if (arguments.empty() || arguments[0].empty() || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The search happens in the parent before fork, because the child may only make
    // async-signal-safe calls and cannot allocate the candidate strings.
    const auto program = FindProgram(arguments[0], EnvironmentValue(account.environment, "PATH"));
    if (!program) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::vector<char*> argv = NullTerminated(arguments);
    const std::vector<char*> envp = NullTerminated(account.environment);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    // argv, envp and the program path are all built before fork, so the child only reads memory
    // already prepared.
    const pid_t pid = fork();
    if (pid == 0)
        BecomeAccountAndExec(account, program->c_str(), argv.data(), envp.data(), currentDirectory, report[1]);
    // Closing the parent's write end is what lets the read below return end of file once the child
    // execs or exits.
    close(report[1]);
    int childError = 0;
    ssize_t got = 0;
    if (pid > 0)
        while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
        }
    const int forkError = errno;
    close(report[0]);
    if (pid < 0) {
        SetLastError(Win32ErrorFromErrno(forkError));
        return FALSE;
    }
    // A report means the child failed before exec and is about to _exit, so it is reaped here
    // rather than handed to a reaper.
    if (got > 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        SetLastError(childError == EPERM ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(childError));
        return FALSE;
    }
    return AdoptChild(pid, lpProcessInformation);
}

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION lpProcessInformation)
{
    const std::string line = lpCommandLine ? lpCommandLine : "";
    if (lpApplicationName) {
        // The program is the one named, whatever the line's first word says.
        auto arguments = line.empty() ? std::vector<std::string>{""} : SplitCommandLine(line);
        arguments[0] = lpApplicationName;
        return CreateProcessArgv(arguments, lpCurrentDirectory, lpProcessInformation);
    }
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A quoted program needs no search; an unquoted one is resolved from the line with its leading
    // blanks removed.
    const auto arguments = line[start] == '"' ? SplitCommandLine(line) : ResolveUnquotedProgram(line.substr(start));
    return CreateProcessArgv(arguments, lpCurrentDirectory, lpProcessInformation);
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    const auto process = winapi_kernel::Lookup<KernelProcess>(hProcess);
    // A handle that does not name a process object fails here without this function setting the
    // last error.
    if (!process)
        return FALSE;
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpExitCode = process->ExitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode)
{
    const auto process = winapi_kernel::Lookup<KernelProcess>(hProcess);
    if (!process)
        return FALSE;
    // Terminate reports success without signalling when the child has already been reaped.
    if (!process->Terminate(uExitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
