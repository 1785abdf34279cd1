#include "ToolsFixture.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/DBGridGxUnit.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "libs/grid/core/tests/UnnumberedQuery.h"
#include "libs/grid/tools/DBGridGxFilterEditor.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/winapi/controls/Edit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t BlueRgb = 0x0000FFu;

// People with a kind shown as "Yes"/"No" through a pick list over the keys 1/0, one name with a
// quote and a comma, and one without a name; a data grid with the manager's look shows NAME, KIND
// and NUM with a filter row, whose cells the combo box of this library edits.
class FilterRowFixture : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        RegisterInplaceFilterEditor();
        Exec("CREATE TABLE P (ID INTEGER PRIMARY KEY, NUM INTEGER, NAME TEXT(20), KIND INTEGER)");
        Exec("INSERT INTO P VALUES (1, 1, 'Ann', 1), (2, 2, 'Bob', 0), (3, 3, 'O''Brien, Pat', 1), "
             "(4, 4, 'Bobby', 0), (5, 5, NULL, 1)");
        m_query = Query("SELECT NUM, NAME, KIND FROM P ORDER BY ID");
        m_query->Open();
        m_source = std::make_unique<TDataSource>(nullptr);
        m_source->SetDataSet(m_query.get());
        m_db = new TDBGridGx(m_form.get());
        m_db->SetParent(m_form.get());
        m_db->SetBorderStyle(bsNoneGx);
        m_db->SetBounds(0, 0, 400, 300);
        m_db->SetOptions(
            {dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit});
        for (const char* name : {"NAME", "KIND", "NUM"}) {
            TColumnGx* column = m_db->Columns().Add();
            column->SetFieldName(name);
            column->SetWidth(110);
        }
        Column(1).PickList()->SetText("Yes\nNo");
        Column(1).KeyList()->SetText("1\n0");
        m_db->STFilter()->SetVisible(true);
        m_db->SetDataSource(m_source.get());
        m_form->SetActiveControl(m_db);
        Pump();
    }

    void TearDown() override
    {
        ToolsFixture::TearDown();
        m_source.reset();
        m_query.reset();
        SetInplaceFilterEditorMaker(nullptr);
    }

    template <class TQuery = TADOQuery>
    [[nodiscard]] std::unique_ptr<TADOQuery> Query(const std::string& sql) const
    {
        auto query = std::make_unique<TQuery>(nullptr);
        query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "grid.db").string());
        query->SQL()->SetText(sql);
        return query;
    }
    void Exec(const std::string& sql) { (void)Query(sql)->ExecSQL(); }

    [[nodiscard]] int FilterRow() const { return m_db->TitleOffset() - 1; }
    [[nodiscard]] TColumnGx& Column(int dataCol) const { return *m_db->Columns().ColumnAt(dataCol); }
    [[nodiscard]] POINT CellCentre(int col, int row) const
    {
        const TRect rect = m_db->CellRect(col, row);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    [[nodiscard]] TInplaceFilterEditGx* Editor() const
    {
        return dynamic_cast<TInplaceFilterEditGx*>(m_db->FilterRow().Editor());
    }
    [[nodiscard]] int VisibleRows() const { return m_db->RowCount() - m_db->TitleOffset(); }
    void Click(POINT client) { ToolsFixture::Click(*m_db, client); }
    [[nodiscard]] std::uint32_t Shown(POINT client) { return ToolsFixture::Shown(*m_db, client); }
    [[nodiscard]] bool AnyPixel(const TRect& rect, std::uint32_t rgb)
    {
        for (int x = rect.left + 1; x < rect.right - 1; ++x)
            for (int y = rect.top + 1; y < rect.bottom - 1; ++y)
                if (Shown({x, y}) == rgb)
                    return true;
        return false;
    }

    // The numbers of the records the query shows now.
    [[nodiscard]] std::set<int> ShownIds() const
    {
        std::set<int> ids;
        const TBookmarkStr position = m_query->Bookmark();
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            ids.insert(m_query->FieldByName("NUM")->AsInteger());
        if (!position.empty())
            m_query->SetBookmark(position);
        return ids;
    }

    void TypeIntoFilterCell(int dataCol, const std::string& text)
    {
        Click(CellCentre(dataCol + 1, FilterRow()));
        ASSERT_TRUE(m_db->FilterRow().Active());
        Type(text);
        Key(VK_RETURN);
    }

    // Opens the list of the edited cell, walks to the item with the text and presses Enter;
    // returns what the list held.
    std::vector<std::string> ChooseFromList(const std::string& item)
    {
        TInplaceFilterEditGx* editor = Editor();
        Key(VK_DOWN, ModAlt);
        EXPECT_TRUE(editor->DroppedDown());
        std::vector<std::string> items;
        for (int i = 0; i < editor->Items()->Count(); ++i)
            items.push_back(editor->Items()->Strings(i));
        const auto found = std::find(items.begin(), items.end(), item);
        EXPECT_NE(found, items.end()) << item;
        // The list opens on the item the text names, if any.
        const auto target = static_cast<int>(found - items.begin());
        for (int at = editor->PopupList()->ItemIndex(); at != target && found != items.end();
             at += at < target ? 1 : -1)
            Key(at < target ? VK_DOWN : VK_UP);
        Key(VK_RETURN);
        return items;
    }

    TempDir m_dir;
    std::unique_ptr<TADOQuery> m_query;
    std::unique_ptr<TDataSource> m_source;
    TDBGridGx* m_db = nullptr;
};

