/*
 * Tests running the driver tool: RunAndWait's exit codes and failures, the tool files taken from
 * the payload with their settings text, staging a copy in a private folder, configuring an
 * existing settings file, and TDriverToolRunner running a tool on its own thread. Scripts written
 * here are shell scripts that only their owner may run. The root test is skipped for any other
 * user. It checks that a tool written into a folder handed to another user is never executed by
 * the runner.
 */
#include "apps/installer/core/DriverTool.h"

#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path WriteScript(const TempDir& dir, const std::string& name, const std::string& body)
{
    // fs::permissions replaces every permission bit by default, so the script ends with mode 0700
    // and RunAndWait can execute it.
    const fs::path path = dir.WriteFile(name, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(RunAndWaitTest, ReturnsTheExitCodeOfAProgramInAFolderWithSpaces)
{
    TempDir dir;
    // The script named My sits at the first space of the tool's path and would create My.ran if
    // the path were ever split at that space.
    const fs::path tool = WriteScript(dir, "My Tools/Drivers/Driver", "exit 3\n");
    // A program at the first space of the path is never run in its place.
    WriteScript(dir, "My", "touch \"$0.ran\"; exit 9\n");
    // The program is passed as one string of its own, so the whole path names the program and its
    // exit code 3 comes back.
    EXPECT_EQ(RunAndWait({tool.string()}), 3);
    EXPECT_FALSE(fs::exists(dir / "My.ran"));
}

TEST(RunAndWaitTest, AProgramThatCannotStartGivesNothing)
{
    TempDir dir;
    // A program that cannot start gives nullopt rather than an exit code.
    EXPECT_EQ(RunAndWait({(dir / "missing").string()}), std::nullopt);
    // A path far longer than any fixed command buffer.
    EXPECT_EQ(RunAndWait({(dir / std::string(4000, 'x')).string()}), std::nullopt);
}

TEST(DriverToolTest, TheToolRunIsTheInstallersOwnWithItsSettingsConfigured)
{
    // The program is compared byte for byte with the payload's content. The settings set both
    // AutoInstall keys to Y and point the driver location at the Drivers folder under the given
    // install path.
    const TDriverToolFiles files = PayloadDriverTool("/opt/Norra");
    EXPECT_EQ(files.program, (std::string{0x7f, 'E', 'L', 'F', 2}));
    EXPECT_EQ(files.settings, "[AutoInstall]\nAutomatic_Install=Y\nSilent_Install=Y\n"
                              "[Drivers]\nUncompressed_Driver_Location=/opt/Norra/Drivers\n");
}

// The private folder is its user's alone, the tool runs from it and finds its settings beside
// itself, and the folder goes with the object.
TEST(DriverToolTest, AStagedToolRunsFromAPrivateFolderThatGoesAfter)
{
    TempDir dir;
    // Stage puts the program and settings into a new folder under the given parent. The script
    // copies the settings found beside itself into its first argument and exits 5.
    auto staged = TStagedDriverTool::Stage(
        dir.Path().string(),
        {"#!/bin/sh\ncat \"$(dirname \"$0\")/driverforge.ini\" > \"$1\"; exit 5\n", "[Drivers]\n"});
    ASSERT_TRUE(staged);
    const fs::path folder = staged->Folder();
    EXPECT_EQ(folder.parent_path(), dir.Path());
    struct stat info {};
    // lstat rather than stat, so a link in the folder's place would fail the S_ISDIR check. The
    // owner must be the effective user, and the mode must be exactly 0700.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // Inside the folder the program is 0700 and the settings file 0600.
    EXPECT_EQ(fs::status(staged->Program()).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(folder / "driverforge.ini").permissions(), fs::perms(0600));
    EXPECT_EQ(RunAndWait({staged->Program(), (dir / "out").string()}), 5);
    EXPECT_EQ(dir.ReadFile("out"), "[Drivers]\n");
    // Destroying the staged object removes its folder together with both files.
    staged.reset();
    EXPECT_FALSE(fs::exists(folder));
}

// Run as root, the installer never runs the tool in the install folder, which its user owns and
// may have replaced: what runs is the installer's own copy (here a stand-in that cannot start).
TEST(DriverToolTest, AsRootTheToolInTheInstallFolderIsNeverRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << NeedsRootReason;
    TempDir dir;
    // fs::perms::all is 0777, so the other user can reach the install folder inside.
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path installDir = dir / "Norra";
    fs::create_directory(installDir);
    GiveToNobody(installDir);
    const std::string tool = (installDir / "Drivers/Driver").string();
    const std::string marker = (dir / "ran").string();
    // The tool is written as the other user. RunAsNobody must return an empty string for the test
    // to go on.
    ASSERT_EQ(RunAsNobody([&] {
                  fs::create_directories(fs::path(tool).parent_path());
                  // The script only creates the marker, so a marker found afterwards would show
                  // that this file was run.
                  std::ofstream(tool) << "#!/bin/sh\ntouch '" << marker << "'\n";
                  fs::permissions(tool, fs::perms(0755));
                  return std::string();
              }),
              "");
    // A runner built without a tool function, unlike the later tests that pass RunTestTool.
    TDriverToolRunner runner;
    runner.Start(installDir.string());
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.State(), TToolState::FailedToStart);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(DriverToolTest, ConfiguringChangesOnlyTheThreeSettings)
{
    TempDir dir;
    // The CRLF line ends, the comment, Reboot and the [Other] section must come back unchanged.
    // Only the two AutoInstall values turn to Y, and a [Drivers] section with the location is
    // appended, also ending in CRLF.
    dir.WriteFile("Norra/Drivers/driverforge.ini", "; shipped settings\r\n"
                                                   "[AutoInstall]\r\n"
                                                   "Automatic_Install=N\r\n"
                                                   "Reboot=N\r\n"
                                                   "Silent_Install=N\r\n"
                                                   "[Other]\r\n"
                                                   "Key=Value\r\n");
    const std::string installDir = (dir / "Norra").string();
    ConfigureDriverTool(installDir);
    EXPECT_EQ(dir.ReadFile("Norra/Drivers/driverforge.ini"), "; shipped settings\r\n"
                                                             "[AutoInstall]\r\n"
                                                             "Automatic_Install=Y\r\n"
                                                             "Reboot=N\r\n"
                                                             "Silent_Install=Y\r\n"
                                                             "[Other]\r\n"
                                                             "Key=Value\r\n"
                                                             "[Drivers]\r\n"
                                                             "Uncompressed_Driver_Location=" +
                                                                 installDir + "/Drivers\r\n");
}

// Runs <installDir>/Drivers/Driver directly, so the runner tests below need no staging.
std::optional<int> RunTestTool(const std::string& installDir) { return RunAndWait({installDir + "/Drivers/Driver"}); }

TEST(DriverToolTest, TheRunnerWaitsForTheToolOnItsOwnThread)
{
    TempDir dir;
    WriteScript(dir, "Norra/Drivers/Driver", "exit 4\n");
    // Before Start the state is NotStarted. WaitUntilEnded blocks until the thread is done, and
    // only then are State and ExitCode read.
    TDriverToolRunner runner(RunTestTool);
    EXPECT_EQ(runner.State(), TToolState::NotStarted);
    runner.Start((dir / "Norra").string());
    runner.WaitUntilEnded();
    EXPECT_EQ(runner.State(), TToolState::Exited);
    EXPECT_EQ(runner.ExitCode(), 4);

    TDriverToolRunner missing(RunTestTool);
    // Elsewhere holds no tool, so RunAndWait gives nullopt and the runner reports FailedToStart.
    missing.Start((dir / "Elsewhere").string());
    missing.WaitUntilEnded();
    EXPECT_EQ(missing.State(), TToolState::FailedToStart);
}

} // namespace
