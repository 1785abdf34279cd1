/*
 * Looks up the nobody account and uses it in two ways: RunAsNobody forks a child that drops to
 * nobody and reports success only through its exit status, and GiveToNobody changes the owner of a
 * path itself without following a link.
 */
#include "tests/support/AsNobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

std::optional<UserIds> NobodyIds()
{
    const passwd* entry = ::getpwnam("nobody");
    if (!entry)
        return std::nullopt;
    return UserIds{entry->pw_uid, entry->pw_gid};
}

bool RunAsNobody(const std::function<bool()>& work)
{
    const auto nobody = NobodyIds();
    if (!nobody)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The order is groups, then group, then user, because once setuid gives up root, setgroups
        // and setgid would be refused.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(nobody->gid) == 0 && ::setuid(nobody->uid) == 0;
        ::_exit(became && work() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void GiveToNobody(const std::filesystem::path& path)
{
    if (const auto nobody = NobodyIds())
        (void)::lchown(path.c_str(), nobody->uid, nobody->gid);
}
