#include "libs/grid/core/painting/DBGridGxCellHint.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "platform/classlib/forms/Hints.h"

namespace {

// What a tip would show for a cell.
struct TCellTip {
    std::string Text;
    TAlignment Alignment = taLeftJustify;
    bool Measure = true;
};

} // namespace

namespace grid_core::detail {

// After the control's own hint: a title with a hint of its own shows it; a title, data or footer
// cell that asks for tool tips shows its text when it is cut off (or when right-aligned text
// lies cut by the client edge); such a cell whose text fits shows nothing.
void TDBGridGxCellHint::Fill(THintInfo& info) const
{
    const TGridCoord cell = m_grid.CellAtPoint(info.CursorPos.x, info.CursorPos.y);
    const int titleOffset = m_grid.TitleOffset();
    TGridDataLinkGx& link = m_grid.DataLink();
    TColumnGx* column = m_grid.ColumnAtGridCol(cell.X);
    // The rows a descendant keeps between the titles and the records give no hint of their own.
    if (!column || cell.Y < 0 || (cell.Y >= m_grid.TitleRowCount() && cell.Y < titleOffset))
        return;
    const TRect rect = m_grid.CellRect(cell.X, cell.Y);
    const bool title = cell.Y < titleOffset;
    if (title && !column->Title()->Hint().empty()) {
        info.HintStr = GetShortHint(column->Title()->Hint());
        info.CursorRect = rect;
        return;
    }
    TCellTip tip;
    TFont* font = nullptr;
    if (title && column->Title()->ToolTips()) {
        tip = {column->Title()->Caption(), column->Title()->Alignment()};
        font = column->Title()->Font();
    } else if (cell.Y >= m_grid.RowCount()) {
        const TColumnFooterGx* footer = column->UsedFooter(cell.Y - m_grid.RowCount());
        if (!footer || !footer->ToolTips())
            return;
        tip = {m_grid.GetFooterValue(cell.Y - m_grid.RowCount(), *column), footer->Alignment()};
        font = m_grid.FooterFont();
    } else if (!title && column->ToolTips() && link.Active() && cell.Y - titleOffset < link.RecordCount()) {
        const int saved = link.ActiveRecord();
        link.SetActiveRecord(cell.Y - titleOffset);
        const bool plain = !column->SteppedCell();
        tip = {plain ? column->DisplayText() : std::string{}, plain ? column->Alignment() : taLeftJustify, plain};
        link.SetActiveRecord(saved);
        font = column->Font();
    } else {
        return;
    }
    info.HintStr.clear();
    if (!tip.Measure || tip.Text.empty())
        return;
    m_grid.Canvas()->Font()->Assign(font);
    const int textWidth = m_grid.Canvas()->TextWidth(tip.Text);
    const int fullRight = rect.left + m_grid.ColumnWidthAt(cell.X);
    const bool cut = textWidth > rect.right - rect.left - 4;
    const bool rightCut = tip.Alignment == taRightJustify && rect.right < fullRight - 2;
    if (!cut && !rightCut)
        return;
    info.HintStr = tip.Text;
    info.CursorRect = rect;
    const int lift = m_grid.Flat() ? 2 : 1;
    int x = rect.left - 1;
    if (tip.Alignment == taRightJustify)
        x = fullRight - textWidth - 6;
    else if (tip.Alignment == taCenter)
        x = fullRight + textWidth / 2 - textWidth - (fullRight - rect.left - 4) / 2 - 5;
    info.HintPos = m_grid.ClientToScreen(TPoint{x, rect.top - lift});
}

bool TDBGridGxCellHint::TipCellAt(int x, int y) const
{
    const TGridCoord cell = m_grid.CellAtPoint(x, y);
    const TColumnGx* column = m_grid.ColumnAtGridCol(cell.X);
    if (!column || cell.Y < 0 || (cell.Y >= m_grid.TitleRowCount() && cell.Y < m_grid.TitleOffset()))
        return false;
    if (cell.Y < m_grid.TitleOffset())
        return column->Title()->ToolTips() && column->Title()->Hint().empty();
    if (cell.Y >= m_grid.RowCount()) {
        const TColumnFooterGx* footer = column->UsedFooter(cell.Y - m_grid.RowCount());
        return footer && footer->ToolTips();
    }
    return column->ToolTips();
}

} // namespace grid_core::detail
