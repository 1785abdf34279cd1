// What form data sets on a grid placed on a form, and the events and actions a program reaches it
// through.
#include "libs/grid/core/DBGridGxCenterHooks.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Hints.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/StdActns.h"
#include "platform/winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A form whose published methods the grid's events are bound to by name, one per event shape.
class TGridHostForm : public TForm {
    // Declares the form to the classlib type system; CLASSLIB_IMPLEMENT_CLASS below completes the
    // declaration, with DescribeGridHostForm listing the methods that form text may name.
    CLASSLIB_DECLARE_CLASS;
    explicit TGridHostForm(TComponent* owner) : TForm(owner) {}

    // The bodies are empty because only the signatures matter here: form text binds each event to
    // a method by name, so each event shape used in EverySetting needs one method of matching
    // parameters.
    void Notify(TObject*) {}
    void ColumnEvent(TColumnGx*) {}
    void CellMouse(TCustomGridGx*, TGridCoord, TMouseButton, TShiftState, int, int) {}
    void CheckButton(TObject*, int, TColumnGx*, bool&) {}
    void Moved(TObject*, int, int) {}
    void DrawColumnCell(TObject*, const TRect&, int, TColumnGx*, TGridDrawState) {}
    void DrawDataCell(TObject*, const TRect&, TField*, TGridDrawState) {}
    void DrawFooterCell(TObject*, int, int, TColumnGx*, const TRect&, TGridDrawState) {}
    void GetBtnParams(TObject*, TColumnGx*, TFont*, TColor&, TSortMarkerGx&, bool) {}
    void GetCellParams(TObject*, TColumnGx*, TFont*, TColor&, TGridDrawState) {}
    void GetFooterParams(TObject*, int, int, TColumnGx*, TFont*, TColor&, TAlignment&, TGridDrawState, std::string&) {}
    void BuildMenu(TCustomDBGridGx*, TPopupMenu*&) {}
    void Wheel(TObject*, TShiftState, TPoint, bool&) {}
    void MoveRecords(TObject*, const std::vector<std::string>&, int, int, bool, bool&) {}
    void TitleBtnClick(TObject*, int, TColumnGx*) {}
    void DragAt(TObject*, TObject*, int, int) {}
    void DragHover(TObject*, TObject*, int, int, TDragState, bool&) {}
    void DragStart(TObject*, TObject*&) {}
};

namespace {

// Each string is the name EverySetting uses after "=" in its event lines, so the two must be
// spelled alike.
void DescribeGridHostForm(TClassBuilder& c)
{
    using C = TGridHostForm;
    c.Method("Notify", &C::Notify);
    c.Method("ColumnEvent", &C::ColumnEvent);
    c.Method("CellMouse", &C::CellMouse);
    c.Method("CheckButton", &C::CheckButton);
    c.Method("Moved", &C::Moved);
    c.Method("DrawColumnCell", &C::DrawColumnCell);
    c.Method("DrawDataCell", &C::DrawDataCell);
    c.Method("DrawFooterCell", &C::DrawFooterCell);
    c.Method("GetBtnParams", &C::GetBtnParams);
    c.Method("GetCellParams", &C::GetCellParams);
    c.Method("GetFooterParams", &C::GetFooterParams);
    c.Method("BuildMenu", &C::BuildMenu);
    c.Method("Wheel", &C::Wheel);
    c.Method("MoveRecords", &C::MoveRecords);
    c.Method("TitleBtnClick", &C::TitleBtnClick);
    c.Method("DragAt", &C::DragAt);
    c.Method("DragHover", &C::DragHover);
    c.Method("DragStart", &C::DragStart);
}

} // namespace

// The creator lets TCustomForm::Create build this form from its class alone, as RoundTrip does.
CLASSLIB_IMPLEMENT_CLASS(TGridHostForm, TForm, ComponentCreator<TGridHostForm>, DescribeGridHostForm)

