/*
 * These tests cover how the grid's data selection answers mouse and keys. Ctrl and plain clicks
 * mark records by bookmark, and Shift-clicks and drags span rectangles. Clicks and drags in the
 * titles' bottom strip select columns. Select-all, Escape, the allowed selection kinds, and
 * rectangle reads after the data set closes are covered as well. The fixture shows ten records of
 * six number columns and counts OnSelectionChanged calls. It turns data column and row numbers
 * into client points by adding the indicator and title offsets. Highlighting is checked by reading
 * the colour of painted pixels.
 */
#include "libs/grid/core/DBGridGxSelection.h"
#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/data/DBDataSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DBGridSelection : public DBGridFixture {
protected:
    // Ten records of six number fields A..F, a grid column each.
    void ShowWide(const TDBGridOptions& options)
    {
        Exec("CREATE TABLE W (ID INTEGER PRIMARY KEY, A INTEGER, B INTEGER, C INTEGER, D INTEGER, E INTEGER, "
             "F INTEGER)");
        // The recursive query yields 1..10, and each row gets that number in every field, so row x
        // holds x throughout.
        Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10) "
             "INSERT INTO W SELECT x, x, x, x, x, x, x FROM n");
        ShowQuery("SELECT ID, A, B, C, D, E, F FROM W ORDER BY ID", [&](TDBGridGx& grid) {
            // One column is added per field, in order, 50 pixels wide, so selected column indexes
            // 0..5 stand for A..F.
            for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
                TColumnGx* column = grid.Columns().Add();
                column->SetFieldName(name);
                column->SetWidth(50);
            }
            grid.SetOptions(options);
            // Each selection change counts one, so tests can check whether a change was reported
            // at all.
            grid.SetOnSelectionChanged(TNotifyEvent::FromFunction([this](TObject*) { ++m_changes; }));
        });
    }

    [[nodiscard]] POINT Centre(int col, int row) const
    {
        const TRect rect = m_db->CellRect(col, row);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    [[nodiscard]] POINT DataCell(int dataCol, int dataRow) const
    {
        // With an indicator and one title row, DataCell(0, 1) is grid cell (1, 2).
        return Centre(dataCol + m_db->IndicatorOffset(), dataRow + m_db->TitleOffset());
    }
    [[nodiscard]] std::uint32_t Pixel(int dataCol, int dataRow) const
    {
        const TRect rect = m_db->CellRect(dataCol + 1, dataRow + m_db->TitleOffset());
        // The sampled point is a few pixels in from the cell's top-left corner, away from its
        // edges.
        return Shown({rect.left + 3, rect.top + 2});
    }
    [[nodiscard]] std::vector<int> SelectedColumns()
    {
        // Column indexes, in the order the selection lists them.
        std::vector<int> indexes;
        TDBGridGxSelectionCols& cols = m_db->DataSelection().Columns();
        for (int i = 0; i < cols.Count(); ++i)
            indexes.push_back(cols.Items(i)->Index());
        return indexes;
    }

    int m_changes = 0;
};

using Indexes = std::vector<int>;

TEST_F(DBGridSelection, ControlClicksMarkRecordsAndAPlainClickMarksItsRecordAlone)
{
    ShowWide(ManagerOptions + TDBGridOptions{dgMultiSelect});
    ClickWith(DataCell(0, 1), ModControl);
    ClickWith(DataCell(0, 3), ModControl);
    EXPECT_EQ(m_db->DataSelection().SelectionType(), gstRecordBookmarks);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 2);
    EXPECT_GT(m_changes, 0);
    Pump();
    EXPECT_EQ(Pixel(2, 1), SysRgb(COLOR_HIGHLIGHT)) << "a marked record is highlighted";
    EXPECT_NE(Pixel(2, 2), SysRgb(COLOR_HIGHLIGHT));
    // The grid rectangle runs from the first to the last marked row, so it covers the unmarked row
    // 2 between them.
    const TGridRectGx rows = m_db->DataSelection().SelectionToGridRect();
    EXPECT_EQ(rows.Top, m_db->TitleOffset() + 1);
    EXPECT_EQ(rows.Bottom, m_db->TitleOffset() + 3);

    ClickWith(DataCell(0, 1), ModControl);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 1);
    // A plain click replaces every mark with its own record.
    Click(DataCell(0, 5));
    EXPECT_EQ(m_db->DataSelection().SelectionType(), gstRecordBookmarks);
    ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 1);
    EXPECT_EQ(m_db->SelectedRows().Bookmark(0), m_db->BookmarkOfRow(5));
}

