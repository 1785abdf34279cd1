#include "platform/classlib/data/DatabaseSchema.h"

#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Queries on worker threads may open a database while the main thread starts up.
std::mutex& SchemaLock()
{
    static std::mutex lock;
    return lock;
}

std::string& Schema()
{
    static std::string schema;
    return schema;
}

} // namespace

void RegisterDatabaseSchema(std::string_view schemaSql)
{
    const std::lock_guard guard(SchemaLock());
    // A later registration replaces the earlier one whole.
    Schema() = schemaSql;
}

std::string RegisteredDatabaseSchema()
{
    const std::lock_guard guard(SchemaLock());
    return Schema();
}

namespace {

std::vector<TSchemaColumn> ColumnsOf(TSqliteDatabase& database, const std::string& table)
{
    std::vector<TSchemaColumn> columns;
    for (const TSqlRow& row : database.Query("SELECT name, type FROM pragma_table_info(?)", {Variant(table)}).Rows)
        columns.push_back({row.Values.at(0).ToString(), row.Values.at(1).ToString()});
    return columns;
}

std::vector<TSchemaTable> ReadSchemaTables(std::string_view schemaSql)
{
    const std::shared_ptr<TSqliteDatabase> model = TSqliteDatabase::OpenInMemory(schemaSql);
    std::vector<TSchemaTable> tables;
    const TSqlResult names =
        model->Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    for (const TSqlRow& row : names.Rows) {
        TSchemaTable& table = tables.emplace_back();
        table.Name = row.Values.at(0).ToString();
        table.Columns = ColumnsOf(*model, table.Name);
        // The table first, then its indexes and triggers.
        const TSqlResult statements = model->Query(
            "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type <> 'table', rowid",
            {Variant(table.Name)});
        for (const TSqlRow& statement : statements.Rows)
            table.Statements.push_back(statement.Values.at(0).ToString());
    }
    return tables;
}

bool SameDeclarations(const std::vector<TSchemaColumn>& left, const std::vector<TSchemaColumn>& right)
{
    // The four-iterator form makes lists of different lengths unequal, and the order counts, so a
    // column moved to another place also marks the table for rebuilding.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](const auto& a, const auto& b) {
        return SameText(a.Name, b.Name) && SameText(a.Type, b.Type);
    });
}

// The schema's tables that the file has with other columns.
std::vector<const TSchemaTable*> TablesUnlike(TSqliteDatabase& database, const std::vector<TSchemaTable>& schema)
{
    std::vector<const TSchemaTable*> tables;
    for (const TSchemaTable& table : schema) {
        const std::vector<TSchemaColumn> present = ColumnsOf(database, table.Name);
        // No columns means the file has no such table, which is left alone.
        if (!present.empty() && !SameDeclarations(present, table.Columns))
            tables.push_back(&table);
    }
    return tables;
}

// The table's AUTOINCREMENT counter, moved from the table it was renamed to back to its name.
void CarrySequence(TSqliteDatabase& database, const std::string& table, const std::string& renamed)
{
    // sqlite_sequence exists only once a table with AUTOINCREMENT has been made.
    if (database.Query("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").Rows.empty())
        return;
    if (database.Query("SELECT 1 FROM sqlite_sequence WHERE name = ?", {Variant(renamed)}).Rows.empty())
        return;
    // Copying the rows may already have made a counter under the new table's name; it goes first
    // so the name is listed once.
    database.Execute("DELETE FROM sqlite_sequence WHERE name = ?", {Variant(table)});
    database.Execute("UPDATE sqlite_sequence SET name = ? WHERE name = ?", {Variant(table), Variant(renamed)});
}

void Rebuild(TSqliteDatabase& database, const TSchemaTable& table)
{
    // The old rows stay readable under this name while the schema's statements make the table
    // anew.
    const std::string renamed = table.Name + " (before the upgrade)";
    database.Execute("ALTER TABLE " + QuoteIdentifier(table.Name) + " RENAME TO " + QuoteIdentifier(renamed));
    for (const std::string& statement : table.Statements)
        database.Execute(statement);

    const std::vector<TSchemaColumn> old = ColumnsOf(database, renamed);
    std::string kept;
    for (const TSchemaColumn& column : table.Columns) {
        // Copies only columns the schema declares that the old table has: old (id, a, b) with
        // schema (id, b, c) keeps "id", "b", and c takes its default.
        const auto named = [&column](const TSchemaColumn& o) { return SameText(o.Name, column.Name); };
        if (std::any_of(old.begin(), old.end(), named))
            kept += (kept.empty() ? "" : ", ") + QuoteIdentifier(column.Name);
    }
    // With no shared column the new table stays empty.
    if (!kept.empty())
        database.Execute("INSERT INTO " + QuoteIdentifier(table.Name) + " (" + kept + ") SELECT " + kept + " FROM " +
                         QuoteIdentifier(renamed));
    CarrySequence(database, table.Name, renamed);
    database.Execute("DROP TABLE " + QuoteIdentifier(renamed));
}

} // namespace

std::shared_ptr<const std::vector<TSchemaTable>> SchemaTables(std::string_view schemaSql)
{
    // Under one lock, two threads asking for the same script run it once; std::less<> lets find
    // take the string_view without making a string.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const std::vector<TSchemaTable>>, std::less<>> read;
    const std::lock_guard guard(lock);
    if (const auto found = read.find(schemaSql); found != read.end())
        return found->second;
    auto tables = std::make_shared<const std::vector<TSchemaTable>>(ReadSchemaTables(schemaSql));
    read.emplace(std::string(schemaSql), tables);
    return tables;
}

void UpgradeToSchema(TSqliteDatabase& database, std::string_view schemaSql)
{
    const std::shared_ptr<const std::vector<TSchemaTable>> schema = SchemaTables(schemaSql);
    // Checked first outside a transaction, so a file already up to date takes no write lock.
    if (TablesUnlike(database, *schema).empty())
        return;
    // Should any Rebuild throw, the transaction's destructor rolls everything back.
    TSqlTransaction transaction(database);
    // Asked again under the write lock: another connection may have upgraded the file meanwhile.
    for (const TSchemaTable* table : TablesUnlike(database, *schema))
        Rebuild(database, *table);
    transaction.Commit();
}
