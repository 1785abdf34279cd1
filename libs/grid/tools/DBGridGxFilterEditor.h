#pragma once

#include "libs/grid/core/filterrow/DBGridGxFilterEditor.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"

class TCustomDBGridGx;

// The editor of the data grid's filter cells: the data-aware combo box, hosted by the grid and
// bound to no field. Its list holds the special items and the column's values; Enter and Esc go
// to the filter row (apply, close) unless the list is open, which they close. An item stepped to in
// the closed box is chosen by Enter, as one picked from the list.
class TInplaceFilterEditGx : public TDBComboBoxGx, public IInplaceFilterEditorGx {
    CLASSLIB_DECLARE_CLASS;

    TInplaceFilterEditGx(TCustomDBGridGx& grid, IFilterEditorOwnerGx& owner);

    // IInplaceFilterEditorGx
    [[nodiscard]] TWinControl& EditorControl() override { return *this; }
    [[nodiscard]] std::string EditorText() const override { return GetText(); }
    void SetValueAndText(const Variant& value, const std::string& text) override;
    [[nodiscard]] TStrings& ListItems() override { return *Items(); }
    [[nodiscard]] int ListRows() const override { return DropDownBox().Rows; }
    [[nodiscard]] int ListWidth() const override { return DropDownBox().Width; }
    void SetListSize(int rows, int width) override;
    void OpenList() override { DropDown(); }
    [[nodiscard]] bool ListShown() const override { return PopupList() && DroppedDown(); }
    void SetFlatLook(bool flat) override { SetFlat(flat); }

    void ClosePopup(bool accept) override;

protected:
    // One pixel lower than the combo box's, level with the text of the filter cells.
    [[nodiscard]] TRect TextAreaRect() const override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void Change() override;
    void Dispatch(TMessage& message) override;
    void OpenDropDown() override;

private:
    IFilterEditorOwnerGx& m_owner;
    // The text is the item the user stepped to in the closed box (Up, Down, the wheel), not typed.
    bool m_itemStepped = false;
};

// Gives the data grid's filter row this editor. The program calls it once at start-up.
void RegisterInplaceFilterEditor();
