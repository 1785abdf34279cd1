// The manager's screen going away under it: the session ends, or its X server is killed.

#include "apps/modem/program/tests/ManagerFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The manager ends as on any other end: the port closed and its lock file gone, the settings
// written, exit code 0, and nothing freed twice on the way (the sanitizers would say so on stderr
// and end it with an error).
TEST(ModemDisplayLossTest, TheManagerEndsCleanlyAndReleasesThePortWhenItsXServerGoes)
{
    if (!XvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    TempDir dir;
    PlaceManager(dir.Path());
    fs::create_directories(dir / "lock");
    FakeModem modem(PlacedManagersModem(dir.Path()));
    const fs::path lockFile = PlacedManagersLockFile(dir / "lock", modem);
    auto server = std::make_unique<XvfbServer>();

    ChildProgram::Environment environment = PrivateDesktopEnvironment(server->Name(), dir.Path());
    environment.emplace_back("MODEM_LOCK_DIR", (dir / "lock").string());
    environment.emplace_back("MODEM_AUDIO_DRIVER", "null");
    ChildProgram manager((dir / "app/Modem").string(), {}, environment, dir / "stderr.txt");
    // The main timer polls the signal once the modem is up.
    (void)modem.ExpectCommand("AT+CSQ", std::chrono::seconds(120));
    ASSERT_TRUE(fs::exists(lockFile));

    server.reset();
    EXPECT_EQ(manager.AwaitExit(), 0) << ReadWholeFile(dir / "stderr.txt");
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_TRUE(fs::exists(dir / "app/Modem.ini")) << "the settings are written at the end";
    EXPECT_EQ(ReadWholeFile(dir / "stderr.txt").find("Sanitizer"), std::string::npos);
}

} // namespace
