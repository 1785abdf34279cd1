/*
 * Tests what TSqliteDatabase::Open does to a file: the permissions of the database and its
 * journal, the SQLite result codes raised for damaged files, its defensive settings, and upgrading
 * an existing file to a schema given as SQL text. SqliteFile gives each test a temporary directory
 * and one database path. Select flattens rows into "a|b|c" strings for comparison. The upgrade
 * tests start from a Version1 file with rows, then open it with Version2 or a refusing schema and
 * check rows, keys, indexes, untouched tables and rollback on failure. SchemaTables is checked for
 * caching and for how it splits a schema.
 */
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

class SqliteFile : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path() const { return (m_dir / "data.db").string(); }

    TempDir m_dir;
};

// Every row the statement gives, "value|value|...".
Rows Select(TSqliteDatabase& database, const std::string& sql)
{
    Rows rows;
    for (const TSqlRow& row : database.Query(sql).Rows) {
        std::string line;
        for (const Variant& value : row.Values)
            line += (line.empty() ? "" : "|") + VarToStr(value);
        rows.push_back(line);
    }
    return rows;
}

// A umask that lets everyone read what is created, as many desktops have.
class SharingUmask {
public:
    // umask returns the previous mask, which the destructor restores; 022 leaves new files
    // readable by group and others.
    SharingUmask() : m_saved(::umask(022)) {}
    ~SharingUmask() { ::umask(m_saved); }
    SharingUmask(const SharingUmask&) = delete;
    SharingUmask& operator=(const SharingUmask&) = delete;

private:
    mode_t m_saved;
};

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Keeps the permission bits and the setuid, setgid and sticky bits, and drops the file type.
    return status.st_mode & 07777;
}

using PrivateDatabaseTest = SqliteFile;

TEST_F(PrivateDatabaseTest, ANewDatabaseAndItsJournalAreTheOwnersAlone)
{
    // Under this mask a plain create would leave the file readable by others, so 0600 shows that
    // Open restricts the mode itself.
    const SharingUmask umask;
    const auto database = TSqliteDatabase::Open(Path(), "CREATE TABLE T (V TEXT);");
    EXPECT_EQ(ModeOf(Path()), 0600u);
    database->BeginTransaction();
    database->Execute("INSERT INTO T VALUES ('secret')");
    // Checked while the transaction is open and has written, so the journal exists.
    EXPECT_EQ(ModeOf(Path() + "-journal"), 0600u);
    database->Rollback();
}

TEST_F(PrivateDatabaseTest, AnExistingDatabaseAndTheJournalLeftBesideItLoseOthersAccess)
{
    const SharingUmask umask;
    const struct {
        mode_t before, after;
    } cases[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0604, 0600}, {0744, 0700}, {0600, 0600}, {0400, 0400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        (void)TSqliteDatabase::Open(Path(), "CREATE TABLE T (V TEXT);");
        // An empty journal is left beside the database, and the next Open must restrict it as
        // well.
        m_dir.WriteFile("data.db-journal", "");
        ASSERT_EQ(::chmod(Path().c_str(), c.before), 0);
        ASSERT_EQ(::chmod((Path() + "-journal").c_str(), c.before), 0);
        (void)TSqliteDatabase::Open(Path(), "CREATE TABLE T (V TEXT);");
        EXPECT_EQ(ModeOf(Path()), c.after);
        EXPECT_EQ(ModeOf(Path() + "-journal"), c.after);
    }
}

// A file that cannot be opened says why in SQLite's result code, not only in its message.
using DamagedDatabaseTest = SqliteFile;

