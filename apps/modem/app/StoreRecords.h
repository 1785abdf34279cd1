#pragma once

#include "apps/modem/records/ModemRecords.h"
#include "apps/modem/store/CallLog.h"
#include "apps/modem/store/ModemDatabase.h"
#include "apps/modem/store/NameLookup.h"
#include "apps/modem/store/SmsRecords.h"

// The engine's rows written through the manager's queries: calls into the call history, messages
// into the SMS boxes, names looked up in the phonebook. `access` is what the start found the
// database in `dataFolder` to allow.
class TStoreRecords final : public TModemRecords {
public:
    TStoreRecords(const std::string& dataFolder, TDatabaseAccess access, TCallQueries calls, TSmsQueries messages,
                  IRecordView& view, TDelayFunction delay);

    std::string LookupName(const std::string& number) override;
    void LogCall(TCallList list, const std::string& number, int seconds) override;
    void StoreNewMessage(const std::string& report) override;
    void StoreSmsResult(TSmsBox box, const TSmsItem& item) override;
    bool CanStoreMessages() const override { return m_access == TDatabaseAccess::ReadWrite; }

private:
    TDatabaseAccess m_access;
    TNameLookup m_lookup;
    TCallLog m_callLog;
    TSmsRecords m_smsRecords;
};
