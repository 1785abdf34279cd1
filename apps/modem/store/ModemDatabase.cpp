#include "apps/modem/store/ModemDatabase.h"

#include "apps/modem/ModemSchema.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/DateTime.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr unsigned RefreshDelayMs = 100;

// A file that is no database, or one whose pages do not hold together.
bool TellsOfDamage(const EDatabaseError& error)
{
    return error.ErrorCode() == SqliteNotADatabase || error.ErrorCode() == SqliteCorrupt;
}

// The file the queries open.
std::string DatabaseFile(const std::string& dataFolder)
{
    return DataSourceOfConnectionString(ModemConnectionString(dataFolder));
}

bool IsDamaged(const std::string& dataFolder)
{
    std::error_code error;
    if (!fs::exists(DatabaseFile(dataFolder), error))
        return false;
    try {
        const auto database = OpenModemDatabase(dataFolder);
        const TSqlResult check = database->Query("PRAGMA quick_check");
        return check.Rows.empty() || check.Rows.front().Values.empty() ||
               check.Rows.front().Values.front().ToString() != "ok";
    } catch (const EDatabaseError& e) {
        return TellsOfDamage(e);
    }
}

// The damaged file keeps its place in the folder under a name that says what it is and when it
// was found; empty when it cannot be moved.
std::string MoveAside(const std::string& path)
{
    const std::string stem = path + ".damaged-" + FormatDateTime("yyyymmdd-hhnnss", Now());
    std::string aside = stem;
    std::error_code error;
    for (int again = 2; fs::exists(aside, error); ++again)
        aside = stem + "-" + std::to_string(again);
    fs::rename(path, aside, error);
    return error ? std::string() : aside;
}

// A database without a table was never made: it gets what a new one gets.
void GiveSchemaIfEmpty(TSqliteDatabase& database)
{
    const TSqlResult tables = database.Query("SELECT COUNT(*) FROM sqlite_master");
    if (tables.Rows.front().Values.front().ToInt64() != 0)
        return;
    TSqlTransaction transaction(database);
    database.ExecuteScript(RegisteredDatabaseSchema());
    transaction.Commit();
}

// A write that touches the file and its folder (the journal), undone.
void TryWrite(TSqliteDatabase& database)
{
    const TSqlTransaction transaction(database);
    (void)database.Execute("CREATE TABLE \"write check\" (ID INTEGER)");
}

} // namespace

std::string ModemConnectionString(const std::string& dataFolder)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dataFolder + std::string(ModemDatabaseFileName) +
           ";Persist Security Info=True";
}

void RegisterModemDatabase()
{
    RegisterDatabaseSchema(std::string(ModemSchemaSql()) + std::string(ModemTemplatesSql()));
}

std::shared_ptr<TSqliteDatabase> OpenModemDatabase(const std::string& dataFolder)
{
    return TSqliteDatabase::Open(DatabaseFile(dataFolder), RegisteredDatabaseSchema());
}

void OpenModemQuery(TADOQuery& query, const std::string& dataFolder)
{
    query.SetConnectionString(ModemConnectionString(dataFolder));
    query.Open();
}

void RefreshQuery(TADOQuery& query, const TDelayFunction& delay)
{
    if (query.Active())
        query.Refresh();
    else
        query.Open();
    delay(RefreshDelayMs);
}

TDatabaseReadiness MakeModemDatabaseReady(const std::string& dataFolder)
{
    TDatabaseReadiness readiness;
    if (IsDamaged(dataFolder))
        readiness.MovedAside = MoveAside(DatabaseFile(dataFolder));
    try {
        const auto database = OpenModemDatabase(dataFolder);
        GiveSchemaIfEmpty(*database);
        readiness.Access = TDatabaseAccess::ReadOnly;
        TryWrite(*database);
        readiness.Access = TDatabaseAccess::ReadWrite;
    } catch (const EDatabaseError& e) {
        readiness.Problem = e.Message();
    }
    return readiness;
}
