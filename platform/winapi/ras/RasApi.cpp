/*
 * Implements the ANSI dial-up entry points on top of a process-wide table of RasConnection
 * objects. RasDialA checks its arguments, builds a DialPlan from the phonebook entry and the
 * caller's parameters, registers a new connection under a fresh handle, and only then starts its
 * thread. RasHangUpA takes the handle out of the table before it hangs up. The status and
 * statistics calls look the handle up and pass the work to the connection. Both enumerations share
 * FillRecords' size protocol.
 */
#include "platform/winapi/ras/Ras.h"

#include "platform/winapi/ras/Phonebook.h"
#include "platform/winapi/ras/RasConnection.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The connections of this process by handle value. Values count up and are never reused, so a
// stale handle is simply absent.
class ConnectionTable {
public:
    // Hands out the next id as the handle, so the first dial gets 0x10001 and the next gets
    // 0x10002. The shared_ptr stored here keeps the connection alive until Remove takes it out.
    HRASCONN Add(std::shared_ptr<RasConnection> connection)
    {
        std::lock_guard lock(m_mutex);
        const auto id = m_nextId++;
        m_connections.emplace(id, std::move(connection));
        return reinterpret_cast<HRASCONN>(id);
    }

    // Returns a shared copy, so the caller can keep using the connection after the lock is
    // released, even if another thread removes it meanwhile.
    [[nodiscard]] std::shared_ptr<RasConnection> Find(HRASCONN handle) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == m_connections.end() ? nullptr : found->second;
    }

    // Returns the removed connection so the caller can hang it up outside the lock. A second
    // Remove of the same handle finds nothing and yields null.
    [[nodiscard]] std::shared_ptr<RasConnection> Remove(HRASCONN handle)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_connections.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == m_connections.end())
            return nullptr;
        auto connection = found->second;
        m_connections.erase(found);
        return connection;
    }

    // A snapshot of the handles whose dial is still running. Ended connections stay in the table
    // until they are hung up, but they are left out here.
    [[nodiscard]] std::vector<std::pair<HRASCONN, std::shared_ptr<RasConnection>>> Running() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::pair<HRASCONN, std::shared_ptr<RasConnection>>> running;
        for (const auto& [id, connection] : m_connections)
            if (connection->IsRunning())
                running.emplace_back(reinterpret_cast<HRASCONN>(id), connection);
        return running;
    }

private:
    mutable std::mutex m_mutex;
    std::uintptr_t m_nextId = 0x10001;
    std::map<std::uintptr_t, std::shared_ptr<RasConnection>> m_connections;
};

ConnectionTable& Connections()
{
    // A function-local static: it is built on first use, and C++ makes that first initialisation
    // thread-safe.
    static ConnectionTable table;
    return table;
}

// The text of a fixed-size field, even when the caller left it unterminated.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// Truncates to size - 1 characters and always terminates, so size must be at least 1. For example,
// "modem" copied into a 5-byte field becomes "mode" followed by a terminator.
void CopyText(char* target, std::size_t size, const std::string& text)
{
    const auto length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// Returns 0 or a RAS error code; on an error the plan may be left partly filled. A number in the
// parameters overrides the entry's PhoneNumber=. Either way, separators are stripped before the
// dialability check.
DWORD PlanDial(LPCSTR phonebook, const RASDIALPARAMSA& params, DialPlan& plan)
{
    const auto book = Phonebook::LoadForCall(phonebook);
    const auto* entry = book.Find(FieldText(params.szEntryName, sizeof params.szEntryName));
    if (!entry)
        return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    plan.entryName = entry->name;
    plan.deviceName = entry->Value("Device");
    plan.portName = entry->Value("Port");
    plan.phoneNumber = FieldText(params.szPhoneNumber, sizeof params.szPhoneNumber);
    if (plan.phoneNumber.empty())
        plan.phoneNumber = entry->Value("PhoneNumber");
    plan.phoneNumber = WithoutSeparators(plan.phoneNumber);
    plan.userName = FieldText(params.szUserName, sizeof params.szUserName);
    plan.password = FieldText(params.szPassword, sizeof params.szPassword);
    if (!IsDialableNumber(plan.phoneNumber) || !IsPlainText(plan.userName) || !IsPlainText(plan.password))
        return ERROR_BAD_STRING;
    return 0;
}

// The enumerations' buffer protocol: the needed size and count always come back; the records
// only when they fit.
template <class Record, class Fill>
DWORD FillRecords(Record* records, LPDWORD byteCount, LPDWORD recordCount, std::size_t count, Fill fill)
{
    if (!byteCount || !recordCount)
        return ERROR_INVALID_PARAMETER;
    // The first record's dwSize is only checked when the buffer can hold at least one record, so a
    // probe with a null or too-small buffer still gets the sizes back.
    if (records && *byteCount >= sizeof(Record) && records->dwSize != sizeof(Record))
        return ERROR_INVALID_SIZE;
    // For example, three records need 3 * sizeof(Record). A byte count of 2 * sizeof(Record) gets
    // that figure and a count of 3 back, along with ERROR_BUFFER_TOO_SMALL.
    const auto needed = count * sizeof(Record);
    const bool fits = records && *byteCount >= needed;
    *byteCount = static_cast<DWORD>(needed);
    *recordCount = static_cast<DWORD>(count);
    // With a null buffer, even an empty list returns ERROR_BUFFER_TOO_SMALL, with both counts set
    // to zero.
    if (!fits)
        return ERROR_BUFFER_TOO_SMALL;
    for (std::size_t i = 0; i < count; ++i) {
        // Each record is zeroed and stamped with its size before fill runs, so any field fill
        // leaves alone reads as zero.
        records[i] = Record{};
        records[i].dwSize = sizeof(Record);
        fill(records[i], i);
    }
    return 0;
}

} // namespace

