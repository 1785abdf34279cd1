/*
 * Tests the bookmark list that keeps a test data grid's marked records: marking and unmarking, the
 * order it keeps, the grid rectangle of the marked rows on screen, deleting, and marking while the
 * link is inactive. Each test marks a record by moving the query to its record number and then
 * marking the current record.
 */
#include "libs/grid/core/DBGridGxBookmarkList.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "platform/classlib/data/DBDataSet.h"

#include <gtest/gtest.h>

namespace {

// Five records; the grid shows records 2 to 4 below one title row.
class SelectedRows : public GridDataFixture {
protected:
    SelectedRows()
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            Exec(std::string("INSERT INTO T (NAME) VALUES ('") + name + "')");
        Show("SELECT * FROM T ORDER BY NAME");
        m_grid->SelectedRows = &m_rows;
        // Rows 1 to 3 show records 2, 3 and 4 below the single title row, so record n sits in grid
        // row n - 1.
        m_grid->TopRecord = 2;
        m_grid->VisibleRows = 3;
        m_rows.SetLinkActive(true);
    }

    void MarkRecord(int recNo, bool value = true)
    {
        m_query->SetRecNo(recNo);
        m_rows.MarkCurrent(value);
    }

    TBookmarkListGx m_rows{*m_grid};
};

} // namespace

TEST_F(SelectedRows, MarkingTheFirstRowReplacesARectangleSelection)
{
    MarkRecord(3);
    EXPECT_EQ(m_grid->SelectionKind, "bookmarks");
    EXPECT_EQ(m_rows.BookmarkCount(), 1);
    MarkRecord(3);
    EXPECT_EQ(m_rows.BookmarkCount(), 1) << "marking twice keeps one entry";
    MarkRecord(3, false);
    EXPECT_EQ(m_grid->SelectionKind, "none") << "unmarking the last row";
    // Record 4 was never marked, so unmarking it changes nothing and the count stays at zero.
    MarkRecord(4, false);
    EXPECT_EQ(m_rows.BookmarkCount(), 0);
}

TEST_F(SelectedRows, BookmarksStayInDataSetOrder)
{
    for (const int recNo : {5, 1, 3})
        MarkRecord(recNo);
    std::vector<std::string> names;
    for (int i = 0; i < m_rows.BookmarkCount(); ++i) {
        m_query->SetBookmark(m_rows.Bookmark(i));
        names.push_back(m_query->FieldByName("NAME")->AsString());
    }
    // Marked as 5, 1 and 3, the bookmarks come back as records 1, 3 and 5, which are a, c and e in
    // name order.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "e"}));
    m_query->SetRecNo(3);
    EXPECT_TRUE(m_rows.IsCurrentSelected());
    m_query->SetRecNo(2);
    EXPECT_FALSE(m_rows.IsCurrentSelected());
}

TEST_F(SelectedRows, GridRectCoversTheShownSelectedRows)
{
    MarkRecord(1);
    MarkRecord(5);
    // Records 1 and 5 lie outside the shown records 2 to 4, so the rectangle is all -1.
    EXPECT_EQ(m_rows.SelectionToGridRect(4), (TGridRectGx{-1, -1, -1, -1})) << "selected, but not shown";
    MarkRecord(3);
    MarkRecord(4);
    m_query->SetRecNo(2);
    // Records 3 and 4 sit in grid rows 2 and 3, which gives {0, 2, 3, 3} for 4 columns.
    EXPECT_EQ(m_rows.SelectionToGridRect(4), (TGridRectGx{0, 2, 3, 3}));
    EXPECT_EQ(m_query->RecNo(), 2) << "the current record stays";
}

TEST_F(SelectedRows, DeleteSelectedRemovesTheRecords)
{
    MarkRecord(2);
    MarkRecord(4);
    m_rows.DeleteSelected();
    EXPECT_EQ(m_rows.BookmarkCount(), 0);
    // Five records less the two marked ones leaves three.
    EXPECT_EQ(m_query->RecordCount(), 3);
    m_rows.ClearBookmarks();
    EXPECT_EQ(m_grid->Log.back(), "selection changed");
}

TEST_F(SelectedRows, AClosedDataSetHasNoCurrentRow)
{
    m_rows.SetLinkActive(false);
    // With the link inactive there is no current record to mark, and the list throws
    // EDatabaseError.
    EXPECT_THROW(m_rows.MarkCurrent(true), EDatabaseError);
}
