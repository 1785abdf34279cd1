/*
 * Opens folders and files under an absolute path without ever following a symbolic link.
 * OpenFolderNoLinks walks the path from "/" one name at a time with openat, and each step's
 * TFolderHandle replaces the one before it, so the handle of the last folder is the only one left
 * open. ReadOwnedFile and ReplaceFileNoFollow work relative to such a handle: the first checks the
 * opened file with fstat before reading a bounded amount, and the second writes a fresh temporary
 * file and renames it over the name. TFolderHandle owns a single descriptor, closes it on
 * destruction, and can be moved but not copied.
 */
#include "apps/installer/driver/NoLinkFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With O_DIRECTORY and O_NOFOLLOW, opening a symbolic link fails instead of giving a folder, and
// O_PATH gives a handle that serves only as the base of the *at calls.
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Rejects "", ".", ".." and anything containing '/', so a name can never leave the folder it is
// opened in.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is treated as a failure so the loop cannot spin forever.
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

std::string TemporaryName(const std::string& name)
{
    // Seeded once per thread. The name starts with '.', for example
    // ".99-norra-modem.rules.<number>".
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return "." + name + "." + std::to_string(random());
}

} // namespace

TFolderHandle::~TFolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TFolderHandle& TFolderHandle::operator=(TFolderHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TFolderHandle OpenFolderNoLinks(const std::string& path)
{
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return {};
    }
    TFolderHandle folder(::open("/", FolderFlags));
    // A failed step leaves an invalid handle, which ends the loop and is returned.
    for (std::size_t start = 1; folder.Valid() && start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        // Empty names come from "//" or a trailing '/', so "/tmp//x/" opens "tmp" and then "x". A
        // ".." reaches OpenSubfolderNoLinks and is refused.
        if (name.empty() || name == ".")
            continue;
        folder = OpenSubfolderNoLinks(folder, name);
    }
    return folder;
}

TFolderHandle OpenSubfolderNoLinks(const TFolderHandle& folder, const std::string& name)
{
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return {};
    }
    return TFolderHandle(::openat(folder.Get(), name.c_str(), FolderFlags));
}

TOwnedFileText ReadOwnedFile(const TFolderHandle& folder, const std::string& name, uid_t owner, std::size_t maxSize)
{
    if (!IsPlainName(name))
        return {std::nullopt, "not a file name"};
    // O_NONBLOCK keeps the open of a FIFO from blocking before fstat rejects it as not a regular
    // file.
    const int fd = ::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, errno == ELOOP ? "it is a symbolic link" : "it cannot be opened"};
    // Wraps the descriptor so that every return below closes it.
    const TFolderHandle file(fd); // closes it
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {std::nullopt, "it is not a regular file"};
    if (info.st_uid != owner)
        return {std::nullopt, "it belongs to user " + std::to_string(info.st_uid) + ", not " + std::to_string(owner)};
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {std::nullopt, "others may write it"};
    if (static_cast<std::size_t>(info.st_size) > maxSize)
        return {std::nullopt, "it is larger than " + std::to_string(maxSize) + " bytes"};
    // One byte more than allowed is read, so a file that grew past maxSize after the fstat check
    // is still caught by the size test below.
    std::string text(maxSize + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t count = ::read(fd, text.data() + size, text.size() - size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {std::nullopt, "it cannot be read"};
        if (count == 0)
            break;
        size += static_cast<std::size_t>(count);
    }
    if (size > maxSize)
        return {std::nullopt, "it is larger than " + std::to_string(maxSize) + " bytes"};
    text.resize(size);
    return {std::move(text), ""};
}

bool ReplaceFileNoFollow(const TFolderHandle& folder, const std::string& name, std::string_view text, mode_t mode)
{
    if (!IsPlainName(name))
        return false;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryName(name);
        // O_EXCL creates a new file and never opens one that is already there, a link included. On
        // a name clash a new random name is tried, up to 16 times.
        fd = ::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // fchmod applies the mode whatever the umask is, and fsync makes the bytes durable before the
    // rename makes them visible.
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // renameat replaces the directory entry itself, so a link at `name` is swapped out and its
    // target is left untouched.
    if (written && closed && ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) == 0)
        return true;
    ::unlinkat(folder.Get(), temporary.c_str(), 0);
    return false;
}