DWORD RasDialA(LPRASDIALEXTENSIONS lpRasDialExtensions, LPCSTR lpszPhonebook, LPRASDIALPARAMSA lpRasDialParams,
               DWORD dwNotifierType, LPVOID lpvNotifier, LPHRASCONN lphRasConn)
{
    // Only the callback form is accepted: no extensions, notifier type 0, and a non-null notifier,
    // which is then called as a RASDIALFUNC.
    if (lpRasDialExtensions || !lpRasDialParams || dwNotifierType != 0 || !lpvNotifier || !lphRasConn)
        return ERROR_INVALID_PARAMETER;
    if (lpRasDialParams->dwSize != sizeof(RASDIALPARAMSA))
        return ERROR_INVALID_SIZE;
    DialPlan plan;
    if (const DWORD refused = PlanDial(lpszPhonebook, *lpRasDialParams, plan))
        return refused;
    auto connection = RasConnection::Create(std::move(plan), reinterpret_cast<RASDIALFUNC>(lpvNotifier));
    *lphRasConn = Connections().Add(connection);
    connection->Begin();
    return 0;
}

DWORD RasHangUpA(HRASCONN hrasconn)
{
    // Removing the handle first means a second hang-up or a later query with the same handle gets
    // ERROR_INVALID_HANDLE. HangUp itself runs outside the table's lock.
    const auto connection = Connections().Remove(hrasconn);
    if (!connection)
        return ERROR_INVALID_HANDLE;
    connection->HangUp();
    return 0;
}

DWORD RasEnumConnectionsA(LPRASCONNA lprasconn, LPDWORD lpcb, LPDWORD lpcConnections)
{
    const auto running = Connections().Running();
    // The callback indexes the same snapshot whose size was passed as the count, so i always stays
    // in range.
    return FillRecords(lprasconn, lpcb, lpcConnections, running.size(), [&](RASCONNA& record, std::size_t i) {
        const auto& [handle, connection] = running[i];
        record.hrasconn = handle;
        CopyText(record.szEntryName, sizeof record.szEntryName, connection->EntryName());
        CopyText(record.szDeviceType, sizeof record.szDeviceType, "modem");
        CopyText(record.szDeviceName, sizeof record.szDeviceName, connection->DeviceName());
    });
}

DWORD RasEnumEntriesA(LPCSTR reserved, LPCSTR lpszPhonebook, LPRASENTRYNAMEA lprasentryname, LPDWORD lpcb,
                      LPDWORD lpcEntries)
{
    if (reserved)
        return ERROR_INVALID_PARAMETER;
    const auto book = Phonebook::LoadForCall(lpszPhonebook);
    std::vector<std::string> names;
    for (const auto& entry : book.Entries())
        if (entry.name.size() <= static_cast<std::size_t>(RAS_MaxEntryName))
            names.push_back(entry.name);
    return FillRecords(lprasentryname, lpcb, lpcEntries, names.size(), [&](RASENTRYNAMEA& record, std::size_t i) {
        CopyText(record.szEntryName, sizeof record.szEntryName, names[i]);
    });
}

DWORD RasGetConnectStatusA(HRASCONN hrasconn, LPRASCONNSTATUSA lprasconnstatus)
{
    if (!lprasconnstatus)
        return ERROR_INVALID_PARAMETER;
    if (lprasconnstatus->dwSize != sizeof(RASCONNSTATUSA))
        return ERROR_INVALID_SIZE;
    // A connection whose dial has ended is still found here until it is hung up, and it reports
    // RASCS_Disconnected along with its final error.
    const auto connection = Connections().Find(hrasconn);
    if (!connection)
        return ERROR_INVALID_HANDLE;
    connection->FillStatus(*lprasconnstatus);
    return 0;
}

DWORD RasGetConnectionStatistics(HRASCONN hRasConn, RAS_STATS* lpStatistics)
{
    if (!lpStatistics)
        return ERROR_INVALID_PARAMETER;
    if (lpStatistics->dwSize != sizeof(RAS_STATS))
        return ERROR_INVALID_SIZE;
    const auto connection = Connections().Find(hRasConn);
    if (!connection)
        return ERROR_INVALID_HANDLE;
    // Once the dial has ended, FillStatistics returns ERROR_NO_CONNECTION even though the handle
    // is still valid.
    return connection->FillStatistics(*lpStatistics);
}
