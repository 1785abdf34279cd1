/*
 * Keeps the data grid's selection, which is one kind at a time: marked records held by the grid's
 * SelectedRows, a rectangle of cells between two bookmarks and two data columns, a set of whole
 * columns kept in column order, or everything. TDBGridGxSelection holds the current kind and
 * routes clearing, cell tests and the grid rectangle to the part that owns it. The column and
 * rectangle parts clear any other kind through it before selecting, then set the kind. Changes
 * repaint the cells they touch and end in SelectionChanged, which tells the grid unless it is
 * being destroyed.
 */
#include "libs/grid/core/DBGridGxSelection.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

// ---- A list of columns --------------------------------------------------------------------------------------------

int TColumnsGxList::IndexOf(const TColumnGx* column) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), column);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TColumnsGxList::Insert(int index, TColumnGx* column)
{
    // The index is clamped, so -5 inserts at the front and an index past the end appends.
    m_items.insert(m_items.begin() + std::clamp(index, 0, Count()), column);
}

// std::erase removes every copy of the pointer, not only the first.
void TColumnsGxList::Remove(const TColumnGx* column) { std::erase(m_items, column); }

// ---- Whole columns ------------------------------------------------------------------------------------------------

void TDBGridGxSelectionCols::Add(TColumnGx* column)
{
    // The column goes before the first item with a larger index, so a list sorted by index stays
    // sorted. An equal index goes after.
    const auto after = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const TColumnGx* item) { return item->Index() > column->Index(); });
    m_items.insert(after, column);
}

void TDBGridGxSelectionCols::Changed(TColumnGx* column)
{
    // IndicatorOffset turns a data column index into a grid column index.
    m_grid.InvalidateGridCol(column->Index() + m_grid.IndicatorOffset());
    m_grid.DataSelection().SelectionChanged();
}

void TDBGridGxSelectionCols::Clear()
{
    // Each column is repainted before the list is emptied, while its index can still be read from
    // the list.
    for (TColumnGx* column : m_items)
        m_grid.InvalidateGridCol(column->Index() + m_grid.IndicatorOffset());
    m_items.clear();
    m_anchor = nullptr;
    m_grid.DataSelection().SelectionChanged();
}

void TDBGridGxSelectionCols::Toggle(TColumnGx* column)
{
    TDBGridGxSelection& selection = m_grid.DataSelection();
    // Selecting columns first ends any other kind of selection.
    if (selection.SelectionType() != gstColumns)
        selection.Clear();
    if (Contains(column))
        Remove(column);
    else
        Add(column);
    // The toggled column becomes both the anchor and the shift end, and the shift record is
    // emptied, so a following shift-click extends from here.
    m_anchor = m_shiftCol = column;
    // Removing the last selected column sets the kind back to gstNon.
    selection.SetSelectionType(Count() > 0 ? gstColumns : gstNon);
    m_shiftSelected.ClearList();
    Changed(column);
}

void TDBGridGxSelectionCols::Select(TColumnGx* column, bool keepOthers)
{
    TDBGridGxSelection& selection = m_grid.DataSelection();
    if (selection.SelectionType() != gstColumns)
        selection.Clear();
    if (!keepOthers) {
        // Without keepOthers, the old columns are repainted and dropped.
        for (TColumnGx* item : m_items)
            m_grid.InvalidateGridCol(item->Index() + m_grid.IndicatorOffset());
        m_items.clear();
    }
    if (!Contains(column))
        Add(column);
    m_anchor = m_shiftCol = column;
    selection.SetSelectionType(gstColumns);
    m_shiftSelected.ClearList();
    Changed(column);
}

