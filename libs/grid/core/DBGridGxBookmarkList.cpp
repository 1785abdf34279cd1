/*
 * Ties the bookmark list to one grid: the base list's hooks become repaints, selection refreshes
 * and selection-changed notices on that grid. SelectionToGridRect walks the records shown in the
 * grid, moving the data set (numbered records) or the link's active record (otherwise), and
 * restores the position afterwards. CountRow records the first and last visible rows whose record
 * is bookmarked.
 */
#include "libs/grid/core/DBGridGxBookmarkList.h"

#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/columns/DataGridGx.h"
#include "platform/classlib/data/DBDataSet.h"

#include <algorithm>

TDataSet* TBookmarkListGx::ListDataSet() const { return m_grid.DataLink().DataSet(); }

void TBookmarkListGx::RepaintSelection() { m_grid.InvalidateGrid(); }

void TBookmarkListGx::StateChanged() { m_grid.RefreshSelection(); }

void TBookmarkListGx::ClearBookmarks()
{
    TBMListGx::ClearBookmarks();
    m_grid.SelectionChanged();
}

void TBookmarkListGx::MarkCurrent(bool value)
{
    TBMListGx::MarkCurrent(value);
    m_grid.InvalidateCurrentRow();
    // The grid switches to bookmark selection only once there is a bookmark to show.
    if (!m_grid.SelectingRecordBookmarks() && BookmarkCount() > 0)
        m_grid.SelectRecordBookmarks();
    m_grid.RefreshSelection();
    m_grid.SelectionChanged();
}

void TBookmarkListGx::CountRow(int& first, int& last, int row)
{
    int index = 0;
    if (!Locate(ListDataSet()->Bookmark(), index))
        return;
    // Rows must arrive in ascending order, because first is set once and last follows each match.
    if (first < 0)
        first = row;
    last = row;
}

TGridRectGx TBookmarkListGx::SelectionToGridRect(int colCount)
{
    TGridDataLinkGx& link = m_grid.DataLink();
    if (!link.Active() || BookmarkCount() == 0)
        return {};
    TDataSet* dataSet = link.DataSet();
    int first = -1;
    int last = -1;
    if (m_grid.RecordsNumbered()) {
        const TBookmarkStr saved = dataSet->Bookmark();
        const int top = m_grid.TopRecordNumber();
        // With top 95, 10 visible rows and 100 records, bottom is clamped to 100.
        const int bottom = std::min(top + m_grid.VisibleDataRowCount() - 1, dataSet->RecordCount());
        // Controls stay disabled while records are stepped, and the saved bookmark is restored
        // before they are enabled again.
        dataSet->DisableControls();
        for (int recNo = top; recNo <= bottom; ++recNo) {
            dataSet->SetRecNo(recNo);
            CountRow(first, last, recNo - top);
        }
        dataSet->SetBookmark(saved);
        dataSet->EnableControls();
    } else {
        const int saved = link.ActiveRecord();
        for (int record = 0; record < link.RecordCount(); ++record) {
            link.SetActiveRecord(record);
            CountRow(first, last, record);
        }
        link.SetActiveRecord(saved);
    }
    if (first < 0)
        return {};
    const int titles = m_grid.TitleRowCount();
    // With 1 title row, first 2, last 4 and colCount 5, this gives {0, 3, 4, 5}.
    return {0, titles + first, colCount - 1, titles + last};
}
