/*
 * Lets the user drag records to a new place in the data set. A press on a data row starts the move
 * once a check through the move event passes; a dotted inverted line marks the drop place, and a
 * timer scrolls the data link while the cursor is above or below the rows. Press sets the pressed
 * bookmark, the drop row and the active flag; MouseMove and Tick move the line, and Drop or
 * End(false) kill the timer. On the grid's side, RecNoOfRow turns a row into a record number, and
 * MoveRecordsEvent asks the handler or DefaultMoveRecords, which keeps the current record.
 */
#include "libs/grid/core/DBGridGxRecordMoving.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

namespace grid_core::detail {

bool TDBGridGxRecordMoving::Press(TGridCoord cell, TShiftState shift)
{
    TGridDataLinkGx& link = m_grid.DataLink();
    // Rows under the titles count from 0; a press in a title row gives a negative row and is
    // refused.
    const int dataRow = cell.Y - m_grid.TitleOffset();
    // A move starts only from a column before IndicatorOffset, on an active, non-empty link, with
    // no Shift, Alt or Ctrl held, and when the grid accepts it.
    if (!m_grid.OptionsGx().Contains(dghRecordMoving) || cell.X >= m_grid.IndicatorOffset() || dataRow < 0 ||
        !link.Active() || dataRow >= link.RecordCount() || link.DataSet()->IsEmpty() || shift.Contains(ssShift) ||
        shift.Contains(ssAlt) || shift.Contains(ssCtrl) || !m_grid.AcceptRecordMovingStart())
        return false;
    m_bookmark = m_grid.BookmarkOfRow(dataRow);
    const bool marking = m_grid.Options().Contains(dgMultiSelect) &&
                         m_grid.AllowedSelections().Contains(gstRecordBookmarks);
    // With record marking allowed, only a marked row can start a move, so with no row marked no
    // press starts one.
    if (marking && m_grid.SelectedRows().BookmarkIndex(m_bookmark) < 0)
        return false;
    // The check asks with checkOnly true; a refusal leaves the move inactive with no timer set.
    if (!m_grid.MoveRecordsEvent(MovedBookmarks(), m_grid.RecNoOfRow(dataRow), 0, true))
        return false;
    m_active = true;
    m_dropRow = dataRow;
    // The first draw shows the line at the pressed row; later draws come in pairs that erase and
    // redraw it.
    DrawLine();
    (void)SetTimer(m_grid.Handle(), TimerId, TimerInterval, nullptr);
    return true;
}

void TDBGridGxRecordMoving::MouseMove(int y)
{
    // RowAt clamps y into the shown rows, so the line never leaves them.
    if (m_active)
        MoveLineTo(RowAt(y));
}

// Above the rows the record before the first one shown comes in, below them the one after the last.
void TDBGridGxRecordMoving::Tick()
{
    if (!m_active)
        return;
    POINT point{};
    (void)GetCursorPos(&point);
    point = m_grid.ScreenToClient(point);
    TGridDataLinkGx& link = m_grid.DataLink();
    const int rows = link.RecordCount();
    const int top = m_grid.CellRect(0, m_grid.TitleOffset()).top;
    const int bottom = m_grid.CellRect(0, m_grid.TitleOffset() + rows - 1).bottom;
    // While the cursor is over the rows the timer does nothing; MouseMove follows it there.
    if (point.y >= top && point.y < bottom)
        return;
    DrawLine();
    const int active = link.ActiveRecord();
    (void)link.MoveRecordBy(point.y < top ? -(active + 1) : rows - active);
    // The record count is read again, since the scroll can leave fewer rows at the end of the
    // data.
    m_dropRow = point.y < top ? 0 : link.RecordCount() - 1;
    DrawLine();
}

void TDBGridGxRecordMoving::Drop(int y)
{
    // The line is first brought to the release point, so the drop uses the row under the cursor.
    MouseMove(y);
    End(true);
}

void TDBGridGxRecordMoving::End(bool drop)
{
    if (!m_active)
        return;
    // Cleared before Invalidate, so Painted does not draw the line back after the repaint.
    m_active = false;
    (void)KillTimer(m_grid.Handle(), TimerId);
    m_grid.Invalidate();
    // Cancelling, or a drop row out of range, moves nothing.
    if (!drop || m_dropRow < 0 || m_dropRow >= m_grid.DataLink().RecordCount())
        return;
    (void)m_grid.MoveRecordsEvent(MovedBookmarks(), m_grid.RecNoOfRow(m_dropRow), 0, false);
}

void TDBGridGxRecordMoving::Painted() const
{
    // Painting wipes the inverted line, so it is drawn once again after each paint.
    if (m_active)
        DrawLine();
}

int TDBGridGxRecordMoving::RowAt(int y) const
{
    const int rows = m_grid.DataLink().RecordCount();
    const int top = m_grid.CellRect(0, m_grid.TitleOffset()).top;
    // With no rows, or above the first row, the line goes to row 0.
    if (rows == 0 || y < top)
        return 0;
    const int row = m_grid.CellAtPoint(0, y).Y - m_grid.TitleOffset();
    // A negative row, below the rows, becomes the last row: with 5 rows it is row 4.
    return row < 0 ? rows - 1 : std::min(row, rows - 1);
}

// On the line between two rows, never on a row's own edge: there the dotted focus frame of the
// current row would take the inverted line back dot for dot, and it would look like the frame.
int TDBGridGxRecordMoving::LineY() const
{
    const TRect rect = m_grid.CellRect(0, m_grid.TitleOffset() + m_dropRow);
    const TBookmarkStr target = m_grid.BookmarkOfRow(m_dropRow);
    // A target at or before the pressed record puts the line above its row; a later one puts it
    // below. Dragging down to row 5 marks its bottom edge.
    return m_grid.DataLink().DataSet()->CompareBookmarks(target, m_bookmark) <= 0 ? rect.top - 1 : rect.bottom;
}

// A dotted line inverting what it crosses: drawn twice it is gone.
void TDBGridGxRecordMoving::DrawLine() const
{
    if (!m_grid.HandleAllocated() || m_dropRow < 0 || m_dropRow >= m_grid.DataLink().RecordCount())
        return;
    TCanvas& canvas = *m_grid.Canvas();
    TPen& pen = *canvas.Pen();
    // The pen is saved and set back afterwards, so other painting keeps its pen.
    const TPenMode mode = pen.Mode();
    const TPenStyle style = pen.Style();
    const TColor color = pen.Color();
    const int width = pen.Width();
    pen.SetMode(pmXor);
    pen.SetStyle(psDot);
    pen.SetColor(clWhite);
    pen.SetWidth(1);
    const int y = LineY();
    canvas.MoveTo(0, y);
    canvas.LineTo(m_grid.ClientWidth(), y);
    pen.SetMode(mode);
    pen.SetStyle(style);
    pen.SetColor(color);
    pen.SetWidth(width);
}

void TDBGridGxRecordMoving::MoveLineTo(int dataRow)
{
    if (dataRow == m_dropRow)
        return;
    DrawLine();
    m_dropRow = dataRow;
    DrawLine();
}

// The marked records, or the pressed one when none is marked.
std::vector<std::string> TDBGridGxRecordMoving::MovedBookmarks() const
{
    // The marked records are all moved together, not just the pressed one.
    TBookmarkListGx& marked = m_grid.SelectedRows();
    if (marked.BookmarkCount() == 0)
        return {m_bookmark};
    std::vector<std::string> bookmarks;
    for (int i = 0; i < marked.BookmarkCount(); ++i)
        bookmarks.push_back(marked.Bookmark(i));
    return bookmarks;
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

int TCustomDBGridGx::RecNoOfRow(int dataRow)
{
    // An inactive link gives record number 0.
    if (!m_dataLink->Active())
        return 0;
    const int saved = m_dataLink->ActiveRecord();
    // The record number is read from the sum list at the row, and the active record is set back
    // after.
    m_dataLink->SetActiveRecord(dataRow);
    const int recNo = m_sumList->ReadRecNo();
    m_dataLink->SetActiveRecord(saved);
    return recNo;
}

bool TCustomDBGridGx::MoveRecordsEvent(const std::vector<std::string>& bookmarks, int toRecNo, int treeLevel,
                                       bool checkOnly)
{
    if (m_onMoveRecords) {
        // A handler that leaves result unset refuses both the check and the move.
        bool result = false;
        m_onMoveRecords(this, bookmarks, toRecNo, treeLevel, checkOnly, result);
        return result;
    }
    // Without a handler the check always passes, and only the real move goes to
    // DefaultMoveRecords.
    return checkOnly || DefaultMoveRecords(bookmarks, toRecNo, treeLevel);
}

// The centre moves the records where the data set's features know how; the current record stays.
bool TCustomDBGridGx::DefaultMoveRecords(const std::vector<std::string>& bookmarks, int toRecNo, int treeLevel)
{
    // Without a centre nothing is moved and false is returned.
    if (!m_center)
        return false;
    TDataSet* dataSet = m_dataLink->DataSet();
    const TBookmarkStr position = dataSet->Bookmark();
    const bool moved = m_center->DoMoveRecords(*this, bookmarks, toRecNo, treeLevel, false);
    // The saved bookmark is set again only when it is non-empty and still valid in the data set.
    if (!position.empty() && dataSet->BookmarkValid(position))
        dataSet->SetBookmark(position);
    return moved;
}
