// Keys and mouse of the data grid, driven by injected input.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/DBGridGxCenterHooks.h"
#include "libs/grid/core/DBGridGxUnit.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<TGridClipboardActionGx> ClipboardActions;

void RecordClipboardAction(TCustomDBGridGx&, TGridClipboardActionGx action) { ClipboardActions.push_back(action); }

class DBGridInput : public DBGridFixture {
protected:
    // Every question asked is recorded and answered with `answer`.
    void AnswerQuestions(TModalResult answer)
    {
        SetMessageDlgHandler([this, answer](const std::string& text, const std::string&, TMsgDlgType, TMsgDlgButtons) {
            m_asked.push_back(text);
            return answer;
        });
    }

    [[nodiscard]] std::vector<std::string> StoredNames() const
    {
        auto query = Query("SELECT NAME FROM P ORDER BY ID");
        query->Open();
        std::vector<std::string> names;
        for (; !query->Eof(); query->Next())
            names.push_back(query->FieldByName("NAME")->AsString());
        return names;
    }

    // The people in a grid that edits, on the NAME column.
    void ShowEditablePeople(int rows)
    {
        ShowPeople(rows);
        m_db->SetOptions(DefaultDBGridOptions);
        m_db->SetCol(1);
        Pump();
    }

    [[nodiscard]] TField* Field(const char* name) const { return m_query->FieldByName(name); }

    [[nodiscard]] POINT RowCentre(int dataRow) const { return CellCentre(1, m_db->TitleOffset() + dataRow); }

    // A double click on the right edge of the title of grid column `gridCol`.
    void DoubleClickTitleEdge(int gridCol)
    {
        const TRect title = m_db->CellRect(gridCol, 0);
        DoubleClick({title.right, (title.top + title.bottom) / 2});
    }

    std::vector<std::string> m_asked;
    // Timers tick only when a test sends WM_TIMER.
    FakeClock m_clock;
};

} // namespace

TEST_F(DBGridInput, ControlDeleteWithMarkedRowsDeletesTheMarkedRows)
{
    ShowPeople(5);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgMultiSelect});
    // The current record, 3, marked first and unmarked last: it is not among the marked ones.
    for (const int row : {2, 1, 3, 2})
        ClickWith(RowCentre(row), ModControl);
    ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 2);

    AnswerQuestions(mrCancel);
    Key(VK_DELETE, ModControl);
    EXPECT_EQ(StoredNames().size(), 5u) << "cancel keeps the records";
    AnswerQuestions(mrOk);
    Key(VK_DELETE, ModControl);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Name 1", "Name 3", "Name 5"}));
    EXPECT_EQ(m_asked, (std::vector<std::string>{"Delete all selected records?", "Delete all selected records?"}));
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 0);
}

// Dragging a selection below the rows brings in the next record at each tick of the drag timer,
// and the marks follow it; above the rows the records before come in.
TEST_F(DBGridInput, DraggingASelectionPastTheRowsScrollsTheRecordsIn)
{
    ShowPeople(60);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgMultiSelect});
    const int visible = VisibleRows();
    ASSERT_LT(visible, 60);
    Press(RowCentre(1), true);
    MoveHeld({RowCentre(1).x, m_db->ClientHeight() + 30});
    for (int tick = 0; tick < 3; ++tick)
        m_db->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(RecNo(), visible + 3);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), visible + 2) << "from the pressed record to the current one";
    MoveHeld({RowCentre(1).x, -30});
    m_db->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(RecNo(), 3) << "the record before the first on screen";
    Press({RowCentre(1).x, -30}, false);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 2) << "the pressed record and the one now first on screen";
}

TEST_F(DBGridInput, DraggingATitleMovesItsColumnWithItsWidth)
{
    ShowPeople(5);
    m_db->SetOptions(DefaultDBGridOptions);
    const POINT from = CellCentre(1, 0);
    Press(from, true);
    MoveHeld({from.x + 20, from.y});
    MoveHeld(CellCentre(2, 0));
    m_db->Perform(WM_TIMER, 1, 0); // the drag timer's look at the mouse
    Press(CellCentre(2, 0), false);
    ASSERT_EQ(m_db->Columns().Count(), 2);
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->FieldName(), "SEL");
    EXPECT_EQ(m_db->Columns().ColumnAt(1)->FieldName(), "NAME");
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->Width(), 40);
    EXPECT_EQ(m_db->Columns().ColumnAt(1)->Width(), 150);
    EXPECT_EQ(m_db->ColumnWidthAt(1), 40);
    EXPECT_EQ(m_db->ColumnWidthAt(2), 150);
}

