/*
 * Writes a file by creating a randomly named new file beside the target, writing and syncing parts
 * into it, then setting its mode, syncing it and renaming it over the target.
 * WriteFileAtomicallyIn drives TAtomicFileWriter through Created, Append and Commit in that order,
 * and the destructor unlinks a file that was never committed. Each error carries the errno of the
 * call that failed.
 */
#include "platform/classlib/core/AtomicFile.h"

#include "platform/classlib/core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// `path` with a random suffix: a name nobody can foresee, so none is planted there in advance.
std::string NameBeside(const std::string& path, std::random_device& random)
{
    static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = path + ".";
    // Ten characters, each drawn from 62 letters and digits.
    for (int i = 0; i < 10; ++i)
        name += Letters[random() % Letters.size()];
    return name;
}

// A new file beside `path` (taken from `folder`), readable by its owner only until it has its
// mode; its name goes to `temporary`. A name taken meanwhile is passed over for another.
TFileDescriptor CreateBeside(int folder, const std::string& path, std::string& temporary)
{
    constexpr int Attempts = 100;
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        temporary = NameBeside(path, random);
        TFileDescriptor file(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name already taken is retried; any other error returns at once, and after 100
        // attempts the last invalid descriptor is returned.
        if (file.Valid() || errno != EEXIST || attempt + 1 == Attempts)
            return file;
    }
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO so that LastError does not read a stale errno.
        if (count == 0)
            errno = EIO;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    return WriteFileAtomicallyIn(AT_FDCWD, path, bytes, mode);
}

std::error_code WriteFileAtomicallyIn(int folder, const std::string& path, std::string_view bytes, mode_t mode)
{
    TAtomicFileWriter writer(folder, path);
    if (std::error_code error = writer.Created())
        return error;
    if (std::error_code error = writer.Append(bytes))
        return error;
    return writer.Commit(mode);
}

TAtomicFileWriter::TAtomicFileWriter(int folder, std::string path)
    : m_folder(folder), m_path(std::move(path)), m_file(CreateBeside(folder, m_path, m_temporary))
{
    if (!m_file.Valid())
        m_created = LastError();
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    // After a successful rename the temporary name no longer exists, so only an uncommitted file
    // is unlinked.
    if (m_file.Valid() && !m_committed)
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
}

std::error_code TAtomicFileWriter::Append(std::string_view bytes)
{
    if (!m_file.Valid())
        return m_created;
    if (WriteAll(m_file.Get(), bytes) && ::fdatasync(m_file.Get()) == 0)
        return {};
    return LastError();
}

std::error_code TAtomicFileWriter::Commit(mode_t mode)
{
    if (!m_file.Valid())
        return m_created;
    // The mode is set on the descriptor before the rename; a failing step leaves m_committed
    // false, so the destructor removes the temporary file.
    if (::fchmod(m_file.Get(), mode) == 0 && ::fsync(m_file.Get()) == 0 &&
        ::renameat(m_folder, m_temporary.c_str(), m_folder, m_path.c_str()) == 0) {
        m_committed = true;
        return {};
    }
    return LastError();
}
