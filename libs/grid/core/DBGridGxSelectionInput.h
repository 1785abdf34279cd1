#pragma once

#include "libs/grid/core/base/GridsGx.h"
#include "platform/classlib/data/DB.h"

class TColumnGx;
class TCustomDBGridGx;

namespace grid_core::detail {

// How the data grid's selection is made with the mouse and the keys: clicks and Shift or Ctrl
// with them, drags that mark records, span a rectangle of cells or select whole columns, and
// Shift with the arrow keys; on a grid that drags automatically, a press on a marked record drags
// the marked records. It keeps where the marking began and what a drag has covered so far.
class TDBGridGxSelectionInput {
public:
    explicit TDBGridGxSelectionInput(TCustomDBGridGx& grid) : m_grid(grid) {}

    // A press on the title of `column`: true when it selected the column (the press is then the
    // selection's); StartColumnDrag lets dragging extend it.
    [[nodiscard]] bool TitlePress(TColumnGx* column, TShiftState shift, TGridCoord cell, int y);
    void StartColumnDrag() { m_selectDrag.Kind = TSelectDrag::Columns; }
    // A press that moved the current cell from `before` to the data cell `cell`.
    void DataPress(TGridCoord before, TGridCoord cell, TShiftState shift);
    // A press on a record's row: its indicator, or any cell of a row-select grid.
    void RowPress(TGridCoord cell, TShiftState shift);
    // While the grid takes a press under its automatic drag mode, a press may arm a drag.
    void SetPressMayDrag(bool value) { m_pressMayDrag = value; }
    // A plain left press at (x, y) on a marked record, when presses may drag: true when it armed
    // a drag of the marked records, and then it marks nothing.
    [[nodiscard]] bool ArmRowDrag(TGridCoord cell, TShiftState shift, int x, int y);
    // The armed drag begins once the mouse has moved the drag threshold from the press.
    void BeginArmedDrag(int x, int y);
    void MouseMove(int x, int y);
    // An armed drag released where it was pressed: Ctrl on a row-select grid toggles the pressed
    // record, else dghClearSelection drops the selection.
    void MouseUp(TShiftState shift);
    // The mouse was taken away: what the press began ends here.
    void Cancel();
    // The drag timer brought in another record: the drag follows the cursor there.
    void FollowCursor();

    // Ctrl+A and Esc; false when the key is not the selection's.
    [[nodiscard]] bool Key(WORD key, TShiftState shift);
    // A key that moves to another record was pressed: without Shift it is a plain move.
    void NavigationKey(WORD key, TShiftState shift);
    // The current record or cell moved with nothing to extend: dghClearSelection drops the
    // selection.
    void PlainMove();
    // Moves by records, Shift marking the records passed; false when the data set did not move.
    bool MoveRows(int distance, TShiftState shift);
    // The first (direction < 0) or last record on screen.
    void MoveToScreenEdge(int direction, bool extend);

private:
    void MarkByDataClick(TGridCoord before, TGridCoord cell, TShiftState shift);
    [[nodiscard]] bool ClicksMarkRows() const;
    void MarkRowsFromAnchor();
    void StartRectangleDrag(TGridCoord cell, TShiftState shift);
    void DragRectangleTo(int x, int y);
    void DragRowsTo(int y);
    void DragColumnsTo(int x);
    void MarkRecordsBetween(const TBookmarkStr& from, const TBookmarkStr& to, bool mark);

    TCustomDBGridGx& m_grid;
    bool m_pressMayDrag = false;
    // A press on a marked record that moving turns into a drag of the marked records.
    struct TArmedDrag {
        bool Armed = false;
        TBookmarkStr Pressed;
        TPoint Press{};
    } m_armedDrag;
    // Where Shift with the keys or the mouse began marking rows.
    TBookmarkStr m_rowAnchor;
    // A press on a data cell that dragging turns into a rectangle of cells.
    struct TRectangleDrag {
        bool Active = false;
        TGridCoord Last{-1, -1};
        int AnchorCol = -1;
        TBookmarkStr Anchor;
    } m_rectangleDrag;
    // A press that dragging turns into marked records (over the indicator, or the rows of a
    // row-select grid) or into selected whole columns (over the titles' select zone).
    struct TSelectDrag {
        enum TKind { None, Rows, Columns } Kind = None;
        TBookmarkStr Anchor;
        TBookmarkStr Last;
        bool Mark = true;
    } m_selectDrag;
};

} // namespace grid_core::detail
