/*
 * Wraps an up-down common-control window that can be bound to an associate control, which it sits
 * beside and writes its position into. Setters store fields and pass them to the window only when
 * a handle exists. CreateWnd replays range, position, increment and the associate onto a new
 * window, and the style flags rebuild the window. Dispatch turns the control's step notification
 * into the OnChanging veto and a finished thumb position into OnClick. A free notification clears
 * the associate when that control is destroyed.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsUpDown.h"

#include "platform/winapi/controls/UpDown.h"

#include <algorithm>
#include <utility>

namespace {

// Each Default repeats the member initializer in the header.
void DescribeUpDown(TClassBuilder& c)
{
    c.Enum("AlignButton", UDAlignButtonTypeInfo(), &TUpDown::AlignButton, &TUpDown::SetAlignButton).Default(udRight);
    c.Object("Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
    c.Boolean("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys).Default(true);
    c.Integer("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
    c.Integer("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
    c.Integer("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
    c.Enum("Orientation", UDOrientationTypeInfo(), &TUpDown::Orientation, &TUpDown::SetOrientation).Default(udVertical);
    c.Integer("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
    c.Boolean("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true);
    c.Boolean("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false);
    c.Event("OnChanging", &TUpDown::OnChanging, &TUpDown::SetOnChanging);
    c.Event("OnClick", &TUpDown::OnClick, &TUpDown::SetOnClick);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TUpDown, TWinControl, ComponentCreator<TUpDown>, DescribeUpDown)

const TTypeInfo& UDAlignButtonTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TUDAlignButton", {"udLeft", "udRight"});
    return info;
}

const TTypeInfo& UDOrientationTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TUDOrientation", {"udHorizontal", "udVertical"});
    return info;
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner)
{
    // One scroll-bar arrow wide and two high.
    SetBounds(0, 0, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL) * 2);
}

void TUpDown::SetAssociate(TWinControl* value)
{
    if (value == m_associate)
        return;
    // The notification is dropped from the old associate and requested from the new one, so
    // Notification can clear m_associate when the associate is destroyed.
    if (m_associate != nullptr)
        m_associate->RemoveFreeNotification(this);
    m_associate = value;
    if (m_associate != nullptr)
        m_associate->FreeNotification(this);
    if (HandleAllocated())
        AttachAssociate();
}

void TUpDown::AttachAssociate()
{
    // Only an associate with a parent gives its handle; otherwise a null buddy is sent, which
    // unbinds the window.
    const HWND buddy = m_associate != nullptr && m_associate->Parent() != nullptr ? m_associate->Handle() : nullptr;
    (void)SendMessageA(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    if (buddy != nullptr) {
        // The window moved itself beside its buddy; the controls learn their new places.
        RECT own{};
        (void)GetWindowRect(Handle(), &own);
        (void)MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&own), 2);
        SetBounds(own.left, own.top, own.right - own.left, own.bottom - own.top);
        RECT other{};
        (void)GetWindowRect(buddy, &other);
        (void)MapWindowPoints(nullptr, GetParent(buddy), reinterpret_cast<POINT*>(&other), 2);
        m_associate->SetBounds(other.left, other.top, other.right - other.left, other.bottom - other.top);
    }
}

void TUpDown::SendRange()
{
    // A reversed range is accepted: with Min 10 and Max 0, a position of 15 becomes 10. The field
    // is clamped even without a window, so Position() agrees before creation.
    m_position = std::clamp(m_position, std::min(m_min, m_max), std::max(m_min, m_max));
    // The range goes before the position, so the window does not clamp the position against its
    // old range.
    if (!HandleAllocated())
        return;
    (void)SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(m_min), m_max);
    (void)SendMessageA(Handle(), UDM_SETPOS32, 0, m_position);
}

void TUpDown::SetMin(int value)
{
    m_min = value;
    SendRange();
}

void TUpDown::SetMax(int value)
{
    m_max = value;
    SendRange();
}

int TUpDown::Position() const
{
    // The window is there already, so asking for its handle makes nothing.
    return HandleAllocated() ? static_cast<int>(SendMessageA(const_cast<TUpDown*>(this)->Handle(), UDM_GETPOS32, 0, 0))
                             : m_position;
}

void TUpDown::SetPosition(int value)
{
    m_position = value;
    SendRange();
}

void TUpDown::SetIncrement(int value)
{
    m_increment = value;
    if (!HandleAllocated())
        return;
    // Sends one acceleration step with no delay and a size of at least 1. Increment 0 or -3 steps
    // by 1 in the window, while Increment() still returns the stored value.
    UDACCEL accel{0, static_cast<UINT>(std::max(1, value))};
    (void)SendMessageA(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TUpDown::SetStyleFlag(bool& flag, bool value)
{
    // flag refers to one of the style fields. These are window styles read in CreateParams, so a
    // live window is rebuilt to take them.
    flag = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TUpDown::SetOrientation(TUDOrientation value)
{
    m_orientation = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TUpDown::SetAlignButton(TUDAlignButton value)
{
    m_alignButton = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TUpDown::CreateParams(TCreateParams& params)
{
    RegisterUpDownClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, UPDOWN_CLASSA);
    // UDS_SETBUDDYINT has the window write its position into the buddy's text; Thousands false
    // adds UDS_NOTHOUSANDS.
    params.Style |= UDS_SETBUDDYINT | (m_alignButton == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT) |
                    (m_orientation == udHorizontal ? UDS_HORZ : 0U) | (m_arrowKeys ? UDS_ARROWKEYS : 0U) |
                    (m_wrap ? UDS_WRAP : 0U) | (m_thousands ? 0U : UDS_NOTHOUSANDS);
}

void TUpDown::CreateWnd()
{
    TWinControl::CreateWnd();
    SendRange();
    // Called with the stored value only to send it, now that the handle exists.
    SetIncrement(m_increment);
    if (m_associate != nullptr)
        AttachAssociate();
}

void TUpDown::Dispatch(TMessage& message)
{
    // UDN_DELTAPOS comes before each step, and a nonzero result makes the window refuse it, so a
    // false from CanChange keeps the position.
    if (message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(message.LParam)->code == UDN_DELTAPOS) {
        message.Result = CanChange() ? 0 : 1;
        return;
    }
    if ((message.Msg == CN_VSCROLL || message.Msg == CN_HSCROLL) && LOWORD(message.WParam) == SB_THUMBPOSITION) {
        // After a finished thumb move, the window's position replaces the cached one, and OnClick
        // fires only if it moved: 4 to 5 gives btNext, and 5 to 4 gives btPrev.
        const int previous = std::exchange(m_position, Position());
        if (m_position != previous)
            Click(m_position > previous ? btNext : btPrev);
        return;
    }
    TWinControl::Dispatch(message);
}

void TUpDown::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The associate is not owned; its pointer is cleared when that control is removed, so it is
    // not used after destruction.
    if (operation == opRemove && component == m_associate)
        m_associate = nullptr;
}

bool TUpDown::CanChange()
{
    // The step is refused only if a handler clears the flag.
    bool allow = true;
    m_onChanging(this, allow);
    return allow;
}

// Reached from Dispatch only when a thumb move changed the position.
void TUpDown::Click(TUDBtnType button) { m_onClick(this, button); }
