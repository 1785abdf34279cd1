#include "libs/grid/tools/DBGridGxFindDlgs.h"

#include "GridToolsFixture.h"
#include "libs/grid/core/DBGridGxFindDialogHook.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/tools/DBCtrlsGxCheckBox.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"
#include "libs/grid/tools/DBGridGxLocateText.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/winapi/user/Button.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

namespace {

class FindDialogTest : public GridToolsFixture {
protected:
    void SetUp() override
    {
        GridToolsFixture::SetUp();
        RegisterGridFindDialog();
    }
    void TearDown() override
    {
        delete GridFindDialog();
        SetGridFindDialogHook(nullptr);
        GridToolsFixture::TearDown();
    }

    // The dialog shown non-modally for the grid, the search text typed into it.
    TDBGridGxFindDlg& ShowDialog()
    {
        ShowGridFindDialog(*m_grid, "", false);
        Pump();
        return *GridFindDialog();
    }

    void ChooseColumn(TDBGridGxFindDlg& dialog, const std::string& caption)
    {
        dialog.cbFindIn->SetItemIndex(dialog.cbFindIn->Items()->IndexOf(caption));
    }

    [[nodiscard]] static std::string StartingCaption(const TDBGridGxFindDlg& dialog)
    {
        const int item = dialog.cbFindIn->ItemIndex();
        return item < 0 ? std::string() : dialog.cbFindIn->Items()->Strings(item);
    }

    // A left click on the grid's data cell: `col` counts the columns, `row` the records on screen,
    // both from 1.
    void ClickCell(int col, int row)
    {
        const TRect cell = m_grid->CellRect(col, row);
        MouseInput(*m_display).Click(m_grid->Handle(), {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        Pump();
    }
};

TEST_F(FindDialogTest, CtrlFOpensTheModalDialogWhereEnterFindsNextAndEscapeCloses)
{
    GoTo(2, "CITY");
    auto* dialog = new TDBGridGxFindDlg(Application);
    // What the user does once the dialog is up: type, find twice, close.
    dialog->SetOnShow(TNotifyEvent::FromFunction([&](TObject*) {
        const WindowId id = TopLevelId(dialog->Handle());
        m_display->InjectText(id, "paris");
        m_display->InjectKeyPress(id, VK_RETURN);
        m_display->InjectKeyPress(id, VK_RETURN);
        m_display->InjectKeyPress(id, VK_ESCAPE);
    }));
    Key(m_grid->Handle(), 'F', ModControl);
    ASSERT_EQ(GridFindDialog(), dialog);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialog->Caption(), "Find text");
    EXPECT_EQ(dialog->ClientWidth(), 505);
    // "All" started from the first record, the second press went on downwards.
    EXPECT_EQ(RecNo(), 4);
    EXPECT_EQ(CurrentField(), "CITY");
    EXPECT_EQ(dialog->cbText->Items()->IndexOf("paris"), 0);
}

TEST_F(FindDialogTest, CtrlFDoesNothingWithoutTheDialogOption)
{
    m_grid->SetOptionsGx(m_grid->OptionsGx() - TDBGridGxOptions{dghDialogFind});
    Key(m_grid->Handle(), 'F', ModControl);
    EXPECT_EQ(GridFindDialog(), nullptr);
}

TEST_F(FindDialogTest, ListsTheVisibleColumnsAndChoosesTheCurrentOne)
{
    m_grid->ColumnByFieldName("CITY")->Title()->SetCaption("City");
    GoTo(1, "CITY");
    TDBGridGxFindDlg& dialog = ShowDialog();
    EXPECT_EQ(dialog.cbFindIn->Items()->Text(), "NAME\r\nCity\r\n<All>\r\n");
    EXPECT_EQ(dialog.cbFindIn->ItemIndex(), 1);
    EXPECT_EQ(dialog.cbFindDirection->ItemIndex(), ltdAllGx);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.FormStyle(), fsStayOnTop);

    // A current column that is not listed leaves every column to search.
    m_grid->ColumnByFieldName("CITY")->SetVisible(false);
    dialog.Close();
    ShowGridFindDialog(*m_grid, "", false);
    EXPECT_EQ(dialog.cbFindIn->Items()->Text(), "NAME\r\n<All>\r\n");
    ASSERT_EQ(m_grid->SelectedIndex(), m_grid->ColumnByFieldName("CITY")->Index());
    EXPECT_EQ(dialog.cbFindIn->ItemIndex(), 1);

