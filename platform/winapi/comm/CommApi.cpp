/*
 * Implements the Win32 serial calls by looking each handle up as a CommPort in the kernel handle
 * table and passing the call on to it. CreateFileA turns a name into a device path, opens the port
 * and registers it as a new handle. Every other call looks the handle up before checking any
 * argument, so an unknown handle fails with the lookup's error. A call given no OVERLAPPED gets a
 * private event and is waited on, so the port only ever sees overlapped operations.
 * GetOverlappedResult reads the status the port publishes into the record, and the lock-holder
 * query goes to CommLock.
 */
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/comm/CommLock.h"
#include "platform/winapi/comm/CommPort.h"
#include "platform/winapi/devices/ComPorts.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>

namespace detail = winapi_comm::detail;

namespace {

// A null result means the handle is not an open port. The shared pointer keeps the port object
// alive for as long as the caller holds it.
std::shared_ptr<detail::CommPort> FindPort(HANDLE handle) { return winapi_kernel::Lookup<detail::CommPort>(handle); }

// An absolute path is returned as it is; "\\.\COM7" loses its prefix and "COM7" is used as given,
// and both are then looked up in the device view. Nothing comes back when the view has no such
// port.
std::optional<std::string> DevicePathFor(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    const std::string prefix = "\\\\.\\";
    // rfind(prefix, 0) == 0 is a starts-with test: it only looks for a match at position 0.
    return ComPortDevicePath(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
}

// The program's name as the kernel keeps it (at most 15 bytes); empty once the process is gone.
std::string ProgramName(pid_t pid)
{
    // When the process has gone, the stream fails to open and getline leaves the name empty.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

ULONG_PTR StatusOf(LPOVERLAPPED overlapped)
{
    // The acquire load pairs with the port's release store of Internal, so once a finished status
    // is seen, the InternalHigh written before it is visible too.
    return std::atomic_ref<ULONG_PTR>(overlapped->Internal).load(std::memory_order_acquire);
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Runs a call that needs the handle's port and a record to read or fill: an unknown handle fails
// with the error the handle lookup set, a missing record with ERROR_INVALID_PARAMETER.
template <typename Record, typename Call>
BOOL WithPortRecord(HANDLE hFile, Record* record, Call call)
{
    // The handle is checked before the record, so a bad handle keeps the lookup's error even when
    // the record is also null.
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    if (!record)
        return Fail(ERROR_INVALID_PARAMETER);
    return call(*port, *record);
}

// A call made without an OVERLAPPED blocks until its operation completes, as on a handle opened
// for plain I/O.
BOOL RunToCompletion(HANDLE hFile, LPDWORD transferred, const std::function<BOOL(LPOVERLAPPED)>& issue)
{
    // A manual-reset event that starts unsignalled. Begin resets it again when the operation
    // starts.
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    BOOL result = issue(&overlapped);
    // Only a pending operation is waited for. An operation that succeeded or failed at once keeps
    // its own result, and FinishNow has already filled the count.
    if (!result && GetLastError() == ERROR_IO_PENDING)
        result = GetOverlappedResult(hFile, &overlapped, transferred, TRUE);
    // CloseHandle may overwrite the last error, so the operation's error is saved first and
    // restored afterwards.
    const DWORD lastError = GetLastError();
    CloseHandle(overlapped.hEvent);
    SetLastError(lastError);
    return result;
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD, HANDLE)
{
    // Access, sharing, flags and template are ignored. Blocking comes only from calls made without
    // an OVERLAPPED, not from FILE_FLAG_OVERLAPPED.
    if (!lpFileName || dwCreationDisposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto path = DevicePathFor(lpFileName);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // On failure, Open has already set the last error (access denied, not found or out of memory).
    auto port = detail::CommPort::Open(*path);
    if (!port)
        return INVALID_HANDLE_VALUE;
    return winapi_kernel::NewHandle(std::move(port));
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    // A null buffer is allowed only for a transfer of zero bytes.
    if (!lpBuffer && nNumberOfBytesToRead > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!lpOverlapped) {
        // Capturing by reference is sound because RunToCompletion returns only after the operation
        // has finished.
        return RunToCompletion(hFile, lpNumberOfBytesRead, [&](LPOVERLAPPED overlapped) {
            return port->Read(lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, overlapped);
        });
    }
    return port->Read(lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    if (!lpBuffer && nNumberOfBytesToWrite > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!lpOverlapped) {
        return RunToCompletion(hFile, lpNumberOfBytesWritten, [&](LPOVERLAPPED overlapped) {
            return port->Write(lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, overlapped);
        });
    }
    return port->Write(lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped);
}

BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL bWait)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    if (!lpOverlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    // A finished record skips every wait, and bWait makes no difference.
    if (StatusOf(lpOverlapped) == STATUS_PENDING) {
        if (!bWait)
            return Fail(ERROR_IO_INCOMPLETE);
        if (lpOverlapped->hEvent) {
            // As in Win32, an event set by someone else while the operation still runs ends the wait
            // with ERROR_IO_INCOMPLETE.
            if (WaitForSingleObject(lpOverlapped->hEvent, INFINITE) == WAIT_FAILED)
                return FALSE;
            // The event was set by someone other than the port while the operation still runs.
            if (StatusOf(lpOverlapped) == STATUS_PENDING)
                return Fail(ERROR_IO_INCOMPLETE);
        } else {
            // Without an event the port itself is waited on; it is signalled by every completion.
            const std::shared_ptr<winapi_kernel::Waitable> portObject = port;
            while (StatusOf(lpOverlapped) == STATUS_PENDING)
                (void)winapi_kernel::WaitForObjects({&portObject, 1}, false, INFINITE);
        }
    }
    // The count is reported even for a failed operation. For example, an aborted read still
    // reports the bytes it had already copied.
    if (lpNumberOfBytesTransferred)
        *lpNumberOfBytesTransferred = static_cast<DWORD>(lpOverlapped->InternalHigh);
    const auto status = static_cast<DWORD>(StatusOf(lpOverlapped));
    // Internal holds a Win32 error code once the operation has finished, so any non-zero value
    // becomes the last error.
    return status == ERROR_SUCCESS ? TRUE : Fail(status);
}

// The queue sizes are ignored; the call only checks the handle.
BOOL SetupComm(HANDLE hFile, DWORD, DWORD) { return FindPort(hFile) ? TRUE : FALSE; }

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    // Purge cannot fail once the handle is valid.
    port->Purge(dwFlags);
    return TRUE;
}

BOOL GetCommState(HANDLE hFile, LPDCB lpDCB)
{
    return WithPortRecord(hFile, lpDCB, [](detail::CommPort& port, DCB& dcb) { return port.GetState(dcb); });
}

BOOL SetCommState(HANDLE hFile, LPDCB lpDCB)
{
    return WithPortRecord(hFile, lpDCB, [](detail::CommPort& port, DCB& dcb) { return port.SetState(dcb); });
}

BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts)
{
    return WithPortRecord(hFile, lpCommTimeouts, [](detail::CommPort& port, COMMTIMEOUTS& timeouts) {
        // Reading the time-outs cannot fail; the record is a plain copy taken under the port's
        // mutex.
        port.GetTimeouts(timeouts);
        return TRUE;
    });
}

BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts)
{
    return WithPortRecord(hFile, lpCommTimeouts, [](detail::CommPort& port, COMMTIMEOUTS& timeouts) {
        port.SetTimeouts(timeouts);
        return TRUE;
    });
}

BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    // Setting a new mask also ends a pending WaitCommEvent with an empty mask.
    port->SetMask(dwEvtMask);
    return TRUE;
}

BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    if (!lpOverlapped) {
        // A null count pointer is passed because an event wait has no byte count. The result
        // reaches the caller through lpEvtMask.
        return RunToCompletion(hFile, nullptr,
                               [&](LPOVERLAPPED overlapped) { return port->WaitEvent(lpEvtMask, overlapped); });
    }
    // The port refuses a null lpEvtMask, a mask of zero or a second wait.
    return port->WaitEvent(lpEvtMask, lpOverlapped);
}

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat)
{
    const auto port = FindPort(hFile);
    if (!port)
        return FALSE;
    // ClearErrors accepts a null lpErrors and a null lpStat.
    port->ClearErrors(lpErrors, lpStat);
    return TRUE;
}

void SetCommLockFolder(const std::string& folder) { detail::CommLock::SetFolder(folder); }

std::optional<CommPortHolder> GetCommPortHolder(const std::string& portName)
{
    const auto path = DevicePathFor(portName);
    // A name that is not a port gives 0 without the lock folder being read.
    const pid_t holder = path ? detail::CommLock::Holder(*path) : 0;
    if (holder == 0)
        return std::nullopt;
    // The name is read after the lock file, so it comes back empty if the holder exits in between.
    return CommPortHolder{static_cast<DWORD>(holder), ProgramName(holder)};
}