// Walks from the last shift column towards the clicked one. Moving away from the anchor applies
// the anchor's state to the columns passed (and remembers them); moving back towards it takes
// back what was remembered; crossing the anchor turns the one into the other.
void TDBGridGxSelectionCols::SelectShift(TColumnGx* column)
{
    TDBGridGxSelection& selection = m_grid.DataSelection();
    if (selection.SelectionType() != gstColumns)
        selection.Clear();
    // With no anchor or shift end, a shift-click adds the column and keeps the others.
    if (!m_anchor || !m_shiftCol) {
        Select(column, true);
        m_shiftCol = column;
        selection.SetSelectionType(Count() > 0 ? gstColumns : gstNon);
        return;
    }
    const int a = m_anchor->Index();
    const int s = m_shiftCol->Index();
    const int n = column->Index();
    int start = n;
    int end = n;
    int step = 1;
    bool apply = true;
    int flip = -1;
    // Example with anchor 2 and last shift end 4. Clicking 6 walks 4, 5, 6 applying the anchor's
    // state. Clicking 3 walks only 4, taking it back, so 3 stays. Clicking 1 walks down from 4
    // taking back until index 2, where flip switches to applying for 2 and 1.
    if (a < s && s < n) {
        start = s, end = n;
    } else if (a < s && n < s) {
        start = s, step = -1, apply = false;
        flip = n < a ? a : -1;
        end = flip >= 0 ? n : n + 1;
    } else if (a > s && n < s) {
        start = s, end = n, step = -1;
    } else if (a > s && s < n) {
        start = s, apply = false;
        flip = a < n ? a : -1;
        end = flip >= 0 ? n : n - 1;
    } else if (a == s) {
        start = a, end = n, step = n < a ? -1 : 1;
    }
    // The anchor's own state decides whether passed columns are added or removed. A hidden column
    // is never added.
    const bool anchorSelected = Contains(m_anchor);
    TDBGridColumnsGx& columns = m_grid.Columns();
    // The exit test comes after the body so that end itself is visited. The index check skips
    // positions outside the grid's columns.
    for (int index = start;; index += step) {
        if (index == flip)
            apply = !apply;
        if (index >= 0 && index < columns.Count()) {
            TColumnGx* item = columns.ColumnAt(index);
            const bool selected = Contains(item);
            const bool recorded = m_shiftSelected.Contains(item);
            // Going out with a selected anchor adds and records a column. Going out with an
            // unselected anchor removes and records it. Coming back undoes only recorded columns.
            // The anchor itself is never removed.
            if (apply && anchorSelected && item->Visible() && !selected) {
                Add(item), m_shiftSelected.Append(item), Changed(item);
            } else if (apply && !anchorSelected && selected && item != m_anchor) {
                Remove(item), m_shiftSelected.Append(item), Changed(item);
            } else if (!apply && anchorSelected && selected && item != m_anchor && recorded) {
                Remove(item), m_shiftSelected.Remove(item), Changed(item);
            } else if (!apply && !anchorSelected && item->Visible() && !selected && recorded) {
                Add(item), m_shiftSelected.Remove(item), Changed(item);
            }
        }
        if (index == end || (step > 0 ? index > end : index < end))
            break;
    }
    m_shiftCol = column;
    selection.SetSelectionType(Count() > 0 ? gstColumns : gstNon);
}

void TDBGridGxSelectionCols::Refresh()
{
    TDBGridColumnsGx& columns = m_grid.Columns();
    // Only pointers are compared, so a column no longer in the grid is never dereferenced.
    const auto gone = [&](const TColumnGx* item) {
        for (int i = 0; i < columns.Count(); ++i)
            if (columns.ColumnAt(i) == item)
                return false;
        return true;
    };
    std::erase_if(m_items, gone);
    std::erase_if(m_shiftSelected.m_items, gone);
    if (m_anchor && gone(m_anchor))
        m_anchor = nullptr;
    if (m_shiftCol && gone(m_shiftCol))
        m_shiftCol = nullptr;
    // The kept columns' indexes may differ now, so the list is sorted again. Add's ordered insert
    // and SelectionToGridRect's front and back depend on that order.
    SortByIndex();
}

void TDBGridGxSelectionCols::SortByIndex()
{
    std::sort(m_items.begin(), m_items.end(),
              [](const TColumnGx* a, const TColumnGx* b) { return a->Index() < b->Index(); });
}

