/*
 * Exercises column titles of a test grid with no data: sort markers with the numbering behind
 * them, and title properties that fall back to the grid's title defaults. Setting a marker gives
 * the title a 1-based SortIndex and a place in the grid's SortList. Clearing a marker frees that
 * place and closes the gap, and with MultiSort off a new marker clears the others. Clicks go
 * through ToggleSortMarker, whose cycle depends on the multi flag, and SortMarkerWidth reports how
 * much room the marker and its number take.
 */
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/tests/TestDataGrid.h"

#include <gtest/gtest.h>

namespace {

// Three columns A, B and C of a grid without data.
class SortMarkers : public ::testing::Test {
protected:
    SortMarkers()
    {
        for (const char* name : {"A", "B", "C"})
            m_grid.Columns().Add()->SetFieldName(name);
    }

    // Title(i) reaches column i through the grid's collection; Indices reads all three SortIndex
    // values, where 0 means unmarked.
    TColumnTitleGx& Title(int column) { return *m_grid.Columns()[column]->Title(); }
    std::vector<int> Indices() { return {Title(0).SortIndex(), Title(1).SortIndex(), Title(2).SortIndex()}; }
    std::vector<std::string> SortList()
    {
        std::vector<std::string> names;
        // SortList is read in its own order, so the names show sort priority, not column order.
        for (const TColumnGx* column : m_grid.SortList)
            names.push_back(column->FieldName());
        return names;
    }

    TTestDataGrid m_grid{nullptr};
};

using Ints = std::vector<int>;
using Names = std::vector<std::string>;

} // namespace

TEST_F(SortMarkers, MultiColumnMarkingNumbersAndRenumbers)
{
    for (int i = 0; i < 3; ++i)
        Title(i).SetSortMarker(smDownGx);
    EXPECT_EQ(Indices(), (Ints{1, 2, 3}));
    Title(1).SetSortMarker(smUpGx);
    EXPECT_EQ(Indices(), (Ints{1, 2, 3})) << "turning the direction keeps the place";
    // Removing B's place 2 closes the gap: C moves from 3 to 2 and B drops to 0.
    Title(1).SetSortMarker(smNoneGx);
    EXPECT_EQ(Indices(), (Ints{1, 0, 2}));
    EXPECT_EQ(SortList(), (Names{"A", "C"}));
}

TEST_F(SortMarkers, SortIndexOnlySwapsWithTheColumnHoldingIt)
{
    Title(0).SetSortMarker(smDownGx);
    Title(2).SetSortMarker(smDownGx);
    // C swaps with A, which holds index 1: C goes from 2 to 1, A from 1 to 2, and the sort list
    // reorders to match.
    Title(2).SetSortIndex(1);
    EXPECT_EQ(Indices(), (Ints{2, 0, 1}));
    EXPECT_EQ(SortList(), (Names{"C", "A"}));
    // No column holds index 5 and B has no marker, so both calls are ignored.
    Title(2).SetSortIndex(5);
    Title(1).SetSortIndex(1);
    EXPECT_EQ(Indices(), (Ints{2, 0, 1})) << "an index nobody holds, or an unmarked title, changes nothing";
}

TEST_F(SortMarkers, SingleColumnMarkingKeepsOneMarker)
{
    // With MultiSort off, marking B unmarks A, which leaves B alone at index 1.
    m_grid.MultiSort = false;
    Title(0).SetSortMarker(smDownGx);
    Title(1).SetSortMarker(smUpGx);
    EXPECT_EQ(Title(0).SortMarker(), smNoneGx);
    EXPECT_EQ(Indices(), (Ints{0, 1, 0}));
    EXPECT_EQ(SortList(), (Names{"B"}));
    Title(1).SetSortMarker(smNoneGx);
    EXPECT_TRUE(SortList().empty());
}