// The program frees what the grid shows while it is on screen: the grid lets go of it and paints on.
TEST_F(DBGridInput, FreedFieldsImageListsAndMenusAreDroppedAndTheGridPaintsOn)
{
    Exec("CREATE TABLE P (ID INTEGER PRIMARY KEY, NAME TEXT(20), SEL BOOLEAN)");
    Exec("INSERT INTO P VALUES (1, 'Ann', 1), (2, 'Bob', 0)");
    ShowQuery("SELECT ID, NAME, SEL FROM P ORDER BY ID", [this](TDBGridGx&) {
        m_query->Close();
        for (const auto& [name, type] : {std::pair{"NAME", ftString}, std::pair{"SEL", ftBoolean}}) {
            TField* field = CreateFieldOfType(type, m_query.get());
            field->SetFieldName(name);
            field->SetDataSet(m_query.get());
        }
        m_query->Open();
    });
    ASSERT_EQ(m_db->Columns().Count(), 2);
    auto titleImages = std::make_unique<TCustomImageList>(nullptr, 8, 8);
    auto cellImages = std::make_unique<TCustomImageList>(nullptr, 8, 8);
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    m_db->SetTitleImages(titleImages.get());
    m_db->Columns().ColumnAt(0)->SetImageList(cellImages.get());
    m_db->Columns().ColumnAt(0)->SetPopupMenu(menu.get());
    Pump();

    titleImages.reset();
    cellImages.reset();
    menu.reset();
    m_db->Invalidate();
    Pump();
    EXPECT_EQ(m_db->TitleImages(), nullptr);
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->ImageList(), nullptr);
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->PopupMenu(), nullptr);

    delete m_query->FieldByName("NAME");
    m_db->Invalidate();
    Pump();
    ASSERT_EQ(m_db->Columns().Count(), 1) << "the grid's own column of the freed field goes";
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->FieldName(), "SEL");
}

// Shift+F10 and the Menu key open the grid's popup menu at the grid's top left corner, as a
// right click opens it under the pointer.
TEST_F(DBGridInput, TheKeyboardOpensTheGridsPopupMenuAtItsTopLeftCorner)
{
    ShowPeople(3);
    auto* menu = new TPopupMenu(m_form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption("&Open");
    int clicks = 0;
    item->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
    menu->Items()->Add(item);
    m_db->SetPopupMenu(menu);
    const TPoint corner = m_db->ClientToScreen(TPoint{0, 0});
    const WindowId id = TopLevelId(m_db->Handle());
    for (const unsigned modifiers : {unsigned{ModShift}, 0U}) {
        m_display->InjectKeyChord(id, modifiers ? VK_F10 : VK_APPS, modifiers);
        m_display->InjectKeyPress(id, 'O', "o");
        const int before = clicks;
        Pump();
        EXPECT_EQ(clicks, before + 1) << (modifiers ? "Shift+F10" : "Menu key");
        EXPECT_EQ(menu->PopupComponent(), m_db);
        EXPECT_EQ(menu->PopupPoint().x, corner.x);
        EXPECT_EQ(menu->PopupPoint().y, corner.y);
    }
}

TEST_F(DBGridInput, DownOnTheLastRecordAppendsAndInsertInserts)
{
    ShowEditablePeople(3);
    Key(VK_END, ModControl);
    Key(VK_DOWN);
    EXPECT_EQ(m_query->State(), dsInsert) << "Down on the last record appends";
    Key(VK_UP);
    EXPECT_EQ(m_query->State(), dsBrowse) << "Up leaves the new record nothing was typed into";
    EXPECT_EQ(m_query->RecordCount(), 3);
    EXPECT_EQ(RecNo(), 3);

    m_db->SetReadOnly(true);
    Key(VK_END, ModControl);
    Key(VK_DOWN);
    Key(VK_INSERT);
    EXPECT_EQ(m_query->State(), dsBrowse) << "a read-only grid neither appends nor inserts";

    m_db->SetReadOnly(false);
    Key(VK_HOME, ModControl);
    Key(VK_INSERT);
    EXPECT_EQ(m_query->State(), dsInsert);
}

TEST_F(DBGridInput, ShiftArrowsMarkRowsAndTakeThemBackControlArrowsGoToTheScreensEdges)
{
    ShowPeople(100);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgMultiSelect});
    Key(VK_DOWN, ModShift);
    Key(VK_DOWN, ModShift);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 3);
    Key(VK_UP, ModShift);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 2) << "back toward the start unmarks";
    EXPECT_EQ(RecNo(), 2);

    Key(VK_DOWN, ModControl);
    EXPECT_EQ(RecNo(), VisibleRows()) << "the last record on screen";
    Key(VK_UP);
    Key(VK_UP, ModControl);
    EXPECT_EQ(RecNo(), 1) << "the first record on screen";
}

