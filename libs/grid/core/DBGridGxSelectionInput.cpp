#include "libs/grid/core/DBGridGxSelectionInput.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Puts the link's active record on a shown row and back.
class TShownRecord {
public:
    TShownRecord(TGridDataLinkGx& link, int record) : m_link(link), m_saved(link.ActiveRecord())
    {
        m_link.SetActiveRecord(record);
    }
    ~TShownRecord() { m_link.SetActiveRecord(m_saved); }
    TShownRecord(const TShownRecord&) = delete;
    TShownRecord& operator=(const TShownRecord&) = delete;

private:
    TGridDataLinkGx& m_link;
    int m_saved;
};

} // namespace

namespace grid_core::detail {

// The bottom strip of a data column's title (all of a title lower than the strip) selects the
// column in a multi-select grid that does not select rows: Shift extends from the anchor column,
// Ctrl adds or removes it, a plain click selects only it.
bool TDBGridGxSelectionInput::TitlePress(TColumnGx* column, TShiftState shift, TGridCoord cell, int y)
{
    if (!column || !m_grid.AllowedSelections().Contains(gstColumns) || !m_grid.Options().Contains(dgMultiSelect) ||
        m_grid.Options().Contains(dgRowSelect) || m_grid.FilterRow().IsRow(cell.Y))
        return false;
    if (y < m_grid.CellRect(cell.X, cell.Y).bottom - TCustomDBGridGx::ColumnSelectZoneHeight)
        return false;
    if (shift.Contains(ssShift))
        m_grid.DataSelection().Columns().SelectShift(column);
    else if (shift.Contains(ssCtrl))
        m_grid.DataSelection().Columns().Toggle(column);
    else
        m_grid.DataSelection().Columns().Select(column, false);
    return true;
}

// After a click has moved to `cell` from `before`: Ctrl marks or unmarks the record with
// dgMultiSelect; Shift spans a rectangle from the cell before (not on row-select grids); a plain
// click drops the selection with dghClearSelection and, where clicks mark rows, marks its record
// (without dghClearSelection it toggles it).
void TDBGridGxSelectionInput::MarkByDataClick(TGridCoord before, TGridCoord cell, TShiftState shift)
{
    if (!m_grid.DataLink().Active() || m_grid.DataLink().DataSet()->IsEmpty())
        return;
    if (shift.Contains(ssCtrl) && m_grid.Options().Contains(dgMultiSelect) &&
        m_grid.AllowedSelections().Contains(gstRecordBookmarks)) {
        m_grid.SelectedRows().MarkCurrent(!m_grid.SelectedRows().IsCurrentSelected());
        m_rowAnchor = m_grid.DataLink().DataSet()->Bookmark();
        return;
    }
    const bool rectangle = shift.Contains(ssShift) && !m_grid.Options().Contains(dgRowSelect) &&
                           m_grid.AllowedSelections().Contains(gstRectangle) && before.Y >= m_grid.TitleOffset();
    if (rectangle) {
        TDBGridGxSelectionRect& rect = m_grid.DataSelection().Rect();
        if (m_grid.DataSelection().SelectionType() != gstRectangle)
            rect.Select(before.X - m_grid.IndicatorOffset(), m_grid.BookmarkOfRow(before.Y - m_grid.TitleOffset()),
                        false);
        rect.Select(cell.X - m_grid.IndicatorOffset(), m_grid.DataLink().DataSet()->Bookmark(), true);
        return;
    }
    if (shift.Contains(ssShift) && m_grid.Options().Contains(dgMultiSelect) &&
        m_grid.AllowedSelections().Contains(gstRecordBookmarks)) {
        MarkRowsFromAnchor();
        return;
    }
    m_rowAnchor = m_grid.DataLink().DataSet()->Bookmark();
    if (m_grid.OptionsGx().Contains(dghClearSelection) && m_grid.DataSelection().SelectionType() != gstNon)
        m_grid.DataSelection().Clear();
    if (ClicksMarkRows()) {
        m_grid.SelectRecordBookmarks();
        m_grid.SelectedRows().MarkCurrent(!m_grid.SelectedRows().IsCurrentSelected());
    }
}

// A multi-select grid marks records by clicks on its rows when it selects whole rows, or when it
// spans no rectangles of cells.
bool TDBGridGxSelectionInput::ClicksMarkRows() const
{
    const TDBGridOptions options = m_grid.Options();
    const TDBGridGxAllowedSelections allowed = m_grid.AllowedSelections();
    return options.Contains(dgMultiSelect) && allowed.Contains(gstRecordBookmarks) &&
           (options.Contains(dgRowSelect) || !allowed.Contains(gstRectangle));
}

// Shift-click: the records from the anchor to the current one are marked.
void TDBGridGxSelectionInput::MarkRowsFromAnchor()
{
    TDataSet* dataSet = m_grid.DataLink().DataSet();
    const TBookmarkStr target = dataSet->Bookmark();
    if (m_rowAnchor.empty() || !dataSet->BookmarkValid(m_rowAnchor))
        m_rowAnchor = target;
    const int step = dataSet->CompareBookmarks(m_rowAnchor, target) <= 0 ? 1 : -1;
    dataSet->DisableControls();
    try {
        dataSet->SetBookmark(m_rowAnchor);
        m_grid.SelectedRows().MarkCurrent(true);
        while (dataSet->CompareBookmarks(dataSet->Bookmark(), target) != 0 && dataSet->MoveBy(step) != 0)
            m_grid.SelectedRows().MarkCurrent(true);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

void TDBGridGxSelectionInput::DataPress(TGridCoord before, TGridCoord cell, TShiftState shift)
{
    MarkByDataClick(before, cell, shift);
    StartRectangleDrag(cell, shift);
}

void TDBGridGxSelectionInput::MouseMove(int x, int y)
{
    if (m_rectangleDrag.Active)
        DragRectangleTo(x, y);
    if (m_selectDrag.Kind == TSelectDrag::Rows)
        DragRowsTo(y);
    else if (m_selectDrag.Kind == TSelectDrag::Columns)
        DragColumnsTo(x);
}

bool TDBGridGxSelectionInput::ArmRowDrag(TGridCoord cell, TShiftState shift, int x, int y)
{
    m_armedDrag = {};
    const int dataRow = cell.Y - m_grid.TitleOffset();
    if (!m_pressMayDrag || shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt) ||
        !m_grid.DataLink().Active() || dataRow < 0 || dataRow >= m_grid.DataLink().RecordCount() ||
        m_grid.DataSelection().SelectionType() != gstRecordBookmarks)
        return false;
    const TBookmarkStr pressed = m_grid.BookmarkOfRow(dataRow);
    int index = 0;
    if (!m_grid.SelectedRows().Locate(pressed, index))
        return false;
    m_armedDrag = {true, pressed, TPoint{x, y}};
    return true;
}

// The system's drag distance, either way, makes the move a drag.
void TDBGridGxSelectionInput::BeginArmedDrag(int x, int y)
{
    if (!m_armedDrag.Armed || (std::abs(x - m_armedDrag.Press.x) < GetSystemMetrics(SM_CXDRAG) &&
                               std::abs(y - m_armedDrag.Press.y) < GetSystemMetrics(SM_CYDRAG)))
        return;
    Cancel();
    m_grid.BeginDrag(true);
}

void TDBGridGxSelectionInput::MouseUp(TShiftState shift)
{
    const TArmedDrag armed = std::exchange(m_armedDrag, {});
    Cancel();
    if (!armed.Armed)
        return;
    if (shift.Contains(ssCtrl) && m_grid.Options().Contains(dgRowSelect)) {
        int index = 0;
        MarkRecordsBetween(armed.Pressed, armed.Pressed, !m_grid.SelectedRows().Locate(armed.Pressed, index));
    } else if (m_grid.OptionsGx().Contains(dghClearSelection)) {
        m_grid.DataSelection().Clear();
    }
}

void TDBGridGxSelectionInput::Cancel()
{
    m_rectangleDrag.Active = false;
    m_selectDrag = {};
    m_armedDrag = {};
}

// A plain press on a data cell may become a rectangle dragged over the cells.
void TDBGridGxSelectionInput::StartRectangleDrag(TGridCoord cell, TShiftState shift)
{
    m_rectangleDrag = {};
    if (!shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !m_grid.Options().Contains(dgRowSelect) &&
        m_grid.AllowedSelections().Contains(gstRectangle) && m_grid.DataLink().Active() &&
        !m_grid.DataLink().DataSet()->IsEmpty())
        m_rectangleDrag = {true, cell, cell.X - m_grid.IndicatorOffset(), m_grid.DataLink().DataSet()->Bookmark()};
}

void TDBGridGxSelectionInput::DragRectangleTo(int x, int y)
{
    const TGridCoord cell = m_grid.CellAtPoint(x, y);
    const int dataRow = cell.Y - m_grid.TitleOffset();
    if (cell.X < m_grid.IndicatorOffset() || dataRow < 0 || dataRow >= m_grid.DataLink().RecordCount() ||
        cell == m_rectangleDrag.Last)
        return;
    m_rectangleDrag.Last = cell;
    TDBGridGxSelectionRect& rect = m_grid.DataSelection().Rect();
    if (m_grid.DataSelection().SelectionType() != gstRectangle)
        rect.Select(m_rectangleDrag.AnchorCol, m_rectangleDrag.Anchor, false);
    rect.Select(cell.X - m_grid.IndicatorOffset(), m_grid.BookmarkOfRow(dataRow), true);
}

// A press on a record's indicator marks it (Ctrl: toggles it, Shift: marks from the anchor; a
// plain press marks only it); there and on the rows of a row-select grid, dragging then marks
// the records passed over as the pressed one now is.
void TDBGridGxSelectionInput::RowPress(TGridCoord cell, TShiftState shift)
{
    m_selectDrag = {};
    const bool indicator = cell.X < m_grid.IndicatorOffset();
    if (!m_grid.Options().Contains(dgMultiSelect) || !m_grid.AllowedSelections().Contains(gstRecordBookmarks) ||
        (!indicator && !m_grid.Options().Contains(dgRowSelect)) || !m_grid.DataLink().Active() ||
        m_grid.DataLink().DataSet()->IsEmpty() || cell.Y - m_grid.TitleOffset() >= m_grid.DataLink().RecordCount())
        return;
    const TBookmarkStr pressed = m_grid.BookmarkOfRow(cell.Y - m_grid.TitleOffset());
    if (indicator) {
        if (shift.Contains(ssShift)) {
            MarkRecordsBetween(m_rowAnchor.empty() ? pressed : m_rowAnchor, pressed, true);
            return;
        }
        if (!shift.Contains(ssCtrl) && m_grid.OptionsGx().Contains(dghClearSelection))
            m_grid.DataSelection().Clear();
        const TShownRecord shown(m_grid.DataLink(), cell.Y - m_grid.TitleOffset());
        m_grid.SelectRecordBookmarks();
        m_grid.SelectedRows().MarkCurrent(!shift.Contains(ssCtrl) || !m_grid.SelectedRows().IsCurrentSelected());
        m_rowAnchor = pressed;
    }
    const TShownRecord shown(m_grid.DataLink(), cell.Y - m_grid.TitleOffset());
    const bool mark = m_grid.DataSelection().SelectionType() != gstRecordBookmarks ||
                      m_grid.SelectedRows().IsCurrentSelected();
    m_selectDrag = {TSelectDrag::Rows, pressed, pressed, mark};
}

// The records from the anchor to the one under the point take the anchor's mark; those the drag
// has come back over lose it.
void TDBGridGxSelectionInput::DragRowsTo(int y)
{
    const int lastRow = m_grid.DataLink().RecordCount() - 1;
    const int row = m_grid.CellAtPoint(0, y).Y;
    int dataRow = std::clamp(row - m_grid.TitleOffset(), 0, lastRow);
    if (row < 0)
        dataRow = y < m_grid.CellRect(0, m_grid.TitleOffset()).top ? 0 : lastRow;
    const TBookmarkStr target = m_grid.BookmarkOfRow(dataRow);
    if (target == m_selectDrag.Last)
        return;
    MarkRecordsBetween(m_selectDrag.Anchor, m_selectDrag.Last, !m_selectDrag.Mark);
    MarkRecordsBetween(m_selectDrag.Anchor, target, m_selectDrag.Mark);
    m_selectDrag.Last = target;
}

// Marks or unmarks every record from one bookmark to the other, both included; the data set
// stays where it was.
void TDBGridGxSelectionInput::MarkRecordsBetween(const TBookmarkStr& from, const TBookmarkStr& to, bool mark)
{
    TDataSet* dataSet = m_grid.DataLink().DataSet();
    if (!dataSet->BookmarkValid(from) || !dataSet->BookmarkValid(to))
        return;
    m_grid.SelectRecordBookmarks();
    const TBookmarkStr position = dataSet->Bookmark();
    const int step = dataSet->CompareBookmarks(from, to) <= 0 ? 1 : -1;
    dataSet->DisableControls();
    try {
        dataSet->SetBookmark(from);
        m_grid.SelectedRows().MarkCurrent(mark);
        while (dataSet->CompareBookmarks(dataSet->Bookmark(), to) != 0 && dataSet->MoveBy(step) != 0)
            m_grid.SelectedRows().MarkCurrent(mark);
        dataSet->SetBookmark(position);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

// The whole columns from the anchor to the one under the point are selected.
void TDBGridGxSelectionInput::DragColumnsTo(int x)
{
    const TRect client = m_grid.ClientRect();
    const int inside = std::clamp(x, static_cast<int>(client.left), static_cast<int>(client.right) - 1);
    const TGridCoord cell = m_grid.CellAtPoint(inside, m_grid.CellRect(m_grid.IndicatorOffset(), 0).top);
    TDBGridGxSelection& selection = m_grid.DataSelection();
    if (TColumnGx* column = m_grid.ColumnAtGridCol(cell.X); column && selection.SelectionType() == gstColumns)
        selection.Columns().SelectShift(column);
}

void TDBGridGxSelectionInput::FollowCursor()
{
    POINT point{};
    (void)GetCursorPos(&point);
    point = m_grid.ScreenToClient(point);
    const int rows = m_grid.DataLink().RecordCount();
    if (rows == 0)
        return;
    const TRect first = m_grid.CellRect(m_grid.IndicatorOffset(), m_grid.TitleOffset());
    const TRect last = m_grid.CellRect(m_grid.IndicatorOffset(), m_grid.TitleOffset() + rows - 1);
    const TRect client = m_grid.ClientRect();
    const int x =
        std::clamp(static_cast<int>(point.x), static_cast<int>(client.left), static_cast<int>(client.right) - 1);
    const int y = std::clamp(static_cast<int>(point.y), static_cast<int>(first.top), static_cast<int>(last.bottom) - 1);
    if (m_selectDrag.Kind == TSelectDrag::Rows)
        DragRowsTo(y);
    if (m_rectangleDrag.Active)
        DragRectangleTo(x, y);
}

// Ctrl+A selects everything; Esc drops the selection.
bool TDBGridGxSelectionInput::Key(WORD key, TShiftState shift)
{
    if (key == 'A' && shift.Contains(ssCtrl) && m_grid.AllowedSelections().Contains(gstAll)) {
        m_grid.DataSelection().SelectAll();
        return true;
    }
    if (key == VK_ESCAPE && m_grid.DataSelection().SelectionType() != gstNon) {
        m_grid.DataSelection().Clear();
        return true;
    }
    return false;
}

void TDBGridGxSelectionInput::NavigationKey(WORD key, TShiftState shift)
{
    const bool navigation = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
                            key == VK_END;
    if (navigation && !shift.Contains(ssShift))
        PlainMove();
}

void TDBGridGxSelectionInput::PlainMove()
{
    if (m_grid.OptionsGx().Contains(dghClearSelection) && m_grid.DataSelection().SelectionType() != gstNon)
        m_grid.DataSelection().Clear();
}

// Up and Down move by records; with Shift and dgMultiSelect the marked rows follow: the record
// left is marked, or unmarked when moving back toward where the marking began.
bool TDBGridGxSelectionInput::MoveRows(int distance, TShiftState shift)
{
    TGridDataLinkGx& link = m_grid.DataLink();
    if (!shift.Contains(ssShift) || !m_grid.Options().Contains(dgMultiSelect) ||
        !m_grid.AllowedSelections().Contains(gstRecordBookmarks)) {
        m_rowAnchor.clear();
        return link.MoveRecordBy(distance);
    }
    TDataSet* dataSet = link.DataSet();
    TBookmarkListGx& rows = m_grid.SelectedRows();
    const int step = distance < 0 ? -1 : 1;
    bool moved = false;
    for (int i = 0; i != distance; i += step) {
        bool markAfter = true;
        if (m_rowAnchor.empty() || !rows.IsCurrentSelected()) {
            m_rowAnchor = dataSet->Bookmark();
            rows.MarkCurrent(true);
        } else {
            markAfter = dataSet->CompareBookmarks(dataSet->Bookmark(), m_rowAnchor) != -step;
            if (!markAfter)
                rows.MarkCurrent(false);
        }
        if (!link.MoveRecordBy(step))
            break;
        moved = true;
        if (markAfter)
            rows.MarkCurrent(true);
    }
    return moved;
}

// Ctrl+Up / Ctrl+PgUp: the first record on screen; Ctrl+Down / Ctrl+PgDn: the last.
void TDBGridGxSelectionInput::MoveToScreenEdge(int direction, bool extend)
{
    const TGridDataLinkGx& link = m_grid.DataLink();
    const int target = direction < 0 ? 0 : link.RecordCount() - 1;
    const int distance = target - link.ActiveRecord();
    (void)MoveRows(distance, extend ? TShiftState{ssShift} : TShiftState{});
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

void TCustomDBGridGx::SetAllowedSelections(TDBGridGxAllowedSelections value)
{
    m_allowedSelections = value;
    const TDBGridGxSelectionType kind = m_selection->SelectionType();
    if (kind != gstNon && !value.Contains(kind))
        m_selection->Clear();
}

void TCustomDBGridGx::PlainMoveMade() { m_selectionInput->PlainMove(); }

void TCustomDBGridGx::SelectRecordBookmarks()
{
    if (m_selection->SelectionType() == gstRecordBookmarks)
        return;
    m_selection->Clear();
    m_selection->SetSelectionType(gstRecordBookmarks);
}

void TCustomDBGridGx::DoSelectionChanged()
{
    if (m_onSelectionChanged)
        m_onSelectionChanged(this);
}

TBookmarkStr TCustomDBGridGx::BookmarkOfRow(int dataRow)
{
    const TShownRecord shown(*m_dataLink, dataRow);
    return m_dataLink->DataSet()->Bookmark();
}

// While a drag selects with the mouse above or below the rows, each tick of the drag timer brings
// in the record before the first one on screen, or the one after the last, and the selection
// follows.
void TCustomDBGridGx::TimedScroll(int direction)
{
    TCustomGridGx::TimedScroll(direction & (sdLeftGx | sdRightGx));
    if (!m_dataLink->Active() || (direction & (sdUpGx | sdDownGx)) == 0)
        return;
    const int active = m_dataLink->ActiveRecord();
    (void)m_dataLink->MoveRecordBy((direction & sdUpGx) != 0 ? -(active + 1) : m_dataLink->RecordCount() - active);
    m_selectionInput->FollowCursor();
}
