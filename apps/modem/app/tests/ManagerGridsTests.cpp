/*
 * Tests the manager's lists one at a time: each grid's definition is cut out of the main form's
 * resource text and read into a lone TDBGridGx on a test form, over a query opened on the modem
 * database in a temporary folder. ManagerGridText extracts a grid's text, UseList reads it into
 * the grid, then adds the list's painting and the data source, and Show first opens the query with
 * the list's SQL. The checks compare column titles, fields, widths and read-only flags, then the
 * pixels the headless display shows for row colours, long times and cut-off names. A group filter
 * test and a Ctrl+Delete test on every list close the file.
 */
#include "apps/modem/app/ManagerGrids.h"
#include "apps/modem/store/ModemDatabase.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One grid of the main window's form data, less what ties it to the window: its place and its
// references to the window's data sources and menus.
std::string ManagerGridText(TManagerList list)
{
    // Each list's component name in the form resource.
    const std::map<TManagerList, std::string> names = {
        {TManagerList::PhonebookAll, "DBGAll"}, {TManagerList::PhonebookGroup, "DBGFa"},
        {TManagerList::Inbox, "DBGIB"},         {TManagerList::Outbox, "DBGOB"},
        {TManagerList::SentBox, "DBGSB"},       {TManagerList::Templates, "DBGT"},
        {TManagerList::CallLog, "DBGOUT"},      {TManagerList::MissedCalls, "DBGM"}};
    const TResourceStream form(nullptr, "TMAINFORM", RT_RCDATA);
    const std::string text(reinterpret_cast<const char*>(form.Memory().data()), form.Memory().size());
    // The line start comes from the newline before "object"; e.g. for "    object DBGIB:
    // TDBGridGx" the indent is four spaces, and the grid's block ends at the first line that is
    // exactly four spaces and "end", because nested objects sit deeper.
    const std::size_t object = text.find("object " + names.at(list) + ": TDBGridGx");
    const std::size_t lineStart = text.rfind('\n', object) + 1;
    const std::string indent = text.substr(lineStart, object - lineStart);
    std::istringstream lines(text.substr(lineStart));
    std::string grid;
    for (std::string line; std::getline(lines, line);) {
        if (line == indent + "end")
            break;
        // Lines are stripped of their leading spaces; Align, PopupMenu and DataSource are dropped
        // because they refer to the window's own parts, which this form lacks.
        const std::string trimmed = line.substr(line.find_first_not_of(' '));
        if (!trimmed.starts_with("Align = ") && !trimmed.starts_with("PopupMenu = ") &&
            !trimmed.starts_with("DataSource = "))
            grid += trimmed + "\n";
    }
    // The loop stops before adding the grid's own "end", so it is added here.
    return grid + "end\n";
}

// One list of the main window on a form of its own, over the manager's database in a temporary
// folder; the grid is not focused, so no row is highlighted.
class ManagerGridTest : public ::testing::Test {
protected:
    ManagerGridTest()
    {
        // m_form was already built by its member initialiser, so it can be sized here; the grid
        // takes the form as its owner and is freed with it, which is why m_grid is a plain
        // pointer.
        m_display = &SelectHeadlessDisplay();
        RegisterModemDatabase();
        m_form->SetBounds(10, 10, 440, 320);
        m_grid = new TDBGridGx(m_form.get());
        m_grid->SetParent(m_form.get());
        m_grid->SetBounds(0, 0, 420, 300);
    }

    ~ManagerGridTest() override
    {
        // Member destruction runs in reverse declaration order, so m_source and m_query would go
        // before m_form; freeing the form here removes the grid before the data source and query
        // it reads.
        m_form.reset();
        Application->ProcessMessages();
    }

    void Show(TModemQuery table, TManagerList list)
    {
        // The folder path ends in "/" so the database file is looked for in the temporary folder.
        m_query->SQL()->SetText(std::string(ModemQueryInfo(table).sql));
        OpenModemQuery(*m_query, m_dir.Path().string() + "/");
        m_source->SetDataSet(m_query.get());
        UseList(list);
        m_form->Show();
        Application->ProcessMessages();
    }

    // The grid becomes the main window's grid of `list`, as its form data sets it up, over this
    // test's data source.
    void UseList(TManagerList list)
    {
        (void)ReadComponentText(ManagerGridText(list), m_grid);
        // Reading the text replaces the grid's columns, so the painting is added after it, and the
        // data source last.
        PaintManagerGrid(*m_grid, list);
        m_grid->SetDataSource(m_source.get());
    }

