/*
 * Drives an import from a stream into the grid's data set. ImportStream resets the per-import
 * state, takes the grid's selection (or, with all, the whole grid from its first record), saves
 * the position, disables controls and hands off to Walk. Walk picks the target columns, calls
 * ReadPrefix, then moves over the target records calling ReadRow, which a format subclass
 * implements by parsing the source and calling ReadCell per column; ReadCell in turn writes
 * through WriteCell. Every source read goes through ReadSource, whose byte count lets
 * ReadRowMovedOn stop when a row consumed nothing. SetEndOfSource ends the walk; position and
 * controls are restored on success and failure.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"
#include "libs/grid/tools/DBGridGxImpExpColumns.h"

#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"

#include <algorithm>

namespace detail = grid_tools::detail;

namespace {

[[nodiscard]] bool Editing(const TDataSet& dataSet) { return dataSet.State() == dsEdit || dataSet.State() == dsInsert; }

// With a null first the walk starts reached and takes every visible column; if first is not among
// the grid's columns the list stays empty.
TColumnsListGx VisibleColumnsFrom(const IImpExpGridGx& grid, const TColumnGx* first)
{
    TColumnsListGx columns;
    bool reached = first == nullptr;
    for (TColumnGx* column : grid.GridColumns()) {
        reached = reached || column == first;
        if (reached && column->Visible())
            columns.push_back(column);
    }
    return columns;
}

} // namespace

IImpExpGridGx& TDBGridGxImport::GridRef() const
{
    // SetGrid must have been called with a grid before any import.
    if (!m_grid)
        throw Exception("The importer has no grid");
    return *m_grid;
}

std::size_t TDBGridGxImport::ReadSource(void* buffer, std::size_t count)
{
    const std::size_t read = m_stream->Read(buffer, count);
    // The running total is what ReadRowMovedOn compares to tell whether a row used any source.
    m_consumed += static_cast<std::int64_t>(read);
    return read;
}

std::int64_t TDBGridGxImport::RemainingSource() const
{
    // Clamped at zero so a position past the end never yields a negative remainder.
    return std::max<std::int64_t>(m_stream->Size() - m_stream->Position(), 0);
}

void TDBGridGxImport::ImportFile(const std::string& fileName, bool all)
{
    TFileStream file(fileName, fmOpenRead);
    ImportStream(file, all);
}

void TDBGridGxImport::ImportStream(TStream& stream, bool all)
{
    // Reset on each call, so a reused importer starts with no end flag, no ignore-all answer and a
    // zero count.
    m_stream = &stream;
    m_endOfSource = false;
    m_ignoreAllErrors = false;
    m_consumed = 0;
    IImpExpGridGx& grid = GridRef();
    TDataSet* dataSet = grid.DataSet();
    // Without an active data set the call returns silently: nothing is read and FinishImport is
    // not called.
    if (!dataSet || !dataSet->Active())
        return;
    // A whole-grid import starts at the first record and the first visible column, then walks as
    // if nothing were selected, so it fills from there down and to the right.
    if (all) {
        grid.ClearSelection();
        dataSet->First();
        const TColumnsListGx visible = detail::VisibleColumns(grid);
        if (!visible.empty())
            grid.SetCurrentColumn(visible.front());
    }
    const auto kind = all ? IImpExpGridGx::TSelection::None : grid.SelectionKind();
    // A row already being inserted has no bookmark worth saving; rows are inserted instead and the
    // position is not restored.
    const bool insertMode = dataSet->State() == dsInsert;
    const IImpExpGridGx::TPosition position = insertMode ? IImpExpGridGx::TPosition{} : grid.SavePosition();
    // Every path out of Walk below reaches EnableControls, keeping DisableControls balanced.
    dataSet->DisableControls();
    try {
        Walk(kind, *dataSet, insertMode, position);
    } catch (...) {
        // Restoring the position would post the row being written; a row the import could not
        // finish is dropped instead. Rows written before it stay.
        if (Editing(*dataSet))
            dataSet->Cancel();
        if (!insertMode) {
            try {
                // A failing restore is swallowed so the original exception is the one rethrown.
                grid.RestorePosition(position);
            } catch (...) {
            }
        }
        dataSet->EnableControls();
        throw;
    }
    if (!insertMode)
        grid.RestorePosition(position);
    dataSet->EnableControls();
    // Runs only after a walk that finished without an exception.
    FinishImport();
}

void TDBGridGxImport::Walk(IImpExpGridGx::TSelection kind, TDataSet& dataSet, bool insertMode,
                           const IImpExpGridGx::TPosition& position)
{
    IImpExpGridGx& grid = GridRef();
    // Taken before any reading: a data set already at its end gets new rows appended rather than
    // inserted.
    const bool appendMode = dataSet.Eof();
    switch (kind) {
    case IImpExpGridGx::TSelection::None:
        // Columns run from the current one rightwards, so pasted cells land at the cursor.
        m_columns = VisibleColumnsFrom(grid, grid.CurrentColumn());
        ReadPrefix();
        if (insertMode) {
            InsertRows(dataSet, appendMode);
            return;
        }
        // Overwriting starts on the saved record.
        grid.RestorePosition(position);
        // Existing records are overwritten down to the last one; a source that ends first, or a
        // row that took nothing, stops the walk.
        while (!dataSet.Eof() && !m_endOfSource) {
            if (!ReadRowMovedOn(m_columns))
                return;
            dataSet.Next();
        }
        // Source rows left after the last record become new records only when the grid allows
        // appending.
        if (grid.AllowedOperations().Contains(alopAppendGx))
            InsertRows(dataSet, true);
        return;
    case IImpExpGridGx::TSelection::RecordBookmarks:
        m_columns = detail::VisibleColumns(grid);
        ReadPrefix();
        if (insertMode) {
            InsertRows(dataSet, appendMode);
            return;
        }
        // Each selected record, in selection order, takes one source row; no rows are added.
        for (const TBookmark& bookmark : grid.SelectedBookmarks()) {
            if (m_endOfSource)
                return;
            dataSet.GotoBookmark(bookmark);
            ReadRow(m_columns);
        }
        return;
    case IImpExpGridGx::TSelection::Rectangle: {
        const IImpExpGridGx::TRectangle rectangle = grid.SelectedRectangle();
        m_columns = detail::VisibleColumnsBetween(grid, rectangle.LeftCol, rectangle.RightCol);
        ReadPrefix();
        if (insertMode) {
            InsertRows(dataSet, appendMode);
            return;
        }
        // Nothing to overwrite, and GotoBookmark below would have no record to go to.
        if (dataSet.IsEmpty())
            return;
        dataSet.GotoBookmark(rectangle.TopRow);
        // Rows fill from TopRow to BottomRow, stopping at BottomRow, at the data set's end or when
        // the source runs out, whichever comes first.
        while (!m_endOfSource) {
            ReadRow(m_columns);
            if (dataSet.CompareBookmarks(dataSet.Bookmark(), rectangle.BottomRow) == 0)
                return;
            dataSet.Next();
            if (dataSet.Eof())
                return;
        }
        return;
    }
    case IImpExpGridGx::TSelection::Columns:
    case IImpExpGridGx::TSelection::All:
        // Selected columns come in selection order, so the source's first column goes to the first
        // column selected.
        m_columns = kind == IImpExpGridGx::TSelection::Columns ? grid.SelectedColumns() : detail::VisibleColumns(grid);
        ReadPrefix();
        if (insertMode) {
            InsertRows(dataSet, appendMode);
            return;
        }
        // Overwrites from the first record to the last; unlike the unselected case no rows are
        // appended here.
        dataSet.First();
        while (!dataSet.Eof() && !m_endOfSource) {
            if (!ReadRowMovedOn(m_columns))
                return;
            dataSet.Next();
        }
        return;
    }
}

bool TDBGridGxImport::ReadRowMovedOn(const TColumnsListGx& columns)
{
    const std::int64_t before = m_consumed;
    ReadRow(columns);
    // A row that took nothing from the source would be read again and again: the source is done.
    return m_consumed != before || m_endOfSource;
}

void TDBGridGxImport::InsertRows(TDataSet& dataSet, bool append)
{
    // Each pass opens one new row, fills it and posts it; a row that took nothing from the source
    // is cancelled, so no blank record is left.
    while (!m_endOfSource) {
        if (append)
            dataSet.Append();
        else
            dataSet.Insert();
        if (!ReadRowMovedOn(m_columns)) {
            dataSet.Cancel();
            return;
        }
        // Posted only while still editing, since a failed write may already have ended the edit.
        if (Editing(dataSet))
            dataSet.Post();
        // Insert puts the new row before the current one; after Post the new row is current, so
        // Next moves past it and the following insert lands after it, keeping source order.
        if (!append)
            dataSet.Next();
    }
}

void TDBGridGxImport::ReadRow(const TColumnsListGx& columns)
{
    for (TColumnGx* column : columns)
        ReadCell(column);
}

void TDBGridGxImport::WriteCell(TColumnGx& column, const std::function<void(TField& target, TField& shown)>& assign)
{
    // Cells that cannot be changed are passed over silently, as are lookup fields with no key
    // fields to write.
    if (!column.CanModify(false))
        return;
    TField* shown = column.Field();
    if (!shown || (shown->Lookup() && shown->KeyFields().empty()))
        return;
    TField* target = ImpExpValueField(column);
    // The value goes into the field ImpExpValueField chooses, and only when that field's data set
    // allows changes.
    if (!target || !target->DataSet() || !target->DataSet()->CanModify())
        return;
    TDataSet& dataSet = *target->DataSet();
    try {
        // Edit is called only when not already editing, and the value is assigned only if the data
        // set then is in edit or insert state.
        if (!Editing(dataSet))
            dataSet.Edit();
        if (Editing(dataSet))
            assign(*target, *shown);
    } catch (const EAbort&) {
        // Aborts, including the one raised below, pass through so ImportStream cancels the open
        // row and ends the import.
        throw;
    } catch (const Exception& error) {
        if (m_ignoreAllErrors)
            return;
        // Yes skips this cell, No aborts the import and All skips this and every later error until
        // the next ImportStream.
        const TModalResult answer = MessageDlg("Error during insert value:\n" + error.Message() + "\n\nIgnore error?",
                                               mtError, {mbYes, mbNo, mbAll}, 0);
        if (answer == mrNo)
            Abort();
        if (answer == mrAll)
            m_ignoreAllErrors = true;
    }
}

void ImportGridFromStream(TDBGridGxImportClass importClass, IImpExpGridGx& grid, TStream& stream, bool all)
{
    // The importer lives only for this call and is destroyed on return or on an exception.
    const std::unique_ptr<TDBGridGxImport> importer = importClass();
    importer->SetGrid(&grid);
    importer->ImportStream(stream, all);
}
