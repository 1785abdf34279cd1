/*
 * Keeps each thread's last error in thread-local storage, so SetLastError on one thread never
 * changes what another reads. Win32ErrorFromErrno maps common errno values onto the nearest Win32
 * codes.
 */
#include "platform/winapi/kernel/WinError.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD errorCode) { t_lastError = errorCode; }

DWORD Win32ErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
    // A temporary shortage (EAGAIN) is reported like running out of memory.
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ENODEV:
    case ENXIO:
    case EIO:
        return ERROR_DEVICE_REMOVED;
    case ENOTTY:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    // Any errno not listed becomes the general failure code.
    default:
        return ERROR_GEN_FAILURE;
    }
}
