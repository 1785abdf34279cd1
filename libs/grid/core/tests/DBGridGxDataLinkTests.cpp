/*
 * Tests of the grid's data link, run on a two-record table that the fixture shows in a grid. Each
 * test acts on the data set or on the link, then checks the link's field map, its edit state, or
 * the notifications the grid writes to its Log. Each test begins with that Log empty, so an
 * expected Log holds only the test's own notifications.
 */
#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/base/InvalidGridOperationGx.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "platform/classlib/data/DBDataSet.h"

#include <gtest/gtest.h>

namespace {

// Two records, 'a' with QTY 1 and 'b' with QTY 2, shown in ID order so the first record is 'a'.
class GridDataLink : public GridDataFixture {
protected:
    GridDataLink()
    {
        Exec("INSERT INTO T (NAME, QTY) VALUES ('a', 1)");
        Exec("INSERT INTO T (NAME, QTY) VALUES ('b', 2)");
        Show("SELECT * FROM T ORDER BY ID");
        // The inserts and the opening have already logged notifications, and the tests compare
        // whole Logs.
        m_grid->Log.clear();
    }
    // The link belongs to the grid, so every call here acts on the grid's own link.
    TGridDataLinkGx& Link() { return m_grid->DataLink(); }
};

using Log = std::vector<std::string>;

} // namespace

// The capacity starts at 8 with the first mapping and doubles when the ninth and the seventeenth
// arrive: after 17 mappings it is 32.
TEST_F(GridDataLink, MapGrowsByDoublingFromEight)
{
    std::vector<int> capacities;
    for (int i = 0; i < 17; ++i) {
        ASSERT_TRUE(Link().AddFieldMapping("NAME"));
        capacities.push_back(Link().MapCapacity());
    }
    EXPECT_EQ(capacities[0], 8);
    EXPECT_EQ(capacities[8], 16);
    EXPECT_EQ(capacities[16], 32);
    EXPECT_EQ(Link().GetMappedField(16), m_query->FieldByName("NAME"));
    // Seventeen mappings fill indexes 0 to 16, so 17 and -1 are out of range and give null instead
    // of throwing.
    EXPECT_EQ(Link().GetMappedField(17), nullptr);
    EXPECT_EQ(Link().GetMappedField(-1), nullptr);
    Link().ClearMapping();
    EXPECT_EQ(Link().MapCount(), 0);
    // Clearing gives back the storage as well as the entries.
    EXPECT_EQ(Link().MapCapacity(), 0);
}

// Mapping by name keeps a field the data set lacks as a null entry; mapping without names throws
// for it.
TEST_F(GridDataLink, MissingFieldsInASparseMapAndOutsideIt)
{
    EXPECT_TRUE(Link().DefaultFields());
    Link().SetMapByName(true);
    ASSERT_TRUE(Link().AddFieldMapping("QTY"));
    ASSERT_TRUE(Link().AddFieldMapping("NOPE"));
    EXPECT_EQ(Link().GetMappedField(0), m_query->FieldByName("QTY"));
    EXPECT_EQ(Link().GetMappedField(1), nullptr);
    // DefaultFields is true while the map is empty, and false once an entry maps to no field.
    EXPECT_FALSE(Link().DefaultFields()) << "a hole in the map";
    Link().SetMapByName(false);
    EXPECT_THROW((void)Link().AddFieldMapping("NOPE"), EDatabaseError);
}

// The grid's write calls UpdateRecord again, and the link must not run the write a second time
// while the first one is still running.
TEST_F(GridDataLink, UpdateDataIsNotReenteredFromTheGridsWrite)
{
    int writes = 0;
    m_grid->OnWriteEditor = [&] {
        ++writes;
        m_query->FieldByName("NAME")->SetAsString("typed");
        m_query->UpdateRecord(); // asks the links again, while the first write runs
    };
    m_query->Edit();
    Link().MarkModified();
    m_query->Post();
    EXPECT_EQ(writes, 1);
    // Posting clears the editor's modified mark.
    EXPECT_FALSE(Link().EditorChanged());
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "typed");
}

// Without MarkModified, RevertEdit cancels the edit and the stored 'a' returns. After MarkModified
// it only has the grid reread the record, and the data set stays in dsEdit.
TEST_F(GridDataLink, RevertEditCancelsUnlessTheEditorChangedTheRecord)
{
    m_query->Edit();
    m_query->FieldByName("NAME")->SetAsString("x");
    Link().RevertEdit();
    EXPECT_EQ(m_query->State(), dsBrowse);
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "a");
    m_query->Edit();
    Link().MarkModified();
    // The Log is emptied so that only RevertEdit's notification is left.
    m_grid->Log.clear();
    Link().RevertEdit();
    EXPECT_EQ(m_grid->Log, (Log{"record changed"})) << "the grid reads the record back into its editor";
    EXPECT_EQ(m_query->State(), dsEdit);
}

TEST_F(GridDataLink, ForwardsTheDataSetsNotifications)
{
    m_query->Next();
    m_query->Edit();
    m_query->Cancel();
    m_query->Close();
    EXPECT_FALSE(Link().Active());
    EXPECT_EQ(m_query->State(), dsInactive);
    // One entry for each notification, in the order the data set raised them, ending with
    // "inactive" from Close.
    EXPECT_EQ(m_grid->Log, (Log{"scrolled -1", "editing", "record changed", "editing", "changed", "inactive"}));
}

TEST_F(GridDataLink, LayoutChangesComeFromTheDataSetWhileTheGridHandlesThem)
{
    m_query->FieldByName("QTY")->SetVisible(false);
    ASSERT_FALSE(m_grid->Log.empty());
    EXPECT_EQ(m_grid->Log.front(), "layout from data set");
    // FromDataSet is set only while the grid handles a layout change that came from the data set.
    EXPECT_FALSE(m_grid->FromDataSet);
}

TEST_F(GridDataLink, FocusRequestIsConsumedByTheGrid)
{
    // FocusControl on a field reaches the grid through the link, and the grid focuses that column
    // and shows its editor.
    m_query->FieldByName("QTY")->FocusControl();
    EXPECT_EQ(m_grid->Log, (Log{"focus QTY", "show editor"}));
}

TEST_F(GridDataLink, DisablingControlsDropsTheColumnsFieldCache)
{
    TColumnGx& column = AddColumn("NAME");
    ASSERT_NE(column.BoundField(), nullptr);
    m_query->DisableControls();
    // DisableControls empties the column's cached values, and the field is bound again when the
    // column next reads it.
    EXPECT_EQ(column.AssignedValues().Empty(), true);
    m_query->EnableControls();
    EXPECT_EQ(column.BoundField(), m_query->FieldByName("NAME")) << "bound again on the next read";
}