// A row-select grid keeps its current column on the first: a click tells the column keys act on
// instead. Elsewhere a click makes its column current, and that is the keyed one.
TEST_F(DBGridInput, AClickOnARowSelectGridKeysItsColumnAndLeavesTheCurrentOne)
{
    Exec("CREATE TABLE P (ID INTEGER PRIMARY KEY, NAME TEXT(20))");
    Exec("INSERT INTO P VALUES (1, 'Anna'), (2, 'Bob'), (3, 'Carl')");
    TColumnGx* id = nullptr;
    TColumnGx* name = nullptr;
    ShowQuery("SELECT ID, NAME FROM P ORDER BY ID", [&](TDBGridGx& grid) {
        id = grid.Columns().Add();
        id->SetFieldName("ID");
        name = grid.Columns().Add();
        name->SetFieldName("NAME");
    });
    EXPECT_EQ(m_db->KeyedColumn(), nullptr) << "nothing clicked yet";

    struct Case {
        bool RowSelect;
        int ClickedCol;
        int Current;
        TColumnGx* Keyed;
    };
    for (const Case& c :
         {Case{true, 2, 0, name}, Case{true, 1, 0, id}, Case{false, 2, 1, name}, Case{false, 1, 0, id}}) {
        SCOPED_TRACE(testing::Message() << "row select " << c.RowSelect << ", column " << c.ClickedCol);
        m_db->SetOptions(c.RowSelect ? ManagerOptions : ManagerOptions - TDBGridOptions{dgRowSelect});
        Click(CellCentre(c.ClickedCol, 3));
        EXPECT_EQ(RecNo(), 3);
        EXPECT_EQ(m_db->SelectedIndex(), c.Current);
        EXPECT_EQ(m_db->KeyedColumn(), c.Keyed);
        Click(CellCentre(c.ClickedCol, 1));
    }
}

// A move made for the user outside the grid's keys follows the plain keys' rule: with
// dghClearSelection the rows a click marked are left behind; without it they stay.
TEST_F(DBGridInput, APlainMoveMadeDropsTheMarksAsAPlainKeyDoes)
{
    ShowPeople(5);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgMultiSelect});
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        m_db->SetOptionsGx(clears ? DefaultDBGridGxOptions
                                  : DefaultDBGridGxOptions - TDBGridGxOptions{dghClearSelection});
        // A new row each time: a second click on the same spot would be a double click.
        Click(CellCentre(1, clears ? 2 : 3));
        ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 1);
        m_query->MoveBy(1);
        m_db->PlainMoveMade();
        EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), clears ? 0 : 1);
        m_db->DataSelection().Clear();
    }
}