    void AddMessage(const std::string& name, bool unread, int minutesAgo, const std::string& number = "555")
    {
        m_query->Append();
        m_query->FieldByName("NAME")->SetAsString(name);
        m_query->FieldByName("NUM")->SetAsString(number);
        m_query->FieldByName("TEXT")->SetAsString("text");
        // TDateTime counts in days, so minutes are divided by 1440; e.g. 30 minutes is about
        // 0.0208 of a day.
        m_query->FieldByName("DT")->SetAsDateTime(Now() - minutesAgo / 1440.0);
        m_query->FieldByName("R")->SetAsBoolean(unread);
        m_query->Post();
        // The query is reopened so its SQL runs again and the rows come back in the query's own
        // order rather than the order they were added.
        m_query->Close();
        m_query->Open();
        Application->ProcessMessages();
    }

    // A pixel in the grid's client coordinates, as the headless display shows it.
    [[nodiscard]] std::uint32_t Shown(POINT client) const { return ShownPixel(*m_display, m_grid->Handle(), client); }
    [[nodiscard]] static std::uint32_t Rgb(TColor colour) { return RgbOf(ColorToRGB(colour)); }

    TempDir m_dir;
    HeadlessDisplay* m_display = nullptr;
    std::unique_ptr<TForm> m_form = std::make_unique<TForm>(nullptr);
    TDBGridGx* m_grid = nullptr;
    std::unique_ptr<TADOQuery> m_query = std::make_unique<TADOQuery>(nullptr);
    std::unique_ptr<TDataSource> m_source = std::make_unique<TDataSource>(nullptr);
};

// The defaulted == lets whole vectors of columns be compared in one EXPECT_EQ.
struct ColumnFacts {
    std::string title;
    std::string field;
    int width;
    bool readOnly;
    bool operator==(const ColumnFacts&) const = default;
};

std::vector<ColumnFacts> ColumnsOf(TDBGridGx& grid)
{
    std::vector<ColumnFacts> facts;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        TColumnGx* column = grid.Columns().ColumnAt(i);
        facts.push_back({column->Title()->Caption(), column->FieldName(), column->Width(), column->ReadOnly()});
    }
    return facts;
}

TEST_F(ManagerGridTest, TheInboxHasItsColumnsAndColoursItsRowsWithTheirNumbersInTheFirstColumn)
{
    Show(TModemQuery::QIB, TManagerList::Inbox);
    // The first column, "No.", has no field: it is drawn from the record number.
    const std::vector<ColumnFacts> expected = {{"No.", "", 30, true},
                                               {"Unread", "R", 43, true},
                                               {"Name", "NAME", 84, true},
                                               {"Number", "NUM", 86, true},
                                               {"Time", "DT", 128, true}};
    EXPECT_EQ(ColumnsOf(*m_grid), expected);
    EXPECT_EQ(m_grid->Columns().ColumnAt(0)->Field(), nullptr) << "the record number has no field";
    EXPECT_TRUE(m_grid->Options().Contains(dgRowSelect));
    EXPECT_TRUE(m_grid->Options().Contains(dgConfirmDelete));

    AddMessage("read old", false, 30);
    AddMessage("read new", false, 10);
    AddMessage("unread", true, 20);
    AddMessage("read oldest", false, 40);
    ASSERT_EQ(m_query->RecordCount(), 4);
    // The current row is highlighted when the grid has the focus: keep it off the rows looked at.
    m_query->Last();
    Application->ProcessMessages();
    const int top = m_grid->TitleOffset();
    const auto background = [&](int row) {
        const TRect cell = m_grid->CellRect(3, top + row);
        return Shown({cell.right - 4, cell.top + 2});
    };
    // Although it was added third, the unread message shows first, in the menu-highlight colour;
    // the rows below alternate money green and sky blue.
    EXPECT_EQ(background(0), Rgb(clMenuHighlight)) << "unread first, in the menu-highlight colour";
    EXPECT_EQ(background(1), Rgb(clMoneyGreen)) << "record 2";
    EXPECT_EQ(background(2), Rgb(clSkyBlue)) << "record 3";

    // Counts the pixels of a "No." cell that differ from its row's background, i.e. the written
    // record number.
    const auto numberInk = [&](int row) {
        const TRect cell = m_grid->CellRect(1, top + row);
        int ink = 0;
        for (int x = cell.left + 3; x < cell.right - 1; ++x)
            for (int y = cell.top + 2; y < cell.bottom - 1; ++y)
                ink += Shown({x, y}) != background(row) ? 1 : 0;
        return ink;
    };
    EXPECT_GT(numberInk(1), 0) << "the record number is written";
    const TRect unread = m_grid->CellRect(3, top);
    int lightInk = 0;
    int darkInk = 0;
    // Inside the unread row's Name cell, the text must use the highlight text colour and no pixel
    // may be the ordinary window text colour.
    for (int x = unread.left + 2; x < unread.right - 2; ++x) {
        for (int y = unread.top + 2; y < unread.bottom - 2; ++y) {
            lightInk += Shown({x, y}) == Rgb(clHighlightText) ? 1 : 0;
            darkInk += Shown({x, y}) == Rgb(clWindowText) ? 1 : 0;
        }
    }
    EXPECT_GT(lightInk, 0) << "an unread row's text reads on the highlight";
    EXPECT_EQ(darkInk, 0);
}

