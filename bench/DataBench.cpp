/*
 * Times the data layer on a SQLite phonebook of 100000 contacts and a call-log table. Three tasks
 * are measured: opening a sorted query, walking every record through a data link that buffers 30
 * rows, and appending 10000 rows with one Post each. Each task also runs with raw sqlite3 calls
 * doing the same work. The phonebook file in the temporary folder is made by the first benchmark
 * that needs it and reused afterwards. The insert files are recreated empty on every iteration.
 */
#include "apps/modem/ModemSchema.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/SqliteDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

// Each data-layer figure beside the same work done with the SQLite C API directly.

namespace {

// Files go in the system temporary folder and are not deleted, so they survive between runs.
std::filesystem::path BenchFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

// A phonebook of `rows` contacts, made once per file.
std::string Phonebook(int rows)
{
    // An existing file is reused whatever its row count, so `rows` matters only on the first run.
    const auto path = BenchFile("databench-phonebook.mdb");
    if (!std::filesystem::exists(path)) {
        auto database = TSqliteDatabase::Open(path.string(), ModemSchemaSql());
        // One transaction around all the inserts, so 100000 rows cost a single commit.
        TSqlTransaction transaction(*database);
        for (int i = 0; i < rows; ++i)
            database->Execute("INSERT INTO PB (NAME, NUM) VALUES (?, ?)",
                              {Variant("Name " + std::to_string(i)), Variant(std::to_string(5550000 + i))});
        transaction.Commit();
    }
    return path.string();
}

std::unique_ptr<TADOQuery> PhonebookQuery(const std::string& path, const char* sql)
{
    auto query = std::make_unique<TADOQuery>(nullptr);
    // The query is left closed, and each caller opens it when its timing requires.
    query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=True");
    query->SQL()->SetText(sql);
    return query;
}

constexpr int Rows = 100000;

void OpenQuery(benchmark::State& state)
{
    // Each iteration builds and opens a new query, so the figure includes connecting, sorting and
    // loading the result.
    const std::string path = Phonebook(Rows);
    for (auto _ : state) {
        auto query = PhonebookQuery(path, "SELECT * FROM PB ORDER BY NAME ASC");
        query->Open();
        benchmark::DoNotOptimize(query->RecordCount());
    }
}
BENCHMARK(OpenQuery)->Unit(benchmark::kMillisecond);

void OpenQuerySqlite(benchmark::State& state)
{
    const std::string path = Phonebook(Rows);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Each iteration opens and closes the connection too, to match OpenQuery.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM PB ORDER BY NAME COLLATE NOCASE ASC", -1, &statement, nullptr);
        std::vector<std::string> names;
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(OpenQuerySqlite)->Unit(benchmark::kMillisecond);

// A data link with nothing added, standing in for a grid's link.
class GridLink : public TDataLink {};

void ScrollWindow(benchmark::State& state)
{
    auto query = PhonebookQuery(Phonebook(Rows), "SELECT * FROM PB ORDER BY NAME ASC");
    TDataSource source(nullptr);
    source.SetDataSet(query.get());
    GridLink link;
    link.SetDataSource(&source);
    // With 30 buffers, each cursor position reads up to 30 records' NAME, as a 30-row window
    // painted at each step does.
    link.SetBufferCount(30);
    query->Open();
    TField* name = query->FieldByName("NAME");
    for (auto _ : state) {
        std::size_t length = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            for (int row = 0; row < link.RecordCount(); ++row) {
                link.SetActiveRecord(row);
                length += name->AsString().size();
            }
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(ScrollWindow)->Unit(benchmark::kMillisecond);

void ScrollWindowSqlite(benchmark::State& state)
{
    const std::string path = Phonebook(Rows);
    sqlite3* db = nullptr;
    // Unlike OpenQuerySqlite, the connection is opened once outside the timed loop.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        // Every row read 30 times, as a 30-row window painted at each step reads it.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT NAME FROM PB ORDER BY NAME COLLATE NOCASE", -1, &statement, nullptr);
        std::size_t length = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int paint = 0; paint < 30; ++paint)
                length += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).size();
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(length);
    }
    sqlite3_close(db);
}
BENCHMARK(ScrollWindowSqlite)->Unit(benchmark::kMillisecond);

constexpr int Inserts = 10000;

// A fresh call-log database that does not wait for the disk on each commit, so that both sides
// measure their own work rather than fsync. Only the benchmark turns this off: the manager keeps
// SQLite's default. The query shares the returned connection while it is held.
std::shared_ptr<TSqliteDatabase> FreshUnsyncedDatabase(const std::filesystem::path& path)
{
    // The file is deleted before opening, so each iteration starts with an empty CI table.
    std::filesystem::remove(path);
    auto database = TSqliteDatabase::Open(path.string(), ModemSchemaSql());
    database->Execute("PRAGMA synchronous = OFF");
    return database;
}

void InsertPosts(benchmark::State& state)
{
    for (auto _ : state) {
        const auto path = BenchFile("databench-insert.mdb");
        // Holding the shared connection keeps it open while the query appends through it.
        const auto database = FreshUnsyncedDatabase(path);
        auto query = PhonebookQuery(path.string(), "SELECT * FROM CI");
        query->Open();
        TField* name = query->FieldByName("NAME");
        TField* duration = query->FieldByName("DUR");
        for (int i = 0; i < Inserts; ++i) {
            query->Append();
            name->SetAsString("Unknown");
            duration->SetAsString("00:00:01");
            query->Post();
        }
        benchmark::DoNotOptimize(query->RecordCount());
    }
}
// A single iteration, because each already makes 10000 posts on a new file.
BENCHMARK(InsertPosts)->Unit(benchmark::kMillisecond)->Iterations(1);

void InsertPostsSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        const auto path = BenchFile("databench-insert-c.mdb");
        (void)FreshUnsyncedDatabase(path);
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO CI (NAME, DUR) VALUES (?, ?)", -1, &statement, nullptr);
        for (int i = 0; i < Inserts; ++i) {
            // One transaction per row, as each Post is.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text(statement, 1, "Unknown", -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, "00:00:01", -1, SQLITE_STATIC);
            sqlite3_step(statement);
            // The statement is reset, so the same prepared insert is reused for every row.
            sqlite3_reset(statement);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
}
BENCHMARK(InsertPostsSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
