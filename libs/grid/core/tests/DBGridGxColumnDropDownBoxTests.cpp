/*
 * Checks that a column's drop-down box keeps its settings on a separate drop-down grid, built by
 * whatever maker SetColumnDropDownGridMaker holds. With no maker the box has no grid, so its
 * setters are dropped and its getters read null, empty or false. Once MakePlainGrids installs a
 * maker, the setters reach the grid and Assign copies columns, defaults and options between boxes.
 * TearDown puts the maker back to null so no test inherits another's.
 */
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnDropDownBox.h"
#include "libs/grid/core/columns/DBGridGxColumnDropDownGrid.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Columns outside a grid whose drop-down boxes reach drop-down grids of the plain data grid class.
class ColumnDropDownBox : public ::testing::Test {
protected:
    void TearDown() override { SetColumnDropDownGridMaker(nullptr); }

    // Every column that asks gets a plain TDBGridGx with a null owner.
    static void MakePlainGrids()
    {
        SetColumnDropDownGridMaker(
            [](TColumnGx&) -> std::unique_ptr<TCustomDBGridGx> { return std::make_unique<TDBGridGx>(nullptr); });
    }

    // Created with a null owner, so none of its columns belongs to a grid.
    TDBGridColumnsGx m_columns{nullptr, TDBGridColumnGx::StaticClass()};
};

TEST_F(ColumnDropDownBox, WithoutADropDownGridTheForwardedSettingsReadEmpty)
{
    TColumnDropDownBoxGx& box = *m_columns.Add()->DropDownBox();
    // Both setters run before the checks, so the reads below show the values were dropped, not
    // that nothing was set.
    box.SetOptions(TDBGridOptions{dgTitles});
    box.SetSortLocal(true);
    EXPECT_EQ(box.DropDownGrid(), nullptr);
    EXPECT_EQ(box.Columns(), nullptr);
    EXPECT_EQ(box.ColumnDefValues(), nullptr);
    EXPECT_TRUE(box.Options().Empty());
    EXPECT_FALSE(box.SortLocal());
    // The title-button handler forwarded to the box reads as unset too.
    EXPECT_FALSE(m_columns.ColumnAt(0)->OnDropDownBoxTitleBtnClick());
}

// The settings live on the column's drop-down grid; assigning a box copies its columns (when the
// program set them up), column defaults and options, and clears the target's columns otherwise.
TEST_F(ColumnDropDownBox, SettingsLiveOnTheDropDownGridAndAssignCopiesThem)
{
    MakePlainGrids();
    TColumnGx& source = *m_columns.Add();
    TColumnDropDownBoxGx& box = *source.DropDownBox();
    ASSERT_NE(box.DropDownGrid(), nullptr);
    box.Columns()->Add()->SetFieldName("NAME");
    box.ColumnDefValues()->SetFlag(cdfDblClickNextVal, true);
    box.SetOptions(TDBGridOptions{dgTitles, dgColLines});
    box.SetSortLocal(true);
    EXPECT_TRUE(box.DropDownGrid()->SortLocal());
    EXPECT_EQ(box.DropDownGrid()->Options(), (TDBGridOptions{dgTitles, dgColLines}));
    // A handler set on the column shows up as the drop-down grid's sort-marking handler.
    source.SetOnDropDownBoxSortMarkingChanged(TNotifyEvent::FromFunction([](TObject*) {}));
    EXPECT_TRUE(box.DropDownGrid()->OnSortMarkingChanged());

    TColumnDropDownBoxGx& copy = *m_columns.Add()->DropDownBox();
    copy.Assign(&box);
    ASSERT_EQ(copy.Columns()->Count(), 1);
    EXPECT_EQ(copy.Columns()->ColumnAt(0)->FieldName(), "NAME");
    EXPECT_TRUE(copy.ColumnDefValues()->Flag(cdfDblClickNextVal));
    EXPECT_EQ(copy.Options(), (TDBGridOptions{dgTitles, dgColLines}));

    // After the source's columns are cleared, a second Assign no longer leaves the copy's earlier
    // NAME column counted as customized.
    box.Columns()->Clear();
    copy.Assign(&box);
    EXPECT_FALSE(copy.ColumnsCustomized()) << "the source's columns are the grid's own";
}

} // namespace
