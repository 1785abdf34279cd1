/*
 * Reads, marks and deletes SMS box rows and templates by ID on the shared modem database. TableOf
 * turns a box into its table name, which is joined into the statement text. Keys and texts are
 * always bound as values. Only the inbox table IB is read or written for the R unread mark.
 * Templates live in TP.
 */
#include "apps/modem/store/SmsBoxRecords.h"

#include "apps/modem/store/ModemDatabase.h"
#include "platform/classlib/data/SqliteDatabase.h"

namespace {

// Table names are never values a statement can bind; they come from this fixed list only.
std::string TableOf(TSmsBox box)
{
    // SentBox, and any value outside the three enumerators, falls through to "SB".
    switch (box) {
    case TSmsBox::Inbox:
        return "IB";
    case TSmsBox::Outbox:
        return "OB";
    case TSmsBox::SentBox:
        break;
    }
    return "SB";
}

} // namespace

TSmsBoxRecords::TSmsBoxRecords(const std::string& dataFolder) : m_database(OpenModemDatabase(dataFolder)) {}

TSmsBoxRecords::~TSmsBoxRecords() = default;

std::optional<TStoredMessage> TSmsBoxRecords::Message(TSmsBox box, std::int64_t key)
{
    const TSqlResult result =
        m_database->Query("SELECT NAME, NUM, TEXT FROM " + TableOf(box) + " WHERE ID = ?", {Variant(key)});
    if (result.Rows.empty())
        return std::nullopt;
    const std::vector<Variant>& values = result.Rows.front().Values;
    return TStoredMessage{VarToStr(values.at(0)), VarToStr(values.at(1)), VarToStr(values.at(2))};
}

// Only inbox rows carry the unread mark. An ID with no row changes nothing, and the outcome is
// discarded.
void TSmsBoxRecords::MarkRead(std::int64_t key)
{
    (void)m_database->Execute("UPDATE IB SET R = 0 WHERE ID = ?", {Variant(key)});
}

// LIMIT 1 stops the scan at the first unread message found.
bool TSmsBoxRecords::AnyUnread() { return !m_database->Query("SELECT 1 FROM IB WHERE R <> 0 LIMIT 1").Rows.empty(); }

bool TSmsBoxRecords::Delete(TSmsBox box, std::int64_t key)
{
    return m_database->Execute("DELETE FROM " + TableOf(box) + " WHERE ID = ?", {Variant(key)}) != 0;
}

// Returns Execute's result, the number of rows removed, which is 0 for an empty box.
int TSmsBoxRecords::DeleteAll(TSmsBox box) { return m_database->Execute("DELETE FROM " + TableOf(box)); }

std::optional<std::string> TSmsBoxRecords::Template(std::int64_t key)
{
    const TSqlResult result = m_database->Query("SELECT TEXT FROM TP WHERE ID = ?", {Variant(key)});
    if (result.Rows.empty())
        return std::nullopt;
    return VarToStr(result.Rows.front().Values.at(0));
}

bool TSmsBoxRecords::ChangeTemplate(std::int64_t key, const std::string& text)
{
    // Text and key are bound in the order of their placeholders. A result of 0 rows means no
    // template has that ID.
    return m_database->Execute("UPDATE TP SET TEXT = ? WHERE ID = ?", {Variant(text), Variant(key)}) != 0;
}
