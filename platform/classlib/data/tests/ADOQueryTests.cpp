/*
 * Tests the query data set against a real SQLite file made from the registered modem schema: each
 * query the fixture builds has a connection string naming the manager's file in a temporary
 * folder, and the tests open it and check rows, field types, filters, cursor moves, bookmarks,
 * data links, form loading and errors. The fixture registers the schema in its constructor and
 * clears it in its destructor, so the first Open in a test creates the file with the eight tables.
 * AddContact writes through a query of its own, so a query already open sees the new row only
 * after it is reopened or refreshed. Tests that need the stored values open TSqliteDatabase on the
 * same path.
 */
#include "apps/modem/ModemSchema.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "platform/classlib/data/SqliteDatabase.h"
#include "platform/rtl/Strings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A manager database in a temporary folder, reached the way the manager names it, created with the
// schema the manager registers.
class ModemDatabase : public ::testing::Test {
protected:
    // Registering before any query opens means the first Open creates the file with the schema's
    // tables; the destructor clears the registration so that it does not carry into later tests.
    ModemDatabase() { RegisterDatabaseSchema(ModemSchemaSql()); }
    ~ModemDatabase() override { RegisterDatabaseSchema({}); }

    // Every call makes a new query with no owner, freed through the returned unique_ptr; the Data
    // Source is the folder and the manager's file name joined by a backslash, the form the manager
    // writes.
    std::unique_ptr<TADOQuery> Query(const std::string& sql)
    {
        auto query = std::make_unique<TADOQuery>(nullptr);
        query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_dir.Path().string() + "\\" +
                                   std::string(ModemDatabaseFileName) + ";Persist Security Info=True");
        query->SQL()->SetText(sql);
        return query;
    }

    // The query goes out of scope right after Post, so the row is already in the file when this
    // returns; GROUP is set as an integer and the other two fields as strings.
    void AddContact(const std::string& name, const std::string& number, int group)
    {
        auto pb = Query("SELECT * FROM PB");
        pb->Open();
        pb->Append();
        pb->FieldByName("NAME")->SetAsString(name);
        pb->FieldByName("NUM")->SetAsString(number);
        pb->FieldByName("GROUP")->SetAsInteger(group);
        pb->Post();
    }

    // Walks from First to Eof, so the data set is left at Eof; a test that reads a field afterward
    // moves the cursor again first.
    static std::vector<std::string> Column(TDataSet& dataSet, const char* field)
    {
        std::vector<std::string> values;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            values.push_back(dataSet.FieldByName(field)->AsString());
        return values;
    }

    TempDir m_dir;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ModemDatabase, MissingFileIsCreatedWithTheEightTables)
{
    // Each table is queried with the ordering the manager uses; every one opens empty and
    // writable, and the ID row key is not offered as a field.
    for (const char* sql : {"SELECT * FROM PB ORDER BY NAME ASC", "SELECT * FROM IB ORDER BY R, DT DESC",
                            "SELECT * FROM OB ORDER BY DT DESC", "SELECT * FROM SB ORDER BY DT DESC",
                            "SELECT * FROM TP", "SELECT * FROM CI ORDER BY DT DESC",
                            "SELECT * FROM CO ORDER BY DT DESC", "SELECT * FROM CM ORDER BY DT DESC"}) {
        auto query = Query(sql);
        query->Open();
        EXPECT_TRUE(query->IsEmpty()) << sql;
        EXPECT_TRUE(query->CanModify()) << sql;
        EXPECT_EQ(query->FindField("ID"), nullptr) << "the row key stays out of sight: " << sql;
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / std::string(ModemDatabaseFileName)));
}

TEST_F(ModemDatabase, WithNoSchemaRegisteredAMissingFileIsCreatedEmpty)
{
    // Clearing the registration the constructor made means Open creates the file from an empty
    // schema, so sqlite_master lists no tables though the file now exists.
    RegisterDatabaseSchema({});
    auto tables = Query("SELECT name FROM sqlite_master WHERE type = 'table'");
    tables->Open();
    EXPECT_TRUE(tables->IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(m_dir / std::string(ModemDatabaseFileName)));
}

