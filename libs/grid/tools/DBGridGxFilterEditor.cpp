#include "libs/grid/tools/DBGridGxFilterEditor.h"

#include "libs/grid/core/DBGridGx.h"

#include <utility>

CLASSLIB_IMPLEMENT_CLASS(TInplaceFilterEditGx, TDBComboBoxGx, nullptr, nullptr)

TInplaceFilterEditGx::TInplaceFilterEditGx(TCustomDBGridGx& grid, IFilterEditorOwnerGx& owner)
    : TDBComboBoxGx(nullptr), m_owner(owner)
{
    DropDownBox().Sizable = true;
    SetInplaceEditHolder(&grid);
}

// The text goes through the link too, so that the editor shows it again when it takes the focus.
void TInplaceFilterEditGx::SetValueAndText(const Variant& value, const std::string& text)
{
    SetComboValue(value);
    SetEditorText(text);
}

void TInplaceFilterEditGx::SetListSize(int rows, int width)
{
    DropDownBox().Rows = rows;
    DropDownBox().Width = width;
}

TRect TInplaceFilterEditGx::TextAreaRect() const
{
    TRect rect = TDBComboBoxGx::TextAreaRect();
    ++rect.top;
    return rect;
}

void TInplaceFilterEditGx::KeyDown(WORD& key, TShiftState shift)
{
    const bool listShown = ListShown();
    if (!listShown) {
        if (key == VK_RETURN && shift.Empty() && std::exchange(m_itemStepped, false) && ItemIndex() >= 0)
            m_owner.FilterEditorItemChosen(ItemIndex());
        m_owner.FilterEditorKeyDown(key, shift);
        if (key == 0)
            return;
    }
    const WORD pressed = key;
    TDBComboBoxGx::KeyDown(key, shift);
    if (!listShown && (pressed == VK_UP || pressed == VK_DOWN) && !shift.Contains(ssAlt))
        m_itemStepped = ItemIndex() >= 0;
}

void TInplaceFilterEditGx::Change()
{
    TDBComboBoxGx::Change();
    m_itemStepped = false;
}

void TInplaceFilterEditGx::Dispatch(TMessage& message)
{
    const bool stepping = message.Msg == WM_MOUSEWHEEL && !ListShown();
    TDBComboBoxGx::Dispatch(message);
    if (stepping)
        m_itemStepped = ItemIndex() >= 0;
}

// Enter and Esc did their work as keys (closing the list or going to the row); their characters
// would only reset or break the text.
void TInplaceFilterEditGx::KeyPress(char& key)
{
    if (key == '\r' || key == '\x1b') {
        key = 0;
        return;
    }
    TDBComboBoxGx::KeyPress(key);
}

// The row fills the items; the list then opens on the item the text names.
void TInplaceFilterEditGx::OpenDropDown()
{
    m_owner.FilterEditorDropDown();
    ItemIndexFollowsText();
    TDBComboBoxGx::OpenDropDown();
    if (TPopupListboxGx* list = PopupList()) {
        list->SetLineItems([this](int index) { return m_owner.FilterEditorItemIsLine(index); });
        list->Invalidate();
    }
}

void TInplaceFilterEditGx::ClosePopup(bool accept)
{
    const bool wasShown = ListShown();
    TDBComboBoxGx::ClosePopup(accept);
    if (!wasShown)
        return;
    if (accept && ItemIndex() >= 0)
        m_owner.FilterEditorItemChosen(ItemIndex());
    m_owner.FilterEditorCloseUp(accept);
}

namespace {

std::unique_ptr<IInplaceFilterEditorGx> MakeFilterEditor(TCustomDBGridGx& grid, IFilterEditorOwnerGx& owner)
{
    return std::make_unique<TInplaceFilterEditGx>(grid, owner);
}

} // namespace

void RegisterInplaceFilterEditor() { SetInplaceFilterEditorMaker(&MakeFilterEditor); }
