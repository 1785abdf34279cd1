#include "platform/winapi/comm/UucpLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winapi_comm::detail {
namespace {

// Longer than either form: what a longer file holds past this is not read.
constexpr std::size_t MaxLockSize = 32;
// Each retry follows a file that changed while we looked at it; a device fought over for longer
// is in use.
constexpr int MaxAttempts = 5;

// An open file, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string ReadContent(int fd)
{
    char buffer[MaxLockSize];
    const ssize_t length = pread(fd, buffer, sizeof buffer, 0);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string ReadContent(const std::string& path)
{
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    return file.Get() < 0 ? std::string() : ReadContent(file.Get());
}

bool ProcessExists(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// Whether the open file is still the one at `path` (not replaced since it was opened).
bool StillInPlace(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat current {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &current) == 0 && opened.st_dev == current.st_dev &&
           opened.st_ino == current.st_ino;
}

} // namespace

pid_t LockFileOwner(std::string_view content)
{
    std::string_view digits = content.substr(std::min(content.find_first_not_of(' '), content.size()));
    if (!digits.empty() && digits.back() == '\n')
        digits.remove_suffix(1);
    pid_t decimal = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), decimal);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        return decimal > 0 ? decimal : 0;
    // A pid of a real system (at most 2^22) in binary has a zero top byte, never a digit or a
    // blank: four bytes that did not read as decimal text are the binary form.
    if (content.size() == sizeof(int)) {
        int binary = 0;
        std::memcpy(&binary, content.data(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

UucpLockFile::UucpLockFile(std::string path, pid_t self) : m_path(std::move(path)), m_self(self) {}

UucpLockFile::Outcome UucpLockFile::Take()
{
    std::string temporary = WriteTemporaryLock();
    if (temporary.empty())
        return Holder() ? Outcome::InUse : Outcome::Unavailable;
    const Outcome outcome = TakeWith(temporary);
    if (!temporary.empty())
        unlink(temporary.c_str());
    return outcome;
}

pid_t UucpLockFile::Holder() const
{
    const pid_t owner = LockFileOwner(ReadContent(m_path));
    return HeldByOther(owner) ? owner : 0;
}

void UucpLockFile::Release() const
{
    if (LockFileOwner(ReadContent(m_path)) == m_self)
        unlink(m_path.c_str());
}

// The new lock, complete, in a file of its own beside the lock file's place; empty when the
// folder cannot be written.
std::string UucpLockFile::WriteTemporaryLock() const
{
    const auto slash = m_path.rfind('/');
    std::string name = (slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1)) + "LTMP.XXXXXX";
    const Descriptor file(mkostemp(name.data(), O_CLOEXEC));
    if (file.Get() < 0)
        return {};
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(m_self));
    if (fchmod(file.Get(), 0644) != 0 || write(file.Get(), text, static_cast<size_t>(length)) != length) {
        unlink(name.c_str());
        return {};
    }
    return name;
}

// `temporary` is cleared once it has become the lock file.
UucpLockFile::Outcome UucpLockFile::TakeWith(std::string& temporary)
{
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (link(temporary.c_str(), m_path.c_str()) == 0)
            return Confirm();
        if (errno != EEXIST)
            return Holder() ? Outcome::InUse : Outcome::Unavailable;
        Outcome outcome = Outcome::InUse;
        if (ReplaceStale(temporary, outcome) == Step::Done)
            return outcome;
    }
    return Outcome::InUse;
}

UucpLockFile::Step UucpLockFile::ReplaceStale(std::string& temporary, Outcome& outcome)
{
    const Descriptor file(open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        // Removed since the link found it: try the link again.
        if (errno == ENOENT)
            return Step::Retry;
        outcome = Outcome::Unavailable;
        return Step::Done;
    }
    // Another taker is replacing this very file: the device is theirs. (A file system without
    // flock() leaves only the checks below.)
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        outcome = Outcome::InUse;
        return Step::Done;
    }
    if (HeldByOther(LockFileOwner(ReadContent(file.Get())))) {
        outcome = Outcome::InUse;
        return Step::Done;
    }
    if (!StillInPlace(file.Get(), m_path))
        return Step::Retry;
    if (m_beforeReplace)
        m_beforeReplace();
    if (rename(temporary.c_str(), m_path.c_str()) != 0) {
        outcome = Outcome::Unavailable;
        return Step::Done;
    }
    temporary.clear();
    outcome = Confirm();
    return Step::Done;
}

// Someone who does not follow these rules may have replaced the file in between.
UucpLockFile::Outcome UucpLockFile::Confirm() const
{
    return LockFileOwner(ReadContent(m_path)) == m_self ? Outcome::Taken : Outcome::InUse;
}

bool UucpLockFile::HeldByOther(pid_t owner) const { return owner != m_self && ProcessExists(owner); }

} // namespace winapi_comm::detail