namespace {

// Every setting form data gives a grid, each away from its default, and every event bound.
const char* const EverySetting = R"(object GridHostForm: TGridHostForm
  Caption = 'Grid'
  object Images: TImageList
  end
  object Menu: TPopupMenu
  end
  object Source: TDataSource
  end
  object Grid: TDBGridGx
    Width = 300
    Height = 200
    ParentFont = False
    AllowedOperations = [alopUpdateGx, alopDeleteGx]
    AllowedSelections = [gstRecordBookmarks, gstAll]
    AutoFitColWidths = True
    BiDiMode = bdRightToLeft
    BorderStyle = bsNone
    ColumnDefValues.Footer.ToolTips = True
    ColumnDefValues.Title.TitleButton = True
    ColumnDefValues.ToolTips = True
    Constraints.MaxWidth = 250
    Constraints.MinHeight = 50
    ContraColCount = 1
    Ctl3D = False
    DataSource = Source
    DefaultDrawing = False
    DragCursor = crHourGlass
    DrawMemoText = True
    EditActions = [geaCopyGx, geaSelectAllGx]
    EvenRowColor = clYellow
    Flat = True
    FooterColor = clAqua
    FooterFont.Name = 'Courier New'
    FooterRowCount = 2
    FrozenCols = 1
    HorzScrollBar.Tracking = True
    ImeMode = imClose
    ImeName = 'Pinyin'
    IndicatorTitle.DropdownMenu = Menu
    IndicatorTitle.ShowDropDownSign = True
    IndicatorTitle.TitleButton = True
    IndicatorTitle.UseGlobalMenu = False
    MinAutoFitWidth = 20
    OddRowColor = clLime
    Options = [dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect]
    OptionsGx = [dghFooter3D, dghIncSearch]
    ParentBiDiMode = False
    ParentColor = True
    ParentCtl3D = False
    ReadOnly = True
    RowHeight = 30
    RowLines = 2
    SortLocal = True
    STFilter.Visible = True
    SumList.Active = True
    SumList.ExternalRecalc = True
    SumList.VirtualRecords = True
    TabStop = False
    TitleFont.Name = 'Tahoma'
    TitleImages = Images
    VertScrollBar.VisibleMode = sbNeverShowGx
    OnApplyFilter = Notify
    OnBuildIndicatorTitleMenu = BuildMenu
    OnCellClick = ColumnEvent
    OnCellMouseClick = CellMouse
    OnCheckButton = CheckButton
    OnColEnter = Notify
    OnColExit = Notify
    OnColumnMoved = Moved
    OnColWidthsChanged = Notify
    OnDragDrop = DragAt
    OnDragOver = DragHover
    OnDrawColumnCell = DrawColumnCell
    OnDrawDataCell = DrawDataCell
    OnDrawFooterCell = DrawFooterCell
    OnEditButtonClick = Notify
    OnEndDock = DragAt
    OnEndDrag = DragAt
    OnGetBtnParams = GetBtnParams
    OnGetCellParams = GetCellParams
    OnGetFooterParams = GetFooterParams
    OnIndicatorTitleMouseDown = CellMouse
    OnMouseWheelDown = Wheel
    OnMouseWheelUp = Wheel
    OnMoveRecords = MoveRecords
    OnSelectionChanged = Notify
    OnSortMarkingChanged = Notify
    OnStartDock = DragStart
    OnStartDrag = DragStart
    OnSumListAfterRecalcAll = Notify
    OnSumListRecalcAll = Notify
    OnTitleBtnClick = TitleBtnClick
    OnTitleClick = ColumnEvent
    SumList.OnAfterRecalcAll = Notify
    SumList.OnRecalcAll = Notify
    SumList.SumListChanged = Notify
  end
end
)";

