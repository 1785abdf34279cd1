/*
 * Keeps serial devices exclusive by pairing an in-process set of claimed device numbers with a
 * UUCP lock file named after the device path. Acquire checks the set, takes the lock file and
 * records the claim. It does all of this under one mutex, which also guards the configured lock
 * folder. The destructor removes the file and drops the claim under the same mutex. When no lock
 * file can be made, the claim still stands with an empty file name, so nothing is removed later.
 */
#include "platform/winapi/comm/CommLock.h"
#include "platform/winapi/comm/UucpLockFile.h"
#include "platform/winapi/kernel/WinError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace winapi_comm::detail {
namespace {

// The devices this process holds. Never destroyed: a port may close from a static object's
// destructor (the class library's Application and its forms), after any other exit handler.
struct Registry {
    // Guards claimed and folder, and also serializes every lock-file operation in this process.
    std::mutex mutex;
    // Device numbers (st_rdev), not paths.
    std::set<unsigned long> claimed;
    std::string folder;
};

Registry& Claims()
{
    static Registry& registry = *new Registry;
    return registry;
}

// The folder set by the program, else MODEM_LOCK_DIR, else the system's.
std::string LockFolder()
{
    // Only called with the registry mutex held (by Acquire and Holder), and that mutex is what
    // protects folder.
    if (!Claims().folder.empty())
        return Claims().folder;
    // A variable set to an empty string counts as unset.
    if (const char* configured = std::getenv("MODEM_LOCK_DIR"); configured && *configured)
        return configured;
    struct stat info {};
    // /run/lock is used only when it exists as a directory.
    return stat("/run/lock", &info) == 0 && S_ISDIR(info.st_mode) ? "/run/lock" : "/var/lock";
}

// "/dev/ttyUSB0" -> "LCK..ttyUSB0"; "/dev/pts/3" -> "LCK..pts_3".
std::string LockFilePath(const std::string& devicePath)
{
    // A path outside /dev keeps its slashes as underscores: "/tmp/x" gives "LCK.._tmp_x".
    std::string name = devicePath.rfind("/dev/", 0) == 0 ? devicePath.substr(5) : devicePath;
    for (char& c : name)
        if (c == '/')
            c = '_';
    return LockFolder() + "/LCK.." + name;
}

} // namespace

std::unique_ptr<CommLock> CommLock::Acquire(const std::string& devicePath, unsigned long deviceNumber)
{
    Registry& registry = Claims();
    std::lock_guard lock(registry.mutex);
    // A second open of the same device from this process is refused before the lock file is
    // touched.
    if (registry.claimed.count(deviceNumber)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string lockFile = LockFilePath(devicePath);
    switch (UucpLockFile(lockFile, getpid()).Take()) {
    case UucpLockFile::Outcome::InUse:
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    case UucpLockFile::Outcome::Unavailable:
        // No lock file could be made in the folder. The open goes ahead, and the empty name tells
        // the destructor there is nothing to remove.
        lockFile.clear();
        break;
    case UucpLockFile::Outcome::Taken:
        break;
    }
    // The claim is recorded only after the lock-file step has been taken or passed over.
    registry.claimed.insert(deviceNumber);
    return std::unique_ptr<CommLock>(new CommLock(deviceNumber, std::move(lockFile)));
}

pid_t CommLock::Holder(const std::string& devicePath)
{
    std::lock_guard lock(Claims().mutex);
    // Our own pid goes along so that a lock file naming this process is not reported as another
    // holder.
    return UucpLockFile(LockFilePath(devicePath), getpid()).Holder();
}

CommLock::CommLock(unsigned long deviceNumber, std::string lockFile)
    : m_deviceNumber(deviceNumber), m_lockFile(std::move(lockFile))
{
}

CommLock::~CommLock()
{
    Registry& registry = Claims();
    std::lock_guard lock(registry.mutex);
    // The file is removed before the claim is dropped, all under the mutex, so a new Acquire never
    // finds the claim free while the old file remains.
    if (!m_lockFile.empty())
        UucpLockFile(m_lockFile, getpid()).Release();
    registry.claimed.erase(m_deviceNumber);
}

void CommLock::SetFolder(const std::string& folder)
{
    Registry& registry = Claims();
    std::lock_guard lock(registry.mutex);
    // Only later acquisitions use the new folder; an existing claim keeps the file path it was
    // given.
    registry.folder = folder;
}

} // namespace winapi_comm::detail
