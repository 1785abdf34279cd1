#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TADOQuery;
class TSqliteDatabase;

// The manager's database "USB MODEM.mdb" in its data folder (DataFolder.h), reached through eight
// queries.

// The eight queries, in the order the main window opens them.
enum class TModemQuery { QAll, QIB, QOB, QSB, QTEMP, QIN, QOUT, QMISS };

struct TModemQueryInfo {
    std::string_view name;
    std::string_view sql;
};

inline constexpr std::array<TModemQueryInfo, 8> ModemQueries = {{
    {"QAll", "SELECT * FROM PB ORDER BY NAME ASC"},  // phonebook
    {"QIB", "SELECT * FROM IB ORDER BY R, DT DESC"}, // SMS inbox
    {"QOB", "SELECT * FROM OB ORDER BY DT DESC"},    // SMS outbox: failed sends and drafts
    {"QSB", "SELECT * FROM SB ORDER BY DT DESC"},    // SMS sent box
    {"QTEMP", "SELECT * FROM TP"},                   // SMS templates
    {"QIN", "SELECT * FROM CI ORDER BY DT DESC"},    // received calls
    {"QOUT", "SELECT * FROM CO ORDER BY DT DESC"},   // dialled calls
    {"QMISS", "SELECT * FROM CM ORDER BY DT DESC"},  // missed calls
}};

[[nodiscard]] constexpr const TModemQueryInfo& ModemQueryInfo(TModemQuery query)
{
    return ModemQueries[static_cast<std::size_t>(query)];
}

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<folder>USB MODEM.mdb;Persist Security Info=True";
// `dataFolder` ends with its delimiter.
[[nodiscard]] std::string ModemConnectionString(const std::string& dataFolder);

// Tells the data library how a missing database is made: the tables, then the shipped templates.
// Once, before the first query opens.
void RegisterModemDatabase();

// The database in `dataFolder` itself, for the statements that read or write rows by their key
// with bound values (created like the queries' file when missing).
[[nodiscard]] std::shared_ptr<TSqliteDatabase> OpenModemDatabase(const std::string& dataFolder);

// Gives `query` the connection string of the database in `dataFolder` and opens it.
void OpenModemQuery(TADOQuery& query, const std::string& dataFolder);

// What the manager can do with its database.
enum class TDatabaseAccess { ReadWrite, ReadOnly, None };

struct TDatabaseReadiness {
    TDatabaseAccess Access = TDatabaseAccess::None;
    // Why it cannot be written, in SQLite's or the file system's words; empty when it can.
    std::string Problem;
    // Where a damaged database went; empty when none was moved.
    std::string MovedAside;
};

// Makes the database in `dataFolder` ready, once at start-up before anything opens it, so that
// no row is lost to it later. A database without tables (an empty file: what an interrupted
// install leaves) gets the schema. A damaged one (not an SQLite file, or one SQLite finds
// malformed) is moved aside to "USB MODEM.mdb.damaged-<yyyymmdd-hhnnss>", where nothing of it is
// lost, and a new one is made. Last, a write is tried and undone: a database that opens but cannot
// take a row is ReadOnly, one that cannot even be opened None.
[[nodiscard]] TDatabaseReadiness MakeModemDatabaseReady(const std::string& dataFolder);

// Waits while window messages are handled (the manager's Delay).
using TDelayFunction = std::function<void(unsigned milliseconds)>;

// After a write the query is run again so that its grid shows the new row, then the window
// messages run for a moment. An open query reads again in place: a popup menu opened meanwhile
// finds it open, on the row that was current (or the one that took its place); a closed one opens.
void RefreshQuery(TADOQuery& query, const TDelayFunction& delay);
