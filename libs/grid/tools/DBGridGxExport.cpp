/*
 * Drives every export format: walks the grid's current selection over its data set, calling
 * per-format steps for titles, each data cell and each footer cell while summing footer totals.
 * ExportStream sets the target stream, checks the selection, and runs Walk under a TWalkGuard.
 * Walk calls Start (columns, zeroed totals, BeginExport, titles), writes records by selection
 * kind, then writes footers. EndExport runs only after the guard has restored the grid's position.
 * m_columns and m_totals are shared by these steps, so Start must run before any row is written.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"
#include "libs/grid/tools/DBGridGxImpExpColumns.h"

#include "platform/classlib/data/DBFields.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/LocaleSettings.h"

#include <algorithm>

namespace grid_tools::detail {

// Restores the grid's position and re-enables the data set's controls when a walk ends, however
// it ends.
class TWalkGuard {
public:
    TWalkGuard(IImpExpGridGx& grid, TDataSet& dataSet) : m_grid(grid), m_dataSet(dataSet)
    {
        // Controls are disabled before the position is saved; the destructor undoes both in
        // reverse order.
        m_dataSet.DisableControls();
        m_position = m_grid.SavePosition();
    }
    TWalkGuard(const TWalkGuard&) = delete;
    TWalkGuard& operator=(const TWalkGuard&) = delete;
    ~TWalkGuard()
    {
        // A failing restore is swallowed, so controls are still re-enabled and no exception leaves
        // the destructor during unwinding.
        try {
            m_grid.RestorePosition(m_position);
        } catch (...) {
        }
        m_dataSet.EnableControls();
    }

private:
    IImpExpGridGx& m_grid;
    TDataSet& m_dataSet;
    IImpExpGridGx::TPosition m_position;
};

TColumnsListGx VisibleColumns(const IImpExpGridGx& grid)
{
    TColumnsListGx columns;
    for (TColumnGx* column : grid.GridColumns())
        if (column->Visible())
            columns.push_back(column);
    return columns;
}

// Indexes count all grid columns, hidden ones included, and are clamped to the list. Left -1 and
// right 10 over 4 columns visits indexes 0 to 3. Left past right gives an empty list.
TColumnsListGx VisibleColumnsBetween(const IImpExpGridGx& grid, int left, int right)
{
    const TColumnsListGx all = grid.GridColumns();
    TColumnsListGx columns;
    for (int i = std::max(left, 0); i <= right && i < static_cast<int>(all.size()); ++i)
        if (all[static_cast<std::size_t>(i)]->Visible())
            columns.push_back(all[static_cast<std::size_t>(i)]);
    return columns;
}

} // namespace grid_tools::detail

namespace detail = grid_tools::detail;

// A lookup field shows a looked-up value, so the key field of the same data set, found by its
// KeyFields name, is used instead. Without a data set the result is null.
TField* ImpExpValueField(const TColumnGx& column)
{
    TField* field = column.Field();
    if (field && field->Lookup())
        return field->DataSet() ? field->DataSet()->FindField(field->KeyFields()) : nullptr;
    return field;
}

// Every method that needs the grid goes through here, so an exporter whose grid was never set
// fails with an exception.
IImpExpGridGx& TDBGridGxExport::GridRef() const
{
    if (!m_grid)
        throw Exception("The exporter has no grid");
    return *m_grid;
}

// Lines end with CR LF.
void TDBGridGxExport::PutLine(std::string_view text)
{
    Put(text);
    Put("\r\n");
}

void TDBGridGxExport::ExportStream(TStream& stream, bool all)
{
    // The stream is set before the early return, so it stays set even when nothing is written;
    // EndExport is not called in that case.
    m_stream = &stream;
    IImpExpGridGx& grid = GridRef();
    const auto kind = all ? IImpExpGridGx::TSelection::All : grid.SelectionKind();
    TDataSet* dataSet = grid.DataSet();
    if (kind == IImpExpGridGx::TSelection::None || !dataSet || !dataSet->Active())
        return;
    {
        // The inner scope makes the guard restore the position and re-enable controls before
        // EndExport runs.
        detail::TWalkGuard guard(grid, *dataSet);
        Walk(kind, *dataSet);
    }
    EndExport();
}

void TDBGridGxExport::ExportFile(const std::string& fileName, bool all)
{
    // fmCreate makes a new file or truncates an existing one. The file is closed when the stream
    // leaves scope, after the export.
    TFileStream file(fileName, fmCreate);
    ExportStream(file, all);
}

// Bookmarked records are written in the selection's order, not the data set's. Every kind but None
// ends with footer rows, which read the totals collected while the rows were written.
void TDBGridGxExport::Walk(IImpExpGridGx::TSelection kind, TDataSet& dataSet)
{
    IImpExpGridGx& grid = GridRef();
    switch (kind) {
    case IImpExpGridGx::TSelection::RecordBookmarks:
        Start(detail::VisibleColumns(grid));
        for (const TBookmark& bookmark : grid.SelectedBookmarks()) {
            // A record deleted since it was selected is left out.
            if (!dataSet.BookmarkValid(bookmark))
                continue;
            dataSet.GotoBookmark(bookmark);
            // Totals are added before the row here but after it in WriteRecord. The order does not
            // matter, because only the footers at the end read them.
            AddRecordToTotals();
            PutDataRow(m_columns);
        }
        break;
    case IImpExpGridGx::TSelection::Rectangle: {
        const IImpExpGridGx::TRectangle rectangle = grid.SelectedRectangle();
        Start(detail::VisibleColumnsBetween(grid, rectangle.LeftCol, rectangle.RightCol));
        WriteRectangle(dataSet, rectangle);
        break;
    }
    case IImpExpGridGx::TSelection::Columns:
        Start(grid.SelectedColumns());
        WriteAllRecords(dataSet);
        break;
    case IImpExpGridGx::TSelection::All:
        Start(detail::VisibleColumns(grid));
        WriteAllRecords(dataSet);
        break;
    case IImpExpGridGx::TSelection::None:
        return;
    }
    WriteFooters();
}

// Totals hold one Currency per column per footer row, at index column + row × column count. With 3
// columns and 2 footer rows there are 6 slots; column 1 of row 1 is slot 4. A negative footer
// count counts as none. The title row is written only with dgTitles.
void TDBGridGxExport::Start(TColumnsListGx columns)
{
    m_columns = std::move(columns);
    const int footerRows = std::max(GridRef().FooterRowCount(), 0);
    m_totals.assign(m_columns.size() * static_cast<std::size_t>(footerRows), Currency{});
    BeginExport();
    if (GridRef().Options().Contains(dgTitles))
        PutTitleRow(m_columns);
}

void TDBGridGxExport::WriteRecord()
{
    PutDataRow(m_columns);
    AddRecordToTotals();
}

void TDBGridGxExport::WriteAllRecords(TDataSet& dataSet)
{
    dataSet.First();
    while (!dataSet.Eof()) {
        WriteRecord();
        dataSet.Next();
    }
}

// Writes from the top bookmark through the bottom one inclusive, or to the end of the data set if
// the bottom is never reached. An empty data set writes no rows.
void TDBGridGxExport::WriteRectangle(TDataSet& dataSet, const IImpExpGridGx::TRectangle& rectangle)
{
    if (dataSet.IsEmpty())
        return;
    dataSet.GotoBookmark(rectangle.TopRow);
    for (;;) {
        WriteRecord();
        if (dataSet.CompareBookmarks(dataSet.Bookmark(), rectangle.BottomRow) == 0)
            return;
        dataSet.Next();
        if (dataSet.Eof())
            return;
    }
}

void TDBGridGxExport::WriteFooters()
{
    for (int row = 0; row < GridRef().FooterRowCount(); ++row)
        PutFooterRow(m_columns, row);
}

// Each column gets its own copy of its font, so the grid's handlers can change it without touching
// the column. params.Font points at that copy, which lives until PutDataCell returns.
void TDBGridGxExport::PutDataRow(const TColumnsListGx& columns)
{
    IImpExpGridGx& grid = GridRef();
    for (TColumnGx* column : columns) {
        TFont font;
        font.Assign(column->Font());
        TColCellParamsGx params;
        column->FillColCellParams(params);
        params.Font = &font;
        grid.GetCellParams(*column, font, params.Background);
        const TColor background = params.Background;
        grid.ColumnCellParams(*column, params);
        // The column may change the font and text, but the background is the grid's say.
        params.Background = background;
        PutDataCell(*column, params);
    }
}

// Text footers take the grid's footer text; other kinds take the total collected for column i.
// GetFooterParams then has the last say over font, colour, alignment and text.
void TDBGridGxExport::PutFooterRow(const TColumnsListGx& columns, int footerRow)
{
    IImpExpGridGx& grid = GridRef();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TColumnGx& column = *columns[i];
        const IImpExpGridGx::TFooter footer = grid.Footer(column, footerRow);
        TFont font;
        if (footer.Font)
            font.Assign(footer.Font);
        TColor background = footer.Color;
        TAlignment alignment = footer.Alignment;
        std::string text = footer.Kind == IImpExpGridGx::TFooterKind::Text
                               ? grid.FooterText(column, footerRow)
                               : TotalText(static_cast<int>(i), footerRow, column);
        grid.GetFooterParams(column, footerRow, font, background, alignment, text);
        PutFooterCell(static_cast<int>(i), footerRow, text, alignment, background, font, column);
    }
}

// A footer's own field name wins; an empty one falls back to the column's field.
TField* TDBGridGxExport::TotalledField(TColumnGx& column, const IImpExpGridGx::TFooter& footer) const
{
    TDataSet* dataSet = GridRef().DataSet();
    if (!dataSet)
        return nullptr;
    return dataSet->FindField(footer.FieldName.empty() ? column.FieldName() : footer.FieldName);
}

// Text footers, and footers whose field is not found, are skipped. A Count footer adds 1 for each
// record, null or not. Other kinds add the field's value when it is not null: 2.5, null and 4 give
// a sum of 6.5 and a count of 3.
void TDBGridGxExport::AddRecordToTotals()
{
    IImpExpGridGx& grid = GridRef();
    const std::size_t count = m_columns.size();
    for (int row = 0; row < grid.FooterRowCount(); ++row)
        for (std::size_t i = 0; i < count; ++i) {
            const IImpExpGridGx::TFooter footer = grid.Footer(*m_columns[i], row);
            if (footer.Kind == IImpExpGridGx::TFooterKind::Text)
                continue;
            TField* field = TotalledField(*m_columns[i], footer);
            if (!field)
                continue;
            Currency& total = m_totals[i + static_cast<std::size_t>(row) * count];
            if (footer.Kind == IImpExpGridGx::TFooterKind::Count)
                total += Currency::FromDouble(1);
            else if (!field->IsNull())
                total += Currency::FromDouble(field->AsFloat());
        }
}

// Integer types without a display format print the whole part of the total. Currency keeps four
// decimal places, so a total of 12 is scaled to 120000 and prints as "12". Float and currency
// fields try the display format, then the currency format, then general format at the field's
// precision. BCD fields stay in Currency formatting throughout. Any other data type gives an empty
// footer.
std::string TDBGridGxExport::TotalText(int dataCol, int footerRow, TColumnGx& column) const
{
    const IImpExpGridGx::TFooter footer = GridRef().Footer(column, footerRow);
    const Currency total =
        m_totals[static_cast<std::size_t>(dataCol) + static_cast<std::size_t>(footerRow) * m_columns.size()];
    if (footer.Kind == IImpExpGridGx::TFooterKind::Count)
        return FloatToStrF(total.ToDouble(), ffGeneral, 15, 0);
    TField* field = TotalledField(column, footer);
    if (!field)
        return {};
    const auto* numeric = dynamic_cast<const TNumericField*>(field);
    const std::string displayFormat = numeric ? numeric->DisplayFormat() : std::string{};
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        if (!displayFormat.empty())
            return FormatFloat(displayFormat, total.ToDouble());
        return std::to_string(static_cast<long long>(total.Scaled() / 10000));
    case ftFloat:
    case ftCurrency: {
        if (!displayFormat.empty())
            return FormatFloat(displayFormat, total.ToDouble());
        const auto* floatField = dynamic_cast<const TFloatField*>(field);
        if (floatField && floatField->Currency())
            return FloatToStrF(total.ToDouble(), ffCurrency, 15, CurrencyDecimals);
        return FloatToStrF(total.ToDouble(), ffGeneral, floatField ? floatField->Precision() : 15, 0);
    }
    case ftBCD:
    case ftFMTBcd: {
        if (!displayFormat.empty())
            return FormatCurr(displayFormat, total);
        const auto* bcdField = dynamic_cast<const TBCDField*>(field);
        if (bcdField && bcdField->Currency())
            return CurrToStrF(total, ffCurrency, CurrencyDecimals);
        return CurrToStr(total);
    }
    default:
        return {};
    }
}

void ExportGridToStream(TDBGridGxExportClass exportClass, IImpExpGridGx& grid, TStream& stream, bool all)
{
    // The exporter is owned here and destroyed when the call returns, with or without an
    // exception.
    const std::unique_ptr<TDBGridGxExport> exporter = exportClass();
    exporter->SetGrid(&grid);
    exporter->ExportStream(stream, all);
}