TEST_F(FilterRowFixture, TypedConditionsFilterTheRecords)
{
    struct Case {
        int DataCol;
        const char* Text;
        std::set<int> Ids;
    };
    const Case cases[] = {
        {0, "Bob", {2, 4}}, // a bare text: names containing it, any case
        {0, "=bob", {2}},   // equality ignores case too
        {0, "=Null", {5}},
        {0, "<>Null", {1, 2, 3, 4}},
        {2, ">= 3 AND < 5", {3, 4}},
        {2, "In (1,5)", {1, 5}},
        {2, "!In (1,5)", {2, 3, 4}},
        {1, "Yes", {1, 3, 5}}, // the shown pick text filters on its key
        {1, "No", {2, 4}},
    };
    for (const Case& c : cases) {
        TypeIntoFilterCell(c.DataCol, c.Text);
        EXPECT_EQ(ShownIds(), c.Ids) << c.Text;
        EXPECT_EQ(VisibleRows(), static_cast<int>(c.Ids.size())) << c.Text;
        m_db->ClearColumnFilters();
        m_db->ApplyFilter();
        EXPECT_EQ(ShownIds().size(), 5u) << c.Text;
    }
    EXPECT_EQ(Column(1).STFilter()->ParseExpression("Yes"), "~ '1'");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FilterRowFixture, TypedTextShowsBlueInTheLightenedCellOnceTheEditorCloses)
{
    const TRect cell = m_db->CellRect(1, FilterRow());
    const COLORREF face = ColorToRGB(m_db->FixedColor());
    const auto lighter = [](unsigned channel) { return std::min(255u, channel + channel / 8); };
    const std::uint32_t background = (lighter(GetRValue(face)) << 16) | (lighter(GetGValue(face)) << 8) |
                                     lighter(GetBValue(face));
    EXPECT_EQ(Shown({cell.left + 3, cell.top + 2}), background);
    EXPECT_FALSE(AnyPixel(cell, BlueRgb));

    TypeIntoFilterCell(0, "Bob");
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_db->FilterRow().Active());
    EXPECT_FALSE(Editor()->Visible());
    EXPECT_EQ(Column(0).STFilter()->ExpressionStr(), "Bob");
    EXPECT_TRUE(AnyPixel(TRect{cell.left, cell.top, cell.left + 40, cell.bottom}, BlueRgb));
    EXPECT_EQ(ShownIds(), (std::set<int>{2, 4})) << "closing keeps the filter";
}