TEST_F(SortMarkers, ClicksCycleTheMarker)
{
    const auto cycle = [this](bool multi) {
        std::vector<TSortMarkerGx> seen;
        for (int i = 0; i < 4; ++i) {
            Title(0).ToggleSortMarker(multi);
            seen.push_back(Title(0).SortMarker());
        }
        return seen;
    };
    // Without multi the cycle never reaches none; with multi it passes through none before
    // starting down again.
    EXPECT_EQ(cycle(false), (std::vector<TSortMarkerGx>{smDownGx, smUpGx, smDownGx, smUpGx}));
    Title(0).SetSortMarker(smNoneGx);
    EXPECT_EQ(cycle(true), (std::vector<TSortMarkerGx>{smDownGx, smUpGx, smNoneGx, smDownGx}));
    Title(1).SetSortMarker(smDownGx);
    Title(0).ToggleSortMarker(false);
    EXPECT_EQ(Title(1).SortMarker(), smNoneGx) << "a click without Ctrl clears the other markers";
}

TEST_F(SortMarkers, MarkerWidthGivesWayInNarrowColumns)
{
    Title(0).SetSortMarker(smDownGx);
    struct Case {
        int width;
        int room;
    };
    // Worked cases: a 64-wide column gives the marker 16, a 15-wide one only 2, and a 5-wide one
    // nothing.
    for (const Case c : {Case{64, 16}, Case{15, 2}, Case{5, 0}}) {
        m_grid.Columns()[0]->SetWidth(c.width);
        EXPECT_EQ(Title(0).SortMarkerWidth(), c.room) << c.width;
    }
    // Back at full width, a second marked column adds 6 to a marked title for its index number,
    // while an unmarked title needs no room.
    m_grid.Columns()[0]->SetWidth(64);
    Title(1).SetSortMarker(smDownGx);
    EXPECT_EQ(Title(0).SortMarkerWidth(), 16 + 6) << "with two sorted columns the number takes room too";
    EXPECT_EQ(Title(2).SortMarkerWidth(), 0);
}

TEST_F(SortMarkers, RemovedColumnLeavesTheSortList)
{
    Title(0).SetSortMarker(smDownGx);
    Title(1).SetSortMarker(smDownGx);
    // Deleting the column object itself removes it from the grid's SortList.
    delete m_grid.Columns()[0];
    EXPECT_EQ(SortList(), (Names{"B"}));
}

TEST(ColumnTitle, AssignedCaptionIsStoredOnlyWhileItDiffers)
{
    TTestDataGrid grid(nullptr);
    TColumnGx& column = *grid.Columns().Add();
    column.SetFieldName("NAME");
    TColumnTitleGx& title = *column.Title();
    // A caption equal to the field name still counts as assigned, but IsCaptionStored stays false
    // because it matches the default.
    title.SetCaption("NAME");
    EXPECT_TRUE(column.AssignedValues().Contains(cvTitleCaption));
    EXPECT_FALSE(title.IsCaptionStored());
    title.SetCaption("Name");
    EXPECT_TRUE(title.IsCaptionStored());
    // RestoreDefaults brings the caption back to the field name.
    title.RestoreDefaults();
    EXPECT_EQ(title.Caption(), "NAME");
}

TEST(ColumnTitle, UnassignedPropertiesReadTheGridsTitleDefaults)
{
    TTestDataGrid grid(nullptr);
    // Grid-wide title defaults set before the column exists are read by its title until the title
    // assigns its own.
    grid.Titles.Color = clAqua;
    grid.Titles.TitleButton = true;
    TColumnTitleGx& title = *grid.Columns().Add()->Title();
    EXPECT_EQ(title.Color(), clAqua);
    EXPECT_TRUE(title.TitleButton());
    title.SetColor(clRed);
    // ToolTips set to false matches the default, so it is not marked assigned, while the color is.
    title.SetToolTips(false);
    EXPECT_EQ(title.Color(), clRed);
    EXPECT_FALSE(title.Column()->AssignedValues().Contains(cvTitleToolTips)) << "the default stays unassigned";
    // A title with no column still accepts Assign, and its hint then matches the source's.
    TColumnTitleGx copy(nullptr);
    copy.Assign(&title);
    EXPECT_EQ(copy.Hint(), title.Hint());
}