TGridRectGx TDBGridGxSelectionCols::SelectionToGridRect() const
{
    const int offset = m_grid.IndicatorOffset();
    // An empty list gives the grid column just left of the first data column, over all rows.
    if (m_items.empty())
        return {offset - 1, 0, offset - 1, m_grid.RowCount() - 1};
    // Relies on the list being sorted by index. The rectangle spans from the leftmost to the
    // rightmost selected column, including unselected columns between them.
    return {m_items.front()->Index() + offset, 0, m_items.back()->Index() + offset, m_grid.RowCount() - 1};
}

// ---- A rectangle of cells -------------------------------------------------------------------------------------------

bool TDBGridGxSelectionRect::DataSetActive() const
{
    // A data source, a data set and an active link are all needed before bookmarks are compared.
    return m_grid.DataSource() && m_grid.DataLink().DataSet() && m_grid.DataLink().Active();
}

void TDBGridGxSelectionRect::CheckActive(const char* message) const
{
    if (!DataSetActive())
        throw EInvalidGridOperationGx(message);
}

bool TDBGridGxSelectionRect::AnchorFirst() const
{
    // A result at or below 0 means the anchor record comes first or is the same one. Top and
    // bottom therefore follow the data set's order, not the order of the clicks.
    return m_grid.DataLink().DataSet()->CompareBookmarks(m_anchorRow, m_shiftRow) <= 0;
}

TBookmarkStr TDBGridGxSelectionRect::TopRow() const
{
    CheckActive("Error in TDBGridGxSelectionRect.GetBottomRow");
    return AnchorFirst() ? m_anchorRow : m_shiftRow;
}

TBookmarkStr TDBGridGxSelectionRect::BottomRow() const
{
    CheckActive("Error in TDBGridGxSelectionRect.GetBottomRow");
    return AnchorFirst() ? m_shiftRow : m_anchorRow;
}

int TDBGridGxSelectionRect::LeftCol() const
{
    CheckActive("Error in TDBGridGxSelectionRect.GetBottomRow");
    return std::min(m_anchorCol, m_shiftCol);
}

int TDBGridGxSelectionRect::RightCol() const
{
    CheckActive("Error in TDBGridGxSelectionRect.GetBottomRow");
    return std::max(m_anchorCol, m_shiftCol);
}

bool TDBGridGxSelectionRect::CellSelected(int dataCol, const TBookmarkStr& bookmark) const
{
    CheckActive("Error in function TDBGridGxSelectionRect.CellSelected");
    const TDataSet* dataSet = m_grid.DataLink().DataSet();
    // A record is inside when it is neither before the top nor after the bottom. The column test
    // follows.
    if (dataSet->CompareBookmarks(TopRow(), bookmark) > 0 || dataSet->CompareBookmarks(BottomRow(), bookmark) < 0)
        return false;
    return dataCol >= LeftCol() && dataCol <= RightCol();
}

void TDBGridGxSelectionRect::Clear()
{
    // An m_anchorCol of -1 means no rectangle. Select tests it to decide whether to start a new
    // one.
    m_anchorCol = m_shiftCol = -1;
    m_anchorRow.clear();
    m_shiftRow.clear();
    m_grid.InvalidateGrid();
    m_grid.DataSelection().SelectionChanged();
}

void TDBGridGxSelectionRect::Select(int dataCol, const TBookmarkStr& bookmark, bool extend)
{
    TDBGridGxSelection& selection = m_grid.DataSelection();
    if (selection.SelectionType() != gstRectangle)
        selection.Clear();
    // The old rectangle on screen is taken before the ends change, so that only the difference is
    // repainted.
    const bool hadCells = m_anchorCol >= 0 && DataSetActive();
    const TGridRectGx before = hadCells ? ScreenCells(LeftCol(), RightCol(), TopRow(), BottomRow()) : TGridRectGx{};
    // Without extend, or with no rectangle yet, the clicked cell becomes the anchor. The shift end
    // always moves to it.
    if (m_anchorCol < 0 || !extend) {
        m_anchorCol = dataCol;
        m_anchorRow = bookmark;
    }
    m_shiftCol = dataCol;
    m_shiftRow = bookmark;
    // A single cell is not a selection, so the kind becomes gstNon. The anchor is kept, and a
    // later extend starts from it.
    const bool single = m_anchorCol == m_shiftCol &&
                        m_grid.DataLink().DataSet()->CompareBookmarks(m_anchorRow, m_shiftRow) == 0;
    selection.SetSelectionType(single ? gstNon : gstRectangle);
    // Without a window, nothing is repainted and SelectionChanged is not called.
    if (!m_grid.HandleAllocated())
        return;
    InvalidateDifference(before, ScreenCells(LeftCol(), RightCol(), TopRow(), BottomRow()));
    selection.SelectionChanged();
}