TEST_F(DBGridInput, ClipboardKeysRunTheEditActionsTheGridTakes)
{
    ShowPeople(5);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgMultiSelect});
    SetGridClipboardHook(&RecordClipboardAction);
    ClipboardActions.clear();
    ClickWith(RowCentre(1), ModControl);
    Key('C', ModControl);
    EXPECT_TRUE(ClipboardActions.empty()) << "without EditActions the keys do nothing";

    m_db->SetEditActions({geaCopyGx, geaCutGx, geaPasteGx});
    // clang-format off
    struct Chord {
        unsigned Key;
        unsigned Modifiers;
        TGridClipboardActionGx Action;
    } const chords[] = {{'C', ModControl, gcaCopyGx},         {VK_INSERT, ModControl, gcaCopyGx},
                        {'X', ModControl, gcaCutGx},          {VK_DELETE, ModShift, gcaCutGx},
                        {'V', ModControl, gcaPasteGx},        {VK_INSERT, ModShift, gcaPasteGx}};
    // clang-format on
    Clipboard()->SetAsText("x");
    for (const Chord& chord : chords) {
        ClipboardActions.clear();
        Key(chord.Key, chord.Modifiers);
        EXPECT_EQ(ClipboardActions, (std::vector<TGridClipboardActionGx>{chord.Action})) << chord.Key;
    }
    SetGridClipboardHook(nullptr);
}

TEST_F(DBGridInput, EnterActsAsTabWithEnterAsTab)
{
    ShowEditablePeople(3);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_db->Col(), 1) << "Enter stays in the cell";
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghEnterAsTab});
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_db->Col(), 2);
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_db->Col(), 1) << "from the row's end to the next record";
    EXPECT_EQ(RecNo(), 2);
    Key(VK_RETURN, ModShift, "\r");
    EXPECT_EQ(m_db->Col(), 2);
    EXPECT_EQ(RecNo(), 1);
}

TEST_F(DBGridInput, EnterAsTabMovesOnTheKeyDownAlone)
{
    ShowEditablePeople(3);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghEnterAsTab});
    // Sent, not posted: no translation adds the character.
    (void)SendMessageA(m_db->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(m_db->Col(), 2);
    EXPECT_EQ(RecNo(), 1);
}

TEST_F(DBGridInput, EnterAsTabInTheEditorKeepsTheTextAndMovesOnce)
{
    ShowEditablePeople(3);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghEnterAsTab});
    Key(VK_F2);
    Type("Zed");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_db->Col(), 2);
    EXPECT_EQ(RecNo(), 1);
    EXPECT_EQ(Field("NAME")->AsString(), "Name 1Zed") << "F2 puts the caret at the end";
}

TEST_F(DBGridInput, ControlQuoteTakesThePreviousRecordsValue)
{
    ShowEditablePeople(3);
    Key(VK_OEM_7, ModControl);
    EXPECT_EQ(m_query->State(), dsBrowse) << "nothing before the first record";
    Key(VK_DOWN);
    Key(VK_OEM_7, ModControl);
    EXPECT_EQ(Field("NAME")->AsString(), "Name 1");
    EXPECT_EQ(RecNo(), 2);
}

TEST_F(DBGridInput, DeleteOnATickCellEmptiesAFieldThatMayBeEmpty)
{
    ShowEditablePeople(3);
    m_db->SetCol(2);
    Key(VK_DELETE);
    EXPECT_TRUE(Field("SEL")->IsNull());
    Key(VK_ESCAPE);
    Field("SEL")->SetRequired(true);
    Key(VK_DELETE);
    EXPECT_FALSE(Field("SEL")->IsNull()) << "a required field keeps its value";
}

TEST_F(DBGridInput, DoubleClickOnATitlesEdgeSizesTheColumnToItsText)
{
    ShowEditablePeople(12);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghDblClickOptimizeColWidth});
    int doubles = 0;
    m_db->SetOnDblClick(TNotifyEvent::FromFunction([&](TObject*) { ++doubles; }));
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    ASSERT_EQ(name->Width(), 150);
    const TRect title = m_db->CellRect(1, 0);
    const POINT edge{title.right, (title.top + title.bottom) / 2};
    DoubleClick(edge);
    m_db->Canvas()->Font()->Assign(name->Font());
    int widest = 0;
    for (int i = 1; i <= 12; ++i)
        widest = std::max(widest, m_db->Canvas()->TextWidth("Name " + std::to_string(i)));
    EXPECT_EQ(name->Width(), widest + 4);
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(RecNo(), 1) << "the records were measured in place";

    // A footer wider than every record widens the column to it.
    const std::string footer = "Every name of every caller";
    m_db->SetFooterRowCount(1);
    name->Footer()->SetValueType(fvtStaticText);
    name->Footer()->SetValue(footer);
    Pump();
    DoubleClick({m_db->CellRect(1, 0).right, edge.y});
    m_db->Canvas()->Font()->Assign(m_db->FooterFont());
    EXPECT_EQ(name->Width(), m_db->Canvas()->TextWidth(footer) + 5);
}

