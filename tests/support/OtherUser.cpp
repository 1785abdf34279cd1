/*
 * Runs work in a forked child, as nobody when the test is root, and carries the child's result
 * back as text over a pipe. The child writes what work returned, or a failure or exception
 * message, then exits. The parent reads until the pipe closes, then reaps the child.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace {

std::string BecomeNobody()
{
    const auto nobody = NobodyIds();
    if (!nobody)
        return "no account nobody";
    // The order matters: after setuid drops root, setgroups and setgid are no longer allowed.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->gid) != 0 || ::setuid(nobody->uid) != 0)
        return "cannot become nobody";
    return "";
}

std::string RunHere(const std::function<std::string()>& work)
{
    if (::geteuid() == 0) {
        if (std::string failure = BecomeNobody(); !failure.empty())
            return failure;
    }
    try {
        return work();
    } catch (const std::exception& error) {
        return error.what();
    }
}

void WriteAll(int fd, const std::string& text)
{
    // Writes in pieces until everything is sent; a zero write, or a failed one other than an
    // interruption, ends it early with the text cut short.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        done += static_cast<std::size_t>(count);
    }
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

std::optional<UserIds> NobodyIds()
{
    const passwd* account = ::getpwnam("nobody");
    if (!account)
        return std::nullopt;
    return UserIds{account->pw_uid, account->pw_gid};
}

std::string RunAsNobody(const std::function<std::string()>& work)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        WriteAll(ends[1], RunHere(work));
        ::_exit(0);
    }
    ::close(ends[1]);
    // The parent closed its write end first, so ReadAll sees end of file once the child exits and
    // its copy closes; a failed fork gives "no child" without any read.
    const std::string result = child < 0 ? "no child" : ReadAll(ends[0]);
    ::close(ends[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return result;
}

void GiveToNobody(const std::filesystem::path& path)
{
    if (const auto nobody = NobodyIds())
        (void)::lchown(path.c_str(), nobody->uid, nobody->gid);
}
