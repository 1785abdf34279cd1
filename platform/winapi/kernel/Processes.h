#pragma once

#include "platform/winapi/kernel/WinError.h"

#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

// Accepted for the shape of the call; windows of other programs are not ours to show or hide.
struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

// hThread names the same process object as hProcess (there is no separate primary thread to
// name); both are waitable and both must be closed.
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts `arguments[0]` (searched on PATH when it holds no '/') with exactly these arguments,
// through posix_spawn: no shell ever sees them. `currentDirectory` may be null (inherit). The
// process handle is signalled when the process ends; its exit code is the process's status, or
// 128 + the signal that ended it.
BOOL CreateProcessArgv(const std::vector<std::string>& arguments, LPCSTR currentDirectory,
                       LPPROCESS_INFORMATION lpProcessInformation);

// The user a process is started as, and the environment it gets in place of the caller's.
struct ProcessAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;            // the supplementary groups
    std::vector<std::string> environment; // "NAME=value"
};

// The account of user `uid` from the user database: its group and supplementary groups (as
// initgroups would set them) and a fresh environment: HOME, USER, LOGNAME and SHELL from the
// database, a standard PATH, XDG_RUNTIME_DIR when /run/user/<uid> exists, and each of the
// caller's variables named in `kept` that is set (the display, the language, ...). Nothing when
// the database does not know the user.
[[nodiscard]] std::optional<ProcessAccount> AccountOfUser(uid_t uid, std::span<const char* const> kept);

// CreateProcessArgv, the process started as `account`: its groups, group and user are set in the
// child before the program is loaded, so none of the program ever runs with the caller's rights,
// and it starts in `currentDirectory` as that user (null: the caller's). A program without '/' is
// searched on the account's PATH. Only root may start a process for another user; the call fails
// (ERROR_ACCESS_DENIED) when the child cannot take the account.
BOOL CreateProcessAsUserArgv(const ProcessAccount& account, const std::vector<std::string>& arguments,
                             LPCSTR currentDirectory, LPPROCESS_INFORMATION lpProcessInformation);

// The Win32 shape over CreateProcessArgv. The command line is split into arguments with Win32's
// rules (spaces separate, double quotes group, backslashes escape only quotes). When
// lpApplicationName is null and the program's path is not quoted but holds spaces, the shortest
// leading part of the line that names an existing file is the program, as Win32 resolves it.
// Creation flags and the start-up information are accepted and ignored.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);

// Ends the process at once (SIGKILL); its exit code becomes uExitCode.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

[[nodiscard]] DWORD GetCurrentProcessId();

// Win32's splitting of a command line into arguments, exposed for the callers that build one.
[[nodiscard]] std::vector<std::string> SplitCommandLine(const std::string& commandLine);