TEST_F(ModemDatabase, UnopenableFileGivesAClearMessage)
{
    // A file of plain text with no database header; the query must report SQLite's own result
    // code, not a generic failure.
    m_dir.WriteFile(std::string(ModemDatabaseFileName), std::string(4096, 'x'));
    auto query = Query("SELECT * FROM PB");
    try {
        query->Open();
        FAIL() << "opened a file that is not a database";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("Cannot open the database"), std::string::npos) << e.Message();
        EXPECT_EQ(e.ErrorCode(), SqliteNotADatabase) << "what SQLite found passes through the query";
    }
    // The failed Open leaves the query inactive, not half open.
    EXPECT_FALSE(query->Active());
}

TEST_F(ModemDatabase, PhonebookSortsWithoutCaseAndFilters)
{
    AddContact("bob", "+15555551234", 2);
    AddContact("Alice", "5550000", 1);
    AddContact("carol", "5551234", 2);
    auto all = Query("SELECT * FROM PB ORDER BY NAME ASC");
    all->Open();
    EXPECT_EQ(Column(*all, "NAME"), (Names{"Alice", "bob", "carol"}));
    EXPECT_EQ(all->FieldByName("GROUP")->DataType(), ftSmallint);

    // The filter uses Like with % wildcards around an unquoted value: "+15555551234" and "5551234"
    // contain 5551234 and "5550000" does not, so two rows stay, and in name order the first is
    // "bob".
    all->SetFilter("(NUM Like %5551234%)");
    all->SetFiltered(true);
    EXPECT_EQ(all->RecordCount(), 2);
    EXPECT_EQ(all->FieldByName("NAME")->AsString(), "bob");
    // Changing Filter while Filtered is already true applies the new one at once.
    all->SetFilter("(GROUP = 1)");
    EXPECT_EQ(Column(*all, "NAME"), (Names{"Alice"}));

    // The filter survives close and reopen.
    all->Close();
    // Filter and Filtered both survive Close and Open; turning Filtered off brings back all three
    // rows.
    all->Open();
    EXPECT_EQ(all->RecordCount(), 1);
    all->SetFiltered(false);
    EXPECT_EQ(all->RecordCount(), 3);
}

TEST_F(ModemDatabase, InboxListsTrueFirstAndStoresBooleansAsMinusOne)
{
    // R stores true as -1 and false as 0, so ascending R lists read rows first; unread rows then
    // follow by DT descending, 45002.5 before 45000.0.
    auto inbox = Query("SELECT * FROM IB ORDER BY R, DT DESC");
    inbox->Open();
    const struct {
        const char* Name;
        bool Read;
        TDateTime When;
    } rows[] = {{"old unread", false, 45000.0}, {"read", true, 45001.0}, {"new unread", false, 45002.5}};
    for (const auto& row : rows) {
        inbox->Insert();
        inbox->FieldByName("NAME")->SetAsString(row.Name);
        inbox->FieldByName("DT")->SetAsDateTime(row.When);
        inbox->FieldByName("R")->SetAsBoolean(row.Read);
        inbox->Post();
    }
    // Reopening makes the order come from the SQL rather than from where Insert placed each row.
    inbox->Close();
    inbox->Open();
    EXPECT_EQ(Column(*inbox, "NAME"), (Names{"read", "new unread", "old unread"}));
    // The filter's True matches the stored -1.
    inbox->SetFilter("(R = True)");
    inbox->SetFiltered(true);
    EXPECT_EQ(Column(*inbox, "NAME"), (Names{"read"}));
    EXPECT_DOUBLE_EQ(inbox->FieldByName("DT")->AsDateTime(), 45001.0);

    // Reads the stored values past the query layer: false is 0, and DT is ISO text with no ".zzz"
    // part because 45002.5 has no milliseconds.
    auto raw = TSqliteDatabase::Open((m_dir / std::string(ModemDatabaseFileName)).string(), ModemSchemaSql());
    const TSqlResult stored = raw->Query("SELECT R, DT FROM IB WHERE NAME = ?", {Variant("new unread")});
    ASSERT_EQ(stored.Rows.size(), 1u);
    EXPECT_EQ(stored.Rows[0].Values[0].ToInteger(), 0);
    EXPECT_EQ(stored.Rows[0].Values[1].ToString(), "2023-03-17 12:00:00");
    EXPECT_EQ(raw->Query("SELECT R FROM IB WHERE NAME = 'read'").Rows[0].Values[0].ToInteger(), -1);
}

