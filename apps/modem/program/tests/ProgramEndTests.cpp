// The manager asked to end from outside, as the session's end or `kill` asks it.

#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

// SIGTERM ends the manager as closing its window does: the port is closed and its lock file gone,
// the settings are written, and the program ends with 0.
TEST(ModemProgramEndTest, SigtermClosesTheManagerAsItsWindowDoesAndLeavesNoLockBehind)
{
    namespace fs = std::filesystem;
    TempDir dir;
    for (const char* folder : {"app", "home", "sys", "root", "lock"})
        fs::create_directories(dir / folder);
    // The program keeps its database and settings in its own folder.
    std::error_code error;
    fs::create_hard_link(MODEM_PROGRAM, dir / "app/Modem", error);
    if (error)
        fs::copy_file(MODEM_PROGRAM, dir / "app/Modem");
    FakeModemOptions options;
    options.overlayPath = (dir / "overlay.ini").string();
    options.comName = "COM7";
    FakeModem modem(options);
    std::string lockName = modem.DevicePath().substr(5); // "/dev/pts/3" -> "LCK..pts_3"
    std::replace(lockName.begin(), lockName.end(), '/', '_');
    const fs::path lockFile = dir / "lock" / ("LCK.." + lockName);

    ChildProgram::Environment environment = PrivateDesktopEnvironment("", dir.Path());
    environment.emplace_back("MODEM_DISPLAY", "headless");
    environment.emplace_back("MODEM_LOCK_DIR", (dir / "lock").string());
    environment.emplace_back("MODEM_AUDIO_DRIVER", "null");
    ChildProgram manager((dir / "app/Modem").string(), {}, environment, dir / "stderr.txt");
    // The main timer polls the signal once the modem is up.
    (void)modem.ExpectCommand("AT+CSQ", std::chrono::seconds(120));
    ASSERT_TRUE(fs::exists(lockFile));

    ASSERT_EQ(kill(manager.Pid(), SIGTERM), 0);
    EXPECT_EQ(manager.AwaitExit(), 0) << ReadWholeFile(dir / "stderr.txt");
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_TRUE(fs::exists(dir / "app/Modem.ini")) << "the settings are written at close";
}

} // namespace
