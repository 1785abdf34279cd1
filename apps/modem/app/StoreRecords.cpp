/*
 * Forwards the engine's record writes: calls go to the call log, messages to the SMS records, and
 * name lookups to one phonebook lookup that both of them share.
 */
#include "apps/modem/app/StoreRecords.h"

// m_lookup is declared before the call log and SMS records, so it is built before they take it.
TStoreRecords::TStoreRecords(const std::string& dataFolder, TDatabaseAccess access, TCallQueries calls,
                             TSmsQueries messages, IRecordView& view, TDelayFunction delay)
    : m_access(access), m_lookup(dataFolder), m_callLog(calls, m_lookup, view),
      m_smsRecords(messages, m_lookup, view, std::move(delay))
{
}

// A number with no phonebook name gives an empty string.
std::string TStoreRecords::LookupName(const std::string& number) { return m_lookup.NameOf(number).value_or(""); }

void TStoreRecords::LogCall(TCallList list, const std::string& number, int seconds)
{
    // The engine counts seconds only from the answer: a call that never connected has none.
    m_callLog.Call_Log(list, TCallDetails{number, seconds, seconds > 0});
}

void TStoreRecords::StoreNewMessage(const std::string& report) { m_smsRecords.StoreReceived(report); }

void TStoreRecords::StoreSmsResult(TSmsBox box, const TSmsItem& item) { m_smsRecords.StoreItem(box, item); }
