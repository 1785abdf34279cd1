#pragma once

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
