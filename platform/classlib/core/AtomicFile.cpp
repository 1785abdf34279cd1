#include "platform/classlib/core/AtomicFile.h"

#include "platform/classlib/core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// `path` with a random suffix: a name nobody can foresee, so none is planted there in advance.
std::string NameBeside(const std::string& path, std::random_device& random)
{
    static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = path + ".";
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
    std::string temporary;
    const TFileDescriptor file = CreateBeside(folder, path, temporary);
    if (!file.Valid())
        return LastError();
    if (WriteAll(file.Get(), bytes) && ::fchmod(file.Get(), mode) == 0 && ::fsync(file.Get()) == 0 &&
        ::renameat(folder, temporary.c_str(), folder, path.c_str()) == 0)
        return {};
    const std::error_code error = LastError();
    ::unlinkat(folder, temporary.c_str(), 0);
    return error;
}