// A connection serves the thread that opened it (it takes no lock of its own), so another thread
// opening the same file gets a connection of its own and sees what was committed.
TEST_F(ModemDatabase, EachThreadHasItsOwnConnection)
{
    const std::string path = (m_dir / std::string(ModemDatabaseFileName)).string();
    auto here = TSqliteDatabase::Open(path, ModemSchemaSql());
    // Opening the same path again on this thread returns the very same connection object.
    EXPECT_EQ(TSqliteDatabase::Open(path, ModemSchemaSql()), here);
    here->Execute("INSERT INTO PB (NAME, NUM) VALUES (?, ?)", {Variant("Ann"), Variant("1")});

    std::shared_ptr<TSqliteDatabase> there;
    std::string seen;
    // Execute above ran outside any transaction, so its row is committed and the new thread's own
    // connection can read it.
    std::thread([&] {
        there = TSqliteDatabase::Open(path, ModemSchemaSql());
        seen = there->Query("SELECT NAME FROM PB").Rows.at(0).Values.at(0).ToString();
    }).join();
    EXPECT_NE(there, here);
    EXPECT_EQ(seen, "Ann");
}

TEST_F(ModemDatabase, EditDeleteAndTheCursorRules)
{
    for (const char* name : {"a", "b", "c", "d"})
        AddContact(name, "1", 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    pb->Open();
    // Record 2 is "b"; renamed "bb" it still sorts between "a" and "c", so RecNo stays 2.
    pb->SetRecNo(2);
    pb->Edit();
    pb->FieldByName("NAME")->SetAsString("bb");
    pb->Post();
    EXPECT_EQ(pb->RecNo(), 2);

    pb->Delete(); // the cursor goes to the next row
    EXPECT_EQ(pb->FieldByName("NAME")->AsString(), "c");
    pb->Last();
    pb->Delete(); // or to the new last one
    EXPECT_EQ(pb->FieldByName("NAME")->AsString(), "c");
    EXPECT_FALSE(pb->Eof());

    // RecNo reads -1 while a new record is being inserted; Cancel drops it, leaving "a" and "c".
    pb->Insert();
    EXPECT_EQ(pb->RecNo(), -1);
    pb->Cancel();
    EXPECT_EQ(pb->RecordCount(), 2);

    pb->First();
    // Each Delete moves the cursor to the next row or the new last one, so the loop ends only when
    // no rows remain; an empty data set is at Bof as well.
    while (!pb->Eof())
        pb->Delete();
    EXPECT_TRUE(pb->IsEmpty());
    EXPECT_TRUE(pb->Bof());

    pb->Close();
    pb->Open();
    EXPECT_TRUE(pb->IsEmpty()) << "the deletes reached the file";
}

TEST_F(ModemDatabase, ReopenShowsARowWrittenByAnotherQuery)
{
    auto shown = Query("SELECT * FROM CI ORDER BY DT DESC");
    // Opened before the insert below, this query keeps the rows it read and stays empty until
    // reopened.
    shown->Open();
    auto writer = Query("SELECT * FROM CI");
    writer->Open();
    writer->Insert();
    writer->FieldByName("NAME")->SetAsString("Unknown");
    writer->FieldByName("DUR")->SetAsString("00:00:00");
    writer->Post();
    EXPECT_TRUE(shown->IsEmpty());
    shown->Close();
    shown->Open();
    EXPECT_EQ(shown->FieldByName("DUR")->AsString(), "00:00:00");
    EXPECT_EQ(shown->RecNo(), 1);
}

TEST_F(ModemDatabase, BookmarksCompareInTextSortOrder)
{
    // Added out of order and in mixed case, so name order is Alpha, Bravo, charlie, delta, and
    // each adjacent pair of bookmarks compares -1 one way and 1 the other.
    for (const char* name : {"delta", "Alpha", "charlie", "Bravo"})
        AddContact(name, "1", 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    pb->Open();
    std::vector<TBookmark> marks;
    for (pb->First(); !pb->Eof(); pb->Next())
        marks.push_back(pb->Bookmark());
    ASSERT_EQ(marks.size(), 4u);
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) {
        EXPECT_EQ(pb->CompareBookmarks(marks[i], marks[i + 1]), -1);
        EXPECT_EQ(pb->CompareBookmarks(marks[i + 1], marks[i]), 1);
    }
    pb->SetBookmark(marks[2]);
    EXPECT_EQ(pb->FieldByName("NAME")->AsString(), "charlie");
    pb->Close();
    pb->Open();
    // A bookmark belongs to one opening of the data set; after Close and Open it is no longer
    // valid.
    EXPECT_FALSE(pb->BookmarkValid(marks[2]));
}

TEST_F(ModemDatabase, LocateAndLookupField)
{
    AddContact("Zoe Smith", "5551", 3);
    AddContact("adam jones", "5552", 1);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    pb->Open();
    // With no options Locate needs an exact, case-sensitive match, so "ADAM" is not found;
    // case-insensitive with a partial key it finds "adam jones".
    EXPECT_FALSE(pb->Locate("NAME", Variant("ADAM"), 0));
    EXPECT_TRUE(pb->Locate("NAME", Variant("ADAM"), LocateOptions({loCaseInsensitive, loPartialKey})));
    EXPECT_EQ(pb->FieldByName("NUM")->AsString(), "5552");
    // Several fields are named with semicolons and their values passed as an array in the same
    // order; by name "Zoe Smith" is the second record.
    EXPECT_TRUE(
        pb->Locate("NAME;GROUP", VarArrayOf({Variant("zoe smith"), Variant(3)}), LocateOptions({loCaseInsensitive})));
    EXPECT_EQ(pb->RecNo(), 2);

    // Call history rows show the phonebook name through a lookup field.
    auto calls = Query("SELECT * FROM CM");
    calls->Open();
    calls->Append();
    calls->FieldByName("NUM")->SetAsString("5551");
    calls->Post();
    calls->Close();
    for (const char* name : {"NAME", "NUM", "DT"}) {
        // Fields created while the query is closed become its persistent fields, so on Open only
        // these three and the lookup field are present.
        TField* field = CreateFieldOfType(ftWideString, calls.get());
        field->SetFieldName(name);
        field->SetDataSet(calls.get());
    }
    // Who reads the calls row's NUM, finds the phonebook row with that NUM and shows its NAME.
    auto* who = new TStringField(calls.get());
    who->SetFieldName("Who");
    who->SetFieldKind(fkLookup);
    who->SetKeyFields("NUM");
    who->SetLookupDataSet(pb.get());
    who->SetLookupKeyFields("NUM");
    who->SetLookupResultField("NAME");
    who->SetDataSet(calls.get());
    calls->Open();
    EXPECT_EQ(who->AsString(), "Zoe Smith");
    EXPECT_EQ(pb->RecNo(), 2) << "a lookup does not move the other data set";
}

namespace {

// Records what a grid's link is told.
class RecordingLink : public TDataLink {
public:
    // One entry per scroll the link is told of, with its distance; -1 means the rows shown moved
    // up one.
    std::vector<int> Scrolls;
    int Changes = 0;
    int Deactivations = 0;

protected:
    // Counts only changes to inactive, so a refresh that never closes the data set leaves it at 0.
    void ActiveChanged() override { Deactivations += Active() ? 0 : 1; }
    void DataSetScrolled(int distance) override { Scrolls.push_back(distance); }
    void DataSetChanged() override { ++Changes; }
};

// A data set shown through a source and a link three rows high, as a grid shows it.
struct ShownInThreeRows {
    // The link is bound to the source after the source has its data set, then given a window of
    // three records, as a three-row grid would.
    explicit ShownInThreeRows(TDataSet* dataSet)
    {
        source.SetDataSet(dataSet);
        link.SetDataSource(&source);
        link.SetBufferCount(3);
    }

    // Declared before the link, so the link, which refers to the source, is destroyed first.
    TDataSource source{nullptr};
    RecordingLink link;
};

} // namespace

TEST_F(ModemDatabase, BufferWindowFollowsTheLinkAndRecNoTheActiveRecord)
{
    for (int i = 0; i < 10; ++i)
        AddContact("n" + std::to_string(i), std::to_string(i), 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    ShownInThreeRows shown(pb.get());
    auto& link = shown.link;
    pb->Open();
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(link.RecordCount(), 3);

    // Painting: each buffered row readable, RecNo following, no events and no cursor move.
    for (int row = 0; row < link.RecordCount(); ++row) {
        // Pointing the link at a buffered row, as painting does, changes what RecNo and the fields
        // read without moving the cursor or raising a scroll.
        link.SetActiveRecord(row);
        EXPECT_EQ(pb->RecNo(), row + 1);
        EXPECT_EQ(pb->FieldByName("NAME")->AsString(), "n" + std::to_string(row));
    }
    link.SetActiveRecord(0);
    EXPECT_TRUE(link.Scrolls.empty());

    // From the first of the rows shown, two down is still inside the window, so the scroll
    // reported is 0.
    pb->MoveBy(2);
    EXPECT_EQ(link.Scrolls.back(), 0) << "inside the window";
    EXPECT_EQ(link.ActiveRecord(), 2);
    pb->Next();
    EXPECT_EQ(link.Scrolls.back(), -1) << "the rows shown moved up one";
    EXPECT_EQ(link.ActiveRecord(), 2);
    EXPECT_EQ(pb->RecNo(), 4);
    // Shows the first row shown, record 2, while the cursor stays on record 4; MoveBy then counts
    // from 4, so -3 reaches record 1 and the window, showing 2 to 4, moves down one.
    link.SetActiveRecord(0);
    EXPECT_EQ(pb->RecNo(), 2);
    EXPECT_EQ(pb->MoveBy(-3), -3);
    EXPECT_EQ(link.Scrolls.back(), 1) << "the window only had one row to go";
    EXPECT_EQ(pb->RecNo(), 1);

    // Switching the source to another data set re-binds the link.
    auto tp = Query("SELECT * FROM TP");
    tp->Open();
    // Giving the source another data set re-binds the same link; the empty TP table leaves it no
    // records.
    shown.source.SetDataSet(tp.get());
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(link.DataSet(), tp.get());
    EXPECT_EQ(link.RecordCount(), 0);
}

// A walk through the records with the controls disabled (fitting a column, a search) that comes
// back among the rows shown leaves them where they were, whichever side the walk returned from;
// a record beyond them brings the window along as any move does.
TEST_F(ModemDatabase, AWalkThatReturnsAmongTheRowsShownKeepsThem)
{
    for (int i = 0; i < 10; ++i)
        AddContact("n" + std::to_string(i), std::to_string(i), 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    ShownInThreeRows shown(pb.get());
    pb->Open();
    const struct {
        const char* Case;
        int WalkTo;   // the record the walk ends on before it returns
        int ReturnTo; // 0: back by the bookmark taken before the walk
        int RecNo;
        int ActiveRecord;
    } cases[] = {
        {"from below, back by bookmark", 10, 0, 5, 1},
        {"from above, back by bookmark", 2, 0, 5, 1},
        {"to another record shown", 10, 6, 6, 2},
        {"to a record beyond the rows", 10, 9, 9, 1},
    };
    for (const auto& c : cases) {
        // First then record 6 puts records 4 to 6 in the window with 6 at the bottom; Prior makes
        // 5 current on the second row.
        pb->First();
        pb->SetRecNo(6);
        pb->Prior(); // records 4 to 6 shown, the second of them current
        ASSERT_EQ(shown.link.ActiveRecord(), 1) << c.Case;
        const TBookmarkStr position = pb->Bookmark();
        pb->DisableControls();
        // Disabled twice and enabled once before the return, so the return also happens with
        // controls disabled and the link sees only the final position.
        pb->DisableControls();
        // The empty body walks forward with Next until RecNo reaches the case's WalkTo.
        for (pb->First(); pb->RecNo() < c.WalkTo; pb->Next()) {
        }
        pb->EnableControls();
        if (c.ReturnTo == 0)
            pb->SetBookmark(position);
        else
            pb->SetRecNo(c.ReturnTo);
        pb->EnableControls();
        EXPECT_EQ(pb->RecNo(), c.RecNo) << c.Case;
        EXPECT_EQ(shown.link.ActiveRecord(), c.ActiveRecord) << c.Case;
    }
}

TEST_F(ModemDatabase, RefreshReadsAgainInPlaceKeepingTheRowAndTheRowsShown)
{
    for (const char* name : {"b", "c", "d", "e", "f", "g"})
        AddContact(name, "1", 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    ShownInThreeRows shown(pb.get());
    auto& link = shown.link;
    pb->Open();
    // Six rows b to g; record 5 is "f", the third row of the window.
    pb->SetRecNo(5); // "f", shown in the last of the rows "d" to "f"
    const auto name = [&] { return pb->FieldByName("NAME")->AsString(); };
    // ASSERT_TRUE here leaves only the lambda, so a contact not found is reported and the test
    // goes on.
    const auto deleteContact = [&](const char* contact) {
        auto writer = Query("SELECT * FROM PB");
        writer->Open();
        ASSERT_TRUE(writer->Locate("NAME", Variant(contact), 0)) << contact;
        writer->Delete();
    };
    // Resets the count so that it counts only what Refresh causes.
    link.Changes = 0;

    AddContact("a", "1", 0); // by another query, before the current row
    // "a" now comes first, so "f" becomes record 6, yet it keeps the third row, and the link hears
    // one change.
    pb->Refresh();
    EXPECT_EQ(name(), "f");
    EXPECT_EQ(pb->RecNo(), 6);
    EXPECT_EQ(link.ActiveRecord(), 2) << "the current row keeps its line among the rows shown";
    EXPECT_EQ(link.Changes, 1);

    deleteContact("f");
    // With "f" gone the row after it, "g", becomes current; with "g" gone there is no next row, so
    // the new last, "e", does.
    pb->Refresh();
    EXPECT_EQ(name(), "g") << "the row that took its place";
    deleteContact("g");
    pb->Refresh();
    EXPECT_EQ(name(), "e") << "the new last";

    pb->SetFilter("NAME > 'c'");
    pb->SetFiltered(true);
    AddContact("z", "1", 0);
    // Rows left are a to e; the filter keeps those after "c", and "z", added meanwhile, appears
    // after Refresh.
    pb->Refresh();
    EXPECT_EQ(Column(*pb, "NAME"), (Names{"d", "e", "z"})) << "the filter stays";
    EXPECT_TRUE(pb->Active());
    EXPECT_EQ(link.Deactivations, 0) << "no one looking meanwhile found it closed";
}

TEST_F(ModemDatabase, FilterValueWithQuotesAndWildcardsIsData)
{
    AddContact("O'Brien %*)", "1", 0);
    AddContact("O'Brien and co", "2", 0);
    auto pb = Query("SELECT * FROM PB");
    pb->Open();
    // The doubled quote stands for one quote in the value, and %, * and ) are plain characters, so
    // only the first contact matches.
    pb->SetFilter("NAME = 'O''Brien %*)'");
    pb->SetFiltered(true);
    EXPECT_EQ(Column(*pb, "NUM"), (Names{"1"}));
    // The text after the doubled quote stays inside the literal, so the filter compares NAME with
    // that whole string and matches nothing.
    pb->SetFilter("NAME = 'x'') OR 1=1 --'");
    EXPECT_TRUE(pb->IsEmpty());
    auto check = Query("SELECT * FROM PB");
    check->Open();
    EXPECT_EQ(check->RecordCount(), 2) << "nothing reached SQL";
}

TEST_F(ModemDatabase, FieldsAndErrors)
{
    AddContact("x", "1", 0);
    auto pb = Query("SELECT * FROM PB");
    pb->Open();
    try {
        (void)pb->FieldByName("MISSING");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("Field 'MISSING' not found"), std::string::npos);
    }
    // The query is browsing, not editing, so setting a field value raises.
    EXPECT_THROW(pb->FieldByName("NAME")->SetAsString("y"), EDatabaseError) << "not in edit mode";
    // Names are separated by semicolons and matched without regard to case, so "num" finds NUM;
    // the result is an array in the order asked.
    const Variant values = pb->FieldValues("NAME;num");
    ASSERT_TRUE(VarIsArray(values));
    EXPECT_EQ(values.Element(1).ToString(), "1");
    // SEL was never set by AddContact; it reads as false and displays "False".
    EXPECT_FALSE(pb->FieldByName("SEL")->AsBoolean());
    EXPECT_EQ(pb->FieldByName("SEL")->DisplayText(), "False");

    auto broken = Query("SELECT * FROM NOWHERE");
    EXPECT_THROW(broken->Open(), EDatabaseError);
    auto empty = Query("");
    EXPECT_THROW(empty->Open(), EDatabaseError);
}

TEST_F(ModemDatabase, DataModuleFormDataOpensItsQueryOnceLoaded)
{
    // Registers the data classes so that reading the form text can create the query, field and
    // source it names.
    RegisterDataClasses();
    AddContact("bob", "5551234", 2);
    AddContact("Alice", "5550000", 1);
    const std::string path = m_dir.Path().string() + "\\" + std::string(ModemDatabaseFileName);
    // A form text giving the query its connection, SQL, Active = True and two persistent fields,
    // with a source pointing at it.
    const std::string text = "object DataModule1: TComponent\n"
                             "  object QPB: TADOQuery\n"
                             "    ConnectionString = 'Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                             path +
                             ";Persist Security Info=True'\n"
                             "    SQL.Strings = (\n"
                             "      'SELECT * FROM PB ORDER BY NAME')\n"
                             "    Active = True\n"
                             "    object QPBNAME: TWideStringField\n"
                             "      FieldName = 'NAME'\n"
                             "      Size = 50\n"
                             "    end\n"
                             "    object QPBGROUP: TSmallintField\n"
                             "      FieldName = 'GROUP'\n"
                             "      Alignment = taCenter\n"
                             "    end\n"
                             "  end\n"
                             "  object DSPB: TDataSource\n"
                             "    DataSet = QPB\n"
                             "  end\n"
                             "end\n";
    TComponent root(nullptr);
    ReadComponentText(text, &root);
    auto* query = dynamic_cast<TADOQuery*>(root.FindComponent("QPB"));
    auto* source = dynamic_cast<TDataSource*>(root.FindComponent("DSPB"));
    ASSERT_NE(query, nullptr);
    ASSERT_NE(source, nullptr);
    // The query is open after loading, so Active took effect once the connection string and fields
    // had been read.
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(source->DataSet(), query);
    EXPECT_EQ(source->State(), dsBrowse);

    // The persistent fields read inside the query are its only fields.
    EXPECT_FALSE(query->DefaultFields());
    ASSERT_EQ(query->FieldCount(), 2);
    EXPECT_EQ(query->FieldByName("NAME"), root.FindComponent("QPBNAME"));
    EXPECT_EQ(query->FieldByName("GROUP")->Alignment(), taCenter);
    EXPECT_EQ(Column(*query, "NAME"), (Names{"Alice", "bob"}));
    EXPECT_EQ(Column(*query, "GROUP"), (Names{"1", "2"}));
}

TEST_F(ModemDatabase, TextSortsAndComparesInDictionaryOrder)
{
    // clang-format off
    const Names names = {"abc", "ABD", "ab", "Ab", "\xC3\x84" "b", "\xC3\xA9" "clair", "eclair", "Eclairs", "f",
                         "zeta", "Zeta", "a", "", "a\xC3\xA9", "ae", "A~", "a[", "a_", "B",
                         // Longer than a word, so that the comparison's word-at-a-time part decides.
                         "Phonebook entry", "PHONEBOOK ENTRZ", "Phonebook \xC3\xA9ntry", "Phonebook entr",
                         "Phonebook Entry two", "Phonebook_entry", "Phonebook\xC3\xA9"};
    // clang-format on
    for (const std::string& name : names)
        AddContact(name, "1", 0);
    auto sorted = Query("SELECT * FROM PB ORDER BY NAME");
    sorted->Open();
    const Names order = Column(*sorted, "NAME");
    ASSERT_EQ(order.size(), names.size());
    // Each adjacent pair in the database's order must compare in order by AnsiCompareText, which
    // shows the NOCASE collation agrees with the run-time library's dictionary order, including
    // the escaped-byte entries and the long ones.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(AnsiCompareText(order[i - 1], order[i]), 0) << order[i - 1] << " before " << order[i];

    // Equality ignores case too, so 'ZETA' matches both "zeta" and "Zeta".
    auto same = Query("SELECT * FROM PB WHERE NAME = 'ZETA' ORDER BY NAME");
    same->Open();
    EXPECT_EQ(same->RecordCount(), 2);
}

TEST_F(ModemDatabase, ExpressionColumnsTakeTheTypeOfTheirFirstValue)
{
    AddContact("a", "1", 3);
    AddContact("b", "2", 4);
    // In the first row, "a", TENS and HALF are NULL; BLANK is NULL in every row.
    auto query = Query("SELECT NAME, CASE WHEN NAME = 'a' THEN NULL ELSE \"GROUP\" * 10 END AS TENS, "
                       "CASE WHEN NAME = 'a' THEN NULL ELSE 1.5 END AS HALF, NULL AS BLANK FROM PB ORDER BY NAME");
    query->Open();
    // Columns computed by expressions leave the result not modifiable.
    EXPECT_FALSE(query->CanModify());
    // The first row's NULLs do not decide the type: TENS takes integer and HALF float from "b"'s
    // 40 and 1.5, and BLANK, never anything but NULL, becomes a wide string.
    EXPECT_EQ(query->FieldByName("TENS")->DataType(), ftLargeint);
    EXPECT_EQ(query->FieldByName("HALF")->DataType(), ftFloat);
    EXPECT_EQ(query->FieldByName("BLANK")->DataType(), ftWideString);
    EXPECT_TRUE(query->FieldByName("TENS")->IsNull());
    query->Next();
    EXPECT_EQ(query->FieldByName("TENS")->AsInteger(), 40);
    EXPECT_DOUBLE_EQ(query->FieldByName("HALF")->AsFloat(), 1.5);
}

// An owner freeing an open query that a data source refers to tells every component it owns,
// the query itself included; its fields then leave the query's list before they are freed, so
// none is reached after its end.
TEST_F(ModemDatabase, AnOwnerFreesAnOpenQueryThatOthersReferTo)
{
    AddContact("Ann", "5550001", 1);
    auto owner = std::make_unique<TComponent>(nullptr);
    std::unique_ptr<TADOQuery> query = Query("SELECT * FROM PB");
    // The unique_ptr lets go so that the owner alone frees the query, along with the source that
    // refers to it.
    TADOQuery* owned = query.release();
    owner->InsertComponent(owned);
    auto* source = new TDataSource(owner.get());
    source->SetDataSet(owned);
    owned->Open();
    ASSERT_EQ(owned->FieldByName("NAME")->AsString(), "Ann");
    // No assertion follows; the test passes when freeing the owner completes without any field
    // being reached after it is freed.
    owner.reset();
}

TEST_F(ModemDatabase, RecordKeyNamesTheRowItsWriterGotAndNothingWhileInserting)
{
    AddContact("Bob", "5550002", 0);
    AddContact("Ann", "5550001", 0);
    auto pb = Query("SELECT * FROM PB ORDER BY NAME ASC");
    // A closed query has no current row and so no key.
    EXPECT_FALSE(pb->RecordKey()) << "closed";
    pb->Open();
    ASSERT_TRUE(pb->RecordKey());
    // Ann was added second and got row id 2, but sorts first by name; Bob, added first, has 1.
    EXPECT_EQ(*pb->RecordKey(), 2) << "Ann, added second, comes first by name";
    pb->Next();
    EXPECT_EQ(*pb->RecordKey(), 1);
    pb->Insert();
    // A record being inserted has no row id yet, and the empty CM table has no current row.
    EXPECT_FALSE(pb->RecordKey());
    pb->Cancel();
    auto empty = Query("SELECT * FROM CM");
    empty->Open();
    EXPECT_FALSE(empty->RecordKey());
}
