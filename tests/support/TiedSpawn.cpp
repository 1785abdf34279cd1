/*
 * Starts programs whose life is bound to the test process. The argument and environment strings
 * are turned into null-terminated pointer arrays before the fork. The child then sets a
 * parent-death signal, sends its error output to a file and execs.
 */
#include "tests/support/TiedSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> TestEnvironment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    return variables;
}

pid_t SpawnTiedToTest(std::vector<std::string> argv, std::vector<std::string> envp,
                      const std::filesystem::path& errorFile)
{
    // The pointer arrays are built before fork, so the child needs no allocation before execve;
    // the pointers stay valid because the child's copies of argv and envp live until exec.
    const std::vector<char*> argvPointers = Pointers(argv);
    const std::vector<char*> envpPointers = Pointers(envp);
    // The parent's pid is taken before the fork so the child can tell whether its parent has
    // already gone before the death signal was armed.
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Only what is safe between fork and exec from here on.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test)
        _exit(127); // the test ended before the tie was made
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the file cannot be opened, the child keeps the inherited error output; a descriptor
    // already equal to 2 needs no dup2.
    if (error >= 0 && error != 2) {
        dup2(error, 2);
        close(error);
    }
    execve(argvPointers[0], argvPointers.data(), envpPointers.data());
    _exit(127);
}
