/*
 * Tests WriteFileAtomically, which writes bytes with a given mode to a path and returns a result
 * that tests false on success or compares equal to a std::errc on failure. The first test puts a
 * symlink, a dangling symlink, a hard link, a plain file and nothing at all in turn at the target.
 * Each must end up as a fresh regular file with the requested mode, while the file the links led
 * to keeps its text and mode. The second test checks the reported failure codes and that a failed
 * write leaves nothing behind in the folder.
 */
#include "platform/classlib/core/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link reports its own mode rather than its target's. The mask 07777 drops the
// file-type bits and keeps the permission, setuid, setgid and sticky bits.
unsigned Mode(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whatever stands at the file's place is replaced: the file it led to stays as it was, and the mode
// is the one asked for, whatever the umask.
TEST(WriteFileAtomically, ReplacesWhatStandsThereWithoutGoingThroughIt)
{
    TempDir dir;
    fs::permissions(dir.WriteFile("other", "other's"), fs::perms(0600));
    fs::create_symlink(dir / "other", dir / "link");
    fs::create_symlink(dir / "missing", dir / "dangling");
    fs::create_hard_link(dir / "other", dir / "hard");
    dir.WriteFile("plain", "old");
    // With a umask of 077, a mode of 0755 would come out as 0700 if the writer relied on the
    // umask. The old mask is restored after the loop.
    const mode_t umask = ::umask(077);
    for (const char* name : {"link", "dangling", "hard", "plain", "new"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteFileAtomically((dir / name).string(), "bytes", 0755));
        // symlink_status looks at the path itself, so a link that still leads to a regular file
        // fails this check.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name)));
        EXPECT_EQ(dir.ReadFile(name), "bytes");
        EXPECT_EQ(Mode(dir / name), 0755u);
    }
    ::umask(umask);
    EXPECT_EQ(dir.ReadFile("other"), "other's");
    EXPECT_EQ(Mode(dir / "other"), 0600u);
    // The exact set of names shows that no temporary file was left in the folder by any of the
    // five writes.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"other", "link", "dangling", "hard", "plain", "new"}));
}

TEST(WriteFileAtomically, AFailureGivesTheReasonAndLeavesNothing)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    EXPECT_EQ(WriteFileAtomically((dir / "none/file").string(), "bytes", 0644), std::errc::no_such_file_or_directory);
    EXPECT_EQ(WriteFileAtomically((dir / "folder").string(), "bytes", 0644), std::errc::is_a_directory);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

} // namespace