// A double click on the edge of a title that sorts when clicked is no click on a title: with
// dghDblClickOptimizeColWidth it fits the column to its texts, which leaves the point over the
// next title, without it it leaves the width, and neither way does a sort marker move or
// OnTitleClick fire.
TEST_F(DBGridInput, DoubleClickOnASortingTitlesEdgeIsNoTitleClick)
{
    ShowEditablePeople(12);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghAutoSortMarking});
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    TColumnGx* sel = m_db->Columns().ColumnAt(1);
    name->Title()->SetTitleButton(true);
    sel->Title()->SetTitleButton(true);
    sel->SetWidth(200);
    int titleClicks = 0;
    m_db->SetOnTitleClick(TColumnEventGx::FromFunction([&](TColumnGx*) { ++titleClicks; }));
    m_db->Canvas()->Font()->Assign(name->Font());
    const int fitted = m_db->Canvas()->TextWidth("Name 12") + 4;
    const struct {
        bool Fits;
        int Width;
    } cases[] = {{true, fitted}, {false, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fits ? "fitting" : "not fitting");
        m_db->SetOptionsGx(c.Fits ? m_db->OptionsGx() + TDBGridGxOptions{dghDblClickOptimizeColWidth}
                                  : m_db->OptionsGx() - TDBGridGxOptions{dghDblClickOptimizeColWidth});
        name->SetWidth(150);
        Pump();
        DoubleClickTitleEdge(1);
        EXPECT_EQ(name->Width(), c.Width);
        EXPECT_EQ(name->Title()->SortMarker(), smNoneGx);
        EXPECT_EQ(sel->Title()->SortMarker(), smNoneGx);
        EXPECT_EQ(titleClicks, 0);
    }
    Click(CellCentre(1, 0));
    EXPECT_EQ(name->Title()->SortMarker(), smDownGx) << "a click inside the title still sorts";
}

// The best width also makes room for what is drawn beside or instead of the text: a title's
// image, the buttons shown in every row, a cell's image.
TEST_F(DBGridInput, BestWidthMeasuresTitleImagesButtonsAndImageCells)
{
    ShowEditablePeople(12);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghDblClickOptimizeColWidth});
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    TColumnGx* sel = m_db->Columns().ColumnAt(1);
    const auto wideImages = [](int width) {
        auto images = std::make_unique<TCustomImageList>(nullptr, width, 8);
        TBitmap picture;
        picture.SetSize(width, 8);
        images->Add(&picture, nullptr);
        return images;
    };
    m_db->Canvas()->Font()->Assign(name->Font());
    const int widestName = m_db->Canvas()->TextWidth("Name 12") + 4;

    const auto titleImages = wideImages(220);
    m_db->SetTitleImages(titleImages.get());
    name->Title()->SetImageIndex(0);
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), 220 + 4) << "the title's image";
    name->Title()->SetImageIndex(-1);

    name->SetButtonStyle(cbsEllipsis);
    name->SetAlwaysShowEditButton(true);
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), widestName + GetSystemMetrics(SM_CXVSCROLL)) << "the button beside every text";

    const auto cellImages = wideImages(90);
    sel->SetCheckboxes(false);
    sel->KeyList()->SetText("False\nTrue");
    sel->SetImageList(cellImages.get());
    ASSERT_EQ(sel->CellImageKind(), cikImages);
    DoubleClickTitleEdge(2);
    EXPECT_EQ(sel->Width(), 90 + 4) << "the cell's image";
    m_db->SetTitleImages(nullptr);
    sel->SetImageList(nullptr);
}

