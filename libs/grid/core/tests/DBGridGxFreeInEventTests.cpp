// The data grid freed by a handler of its own events (see FreeInEvent.h).

#include "libs/grid/core/tests/DBGridFixture.h"
#include "tests/support/components/FreeInEvent.h"

#include <gtest/gtest.h>

namespace {

using free_in_event::FreeControl;
using free_in_event::Frees;

// Row takes the fixture type, which is defined only below.
class DBGridFreeInEvent;
using Row = free_in_event::Row<DBGridFreeInEvent>;
using Step = Row::Step;

// Supplies the grid makers and the input steps that the rows combine. Each maker shows five people
// and returns the grid as the control to free.
class DBGridFreeInEvent : public DBGridFixture, public ::testing::WithParamInterface<Row> {
public:
    TControl* MakeGrid()
    {
        ShowPeople(5);
        return m_db;
    }
    TControl* MakeEditingGrid()
    {
        ShowPeople(5);
        // Removing dgRowSelect and adding dgEditing lets F2 open the cell editor.
        m_db->SetOptions(m_db->Options() - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgEditing});
        return m_db;
    }
    void Settle() { Pump(); }
    using DBGridFixture::Pump;
    // Input computes where it goes before it is sent: the grid may be gone once it is.
    void ClickCell(int col, int row) { Click(CellCentre(col, row)); }
    void DoubleClickCell(int col, int row)
    {
        // The handle and the point are computed before the first click, since a handler may free
        // the grid during the clicks.
        const HWND grid = TargetHandle();
        const POINT point = InTopLevel(grid, CellCentre(col, row));
        // Both clicks go to the same point before the queue is pumped.
        for (int click = 0; click < 2; ++click)
            m_display->InjectClick(TopLevelId(grid), point);
        Pump();
    }
    using DBGridFixture::Key;
    void WheelDown()
    {
        const HWND grid = TargetHandle();
        // One notch down, a negative delta, over the data cell at column 1, row 2.
        m_display->InjectWheel(TopLevelId(grid), InTopLevel(grid, CellCentre(1, 2)), -WHEEL_DELTA);
        Pump();
    }
};

// The grid's column events name the column; their handlers free the grid itself.
template <class Grid, class Event>
std::function<void(TControl&)> FreesGrid(void (Grid::*setter)(const Event&))
{
    // Unlike Frees, this casts the control to the grid type and installs the handler built by
    // FreeControl for the column event type.
    return [setter](TControl& grid) { (static_cast<Grid&>(grid).*setter)(FreeControl<Event>(grid)); };
}

TControl* Grid(DBGridFreeInEvent& f) { return f.MakeGrid(); }
TControl* EditingGrid(DBGridFreeInEvent& f) { return f.MakeEditingGrid(); }

// A step that does nothing before the input.
const Step Nothing = [](DBGridFreeInEvent&, TControl&) {};
const Step FocusIt = [](DBGridFreeInEvent& f, TControl& c) {
    static_cast<TWinControl&>(c).SetFocus();
    // The focus messages are handled before the keys are sent.
    f.Settle();
};
// The cell editor has the focus and hands the grid its keys.
const Step OpenEditor = [](DBGridFreeInEvent& f, TControl& c) {
    FocusIt(f, c);
    // F2 opens the cell editor, so the keys that follow go through it.
    f.Key(VK_F2);
};
// Row 2 is a data cell, row 0 is the title row, and column 0 row 0 is the indicator's title.
const Step ClickCell = [](DBGridFreeInEvent& f, TControl&) { f.ClickCell(1, 2); };
const Step ClickTitle = [](DBGridFreeInEvent& f, TControl&) { f.ClickCell(1, 0); };
const Step DoubleClickCell = [](DBGridFreeInEvent& f, TControl&) { f.DoubleClickCell(1, 2); };
const Step ClickIndicatorTitle = [](DBGridFreeInEvent& f, TControl&) { f.ClickCell(0, 0); };
const Step WheelDown = [](DBGridFreeInEvent& f, TControl&) { f.WheelDown(); };
const Step Down = [](DBGridFreeInEvent& f, TControl&) { f.Key(VK_DOWN); };
// The key carries the text "a", so a key press with a character follows the key down.
const Step Letter = [](DBGridFreeInEvent& f, TControl&) { f.Key('A', 0, "a"); };

// Each row gives the event's name, the grid maker, the installer of the freeing handler, a setup
// step and the input step that fires the event.
const Row ROWS[] = {
    {"CellMouseClick", Grid, Frees(&TDBGridGx::SetOnCellMouseClick), Nothing, ClickCell},
    {"CellClick", Grid, FreesGrid(&TDBGridGx::SetOnCellClick), Nothing, ClickCell},
    {"TitleClick", Grid, FreesGrid(&TDBGridGx::SetOnTitleClick), Nothing, ClickTitle},
    {"IndicatorTitleMouseDown", Grid, Frees(&TDBGridGx::SetOnIndicatorTitleMouseDown), Nothing, ClickIndicatorTitle},
    {"MouseWheelDown", Grid, Frees(&TDBGridGx::SetOnMouseWheelDown), Nothing, WheelDown},
    {"Click", Grid, Frees(&TDBGridGx::SetOnClick), Nothing, ClickCell},
    {"DblClick", Grid, Frees(&TDBGridGx::SetOnDblClick), Nothing, DoubleClickCell},
    {"MouseDown", Grid, Frees(&TDBGridGx::SetOnMouseDown), Nothing, ClickCell},
    {"MouseUp", Grid, Frees(&TDBGridGx::SetOnMouseUp), Nothing, ClickCell},
    {"KeyDown", Grid, Frees(&TDBGridGx::SetOnKeyDown), FocusIt, Letter},
    {"KeyPress", Grid, Frees(&TDBGridGx::SetOnKeyPress), FocusIt, Letter},
    {"KeyUp", Grid, Frees(&TDBGridGx::SetOnKeyUp), FocusIt, Down},
    {"EditorKeyDown", EditingGrid, Frees(&TDBGridGx::SetOnKeyDown), OpenEditor, Letter},
    {"EditorKeyPress", EditingGrid, Frees(&TDBGridGx::SetOnKeyPress), OpenEditor, Letter},
    {"EditorKeyUp", EditingGrid, Frees(&TDBGridGx::SetOnKeyUp), OpenEditor, Letter},
};

// Each row runs as its own test.
TEST_P(DBGridFreeInEvent, TheGridLeavesItsStateAloneOnceTheHandlerFreesIt) { free_in_event::Run(*this, GetParam()); }

// The rows' names become the test names.
INSTANTIATE_TEST_SUITE_P(EveryEvent, DBGridFreeInEvent, ::testing::ValuesIn(ROWS),
                         free_in_event::RowName<DBGridFreeInEvent>);

} // namespace
