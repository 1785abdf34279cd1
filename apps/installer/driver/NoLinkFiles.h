#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Files and folders reached without following symbolic links, for the steps that run as root in
// folders another user may own (the uninstaller, the driver tool): a link planted where a file or
// folder of ours belongs is never followed, so such a step cannot be turned onto a file elsewhere.
// Each folder is held open while it is worked in, so swapping a folder for a link after it was
// checked changes nothing either.

// An open folder (O_PATH): the base of the *at calls below.
class TFolderHandle {
public:
    TFolderHandle() = default;
    explicit TFolderHandle(int fd) : m_fd(fd) {}
    ~TFolderHandle();
    TFolderHandle(TFolderHandle&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    TFolderHandle& operator=(TFolderHandle&& other) noexcept;
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] bool Valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Opens the absolute folder `path` one name at a time from "/", refusing a symbolic link at any
// step and any "..": an invalid handle (errno tells why) when it cannot.
[[nodiscard]] TFolderHandle OpenFolderNoLinks(const std::string& path);
// Opens the folder `name` (one name, no '/') inside `folder`, refusing a link.
[[nodiscard]] TFolderHandle OpenSubfolderNoLinks(const TFolderHandle& folder, const std::string& name);

// A file read only when it can be trusted: the bytes, or why not.
struct TOwnedFileText {
    std::optional<std::string> text;
    std::string problem; // "" when text holds the bytes
};

// Reads the file `name` in `folder` when it is a regular file (not a link), belongs to `owner`,
// no group or other user may write it, and it holds at most `maxSize` bytes. The checks are made
// on the opened file (fstat), so the bytes read are those of the file checked.
[[nodiscard]] TOwnedFileText ReadOwnedFile(const TFolderHandle& folder, const std::string& name, uid_t owner,
                                           std::size_t maxSize);

// Replaces `name` in `folder` with `text` through a new temporary file in the same folder, given
// `mode` with fchmod before it is renamed over `name`: whatever was at `name`, a link included, is
// replaced and never followed. False when any step fails (the temporary file is removed).
[[nodiscard]] bool ReplaceFileNoFollow(const TFolderHandle& folder, const std::string& name, std::string_view text,
                                       mode_t mode);