    // A column without a title (a tick column, say) is searched through "<All>" only: a blank
    // entry would name nothing.
    m_grid->ColumnByFieldName("CITY")->SetVisible(true);
    m_grid->ColumnByFieldName("CITY")->Title()->SetCaption("  ");
    dialog.Close();
    ShowGridFindDialog(*m_grid, "", false);
    EXPECT_EQ(dialog.cbFindIn->Items()->Text(), "NAME\r\n<All>\r\n");
    EXPECT_EQ(dialog.cbFindIn->ItemIndex(), 1);
}

// A record-number column holds no field to search: from there the dialog starts on the first column
// that has one, and the search finds in it.
TEST_F(FindDialogTest, FromAColumnWithoutAFieldTheSearchStartsOnTheFirstColumnWithOne)
{
    TColumnGx* number = m_grid->Columns().Add();
    number->Title()->SetCaption("No.");
    number->SetIndex(0);
    m_grid->ColumnByFieldName("CITY")->SetIndex(1);
    m_grid->SetCol(m_grid->IndicatorOffset());
    ASSERT_EQ(m_grid->SelectedIndex(), 0);
    TDBGridGxFindDlg& dialog = ShowDialog();
    EXPECT_EQ(dialog.cbFindIn->Items()->Text(), "No.\r\nCITY\r\nNAME\r\n<All>\r\n");
    EXPECT_EQ(dialog.cbFindIn->ItemIndex(), 1);
    dialog.cbFindDirection->SetItemIndex(ltdDownGx);
    Type(dialog.Handle(), "oslo");
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 3);
}

// A tick column shows no text to find either: from it, as from a record-number column, the dialog
// starts on the first column that shows text.
TEST_F(FindDialogTest, FromACheckBoxColumnTheSearchStartsOnTheFirstColumnShowingText)
{
    TColumnGx* number = m_grid->Columns().Add();
    number->Title()->SetCaption("No.");
    number->SetIndex(0);
    m_grid->ColumnByFieldName("NAME")->SetCheckboxes(true);
    for (const char* from : {"No.", "NAME"}) {
        SCOPED_TRACE(from);
        m_grid->SetCol(m_grid->IndicatorOffset() + (std::string(from) == "No." ? 0 : 1));
        TDBGridGxFindDlg& dialog = ShowDialog();
        ASSERT_GE(dialog.cbFindIn->ItemIndex(), 0);
        EXPECT_EQ(dialog.cbFindIn->Items()->Strings(dialog.cbFindIn->ItemIndex()), "CITY");
    }
}

// A row-select grid keeps its current column on the first: the search starts on the column of
// the cell last clicked, and on the current one before any click.
TEST_F(FindDialogTest, OnARowSelectGridTheSearchStartsOnTheClickedColumn)
{
    m_grid->SetOptions(m_grid->Options() + TDBGridOptions{dgRowSelect});
    TDBGridGxFindDlg& dialog = ShowDialog();
    EXPECT_EQ(StartingCaption(dialog), "NAME");
    dialog.Close();
    ClickCell(2, 2);
    ASSERT_EQ(m_grid->SelectedIndex(), 0);
    ShowDialog();
    EXPECT_EQ(StartingCaption(dialog), "CITY");
    dialog.cbFindDirection->SetItemIndex(ltdDownGx);
    Type(dialog.Handle(), "paris");
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 4);
}

// A find moves like a plain key: with dghClearSelection the rows a plain click marked are left
// behind, without it they stay; a miss moves nothing and leaves them.
TEST_F(FindDialogTest, AFindThatMovesDropsTheMarksOfAPlainClickAsAPlainKeyDoes)
{
    m_grid->SetOptions(m_grid->Options() + TDBGridOptions{dgRowSelect, dgMultiSelect});
    const TDBGridGxOptions options = m_grid->OptionsGx();
    ASSERT_TRUE(options.Contains(dghClearSelection));
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        m_grid->SetOptionsGx(clears ? options : options - TDBGridGxOptions{dghClearSelection});
        // A new row each time: a second click on the same spot would be a double click.
        ClickCell(1, clears ? 2 : 3);
        ASSERT_EQ(m_grid->SelectedRows().BookmarkCount(), 1);
        TDBGridGxFindDlg& dialog = ShowDialog();
        dialog.cbFindDirection->SetItemIndex(ltdDownGx);
        Type(dialog.Handle(), "zzz");
        Key(dialog.Handle(), VK_RETURN);
        EXPECT_EQ(m_grid->SelectedRows().BookmarkCount(), 1) << "a miss";
        Type(dialog.Handle(), "carl");
        Key(dialog.Handle(), VK_RETURN);
        EXPECT_EQ(RecNo(), 4);
        EXPECT_EQ(m_grid->SelectedRows().BookmarkCount(), clears ? 0 : 1);
        dialog.Close();
        m_grid->DataSelection().Clear();
    }
}

