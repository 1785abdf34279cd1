/*
 * Owns one POSIX file descriptor and closes it on destruction; copying is forbidden, and moves
 * transfer ownership, leaving the moved-from object at -1.
 */
#pragma once

#include <unistd.h>

#include <utility>

// A file descriptor closed when the object goes; -1 holds none.
class TFileDescriptor {
public:
    TFileDescriptor() : m_fd(-1) {}
    explicit TFileDescriptor(int fd) : m_fd(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        // Swapping hands the old descriptor to other, which closes it when it goes.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~TFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] bool Valid() const { return m_fd >= 0; }

private:
    int m_fd;
};
