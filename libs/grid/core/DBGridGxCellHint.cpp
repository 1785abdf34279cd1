#include "libs/grid/core/DBGridGxCellHint.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/columns/DBGridGxTitleTree.h"
#include "libs/grid/core/editing/DBGridInplaceEdit.h"
#include "platform/classlib/forms/ImgList.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TToolTipsWindow, THintWindow, ComponentCreator<TToolTipsWindow>, nullptr)

TRect TToolTipsWindow::CalcHintRect(int maxWidth, const std::string& hint, void* data)
{
    if (data) {
        Font()->Assign(static_cast<const TFont*>(data));
        Font()->SetColor(clWindowText);
    }
    return THintWindow::CalcHintRect(maxWidth, hint, data);
}

namespace grid_core::detail {

// After the control's own hint: a title with a hint of its own shows it; a title, data or footer
// cell that asks for tool tips shows its text when it is cut off (or when right-aligned text
// lies cut by the client edge); such a cell whose text fits shows nothing. Either way the cell
// is the cursor rectangle, so that the next cell is asked anew.
void TDBGridGxCellHint::Fill(THintInfo& info)
{
    const TGridCoord cell = m_grid.CellAtPoint(info.CursorPos.x, info.CursorPos.y);
    const int titleOffset = m_grid.TitleOffset();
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
    tip.Area = rect;
    tip.FullRight = rect.left + m_grid.ColumnWidthAt(cell.X);
    const bool asks = title                         ? TitleTip(*column, info.CursorPos, tip)
                      : cell.Y >= m_grid.RowCount() ? FooterTip(*column, cell, tip)
                                                    : DataTip(*column, cell, info.CursorPos, tip);
    if (!asks)
        return;
    info.HintStr.clear();
    info.CursorRect = rect;
    if (!tip.Text.empty())
        Show(tip, info);
}

// The caption in the title font, beside the sort marker; a multi-line title's own line only,
// under its groups.
bool TDBGridGxCellHint::TitleTip(TColumnGx& column, TPoint cursor, TCellTip& tip)
{
    TColumnTitleGx& title = *column.Title();
    if (!title.ToolTips())
        return false;
    tip.Text = title.Caption();
    if (const THeadTreeNode* leaf = m_grid.m_titleTree->LeafOf(column.Index())) {
        tip.Text = leaf->Text();
        tip.Area.top = std::min(tip.Area.bottom, m_grid.m_titleTree->BandRect(*leaf, column.Index(), tip.Area).top);
        if (cursor.y < tip.Area.top)
            tip.Text.clear();
    }
    if (title.SortMarker() != smNoneGx)
        tip.TakeRight(std::clamp(TColumnTitleGx::CaptionCut(title.SortMarkerWidth()), 0,
                                 std::max(0, tip.Area.right - tip.Area.left)));
    tip.Alignment = title.Alignment();
    tip.Vertical = title.Orientation() == tohVertical;
    tip.Wrap = !tip.Vertical && (m_grid.UseMultiTitle() || m_grid.FixedTitleHeight());
    m_font.Assign(title.Font());
    return true;
}

// The record's text as the cell shows it: after the cell events, right of the image and left of
// the buttons shown in every row. Ticks and images have no text to show.
bool TDBGridGxCellHint::DataTip(TColumnGx& column, TGridCoord cell, TPoint cursor, TCellTip& tip)
{
    TGridDataLinkGx& link = m_grid.DataLink();
    const int record = cell.Y - m_grid.TitleOffset();
    if (!column.ToolTips() || !link.Active() || record >= link.RecordCount())
        return false;
    if (column.SteppedCell())
        return true;
    if (column.AlwaysShowEditButton())
        tip.TakeRight(CellButtonsWidth(column));
    if (column.ShowImageAndText() && column.ImageList())
        tip.Area.left += column.ImageList()->Width() + 5;
    if (cursor.x < tip.Area.left)
        return true;
    m_font.Assign(column.Font());
    TColCellParamsGx params;
    const int saved = link.ActiveRecord();
    link.SetActiveRecord(record);
    try {
        column.FillColCellParams(params);
        params.Col = cell.X;
        params.Row = cell.Y;
        params.Font = &m_font;
        m_grid.GetCellParams(column, false, params);
    } catch (...) {
        link.SetActiveRecord(saved);
        throw;
    }
    link.SetActiveRecord(saved);
    tip.Text = params.Text;
    tip.Alignment = params.Alignment;
    tip.Wrap = column.WordWrap() && m_grid.m_wordWrapFits;
    return true;
}

bool TDBGridGxCellHint::FooterTip(TColumnGx& column, TGridCoord cell, TCellTip& tip)
{
    const int footerRow = cell.Y - m_grid.RowCount();
    const TColumnFooterGx* footer = column.UsedFooter(footerRow);
    if (!footer || !footer->ToolTips())
        return false;
    tip.Text = m_grid.GetFooterValue(footerRow, column);
    tip.Alignment = footer->Alignment();
    tip.Wrap = footer->WordWrap();
    m_font.Assign(footer->Font());
    return true;
}

// The tip lies over the text where the cell draws it, in the cell's font, wrapped as the cell
// wraps it.
void TDBGridGxCellHint::TCellTip::TakeRight(int width)
{
    Area.right -= width;
    FullRight -= width;
}

void TDBGridGxCellHint::Show(const TCellTip& tip, THintInfo& info)
{
    TCanvas& canvas = *m_grid.Canvas();
    canvas.Font()->Assign(&m_font);
    TRect measured = tip.Area;
    if (tip.Vertical)
        SwapRectExtent(measured);
    int textWidth = 0;
    int textHeight = 0;
    const int margin = m_grid.Flat() ? 2 : 4;
    const bool cut = TextExceedsCell(0, canvas, 0, textWidth, textHeight, tip.Wrap, measured, tip.Text, margin);
    const int fullRight = tip.FullRight;
    const bool rightCut = tip.Alignment == taRightJustify && tip.Area.right < fullRight - 2;
    if (!cut && !rightCut)
        return;
    info.HintStr = tip.Text;
    info.HintWindowClass = TToolTipsWindow::StaticClass();
    info.HintData = &m_font;
    if (tip.Wrap)
        info.HintMaxWidth = tip.Area.right - tip.Area.left - 4;
    const int lift = m_grid.Flat() ? 2 : 1;
    int x = tip.Area.left - 1;
    if (tip.Alignment == taRightJustify)
        x = fullRight - textWidth - 6;
    else if (tip.Alignment == taCenter)
        x = fullRight + textWidth / 2 - textWidth - (fullRight - tip.Area.left - 4) / 2 - 5;
    info.HintPos = m_grid.ClientToScreen(TPoint{x, tip.Area.top - lift});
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