// A plain click marks its record where clicks mark rows (row-select grids, and grids that span
// no rectangles), so that Ctrl-clicks add to it; where a click may start a rectangle, or the grid
// marks nothing, it marks nothing.
TEST_F(DBGridSelection, APlainClickMarksItsRecordWhereClicksMarkRows)
{
    const struct {
        const char* Grid;
        TDBGridOptions Options;
        TDBGridGxAllowedSelections Allowed;
        int Marked;
    } cases[] = {
        {"row select", ManagerOptions + TDBGridOptions{dgMultiSelect}, {gstRecordBookmarks, gstRectangle, gstAll}, 3},
        {"no rectangles", DefaultDBGridOptions + TDBGridOptions{dgMultiSelect}, {gstRecordBookmarks, gstAll}, 3},
        {"rectangles", DefaultDBGridOptions + TDBGridOptions{dgMultiSelect}, {gstRecordBookmarks, gstRectangle}, 2},
        {"single select", ManagerOptions, {gstRecordBookmarks, gstRectangle, gstAll}, 0},
    };
    ShowWide(ManagerOptions);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Grid);
        m_db->SetOptions(c.Options);
        m_db->SetAllowedSelections(c.Allowed);
        // Each case starts from an empty selection, so earlier marks cannot add to the count.
        m_db->DataSelection().Clear();
        Click(DataCell(0, 2));
        ClickWith(DataCell(0, 4), ModControl);
        ClickWith(DataCell(0, 6), ModControl);
        EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), c.Marked);
    }
}

// Moving by records, paging and jumping to either end leave the marked records behind, unless Shift extends them.
TEST_F(DBGridSelection, MovingWithoutShiftDropsTheMarkedRecords)
{
    struct Case {
        WORD Key;
        unsigned Modifiers;
    };
    // clang-format off
    const Case cases[] = {{VK_DOWN, 0},           {VK_UP, 0},
                          {VK_NEXT, 0},           {VK_PRIOR, 0},           {VK_HOME, 0},
                          {VK_END, 0},            {VK_NEXT, ModControl},   {VK_PRIOR, ModControl},
                          {VK_HOME, ModControl},  {VK_END, ModControl},    {VK_DOWN, ModControl}};
    // clang-format on
    ShowWide(ManagerOptions + TDBGridOptions{dgMultiSelect});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << " modifiers " << c.Modifiers);
        ClickWith(DataCell(0, 1), ModControl);
        ClickWith(DataCell(0, 3), ModControl);
        // Each pass marks anew, because the key in the previous pass dropped the marks.
        ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 2);
        Key(c.Key, c.Modifiers);
        EXPECT_EQ(m_db->DataSelection().SelectionType(), gstNon);
        EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 0);
    }
    ClickWith(DataCell(0, 1), ModControl);
    ClickWith(DataCell(0, 3), ModControl);
    // Shift with PgUp from row 3 keeps both marks and adds the rows moved over.
    Key(VK_PRIOR, ModShift);
    EXPECT_GE(m_db->SelectedRows().BookmarkCount(), 2) << "Shift extends the marks instead";
}

TEST_F(DBGridSelection, ShiftClicksSpanARectangleThatFoldsBackToNothing)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect});
    Click(DataCell(1, 1));
    // The plain click anchors at data cell (1, 1). The Shift-click spans to (3, 4): grid columns
    // 2..4, rows top+1..top+4.
    ClickWith(DataCell(3, 4), ModShift);
    TDBGridGxSelection& selection = m_db->DataSelection();
    ASSERT_EQ(selection.SelectionType(), gstRectangle);
    const int top = m_db->TitleOffset();
    EXPECT_EQ(selection.SelectionToGridRect(), (TGridRectGx{2, top + 1, 4, top + 4}));
    // IsCellSelected takes a column index and a bookmark. Column 2 of row 3 lies inside; column 0
    // lies left of the rectangle and row 5 below it.
    EXPECT_TRUE(selection.IsCellSelected(2, m_db->BookmarkOfRow(3)));
    EXPECT_FALSE(selection.IsCellSelected(0, m_db->BookmarkOfRow(3)));
    EXPECT_FALSE(selection.IsCellSelected(2, m_db->BookmarkOfRow(5)));
    Pump();
    // The grid is focused before its highlight is read from the screen.
    m_form->SetActiveControl(m_db);
    Pump();
    EXPECT_EQ(Pixel(2, 2), SysRgb(COLOR_HIGHLIGHT));
    EXPECT_NE(Pixel(0, 2), SysRgb(COLOR_HIGHLIGHT));

    ClickWith(DataCell(1, 1), ModShift);
    EXPECT_EQ(selection.SelectionType(), gstNon) << "back on the anchor: one cell is no selection";
}