struct FindCase {
    const char* Name;
    int StartRecord;
    const char* StartField;
    const char* FindIn; // a column caption, "<All>", or "" for the current column
    TLocateTextMatchTypeGx Match;
    bool MatchCase;
    TLocateTextDirectionGx Direction;
    bool Control; // held with Enter
    const char* Text;
    int Record; // where Enter leaves the grid
    const char* Field;
};

const FindCase FindCases[] = {
    {"WholeFieldIgnoresCaseUnlessAsked", 2, "NAME", "", ltmWholeFieldGx, false, ltdUpGx, false, "ANNA", 1, "NAME"},
    {"WholeFieldRefusesAPart", 1, "NAME", "", ltmWholeFieldGx, false, ltdDownGx, false, "anna", 1, "NAME"},
    {"MatchCaseSkipsOtherCase", 2, "NAME", "", ltmAnyPartGx, true, ltdUpGx, false, "anna", 2, "NAME"},
    {"MatchCaseFindsSameCase", 1, "NAME", "", ltmAnyPartGx, true, ltdDownGx, false, "anna", 3, "NAME"},
    {"FromBeginningOfField", 1, "CITY", "", ltmFromBeginningGx, false, ltdDownGx, false, "par", 4, "CITY"},
    {"Up", 5, "CITY", "", ltmAnyPartGx, false, ltdUpGx, false, "paris", 4, "CITY"},
    {"AllColumns", 1, "NAME", "<All>", ltmAnyPartGx, false, ltdDownGx, false, "london", 2, "CITY"},
    {"ChosenColumn", 1, "NAME", "CITY", ltmAnyPartGx, false, ltdDownGx, false, "oslo", 3, "CITY"},
    {"ControlTurnsAllUpward", 4, "CITY", "", ltmAnyPartGx, false, ltdAllGx, true, "paris", 1, "CITY"},
    {"ControlTurnsUpDownward", 1, "CITY", "", ltmAnyPartGx, false, ltdUpGx, true, "paris", 4, "CITY"},
    {"NotFoundStaysPut", 3, "NAME", "", ltmAnyPartGx, false, ltdAllGx, false, "zzz", 3, "NAME"},
};

class FindDialogSearch : public FindDialogTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindDialogSearch, EnterFindsNext)
{
    const FindCase& c = GetParam();
    GoTo(c.StartRecord, c.StartField);
    TDBGridGxFindDlg& dialog = ShowDialog();
    if (*c.FindIn)
        ChooseColumn(dialog, c.FindIn);
    dialog.cbMatchinType->SetItemIndex(c.Match);
    dialog.cbCharCase->SetState(c.MatchCase ? cbCheckedGx : cbUncheckedGx);
    dialog.cbFindDirection->SetItemIndex(c.Direction);
    Type(dialog.Handle(), c.Text);
    const int beeps = m_display->BeepCount();
    Key(dialog.Handle(), VK_RETURN, c.Control ? unsigned{ModControl} : 0u);
    EXPECT_EQ(RecNo(), c.Record);
    EXPECT_EQ(CurrentField(), c.Field);
    // A miss shows nothing but rings the bell: no box comes up, the dialog stays, its text chosen
    // to be typed over.
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.ActiveControl(), dialog.cbText);
    const bool missed = c.Record == c.StartRecord && std::string(c.Field) == c.StartField;
    if (missed) {
        EXPECT_EQ(dialog.cbText->SelText(), c.Text);
    }
    EXPECT_EQ(m_display->BeepCount() - beeps, missed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindDialogSearch, ::testing::ValuesIn(FindCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FindDialogTest, AllGoesOnDownwardsAfterAHitAndStartsOverWhenTheTextChanges)
{
    GoTo(5, "NAME");
    TDBGridGxFindDlg& dialog = ShowDialog();
    Type(dialog.Handle(), "ann");
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 1);
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 3);
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 3);
    // The miss left the text chosen: typing replaces it.
    Type(dialog.Handle(), "anna");
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(RecNo(), 1);
    EXPECT_EQ(dialog.cbText->Items()->Text(), "ann\r\nanna\r\n");
}