// The grid's own published names, each of which the text above sets.
// clang-format off
const char* const PublishedNames[] = {
    "AllowedOperations", "AllowedSelections", "AutoFitColWidths", "BorderStyle", "ColumnDefValues.Footer.ToolTips",
    "ColumnDefValues.Title.TitleButton", "ColumnDefValues.ToolTips", "ContraColCount", "DataSource",
    "BiDiMode", "Constraints.MaxWidth", "Constraints.MinHeight", "Ctl3D", "DragCursor", "ImeMode", "ImeName",
    "ParentBiDiMode", "ParentCtl3D", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnStartDock",
    "OnStartDrag", "DefaultDrawing", "DrawMemoText", "EditActions", "EvenRowColor", "Flat", "FooterColor", "FooterFont.Name",
    "FooterRowCount", "FrozenCols", "HorzScrollBar.Tracking", "IndicatorTitle.DropdownMenu",
    "IndicatorTitle.ShowDropDownSign", "IndicatorTitle.TitleButton", "IndicatorTitle.UseGlobalMenu",
    "MinAutoFitWidth", "OddRowColor", "Options", "OptionsGx", "ParentColor", "ReadOnly", "RowHeight", "RowLines",
    "SortLocal", "STFilter.Visible", "SumList.Active", "SumList.ExternalRecalc", "SumList.VirtualRecords", "TabStop",
    "TitleFont.Name", "TitleImages", "VertScrollBar.VisibleMode", "OnApplyFilter", "OnBuildIndicatorTitleMenu",
    "OnCellClick", "OnCellMouseClick", "OnCheckButton", "OnColEnter", "OnColExit", "OnColumnMoved",
    "OnColWidthsChanged", "OnDrawColumnCell", "OnDrawDataCell", "OnDrawFooterCell", "OnEditButtonClick",
    "OnGetBtnParams", "OnGetCellParams", "OnGetFooterParams", "OnIndicatorTitleMouseDown", "OnMouseWheelDown",
    "OnMouseWheelUp", "OnMoveRecords", "OnSelectionChanged", "OnSortMarkingChanged", "OnSumListAfterRecalcAll",
    "OnSumListRecalcAll", "OnTitleBtnClick", "OnTitleClick", "SumList.OnAfterRecalcAll", "SumList.OnRecalcAll",
    "SumList.SumListChanged"};
// clang-format on

class GridFormData : public ::testing::Test {
protected:
    // The registered classes cover every object type named in the form text below: the form, the
    // grid, the data source, the image list and the popup menu.
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        RegisterClasses({TGridHostForm::StaticClass(), TDBGridGx::StaticClass(), TDataSource::StaticClass(),
                         TImageList::StaticClass(), TPopupMenu::StaticClass()});
    }

    // The form text read into a new form and written back out.
    [[nodiscard]] static std::string RoundTrip(const std::string& text)
    {
        // The text must be registered before Create, since the form built next is read from it.
        // The unique_ptr frees the form only after WriteComponentText has produced the string.
        RegisterFormText(TGridHostForm::StaticClass(), text);
        const std::unique_ptr<TCustomForm> form(TCustomForm::Create(TGridHostForm::StaticClass(), nullptr));
        return WriteComponentText(form.get());
    }
    // The grid's part of written form text: its lines after "object Grid".
    [[nodiscard]] static std::string GridPart(const std::string& text)
    {
        // If the grid's object line is missing, the result is empty. Searches in an empty part
        // never match, which is why the defaults test asserts it is non-empty before checking that
        // names are absent.
        const std::size_t start = text.find("object Grid: TDBGridGx");
        return start == std::string::npos ? std::string{} : text.substr(start);
    }
};

