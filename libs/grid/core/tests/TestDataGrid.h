/*
 * Declares a component that implements IDataGridGx with fixed answers and public fields, and
 * GridDataFixture, which binds it to a query on a temporary database. Most queries the link makes
 * are read from fields a test sets (ReadOnlyGrid, VisibleRows, TopRecord, SelectionKind and so
 * on), and many notifications are appended as short texts to Log, so a test can check which calls
 * happened and in what order. The component owns its data link and column collection. A test
 * constructs the fixture, builds its table with Exec, then calls Show before reading Log.
 */
#pragma once

#include "libs/grid/core/DBGridGxBookmarkList.h"
#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "libs/grid/core/columns/DataGridGx.h"
#include "platform/classlib/core/Components.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A stand-in for the data grid: it owns columns and a data link as the data grid will, and
// records what they ask of it.
class TTestDataGrid : public TComponent, public IDataGridGx {
    // Registers the class so its "Columns" property can be streamed, as described in
    // TestDataGrid.cpp.
    CLASSLIB_DECLARE_CLASS;

    explicit TTestDataGrid(TComponent* owner);
    ~TTestDataGrid() override;

    // Getter and setter of the streamed "Columns" property; the setter copies the given columns
    // into the owned collection.
    [[nodiscard]] TDBGridColumnsGx* ColumnsProperty() const { return m_columns.get(); }
    void SetColumnsProperty(TDBGridColumnsGx* columns) { m_columns->Assign(columns); }

    // ---- IDataGridGx
    TComponent* GridComponent() override { return this; }
    // Counts as loading while the component itself is loading or while a test sets Loading.
    bool GridLoading() const override { return IsLoading() || Loading; }
    bool GridReadOnly() const override { return ReadOnlyGrid; }
    bool GridHasWindow() const override { return HasWindow; }
    TGridDataLinkGx& DataLink() override { return *m_link; }
    TDBGridColumnsGx& Columns() override { return *m_columns; }
    TColor GridColor() const override { return Color; }
    TFont& GridFont() override { return Font; }
    TFont& GridTitleFont() override { return TitleFont; }
    TImeMode GridImeMode() const override { return imDontCare; }
    std::string GridImeName() const override { return {}; }
    TBiDiMode GridBiDiMode() const override { return bdLeftToRight; }
    int DefaultColWidth() const override { return 64; }
    // A flag counts as a default only if the test put it in DefaultFlags.
    bool ColumnDefaultFlag(TColumnDefaultFlagGx flag) const override { return DefaultFlags.count(flag) > 0; }
    TTextLayout ColumnDefaultLayout() const override { return tlCenter; }
    TColumnTitleDefaultsGx TitleDefaults() const override { return Titles; }
    bool DrawMemoText() const override { return MemoText; }
    bool MultiSortMarking() const override { return MultiSort; }
    std::vector<TColumnGx*>& SortMarkedColumns() override { return SortList; }
    // Six pixels per decimal digit of the sort number: sort index 7 gives 6, sort index 12 gives
    // 12.
    int SortNumberWidth(int sortIndex) override { return 6 * static_cast<int>(std::to_string(sortIndex).size()); }
    // LockLayout and UnlockLayout only count; a test can check that LayoutLocks is back at zero
    // once they are paired.
    void LockLayout() override { ++LayoutLocks; }
    void UnlockLayout() override { --LayoutLocks; }
    bool LayoutFromDataSet() const override { return FromDataSet; }
    void SetLayoutFromDataSet(bool value) override { FromDataSet = value; }
    bool FitsColumnWidths() const override { return FitWidths; }
    // Fixed answers: column lines on, a single title row and the indicator taking the first grid
    // column.
    bool ColumnLines() const override { return true; }
    bool UseMultiTitle() const override { return false; }
    int IndicatorOffset() const override { return 1; }
    // One grid column per data column plus the indicator column: three columns give 4.
    int GridColCount() const override { return m_columns->Count() + 1; }
    // Reads ColWidths, falling back to 64.
    int GridColWidth(int gridCol) const override;
    void SetGridColWidth(int gridCol, int width) override { ColWidths[gridCol] = width; }
    void InvalidateGridCol(int) override {}
    // Invalidating the whole grid is logged; invalidating a single column is not.
    void InvalidateGrid() override { Log.push_back("invalidate"); }
    void RelayoutTitles() override {}
    void RelayoutColumns() override {}
    void RebuildColumns() override { Log.push_back("rebuild"); }
    void ColumnsUpdated() override {}
    void FitColumnsToContent(const std::vector<TColumnGx*>&) override { Log.push_back("fit"); }
    bool EditorShowing() const override { return false; }
    std::string EditorText() const override { return {}; }
    bool AllowsChange(bool) const override { return true; }
    void LinkActiveChanged(bool active) override { Log.push_back(active ? "active" : "inactive"); }
    void LinkDataSetChanged() override { Log.push_back("changed"); }
    // Logs the scroll distance, for example "scrolled -3".
    void LinkDataSetScrolled(int distance) override { Log.push_back("scrolled " + std::to_string(distance)); }
    // The log entry tells whether the layout is to be taken from the data set at the time of the
    // call.
    void LinkLayoutChanged() override { Log.push_back(FromDataSet ? "layout from data set" : "layout"); }
    // Logs "record changed" with the field's name, or without one for a null field.
    void LinkRecordChanged(TField* field) override;
    void LinkEditingChanged() override { Log.push_back("editing"); }
    // Logs the field's name and always returns true.
    bool FocusField(TField* field) override;
    void ShowCellEditor() override { Log.push_back("show editor"); }
    // Logs and then runs OnWriteEditor, if set.
    void WriteEditorToField() override;
    void InvalidateCurrentRow() override { Log.push_back("invalidate row"); }
    int TitleRowCount() const override { return 1; }
    int VisibleDataRowCount() const override { return VisibleRows; }
    int TopRecordNumber() const override { return TopRecord; }
    bool RecordsNumbered() const override { return true; }
    // Bookmark selection is on only while SelectionKind is "bookmarks"; SelectRecordBookmarks sets
    // it.
    bool SelectingRecordBookmarks() const override { return SelectionKind == "bookmarks"; }
    void SelectRecordBookmarks() override { SelectionKind = "bookmarks"; }
    // Drops back to "none" when the bookmark list is empty.
    void RefreshSelection() override;
    void SelectionChanged() override { Log.push_back("selection changed"); }
    void StyleGone(TDBGridGxStyle*) override { Log.push_back("style gone"); }

