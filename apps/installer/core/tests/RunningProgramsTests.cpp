#include "apps/installer/core/RunningPrograms.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A process table of our own: each process a folder with its program as the `exe` link.
class RunningProgramsTest : public testing::Test {
protected:
    void AddProcess(const std::string& pid, const fs::path& program) const
    {
        fs::create_directories(m_table / pid);
        fs::create_symlink(program, m_table / pid / "exe");
    }

    TempDir m_dir;
    const fs::path m_installDir = fs::weakly_canonical(m_dir / "Norra");
    const fs::path m_table = m_dir / "proc";
};

TEST_F(RunningProgramsTest, FindsTheProcessesWhoseProgramLiesInTheFolder)
{
    fs::create_directories(m_installDir);
    const fs::path sibling = m_installDir.string() + "-old";
    AddProcess("100", "/usr/bin/bash");
    AddProcess("200", m_installDir / "Modem");
    AddProcess("300", sibling / "Modem");                 // a folder whose name only starts alike
    AddProcess("400", m_installDir / "Drivers" / "tool"); // below the folder
    AddProcess("500", (m_installDir / "Modem").string() + " (deleted)");
    AddProcess("600", m_installDir / "Uninstall"); // the asking process itself
    AddProcess("self", m_installDir / "Modem");    // not a process id
    fs::create_directories(m_table / "700");       // its program cannot be read

    std::vector<pid_t> found = ProcessesRunningFrom(m_installDir.string() + "/", 600, m_table.string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<pid_t>{200, 400, 500}));
}

TEST_F(RunningProgramsTest, SeesThisTestInTheSystemsTable)
{
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const std::vector<pid_t> found = ProcessesRunningFrom(program.parent_path().string(), 0);
    EXPECT_NE(std::find(found.begin(), found.end(), ::getpid()), found.end());
    const std::vector<pid_t> others = ProcessesRunningFrom(program.parent_path().string(), ::getpid());
    EXPECT_EQ(std::find(others.begin(), others.end(), ::getpid()), others.end());
}

} // namespace
