#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Programs started from a folder, found through the process table `procRoot` (/proc on Linux): a
// process whose program file (<pid>/exe) lies in `folder` or below it. A program file replaced
// or removed since it started still counts ("... (deleted)"). Processes whose program file cannot
// be read, such as other users' when not run as root, are not seen.

// The ids of those processes other than `except`, in the order the table lists them.
[[nodiscard]] std::vector<pid_t> ProcessesRunningFrom(const std::string& folder, pid_t except,
                                                      const std::string& procRoot = "/proc");
