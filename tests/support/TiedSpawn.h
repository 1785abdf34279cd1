#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The test's own environment, "NAME=value" each.
std::vector<std::string> TestEnvironment();

// Starts the program `argv[0]` with `argv` and `envp`, its error output written to `errorFile`
// (created or emptied), and ties its life to the test's: the child is killed when the test process
// ends, however it ends. A test killed by CTest's timeout therefore leaves no program of its
// own behind, still holding a serial port's lock or a display. Returns the child's process id, or -1
// when it could not be started.
pid_t SpawnTiedToTest(std::vector<std::string> argv, std::vector<std::string> envp,
                      const std::filesystem::path& errorFile);
