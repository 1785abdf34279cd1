/*
 * Checks that texts which read as numbers survive being stored by the modem store. Each test
 * writes them through the store's own writers and reads them back three ways: raw rows through a
 * fresh query on the file, the store's readers, and the column types the pages' queries report.
 * MemoDatabaseTest builds a file with the older MEMO schema, records its rows, and then opens it
 * through the manager. The rows must come through the upgrade unchanged, and the upgraded tables
 * must then keep new texts as written. The fixture's clock stands still, so every stored date is
 * predictable.
 */
#include "apps/modem/store/CallLog.h"
#include "apps/modem/store/PhonebookRecords.h"
#include "apps/modem/store/SmsBoxRecords.h"
#include "apps/modem/store/SmsRecords.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/data/SqliteDatabase.h"

#include "StoreFixture.h"

#include <map>

namespace {

using Rows = std::vector<std::string>;

// Texts that read as numbers: a column of numeric affinity would keep 42, 1000, 12.5, 1.23e+19, ...
const Rows NumberLikeTexts = {"0042", "1e3", "12.50", "12345678901234567890", "-0", "+7", " 8 ", "1.0"};

// What every column of the manager's tables reads as, as the pages expect it.
// clang-format off
const std::map<std::string, std::map<std::string, TFieldType>> ColumnTypes = {
    {"PB",
     {{"NAME", ftWideString}, {"NUM", ftWideString}, {"GROUP", ftSmallint}, {"ADDR", ftWideString},
      {"REMARK", ftWideString}, {"SEL", ftBoolean}}},
    {"IB", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}, {"TEXT", ftMemo}, {"R", ftBoolean}}},
    {"OB", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}, {"TEXT", ftMemo}, {"R", ftBoolean}}},
    {"SB", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}, {"TEXT", ftMemo}, {"R", ftBoolean}}},
    {"TP", {{"TEXT", ftMemo}}},
    {"CI", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}, {"DUR", ftWideString}}},
    {"CO", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}, {"DUR", ftWideString}}},
    {"CM", {{"NAME", ftWideString}, {"NUM", ftWideString}, {"DT", ftDateTime}}},
};
// clang-format on

// "NAME|NUM|TEXT" of a message the read panel shows.
std::string Shown(const std::optional<TStoredMessage>& message)
{
    // An absent message gives "<gone>" instead of throwing, so a missing row shows up as a plain
    // mismatch in the expectation.
    return message ? message->Name + '|' + message->Number + '|' + message->Text : "<gone>";
}

// Values written through the store's own writers come back as written, from the pages' queries
// and from the store's readers alike.
class StoredValuesTest : public StoreFixture {
protected:
    // Each call makes its own connection to the file and leaves the query open. Its fields
    // therefore show how the stored columns read, not the state of the fixture's eight queries.
    [[nodiscard]] std::unique_ptr<TADOQuery> OpenTable(const std::string& table) const
    {
        auto query = std::make_unique<TADOQuery>(nullptr);
        query->SetConnectionString(ModemConnectionString(ProgramFolder()));
        query->SQL()->SetText("SELECT * FROM " + table);
        query->Open();
        return query;
    }

    // These members are built after the StoreFixture constructor, so the queries handed out by
    // Query are already open. m_lookup is declared first because m_sms and m_calls keep it.
    TNameLookup m_lookup{ProgramFolder()};
    // The callback ignores whatever number it is given.
    TSmsRecords m_sms{
        {Query(TModemQuery::QIB), Query(TModemQuery::QOB), Query(TModemQuery::QSB)}, m_lookup, m_view, [](unsigned) {}};
    TCallLog m_calls{{Query(TModemQuery::QIN), Query(TModemQuery::QOUT), Query(TModemQuery::QMISS)}, m_lookup, m_view};
    TSmsBoxRecords m_boxes{ProgramFolder()};
    TPhonebookRecords m_phonebook{ProgramFolder()};
};

// The field count must equal the number of listed columns, so an extra column fails the test too.
// Memo columns must also come back as TMemoField objects, not only report ftMemo.
TEST_F(StoredValuesTest, EveryColumnReadsAsTheFieldThePagesExpect)
{
    for (const auto& [table, columns] : ColumnTypes) {
        const auto query = OpenTable(table);
        EXPECT_EQ(query->FieldCount(), static_cast<int>(columns.size())) << table;
        for (const auto& [column, type] : columns) {
            const TField* field = query->FieldByName(column);
            EXPECT_EQ(field->DataType(), type) << table << '.' << column;
            if (type == ftMemo) {
                EXPECT_NE(dynamic_cast<const TMemoField*>(field), nullptr) << table << '.' << column;
            }
        }
    }
}