TEST_F(GridFormData, EverySettingAndEventOfAGridIsWrittenAndReadBack)
{
    const std::string written = RoundTrip(EverySetting);
    const std::string grid = GridPart(written);
    // The four-space indent is the depth of the grid's own properties, so a name matches only at
    // the start of a property line at that depth, not inside another value. The search begins at
    // the grid's object line.
    for (const char* name : PublishedNames)
        EXPECT_NE(grid.find("\n    " + std::string(name) + " = "), std::string::npos) << name << " in\n" << written;
    // Reading the written text and writing it again must give identical text, so reading neither
    // loses nor adds a setting.
    EXPECT_EQ(RoundTrip(written), written) << "read back, the grid writes the same";

    // The same text is read once more to check the values on the live grid, not only in written
    // text.
    RegisterFormText(TGridHostForm::StaticClass(), EverySetting);
    const std::unique_ptr<TCustomForm> form(TCustomForm::Create(TGridHostForm::StaticClass(), nullptr));
    // The reference cast throws std::bad_cast if the component named Grid is of another class.
    auto& read = dynamic_cast<TDBGridGx&>(*form->FindComponent("Grid"));
    EXPECT_EQ(read.Options(),
              (TDBGridOptions{dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect}));
    // Component references in the text resolve by name to the form's sibling components.
    EXPECT_EQ(read.DataSource(), form->FindComponent("Source"));
    EXPECT_EQ(read.TitleImages(), form->FindComponent("Images"));
    EXPECT_EQ(read.IndicatorTitle()->DropdownMenu(), form->FindComponent("Menu"));
    EXPECT_EQ(read.OddRowColor(), clLime);
    EXPECT_EQ(read.FooterRowCount(), 2);
    EXPECT_TRUE(read.SumList()->Active());
    EXPECT_TRUE(read.ColumnDefValues()->Footer()->ToolTips());
    EXPECT_EQ(read.VertScrollBar()->VisibleMode(), sbNeverShowGx);
    EXPECT_EQ(read.TitleFont()->Name(), "Tahoma");
    // An event's Data() is the object its method is bound to, here the form, which shows the name
    // resolved to the form's method.
    EXPECT_EQ(read.OnSumListRecalcAll().Data(), form.get());
    EXPECT_EQ(read.BiDiMode(), bdRightToLeft);
    EXPECT_EQ(read.Constraints()->MaxWidth(), 250);
    EXPECT_FALSE(read.Ctl3D());
    EXPECT_EQ(read.DragCursor(), crHourGlass);
    EXPECT_EQ(read.ImeMode(), imClose);
    EXPECT_EQ(read.ImeName(), "Pinyin");
    EXPECT_EQ(read.OnStartDock().Data(), form.get());
    // The text sets Width = 300 before Constraints.MaxWidth = 250, so the limit cuts down a width
    // already read.
    EXPECT_EQ(read.Width(), 250) << "held to the limit read after it";
    EXPECT_EQ(read.Height(), 200);
}

TEST_F(GridFormData, AGridOfDefaultsWritesNoneOfItsSettings)
{
    // A bare grid object with no settings at all.
    const std::string written = RoundTrip("object GridHostForm: TGridHostForm\n"
                                          "  object Grid: TDBGridGx\n"
                                          "  end\n"
                                          "end\n");
    const std::string grid = GridPart(written);
    // Asserted rather than expected: with an empty part, every absence check below would pass
    // without testing anything.
    ASSERT_FALSE(grid.empty()) << written;
    for (const char* name : PublishedNames) {
        // The prefix is the name up to its first dot, e.g. "SumList.Active" gives "SumList" and
        // "Options" stays whole. So a default grid may write no line at all for a subobject such
        // as SumList or Constraints, not just no changed member of it.
        const std::string prefix(name, std::string(name).find('.') == std::string::npos ? std::string(name).size()
                                                                                        : std::string(name).find('.'));
        EXPECT_EQ(grid.find("\n    " + prefix), std::string::npos) << name << " in\n" << written;
    }
}

// ---- Events from the user's input ----------------------------------------------------------------------------------

class DBGridPublishedEvents : public DBGridFixture {
protected:
    // The display injects input per top-level window, so the client point at the centre of cell
    // (1, 2) is translated into the top-level window's coordinates. Pumping lets the grid handle
    // the wheel before the caller checks. A negative delta turns the wheel toward the user, i.e.
    // down, and WHEEL_DELTA is one notch.
    void Wheel(int delta)
    {
        const HWND hwnd = TargetHandle();
        m_display->InjectWheel(TopLevelId(hwnd), InTopLevel(hwnd, CellCentre(1, 2)), delta);
        Pump();
    }
};

TEST_F(DBGridPublishedEvents, SizingAColumnByItsTitleEdgeTellsOnColWidthsChangedOnce)
{
    ShowPeople(5);
    // Sizing by the title edge needs dgColumnResize; without it the drag below would not size
    // anything.
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgColumnResize});
    int changes = 0;
    m_db->SetOnColWidthsChanged(TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, m_db);
        // Column 0 of Columns() sits in grid column 1, after the indicator. The expected 170 is
        // its width after the 20-pixel drag below.
        EXPECT_EQ(m_db->Columns().ColumnAt(0)->Width(), 170) << "the column has its width by then";
        ++changes;
    }));
    const TRect title = m_db->CellRect(1, 0);
    // The press lands on the title cell's right edge, where a drag sizes the column; true presses
    // the button and false releases it.
    Press({title.right, 5}, true);
    MoveHeld({title.right + 20, 5});
    EXPECT_EQ(changes, 0) << "not while dragging";
    Press({title.right + 20, 5}, false);
    EXPECT_EQ(changes, 1);
}

