// The programs these tests start (the manager, the X server, the window manager) end with the test
// that started them, even when the test itself is killed, as CTest kills one that runs past its
// time: left running, they would hold a serial port's lock and answer a later test's modem.

#include "tests/support/TempDir.h"
#include "tests/support/TiedSpawn.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether the process is gone or only waits to be reaped.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto afterName = line.rfind(") ");
    return afterName != std::string::npos && line[afterName + 2] == 'Z';
}

} // namespace

TEST(TiedSpawnTest, AProgramATestStartedEndsWhenTheTestIsKilled)
{
    TempDir dir;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        // Stands for a test that started a program and is then killed.
        const pid_t program = SpawnTiedToTest({"/bin/sleep", "300"}, {}, dir / "stderr.txt");
        (void)!write(report[1], &program, sizeof program);
        pause();
        _exit(0);
    }
    close(report[1]);
    pid_t program = -1;
    ASSERT_EQ(read(report[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    close(report[0]);
    ASSERT_GT(program, 0);
    EXPECT_FALSE(Ended(program)) << "the program runs while the test does";

    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Ended(program) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Ended(program)) << "the program outlived the test that started it";
    if (!Ended(program))
        kill(program, SIGKILL);
}
