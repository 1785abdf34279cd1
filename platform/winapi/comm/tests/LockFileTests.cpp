#include "platform/winapi/comm/UucpLockFile.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Synch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

using winapi_comm::detail::LockFileOwner;
using winapi_comm::detail::UucpLockFile;
using Outcome = UucpLockFile::Outcome;

std::string Binary(int pid)
{
    std::string content(sizeof pid, '\0');
    std::memcpy(content.data(), &pid, sizeof pid);
    return content;
}

// The id of a process that has ended and been reaped.
pid_t EndedProcessId()
{
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessArgv({"true"}, nullptr, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60'000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<pid_t>(process.dwProcessId);
}

std::set<std::string> FileNames(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(LockFileOwnerTest, ReadsTheDecimalAndTheBinaryForm)
{
    const struct {
        std::string content;
        pid_t owner;
    } cases[] = {
        {"      1234\n", 1234},
        {"1234", 1234}, // four bytes that read as decimal text are text
        {"77\n", 77},
        {Binary(1234), 1234},
        {Binary(4194304), 4194304},
        {Binary(-5), 0},
        {"", 0},
        {"\n", 0},
        {"         0\n", 0},
        {"  -1234\n", 0},
        {"12a4\n", 0},
        {"99999999999999999999\n", 0},
        {"twelve bytes", 0},
    };
    for (const auto& [content, owner] : cases)
        EXPECT_EQ(LockFileOwner(content), owner) << '"' << content << '"';
}

// Two managers started together find the lock a crashed one left: both must not open the modem.
// The second comes in at the worst moment, while the first holds the stale file for replacing.
TEST(UucpLockFileTest, OfTwoTakersOfOneStaleLockExactlyOneWins)
{
    TempDir dir;
    const std::string name = "LCK..ttyUSB0";
    const std::string path = (dir / name).string();
    dir.WriteFile(name, Binary(EndedProcessId()));
    // Two live processes stand for the two managers: each takes the file for its own id.
    UucpLockFile first(path, getpid());
    UucpLockFile second(path, getppid());
    Outcome secondOutcome = Outcome::Unavailable;
    first.SetBeforeReplace([&] { secondOutcome = second.Take(); });
    const Outcome firstOutcome = first.Take();

    ASSERT_EQ((firstOutcome == Outcome::Taken) + (secondOutcome == Outcome::Taken), 1)
        << static_cast<int>(firstOutcome) << " " << static_cast<int>(secondOutcome);
    const pid_t winner = firstOutcome == Outcome::Taken ? getpid() : getppid();
    EXPECT_EQ(LockFileOwner(dir.ReadFile(name)), winner);
    EXPECT_EQ(FileNames(dir), std::set<std::string>{name}) << "no temporary file is left beside the lock";

    // The loser sees the winner as the holder; the winner's release frees the device for it.
    UucpLockFile& loser = winner == getpid() ? second : first;
    UucpLockFile& holder = winner == getpid() ? first : second;
    EXPECT_EQ(loser.Holder(), winner);
    loser.Release();
    EXPECT_EQ(LockFileOwner(dir.ReadFile(name)), winner) << "only the holder's release removes the file";
    holder.Release();
    EXPECT_EQ(loser.Take(), Outcome::Taken);
}

} // namespace