TEST_F(DBGridPublishedEvents, APressOnTheIndicatorTitleTellsOnIndicatorTitleMouseDown)
{
    ShowPeople(5);
    std::vector<std::string> presses;
    m_db->SetOnIndicatorTitleMouseDown(TGridGxCellMouseEvent::FromFunction(
        [&](TCustomGridGx* grid, TGridCoord cell, TMouseButton button, TShiftState, int, int) {
            EXPECT_EQ(grid, m_db);
            presses.push_back(std::to_string(cell.X) + "," + std::to_string(cell.Y) +
                              (button == mbLeft ? " left" : " other"));
        }));
    // Cell (0, 0) is the indicator's title, (1, 0) a column title, and (0, 2) the indicator beside
    // a record. Only the first should be reported.
    Click(CellCentre(0, 0));
    Click(CellCentre(1, 0));
    Click(CellCentre(0, 2));
    EXPECT_EQ(presses, std::vector<std::string>{"0,0 left"}) << "only the indicator's title cell";
}

TEST_F(DBGridPublishedEvents, TheSumListsFullPassIsToldBeforeAndAfter)
{
    ShowPeople(3);
    std::vector<std::string> told;
    m_db->SetOnSumListRecalcAll(TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, m_db->SumList());
        told.push_back("recalc");
    }));
    m_db->SetOnSumListAfterRecalcAll(TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, m_db->SumList());
        told.push_back("after");
    }));
    // A count footer on one footer row gives the sum list something to compute when it is
    // activated.
    m_db->Columns().ColumnAt(0)->Footer()->SetValueType(fvtCount);
    m_db->SetFooterRowCount(1);
    // Calls made while the footer was set up are cleared, so only those caused by activation are
    // compared.
    told.clear();
    m_db->SumList()->SetActive(true);
    EXPECT_EQ(told, (std::vector<std::string>{"recalc", "after"}));
    // "3" is the count of the three people shown.
    EXPECT_EQ(m_db->GetFooterValue(0, *m_db->Columns().ColumnAt(0)), "3");
}

TEST_F(DBGridPublishedEvents, TheWheelsEventsMayKeepTheGridStill)
{
    ShowPeople(20);
    int downs = 0;
    bool keepStill = true;
    m_db->SetOnMouseWheelDown(
        TMouseWheelUpDownEventGx::FromFunction([&](TObject* sender, TShiftState, TPoint pos, bool& handled) {
            EXPECT_EQ(sender, m_db);
            EXPECT_EQ(pos.x, CellCentre(1, 2).x) << "in the grid's client coordinates";
            ++downs;
            // Setting handled to true keeps the grid on its record; false lets it scroll.
            handled = keepStill;
        }));
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(RecNo(), 1) << "the handler kept the grid still";
    keepStill = false;
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(RecNo(), 2);
    // Wheel up still moves the grid back to record 1 without the down handler being called.
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(downs, 2) << "up is OnMouseWheelUp's, unassigned here";
    EXPECT_EQ(RecNo(), 1);
}