    // What the tests set and read.
    TFont Font;
    TFont TitleFont;
    TColor Color = clWindow;
    bool ReadOnlyGrid = false;
    bool HasWindow = false;
    bool Loading = false;
    bool MemoText = false;
    bool MultiSort = true;
    bool FitWidths = false;
    bool FromDataSet = false;
    // Flags for ColumnDefaultFlag; empty, so every flag answers false until a test adds it.
    std::set<TColumnDefaultFlagGx> DefaultFlags;
    TColumnTitleDefaultsGx Titles;
    std::vector<TColumnGx*> SortList;
    // Widths SetGridColWidth stores, keyed by grid column, indicator included.
    std::map<int, int> ColWidths;
    // Incremented by LockLayout and decremented by UnlockLayout.
    int LayoutLocks = 0;
    int VisibleRows = 10;
    int TopRecord = 1;
    // Only "bookmarks" has meaning to the methods above; RefreshSelection can turn it into "none".
    std::string SelectionKind = "rectangle";
    // The texts the notifications write, in the order they were called.
    std::vector<std::string> Log;
    // What WriteEditorToField does; it may call the link again.
    std::function<void()> OnWriteEditor;
    // Only read by RefreshSelection; left null, it keeps a bookmark selection as it is.
    TBookmarkListGx* SelectedRows = nullptr;

private:
    // Made in the constructor and destroyed in the destructor, the columns first.
    std::unique_ptr<TGridDataLinkGx> m_link;
    std::unique_ptr<TDBGridColumnsGx> m_columns;
};

// A table in a temporary SQLite database behind a TADOQuery, shown by a TTestDataGrid.
class GridDataFixture : public ::testing::Test {
protected:
    GridDataFixture();
    ~GridDataFixture() override;

    // Runs `sql` on the database (CREATE, INSERT ...).
    void Exec(const std::string& sql);
    // A query on the database; not open. An unnumbered one does not number its records.
    [[nodiscard]] std::unique_ptr<TADOQuery> Query(const std::string& sql, bool numbered = true) const;
    // Opens the query and binds the grid to it.
    void Show(const std::string& sql, bool numbered = true);
    // Adds a column to the grid and sets its field name; the reference stays owned by the grid's
    // collection.
    TColumnGx& AddColumn(const std::string& fieldName);
    // Puts the current record of the open query in edit mode, runs the change and posts it.
    void Edit(const std::function<void()> change);

    // Declared first, so it is destroyed after the query, the source and the grid.
    TempDir m_dir;
    std::unique_ptr<TADOQuery> m_query;
    std::unique_ptr<TDataSource> m_source;
    std::unique_ptr<TTestDataGrid> m_grid;
};
