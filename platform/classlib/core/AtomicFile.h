#pragma once

#include "platform/classlib/core/FileDescriptor.h"

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

// Writes a whole file without ever writing through what stands at its place, for programs that may
// run as root in folders other users can reach: the bytes go to a new file beside `path`, created
// exclusively (O_CREAT | O_EXCL | O_NOFOLLOW, so nothing planted under that name is opened), given
// `mode` on the open descriptor (never by path afterwards), synced and renamed over `path`. A
// symbolic link or a hard link at `path` is replaced, never followed; readers meet the old file or
// the new one, never a part of it.
//
// Returns the error of the call that failed (the temporary file is removed then), or no error.
[[nodiscard]] std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode);

// The same for `path` taken from the open folder `folder` (openat's rules: AT_FDCWD, or a folder
// held open so that it cannot be swapped for another while the file is written).
[[nodiscard]] std::error_code WriteFileAtomicallyIn(int folder, const std::string& path, std::string_view bytes,
                                                    mode_t mode);

// The same a part at a time, for a file too large to write while its writer waits: Append adds
// bytes to the new file beside `path` (each part synced as it goes, so that no long sync is left
// for the end), Commit gives it `mode`, syncs it and renames it over `path`. A writer that goes
// before its Commit removes the new file; nothing then stands at `path` that was not there before.
class TAtomicFileWriter {
public:
    // `path` taken from the open folder `folder`, as for WriteFileAtomicallyIn.
    TAtomicFileWriter(int folder, std::string path);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // The error of the new file's creation, or no error.
    [[nodiscard]] std::error_code Created() const { return m_created; }
    [[nodiscard]] std::error_code Append(std::string_view bytes);
    [[nodiscard]] std::error_code Commit(mode_t mode);

private:
    int m_folder;
    std::string m_path;
    std::string m_temporary;
    TFileDescriptor m_file;
    std::error_code m_created;
    bool m_committed = false;
};
