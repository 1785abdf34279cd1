#include "apps/installer/core/ShellLauncher.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        {1000, "0", "5", {TKind::Self}},  // not root: itself, whatever the variables say
        {0, nullptr, nullptr, {TKind::Unknown}},
        {0, nullptr, "1000", {TKind::Other, 1000}},
        {0, "1001", "1000", {TKind::Other, 1001}}, // pkexec is the nearer step
        {0, "0", nullptr, {TKind::Self}},           // root asked for root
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

} // namespace