// Fitting a column reads every record and comes back to the current one: the rows on screen stay
// where they were.
TEST_F(DBGridInput, BestWidthKeepsTheRowsOnScreen)
{
    ShowEditablePeople(60);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghDblClickOptimizeColWidth});
    (void)m_query->MoveBy(30);
    (void)m_query->MoveBy(-3);
    Pump();
    const int top = RecNo() - m_db->DataLink().ActiveRecord();
    const int current = RecNo();
    ASSERT_GT(m_db->DataLink().ActiveRecord(), 0);
    DoubleClickTitleEdge(1);
    EXPECT_EQ(RecNo(), current);
    EXPECT_EQ(RecNo() - m_db->DataLink().ActiveRecord(), top) << "the first record on screen";
}

// The texts measured are those the cells and footers show: after the grid's and the column's cell
// events and OnGetFooterParams, in the fonts they leave. The whole columns selected, or all of
// them, are fitted with the clicked one; the column's maximum width still holds.
TEST_F(DBGridInput, BestWidthMeasuresWhatTheEventsShowAndFitsTheSelectedColumnsToo)
{
    ShowEditablePeople(12);
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghDblClickOptimizeColWidth});
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    TColumnGx* sel = m_db->Columns().ColumnAt(1);
    const auto widthIn = [&](const TFont& font, const std::string& text) {
        m_db->Canvas()->Font()->Assign(&font);
        return m_db->Canvas()->TextWidth(text);
    };
    const std::string longName = "A text longer than any name in the table";
    name->SetOnGetCellParams(TGetColCellParamsEventGx::FromFunction([&](TObject*, bool, TColCellParamsGx& params) {
        if (params.Text == "Name 7")
            params.Text = longName;
    }));
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), widthIn(*name->Font(), longName) + 4) << "the column's cell event";

    TFont large;
    large.Assign(name->Font());
    large.SetSize(20);
    m_db->SetOnGetCellParams(
        TGetCellParamsEventGx::FromFunction([&](TObject*, TColumnGx* column, TFont* font, TColor&, TGridDrawState) {
            if (column == name)
                font->SetSize(20);
        }));
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), widthIn(large, longName) + 4) << "the font of the grid's cell event";
    m_db->SetOnGetCellParams({});
    name->SetOnGetCellParams({});
    name->SetWidth(150); // its edge back on screen

    m_db->SetFooterRowCount(1);
    name->Footer()->SetValueType(fvtStaticText);
    name->Footer()->SetValue("Names");
    name->Footer()->Font()->SetSize(16);
    m_db->SetOnGetFooterParams(TGetFooterParamsEventGx::FromFunction(
        [](TObject*, int, int, TColumnGx*, TFont*, TColor&, TAlignment&, TGridDrawState, std::string& text) {
            text += ": every one of the people in the table";
        }));
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), widthIn(*name->Footer()->Font(), "Names: every one of the people in the table") + 5)
        << "the footer's text after its event, in the footer's font";

    name->SetMaxWidth(120);
    DoubleClickTitleEdge(1);
    EXPECT_EQ(name->Width(), 120) << "never past the maximum";

    const struct {
        const char* Selection;
        std::function<void()> Select;
        bool Fitted;
    } cases[] = {
        {"none", [&] { m_db->DataSelection().Clear(); }, false},
        {"the column", [&] { m_db->DataSelection().Columns().Select(sel, false); }, true},
        {"all", [&] { m_db->DataSelection().SelectAll(); }, true},
    };
    for (const auto& c : cases) {
        sel->SetWidth(200);
        c.Select();
        DoubleClickTitleEdge(1);
        EXPECT_EQ(sel->Width() < 200, c.Fitted) << c.Selection;
    }
}

// A column widened past the client's edge brings the horizontal scroll bar, which resizes the
// client in the middle of the sizing: the new width stays.
TEST_F(DBGridInput, DraggingATitlesEdgePastTheClientKeepsTheNewWidth)
{
    ShowPeople(5);
    m_db->SetOptions(ManagerOptions + TDBGridOptions{dgColumnResize});
    const TRect title = m_db->CellRect(1, 0);
    const int middle = (title.top + title.bottom) / 2;
    Press({title.right, middle}, true);
    MoveHeld({title.right + 200, middle});
    Press({title.right + 200, middle}, false);
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->Width(), 350);
    EXPECT_EQ(m_db->ColumnWidthAt(1), 350);
}

