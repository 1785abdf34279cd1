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
    [[nodiscard]] int FootersWidth(TColumnGx& column) const;

    TCustomDBGridGx& m_grid;
};

} // namespace grid_core::detail
