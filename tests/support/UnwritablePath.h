#pragma once

#include <filesystem>

// A file or folder that nobody may write for as long as the object stands, the test's own user
// included, even when that user is root (as in CI), whom permission bits do not stop: the path is
// made immutable, as chattr +i makes it, where the test may do that; otherwise its write
// permissions are taken away, which stops any other user. Holds() says whether the file system
// now refuses the test a write. Everything is put back when the object goes.
class UnwritablePath {
public:
    explicit UnwritablePath(std::filesystem::path path);
    ~UnwritablePath();
    UnwritablePath(const UnwritablePath&) = delete;
    UnwritablePath& operator=(const UnwritablePath&) = delete;

    [[nodiscard]] bool Holds() const;

private:
    std::filesystem::path m_path;
    bool m_immutable = false;
    std::filesystem::perms m_permissions = std::filesystem::perms::none;
};
