/*
 * Checks MakeModemDatabaseReady, which decides at start whether the manager's SQLite database can
 * be written, only read, or not used at all. It gives an empty file the schema and the shipped
 * templates, and it moves a damaged file aside under a new name before making a fresh database.
 * The fixture registers the schema for each test and registers an empty one afterwards, so no
 * schema carries over into other suites. Its helpers build a healthy database with one contact,
 * check that a message can be written and read back, and list the tables.
 */
#include "apps/modem/store/ModemDatabase.h"

#include "apps/modem/ModemSchema.h"
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritablePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The manager's database in a temporary data folder, as the start finds it.
class ModemDatabaseTest : public ::testing::Test {
protected:
    ModemDatabaseTest() { RegisterModemDatabase(); }
    ~ModemDatabaseTest() override { RegisterDatabaseSchema({}); }

    [[nodiscard]] std::string Folder() const { return m_dir.Path().string() + "/"; }
    // The full path of the database file, against which the moved-aside name is compared as a
    // prefix.
    [[nodiscard]] std::string File() const { return Folder() + std::string(ModemDatabaseFileName); }

    // A database the manager made, holding one contact.
    void MakeDatabaseWithContact() const
    {
        // The values are bound as parameters rather than spliced into the statement text.
        const auto database = OpenModemDatabase(Folder());
        (void)database->Execute("INSERT INTO PB (NAME, NUM) VALUES (?, ?)", {Variant("Ann"), Variant("5551234")});
    }

    // Whether the database takes a message and gives it back.
    [[nodiscard]] testing::AssertionResult KeepsAMessage() const
    {
        // Database errors become a failed assertion carrying SQLite's message instead of an
        // exception that escapes the test.
        try {
            const auto database = OpenModemDatabase(Folder());
            (void)database->Execute("INSERT INTO IB (NAME, NUM, TEXT) VALUES ('Unknown', '5550100', 'Hello')");
            const TSqlResult rows = database->Query("SELECT TEXT FROM IB");
            // Only exactly one row holding the inserted text passes; anything else reports the row
            // count.
            if (rows.Rows.size() != 1 || rows.Rows[0].Values[0].ToString() != "Hello")
                return testing::AssertionFailure() << rows.Rows.size() << " messages";
            return testing::AssertionSuccess();
        } catch (const EDatabaseError& e) {
            return testing::AssertionFailure() << e.Message();
        }
    }

    [[nodiscard]] std::vector<std::string> TableNames() const
    {
        std::vector<std::string> names;
        // sqlite_master lists every table, and ordering by name makes two listings comparable.
        for (const TSqlRow& row : OpenModemDatabase(Folder())
                                      ->Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
                                      .Rows)
            names.push_back(row.Values[0].ToString());
        return names;
    }

    TempDir m_dir;
};

TEST_F(ModemDatabaseTest, AHealthyDatabaseIsLeftAsItWas)
{
    MakeDatabaseWithContact();
    const std::vector<std::string> tables = TableNames();

    const TDatabaseReadiness readiness = MakeModemDatabaseReady(Folder());
    EXPECT_EQ(readiness.Access, TDatabaseAccess::ReadWrite);
    EXPECT_EQ(readiness.Problem, "");
    EXPECT_EQ(readiness.MovedAside, "");
    // Comparing the table list before and after shows that the write check left no table of its
    // own behind.
    EXPECT_EQ(TableNames(), tables) << "the write check leaves nothing behind";
    EXPECT_EQ(OpenModemDatabase(Folder())->Query("SELECT NAME FROM PB").Rows.size(), 1u);
}

TEST_F(ModemDatabaseTest, AnEmptyFileGetsTheSchemaAndTheShippedTemplates)
{
    (void)m_dir.WriteFile(std::string(ModemDatabaseFileName), "");

    const TDatabaseReadiness readiness = MakeModemDatabaseReady(Folder());
    EXPECT_EQ(readiness.Access, TDatabaseAccess::ReadWrite) << readiness.Problem;
    EXPECT_EQ(readiness.MovedAside, "") << "an empty file holds nothing to keep";
    // Every query the manager uses must run on the new schema, and the TP table must come with
    // rows.
    for (const TModemQueryInfo& query : ModemQueries)
        EXPECT_NO_THROW((void)OpenModemDatabase(Folder())->Query(query.sql)) << query.name;
    EXPECT_FALSE(OpenModemDatabase(Folder())->Query("SELECT * FROM TP").Rows.empty());
    EXPECT_TRUE(KeepsAMessage());
}

