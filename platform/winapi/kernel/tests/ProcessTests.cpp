/*
 * Checks process creation through the Win32-style calls. It covers argument vectors passed without
 * a shell, Win32 command-line splitting, the working folder, resolving an unquoted program path
 * that contains spaces, error codes on failure, TerminateProcess exit codes, and starting a
 * program as another user with that user's ids, home and a filtered environment. It also checks
 * the reported Windows version. FinishProcess waits for each child and closes both of its handles
 * before the exit code is compared.
 */
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/kernel/SystemInfo.h"
#include "platform/winapi/kernel/Threads.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr DWORD LongWait = 60'000;

namespace fs = std::filesystem;

// Returns an empty string when the account's environment has no HOME entry.
std::string EnvironmentHome(const ProcessAccount& account)
{
    for (const std::string& entry : account.environment)
        if (entry.starts_with("HOME="))
            return entry.substr(5);
    return {};
}

// Waits for the process, closes both handles and returns its exit code.
DWORD FinishProcess(const PROCESS_INFORMATION& info)
{
    // The wait comes first, so the exit code read next is final rather than STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, LongWait), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return exitCode;
}

TEST(Processes, AnArgumentVectorReachesTheProgramUnchanged)
{
    TempDir dir;
    PROCESS_INFORMATION info{};
    // Quotes, spaces and a semicolon reach the program as one argument, never a shell.
    ASSERT_TRUE(CreateProcessArgv({"/bin/sh", "-c", "printf '%s' \"$1\" > out.txt; exit 3", "sh", "a \"b\"; c"},
                                  dir.Path().c_str(), &info));
    EXPECT_NE(info.dwProcessId, GetCurrentProcessId());
    EXPECT_EQ(FinishProcess(info), 3u);
    EXPECT_EQ(dir.ReadFile("out.txt"), "a \"b\"; c");
}

TEST(Processes, CreateProcessSplitsTheCommandLineAndRunsInTheWorkingFolder)
{
    TempDir dir;
    // The double-quoted part splits into one argument, so sh receives both commands as its -c
    // script.
    char line[] = "/bin/sh -c \"pwd > where.txt; exit 5\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                               nullptr, dir.Path().c_str(), &startup, &info));
    EXPECT_EQ(FinishProcess(info), 5u);
    // Compared with the canonical path, because pwd in the child prints the physical folder even
    // if the temporary path passes through symlinks.
    EXPECT_EQ(dir.ReadFile("where.txt"), std::filesystem::canonical(dir.Path()).string() + "\n");
}

TEST(Processes, AnUnquotedProgramPathWithSpacesIsResolvedAsWin32Does)
{
    TempDir dir;
    // The unquoted line splits at the spaces, so the program is found only by trying ever longer
    // space-separated prefixes until one names the script.
    const auto script = dir.WriteFile("My Tools/Driver tool", "#!/bin/sh\nexit 7\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string line = script.string();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(FinishProcess(info), 7u);
}

TEST(Processes, FailuresReportTheWin32Error)
{
    TempDir dir;
    PROCESS_INFORMATION info{};
    // A missing program gives ERROR_FILE_NOT_FOUND, and a missing working folder gives
    // ERROR_DIRECTORY.
    EXPECT_FALSE(CreateProcessArgv({(dir / "missing").string()}, nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateProcessArgv({"/bin/true"}, (dir / "no such folder").c_str(), &info));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeProcess(nullptr, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Processes, TerminateEndsTheProcessWithTheGivenCode)
{
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessArgv({"sleep", "60"}, nullptr, &info));
    DWORD exitCode = 0;
    // While the child runs its exit code reads as STILL_ACTIVE.
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
    EXPECT_EQ(FinishProcess(info), 9u);
}

// A root caller starts a program for another user: the program runs with that user's ids, home
// and folder from the first instruction on, and keeps none of the caller's environment but the
// variables asked for.
TEST(Processes, AProgramStartedAsAnotherUserRunsWithThatUsersIdsAndHome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << NeedsRootReason;
    const auto nobody = NobodyIds();
    ASSERT_TRUE(nobody);
    TempDir dir;
    // Opened to all users so the other user can create out.txt in it.
    fs::permissions(dir.Path(), fs::perms::all);
    ::setenv("NORRA_KEPT", "kept", 1);
    ::setenv("NORRA_DROPPED", "dropped", 1);
    // Only NORRA_KEPT is asked for, so $NORRA_DROPPED expands to nothing and the line ends
    // "kept.".
    const char* kept[] = {"NORRA_KEPT"};
    const auto account = AccountOfUser(nobody->uid, kept);
    ASSERT_TRUE(account);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessAsUserArgv(
        *account, {"sh", "-c", "{ id -u; id -g; id -G; echo \"$HOME $NORRA_KEPT.$NORRA_DROPPED\"; pwd; } > out.txt"},
        dir.Path().c_str(), &info));
    EXPECT_EQ(FinishProcess(info), 0u);
    const std::string home = EnvironmentHome(*account);
    // id -G printing only the primary group shows that the caller's supplementary groups were
    // dropped.
    const std::string expected = std::to_string(nobody->uid) + "\n" + std::to_string(nobody->gid) + "\n" +
                                 std::to_string(nobody->gid) + "\n" + home + " kept.\n" + dir.Path().string() + "\n";
    EXPECT_EQ(dir.ReadFile("out.txt"), expected);
    ::unsetenv("NORRA_KEPT");
    ::unsetenv("NORRA_DROPPED");
}

// Without root the call cannot take another user's ids, and so starts nothing.
TEST(Processes, StartingAsAnotherUserFailsWithoutRoot)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may start programs as any user";
    const auto nobody = NobodyIds();
    ASSERT_TRUE(nobody);
    TempDir dir;
    const auto account = AccountOfUser(nobody->uid, {});
    ASSERT_TRUE(account);
    PROCESS_INFORMATION info{};
    // touch would leave a file behind, so its absence shows nothing ran.
    EXPECT_FALSE(CreateProcessAsUserArgv(*account, {"/usr/bin/touch", (dir / "ran").string()}, nullptr, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(fs::exists(dir / "ran"));
}

TEST(Processes, CommandLinesSplitWithWin32Rules)
{
    struct Case {
        std::string line;
        std::vector<std::string> expected;
    };
    // Worked rules: backslashes are literal unless a quote follows. 2n backslashes before a quote
    // give n backslashes and toggle quoting, as "a\\" gives a\. 2n+1 give n backslashes and a
    // literal quote, as e\\\"f gives e\"f. Inside quotes, a doubled quote gives one literal quote,
    // as "x""y" gives x"y.
    const std::vector<Case> cases = {
        {"prog a  b", {"prog", "a", "b"}},
        {R"("C:\My Dir\prog.exe" "two words" x)", {R"(C:\My Dir\prog.exe)", "two words", "x"}},
        {R"(prog a\\b "c\"d" e\\\"f)", {"prog", R"(a\\b)", R"(c"d)", R"(e\"f)"}},
        {R"(prog "a\\" b)", {"prog", R"(a\)", "b"}},
        {R"(prog "" "x""y")", {"prog", "", R"(x"y)"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(SplitCommandLine(line), expected) << line;
}

TEST(SystemInfo, ReportsWindowsNt61)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // A size of 4 is smaller than the structure, so the call fails.
    info.dwOSVersionInfoSize = 4;
    EXPECT_FALSE(GetVersionExA(&info));
}

} // namespace
