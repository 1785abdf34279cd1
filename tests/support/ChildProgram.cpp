/*
 * Runs one of the programs as a child of the test and watches it. The constructor merges the
 * requested variables into the test's environment and spawns the program tied to the test. Poll
 * reaps it without blocking and keeps its wait status, which AwaitExit, Running and the destructor
 * all read. A program still unreaped when the object goes is killed and reaped.
 */
#include "tests/support/ChildProgram.h"

#include "tests/support/TiedSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// This is the upper bound of AwaitExit's wait; polled every 20 ms, that is at most about 3000
// checks.
constexpr auto PATIENCE = 60s;

std::vector<std::string> MergedEnvironment(const ChildProgram::Environment& environment)
{
    std::vector<std::string> merged;
    for (const std::string& variable : TestEnvironment()) {
        // A variable is replaced when it starts with a given name plus "=", so HOME matches
        // "HOME=/root" but not "HOMEDIR=/x". With {HOME, /h} and {LC_ALL, ""}, the inherited HOME
        // and LC_ALL are both dropped, and only "HOME=/h" is added back.
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const auto& pair) { return variable.rfind(pair.first + "=", 0) == 0; });
        if (!replaced)
            merged.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        if (!value.empty())
            merged.push_back(name + "=" + value);
    return merged;
}

} // namespace

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args,
                           const Environment& environment, const std::filesystem::path& errorFile)
{
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    m_pid = SpawnTiedToTest(std::move(argv), MergedEnvironment(environment), errorFile);
}

ChildProgram::~ChildProgram()
{
    // Once Poll has stored a status, the process is reaped and its id may already name another
    // process, so it is killed only while unreaped.
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

std::optional<int> ChildProgram::AwaitExit()
{
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    // The loop ends when the program was never started, once it is reaped, or at the deadline; in
    // the last case m_status stays empty and the destructor kills the program.
    while (Started() && !Poll() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    if (!m_status || !WIFEXITED(*m_status))
        return std::nullopt;
    return WEXITSTATUS(*m_status);
}

std::string ChildProgram::ThreadStacks()
{
    if (!Running())
        return "no stacks: the program has ended";
    // The grep keeps only the thread headers and frame lines and drops gdb's other output.
    const std::string command =
        "gdb -batch -nx -p " + std::to_string(m_pid) + " -ex 'thread apply all bt 30' 2>&1 | grep -E '^(Thread|#)'";
    // A failed popen leaves the pointer null; the loop checks it before reading, and unique_ptr
    // calls no pclose on null.
    std::unique_ptr<FILE, int (*)(FILE*)> gdb(popen(command.c_str(), "r"), pclose);
    std::string stacks;
    char line[1024];
    while (gdb && fgets(line, sizeof line, gdb.get()))
        stacks += line;
    return stacks.empty() ? "no stacks: gdb is not installed or could not attach" : stacks;
}

bool ChildProgram::Poll()
{
    if (!m_status) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the program runs, so only its own pid means a
        // status was collected.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = status;
    }
    return m_status.has_value();
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildProgram::Environment PrivateDesktopEnvironment(const std::string& display, const std::filesystem::path& folder)
{
    return {{"DISPLAY", display},
            {"MODEM_DISPLAY", ""},
            {"HOME", (folder / "home").string()},
            {"XDG_DATA_HOME", ""},
            {"XDG_CONFIG_HOME", ""},
            {"MODEM_SYSTEM_ROOT", (folder / "root").string()},
            {"MODEM_SYSFS_ROOT", (folder / "sys").string()},
            {"MODEM_DEVICE_OVERLAY", (folder / "overlay.ini").string()},
            {"LANG", "en_US.UTF-8"},
            {"LC_ALL", ""},
            {"UBSAN_OPTIONS", "print_stacktrace=1"}};
}

testing::AssertionResult EndsClearlyWithoutDisplay(const std::string& program, const std::string& name,
                                                   const std::filesystem::path& folder)
{
    const auto errorFile = folder / "no-display-stderr.txt";
    ChildProgram child(program, {}, {{"DISPLAY", ""}, {"MODEM_DISPLAY", ""}}, errorFile);
    const auto exitCode = child.AwaitExit();
    const std::string errors = ReadWholeFile(errorFile);
    // The count check comes first, so back() is never called on an empty string.
    const bool oneLine = std::count(errors.begin(), errors.end(), '\n') == 1 && errors.back() == '\n';
    if (exitCode == 1 && oneLine && errors.rfind(name + ": No X display", 0) == 0 &&
        errors.find("MODEM_DISPLAY=headless") != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " ended with "
                                       << (exitCode ? std::to_string(*exitCode) : "no exit code")
                                       << " and wrote: " << errors;
}