TEST_F(DamagedDatabaseTest, OpeningRaisesSqlitesCodeForWhatIsWrong)
{
    // The row gives the file content past its header, so the damage has pages to hit.
    constexpr std::string_view Schema = "CREATE TABLE T (V TEXT); INSERT INTO T VALUES ('kept');";
    const struct {
        const char* what;
        // Turns a healthy database's bytes into the damaged ones.
        std::string (*damage)(std::string healthy);
        // Expected from EDatabaseError::ErrorCode, not parsed out of the message.
        int code;
    } cases[] = {
        {"not an SQLite file", [](std::string) { return std::string(2048, 'x'); }, SqliteNotADatabase},
        {"malformed pages",
         [](std::string healthy) {
             // The header stays, so SQLite takes the file for a database, and finds it broken.
             std::fill(healthy.begin() + 100, healthy.end(), '\x55');
             return healthy;
         },
         SqliteCorrupt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Removed so each case damages a freshly created healthy file.
        std::filesystem::remove(Path());
        (void)TSqliteDatabase::Open(Path(), Schema);
        // The healthy bytes are read back, damaged, and written over the database.
        m_dir.WriteFile("data.db", test.damage(m_dir.ReadFile("data.db")));
        try {
            (void)TSqliteDatabase::Open(Path(), Schema);
            // Reached only if the damaged file opened without error.
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorCode(), test.code) << e.Message();
        }
    }
}

// A database may come from elsewhere: its schema is not taken on trust.
using DefensiveDatabaseTest = SqliteFile;

TEST_F(DefensiveDatabaseTest, TrustsNoSchemaAndRefusesWritesToIt)
{
    const auto database = TSqliteDatabase::Open(Path(), "CREATE TABLE T (V TEXT);");
    // Open leaves trusted_schema off for every connection.
    EXPECT_EQ(Select(*database, "PRAGMA trusted_schema"), Rows{"0"});
    database->Execute("PRAGMA writable_schema = ON");
    // The write to sqlite_master must fail even with writable_schema turned on.
    EXPECT_THROW(database->Execute("UPDATE sqlite_master SET sql = sql"), EDatabaseError);
    database->Execute("PRAGMA writable_schema = OFF");
}

// Version 1 declares texts MEMO (numeric affinity) and has a column version 2 dropped; version 2
// declares LONGTEXT and adds a column with a default and an index.
constexpr std::string_view Version1 = R"sql(
CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A MEMO, B TEXT(5), GONE INTEGER);
CREATE TABLE Same (ID INTEGER PRIMARY KEY, V MEMO);
CREATE TABLE Other (V MEMO);
)sql";
// Row 9 is inserted and then deleted, so the AUTOINCREMENT counter stands past the highest
// surviving key.
constexpr std::string_view Version1Rows = R"sql(
INSERT INTO T VALUES (3, '0042', 'x', 1), (7, 'hello', 'y', 2), (9, 'gone', 'z', 3);
DELETE FROM T WHERE ID = 9;
INSERT INTO Same VALUES (1, '0042');
INSERT INTO Other VALUES ('0042');
)sql";
// T changes its declaration, Same stays alike, Other is not named and Missing is new.
constexpr std::string_view Version2 = R"sql(
CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A LONGTEXT, B TEXT(5), ADDED BIT NOT NULL DEFAULT 0);
CREATE INDEX TB ON T (B);
CREATE TABLE Same (ID INTEGER PRIMARY KEY, V MEMO);
CREATE TABLE Missing (V TEXT);
)sql";

class SchemaUpgradeTest : public SqliteFile {
protected:
    // Each upgrade test begins from a Version1 file holding Version1Rows; the temporary handle is
    // released at the end of the statement.
    SchemaUpgradeTest() { TSqliteDatabase::Open(Path(), Version1)->ExecuteScript(Version1Rows); }
};

