#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TSqliteDatabase;

// The schema TADOQuery creates a missing database with: a script of statements the application
// registers at start-up, before its first query opens. The class library knows no tables of its
// own; with no schema registered a missing database is created empty.
void RegisterDatabaseSchema(std::string_view schemaSql);
[[nodiscard]] std::string RegisteredDatabaseSchema();

// Brings a database made by an earlier schema to `schemaSql`: a table of the schema whose columns
// (their names and declared types, which decide how SQLite stores a value) differ from the file's
// is made anew as the schema declares it, with its indexes and triggers, and every row is copied
// into it with its key; the columns the schema no longer has are left behind, those it adds take
// their defaults, and the table's AUTOINCREMENT counter carries on where it was. All in one
// transaction, so a failure leaves the file as it was. Tables the schema does not name, and those
// the file lacks, are left alone. Values the old declared types changed when they were stored stay
// as they were stored.
void UpgradeToSchema(TSqliteDatabase& database, std::string_view schemaSql);

struct TSchemaColumn {
    std::string Name;
    std::string Type; // as declared
};

// A table a schema makes, as SQLite reads it back from the schema.
struct TSchemaTable {
    std::string Name;
    std::vector<TSchemaColumn> Columns;
    // The table's CREATE statement, then those of its indexes and triggers, in the schema's order.
    std::vector<std::string> Statements;
};

// The tables `schemaSql` makes: what UpgradeToSchema compares a file with. Reading them runs the
// script on a database in memory, which costs far more than the comparison, and every open of an
// existing file compares; so each schema text is run once in the process, and its tables are kept
// and shared, unchanging, by every thread.
[[nodiscard]] std::shared_ptr<const std::vector<TSchemaTable>> SchemaTables(std::string_view schemaSql);