namespace {

// Moving records by the indicator, each call of OnMoveRecords recorded and agreed to.
class RecordMoving : public DBGridInput {
protected:
    struct TCall {
        std::vector<std::string> Bookmarks;
        int ToRecNo;
        bool CheckOnly;
    };

    void ShowMovablePeople(int rows, TDBGridOptions extra = {})
    {
        ShowPeople(rows);
        m_db->SetOptions(ManagerOptions + extra);
        m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghRecordMoving});
        m_db->SetOnMoveRecords(
            TMoveRecordsEventGx::FromFunction([this](TObject*, const std::vector<std::string>& bookmarks, int toRecNo,
                                                     int, bool checkOnly, bool& result) {
                m_calls.push_back({bookmarks, toRecNo, checkOnly});
                result = true;
            }));
    }

    [[nodiscard]] POINT Indicator(int dataRow) const { return CellCentre(0, m_db->TitleOffset() + dataRow); }

    // A stretch of the pixels along y: the dotted line across the rows changes some of them.
    [[nodiscard]] std::vector<std::uint32_t> Stretch(int y) const
    {
        std::vector<std::uint32_t> pixels;
        for (int x = 20; x < 30; ++x)
            pixels.push_back(Shown({x, y}));
        return pixels;
    }

    std::vector<TCall> m_calls;
};

} // namespace

// The marked records dragged by one of their indicators go where the dotted line stands: the grid
// asks OnMoveRecords first whether they may go, then hands over the marked records and the number
// of the record the line stands by (below it, when it comes after the pressed one).
TEST_F(RecordMoving, MarkedRecordsGoToTheLine)
{
    ShowMovablePeople(10, {dgMultiSelect});
    ClickWith(Indicator(1), ModControl);
    ClickWith(Indicator(2), ModControl);
    ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 2);
    const std::vector<std::string> marked{m_db->SelectedRows().Bookmark(0), m_db->SelectedRows().Bookmark(1)};
    const int lineY = m_db->CellRect(0, m_db->TitleOffset() + 5).bottom;
    const std::vector<std::uint32_t> plain = Stretch(lineY);
    Press(Indicator(1), true);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].CheckOnly);
    MoveHeld(Indicator(5));
    EXPECT_NE(Stretch(lineY), plain) << "the line below the record the records go after";
    Press(Indicator(5), false);
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_FALSE(m_calls[1].CheckOnly);
    EXPECT_EQ(m_calls[1].Bookmarks, marked);
    EXPECT_EQ(m_calls[1].ToRecNo, 6);
    Pump();
    EXPECT_EQ(Stretch(lineY), plain) << "the line goes with the drag";
    EXPECT_EQ(RecNo(), 1) << "a drag is no click: the current record stays";

    Press(Indicator(4), true);
    Press(Indicator(4), false);
    EXPECT_EQ(m_calls.size(), 2u) << "an unmarked record is not dragged";
}

// The records go where the button comes up, down or up, even when no move told the way there: a
// display that merges a quick drag's moves may hand over little more than the press and the release.
TEST_F(RecordMoving, TheReleaseDropsWhereTheButtonComesUp)
{
    ShowMovablePeople(10);
    struct Case {
        int pressed;
        int released;
        int toRecNo;
    };
    for (const Case c : {Case{1, 5, 6}, Case{6, 2, 3}}) {
        SCOPED_TRACE(std::to_string(c.pressed) + " to " + std::to_string(c.released));
        m_calls.clear();
        Press(Indicator(c.pressed), true);
        Press(Indicator(c.released), false);
        ASSERT_EQ(m_calls.size(), 2u);
        EXPECT_FALSE(m_calls[1].CheckOnly);
        EXPECT_EQ(m_calls[1].ToRecNo, c.toRecNo);
    }
}

