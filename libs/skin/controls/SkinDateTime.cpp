/*
 * Skins a date-time picker. TArrowButton is a child control laid over the picker's own drop-down
 * button and drawn from the skin's "ComboxArrow" picture; its clicks are passed on to the picker
 * beneath. TSkinDateTime creates the button when a control is attached. It lays the button over
 * again on WM_SIZE, and again when the picker's window has been recreated. Enable changes repaint
 * the button. PaintSkin draws a two-pixel edge: the disabled combo edge when that applies, else a
 * shadow frame around a white one.
 */
#include "libs/skin/controls/SkinDateTime.h"

#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>

// The button takes no tab stop, so keyboard focus stays with the picker.
TArrowButton::TArrowButton(TComponent* owner) : TCustomControl(owner), m_arrowSize(GetSystemMetrics(SM_CXHSCROLL))
{
    SetTabStop(false);
}

// The button is re-parented into the picker's window. A picker without a window only has its
// pointers stored.
void TArrowButton::LayOver(TSkinDateTime& skinner, TControl& picker)
{
    m_skinner = &skinner;
    m_picker = &picker;
    auto* windowed = dynamic_cast<TWinControl*>(&picker);
    if (!windowed)
        return;
    m_pickerWindow = windowed->Handle();
    SetParentWindow(m_pickerWindow);
    RECT window{};
    (void)GetWindowRect(m_pickerWindow, &window);
    const bool leftButton = (GetWindowLongA(m_pickerWindow, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    // The button sits 2 pixels from the left with WS_EX_LEFTSCROLLBAR, else at the right. Example:
    // a picker 120 wide with 17-pixel arrows puts it at 120 - 17 - 4 = 99.
    const int left = leftButton ? 2 : window.right - window.left - m_arrowSize - 4;
    // As high as the picker's client area, so that none of the picker's own button shows below.
    RECT client{};
    (void)GetClientRect(m_pickerWindow, &client);
    SetBounds(left, 0, m_arrowSize, std::max<int>(m_arrowSize + 1, client.bottom));
    (void)SetWindowLongA(m_pickerWindow, GWL_STYLE, GetWindowLongA(m_pickerWindow, GWL_STYLE) | WS_CLIPCHILDREN);
    HandleNeeded();
}

bool TArrowButton::PickerEnabled() const { return m_picker && m_picker->Enabled(); }

void TArrowButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(message);
        if (PickerEnabled()) {
            // Bit 1 of m_state follows the mouse over the button, and changes only while the
            // picker is enabled.
            m_state = message.Msg == CM_MOUSEENTER ? (m_state | 1) : (m_state & ~1);
            Invalidate();
        }
        return;
    case WM_LBUTTONDOWN: {
        TCustomControl::Dispatch(message);
        // The press and its release go to the picker's button beneath, in the picker's terms.
        const int x = static_cast<short>(LOWORD(message.LParam)) + Left();
        const int y = static_cast<short>(HIWORD(message.LParam)) + Top();
        const LPARAM at = MAKELPARAM(x, y);
        (void)PostMessageA(m_pickerWindow, WM_LBUTTONDOWN, message.WParam, at);
        (void)PostMessageA(m_pickerWindow, WM_LBUTTONUP, message.WParam, at);
        Invalidate();
        return;
    }
    case WM_LBUTTONUP:
        TCustomControl::Dispatch(message);
        (void)::SetFocus(m_pickerWindow);
        return;
    default:
        TCustomControl::Dispatch(message);
        return;
    }
}

void TArrowButton::Paint()
{
    if (!m_skinner || !m_skinner->Data())
        return;
    const RECT client = ClientRect();
    TSkinElements& elements = m_skinner->Data()->Elements();
    FillRectColor(Canvas()->Handle(), client, elements.Colours().ButtonFace);
    TDataSkinObject* arrow = elements.Element("ComboxArrow");
    if (arrow && !arrow->Image.Empty())
        DrawElementFrame(Canvas()->Handle(), client, arrow->Image, false, arrow->Frame,
                         ComboFrameIndex(PickerEnabled(), false, Hot() ? TSkinHook::MouseHot : 0, false));
}

TSkinDateTime::TSkinDateTime() = default;

TSkinDateTime::~TSkinDateTime() = default;

void TSkinDateTime::ControlAttached()
{
    // Created without an owner; m_button alone holds it.
    m_button = std::make_unique<TArrowButton>(nullptr);
    m_button->LayOver(*this, *m_control);
}

void TSkinDateTime::AfterMessage(TMessage& message)
{
    TSkinHook::AfterMessage(message);
    if (!m_button || !m_control)
        return;
    switch (message.Msg) {
    case WM_SIZE:
        // The button stays over the picker's own, as high as the client area.
        m_button->LayOver(*this, *m_control);
        break;
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
        // A child window, clipped out of the picker's repaint: it shows the picker's state only
        // when painted itself.
        if (m_button->HandleAllocated())
            m_button->Invalidate();
        break;
    default:
        break;
    }
}

void TSkinDateTime::PaintSkin(HDC dc, const RECT& rect)
{
    // A recreated picker has lost the button with its old window.
    if (m_button && m_control && m_button->ParentWindow() != m_handle)
        m_button->LayOver(*this, *m_control);
    RECT client{};
    (void)GetClientRect(m_handle, &client);
    // rect is the whole window. A client area as wide or as high as the window leaves no edge to
    // draw. For example, client right 100 with rect right 100 draws nothing.
    if (client.right == rect.right || client.bottom == rect.bottom)
        return;
    // Called before m_enabled is tested below.
    ReadWindowState();
    // A disabled picker matches a disabled combo's edge. When the skin draws combos in parts, the
    // plain frames below are used instead.
    if (!m_enabled && PaintDisabledComboEdge(dc, rect, m_handle, m_data->Elements()))
        return;
    const GdiObject<HBRUSH> shadow(CreateSolidBrush(ColorToRGB(m_data->Elements().Colours().ButtonShadow)));
    const GdiObject<HBRUSH> white(CreateSolidBrush(ColorToRGB(clWhite)));
    (void)FrameRect(dc, &rect, shadow.Get());
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    (void)FrameRect(dc, &inner, white.Get());
}
