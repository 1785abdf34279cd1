#pragma once

class TCustomDBGridGx;

namespace grid_core::detail {

// Fits a data grid's columns to its client width: with the grid's AutoFitColWidths the columns
// marked AutoFitColWidth share what the others leave, in proportion to the base widths they had
// when fitting was switched on.
class TDBGridGxAutoFit {
public:
    explicit TDBGridGxAutoFit(TCustomDBGridGx& grid) : m_grid(grid) {}

    void FitToClient();
    // The user sized fitted column `index` to `newWidth`.
    void RebaseSizedColumn(int index, int newWidth);

private:
    [[nodiscard]] int AvailableWidth(int othersWidth, int visibleCount) const;

    TCustomDBGridGx& m_grid;
};

} // namespace grid_core::detail
