#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>

// For the tests of steps that run as root in folders another user owns: that user is "nobody",
// whose files and links a test lays out before it runs the step as root. These need root; a test
// skips (GTEST_SKIP) with NeedsRootReason when `geteuid() != 0`.

inline constexpr const char* NeedsRootReason = "needs root, to lay out files as the user nobody (CI runs as root)";

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// The ids of "nobody"; nothing when the user database has no such user.
[[nodiscard]] std::optional<UserIds> NobodyIds();

// Runs `work` in a child process that has become nobody (groups dropped, then group and user set);
// true when the child became nobody and `work` returned true. The child only makes files and
// links: it ends with _exit, running no handlers of the test's.
[[nodiscard]] bool RunAsNobody(const std::function<bool()>& work);

// Gives `path` to nobody.
void GiveToNobody(const std::filesystem::path& path);