// The list holds the special items and then each value once; a value with a quote and a comma
// filters on exactly itself, and its text round-trips with the quote doubled.
TEST_F(FilterRowFixture, ChosenValueFiltersOnExactlyThatValue)
{
    Click(CellCentre(1, FilterRow()));
    const std::vector<std::string> expected{"(Empty)", "(Not empty)", "(All)", "(Clear filter)",
                                            "Ann",     "Bob",         "Bobby", "O'Brien, Pat"};
    EXPECT_EQ(ChooseFromList("O'Brien, Pat"), expected);
    TInplaceFilterEditGx* editor = Editor();
    EXPECT_EQ(ShownIds(), (std::set<int>{3}));
    EXPECT_EQ(editor->Text(), "O'Brien, Pat");
    EXPECT_EQ(Column(0).STFilter()->ExpressionAsString(), "= 'O''Brien, Pat'");
    // Enter again keeps the chosen condition rather than reading the text as a list.
    Key(VK_RETURN);
    EXPECT_EQ(ShownIds(), (std::set<int>{3}));

    // A pick-list column lists the pick texts of all the records, not only those shown, and
    // filters on the key.
    Click(CellCentre(2, FilterRow()));
    EXPECT_EQ(ChooseFromList("Yes"),
              (std::vector<std::string>{"(Empty)", "(Not empty)", "(All)", "(Clear filter)", "No", "Yes"}));
    EXPECT_EQ(Column(1).STFilter()->ExpressionAsString(), "= '1'");
    EXPECT_EQ(ShownIds(), (std::set<int>{3}));
    (void)ChooseFromList("(Clear filter)");
    EXPECT_EQ(ShownIds().size(), 5u);
    EXPECT_FALSE(Column(0).STFilter()->HasCondition());
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(FilterRowFixture, SpecialItemsWriteTheirConditionAndApply)
{
    Click(CellCentre(1, FilterRow()));
    ChooseFromList("(Empty)");
    EXPECT_EQ(Editor()->Text(), "=Null");
    EXPECT_EQ(ShownIds(), (std::set<int>{5}));
    ChooseFromList("(Not empty)");
    EXPECT_EQ(ShownIds(), (std::set<int>{1, 2, 3, 4}));
    ChooseFromList("(All)");
    EXPECT_EQ(ShownIds().size(), 5u);
    EXPECT_FALSE(Column(0).STFilter()->HasCondition());

    // Stepped to in the closed box, an item is chosen by Enter as one taken from the list.
    Key(VK_DOWN, ModAlt);
    Key(VK_ESCAPE);
    Key(VK_DOWN);
    ASSERT_EQ(Editor()->Text(), "(Empty)");
    Key(VK_RETURN);
    EXPECT_EQ(Editor()->Text(), "=Null");
    EXPECT_EQ(ShownIds(), (std::set<int>{5}));
}

TEST_F(FilterRowFixture, SortItemsLeaveOnlyTheChosenColumnMarked)
{
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghAutoSortMarking, dghMultiSortMarking});
    for (int i = 0; i < 3; ++i)
        Column(i).Title()->SetTitleButton(true);
    Column(0).Title()->SetSortMarker(smDownGx);
    Column(2).Title()->SetSortMarker(smUpGx);
    Click(CellCentre(2, FilterRow()));
    ChooseFromList("(Order by descending)");
    EXPECT_EQ(Column(0).Title()->SortMarker(), smNoneGx);
    EXPECT_EQ(Column(1).Title()->SortMarker(), smUpGx);
    EXPECT_EQ(Column(2).Title()->SortMarker(), smNoneGx);
    EXPECT_EQ(m_db->SortMarkedColumns(), std::vector<TColumnGx*>{&Column(1)});
}

// The "-" between the special items and the orders is drawn as a line across its item, not as a
// dash.
TEST_F(FilterRowFixture, TheDashBetweenTheItemsIsALine)
{
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghAutoSortMarking});
    Column(0).Title()->SetTitleButton(true);
    Click(CellCentre(1, FilterRow()));
    Key(VK_DOWN, ModAlt);
    TInplaceFilterEditGx* editor = Editor();
    ASSERT_TRUE(editor->DroppedDown());
    ASSERT_EQ(editor->Items()->Strings(4), "-");
    TPopupListboxGx& list = *editor->PopupList();
    const TRect item = list.ItemRect(4);
    const int middle = (item.top + item.bottom) / 2;
    int line = 0;
    int ink = 0;
    for (int x = item.left + 3; x < item.right - 3; ++x) {
        line += ToolsFixture::Shown(list, {x, middle}) == SysRgb(COLOR_BTNSHADOW) ? 1 : 0;
        for (int y = item.top; y < item.bottom; ++y)
            ink += ToolsFixture::Shown(list, {x, y}) == SysRgb(COLOR_WINDOWTEXT) ? 1 : 0;
    }
    EXPECT_GT(line, (item.right - item.left) / 2);
    EXPECT_EQ(ink, 0);
}