// A cell with a tool tip shows it at once; any other part of the grid waits the hint pause.
// With DragMode dmAutomatic a press on the grid drags it; dropped on itself, it tells each step.
TEST_F(DBGridPublishedEvents, AGridThatDragsAutomaticallyTellsItsDragEvents)
{
    ShowPeople(5);
    // Multi-select is removed first; the end of the test shows that a multi-selecting grid selects
    // with a press instead of dragging.
    m_db->SetOptions(m_db->Options() - TDBGridOptions{dgMultiSelect});
    m_db->SetDragMode(dmAutomatic);
    std::vector<std::string> told;
    m_db->SetOnStartDrag(TStartDragEvent::FromFunction([&](TObject*, TObject*&) { told.push_back("start"); }));
    m_db->SetOnDragOver(
        TDragOverEvent::FromFunction([&](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
            if (state == dsDragMove)
                told.push_back(source == m_db ? "over itself" : "over");
            accept = true;
        }));
    m_db->SetOnDragDrop(TDragDropEvent::FromFunction([&](TObject*, TObject*, int, int) { told.push_back("dropped"); }));
    m_db->SetOnEndDrag(TEndDragEvent::FromFunction([&](TObject*, TObject* target, int, int) {
        told.push_back(target == m_db ? "ended on itself" : "ended elsewhere");
    }));
    const int before = RecNo();
    Press(CellCentre(1, 3), true);
    MoveHeld(CellCentre(1, 4));
    Press(CellCentre(1, 4), false);
    // The order is fixed: start, two move steps over the grid itself, the drop, then the end with
    // the grid as its own target.
    EXPECT_EQ(told, (std::vector<std::string>{"start", "over itself", "over itself", "dropped", "ended on itself"}));
    EXPECT_EQ(RecNo(), before) << "the press was the drag's, not a move to its record";

    // A multi-selecting grid selects with its presses all the same.
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect});
    told.clear();
    Click(CellCentre(1, 5));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(RecNo(), 5);
    EXPECT_EQ(m_db->DragMode(), dmAutomatic);
}

TEST_F(DBGridPublishedEvents, ToolTipCellsSkipTheHintPause)
{
    // The fake clock moves only when Advance is called, so hint timing depends only on the steps
    // below.
    FakeClock clock;
    ShowPeople(5);
    m_db->SetHint("the grid");
    m_db->SetShowHint(true);
    m_db->Columns().ColumnAt(0)->SetToolTips(true);
    // 25 pixels is narrow enough to cut column 0's text, which makes its cells cut tool-tip cells.
    m_db->Columns().ColumnAt(0)->SetWidth(25);
    Pump();
    // Handle() is not const, hence the const_cast. Visibility is checked only once the hint window
    // exists and has a handle.
    const auto tipShown = [] {
        const THintWindow* window = Application->HintWindow();
        return window && window->HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(window)->Handle());
    };
    // After each move the clock advances one minimal timer period, short of the pause a plain cell
    // must wait, and the second pump lets any timer that fell due run.
    const auto moveTo = [&](POINT client) {
        const HWND hwnd = TargetHandle();
        m_display->InjectMouseMove(TopLevelId(hwnd), InTopLevel(hwnd, client));
        Pump();
        clock.Advance(USER_TIMER_MINIMUM);
        Pump();
    };
    // Cell (2, 2) belongs to the second column, which has no tool tips.
    moveTo(CellCentre(2, 2));
    EXPECT_FALSE(tipShown()) << "a plain cell waits";
    // The hint is cancelled between moves so the second check starts with no tip showing.
    Application->CancelHint();
    moveTo(CellCentre(1, 2));
    EXPECT_TRUE(tipShown()) << "a cut tool-tip cell shows at once";
    Application->CancelHint();
}

// ---- Size limits ---------------------------------------------------------------------------------------------------

TEST_F(DBGridPublishedEvents, AGridWithAMaximumWidthCannotBeMadeWider)
{
    ShowPeople(3);
    // The native window's own width is read to check that the window follows the clamped property,
    // not just the property.
    const auto windowWidth = [&] {
        RECT window{};
        (void)GetWindowRect(m_db->Handle(), &window);
        return window.right - window.left;
    };
    m_db->Constraints()->SetMaxWidth(250);
    EXPECT_EQ(m_db->Width(), 250) << "a wider grid shrinks to the new limit";
    EXPECT_EQ(windowWidth(), 250);
    m_db->SetWidth(500);
    EXPECT_EQ(m_db->Width(), 250);
    // SetBounds applies the position and the height as given; only the width is held to the limit.
    m_db->SetBounds(10, 10, 600, 100);
    EXPECT_EQ(m_db->Left(), 10);
    EXPECT_EQ(m_db->Width(), 250);
    EXPECT_EQ(m_db->Height(), 100);
    EXPECT_EQ(windowWidth(), 250);
    m_db->SetWidth(200);
    EXPECT_EQ(m_db->Width(), 200) << "narrower is allowed";

    // The height of 100 set above rises to the new minimum of 150.
    m_db->Constraints()->SetMinHeight(150);
    EXPECT_EQ(m_db->Height(), 150);
    m_db->Constraints()->SetMaxWidth(0);
    m_db->SetWidth(500);
    EXPECT_EQ(m_db->Width(), 500) << "0 is no limit";
}