// The contact's name "12.50" itself looks like a number. The expected rows show how each writer
// splits "a*b*c": a becomes NUM, b becomes NAME and c becomes TEXT. Received messages have no
// matching contact, so they get "Unknown", and DT is the fixed clock's time, not the report's
// date.
TEST_F(StoredValuesTest, MessagesKeepTheirTextsAsWritten)
{
    AddContact("12.50", "5550100");
    Rows received, unsent, sent;
    for (const std::string& text : NumberLikeTexts) {
        m_sms.StoreReceived(SmsReport(text, std::to_string(text.size()), text));
        m_sms.StoreFailed(text + "*1e3*" + text);
        m_sms.StoreSent(text + "*1e3*" + text);
        received.push_back("Unknown|" + text + '|' + text + "|2024-05-01 12:00:00|True");
        unsent.push_back("1e3|" + text + '|' + text + "|2024-05-01 12:00:00|True");
    }
    // 5550100 matches the contact added above, so this row takes that contact's name "12.50".
    m_sms.StoreReceived(SmsReport("5550100", "4", "0042"));
    received.push_back("12.50|5550100|0042|2024-05-01 12:00:00|True");

    const Rows fields = {"NAME", "NUM", "TEXT", "DT", "R"};
    EXPECT_EQ(TableRows("IB", fields), received);
    EXPECT_EQ(TableRows("OB", fields), unsent);
    EXPECT_EQ(TableRows("SB", fields), unsent);
    // Keys start at 1 and follow insertion order. The extra received row is key 9 and is checked
    // only through TableRows. The outbox is read only from the file, while SentBox is checked
    // through m_boxes.
    for (std::size_t i = 0; i < NumberLikeTexts.size(); ++i) {
        const std::string& text = NumberLikeTexts[i];
        const auto key = static_cast<std::int64_t>(i + 1);
        EXPECT_EQ(Shown(m_boxes.Message(TSmsBox::Inbox, key)), "Unknown|" + text + '|' + text);
        EXPECT_EQ(Shown(m_boxes.Message(TSmsBox::SentBox, key)), "1e3|" + text + '|' + text);
    }
}

// Every pass overwrites template 1, so TP holds one row and each text must replace the one before
// it. ASSERT stops the loop at the first refused write.
TEST_F(StoredValuesTest, TemplatesKeepTheirTextsAsWritten)
{
    for (const std::string& text : NumberLikeTexts) {
        ASSERT_TRUE(m_boxes.ChangeTemplate(1, text));
        EXPECT_EQ(m_boxes.Template(1), text);
        EXPECT_EQ(TableRows("TP", {"TEXT"}).at(0), text);
    }
}

// A group of 3 and an unset SEL read back as "3|False". The same text goes into all four text
// columns, so a column that changed a value would show as a mismatch.
TEST_F(StoredValuesTest, ContactsKeepTheirTextsAsWritten)
{
    Rows expected;
    for (const std::string& text : NumberLikeTexts) {
        const TContact contact{text, text, text, text, 3};
        const std::int64_t key = m_phonebook.Add(contact);
        EXPECT_EQ(m_phonebook.Contact(key), contact);
        expected.push_back(text + '|' + text + '|' + text + '|' + text + "|3|False");
    }
    EXPECT_EQ(TableRows("PB", {"NAME", "NUM", "ADDR", "REMARK", "GROUP", "SEL"}), expected);
}