TEST_F(FilterRowFixture, UpFromTheFirstRecordEntersTheRowUnlessTheColumnHasNoCell)
{
    m_db->SetOptions(m_db->Options() - TDBGridOptions{dgRowSelect});
    Pump();
    Key(VK_UP);
    EXPECT_TRUE(m_db->FilterRow().Active());
    EXPECT_EQ(m_db->FilterRow().EditedColumn(), 0);
    EXPECT_TRUE(Editor()->Focused());
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_db->FilterRow().Active());

    Column(0).STFilter()->SetVisible(false);
    Pump();
    Key(VK_UP);
    EXPECT_FALSE(m_db->FilterRow().Active());
    Click(CellCentre(1, FilterRow()));
    EXPECT_FALSE(m_db->FilterRow().Active());
}

// The program's own record filter keeps working beside the row's, and is all that is left once
// the row's conditions are cleared.
// A list source shows titles and keeps keys: a typed or chosen title filters on its key, a title
// no list record shows on no key at all.
TEST_F(FilterRowFixture, AListSourceTurnsShownTitlesIntoKeys)
{
    Exec("CREATE TABLE KINDS (K INTEGER, TITLE TEXT(20))");
    Exec("INSERT INTO KINDS VALUES (1, 'Friend'), (0, 'Work')");
    std::unique_ptr<TADOQuery> kinds = Query("SELECT K, TITLE FROM KINDS");
    kinds->Open();
    TDataSource kindSource(nullptr);
    kindSource.SetDataSet(kinds.get());
    TSTColumnFilterGx& filter = *Column(1).STFilter();
    filter.SetListSource(&kindSource);
    filter.SetKeyField("K");
    filter.SetListField("TITLE");

    TypeIntoFilterCell(1, "Friend");
    EXPECT_EQ(ShownIds(), (std::set<int>{1, 3, 5}));
    EXPECT_EQ(filter.ExpressionAsString(), "Friend");
    EXPECT_EQ(ChooseFromList("Work"),
              (std::vector<std::string>{"(Empty)", "(Not empty)", "(All)", "(Clear filter)", "Friend", "Work"}));
    EXPECT_EQ(ShownIds(), (std::set<int>{2, 4}));
    TypeIntoFilterCell(1, "Nobody");
    EXPECT_EQ(ShownIds(), std::set<int>{});
    // The list still opens over a grid that shows nothing.
    EXPECT_EQ(ChooseFromList("Friend").size(), 6u);
    EXPECT_EQ(ShownIds(), (std::set<int>{1, 3, 5}));
    EXPECT_EQ(kinds->RecNo(), 1) << "reading the list leaves its cursor";
    m_db->ClearColumnFilters();
    m_db->ApplyFilter();
    filter.SetListSource(nullptr);
}

// The list opens 17 rows by 100 pixels unless the column's filter asks otherwise, never narrower
// than its cell; the size the user leaves it at goes back to the filter.
TEST_F(FilterRowFixture, TheListTakesItsSizeFromTheFilterAndGivesItBack)
{
    Column(0).SetWidth(60);
    TSTColumnFilterGx& filter = *Column(0).STFilter();
    struct Case {
        int Rows, Width;
        int ListRows, ListWidth;
    };
    for (const Case& c : {Case{0, 0, 17, 100}, Case{5, 220, 5, 220}, Case{3, 20, 3, 20}}) {
        filter.SetDropDownListRows(c.Rows);
        filter.SetDropDownListWidth(c.Width);
        Click(CellCentre(1, FilterRow()));
        TInplaceFilterEditGx* editor = Editor();
        EXPECT_EQ(std::pair(editor->DropDownBox().Rows, editor->DropDownBox().Width),
                  std::pair(c.ListRows, c.ListWidth));
        Key(VK_DOWN, ModAlt);
        ASSERT_TRUE(editor->DroppedDown());
        EXPECT_EQ(editor->PopupList()->Width(), std::max(c.ListWidth, editor->Width())) << c.Width;
        EXPECT_EQ(editor->PopupList()->VisibleRows(), std::min(c.ListRows, editor->Items()->Count())) << c.Rows;
        // As the user's grip leaves it.
        editor->PopupList()->FitRowCount(9);
        editor->PopupList()->SetWidth(150);
        editor->PopupList()->SetGripResized(true);
        Key(VK_ESCAPE);
        EXPECT_EQ(std::pair(filter.DropDownListRows(), filter.DropDownListWidth()), std::pair(9, 150));
        Key(VK_ESCAPE);
    }
}