TEST_F(ManagerGridTest, ThePhonebookTicksAndTheCallLogsDurationAreTheOnlyWritableColumns)
{
    // In the phonebook, only the SEL tick column is writable.
    Show(TModemQuery::QAll, TManagerList::PhonebookGroup);
    const std::vector<ColumnFacts> phonebook = {
        {"No.", "", 34, true}, {" ", "SEL", 25, false}, {"Name", "NAME", 159, true}, {"Number", "NUM", 135, true}};
    EXPECT_EQ(ColumnsOf(*m_grid), phonebook);

    // The query still reads the phonebook, so the call log's DUR column finds no field once the
    // grid has handled its messages.
    UseList(TManagerList::CallLog);
    const std::vector<ColumnFacts> calls = {{"No.", "", 33, true},
                                            {"Name", "NAME", 78, true},
                                            {"Number", "NUM", 80, true},
                                            {"Time", "DT", 128, true},
                                            {"Duration", "DUR", 54, false}};
    EXPECT_EQ(ColumnsOf(*m_grid), calls) << "read again, the columns are replaced";
    Application->ProcessMessages();
    EXPECT_EQ(m_grid->Columns().ColumnAt(4)->Field(), nullptr) << "PB has no DUR: a blank column, no error";
}

// The widest time a list shows (two-digit month, day and hour) fits its Time column whole, the
// "AM" or "PM" included.
TEST_F(ManagerGridTest, EveryTimeColumnHoldsTheWidestTime)
{
    Show(TModemQuery::QIB, TManagerList::Inbox);
    // 28 December at 12:58:58 has a two-digit month, day and hour; the assertion checks that the
    // date format adds " PM". Four pixels are added for the cell's margins.
    const std::string widest = DateTimeToStr(EncodeDate(2026, 12, 28) + EncodeTime(12, 58, 58, 0));
    ASSERT_TRUE(widest.ends_with(" PM")) << widest;
    const int needed = m_grid->Canvas()->TextWidth(widest) + 4; // the cell's margins
    for (const TManagerList list : {TManagerList::Inbox, TManagerList::Outbox, TManagerList::SentBox,
                                    TManagerList::CallLog, TManagerList::MissedCalls}) {
        UseList(list);
        // The Time column is either the last column or, where Duration follows it as in the call
        // log, the second last.
        const TColumnGx* time = m_grid->Columns().ColumnAt(m_grid->Columns().Count() - 1);
        if (time->FieldName() != "DT")
            time = m_grid->Columns().ColumnAt(m_grid->Columns().Count() - 2);
        ASSERT_EQ(time->FieldName(), "DT");
        EXPECT_GE(time->Width(), needed) << static_cast<int>(list);
    }
}