// The drop line stands across the whole row, over every cell, wherever the drag takes it: also by
// the current row of the focused grid, whose dotted focus frame would make a line drawn over it look
// like the frame alone.
TEST_F(RecordMoving, TheLineCrossesEveryCellOfTheRow)
{
    ShowMovablePeople(10);
    ASSERT_EQ(RecNo(), 1);
    const auto rowTop = [&](int row) { return m_db->CellRect(0, m_db->TitleOffset() + row).top; };
    const auto along = [&](int y) {
        std::vector<std::uint32_t> pixels;
        for (int x = 0; x < m_db->ClientWidth(); ++x)
            pixels.push_back(Shown({x, y}));
        return pixels;
    };
    // Below a row after the pressed record, above one before it (the current first row); the line
    // lies within a pixel of the rows' edge.
    struct TDrop {
        int row;
        int edgeY;
    };
    const TDrop drops[] = {{6, rowTop(7) - 1}, {0, rowTop(0) - 1}};
    std::vector<std::vector<std::vector<std::uint32_t>>> plain;
    for (const TDrop& drop : drops)
        plain.push_back({along(drop.edgeY - 1), along(drop.edgeY), along(drop.edgeY + 1)});
    // Across the cell between `left` and `right` a line of one colour shows that was not there.
    const auto lineAcross = [](const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& before,
                               int left, int right) {
        for (int x = left + 1; x < right - 1; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (shown[at] != shown[static_cast<std::size_t>(left + 1)] || shown[at] == before[at])
                return false;
        }
        return true;
    };
    Press(Indicator(3), true);
    ASSERT_TRUE(m_db->Focused());
    for (std::size_t i = 0; i < std::size(drops); ++i) {
        MoveHeld(Indicator(drops[i].row));
        for (int col = 0; col < m_db->ColCount(); ++col) {
            const TRect cell = m_db->CellRect(col, m_db->TitleOffset());
            bool crossed = false;
            for (int y = 0; y < 3; ++y)
                crossed = crossed || lineAcross(along(drops[i].edgeY - 1 + y), plain[i][static_cast<std::size_t>(y)],
                                                cell.left, cell.right);
            EXPECT_TRUE(crossed) << "drop on row " << drops[i].row << ", column " << col;
        }
    }
    Press(Indicator(1), false);
}

// Without marking any record's indicator drags it; past the last row the drag timer brings in the
// records after it, and Esc ends a drag without moving anything.
TEST_F(RecordMoving, TheDragScrollsAtTheEdgeAndEscapeDropsNothing)
{
    ShowMovablePeople(60);
    const int visible = VisibleRows();
    const std::string first = m_db->BookmarkOfRow(0);
    Press(Indicator(0), true);
    MoveHeld({Indicator(0).x, m_db->ClientHeight() + 30});
    m_db->Perform(WM_TIMER, 1, 0);
    m_db->Perform(WM_TIMER, 1, 0);
    Press({Indicator(0).x, m_db->ClientHeight() + 30}, false);
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_EQ(m_calls[1].Bookmarks, std::vector<std::string>{first});
    EXPECT_EQ(m_calls[1].ToRecNo, visible + 2);

    m_calls.clear();
    Press(Indicator(1), true);
    MoveHeld(Indicator(3));
    Key(VK_ESCAPE);
    Press(Indicator(3), false);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].CheckOnly);

    m_calls.clear();
    m_db->SetOptionsGx(m_db->OptionsGx() - TDBGridGxOptions{dghRecordMoving});
    Press(Indicator(1), true);
    Press(Indicator(3), false);
    EXPECT_TRUE(m_calls.empty());
}

// Without a handler of its own the grid lets the records be dragged and the centre moves them.
TEST_F(RecordMoving, WithoutAHandlerTheCentreMovesTheRecords)
{
    const TGridUnitScope unit;
    ShowMovablePeople(10);
    m_db->SetOnMoveRecords({});
    std::vector<int> moves;
    GridCenter()->SetOnMoveRecords(TDBGridGxMoveRecordsEvent::FromFunction(
        [&](TCustomDBGridGx*, const std::vector<std::string>&, int toRecNo, int, bool, bool& moved) {
            moves.push_back(toRecNo);
            moved = true;
        }));
    Press(Indicator(3), true);
    MoveHeld(Indicator(1));
    Press(Indicator(1), false);
    GridCenter()->SetOnMoveRecords({});
    EXPECT_EQ(moves, std::vector<int>{2});
}
