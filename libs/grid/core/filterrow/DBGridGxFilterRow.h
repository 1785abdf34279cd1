#pragma once

#include "libs/grid/core/filterrow/DBGridGxFilterEditor.h"
#include "libs/grid/core/filterrow/DBGridGxLocalFilter.h"

#include <memory>
#include <string>
#include <vector>

class TColumnGx;
class TCustomDBGridGx;
class TDataSet;
class TField;
struct TGridCoord;

// The special items on top of a filter cell's list, by their tags; value items have none.
enum TFilterItemTagGx {
    fitValueGx,
    fitEmptyGx,
    fitNotEmptyGx,
    fitAllGx,
    fitClearFilterGx,
    fitLineGx,
    fitOrderAscendingGx,
    fitOrderDescendingGx
};

// The grid's filter row: a fixed row under the titles with one cell per visible column whose
// filter is visible. It places the one filter editor over the cell being edited, fills its list,
// takes the chosen items and applies the conditions to the data set.
class TDBGridGxFilterRow final : public IFilterEditorOwnerGx {
public:
    explicit TDBGridGxFilterRow(TCustomDBGridGx& grid);
    ~TDBGridGxFilterRow();

    [[nodiscard]] bool Active() const { return m_active; }
    // The data column whose cell is being edited, -1 for none.
    [[nodiscard]] int EditedColumn() const { return m_active ? m_dataCol : -1; }
    // Made on first use by the maker the tools library installs; null before, or without one.
    [[nodiscard]] IInplaceFilterEditorGx* Editor() const { return m_editor.get(); }
    [[nodiscard]] bool HasCell(int dataCol) const;
    // Whether grid row `row` is the filter row.
    [[nodiscard]] bool IsRow(int row) const;

    // The grid's filter settings showed or hid the row.
    void Switched();
    // A press on the grid; false when it is the grid's to handle.
    [[nodiscard]] bool MouseDown(TMouseButton button, const TGridCoord& cell, int x);
    // A character typed to the grid; false when the row does not take it.
    [[nodiscard]] bool TypeKey(char key);
    // Hands a wheel or cancel-mode message to the active editor; false when none is active.
    [[nodiscard]] bool ForwardMessage(TMessage& message);
    // The grid got the focus: an active editor takes it on.
    void TakeFocus();

    void ShowEditor(int dataCol);
    // Opens the list of the cell being edited.
    void DropDown();
    void PlaceEditor(bool refill);
    void CloseEditor();
    void Apply();
    // Filters the grid's records in memory by the columns' conditions: what applying does when
    // neither the program nor the data set's class filters.
    void ApplyInMemory();
    void ClearColumnFilters();
    // Fills the editor's list for the column: the special items, then the column's values.
    void FillItems(TColumnGx& column);
    // Takes the item of the editor's list at `index` as the column's condition.
    void ChooseItem(int index);

    void PaintCell(TColumnGx& column, TRect rect);

    // IFilterEditorOwnerGx
    void FilterEditorKeyDown(WORD& key, TShiftState shift) override;
    void FilterEditorDropDown() override;
    void FilterEditorItemChosen(int index) override { ChooseItem(index); }
    void FilterEditorCloseUp(bool accept) override;
    [[nodiscard]] bool FilterEditorItemIsLine(int index) const override;

private:
    void CreateEditor();
    void SetupEditor();
    [[nodiscard]] std::vector<std::string> ColumnValues(TColumnGx& column) const;
    // Over every record, the row's own conditions lifted meanwhile.
    [[nodiscard]] std::vector<std::string> DistinctValues(TDataSet& dataSet, const TField& field) const;
    void TakeEditorText();
    // Shows a condition in the editor (no key value behind it).
    void ShowText(const std::string& text);
    void SortByItem(TColumnGx& column, bool ascending);
    [[nodiscard]] TColumnGx* EditedColumnObject() const;

    TCustomDBGridGx& m_grid;
    std::unique_ptr<IInplaceFilterEditorGx> m_editor;
    std::unique_ptr<TDBGridGxLocalFilter> m_localFilter;
    std::vector<int> m_itemTags;
    int m_dataCol = -1;
    bool m_active = false;
};
