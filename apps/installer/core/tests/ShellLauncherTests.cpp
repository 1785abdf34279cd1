#include "apps/installer/core/ShellLauncher.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using TKind = TLaunchUser::TKind;

// Whom a root installer starts programs for, from what sudo and pkexec leave.
TEST(ShellLauncherTest, ARootInstallerStartsProgramsAsTheUserWhoAskedForRoot)
{
    struct Case {
        uid_t effectiveUser;
        const char* pkexecUid;
        const char* sudoUid;
        TLaunchUser user;
    };
    const Case cases[] = {
        {1000, "0", "5", {TKind::Self}}, // not root: itself, whatever the variables say
        {0, nullptr, nullptr, {TKind::Unknown}},
        {0, nullptr, "1000", {TKind::Other, 1000}},
        {0, "1001", "1000", {TKind::Other, 1001}}, // pkexec is the nearer step
        {0, "0", nullptr, {TKind::Self}},          // root asked for root
        {0, nullptr, "0", {TKind::Self}},
        {0, "abc", "1000", {TKind::Other, 1000}}, // not an id: as if missing
        {0, "12x", nullptr, {TKind::Unknown}},
        {0, "", nullptr, {TKind::Unknown}},
        {0, "-5", nullptr, {TKind::Unknown}},
        {0, " 7", nullptr, {TKind::Unknown}},
        {0, "4294967295", nullptr, {TKind::Unknown}}, // (uid_t)-1 names nobody
        {0, "99999999999", nullptr, {TKind::Unknown}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchUserFor(c.effectiveUser, c.pkexecUid, c.sudoUid), c.user)
            << c.effectiveUser << " " << (c.pkexecUid ? c.pkexecUid : "-") << " " << (c.sudoUid ? c.sudoUid : "-");
}

TEST(ShellLauncherTest, ForAnUnknownUserNothingIsStarted)
{
    TempDir dir;
    TShellLauncher launcher({TKind::Unknown});
    EXPECT_EQ(launcher.StartProgram("/usr/bin/touch", dir.Path().string()), TLaunchResult::UserUnknown);
    EXPECT_EQ(launcher.OpenDocument((dir / "guide.html").string()), TLaunchResult::UserUnknown);
    EXPECT_EQ(TShellLauncher({TKind::Self}).StartProgram((dir / "missing").string(), dir.Path().string()),
              TLaunchResult::NoProgram);
}

// The desktop's opener, as a script on the path that exits with `exitCode`.
void WriteOpener(const std::filesystem::path& folder, int exitCode)
{
    const std::filesystem::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit " << exitCode << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
}

TOpenerState AwaitOpener(TShellLauncher& launcher)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    TOpenerState state = launcher.LastOpener();
    while (state == TOpenerState::Working && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state = launcher.LastOpener();
    }
    return state;
}

// The opener's exit tells a document opened from one that no program on the desktop opens.
TEST(ShellLauncherTest, TheOpenersExitTellsWhetherTheDocumentOpened)
{
    TempDir dir;
    ScopedEnvironment environment;
    environment.Set("PATH", dir.Path().string() + ":/usr/bin:/bin");
    TShellLauncher launcher({TKind::Self});
    EXPECT_EQ(launcher.LastOpener(), TOpenerState::None);
    const std::pair<int, TOpenerState> cases[] = {{0, TOpenerState::Done}, {3, TOpenerState::Failed}};
    for (const auto& [exitCode, state] : cases) {
        WriteOpener(dir.Path(), exitCode);
        ASSERT_EQ(launcher.OpenDocument((dir / "guide.html").string()), TLaunchResult::Started);
        EXPECT_EQ(AwaitOpener(launcher), state) << exitCode;
    }
}

} // namespace
