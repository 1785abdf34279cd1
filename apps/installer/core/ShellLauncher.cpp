#include "apps/installer/core/ShellLauncher.h"

#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Threads.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace {

// What a program started for the user needs of the installer's environment: the display and the
// language. The rest (HOME, PATH, ...) is the user's own.
constexpr const char* KeptVariables[] = {"DISPLAY",  "WAYLAND_DISPLAY", "XAUTHORITY", "LANG",
                                         "LANGUAGE", "LC_ALL",          "LC_MESSAGES"};

std::optional<uid_t> ParseUserId(const char* text)
{
    if (!text)
        return std::nullopt;
    const std::string_view digits(text);
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || uid == static_cast<uid_t>(-1))
        return std::nullopt;
    return uid;
}

} // namespace

TLaunchUser LaunchUserFor(uid_t effectiveUser, const char* pkexecUid, const char* sudoUid)
{
    using TKind = TLaunchUser::TKind;
    if (effectiveUser != 0)
        return {TKind::Self};
    std::optional<uid_t> caller = ParseUserId(pkexecUid);
    if (!caller)
        caller = ParseUserId(sudoUid);
    if (!caller)
        return {TKind::Unknown};
    if (*caller == 0)
        return {TKind::Self};
    return {TKind::Other, *caller};
}

TLaunchUser LaunchUserOfThisProcess()
{
    return LaunchUserFor(::geteuid(), std::getenv("PKEXEC_UID"), std::getenv("SUDO_UID"));
}

TShellLauncher::TShellLauncher(TLaunchUser user) : m_user(user) {}

TShellLauncher::~TShellLauncher() { ForgetOpener(); }

TLaunchResult TShellLauncher::OpenDocument(const std::string& path)
{
    ForgetOpener();
    return Start({"xdg-open", path}, nullptr, &m_opener);
}

TOpenerState TShellLauncher::LastOpener()
{
    if (!m_opener)
        return TOpenerState::None;
    DWORD exitCode = STILL_ACTIVE;
    if (!GetExitCodeProcess(m_opener, &exitCode))
        return TOpenerState::Failed;
    if (exitCode == STILL_ACTIVE)
        return TOpenerState::Working;
    return exitCode == 0 ? TOpenerState::Done : TOpenerState::Failed;
}

void TShellLauncher::ForgetOpener()
{
    if (m_opener)
        CloseHandle(m_opener);
    m_opener = nullptr;
}

TLaunchResult TShellLauncher::StartProgram(const std::string& program, const std::string& workingFolder)
{
    return Start({program}, workingFolder.c_str());
}

TLaunchResult TShellLauncher::Start(const std::vector<std::string>& arguments, const char* workingFolder,
                                    HANDLE* process) const
{
    PROCESS_INFORMATION started{};
    switch (m_user.kind) {
    case TLaunchUser::TKind::Unknown:
        return TLaunchResult::UserUnknown;
    case TLaunchUser::TKind::Self:
        if (!CreateProcessArgv(arguments, workingFolder, &started))
            return TLaunchResult::NoProgram;
        break;
    case TLaunchUser::TKind::Other: {
        const auto account = AccountOfUser(m_user.uid, KeptVariables);
        if (!account)
            return TLaunchResult::UserUnknown;
        if (!CreateProcessAsUserArgv(*account, arguments, workingFolder, &started))
            return TLaunchResult::NoProgram;
        break;
    }
    }
    CloseHandle(started.hThread);
    if (process)
        *process = started.hProcess;
    else
        CloseHandle(started.hProcess);
    return TLaunchResult::Started;
}