// A name or a number too long for its column ends in "..." rather than in half a character: near
// the cell's right edge only the low dots are inked, nothing as high as the characters.
TEST_F(ManagerGridTest, EveryNameAndNumberColumnEndsALongEntryWithAnEllipsis)
{
    Show(TModemQuery::QIB, TManagerList::Inbox);
    // One inbox row with 40 'W's and 24 eights; UseList leaves the query as it is, so every list
    // draws this same row under its own columns.
    AddMessage(std::string(40, 'W'), false, 10, std::string(24, '8'));
    const int top = m_grid->TitleOffset();
    for (const TManagerList list :
         {TManagerList::Outbox, TManagerList::SentBox, TManagerList::PhonebookAll, TManagerList::PhonebookGroup,
          TManagerList::CallLog, TManagerList::MissedCalls, TManagerList::Inbox}) {
        UseList(list);
        Application->ProcessMessages();
        for (const std::string field : {"NAME", "NUM"}) {
            int column = 0;
            while (m_grid->Columns().ColumnAt(column)->FieldName() != field)
                ++column;
            // CellRect counts one more column than Columns(), hence column + 1.
            const TRect cell = m_grid->CellRect(column + 1, top);
            const std::uint32_t background = Shown({cell.left + 1, cell.top + 1});
            // The rows of the cell's text, inside the row's focus rectangle.
            const auto inkedRows = [&](int left, int right) {
                std::vector<int> rows;
                for (int y = cell.top + 1; y < cell.bottom - 2; ++y)
                    for (int x = left; x < right; ++x)
                        if (Shown({x, y}) != background) {
                            rows.push_back(y);
                            break;
                        }
                return rows;
            };
            const std::vector<int> characters = inkedRows(cell.left + 2, cell.left + 40);
            const std::vector<int> end = inkedRows(cell.right - 2 - m_grid->Canvas()->TextWidth("..."), cell.right - 1);
            const std::string where = field + " of list " + std::to_string(static_cast<int>(list));
            ASSERT_FALSE(characters.empty()) << where;
            ASSERT_FALSE(end.empty()) << where;
            EXPECT_GT(end.front(), characters.front() + (characters.back() - characters.front()) / 2) << where;
        }
    }
    // The last list drawn, the inbox, is saved as a picture.
    const auto picture = std::filesystem::path(MODEM_TEST_PICTURES) / "modem-app-inbox-long-name.png";
    EXPECT_TRUE(m_display->SaveWindowPng(TopLevelId(m_form->Handle()), picture));
}

TEST(PhonebookGroupFilter, EachGroupTabFiltersItsGroupAndAllShowsEveryone)
{
    // Tabs 1 to 3 each filter their group; tabs 0 and 4 and the out-of-range -1 give no filter, so
    // everyone shows.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, ""}, {1, "(GROUP = 1)"}, {2, "(GROUP = 2)"}, {3, "(GROUP = 3)"}, {4, ""}, {-1, ""}};
    for (const auto& [tab, filter] : cases)
        EXPECT_EQ(PhonebookGroupFilter(tab), filter) << tab;
}

// Ctrl+Delete in an SMS box deletes the message chosen once the grid's question is answered with
// OK; the other lists leave their rows to their pages' menus and ask nothing.
TEST_F(ManagerGridTest, OnlyTheSmsBoxesDeleteOnCtrlDeleteAfterTheQuestion)
{
    const struct {
        TModemQuery table;
        TManagerList list;
        bool deletes;
    } lists[] = {{TModemQuery::QIB, TManagerList::Inbox, true},
                 {TModemQuery::QOB, TManagerList::Outbox, true},
                 {TModemQuery::QSB, TManagerList::SentBox, true},
                 {TModemQuery::QTEMP, TManagerList::Templates, false},
                 {TModemQuery::QAll, TManagerList::PhonebookAll, false},
                 {TModemQuery::QAll, TManagerList::PhonebookGroup, false},
                 {TModemQuery::QOUT, TManagerList::CallLog, false},
                 {TModemQuery::QMISS, TManagerList::MissedCalls, false}};
    std::vector<std::string> asked;
    TModalResult answer = mrCancel;
    // Records each question and answers with the current answer; each list is tried with Cancel
    // first, then OK.
    SetMessageDlgHandler([&](const std::string& question, const std::string&, TMsgDlgType, TMsgDlgButtons) {
        asked.push_back(question);
        return answer;
    });
    for (const auto& each : lists) {
        const std::string which =
            std::string(ModemQueryInfo(each.table).name) + " " + std::to_string(static_cast<int>(each.list));
        // Each pass closes the previous list's query before Show replaces its SQL and opens it
        // again.
        m_query->Close();
        Show(each.table, each.list);
        m_query->Append();
        // Lists whose table has no NAME field get the text in TEXT instead.
        m_query->FieldByName(m_query->FindField("NAME") ? "NAME" : "TEXT")->SetAsString("Mary");
        m_query->Post();
        const int rows = m_query->RecordCount();
        // The focus sends the injected Ctrl+Delete to the grid.
        m_grid->SetFocus();
        for (const TModalResult given : {mrCancel, mrOk}) {
            answer = given;
            asked.clear();
            m_display->InjectKeyChord(TopLevelId(m_form->Handle()), VK_DELETE, ModControl);
            Application->ProcessMessages();
            // A row is removed only in the SMS boxes and only when the answer is OK; the other
            // lists neither ask nor delete, whatever the answer.
            const bool deleted = each.deletes && given == mrOk;
            EXPECT_EQ(m_query->RecordCount(), deleted ? rows - 1 : rows) << which;
            EXPECT_EQ(asked, each.deletes ? std::vector<std::string>{"Delete record?"} : std::vector<std::string>{})
                << which;
        }
    }
    SetMessageDlgHandler(nullptr);
}

} // namespace