// Enter finds the next match: "Find next" is the dialog's default button and wears its frame while
// the focus is in the boxes.
TEST_F(FindDialogTest, FindNextIsTheDefaultButton)
{
    TDBGridGxFindDlg& dialog = ShowDialog();
    EXPECT_TRUE(dialog.bFind->Default());
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog.bFind->Handle(), GWL_STYLE)) & BS_TYPEMASK,
              static_cast<DWORD>(BS_DEFPUSHBUTTON));
}

TEST_F(FindDialogTest, FindButtonSearchesAndEscapeClosesTheNonModalDialog)
{
    GoTo(1, "CITY");
    TDBGridGxFindDlg& dialog = ShowDialog();
    Type(dialog.Handle(), "Annapolis");
    const TRect button = dialog.bFind->BoundsRect();
    MouseInput(*m_display).Click(dialog.Handle(), {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    Pump();
    EXPECT_EQ(RecNo(), 5);
    Key(dialog.Handle(), VK_ESCAPE);
    EXPECT_FALSE(dialog.Visible());
}

// The text the dialog opens with is no typing of the user's: the first Escape closes it, whatever
// the box held before.
TEST_F(FindDialogTest, EscapeClosesTheReopenedDialogAtOnce)
{
    GoTo(1, "CITY");
    TDBGridGxFindDlg& dialog = ShowDialog();
    Type(dialog.Handle(), "Annapolis");
    Key(dialog.Handle(), VK_RETURN);
    Key(dialog.Handle(), VK_ESCAPE);
    ASSERT_FALSE(dialog.Visible());
    for (const char* opening : {"", "Annapolis", "Paris"}) {
        ShowGridFindDialog(*m_grid, opening, false);
        Pump();
        ASSERT_TRUE(dialog.Visible()) << opening;
        Key(dialog.Handle(), VK_ESCAPE);
        EXPECT_FALSE(dialog.Visible()) << "opened with \"" << opening << "\"";
        dialog.Close();
    }
}

TEST_F(FindDialogTest, ShowsTheChoicesAsSet)
{
    TDBGridGxFindDlg& dialog = ShowDialog();
    MouseInput(*m_display).Click(dialog.cbCharCase->Handle(), {6, dialog.cbCharCase->Height() / 2});
    Pump();
    EXPECT_TRUE(dialog.cbCharCase->Checked());
    // The ticks as drawn: a mark in the middle of a ticked box, white in an empty one.
    dialog.cbUseFormat->SetState(cbUncheckedGx);
    Pump();
    for (TDBCheckBoxGx* box : {dialog.cbCharCase, dialog.cbUseFormat}) {
        const std::uint32_t middle = ShownPixel(*m_display, box->Handle(), {6, box->Height() / 2});
        EXPECT_EQ(middle == 0xFFFFFF, !box->Checked()) << box->Caption();
    }
}

// The column box lists only the columns: typing picks among them and its list drops down under it
// while the box keeps the focus.
TEST_F(FindDialogTest, TheColumnIsChosenByTypingOrFromTheDroppedDownList)
{
    m_grid->ColumnByFieldName("CITY")->Title()->SetCaption("City");
    TDBGridGxFindDlg& dialog = ShowDialog();
    dialog.SetActiveControl(dialog.cbFindIn);
    Pump();
    EXPECT_TRUE(dialog.cbFindIn->KeyBased());
    Type(dialog.Handle(), "c");
    EXPECT_EQ(dialog.cbFindIn->Text(), "City");
    Type(dialog.Handle(), "x"); // no column begins so
    EXPECT_EQ(dialog.cbFindIn->Text(), "City");

    Key(dialog.Handle(), VK_DOWN, ModAlt);
    ASSERT_NE(dialog.cbFindIn->PopupList(), nullptr);
    EXPECT_TRUE(dialog.cbFindIn->DroppedDown());
    EXPECT_EQ(dialog.cbFindIn->PopupList()->Items()->Count(), 3);
    EXPECT_EQ(GetFocus(), dialog.cbFindIn->Handle());
    Key(dialog.Handle(), VK_DOWN);
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_FALSE(dialog.cbFindIn->DroppedDown());
    EXPECT_TRUE(dialog.Visible()); // Enter went to the list, not to the search
    EXPECT_EQ(dialog.cbFindIn->Text(), "<All>");
}

TEST_F(FindDialogTest, AGridThatGoesLeavesTheDialogHarmless)
{
    TDBGridGxFindDlg& dialog = ShowDialog();
    Type(dialog.Handle(), "anna");
    delete m_grid;
    m_grid = nullptr;
    Key(dialog.Handle(), VK_RETURN);
    EXPECT_EQ(dialog.cbFindIn->Items()->Count(), 0);
    EXPECT_EQ(RecNo(), 1);
}

} // namespace
