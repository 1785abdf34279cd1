#include "libs/grid/core/columns/DBGridGxBestWidth.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxSelection.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/editing/DBGridInplaceEdit.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace grid_core::detail {

namespace {

constexpr int TextMargin = 4;
constexpr int FooterMargin = 5;

// The width `text` takes on the canvas: one line, or wrapped at `wrapWidth` when that is above 0.
int TextExtent(TCanvas& canvas, const std::string& text, int wrapWidth)
{
    if (wrapWidth <= 0)
        return canvas.TextWidth(text);
    RECT box{0, 0, wrapWidth, 0};
    (void)DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &box,
                    DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    return box.right - box.left;
}

} // namespace

int TDBGridGxBestWidth::Of(TColumnGx& column) const
{
    return std::max({TitleWidth(column), RecordsWidth(column), FootersWidth(column)});
}

// A title image, or the caption (a multi-line title's own line) in the title font, wrapped as
// the title wraps; a vertical title needs the height of its text.
int TDBGridGxBestWidth::TitleWidth(TColumnGx& column) const
{
    TColumnTitleGx& title = *column.Title();
    const int marker = std::max(0, title.SortMarkerWidth());
    if (TCustomImageList* images = m_grid.TitleImages(); images && title.ImageIndex() >= 0)
        return images->Width() + TextMargin + marker;
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(title.Font());
    const std::vector<THeadTreeNode*>& leaves = m_grid.TitleLeaves();
    const auto index = static_cast<std::size_t>(column.Index());
    const std::string caption = index < leaves.size() ? leaves[index]->Text() : title.Caption();
    if (title.Orientation() == tohVertical)
        return canvas->TextHeight(caption) + TextMargin + marker;
    const bool wrap = index < leaves.size() || m_grid.FixedTitleHeight();
    return TextExtent(*canvas, caption, wrap ? column.Width() - TextMargin : 0) + TextMargin + marker;
}

// Every record's text beside the buttons and the image shown in every row; a tick or an image
// cell is as wide as it is drawn.
int TDBGridGxBestWidth::RecordsWidth(TColumnGx& column) const
{
    if (column.CellImageKind() == cikCheckboxes)
        return TCustomDBGridGx::CheckBoxSize + TextMargin;
    if (column.CellImageKind() == cikImages)
        return column.ImageList() ? column.ImageList()->Width() + TextMargin : 0;
    if (!m_grid.DataLink().Active() || !column.Field())
        return 0;
    TDataSet* dataSet = m_grid.DataLink().DataSet();
    const TBookmarkStr position = dataSet->IsEmpty() ? TBookmarkStr() : dataSet->Bookmark();
    const bool wrap = column.WordWrap() && m_grid.m_wordWrapFits;
    int widest = 0;
    dataSet->DisableControls();
    try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            widest = std::max(widest, RecordWidth(column, wrap));
        if (!position.empty())
            dataSet->SetBookmark(position);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    const int buttons = column.AlwaysShowEditButton() ? CellButtonsWidth(column) : 0;
    const int image = column.ShowImageAndText() && column.ImageList() ? column.ImageList()->Width() + 4 : 0;
    return widest + TextMargin + buttons + image;
}

int TDBGridGxBestWidth::RecordWidth(TColumnGx& column, bool wrap) const
{
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(column.Font());
    TColCellParamsGx params;
    column.FillColCellParams(params);
    params.Font = canvas->Font();
    m_grid.GetCellParams(column, false, params);
    return TextExtent(*canvas, params.Text, wrap ? column.Width() - TextMargin : 0);
}

// Each footer row's text as OnGetFooterParams leaves it, in the footer's font.
int TDBGridGxBestWidth::FootersWidth(TColumnGx& column) const
{
    TCanvas* canvas = m_grid.Canvas();
    int widest = 0;
    for (int row = 0; row < m_grid.FooterRowCount(); ++row) {
        TColor background = clBtnFace;
        TAlignment alignment = taLeftJustify;
        const std::string text = m_grid.FooterCellText(column, row, *canvas->Font(), background, alignment, {});
        widest = std::max(widest, canvas->TextWidth(text) + FooterMargin);
    }
    return widest;
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

// Autofit shares the client among the columns as their widths change; other grids lay out once.
void TCustomDBGridGx::FitColumnsToContent(const std::vector<TColumnGx*>& columns)
{
    const grid_core::detail::TDBGridGxBestWidth bestWidth(*this);
    const auto fit = [&] {
        for (TColumnGx* column : columns)
            column->SetWidth(bestWidth.Of(*column));
    };
    if (m_autoFitColWidths) {
        fit();
        return;
    }
    BeginLayout();
    try {
        fit();
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
}

// The clicked column, and with it the whole columns selected, or every visible one when the whole
// grid is.
void TCustomDBGridGx::OptimizeColumnsWidth(TColumnGx& clicked)
{
    std::vector<TColumnGx*> columns;
    if (m_selection->SelectionType() == gstColumns) {
        const TDBGridGxSelectionCols& selected = m_selection->Columns();
        for (int i = 0; i < selected.Count(); ++i)
            columns.push_back(selected.Items(i));
    } else if (m_selection->SelectionType() == gstAll) {
        for (int i = 0; i < m_columns->Count(); ++i)
            if (m_columns->ColumnAt(i)->Visible())
                columns.push_back(m_columns->ColumnAt(i));
    }
    if (std::find(columns.begin(), columns.end(), &clicked) == columns.end())
        columns.push_back(&clicked);
    FitColumnsToContent(columns);
}