// Only the strips where the old and the new rectangle differ are repainted.
void TDBGridGxSelectionRect::InvalidateDifference(const TGridRectGx& before, const TGridRectGx& after) const
{
    const auto invalidate = [&](int left, int top, int right, int bottom) {
        // Strips that come out empty (left > right or top > bottom) or with negative coordinates
        // are skipped.
        if (left <= right && top <= bottom && left >= 0 && top >= 0)
            m_grid.InvalidateGridRect({left, top, right, bottom});
    };
    // The rectangles meet when both are real (Left not negative) and overlap in both directions.
    // Otherwise each is repainted whole.
    const bool meet = before.Left >= 0 && after.Left >= 0 && before.Left <= after.Right && after.Left <= before.Right &&
                      before.Top <= after.Bottom && after.Top <= before.Bottom;
    if (!meet) {
        invalidate(before.Left, before.Top, before.Right, before.Bottom);
        invalidate(after.Left, after.Top, after.Right, after.Bottom);
        return;
    }
    // Example: before is columns 1-3, rows 1-2, and after is columns 2-5, rows 1-4. The overlap is
    // columns 2-3, rows 1-2. Column 1 and columns 4-5 are repainted over rows 1-4, columns 2-3
    // over rows 3-4, and the strip above is empty.
    const int left = std::max(before.Left, after.Left);
    const int top = std::max(before.Top, after.Top);
    const int right = std::min(before.Right, after.Right);
    const int bottom = std::min(before.Bottom, after.Bottom);
    const int unionTop = std::min(before.Top, after.Top);
    const int unionBottom = std::max(before.Bottom, after.Bottom);
    invalidate(std::min(before.Left, after.Left), unionTop, left - 1, unionBottom);
    invalidate(right + 1, unionTop, std::max(before.Right, after.Right), unionBottom);
    invalidate(left, unionTop, right, top - 1);
    invalidate(left, bottom + 1, right, unionBottom);
}

