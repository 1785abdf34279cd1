#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Another user of the system for the tests that check what a program run as root does in folders
// that user controls: the account `nobody`, which owns nothing of the tests. Such a test skips
// (GTEST_SKIP) with NeedsRootReason when `geteuid() != 0`.

inline constexpr const char* NeedsRootReason = "needs root, to lay out files as the user nobody (CI runs as root)";

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// The ids of `nobody`; nullopt on a system without that account.
[[nodiscard]] std::optional<UserIds> NobodyIds();

// Runs `work` in a forked child (which sees the test's state as it is) and returns the text it
// returned, or the what() of an exception that escaped it. Run as root, the child becomes
// `nobody` first (its groups, group and user), so what it makes belongs to another user; run as
// anyone else it stays that user. `work` must not use the test framework's assertions.
[[nodiscard]] std::string RunAsNobody(const std::function<std::string()>& work);

// Gives `path` (itself, not what a link there points to) to `nobody`.
void GiveToNobody(const std::filesystem::path& path);
