/*
 * Presents a TCustomDBGridGx through the IImpExpGridGx interface by forwarding each question to
 * the grid it holds by reference, so the importers and exporters never touch the grid directly.
 * Most methods read the grid's data source, column collection and data selection and turn them
 * into the interface's plain values. SavePosition and RestorePosition work as a pair: an empty
 * bookmark saved for an inactive data set is skipped on restore. The cell and footer parameter
 * methods call the grid's own handlers with an empty draw state, so exported colours follow those
 * handlers.
 */
#include "libs/grid/tools/DBGridGxImpExpGrid.h"

#include "libs/grid/core/DBGridGxSelection.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/WinGdi.h"

TDataSet* TDBGridGxImpExpAdapter::DataSet() const
{
    TDataSource* source = m_grid.DataSource();
    return source ? source->DataSet() : nullptr;
}

std::vector<TColumnGx*> TDBGridGxImpExpAdapter::GridColumns() const
{
    std::vector<TColumnGx*> columns;
    TDBGridColumnsGx& all = m_grid.Columns();
    for (int i = 0; i < all.Count(); ++i)
        columns.push_back(all.ColumnAt(i));
    return columns;
}

IImpExpGridGx::TPosition TDBGridGxImpExpAdapter::SavePosition() const
{
    TDataSet* dataSet = DataSet();
    // Only an active data set yields a bookmark; otherwise the empty one is saved, which
    // RestorePosition then ignores.
    return {dataSet && dataSet->Active() ? dataSet->Bookmark() : TBookmark{}};
}

void TDBGridGxImpExpAdapter::RestorePosition(const TPosition& position)
{
    TDataSet* dataSet = DataSet();
    // An empty bookmark, or one the data set no longer reports valid, leaves the current record
    // where it is instead of failing.
    if (dataSet && dataSet->Active() && !position.Record.empty() && dataSet->BookmarkValid(position.Record))
        dataSet->GotoBookmark(position.Record);
}

TColumnGx* TDBGridGxImpExpAdapter::CurrentColumn() const
{
    const int index = m_grid.SelectedIndex();
    TDBGridColumnsGx& columns = m_grid.Columns();
    // A selected index outside the column collection, such as -1, gives null rather than an
    // out-of-range column.
    return index >= 0 && index < columns.Count() ? columns.ColumnAt(index) : nullptr;
}

void TDBGridGxImpExpAdapter::SetCurrentColumn(TColumnGx* column)
{
    // Grid column numbers count the indicator offset, so with an offset of 1 column 0 becomes grid
    // column 1; a result past ColCount leaves the current column unchanged.
    if (column && column->Index() + m_grid.IndicatorOffset() < m_grid.ColCount())
        m_grid.SetCol(column->Index() + m_grid.IndicatorOffset());
}

void TDBGridGxImpExpAdapter::GetCellParams(TColumnGx& column, TFont& font, TColor& background)
{
    // The handler runs only when one is assigned; font and background are in-out, so the caller's
    // values stand when it is absent.
    if (m_grid.OnGetCellParams())
        m_grid.OnGetCellParams()(&m_grid, &column, &font, background, TGridDrawState{});
}

int TDBGridGxImpExpAdapter::PixelsPerInch() const
{
    // The screen's device context is taken and released here; it falls back to 96 when no context
    // is had or it reports zero.
    HDC screen = GetDC(nullptr);
    const int pixels = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        (void)ReleaseDC(nullptr, screen);
    return pixels > 0 ? pixels : 96;
}

IImpExpGridGx::TSelection TDBGridGxImpExpAdapter::SelectionKind() const
{
    // gstNon and any kind not listed fall through to None.
    switch (m_grid.DataSelection().SelectionType()) {
    case gstRecordBookmarks:
        return TSelection::RecordBookmarks;
    case gstRectangle:
        return TSelection::Rectangle;
    case gstColumns:
        return TSelection::Columns;
    case gstAll:
        return TSelection::All;
    case gstNon:
        break;
    }
    return TSelection::None;
}

std::vector<TBookmark> TDBGridGxImpExpAdapter::SelectedBookmarks() const
{
    const TBookmarkListGx& rows = m_grid.SelectedRows();
    std::vector<TBookmark> bookmarks;
    for (int i = 0; i < rows.BookmarkCount(); ++i)
        bookmarks.push_back(rows.Bookmark(i));
    return bookmarks;
}

IImpExpGridGx::TRectangle TDBGridGxImpExpAdapter::SelectedRectangle() const
{
    const TDBGridGxSelectionRect& rect = m_grid.DataSelection().Rect();
    // An inactive data set gives the default rectangle, LeftCol 0 and RightCol -1, which covers no
    // columns.
    if (!rect.DataSetActive())
        return {};
    return {rect.LeftCol(), rect.RightCol(), rect.TopRow(), rect.BottomRow()};
}

std::vector<TColumnGx*> TDBGridGxImpExpAdapter::SelectedColumns() const
{
    const TDBGridGxSelectionCols& selected = m_grid.DataSelection().Columns();
    std::vector<TColumnGx*> columns;
    for (int i = 0; i < selected.Count(); ++i)
        columns.push_back(selected.Items(i));
    return columns;
}

IImpExpGridGx::TFooter TDBGridGxImpExpAdapter::Footer(TColumnGx& column, int footerRow) const
{
    // A column with no footer in this row gets the default: Text kind, no font, clBtnFace, left
    // justified.
    const TColumnFooterGx* footer = column.UsedFooter(footerRow);
    if (!footer)
        return {};
    TFooter exported;
    // Sums and counts are totalled over the exported records; every other kind shows the grid's text.
    if (footer->ValueType() == fvtSum)
        exported.Kind = TFooterKind::Sum;
    else if (footer->ValueType() == fvtCount)
        exported.Kind = TFooterKind::Count;
    // The rest is copied whatever the kind, so a text footer still carries its font, colour and
    // alignment.
    exported.FieldName = footer->FieldName();
    exported.Font = footer->Font();
    exported.Color = footer->Color();
    exported.Alignment = footer->Alignment();
    return exported;
}

void TDBGridGxImpExpAdapter::GetFooterParams(TColumnGx& column, int footerRow, TFont& font, TColor& background,
                                             TAlignment& alignment, std::string& text)
{
    // Same pattern as GetCellParams, with the column's index and the footer row passed besides the
    // column itself.
    if (m_grid.OnGetFooterParams())
        m_grid.OnGetFooterParams()(&m_grid, column.Index(), footerRow, &column, &font, background, alignment,
                                   TGridDrawState{}, text);
}
