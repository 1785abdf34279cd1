#pragma once

#include "libs/grid/core/base/GridsGx.h"
#include "platform/classlib/data/DB.h"

#include <string>
#include <vector>

class TCustomDBGridGx;

namespace grid_core::detail {

// Moving records by dragging them by the indicator, with dghRecordMoving: a press on the
// indicator of a marked record (of any record when the grid marks none) starts the drag when the
// grid's OnMoveRecords agrees; a dotted line across the rows shows where the records would go,
// and follows the mouse, scrolling the records at the top and bottom edges on the drag timer; the
// release hands the marked records (or the pressed one) and the record number of the row under
// the line to OnMoveRecords.
class TDBGridGxRecordMoving {
public:
    // The drag timer: a tick every 60 ms scrolls while the mouse is above or below the rows.
    static constexpr UINT_PTR TimerId = 1;
    static constexpr UINT TimerInterval = 60;

    explicit TDBGridGxRecordMoving(TCustomDBGridGx& grid) : m_grid(grid) {}

    [[nodiscard]] bool Active() const { return m_active; }
    // A left press on grid cell `cell`; true when it started moving records.
    bool Press(TGridCoord cell, TShiftState shift);
    void MouseMove(int y);
    // The drag timer's look at the mouse.
    void Tick();
    // The release at client y: the line goes to the row under it, though no move may have told the
    // way there (a display merges a quick drag's moves), and the records go to the line.
    void Drop(int y);
    // Ends the drag; `drop` moves the records to the line.
    void End(bool drop);
    // The grid painted its cells: the line goes over them again.
    void Painted() const;

private:
    // The data row under client point y, within the rows shown.
    [[nodiscard]] int RowAt(int y) const;
    // Where the line stands: above a row before the pressed record, below one after it.
    [[nodiscard]] int LineY() const;
    void DrawLine() const;
    void MoveLineTo(int dataRow);
    [[nodiscard]] std::vector<std::string> MovedBookmarks() const;

    TCustomDBGridGx& m_grid;
    bool m_active = false;
    TBookmarkStr m_bookmark;
    int m_dropRow = -1;
};

} // namespace grid_core::detail
