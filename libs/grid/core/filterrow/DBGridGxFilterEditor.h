#pragma once

#include "platform/classlib/forms/Controls.h"
#include "platform/rtl/Variant.h"

#include <memory>
#include <string>

// The editor of the filter row's cells is the tools library's data-aware combo box, hosted in
// place by the grid. The grid library has no editor of its own: the tools library installs a maker
// at start-up (RegisterInplaceFilterEditor); without one the filter row shows and applies the
// columns' conditions, but its cells cannot be edited.

class TCustomDBGridGx;
class TStrings;

// What the filter editor tells the filter row.
class IFilterEditorOwnerGx {
public:
    // Enter (applies) and Esc (closes the editor) while the editor's list is closed; a key set to 0
    // goes no further.
    virtual void FilterEditorKeyDown(WORD& key, TShiftState shift) = 0;
    // The list is about to drop down: the items are filled now.
    virtual void FilterEditorDropDown() = 0;
    // The user took the item `index` of the list: from the open list, or by stepping to it in the
    // closed box and pressing Enter.
    virtual void FilterEditorItemChosen(int index) = 0;
    // The list closed, after the item chosen if it was accepted.
    virtual void FilterEditorCloseUp(bool accept) = 0;
    // The item `index` of the list is the line between the special items and the orders.
    [[nodiscard]] virtual bool FilterEditorItemIsLine(int index) const = 0;

protected:
    ~IFilterEditorOwnerGx() = default;
};

// The editor the filter row places over the cell being edited. Its control is an edit window, so
// the row selects its text and scrolls its caret with the edit messages.
class IInplaceFilterEditorGx {
public:
    virtual ~IInplaceFilterEditorGx() = default;

    [[nodiscard]] virtual TWinControl& EditorControl() = 0;
    [[nodiscard]] virtual std::string EditorText() const = 0;
    // The editor's value (Null for a typed condition), then the text shown for it.
    virtual void SetValueAndText(const Variant& value, const std::string& text) = 0;
    // The items of the list: the special items, then the column's values.
    [[nodiscard]] virtual TStrings& ListItems() = 0;
    // The rows and the width of the list; the user may size the list, and these follow.
    [[nodiscard]] virtual int ListRows() const = 0;
    [[nodiscard]] virtual int ListWidth() const = 0;
    virtual void SetListSize(int rows, int width) = 0;
    virtual void OpenList() = 0;
    [[nodiscard]] virtual bool ListShown() const = 0;
    virtual void SetFlatLook(bool flat) = 0;
};

using TInplaceFilterEditorMakerGx = std::unique_ptr<IInplaceFilterEditorGx> (*)(TCustomDBGridGx& grid,
                                                                                IFilterEditorOwnerGx& owner);

// Null takes the maker away: grids make no editor from then on.
void SetInplaceFilterEditorMaker(TInplaceFilterEditorMakerGx maker);
