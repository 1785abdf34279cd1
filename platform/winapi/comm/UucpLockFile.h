#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace winapi_comm::detail {

// The process a lock file names: "%10d\n" as HDB UUCP writes it (any decimal text, padded with
// blanks), or the process id as a 4-byte native int, as older tools write it. 0 when the content
// names none. Reads at most the content it is given; nothing is allocated.
[[nodiscard]] pid_t LockFileOwner(std::string_view content);

// One UUCP lock file "LCK..<name>", taken on behalf of the process `self`. The file held by a live
// process other than `self` keeps the device for it; one naming a process that no longer exists,
// or `self` (a leftover of an earlier run under the same id), is stale and taken over.
//
// Taking never leaves a moment in which two takers both believe they hold the file: the new lock
// is written beside it first and linked into place, which fails when anything is there. A stale
// file is replaced by renaming the new one over it while holding flock() on the stale file, after
// checking once more that it is still the file in place and still stale; a second taker meeting
// that flock leaves the device to the first. The result is read back before it counts.
class UucpLockFile {
public:
    enum class Outcome {
        Taken,
        InUse,
        Unavailable, // the folder cannot be written: nobody's lock can be taken or left
    };

    UucpLockFile(std::string path, pid_t self);

    [[nodiscard]] Outcome Take();
    // The live process other than `self` the file names; 0 when there is none.
    [[nodiscard]] pid_t Holder() const;
    // Removes the file when it names `self`.
    void Release() const;

    // Runs while a stale file is held for replacement, just before the new one takes its place:
    // lets a test bring in a second taker at the worst moment.
    void SetBeforeReplace(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    enum class Step { Done, Retry };

    [[nodiscard]] std::string WriteTemporaryLock() const;
    [[nodiscard]] Outcome TakeWith(std::string& temporary);
    [[nodiscard]] Step ReplaceStale(std::string& temporary, Outcome& outcome);
    [[nodiscard]] Outcome Confirm() const;
    [[nodiscard]] bool HeldByOther(pid_t owner) const;

    std::string m_path;
    pid_t m_self;
    std::function<void()> m_beforeReplace;
};

} // namespace winapi_comm::detail
