/*
 * Wraps the dial-up service's phonebook, dial, hang-up, connection-list, statistics and status
 * calls for one TRASConnection. A shared grow-and-retry helper sizes the buffers for both the
 * phonebook and the connection enumerations. The entry name chosen through SetEntryName goes into
 * the dial parameters that Connect passes to RasDialA. The handle RasDialA returns is the one that
 * Disconnect, UpdateStatistics and CheckStatus use, and FindActiveConnection can replace it with a
 * handle that is already open. CheckStatus reports to RasNotifyWindow with SendMessageA, the same
 * path the dial callback uses.
 */
#include "libs/dialup/RASDail.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/kernel/SystemInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The phonebook or the connection list may grow between the call that sizes the buffer and the
// one that fills it; a few rounds settle that, and a list that keeps changing reads as empty.
constexpr int EnumerationRounds = 4;

// The grow-and-retry protocol of the service's enumerations. Only records the service filled in
// are returned, never more than the buffer holds.
template <class Record, class Enumerate>
std::vector<Record> EnumerateRecords(Enumerate enumerate)
{
    // There is room for one record at first, so a list of zero or one entry is read in a single
    // call.
    std::vector<Record> records(1);
    for (int round = 0; round < EnumerationRounds; ++round) {
        records[0].dwSize = sizeof(Record);
        auto bytes = static_cast<DWORD>(records.size() * sizeof(Record));
        DWORD count = 0;
        // Example: with one slot, the service answers ERROR_BUFFER_TOO_SMALL with count 3. The
        // vector grows to 3 and the next round reads all three.
        const DWORD result = enumerate(records.data(), &bytes, &count);
        if (result == 0) {
            // The reported count is capped by the buffer's size, so it can never reach past the
            // records that exist.
            records.resize(std::min<std::size_t>(count, records.size()));
            return records;
        }
        // Any other error ends the loop with an empty result instead of repeating the same call.
        // So does a too-small answer that asks for no more room than the buffer already has.
        if (result != ERROR_BUFFER_TOO_SMALL || count <= records.size())
            break;
        records.resize(count);
    }
    return {};
}

// Reads at most size bytes, so a field filled to its end without a terminator still yields a
// bounded string.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// SendMessageA blocks until the window procedure has run. When called on the GUI thread, the
// procedure runs inside this call.
void SendRasNotify(DWORD code) { (void)SendMessageA(RasNotifyWindow, WM_RAS_NOTIFY, code, 0); }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TRASConnection, TObject, nullptr, nullptr)

TRASConnection::TRASConnection(HWND ownerWindow)
    : m_entries(std::make_unique<TStringList>()), m_statistics(std::make_unique<RAS_STATS>()),
      m_ownerWindow(ownerWindow)
{
    // m_platformId stays 0 when GetVersionExA fails.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version))
        m_platformId = version.dwPlatformId;
    m_statistics->dwSize = sizeof(RAS_STATS);
    (void)RefreshEntries();
}

TRASConnection::~TRASConnection() = default;

TStringList& TRASConnection::RefreshEntries()
{
    m_entries->Clear();
    const auto records = EnumerateRecords<RASENTRYNAMEA>([](LPRASENTRYNAMEA buffer, LPDWORD bytes, LPDWORD count) {
        return RasEnumEntriesA(nullptr, nullptr, buffer, bytes, count);
    });
    // Walking the records backwards puts the entry the service listed last at index 0, which the
    // next line selects.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        m_entries->Add(FieldText(record->szEntryName, sizeof record->szEntryName));
    // An empty phonebook must not leave an empty name behind: that would dial without an entry.
    SetEntryName(m_entries->Count() > 0 ? m_entries->Strings(0) : std::string(NoEntryName));
    return *m_entries;
}