TEST_F(DBGridSelection, ShiftClickedTitlesWalkFromTheAnchorAndTakeBackWhatTheyAdded)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgMultiSelect});
    // Clicks in the strip along the bottom of the titles select columns.
    const auto title = [&](int dataCol) { return POINT{Centre(dataCol + 1, 0).x, m_db->CellRect(1, 0).bottom - 3}; };
    // The Ctrl-click anchors at column 2. Shift to 5 adds 3..5, and Shift to 0 takes 3..5 back and
    // adds 0 and 1.
    ClickWith(title(2), ModControl);
    EXPECT_EQ(SelectedColumns(), (Indexes{2}));
    ClickWith(title(5), ModShift);
    EXPECT_EQ(SelectedColumns(), (Indexes{2, 3, 4, 5}));
    ClickWith(title(0), ModShift);
    EXPECT_EQ(SelectedColumns(), (Indexes{0, 1, 2})) << "the right-hand ones were taken back";
    EXPECT_EQ(m_db->DataSelection().SelectionType(), gstColumns);
    // Grid columns 1..3 are data columns 0..2, after the indicator.
    EXPECT_EQ(m_db->DataSelection().SelectionToGridRect().Left, 1);
    EXPECT_EQ(m_db->DataSelection().SelectionToGridRect().Right, 3);

    // A hidden column inside a shift range is never added.
    ClickWith(title(2), ModControl); // off
    ClickWith(title(2), ModControl); // on again: a new anchor
    m_db->Columns().ColumnAt(4)->SetVisible(false);
    ClickWith(title(5), ModShift);
    // Column 4 is hidden and skipped, while 3 and 5 are added.
    EXPECT_EQ(SelectedColumns(), (Indexes{0, 1, 2, 3, 5}));

    // A removed column leaves the selection (the layout refreshes it); F moves to index 4.
    delete m_db->Columns().ColumnAt(3);
    // Deleting D (index 3) drops it from the selection and renumbers F from 5 to 4.
    EXPECT_EQ(SelectedColumns(), (Indexes{0, 1, 2, 4}));
}

// A plain click in the strip selects only that column; higher up the title is a title.
TEST_F(DBGridSelection, APlainClickInATitlesBottomStripSelectsTheColumn)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgMultiSelect});
    const TRect rect = m_db->CellRect(3, 0);
    // Three pixels above the title's bottom lies inside the strip; ten pixels above lies outside
    // it.
    Click({(rect.left + rect.right) / 2, rect.bottom - 3});
    EXPECT_EQ(SelectedColumns(), (Indexes{2}));
    Click({(rect.left + rect.right) / 2, rect.bottom - 10});
    EXPECT_EQ(SelectedColumns(), (Indexes{2})) << "above the strip the title is a title";
    const TRect other = m_db->CellRect(5, 0);
    // A plain click on another column's strip replaces the earlier column.
    Click({(other.left + other.right) / 2, other.bottom - 3});
    EXPECT_EQ(SelectedColumns(), (Indexes{4}));
}

// Dragging over the titles' bottom strip selects the whole columns passed over.
TEST_F(DBGridSelection, DraggingOverTitlesSelectsColumns)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgMultiSelect});
    const auto strip = [&](int dataCol) { return POINT{Centre(dataCol + 1, 0).x, m_db->CellRect(1, 0).bottom - 3}; };
    Press(strip(1), true);
    MoveHeld(strip(4));
    // Pressing over column 1 and moving to 4 selects every column between them.
    EXPECT_EQ(SelectedColumns(), (Indexes{1, 2, 3, 4}));
    MoveHeld(strip(2));
    EXPECT_EQ(SelectedColumns(), (Indexes{1, 2})) << "back over the columns takes them back";
    Press(strip(2), false);
    MoveHeld(strip(5));
    EXPECT_EQ(SelectedColumns(), (Indexes{1, 2})) << "released, the mouse selects nothing";
}