TEST_F(FilterRowFixture, TypingAtTheGridWhileTheRowIsActiveGoesToTheEditor)
{
    Click(CellCentre(1, FilterRow()));
    Type("Ann");
    m_db->SetFocus();
    Pump();
    Type("B");
    EXPECT_TRUE(Editor()->Focused());
    EXPECT_EQ(Editor()->Text(), "B");
}

// Once closed, the row has no say over the cell editor: relayouts and clearing leave it shown.
TEST_F(FilterRowFixture, AClosedRowLeavesTheCellEditorAlone)
{
    Click(CellCentre(1, FilterRow()));
    Key(VK_ESCAPE);
    m_db->SetOptions(m_db->Options() - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgEditing});
    Click(CellCentre(1, FilterRow() + 1));
    m_db->ShowEditor();
    Pump();
    ASSERT_TRUE(m_db->EditorMode());
    Column(2).SetWidth(90);
    m_db->ClearColumnFilters();
    Pump();
    EXPECT_TRUE(m_db->EditorMode());
}

TEST_F(FilterRowFixture, TheDataSetsOwnRecordFilterStays)
{
    m_query->SetOnFilterRecord(TFilterRecordEvent::FromFunction(
        [](TDataSet* dataSet, bool& accept) { accept = dataSet->FieldByName("NUM")->AsInteger() != 2; }));
    m_query->SetFiltered(true);
    TypeIntoFilterCell(0, "Bob");
    EXPECT_EQ(ShownIds(), (std::set<int>{4}));
    m_db->ClearColumnFilters();
    m_db->ApplyFilter();
    EXPECT_EQ(ShownIds(), (std::set<int>{1, 3, 4, 5}));
    EXPECT_TRUE(m_query->Filtered());
}

TEST_F(FilterRowFixture, AFailedApplyStillPlacesTheEditorAndGoesOn)
{
    m_db->SetOnApplyFilter(TNotifyEvent::FromFunction([](TObject*) { throw std::runtime_error("refused"); }));
    Click(CellCentre(1, FilterRow()));
    Type("Bob");
    Editor()->SetVisible(false);
    EXPECT_THROW(m_db->ApplyFilter(), std::runtime_error);
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_EQ(ShownIds().size(), 5u);
}

TEST_F(FilterRowFixture, AMalformedTextReportsOnceAndKeepsTheCondition)
{
    TypeIntoFilterCell(2, "> 3");
    TypeIntoFilterCell(2, "'abc");
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(Column(2).STFilter()->ExpressionAsString(), "> 3");
    EXPECT_EQ(ShownIds(), (std::set<int>{4, 5}));
    m_errors.clear();
}

// The grid gets the focus back, the wheel turns or another control takes over while a filter cell
// is being edited: the focus goes on to the editor, the wheel steps through its list instead of
// the records, and an open list closes without applying anything.
TEST_F(FilterRowFixture, TheGridHandsFocusWheelAndCancelModeToAnActiveFilterEditor)
{
    Click(CellCentre(1, FilterRow()));
    TInplaceFilterEditGx* editor = Editor();
    m_db->SetFocus();
    Pump();
    EXPECT_TRUE(editor->Focused());

    Key(VK_DOWN, ModAlt);
    ASSERT_TRUE(editor->DroppedDown());
    TButton other(m_form.get());
    (void)m_db->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(&other));
    Pump();
    EXPECT_FALSE(editor->DroppedDown());
    EXPECT_EQ(editor->Text(), "");
    EXPECT_FALSE(Column(0).STFilter()->HasCondition());

    const int recNo = m_query->RecNo();
    (void)m_db->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    Pump();
    EXPECT_GE(editor->ItemIndex(), 0);
    EXPECT_EQ(m_query->RecNo(), recNo);
    Key(VK_ESCAPE);
    (void)m_db->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(m_query->RecNo(), recNo + 1) << "a closed row leaves the wheel to the records";
}

