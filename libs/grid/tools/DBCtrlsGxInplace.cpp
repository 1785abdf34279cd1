// The data-aware edit hosted by a holder over one of the holder's cells.
#include "libs/grid/tools/DBCtrlsGx.h"

#include "libs/grid/tools/toolctrls/ToolCtrlsGx.h"
#include "platform/rtl/Exceptions.h"

void TCustomDBEditGx::SetInplaceEditHolder(TWinControl* holder)
{
    // A holder must implement IInplaceEditHolderGx; nullptr is allowed and detaches the edit.
    auto* hosting = dynamic_cast<IInplaceEditHolderGx*>(holder);
    if (holder && !hosting)
        throw Exception("InplaceEditHolder have to support IInplaceEditHolderGx interface");
    m_holderControl = holder;
    m_holder = hosting;
    UpdateWindowReadOnly();
}

void TCustomDBEditGx::PlaceAt(const TRect& rect)
{
    // Without a holder, or with an empty rectangle such as one of width 0, the edit is hidden.
    if (!m_holder || rect.right <= rect.left || rect.bottom <= rect.top) {
        HideEditor();
        return;
    }
    // Taken before SetBounds and SetVisible change it; only an edit that was off screen is
    // repainted in full.
    const bool wasHidden = !HandleAllocated() || !IsWindowVisible(Handle());
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    SetVisible(true);
    UpdateWindowReadOnly();
    if (wasHidden)
        Invalidate();
    // Focus follows to the edit only when the holder has it.
    if (m_holderControl->Focused())
        SetFocus();
}

void TCustomDBEditGx::HideEditor()
{
    const bool hadFocus = HandleAllocated() && Focused();
    SetVisible(false);
    // Focus goes back to the holder so that it is not lost along with the hidden edit.
    if (hadFocus && m_holderControl && m_holderControl->CanFocus())
        m_holderControl->SetFocus();
}

void TCustomDBEditGx::KeyUp(WORD& key, TShiftState shift)
{
    if (m_holder) {
        m_holder->EditorKeyUp(*this, key, shift);
        // A holder that sets key to 0 has consumed it.
        if (key == 0)
            return;
    }
    TCustomMaskEdit::KeyUp(key, shift);
}

bool TCustomDBEditGx::PairsWithHolderPress(LPARAM point) const
{
    POINT pressed{};
    DWORD time = 0;
    m_holder->PendingMouseDown(pressed, time);
    // Time 0 means the holder has no pending press.
    if (time == 0)
        return false;
    // lParam packs signed client coordinates; these are turned into screen coordinates before
    // being paired with the holder's press by distance and elapsed time.
    const TPoint screen = ClientToScreen(TPoint{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))});
    return IsDoubleClickPair(pressed, screen, static_cast<DWORD>(GetMessageTime()) - time);
}
