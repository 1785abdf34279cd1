// The manager asked to end from outside, as the session's end or `kill` asks it.

#include "apps/modem/program/tests/ManagerFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The manager, run from its own folder against a simulated modem, its port's lock file in a
// folder of the test's.
class ModemProgramEndTest : public testing::Test {
protected:
    ModemProgramEndTest()
    {
        PlaceManager(m_dir.Path());
        fs::create_directories(m_dir / "lock");
        m_modem = std::make_unique<FakeModem>(PlacedManagersModem(m_dir.Path()));
        std::string lockName = m_modem->DevicePath().substr(5); // "/dev/pts/3" -> "LCK..pts_3"
        std::replace(lockName.begin(), lockName.end(), '/', '_');
        m_lockFile = m_dir / "lock" / ("LCK.." + lockName);
    }

    // Starts the manager and waits until it has the modem up.
    void StartManager()
    {
        ChildProgram::Environment environment = PrivateDesktopEnvironment("", m_dir.Path());
        environment.emplace_back("MODEM_DISPLAY", "headless");
        environment.emplace_back("MODEM_LOCK_DIR", (m_dir / "lock").string());
        environment.emplace_back("MODEM_AUDIO_DRIVER", "null");
        m_manager = std::make_unique<ChildProgram>((m_dir / "app/Modem").string(), std::vector<std::string>{},
                                                   environment, m_dir / "stderr.txt");
        // The main timer polls the signal once the modem is up.
        (void)m_modem->ExpectCommand("AT+CSQ", std::chrono::seconds(120));
    }

    [[nodiscard]] std::string ErrorOutput() const { return ReadWholeFile(m_dir / "stderr.txt"); }

    TempDir m_dir;
    std::unique_ptr<FakeModem> m_modem;
    fs::path m_lockFile;
    std::unique_ptr<ChildProgram> m_manager;
};

// SIGTERM ends the manager as closing its window does: the port is closed and its lock file gone,
// the settings are written, and the program ends with 0.
TEST_F(ModemProgramEndTest, SigtermClosesTheManagerAsItsWindowDoesAndLeavesNoLockBehind)
{
    StartManager();
    ASSERT_TRUE(fs::exists(m_lockFile));

    ASSERT_EQ(kill(m_manager->Pid(), SIGTERM), 0);
    EXPECT_EQ(m_manager->AwaitExit(), 0) << ErrorOutput();
    EXPECT_FALSE(fs::exists(m_lockFile));
    EXPECT_TRUE(fs::exists(m_dir / "app/Modem.ini")) << "the settings are written at close";
}

// Settings that cannot be written put up no box nobody would answer: the failure is told on
// stderr and the end goes on, the port's lock file with it.
TEST_F(ModemProgramEndTest, SigtermEndsTheManagerWhenTheSettingsCannotBeWritten)
{
    fs::create_directories(m_dir / "app/Modem.ini"); // reads as empty, refuses to be replaced
    StartManager();

    ASSERT_EQ(kill(m_manager->Pid(), SIGTERM), 0);
    EXPECT_EQ(m_manager->AwaitExit(), 0) << ErrorOutput();
    EXPECT_FALSE(fs::exists(m_lockFile));
    EXPECT_NE(ErrorOutput().find("Unable to write to"), std::string::npos) << ErrorOutput();
}

} // namespace