// The rows of the shown records between top and bottom (clipped to the rows on screen).
TGridRectGx TDBGridGxSelectionRect::ScreenCells(int left, int right, const TBookmarkStr& top,
                                                const TBookmarkStr& bottom) const
{
    TGridDataLinkGx& link = m_grid.DataLink();
    const TDataSet* dataSet = link.DataSet();
    const int shown = link.RecordCount();
    int first = -1;
    int last = -1;
    // Each shown row's bookmark is compared with both ends. The first and last matches give the
    // rows on screen, so a range reaching past the window is clipped to it.
    for (int row = 0; row < shown; ++row) {
        const TBookmarkStr bookmark = m_grid.BookmarkOfRow(row);
        if (dataSet->CompareBookmarks(bookmark, top) >= 0 && dataSet->CompareBookmarks(bookmark, bottom) <= 0) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    // When no shown record lies in the range, the result is an empty default rectangle.
    if (first < 0)
        return {};
    // The title rows and the indicator offset move data coordinates into grid coordinates.
    const int titles = m_grid.TitleOffset();
    const int offset = m_grid.IndicatorOffset();
    return {left + offset, first + titles, right + offset, last + titles};
}

TGridRectGx TDBGridGxSelectionRect::SelectionToGridRect() const
{
    if (m_anchorCol < 0 || !DataSetActive())
        return {};
    return ScreenCells(LeftCol(), RightCol(), TopRow(), BottomRow());
}

// ---- The selection --------------------------------------------------------------------------------------------------

TDBGridGxSelection::TDBGridGxSelection(TCustomDBGridGx& grid) : m_grid(grid), m_columns(grid), m_rect(grid) {}

void TDBGridGxSelection::SetSelectionType(TDBGridGxSelectionType type)
{
    // Setting the same kind again neither repaints nor notifies.
    if (type == m_type)
        return;
    m_type = type;
    m_grid.InvalidateGrid();
}

bool TDBGridGxSelection::IsShownCellSelected(int dataCol) const
{
    // The record tested is the data set's current Bookmark.
    return m_type != gstNon && IsCellSelected(dataCol, m_grid.DataLink().DataSet()->Bookmark());
}

bool TDBGridGxSelection::IsCellSelected(int dataCol, const TBookmarkStr& bookmark) const
{
    switch (m_type) {
    case gstRecordBookmarks: {
        int index = 0;
        // The index Locate fills is not used here.
        return m_grid.SelectedRows().Locate(bookmark, index);
    }
    case gstRectangle:
        // A negative data column is never in a rectangle or column selection.
        return dataCol >= 0 && m_rect.CellSelected(dataCol, bookmark);
    case gstColumns:
        return dataCol >= 0 && dataCol < m_grid.Columns().Count() &&
               m_columns.Contains(m_grid.Columns().ColumnAt(dataCol));
    case gstAll:
        return true;
    case gstNon:
        return false;
    }
    return false;
}

// The kind is none afterwards even when clearing fails.
void TDBGridGxSelection::Clear()
{
    const TDBGridGxSelectionType type = m_type;
    m_type = gstNon;
    // Each part's Clear repaints and notifies on its own. Only gstAll, which has no part, does
    // both here.
    switch (type) {
    case gstRecordBookmarks:
        m_grid.SelectedRows().ClearBookmarks();
        break;
    case gstRectangle:
        m_rect.Clear();
        break;
    case gstColumns:
        m_columns.Clear();
        break;
    case gstAll:
        m_grid.InvalidateGrid();
        SelectionChanged();
        break;
    case gstNon:
        break;
    }
}

void TDBGridGxSelection::SelectAll()
{
    if (m_type == gstAll)
        return;
    // Clear reports the end of a previous selection and this call reports the new one, so
    // switching from another kind can notify twice.
    Clear();
    m_type = gstAll;
    m_grid.InvalidateGrid();
    SelectionChanged();
}

void TDBGridGxSelection::LinkActive(bool active)
{
    m_grid.SelectedRows().SetLinkActive(active);
    // A change in the link's activity drops a selection of any kind.
    Clear();
}

void TDBGridGxSelection::Refresh()
{
    // Columns no longer in the grid leave the column part first. The kind falls back to gstNon
    // only when marked records or columns are left empty.
    m_columns.Refresh();
    const bool emptied = (m_type == gstRecordBookmarks && m_grid.SelectedRows().BookmarkCount() == 0) ||
                         (m_type == gstColumns && m_columns.Count() == 0);
    if (!emptied)
        return;
    m_type = gstNon;
    m_grid.InvalidateGrid();
}

TGridRectGx TDBGridGxSelection::SelectionToGridRect() const
{
    switch (m_type) {
    case gstRecordBookmarks:
        // Marked records map to grid cells through SelectedRows, spanning the grid's column count.
        return m_grid.SelectedRows().SelectionToGridRect(m_grid.ColCount());
    case gstRectangle:
        return m_rect.SelectionToGridRect();
    case gstColumns:
        return m_columns.SelectionToGridRect();
    case gstAll:
        // gstAll spans every grid cell, fixed ones included.
        return {0, 0, m_grid.ColCount() - 1, m_grid.RowCount() - 1};
    case gstNon:
        break;
    }
    return {};
}

void TDBGridGxSelection::SelectionChanged()
{
    // No event is raised while the grid is being destroyed.
    if (!m_grid.IsDestroying())
        m_grid.DoSelectionChanged();
}
