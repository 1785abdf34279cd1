#include "libs/grid/core/columns/DBGridGxBestWidth.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/editing/DBGridInplaceEdit.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/GraphicsObjects.h"
#include "platform/classlib/forms/ImgList.h"

#include <algorithm>

namespace grid_core::detail {

namespace {

constexpr int TextMargin = 4;
constexpr int FooterMargin = 5;

} // namespace

int TDBGridGxBestWidth::Of(TColumnGx& column) const
{
    return std::max({TitleWidth(column), RecordsWidth(column), FootersWidth(column)});
}

int TDBGridGxBestWidth::TitleWidth(TColumnGx& column) const
{
    TColumnTitleGx& title = *column.Title();
    const int marker = std::max(0, title.SortMarkerWidth());
    if (TCustomImageList* images = m_grid.TitleImages(); images && title.ImageIndex() >= 0)
        return images->Width() + TextMargin + marker;
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(title.Font());
    return canvas->TextWidth(title.Caption()) + TextMargin + marker;
}

// Every record's text in the column's font, beside the buttons shown in every row; a tick or an
// image is as wide as it is drawn.
int TDBGridGxBestWidth::RecordsWidth(TColumnGx& column) const
{
    if (column.CellImageKind() == cikCheckboxes)
        return TCustomDBGridGx::CheckBoxSize + TextMargin;
    if (column.CellImageKind() == cikImages)
        return column.ImageList() ? column.ImageList()->Width() + TextMargin : 0;
    if (!m_grid.DataLink().Active() || !column.Field())
        return 0;
    TDataSet* dataSet = m_grid.DataLink().DataSet();
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(column.Font());
    const TBookmarkStr position = dataSet->IsEmpty() ? TBookmarkStr() : dataSet->Bookmark();
    const int buttons = column.AlwaysShowEditButton() ? CellButtonsWidth(column) : 0;
    int widest = 0;
    dataSet->DisableControls();
    try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            widest = std::max(widest, canvas->TextWidth(column.DisplayText()) + TextMargin + buttons);
        if (!position.empty())
            dataSet->SetBookmark(position);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    return widest;
}

int TDBGridGxBestWidth::FootersWidth(TColumnGx& column) const
{
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(m_grid.FooterFont());
    int widest = 0;
    for (int row = 0; row < m_grid.FooterRowCount(); ++row)
        widest = std::max(widest, canvas->TextWidth(m_grid.GetFooterValue(row, column)) + FooterMargin);
    return widest;
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

void TCustomDBGridGx::FitColumnsToContent(const std::vector<TColumnGx*>& columns)
{
    const grid_core::detail::TDBGridGxBestWidth bestWidth(*this);
    BeginLayout();
    try {
        for (TColumnGx* column : columns)
            column->SetWidth(bestWidth.Of(*column));
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
}
