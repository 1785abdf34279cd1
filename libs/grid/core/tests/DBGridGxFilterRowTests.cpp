#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "libs/grid/core/tests/DBGridFixture.h"

#include <gtest/gtest.h>

namespace {

using FilterRowFixture = DBGridFixture;

// The filter row's editor comes from the tools library. Without it the row still shows the
// columns' conditions, in blue, and applies them; a click on a cell opens nothing.
TEST_F(FilterRowFixture, WithoutAnEditorTheRowShowsAndAppliesConditions)
{
    ShowPeople(5);
    m_db->STFilter()->SetVisible(true);
    Pump();
    const int filterRow = m_db->TitleOffset() - 1;
    m_db->Columns().ColumnAt(0)->STFilter()->SetExpressionStr("=Name 2");
    m_db->ApplyFilter();
    Pump();
    EXPECT_EQ(VisibleRows(), 1);

    const TRect cell = m_db->CellRect(1, filterRow);
    int blue = 0;
    for (int x = cell.left + 1; x < cell.left + 60; ++x)
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
            blue += Shown({x, y}) == 0x0000FFu ? 1 : 0;
    EXPECT_GT(blue, 10);

    Click(CellCentre(1, filterRow));
    EXPECT_FALSE(m_db->FilterRow().Active());
    EXPECT_EQ(m_db->FilterRow().Editor(), nullptr);
}

} // namespace
