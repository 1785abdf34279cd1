/*
 * The drop-down form of the calculator: a borderless, non-activating, topmost window with a thin
 * frame drawn in its non-client area. The editor that owns it feeds it keys through HandleKey.
 * Enter or '=' close it accepting when the equal key reads "Ok", and Esc closes it discarding;
 * either way the owner hears of it through IPopupOwnerGx::ClosePopup. SetPopupValue and
 * GetPopupValue carry the value in and out as a Variant.
 */
#include "libs/grid/tools/CalculatorGx.h"

CLASSLIB_IMPLEMENT_CLASS(TPopupCalculatorGx, TCalculatorGx, ComponentCreator<TPopupCalculatorGx>, nullptr)

TPopupCalculatorGx::TPopupCalculatorGx(TComponent* owner) : TCalculatorGx(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetTabStop(false);
    SetVisible(false);
    // Grows the size the calculator chose by the frame on each side, so the client area keeps its
    // layout once WM_NCCALCSIZE takes FrameWidth back off each edge.
    SetBounds(0, 0, Width() + 2 * FrameWidth, Height() + 2 * FrameWidth);
}

void TPopupCalculatorGx::CreateParams(TCreateParams& params)
{
    TCalculatorGx::CreateParams(params);
    params.Style = WS_POPUP | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = nullptr;
}

bool TPopupCalculatorGx::AcceptOnEnter() const { return EqualButton()->Caption() == "Ok"; }

Variant TPopupCalculatorGx::GetPopupValue() const
{
    return InError() ? Variant::FromError(0) : Variant(DisplayValue());
}

// The key buttons stay as the form made them: flat.
void TPopupCalculatorGx::SetPopupFlat(bool flat) { m_popupFlat = flat; }

void TPopupCalculatorGx::SetPopupValue(const Variant& value)
{
    ResetCalculator();
    // A null value starts the display at 0, after any pending operation and error state are
    // cleared.
    SetDisplayValue(VarIsNull(value) ? 0.0 : value.ToDouble());
}

void TPopupCalculatorGx::CloseUp(bool accept)
{
    // An owner that is not an IPopupOwnerGx gets no notice, and the popup stays as it is.
    if (auto* owner = dynamic_cast<IPopupOwnerGx*>(Owner()))
        owner->ClosePopup(accept);
}

void TPopupCalculatorGx::HandleKey(char key)
{
    if ((key == 13 || key == '=') && AcceptOnEnter()) {
        CloseUp(true);
        return;
    }
    TCalculatorGx::HandleKey(key);
}

void TPopupCalculatorGx::KeyDown(WORD& key, TShiftState shift)
{
    if (key == VK_ESCAPE) {
        key = 0;
        CloseUp(false);
        return;
    }
    TCalculatorGx::KeyDown(key, shift);
}

void TPopupCalculatorGx::Dispatch(TMessage& message)
{
    if (AnswerClosingDropDownMessage(message, [this](bool accept) { CloseUp(accept); }))
        return;
    switch (message.Msg) {
    case WM_NCCALCSIZE: {
        auto* rect = reinterpret_cast<RECT*>(message.LParam);
        // Takes FrameWidth off each side of the proposed client rectangle, and WM_NCPAINT paints
        // that strip as the drop-down frame.
        InflateRect(rect, -FrameWidth, -FrameWidth);
        message.Result = 0;
        return;
    }
    case WM_NCPAINT:
        PaintDropDownFrame(Handle(), true);
        return;
    default:
        break;
    }
    TCalculatorGx::Dispatch(message);
}
