/*
 * Reads and writes PB rows by their ID through the shared modem SQLite database, with one bound
 * statement per operation. ContactValues yields the five contact values in the column order used
 * by both Change and Add. Change then appends the key for its WHERE clause. TakeTicked reads the
 * ticked rows first and only then clears their SEL marks.
 */
#include "apps/modem/store/PhonebookRecords.h"

#include "apps/modem/store/ModemDatabase.h"
#include "platform/classlib/data/SqliteDatabase.h"

namespace {

std::vector<Variant> ContactValues(const TContact& contact)
{
    // Group is widened to 64 bits for the Variant. The order here must match the placeholders in
    // both the UPDATE and the INSERT.
    return {Variant(contact.Name), Variant(contact.Number), Variant(static_cast<std::int64_t>(contact.Group)),
            Variant(contact.Address), Variant(contact.Remark)};
}

} // namespace

TPhonebookRecords::TPhonebookRecords(const std::string& dataFolder) : m_database(OpenModemDatabase(dataFolder)) {}

TPhonebookRecords::~TPhonebookRecords() = default;

std::optional<TContact> TPhonebookRecords::Contact(std::int64_t key)
{
    const TSqlResult result =
        m_database->Query("SELECT NAME, NUM, \"GROUP\", ADDR, REMARK FROM PB WHERE ID = ?", {Variant(key)});
    if (result.Rows.empty())
        return std::nullopt;
    const std::vector<Variant>& values = result.Rows.front().Values;
    // A NULL GROUP column is read as 0, meaning no group.
    const Variant& group = values.at(2);
    // TContact's field order differs from the SELECT's: Name, Number, Address and Remark come from
    // columns 0, 1, 3 and 4, and Group comes from column 2.
    return TContact{VarToStr(values.at(0)), VarToStr(values.at(1)), VarToStr(values.at(3)), VarToStr(values.at(4)),
                    VarIsClear(group) ? 0 : group.ToInteger()};
}

bool TPhonebookRecords::Change(std::int64_t key, const TContact& contact)
{
    std::vector<Variant> values = ContactValues(contact);
    // The key becomes the sixth value, bound to the trailing "WHERE ID = ?".
    values.emplace_back(key);
    // Execute's result is treated as the count of rows changed, so an ID with no row yields false.
    return m_database->Execute("UPDATE PB SET NAME = ?, NUM = ?, \"GROUP\" = ?, ADDR = ?, REMARK = ? WHERE ID = ?",
                               values) != 0;
}

std::int64_t TPhonebookRecords::Add(const TContact& contact)
{
    // SEL is written as 0, so a new contact starts unticked.
    m_database->Execute("INSERT INTO PB (NAME, NUM, \"GROUP\", ADDR, REMARK, SEL) VALUES (?, ?, ?, ?, ?, 0)",
                        ContactValues(contact));
    // This is the row ID of the insert just made on this connection.
    return m_database->LastInsertRowId();
}

bool TPhonebookRecords::Delete(std::int64_t key)
{
    return m_database->Execute("DELETE FROM PB WHERE ID = ?", {Variant(key)}) != 0;
}

int TPhonebookRecords::DeleteAll(std::optional<int> group)
{
    if (!group)
        return m_database->Execute("DELETE FROM PB");
    // GROUP is a SQL keyword, which is why it is double-quoted as a column name.
    return m_database->Execute("DELETE FROM PB WHERE \"GROUP\" = ?", {Variant(static_cast<std::int64_t>(*group))});
}

std::vector<TTickedContact> TPhonebookRecords::TakeTicked()
{
    // ID breaks ties between equal names, keeping the order fixed.
    const TSqlResult result = m_database->Query("SELECT NAME, NUM FROM PB WHERE SEL <> 0 ORDER BY NAME ASC, ID ASC");
    std::vector<TTickedContact> ticked;
    for (const TSqlRow& row : result.Rows)
        ticked.push_back({VarToStr(row.Values.at(0)), VarToStr(row.Values.at(1))});
    ClearTicks();
    return ticked;
}

// Only rows that are ticked are rewritten.
void TPhonebookRecords::ClearTicks() { m_database->Execute("UPDATE PB SET SEL = 0 WHERE SEL <> 0"); }
