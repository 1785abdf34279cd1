#include "tests/support/TiedSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

pid_t SpawnTiedToTest(const char* path, char* const argv[], char* const envp[], const std::filesystem::path& errorFile)
{
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Only what is safe between fork and exec from here on.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test)
        _exit(127); // the test ended before the tie was made
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error >= 0 && error != 2) {
        dup2(error, 2);
        close(error);
    }
    execve(path, argv, envp);
    _exit(127);
}