TEST_F(DBGridPublishedEvents, ColumnsTakeTheGridsInputMethodAndReadingDirectionUntilGivenTheirOwn)
{
    ShowPeople(3);
    TColumnGx& column = *m_db->Columns().ColumnAt(0);
    m_db->SetImeMode(imClose);
    m_db->SetImeName("Pinyin");
    m_db->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(column.ImeMode(), imClose);
    EXPECT_EQ(column.ImeName(), "Pinyin");
    EXPECT_EQ(column.BiDiMode(), bdRightToLeft);
    // A column given its own input mode keeps it when the grid's mode changes afterwards.
    column.SetImeMode(imOpen);
    m_db->SetImeMode(imDisable);
    EXPECT_EQ(column.ImeMode(), imOpen);
}

// ---- Standard edit actions -----------------------------------------------------------------------------------------

class DBGridEditActions : public DBGridFixture {
protected:
    // The hook is cleared before the base tear-down so that later tests no longer record into
    // Clipboard().
    void TearDown() override
    {
        SetGridClipboardHook(nullptr);
        DBGridFixture::TearDown();
    }

    // A function-local static outlives each test, which is why the test clears it before use.
    static std::vector<TGridClipboardActionGx>& Clipboard()
    {
        static std::vector<TGridClipboardActionGx> done;
        return done;
    }
};

TEST_F(DBGridEditActions, AFormsEditActionsReachTheFocusedGridForWhatItsEditActionsAllow)
{
    ShowPeople(5);
    Clipboard().clear();
    // The hook receives each clipboard action the grid performs; here it only records it.
    SetGridClipboardHook([](TCustomDBGridGx&, TGridClipboardActionGx action) { Clipboard().push_back(action); });
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect});
    m_db->SetFocus();
    Pump();
    // The action list and its actions are owned by the form, which is what the component count at
    // the end relies on.
    auto* actions = new TActionList(m_form.get());
    auto* copy = new TEditCopy(m_form.get());
    auto* selectAll = new TEditSelectAll(m_form.get());
    auto* cut = new TEditCut(m_form.get());
    for (TBasicAction* action : std::initializer_list<TBasicAction*>{copy, selectAll, cut})
        action->SetActionList(actions);

    // UpdateActions lets each action find its target and set Enabled. Select all is not in the
    // grid's default edit actions, so it stays disabled and running it does nothing.
    actions->UpdateActions();
    EXPECT_FALSE(selectAll->Enabled()) << "not among the grid's edit actions";
    EXPECT_FALSE(selectAll->Execute());
    EXPECT_EQ(m_db->DataSelection().SelectionType(), gstNon);

    m_db->SetEditActions({geaCopyGx, geaSelectAllGx});
    actions->UpdateActions();
    EXPECT_TRUE(selectAll->Enabled());
    // Copy is allowed now but has nothing to act on until a selection exists.
    EXPECT_FALSE(copy->Enabled()) << "nothing selected to copy";
    EXPECT_TRUE(selectAll->Execute());
    EXPECT_EQ(m_db->DataSelection().SelectionType(), gstAll);
    actions->UpdateActions();
    EXPECT_TRUE(copy->Enabled());
    EXPECT_TRUE(copy->Execute());
    EXPECT_EQ(Clipboard(), std::vector<TGridClipboardActionGx>{gcaCopyGx});
    EXPECT_FALSE(cut->Enabled()) << "cut is not among them";

    // m_grid is the fixture's other grid. Once it takes the focus, the actions no longer reach
    // m_db, and the record of copies stays at one.
    m_grid->SetVisible(true);
    m_grid->SetFocus();
    Pump();
    actions->UpdateActions();
    EXPECT_FALSE(copy->Enabled()) << "no focused grid takes it";
    EXPECT_FALSE(copy->Execute());
    EXPECT_EQ(Clipboard().size(), 1U);

    const int components = m_form->ComponentCount();
    delete actions;
    // 4 is the list plus its three actions: copy, select all and cut.
    EXPECT_EQ(m_form->ComponentCount(), components - 4) << "the list went with its three actions";
}

} // namespace
