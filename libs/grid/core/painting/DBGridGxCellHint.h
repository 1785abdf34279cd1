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

private:
    TCustomDBGridGx& m_grid;
};

} // namespace grid_core::detail