TEST_F(SchemaUpgradeTest, ATableDeclaredOtherwiseIsRebuiltWithEveryRowAndItsKey)
{
    const auto database = TSqliteDatabase::Open(Path(), Version2);
    // '0042' became 42 under MEMO's numeric affinity; after the rebuild A is LONGTEXT and holds
    // the text "42", GONE is dropped and ADDED takes its default 0.
    EXPECT_EQ(Select(*database, "SELECT ID, A, typeof(A), B, ADDED FROM T ORDER BY ID"),
              (Rows{"3|42|text|x|0", "7|hello|text|y|0"}));
    EXPECT_EQ(Select(*database, "SELECT name, type FROM pragma_table_info('T')"),
              (Rows{"ID|INTEGER", "A|LONGTEXT", "B|TEXT(5)", "ADDED|BIT"}));
    EXPECT_EQ(Select(*database, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'T'"), Rows{"TB"});
    // The counter goes on past the row deleted before: no key is given twice.
    database->Execute("INSERT INTO T (A) VALUES ('0042')");
    // The counter reached 9 before the delete, so the next key is 10, and '0042' now keeps its
    // zeros as text.
    EXPECT_EQ(Select(*database, "SELECT ID, A FROM T WHERE ID > 7"), Rows{"10|0042"});
    // Tables declared alike, and those the schema does not name, stay as they are; none is added.
    EXPECT_EQ(Select(*database, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Rows{"Other", "Same", "T", "sqlite_sequence"}));
    // Same's declaration matches, so its stored SQL is untouched; Missing was not created and
    // Other was kept.
    EXPECT_EQ(Select(*database, "SELECT sql FROM sqlite_master WHERE name = 'Same'"),
              Rows{"CREATE TABLE Same (ID INTEGER PRIMARY KEY, V MEMO)"});
}

TEST_F(SchemaUpgradeTest, AnUpgradedFileIsLeftAsItIsFromThenOn)
{
    std::string version;
    {
        const auto database = TSqliteDatabase::Open(Path(), Version2);
        // schema_version changes with each schema change, so an equal value shows the second Open
        // altered nothing.
        version = Select(*database, "PRAGMA schema_version").at(0);
    }
    const auto database = TSqliteDatabase::Open(Path(), Version2);
    EXPECT_EQ(Select(*database, "PRAGMA schema_version").at(0), version);
}

// Every open of an existing file compares it with its schema's tables: the schema is read once.
TEST(SchemaTablesTest, EachSchemaIsReadOnceWithItsTablesAsDeclared)
{
    // Equal text, even as a separate std::string, gives back the same object, and a different text
    // gives another.
    const auto tables = SchemaTables(Version2);
    EXPECT_EQ(SchemaTables(std::string(Version2)).get(), tables.get()) << "read again";
    EXPECT_NE(SchemaTables(Version1).get(), tables.get());
    Rows read;
    for (const TSchemaTable& table : *tables) {
        std::string line = table.Name + ":";
        for (const TSchemaColumn& column : table.Columns)
            line += " " + column.Name + " " + column.Type + ",";
        // Statements holds the table's CREATE TABLE and each statement on it, so T counts 2 with
        // its index.
        read.push_back(line + " " + std::to_string(table.Statements.size()) + " statements");
    }
    EXPECT_EQ(read, (Rows{"T: ID INTEGER, A LONGTEXT, B TEXT(5), ADDED BIT, 2 statements",
                          "Same: ID INTEGER, V MEMO, 1 statements", "Missing: V TEXT, 1 statements"}));
    // Tables keep the schema's order, and T's index statement follows its CREATE TABLE.
    EXPECT_EQ(tables->front().Statements.back(), "CREATE INDEX TB ON T (B)");
}

TEST_F(SchemaUpgradeTest, AFailedUpgradeLeavesTheFileAsItWas)
{
    // Other is rebuilt first, then T cannot take its rows.
    const std::string refusing =
        "CREATE TABLE Other (V LONGTEXT);"
        "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A LONGTEXT CHECK (A <> 'hello'),"
        " B TEXT(5), GONE INTEGER);";
    // Other is rebuilt first, then copying T's 'hello' row breaks the CHECK, so Open throws and
    // both changes must be undone.
    EXPECT_THROW((void)TSqliteDatabase::Open(Path(), refusing), EDatabaseError);
    // Version1 matches the file as it stood, so opening with it shows the state left by the failed
    // attempt.
    const auto database = TSqliteDatabase::Open(Path(), Version1);
    // Other still declared MEMO shows that its finished rebuild was undone too.
    EXPECT_EQ(Select(*database, "SELECT name, type FROM pragma_table_info('Other')"), Rows{"V|MEMO"});
    EXPECT_EQ(Select(*database, "SELECT ID, A, B, GONE FROM T ORDER BY ID"), (Rows{"3|42|x|1", "7|hello|y|2"}));
    EXPECT_EQ(Select(*database, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Rows{"Other", "Same", "T", "sqlite_sequence"}));
}

} // namespace