// The list of a filtered column holds every value, not only those left; opening it and closing it
// with Esc leaves the typed condition and the records as they were. A press on the cell's arrow
// opens the list at once, and the editor opens on the column's condition.
TEST_F(FilterRowFixture, TheListOpensOnTheArrowKeepsTheConditionAndListsEveryValue)
{
    TypeIntoFilterCell(2, ">= 3");
    ASSERT_EQ(ShownIds(), (std::set<int>{3, 4, 5}));
    Key(VK_ESCAPE);
    ASSERT_FALSE(m_db->FilterRow().Active());

    const TRect cell = m_db->CellRect(3, FilterRow());
    Click({cell.right - 4, (cell.top + cell.bottom) / 2});
    TInplaceFilterEditGx* editor = Editor();
    ASSERT_TRUE(m_db->FilterRow().Active());
    EXPECT_TRUE(editor->DroppedDown()) << "the first press on the arrow opens the list";
    EXPECT_EQ(editor->Text(), ">= 3");
    std::vector<std::string> values;
    for (int i = 4; i < editor->Items()->Count(); ++i)
        values.push_back(editor->Items()->Strings(i));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    Key(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(editor->DroppedDown());
    EXPECT_EQ(editor->Text(), ">= 3");
    EXPECT_EQ(Column(2).STFilter()->ExpressionStr(), ">= 3");
    EXPECT_EQ(ShownIds(), (std::set<int>{3, 4, 5}));
}

// Over a data set that does not number its records (as the demo's query), fitting a column and
// opening a filter cell's list walk every record and come back: the rows on screen stay.
TEST_F(FilterRowFixture, WalksThroughAnUnnumberedDataSetKeepTheRowsOnScreen)
{
    for (int id = 6; id <= 40; ++id)
        Exec("INSERT INTO P VALUES (" + std::to_string(id) + ", " + std::to_string(id) + ", 'Name', 0)");
    std::unique_ptr<TADOQuery> unnumbered = Query<TUnnumberedQuery>("SELECT NUM, NAME, KIND FROM P ORDER BY ID");
    unnumbered->Open();
    m_source->SetDataSet(unnumbered.get());
    m_query = std::move(unnumbered);
    const struct {
        const char* Case;
        std::function<void()> Walk;
    } cases[] = {
        {"fitting a column", [&] { Column(0).OptimizeWidth(); }},
        {"opening a filter list",
         [&] {
             const TRect cell = m_db->CellRect(3, FilterRow());
             Click({cell.right - 4, (cell.top + cell.bottom) / 2});
             ASSERT_TRUE(Editor() && Editor()->DroppedDown());
         }},
    };
    for (const auto& c : cases) {
        m_query->First();
        (void)m_query->MoveBy(30);
        (void)m_query->MoveBy(-3);
        Pump();
        const int row = m_db->DataLink().ActiveRecord();
        ASSERT_GT(row, 0) << "the current record below the first row";
        c.Walk();
        Pump();
        EXPECT_EQ(m_query->FieldByName("NUM")->AsInteger(), 28) << c.Case;
        EXPECT_EQ(m_db->DataLink().ActiveRecord(), row) << c.Case;
    }
}

// The editor is this library's combo box hosted by the grid, in the filter row's blue font on the
// row's colour, its text area one pixel lower than a plain combo box's of the same size.
TEST_F(FilterRowFixture, TheEditorIsTheComboBoxInTheRowsLookWithItsTextOnePixelLower)
{
    Click(CellCentre(1, FilterRow()));
    TInplaceFilterEditGx* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->HostedMode());
    EXPECT_EQ(editor->Parent(), m_db);
    EXPECT_EQ(editor->Font()->Color(), clBlue);
    EXPECT_EQ(editor->Font()->Name(), m_db->Font()->Name());
    EXPECT_EQ(editor->Font()->Height(), m_db->Font()->Height());

    auto* plain = new TDBComboBoxGx(m_form.get());
    plain->SetParent(m_db);
    plain->Font()->Assign(editor->Font());
    plain->SetBounds(editor->Left(), editor->Top() + 40, editor->Width(), editor->Height());
    RECT filterText{};
    RECT plainText{};
    (void)SendMessageA(editor->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&filterText));
    (void)SendMessageA(plain->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&plainText));
    EXPECT_EQ(filterText.top, plainText.top + 1);
    EXPECT_EQ(std::tuple(filterText.left, filterText.right, filterText.bottom),
              std::tuple(plainText.left, plainText.right, plainText.bottom));
}