// The clock is 250 ms past FixedNow. The incoming call lasts 65 s, so its start reads 11:58:55,
// which is the clock minus 65 s with the milliseconds dropped by the format. DUR reads 00:01:05.
// Calls of length 0 start at the clock's own time.
TEST_F(StoredValuesTest, CallsKeepTheirNumbersAndStartsAsWritten)
{
    // Only the final missed call, from 5550100, matches this contact, so only that row is named
    // "0042".
    AddContact("0042", "5550100");
    // Date-times are stored to the millisecond.
    static constexpr TDateTime now = FixedNow + 250.0 / MSecsPerDay;
    // This replaces the fixture's clock for the rest of the test, and the fixture's destructor
    // clears it.
    SetDateTimeSource([] { return now; });
    Rows incoming, outgoing, missed;
    for (const std::string& number : NumberLikeTexts) {
        m_calls.Call_Log(TCallList::Incoming, {number, 65, true});
        m_calls.Call_Log(TCallList::Outgoing, {number, 0, false});
        m_calls.Call_Log(TCallList::Missed, {number, 0, false});
        incoming.push_back("Unknown|" + number + "|2024-05-01 11:58:55|00:01:05");
        outgoing.push_back("Unknown|" + number + "|2024-05-01 12:00:00|00:00:00");
        missed.push_back("Unknown|" + number + "|2024-05-01 12:00:00");
    }
    m_calls.Call_Log(TCallList::Missed, {"5550100", 0, false});
    missed.push_back("0042|5550100|2024-05-01 12:00:00");

    EXPECT_EQ(TableRows("CI", {"NAME", "NUM", "DT", "DUR"}), incoming);
    EXPECT_EQ(TableRows("CO", {"NAME", "NUM", "DT", "DUR"}), outgoing);
    EXPECT_EQ(TableRows("CM", {"NAME", "NUM", "DT"}), missed);
    // The formatted rows show whole seconds only. This check on the first missed call proves the
    // extra 250 ms were stored: the tolerance is 0.1 ms.
    EXPECT_NEAR(OpenTable("CM")->FieldByName("DT")->AsDateTime(), now, 0.1 / MSecsPerDay);
}

// The manager's schema before its messages' texts were declared LONGTEXT: MEMO, which SQLite
// stores numbers-looking text in as numbers.
constexpr std::string_view MemoSchema = R"sql(
CREATE TABLE PB (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(20) COLLATE NOCASE, "GROUP" SMALLINT DEFAULT 0, ADDR TEXT(255) COLLATE NOCASE,
    REMARK TEXT(255) COLLATE NOCASE, SEL BIT NOT NULL DEFAULT 0);
CREATE TABLE IB (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME, TEXT MEMO COLLATE NOCASE, R BIT NOT NULL DEFAULT 0);
CREATE TABLE OB (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME, TEXT MEMO COLLATE NOCASE, R BIT NOT NULL DEFAULT 0);
CREATE TABLE SB (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME, TEXT MEMO COLLATE NOCASE, R BIT NOT NULL DEFAULT 0);
CREATE TABLE TP (ID INTEGER PRIMARY KEY AUTOINCREMENT, TEXT MEMO COLLATE NOCASE);
CREATE TABLE CI (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME, DUR TEXT(20) COLLATE NOCASE);
CREATE TABLE CO (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME, DUR TEXT(20) COLLATE NOCASE);
CREATE TABLE CM (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(50) COLLATE NOCASE,
    NUM TEXT(50) COLLATE NOCASE, DT DATETIME);
INSERT INTO PB VALUES (4, 'Ann', '0042', 2, 'Main St', '', -1);
INSERT INTO IB VALUES (3, 'Ann', '0042', '2024-05-01 09:15:30', '0042', -1);
INSERT INTO IB VALUES (8, 'Unknown', 'Anonymous', '2024-05-02 10:00:00.125', 'See you at 5', 0);
INSERT INTO OB VALUES (2, 'Bob', '5550100', '2024-05-01 09:00:00', '1e3', -1);
INSERT INTO SB VALUES (5, 'Bob', '5550100', '2024-05-01 09:01:00', '12.50', -1);
INSERT INTO SB VALUES (6, 'Bob', '5550100', '2024-05-01 09:02:00', '12345678901234567890', -1);
INSERT INTO TP VALUES (1, 'Call me');
INSERT INTO TP VALUES (7, '007');
INSERT INTO CI VALUES (1, 'Ann', '0042', '2024-05-01 08:00:00', '00:01:05');
INSERT INTO CO VALUES (9, 'Unknown', '5550100', '2024-05-01 08:30:00', '00:00:00');
INSERT INTO CM VALUES (2, 'Ann', '0042', '2024-05-01 08:45:00');
)sql";

// Every row of the table with its key, as SQLite reads it: "ID|NAME|...".
Rows Dump(TSqliteDatabase& database, const std::string& table)
{
    // SQLite values are joined with '|', ID first and in ID order, so the comparison also covers
    // keys.
    Rows rows;
    for (const TSqlRow& row : database.Query("SELECT * FROM \"" + table + "\" ORDER BY ID").Rows) {
        std::string line;
        for (const Variant& value : row.Values)
            line += (line.empty() ? "" : "|") + VarToStr(value);
        rows.push_back(line);
    }
    return rows;
}

