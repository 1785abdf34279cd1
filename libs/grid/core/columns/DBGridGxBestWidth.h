#pragma once

class TColumnGx;
class TCustomDBGridGx;

namespace grid_core::detail {

// The best width of a data grid's column: wide enough for its title, the text of every record
// and its footers.
class TDBGridGxBestWidth {
public:
    explicit TDBGridGxBestWidth(TCustomDBGridGx& grid) : m_grid(grid) {}

    [[nodiscard]] int Of(TColumnGx& column) const;

private:
    [[nodiscard]] int TitleWidth(TColumnGx& column) const;
    [[nodiscard]] int RecordsWidth(TColumnGx& column) const;
    // The record's text as the cell events make it, measured in the font they leave.
    [[nodiscard]] int RecordWidth(TColumnGx& column, bool wrap) const;
    [[nodiscard]] int FootersWidth(TColumnGx& column) const;

    TCustomDBGridGx& m_grid;
};

} // namespace grid_core::detail
