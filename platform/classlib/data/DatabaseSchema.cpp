#include "platform/classlib/data/DatabaseSchema.h"

#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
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
    Schema() = schemaSql;
}

std::string RegisteredDatabaseSchema()
{
    const std::lock_guard guard(SchemaLock());
    return Schema();
}

namespace {

struct TColumnDeclaration {
    std::string Name;
    std::string Type;
};

std::vector<TColumnDeclaration> ColumnsOf(TSqliteDatabase& database, const std::string& table)
{
    std::vector<TColumnDeclaration> columns;
    for (const TSqlRow& row : database.Query("SELECT name, type FROM pragma_table_info(?)", {Variant(table)}).Rows)
        columns.push_back({row.Values.at(0).ToString(), row.Values.at(1).ToString()});
    return columns;
}

bool SameDeclarations(const std::vector<TColumnDeclaration>& left, const std::vector<TColumnDeclaration>& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](const auto& a, const auto& b) {
        return SameText(a.Name, b.Name) && SameText(a.Type, b.Type);
    });
}

// The schema's tables that the file has with other columns.
std::vector<std::string> TablesUnlike(TSqliteDatabase& database, TSqliteDatabase& model)
{
    std::vector<std::string> tables;
    const TSqlResult modelTables =
        model.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    for (const TSqlRow& row : modelTables.Rows) {
        const std::string table = row.Values.at(0).ToString();
        const std::vector<TColumnDeclaration> present = ColumnsOf(database, table);
        if (!present.empty() && !SameDeclarations(present, ColumnsOf(model, table)))
            tables.push_back(table);
    }
    return tables;
}

// The table's AUTOINCREMENT counter, moved from the table it was renamed to back to its name.
void CarrySequence(TSqliteDatabase& database, const std::string& table, const std::string& renamed)
{
    if (database.Query("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").Rows.empty())
        return;
    if (database.Query("SELECT 1 FROM sqlite_sequence WHERE name = ?", {Variant(renamed)}).Rows.empty())
        return;
    database.Execute("DELETE FROM sqlite_sequence WHERE name = ?", {Variant(table)});
    database.Execute("UPDATE sqlite_sequence SET name = ? WHERE name = ?", {Variant(table), Variant(renamed)});
}

void Rebuild(TSqliteDatabase& database, TSqliteDatabase& model, const std::string& table)
{
    const std::string renamed = table + " (before the upgrade)";
    database.Execute("ALTER TABLE " + QuoteIdentifier(table) + " RENAME TO " + QuoteIdentifier(renamed));
    // The table first, then its indexes and triggers, as the schema made them.
    const TSqlResult statements = model.Query(
        "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type <> 'table', rowid",
        {Variant(table)});
    for (const TSqlRow& row : statements.Rows)
        database.Execute(row.Values.at(0).ToString());

    const std::vector<TColumnDeclaration> old = ColumnsOf(database, renamed);
    std::string kept;
    for (const TColumnDeclaration& column : ColumnsOf(database, table)) {
        const auto named = [&column](const TColumnDeclaration& o) { return SameText(o.Name, column.Name); };
        if (std::any_of(old.begin(), old.end(), named))
            kept += (kept.empty() ? "" : ", ") + QuoteIdentifier(column.Name);
    }
    if (!kept.empty())
        database.Execute("INSERT INTO " + QuoteIdentifier(table) + " (" + kept + ") SELECT " + kept + " FROM " +
                         QuoteIdentifier(renamed));
    CarrySequence(database, table, renamed);
    database.Execute("DROP TABLE " + QuoteIdentifier(renamed));
}

} // namespace

void UpgradeToSchema(TSqliteDatabase& database, std::string_view schemaSql)
{
    const std::shared_ptr<TSqliteDatabase> model = TSqliteDatabase::OpenInMemory(schemaSql);
    if (TablesUnlike(database, *model).empty())
        return;
    TSqlTransaction transaction(database);
    // Asked again under the write lock: another connection may have upgraded the file meanwhile.
    for (const std::string& table : TablesUnlike(database, *model))
        Rebuild(database, *model, table);
    transaction.Commit();
}