// A key value shown by its text: the text goes through the editor's link, so it stays when the
// editor takes the focus again, and applying makes it the column's condition.
TEST_F(FilterRowFixture, SetValueAndTextShowsTheTextThatTheConditionThenTakes)
{
    Click(CellCentre(3, FilterRow()));
    TInplaceFilterEditGx* editor = Editor();
    editor->SetValueAndText(Null(), "> 3");
    EXPECT_EQ(editor->Text(), "> 3");
    EXPECT_EQ(editor->DataLink().UnboundValue().ToString(), "> 3");
    m_db->SetFocus();
    Pump();
    ASSERT_TRUE(editor->Focused());
    EXPECT_EQ(editor->Text(), "> 3");
    Key(VK_RETURN);
    EXPECT_EQ(Column(2).STFilter()->ExpressionStr(), "> 3");
    EXPECT_EQ(ShownIds(), (std::set<int>{4, 5}));
}

// The editor of a flat grid is flat: a thin lit edge inside a ring of the face colour, where a
// 3-D combo box shows its dark inner edge.
TEST_F(FilterRowFixture, TheEditorOfAFlatGridIsFlat)
{
    m_db->SetFlat(true);
    Click(CellCentre(1, FilterRow()));
    TInplaceFilterEditGx* editor = Editor();
    EXPECT_TRUE(editor->Flat());
    auto* raised = new TDBComboBoxGx(m_form.get());
    raised->SetParent(m_db);
    raised->SetBounds(editor->Left(), editor->Top() + 60, editor->Width(), editor->Height());
    Pump();
    EXPECT_EQ(Shown({editor->Left() + 1, editor->Top() + 1}), SysRgb(COLOR_BTNFACE));
    EXPECT_EQ(Shown({raised->Left() + 1, raised->Top() + 1}), SysRgb(COLOR_3DDKSHADOW));
}

// With the grid unit running, a grid without its own OnApplyFilter applies through the centre,
// whose default filters in memory.
class CentreFilterRowFixture : public FilterRowFixture {
protected:
    void SetUp() override
    {
        // The unit's style keeps a hidden window, so the screen comes first.
        (void)SelectHeadlessDisplay();
        m_unit.emplace();
        FilterRowFixture::SetUp();
    }
    void TearDown() override
    {
        FilterRowFixture::TearDown();
        m_unit.reset();
    }

    std::optional<TGridUnitScope> m_unit;
};

TEST_F(CentreFilterRowFixture, AGridWithoutItsOwnHandlerAppliesThroughTheCentre)
{
    ASSERT_EQ(m_db->Center(), GridCenter());
    std::vector<TCustomDBGridGx*> applied;
    GridCenter()->SetOnApplyFilter(
        TDBGridGxCenterGridEvent::FromFunction([&](TCustomDBGridGx* grid) { applied.push_back(grid); }));
    TypeIntoFilterCell(0, "Bob");
    EXPECT_EQ(applied, std::vector<TCustomDBGridGx*>{m_db});
    EXPECT_EQ(ShownIds().size(), 5u) << "the hook took the request";

    m_db->SetOnApplyFilter(TNotifyEvent::FromFunction([](TObject*) {}));
    m_db->ApplyFilter();
    EXPECT_EQ(applied.size(), 1u) << "the grid's own handler comes first";

    m_db->SetOnApplyFilter({});
    GridCenter()->SetOnApplyFilter({});
    m_db->ApplyFilter();
    EXPECT_EQ(ShownIds(), (std::set<int>{2, 4})) << "the centre's default filters in memory";
}

} // namespace