TEST_F(ModemDatabaseTest, ADamagedDatabaseIsMovedAsideWholeAndANewOneMade)
{
    struct Case {
        const char* what;
        // Turns the healthy database's bytes into the damaged ones.
        std::string (*damage)(std::string healthy);
    };
    // Two kinds of damage: bytes that SQLite does not take for a database at all, and a valid
    // header over pages it finds broken.
    const Case cases[] = {
        {"not an SQLite file", [](std::string) { return std::string(2048, 'x'); }},
        {"malformed pages",
         [](std::string healthy) {
             // The header stays, so SQLite takes the file for a database, and finds it broken.
             for (std::size_t at = 100; at < healthy.size(); ++at)
                 healthy[at] = 0x55;
             return healthy;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each round starts from an empty folder, so the previous round's new database or
        // moved-aside file does not count.
        fs::remove_all(m_dir.Path());
        fs::create_directories(m_dir.Path());
        MakeDatabaseWithContact();
        const std::string damaged = test.damage(m_dir.ReadFile(std::string(ModemDatabaseFileName)));
        (void)m_dir.WriteFile(std::string(ModemDatabaseFileName), damaged);

        const TDatabaseReadiness readiness = MakeModemDatabaseReady(Folder());
        EXPECT_EQ(readiness.Access, TDatabaseAccess::ReadWrite) << readiness.Problem;
        // The moved-aside name starts with the database path and ".damaged-", which rfind at 0
        // checks; ASSERT ends the round before that name is used to read the file.
        ASSERT_EQ(readiness.MovedAside.rfind(File() + ".damaged-", 0), 0u) << readiness.MovedAside;
        // Only the file name is taken, because ReadFile works relative to the temporary folder.
        EXPECT_EQ(m_dir.ReadFile(fs::path(readiness.MovedAside).filename().string()), damaged)
            << "moved aside whole, for whoever can rescue it";
        EXPECT_TRUE(OpenModemDatabase(Folder())->Query("SELECT * FROM PB").Rows.empty()) << "a new database";
        EXPECT_TRUE(KeepsAMessage());
    }
}

TEST_F(ModemDatabaseTest, ADatabaseThatCannotBeWrittenIsToldAndLeftInPlace)
{
    struct Case {
        const char* what;
        std::string unwritable; // under the folder
        std::string problem;    // a part of SQLite's explanation
    };
    // Locking the file draws SQLite's readonly error, and locking the folder keeps SQLite from
    // creating its journal there, which draws an unable-to-open error; in both cases the database
    // is still readable.
    const Case cases[] = {
        {"the file", std::string(ModemDatabaseFileName), "readonly"},
        {"its folder, where the journal goes", "", "unable to open"},
    };
    // The database is made once, before any lock, and both rounds use it.
    MakeDatabaseWithContact();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const UnwritablePath locked(m_dir / test.unwritable);
        ASSERT_TRUE(locked.Holds());

        const TDatabaseReadiness readiness = MakeModemDatabaseReady(Folder());
        EXPECT_EQ(readiness.Access, TDatabaseAccess::ReadOnly);
        EXPECT_NE(readiness.Problem.find(test.problem), std::string::npos) << readiness.Problem;
        EXPECT_EQ(readiness.MovedAside, "");
        // Read-only access still answers queries, and the contact made earlier is still there.
        EXPECT_EQ(OpenModemDatabase(Folder())->Query("SELECT NAME FROM PB").Rows.size(), 1u) << "still read";
    }
}

TEST_F(ModemDatabaseTest, ADatabaseThatCannotBeOpenedOrMadeIsNone)
{
    struct Case {
        const char* what;
        std::string content; // of the file in the unwritable folder; none when empty
    };
    const Case cases[] = {
        {"no database, and no place to make one", ""},
        {"a damaged one that cannot be moved aside", std::string(2048, 'x')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove(File());
        // An empty content means no file is written, so the folder holds no database.
        if (!test.content.empty())
            (void)m_dir.WriteFile(std::string(ModemDatabaseFileName), test.content);
        // Locking the folder stops both the making of a new file and the renaming of a damaged
        // one.
        const UnwritablePath locked(m_dir.Path());
        ASSERT_TRUE(locked.Holds());

        const TDatabaseReadiness readiness = MakeModemDatabaseReady(Folder());
        EXPECT_EQ(readiness.Access, TDatabaseAccess::None);
        EXPECT_NE(readiness.Problem, "");
        // Nothing was moved, because the rename could not happen.
        EXPECT_EQ(readiness.MovedAside, "");
    }
}

} // namespace
