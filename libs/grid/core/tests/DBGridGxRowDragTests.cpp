// Dragging the marked records of a multi-selecting grid that drags automatically, by injected
// mouse input.
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

class DBGridRowDrag : public DBGridFixture {
protected:
    // Ten people in a multi-selecting grid with DragMode dmAutomatic that takes drops on itself;
    // every drag event is told.
    void ShowDraggablePeople(TDBGridOptions options = ManagerOptions + TDBGridOptions{dgMultiSelect})
    {
        ShowPeople(10);
        m_db->SetOptions(options);
        m_db->SetDragMode(dmAutomatic);
        m_db->SetOnStartDrag(TStartDragEvent::FromFunction([this](TObject*, TObject*&) { m_told.push_back("start"); }));
        m_db->SetOnDragOver(TDragOverEvent::FromFunction(
            [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; }));
        m_db->SetOnDragDrop(TDragDropEvent::FromFunction([this](TObject*, TObject*, int, int y) {
            m_told.push_back("dropped on row " + std::to_string(m_db->CellAtPoint(1, y).Y - m_db->TitleOffset()));
        }));
        m_db->SetOnEndDrag(TEndDragEvent::FromFunction(
            [this](TObject*, TObject* target, int, int) { m_told.push_back(target ? "ended" : "ended nowhere"); }));
    }

    [[nodiscard]] POINT Row(int dataRow) const { return CellCentre(1, m_db->TitleOffset() + dataRow); }
    [[nodiscard]] POINT Indicator(int dataRow) const { return CellCentre(0, m_db->TitleOffset() + dataRow); }

    // Ctrl-clicks the indicators of data rows 1 and 2; the double-click time passes around each
    // click, so that none makes a double click with the presses around it.
    void MarkRowsOneAndTwo()
    {
        for (const int dataRow : {1, 2}) {
            m_clock.Advance(GetDoubleClickTime() + 1);
            ClickWith(Indicator(dataRow), ModControl);
        }
        m_clock.Advance(GetDoubleClickTime() + 1);
    }

    // The data rows whose records are marked.
    [[nodiscard]] std::vector<int> Marked() const
    {
        std::vector<int> rows;
        for (int row = 0; row < VisibleRows(); ++row) {
            int index = 0;
            if (m_db->SelectedRows().Locate(m_db->BookmarkOfRow(row), index))
                rows.push_back(row);
        }
        return rows;
    }

    // The left button comes up with `modifiers` held.
    void ReleaseWith(POINT client, unsigned modifiers)
    {
        const HWND hwnd = TargetHandle();
        m_display->InjectMouseButton(TopLevelId(hwnd), InTopLevel(hwnd, client), MouseButton::Left, false,
                                     modifiers | ModLeftButton);
        Pump();
    }

    std::vector<std::string> m_told;
    FakeClock m_clock;
};

using Rows = std::vector<int>;
using Told = std::vector<std::string>;

// A press on a marked record keeps the marks; moving the drag threshold from it drags them, and
// the drop leaves the marks and the current record as they were.
TEST_F(DBGridRowDrag, MovingFromAMarkedRecordDragsTheMarkedRecords)
{
    ShowDraggablePeople();
    MarkRowsOneAndTwo();
    Press(Row(2), true);
    EXPECT_EQ(Marked(), (Rows{1, 2})) << "the press is no plain click that drops the marks";
    MoveHeld({Row(2).x + GetSystemMetrics(SM_CXDRAG) - 1, Row(2).y + GetSystemMetrics(SM_CYDRAG) - 1});
    EXPECT_TRUE(m_told.empty()) << "short of the threshold nothing is dragged";
    MoveHeld(Row(5));
    EXPECT_EQ(m_told, Told{"start"});
    MoveHeld(Row(6));
    Press(Row(6), false);
    EXPECT_EQ(m_told, (Told{"start", "dropped on row 6", "ended"}));
    EXPECT_EQ(Marked(), (Rows{1, 2})) << "the drag marked no record it passed";
    EXPECT_EQ(RecNo(), 3) << "the pressed record is current, not the one the drag passed";

    m_told.clear();
    Click(Row(4));
    EXPECT_TRUE(m_told.empty()) << "the drag is over: a click is a click";
    EXPECT_EQ(RecNo(), 5);
}

// Released where it was pressed, the press on a marked record is a click after all: Ctrl on a
// row-select grid toggles the record, anything else drops the marks (with dghClearSelection).
TEST_F(DBGridRowDrag, ReleasedWithoutMovingThePressIsAClick)
{
    struct Case {
        const char* Name;
        TDBGridOptions Options;
        bool ClearSelection;
        bool OnIndicator;
        unsigned ReleaseModifiers;
        Rows Expected;
    };
    const TDBGridOptions rowSelect = ManagerOptions + TDBGridOptions{dgMultiSelect};
    const TDBGridOptions cells = rowSelect - TDBGridOptions{dgRowSelect};
    const Case cases[] = {
        {"plain release", rowSelect, true, false, 0, {}},
        {"Ctrl toggles the record", rowSelect, true, false, ModControl, {1}},
        {"Ctrl toggles from the indicator too", rowSelect, true, true, ModControl, {1}},
        {"Ctrl without row select clears", cells, true, true, ModControl, {}},
        {"plain release on the indicator", cells, true, true, 0, {}},
        {"without dghClearSelection the marks stay", rowSelect, false, false, 0, {1, 2}},
    };
    ShowDraggablePeople();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_db->SetOptions(c.Options);
        m_db->SetOptionsGx(c.ClearSelection ? m_db->OptionsGx() + TDBGridGxOptions{dghClearSelection}
                                            : m_db->OptionsGx() - TDBGridGxOptions{dghClearSelection});
        m_db->DataSelection().Clear();
        MarkRowsOneAndTwo();
        ASSERT_EQ(Marked(), (Rows{1, 2}));
        const POINT pressed = c.OnIndicator ? Indicator(2) : Row(2);
        Press(pressed, true);
        EXPECT_EQ(Marked(), (Rows{1, 2})) << "the press keeps the marks";
        ReleaseWith(pressed, c.ReleaseModifiers);
        EXPECT_EQ(Marked(), c.Expected);
        EXPECT_TRUE(m_told.empty());
    }
}

