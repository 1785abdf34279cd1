#pragma once

class TCustomDBGridGx;
struct THintInfo;

namespace grid_core::detail {

// Cell tool tips: a title, data or footer cell whose text does not fit shows it whole in a tip
// laid over the cell.
class TDBGridGxCellHint {
public:
    explicit TDBGridGxCellHint(TCustomDBGridGx& grid) : m_grid(grid) {}

    // Fills in the hint for the cell under the cursor, after the control's own hint.
    void Fill(THintInfo& info) const;
    // Whether the cell at (x, y) shows a tool tip of its own, which appears without the pause:
    // a title with ToolTips and no Hint, a data cell of a column with ToolTips, a footer with ToolTips.
    [[nodiscard]] bool TipCellAt(int x, int y) const;

private:
    TCustomDBGridGx& m_grid;
};

} // namespace grid_core::detail