// Dragging over the indicator marks the records passed over; on a row-select grid dragging
// over the rows does too, and coming back unmarks what was passed.
TEST_F(DBGridSelection, DraggingOverTheIndicatorMarksRecords)
{
    ShowWide(ManagerOptions + TDBGridOptions{dgMultiSelect});
    const auto indicator = [&](int dataRow) { return Centre(0, dataRow + m_db->TitleOffset()); };
    const auto marked = [&] {
        std::vector<int> rows;
        // Data rows 0..9 whose bookmarks the marked list can find.
        for (int row = 0; row < 10; ++row) {
            int index = 0;
            if (m_db->SelectedRows().Locate(m_db->BookmarkOfRow(row), index))
                rows.push_back(row);
        }
        return rows;
    };
    Press(indicator(5), true);
    EXPECT_EQ(marked(), (Indexes{5})) << "the press marks its record";
    MoveHeld(indicator(2));
    // The marks span from the pressed row to the row under the mouse, 2..5; moving back to 4
    // leaves 4..5.
    EXPECT_EQ(marked(), (Indexes{2, 3, 4, 5}));
    MoveHeld(indicator(4));
    EXPECT_EQ(marked(), (Indexes{4, 5}));
    Press(indicator(4), false);

    // This press lands on an unmarked record, so the earlier marks 4 and 5 go; only 7 and 8 remain
    // after the drag.
    Press(DataCell(2, 7), true);
    MoveHeld(DataCell(2, 8));
    Press(DataCell(2, 8), false);
    EXPECT_EQ(marked(), (Indexes{7, 8})) << "a row-select grid's rows";
}

// Dragging over the cells spans a rectangle from the cell pressed.
TEST_F(DBGridSelection, DraggingOverCellsSelectsARectangle)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect});
    Press(DataCell(1, 1), true);
    MoveHeld(DataCell(2, 2));
    MoveHeld(DataCell(3, 4));
    Press(DataCell(3, 4), false);
    TDBGridGxSelection& selection = m_db->DataSelection();
    ASSERT_EQ(selection.SelectionType(), gstRectangle);
    // With one title row and the indicator, data (1, 1)..(3, 4) is grid rectangle (2, 2)..(4, 5).
    EXPECT_EQ(selection.SelectionToGridRect(), (TGridRectGx{2, 2, 4, 5}));
}

// With rows selected, Shift-click marks every record from the one clicked before.
TEST_F(DBGridSelection, ShiftClickMarksTheRowsFromTheAnchor)
{
    ShowWide(ManagerOptions + TDBGridOptions{dgMultiSelect});
    ClickWith(DataCell(0, 2), ModControl);
    ClickWith(DataCell(0, 6), ModShift);
    // Rows 2..6 inclusive: five records.
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 5);
    EXPECT_EQ(m_db->SelectedRows().SelectionToGridRect(m_db->ColCount()).Top, m_db->TitleOffset() + 2);
    EXPECT_EQ(m_db->SelectedRows().SelectionToGridRect(m_db->ColCount()).Bottom, m_db->TitleOffset() + 6);
}

TEST_F(DBGridSelection, SelectAllEscapeAndAllowedKinds)
{
    ShowWide(ManagerOptions + TDBGridOptions{dgMultiSelect});
    Key('A', ModControl);
    TDBGridGxSelection& selection = m_db->DataSelection();
    EXPECT_EQ(selection.SelectionType(), gstAll);
    const int changes = m_changes;
    // A second select-all while everything is already selected reports no change.
    selection.SelectAll();
    EXPECT_EQ(m_changes, changes) << "a second select-all does nothing";
    Key(VK_ESCAPE);
    EXPECT_EQ(selection.SelectionType(), gstNon);

    // With only rectangles allowed, Ctrl+A, a Ctrl-click on a cell, and a Ctrl-click near the top
    // of a title all leave nothing selected.
    m_db->SetAllowedSelections({gstRectangle});
    Key('A', ModControl);
    ClickWith(DataCell(0, 2), ModControl);
    EXPECT_EQ(selection.SelectionType(), gstNon);
    ClickWith({Centre(1, 0).x, 3}, ModControl);
    EXPECT_EQ(selection.SelectionType(), gstNon);
}

TEST_F(DBGridSelection, RectangleReadsNeedAnActiveDataSet)
{
    ShowWide(ManagerOptions - TDBGridOptions{dgRowSelect});
    // The bookmark is taken while the data set is still open.
    const TBookmarkStr bookmark = m_db->BookmarkOfRow(0);
    m_query->Close();
    TDBGridGxSelectionRect& rect = m_db->DataSelection().Rect();
    try {
        (void)rect.CellSelected(0, bookmark);
        FAIL() << "no error";
    } catch (const EInvalidGridOperationGx& error) {
        EXPECT_STREQ(error.what(), "Error in function TDBGridGxSelectionRect.CellSelected");
    }
    EXPECT_THROW((void)rect.TopRow(), EInvalidGridOperationGx);
    // The grid rectangle gives an empty result rather than raising.
    EXPECT_EQ(m_db->DataSelection().SelectionToGridRect(), TGridRectGx{});
}

} // namespace