void TRASConnection::SetEntryName(const std::string& name)
{
    bool listed = false;
    // The match is exact and case-sensitive, so "first" does not select "First".
    for (int i = 0; i < m_entries->Count() && !listed; ++i)
        listed = m_entries->Strings(i) == name;
    (void)StrPLCopy(m_dialParams.szEntryName, listed ? name : NoEntryName, RAS_MaxEntryName);
}

std::string TRASConnection::GetEntryName() const
{
    return FieldText(m_dialParams.szEntryName, sizeof m_dialParams.szEntryName);
}

void TRASConnection::SetPhoneNumber(const std::string& number)
{
    (void)StrPLCopy(m_dialParams.szPhoneNumber, number, RAS_MaxPhoneNumber);
}

void TRASConnection::SetUserName(const std::string& userName)
{
    (void)StrPLCopy(m_dialParams.szUserName, userName, UNLEN);
}

void TRASConnection::SetPassword(const std::string& password)
{
    (void)StrPLCopy(m_dialParams.szPassword, password, PWLEN);
}

void TRASConnection::Connect()
{
    m_dialParams.dwSize = sizeof(RASDIALPARAMSA);
    // With notifier type 0 and RasDialCallback the call returns at once, and states then arrive on
    // the service's thread. A result of 0 only means that dialling started.
    const DWORD result =
        RasDialA(nullptr, nullptr, &m_dialParams, 0, reinterpret_cast<LPVOID>(&RasDialCallback), &m_handle);
    if (result == 0)
        return;
    // A refused dial can still leave a handle in m_handle, so it is hung up before the exception.
    // m_lastDialError keeps the code for LastDialError.
    m_lastDialError = result;
    (void)RasHangUpA(m_handle);
    throw Exception(RasRefusalMessage(result));
}

void TRASConnection::Disconnect()
{
    (void)RasHangUpA(m_handle);
    // With the handle cleared, every later CheckStatus gets ERROR_INVALID_HANDLE and reports
    // RASCS_Disconnected again.
    m_handle = nullptr;
}

bool TRASConnection::FindActiveConnection()
{
    const auto connections = EnumerateRecords<RASCONNA>(
        [](LPRASCONNA buffer, LPDWORD bytes, LPDWORD count) { return RasEnumConnectionsA(buffer, bytes, count); });
    // The name is read once, and the first connection with exactly that entry name wins. A failed
    // enumeration yields no connections and returns false.
    const std::string entryName = GetEntryName();
    for (const auto& connection : connections) {
        if (FieldText(connection.szEntryName, sizeof connection.szEntryName) == entryName) {
            m_handle = connection.hrasconn;
            return true;
        }
    }
    return false;
}

bool TRASConnection::UpdateStatistics()
{
    // dwSize is rewritten before each read. A failed read returns false and leaves the previous
    // byte and time figures in place for the getters.
    m_statistics->dwSize = sizeof(RAS_STATS);
    return RasGetConnectionStatistics(m_handle, m_statistics.get()) == 0;
}

DWORD TRASConnection::BytesSent() const { return m_statistics->dwBytesXmited; }

DWORD TRASConnection::BytesReceived() const { return m_statistics->dwBytesRcved; }

DWORD TRASConnection::ConnectDuration() const { return m_statistics->dwConnectDuration; }

void TRASConnection::CheckStatus()
{
    m_status.dwSize = sizeof(RASCONNSTATUSA);
    // A successful read with dwError 0, or any result other than ERROR_INVALID_HANDLE, reports
    // nothing, so a healthy connection sends no message.
    const DWORD result = RasGetConnectStatusA(m_handle, &m_status);
    if (result == 0 && m_status.dwError != 0) {
        // The window shows RasErrorText with the error, so it must be this error's text, not
        // whatever the dial reported last.
        SetRasErrorText(RasErrorString(m_status.dwError));
        SendRasNotify(m_status.dwError);
    } else if (result == ERROR_INVALID_HANDLE) {
        // Disconnect hangs up and clears the handle before the notification, so the window already
        // sees the component disconnected.
        Disconnect();
        SendRasNotify(RASCS_Disconnected);
    }
}