// This fixture does not derive from StoreFixture. That way the old file is created from MemoSchema
// before any modem schema is registered, and every table's rows are recorded before the manager
// touches the file.
class MemoDatabaseTest : public ::testing::Test {
protected:
    MemoDatabaseTest()
    {
        // This is the same fixed time as StoreFixture::FixedNow, so new rows below get a DT of
        // 12:00:00.
        SetDateTimeSource([] { return TDateTime(45413.5); }); // 2024-05-01 12:00:00
        const auto old = TSqliteDatabase::Open(Path(), MemoSchema);
        for (const auto& [table, columns] : ColumnTypes)
            m_before[table] = Dump(*old, table);
    }
    // The test registers the modem schema itself, so the registry is emptied here just as
    // StoreFixture does.
    ~MemoDatabaseTest() override
    {
        SetDateTimeSource(nullptr);
        RegisterDatabaseSchema({});
    }

    [[nodiscard]] std::string ProgramFolder() const { return m_dir.Path().string() + "/"; }
    [[nodiscard]] std::string Path() const
    {
        // The file is placed at the data source named by the manager's connection string, so
        // OpenModemDatabase finds it.
        return DataSourceOfConnectionString(ModemConnectionString(ProgramFolder()));
    }

    TempDir m_dir;
    std::map<std::string, Rows> m_before;
};

TEST_F(MemoDatabaseTest, IsUpgradedOnOpenWithEveryRowAndThenKeepsTextsAsWritten)
{
    // The texts SQLite took for numbers cannot be had back: they stay the numbers it made of them,
    // now as text, a 20-digit one as SQLite writes a large number.
    EXPECT_EQ(m_before["IB"].front(), "3|Ann|0042|2024-05-01 09:15:30|42|-1");
    // Before the upgrade the 20-digit text reads in SQLite's form, with "E19".
    EXPECT_EQ(m_before["SB"].back(), "6|Bob|5550100|2024-05-01 09:02:00|1.23456789012346E19|-1");
    // After the upgrade the expected value differs only in how the exponent is written.
    m_before["SB"].back() = "6|Bob|5550100|2024-05-01 09:02:00|1.23456789012346e+19|-1";

    // The schema must be registered before opening, and opening is what upgrades the file.
    RegisterModemDatabase();
    const auto database = OpenModemDatabase(ProgramFolder());
    for (const auto& [table, rows] : m_before)
        EXPECT_EQ(Dump(*database, table), rows) << table;
    // Only these four tables have a TEXT column, and after the upgrade it must be declared
    // LONGTEXT.
    for (const char* table : {"IB", "OB", "SB", "TP"}) {
        const TSqlResult text =
            database->Query("SELECT type FROM pragma_table_info(?) WHERE name = 'TEXT'", {Variant(table)});
        EXPECT_EQ(VarToStr(text.Rows.at(0).Values.at(0)), "LONGTEXT") << table;
    }

    TADOQuery inbox(nullptr), outbox(nullptr), sentBox(nullptr);
    const std::pair<TADOQuery*, TModemQuery> boxes[] = {
        {&inbox, TModemQuery::QIB}, {&outbox, TModemQuery::QOB}, {&sentBox, TModemQuery::QSB}};
    for (const auto& [query, which] : boxes) {
        query->SQL()->SetText(std::string(ModemQueryInfo(which).sql));
        OpenModemQuery(*query, ProgramFolder());
    }
    TNameLookup lookup(ProgramFolder());
    FakeRecordView view;
    // These three queries are opened on the upgraded file, so the writes below go through the new
    // column types.
    TSmsRecords sms({inbox, outbox, sentBox}, lookup, view, [](unsigned) {});
    sms.StoreSent("0042*Ann*0042");
    sms.StoreReceived(SmsReport("0042", "4", "0042"));
    // New rows take keys past the old ones.
    EXPECT_EQ(Dump(*database, "SB").back(), "7|Ann|0042|2024-05-01 12:00:00|0042|-1");
    // The highest old keys were SB 6 and IB 8, so the new rows are 7 and 9. Their "0042" now keeps
    // its zeros, where old IB row 3 lost them. The name Ann comes from old PB row 4, and R shows
    // -1 in the raw dump.
    EXPECT_EQ(Dump(*database, "IB").back(), "9|Ann|0042|2024-05-01 12:00:00|0042|-1");
}

} // namespace
