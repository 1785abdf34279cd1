/*
 * Makes a path unwritable for the object's lifetime in one of two ways, and the destructor undoes
 * whichever one was used. The constructor first tries the immutable flag; only if that fails does
 * it save the permission bits and clear every write bit. m_immutable records which way was chosen.
 */
#include "tests/support/UnwritablePath.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace {

// Sets or clears the immutable flag; false when the file system or the test's rights refuse.
bool SetImmutable(const std::filesystem::path& path, bool immutable)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; every other flag the file already has is written back as
        // read.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    (void)::close(fd);
    return done;
}

} // namespace

UnwritablePath::UnwritablePath(std::filesystem::path path) : m_path(std::move(path))
{
    m_immutable = SetImmutable(m_path, true);
    if (m_immutable)
        return;
    std::error_code error;
    m_permissions = std::filesystem::status(m_path, error).permissions();
    using std::filesystem::perms;
    std::filesystem::permissions(
        m_path, m_permissions & ~(perms::owner_write | perms::group_write | perms::others_write), error);
}

UnwritablePath::~UnwritablePath()
{
    if (m_immutable) {
        (void)SetImmutable(m_path, false);
        return;
    }
    std::error_code error;
    std::filesystem::permissions(m_path, m_permissions, error);
}

// AT_EACCESS makes the check use the effective ids, as the test's own writes do; a nonzero result
// means the write would be refused.
bool UnwritablePath::Holds() const { return ::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0; }