// Only a plain press on a marked record of a grid that drags automatically arms a drag: the
// others select as the grid always does, and dragging marks the records passed.
TEST_F(DBGridRowDrag, OtherPressesSelectAsBefore)
{
    struct Case {
        const char* Name;
        TDragMode Mode;
        int PressedRow;
        unsigned Modifiers;
        Rows Expected;
    };
    const Case cases[] = {
        {"an unmarked record", dmAutomatic, 4, 0, {4, 5, 6}},
        {"a manual drag mode", dmManual, 2, 0, {2, 3, 4, 5, 6}},
        {"Shift held", dmAutomatic, 2, ModShift, {1, 2}},
    };
    ShowDraggablePeople();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_db->SetDragMode(dmAutomatic);
        m_db->DataSelection().Clear();
        MarkRowsOneAndTwo();
        m_db->SetDragMode(c.Mode);
        const HWND hwnd = TargetHandle();
        m_display->InjectMouseButton(TopLevelId(hwnd), InTopLevel(hwnd, Indicator(c.PressedRow)), MouseButton::Left,
                                     true, c.Modifiers);
        Pump();
        MoveHeld(Indicator(6));
        ReleaseWith(Indicator(6), c.Modifiers);
        EXPECT_TRUE(m_told.empty());
        EXPECT_EQ(Marked(), c.Expected);
    }
}

// Esc while the mouse is held drops the marks and ends what the press began: pressed on a marked
// record, the armed drag; pressed on an unmarked record's indicator, the marking of the records
// passed. Neither moving nor the release does anything more.
TEST_F(DBGridRowDrag, EscapeEndsWhatThePressBegan)
{
    ShowDraggablePeople();
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "a marked record" : "an unmarked record's indicator");
        MarkRowsOneAndTwo();
        Press(marked ? Row(2) : Indicator(4), true);
        Key(VK_ESCAPE);
        EXPECT_EQ(Marked(), Rows{});
        MoveHeld(Row(6));
        ReleaseWith(Row(6), ModControl);
        EXPECT_TRUE(m_told.empty());
        EXPECT_EQ(Marked(), Rows{}) << "neither the move nor the release marked anything";
    }
}

// Record moving by the indicator keeps its presses on the grid that drags automatically; a press
// on a marked record's cells still drags it.
TEST_F(DBGridRowDrag, RecordMovingKeepsTheIndicator)
{
    ShowDraggablePeople();
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghRecordMoving});
    // How many records moved, and to which record number.
    using Moves = std::vector<std::pair<std::size_t, int>>;
    Moves moves;
    m_db->SetOnMoveRecords(TMoveRecordsEventGx::FromFunction(
        [&](TObject*, const std::vector<std::string>& bookmarks, int toRecNo, int, bool checkOnly, bool& result) {
            if (!checkOnly)
                moves.emplace_back(bookmarks.size(), toRecNo);
            result = true;
        }));
    MarkRowsOneAndTwo();
    Press(Indicator(1), true);
    MoveHeld(Indicator(5));
    Press(Indicator(5), false);
    EXPECT_EQ(moves, (Moves{{2, 6}})) << "both marked records go after the fifth one";
    EXPECT_TRUE(m_told.empty()) << "moving records is no drag";

    Press(Row(1), true);
    MoveHeld(Row(5));
    Press(Row(5), false);
    EXPECT_EQ(m_told, (Told{"start", "dropped on row 5", "ended"}));
    EXPECT_EQ(moves.size(), 1u);
}

// A handler of the drag's start may free the grid.
TEST_F(DBGridRowDrag, TheStartOfTheDragMayFreeTheGrid)
{
    ShowDraggablePeople();
    MarkRowsOneAndTwo();
    m_db->SetOnStartDrag(TStartDragEvent::FromFunction([this](TObject*, TObject*&) {
        delete m_db;
        m_db = nullptr;
        m_target = nullptr;
    }));
    const POINT from = Row(2);
    const POINT to = Row(5);
    const HWND hwnd = TargetHandle();
    MouseInput(*m_display).Press(hwnd, from, true);
    Pump();
    MouseInput(*m_display).MoveHeld(hwnd, to);
    Pump();
    EXPECT_EQ(m_db, nullptr);
    MouseInput(*m_display).Press(m_grid->Handle(), to, false);
    Pump();
}

} // namespace
