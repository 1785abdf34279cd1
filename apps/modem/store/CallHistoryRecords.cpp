/*
 * Reads and deletes call history rows by ID in the CI, CO or CM table chosen for the list, over a
 * database opened once in the constructor for the object's life. Keys travel as bound parameters;
 * only the table name is built into the statement.
 */
#include "apps/modem/store/CallHistoryRecords.h"

#include "apps/modem/store/ModemDatabase.h"
#include "platform/classlib/data/SqliteDatabase.h"

namespace {

// Table names are never values a statement can bind; they come from this fixed list only.
std::string TableOf(TCallList list)
{
    // Missed falls through to after the switch, so any value outside the named cases also gets CM.
    switch (list) {
    case TCallList::Incoming:
        return "CI";
    case TCallList::Outgoing:
        return "CO";
    case TCallList::Missed:
        break;
    }
    return "CM";
}

} // namespace

TCallHistoryRecords::TCallHistoryRecords(const std::string& dataFolder) : m_database(OpenModemDatabase(dataFolder)) {}

TCallHistoryRecords::~TCallHistoryRecords() = default;

std::optional<std::string> TCallHistoryRecords::Number(TCallList list, std::int64_t key)
{
    const TSqlResult result = m_database->Query("SELECT NUM FROM " + TableOf(list) + " WHERE ID = ?", {Variant(key)});
    // A key with no row gives nothing; otherwise the first row's NUM is returned as a string.
    if (result.Rows.empty())
        return std::nullopt;
    return VarToStr(result.Rows.front().Values.at(0));
}

bool TCallHistoryRecords::Delete(TCallList list, std::int64_t key)
{
    // True when Execute reports at least one row changed.
    return m_database->Execute("DELETE FROM " + TableOf(list) + " WHERE ID = ?", {Variant(key)}) != 0;
}

int TCallHistoryRecords::DeleteAll(TCallList list) { return m_database->Execute("DELETE FROM " + TableOf(list)); }
