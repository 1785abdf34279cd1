/*
 * Implements the push button, check box, radio button and group box controls on top of the system
 * BUTTON window class. The Describe functions list the properties that form data stores for each
 * class, together with their default values. Each control keeps its state in fields. It pushes
 * that state to the window through SendMessage while a handle exists, and through CreateParams and
 * CreateWnd whenever the window is created or recreated. Button notifications arrive as CN_COMMAND
 * and become Click, Toggle or SetChecked. Enter, Escape and accelerator keys arrive as
 * CM_DIALOGKEY and CM_DIALOGCHAR.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/Button.h"

namespace {

// Caption is registered on TButtonControl, so the button, check box and radio button classes built
// on it all publish it.
void DescribeButtonControl(TClassBuilder& c) { c.String("Caption", &TControl::Caption, &TControl::SetCaption); }

void DescribeButton(TClassBuilder& c)
{
    c.Boolean("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    c.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    c.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
    c.Boolean("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
}

void DescribeCheckBox(TClassBuilder& c)
{
    c.Enum("Alignment", LeftRightTypeInfo(), &TCheckBox::Alignment, &TCheckBox::SetAlignment).Default(taRightJustify);
    c.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    c.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
    c.Enum("State", CheckBoxStateTypeInfo(), &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
    c.Boolean("WordWrap", &TCheckBox::WordWrap, &TCheckBox::SetWordWrap).Default(false);
}

void DescribeRadioButton(TClassBuilder& c)
{
    c.Enum("Alignment", LeftRightTypeInfo(), &TRadioButton::Alignment, &TRadioButton::SetAlignment)
        .Default(taRightJustify);
    c.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
    c.Boolean("WordWrap", &TRadioButton::WordWrap, &TRadioButton::SetWordWrap).Default(false);
}

void DescribeGroupBox(TClassBuilder& c) { c.String("Caption", &TControl::Caption, &TControl::SetCaption); }

// taLeftJustify sets BS_LEFTTEXT, which puts the caption to the left of the box. taRightJustify
// adds no bits and keeps the system's usual layout.
DWORD LeftTextStyle(TLeftRight alignment) { return alignment == taLeftJustify ? BS_LEFTTEXT : 0; }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TButtonControl, TWinControl, nullptr, DescribeButtonControl)
CLASSLIB_IMPLEMENT_CLASS(TButton, TButtonControl, ComponentCreator<TButton>, DescribeButton)
CLASSLIB_IMPLEMENT_CLASS(TCheckBox, TButtonControl, ComponentCreator<TCheckBox>, DescribeCheckBox)
CLASSLIB_IMPLEMENT_CLASS(TRadioButton, TButtonControl, ComponentCreator<TRadioButton>, DescribeRadioButton)
CLASSLIB_IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox, ComponentCreator<TGroupBox>, DescribeGroupBox)

const TTypeInfo& CheckBoxStateTypeInfo()
{
    // This static local is built on the first call and shared after that.
    static const TTypeInfo info = EnumerationTypeInfo("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return info;
}

const TTypeInfo& LeftRightTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TLeftRight", {"taLeftJustify", "taRightJustify"});
    return info;
}

// ---- TButtonControl -----------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    // Styles set by the TButtonControl constructor are shared by every button kind.
    // TCustomGroupBox sets its own.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
}

TButtonControl::~TButtonControl() = default;

void TButtonControl::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    // BS_MULTILINE is a creation style, so a live window must be recreated to change it. Without a
    // handle, CreateParams picks up the new value later.
    if (HandleAllocated())
        RecreateWnd();
}

void TButtonControl::CreateParams(TCreateParams& params)
{
    RegisterButtonClass();
    // The base params are filled in first and the subclass set up next; only then are the style
    // bits ORed in. Descendants add their own bits after calling this.
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_BUTTONA);
    if (m_wordWrap)
        params.Style |= BS_MULTILINE;
}

void TButtonControl::CreateWnd()
{
    TWinControl::CreateWnd();
    (void)SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
}

void TButtonControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC:
        // Colour messages are answered here and not passed to the base class.
        AnswerColor(message);
        return;
    case CM_FONTCHANGED:
        if (HandleAllocated())
            (void)SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        break;
    case WM_ERASEBKGND:
        // The button paints all of itself; erasing first would only flicker.
        message.Result = 1;
        return;
    default:
        break;
    }
    TWinControl::Dispatch(message);
}

bool TButtonControl::TakesAccelerator(TMessage& message)
{
    // A key that matches the caption's accelerator, on a control that can take focus, sets Result
    // to 1. The return value still depends on whether focus actually arrived, and callers act only
    // on true.
    if (!IsAccel(MessageKey(message), Caption()) || !CanFocus())
        return false;
    SetFocus();
    message.Result = 1;
    return Focused();
}

// The brush is kept until the colour changes: the window paints with it after the answer.
void TButtonControl::AnswerColor(TMessage& message)
{
    const auto dc = reinterpret_cast<HDC>(message.WParam);
    const COLORREF color = ColorToRGB(Color());
    // A new brush is made only when the RGB value changes, so repeated colour messages reuse the
    // same one.
    if (!m_brush || m_brushColor != color) {
        m_brush.Reset(CreateSolidBrush(color));
        m_brushColor = color;
    }
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    (void)SetBkColor(dc, color);
    message.Result = reinterpret_cast<LRESULT>(m_brush.Get());
}

// ---- TButton ------------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TButtonControl(owner)
{
    // Sets a default size of 75 by 25 pixels. ParentColor is switched off so the button keeps
    // clBtnFace instead of taking its parent's colour.
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(false);
}

void TButton::SetDefault(bool value)
{
    // There is no early return for an unchanged value. Once a handle exists, the form is asked to
    // rerun focus handling for its active control, so each button receiving it recomputes m_active
    // and its push-button style.
    m_default = value;
    if (!HandleAllocated())
        return;
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TButton::Click()
{
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(m_modalResult);
    TButtonControl::Click();
}

void TButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    params.Style |= m_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    // A new window starts with the default button holding Enter. FocusChanged updates this later.
    m_active = m_default;
}

void TButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        // Notifications other than BN_CLICKED are swallowed and never reach the base class.
        if (HIWORD(message.WParam) == BN_CLICKED)
            Click();
        return;
    case CM_FOCUSCHANGED:
        FocusChanged(message);
        break;
    case CM_DIALOGKEY:
        if (DialogKey(message))
            return;
        break;
    case CM_DIALOGCHAR:
        // An accelerator clicks the button without moving focus.
        if (IsAccel(MessageKey(message), Caption()) && CanFocus()) {
            Click();
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TButtonControl::Dispatch(message);
}

// A focused button takes Enter from the default one; focus elsewhere gives it back.
void TButton::FocusChanged(TMessage& message)
{
    auto* sender = reinterpret_cast<TWinControl*>(message.LParam);
    // Suppose OK is the default and Cancel is not. When focus moves to Cancel, OK becomes inactive
    // and Cancel active. When focus moves to a non-button control, OK becomes active again and
    // Cancel inactive.
    m_active = dynamic_cast<TButton*>(sender) ? sender == this : m_default;
    SetButtonStyle(m_active);
}

bool TButton::DialogKey(TMessage& message)
{
    const WORD key = MessageKey(message);
    // Enter acts only on the active button, and Escape only on a Cancel button.
    if (!((key == VK_RETURN && m_active) || (key == VK_ESCAPE && m_cancel)))
        return false;
    // With Shift, Ctrl or Alt held, the key is not handled; Ctrl+Enter, for example, passes on.
    if (!KeyDataToShiftState(message.LParam).Empty() || !CanFocus())
        return false;
    Click();
    message.Result = 1;
    return true;
}

void TButton::SetButtonStyle(bool isDefault)
{
    if (!HandleAllocated())
        return;
    const DWORD style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Compares only the type bits of the window style. BM_SETSTYLE, with its redraw, is sent only
    // when those bits differ.
    if ((static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)) & BS_TYPEMASK) != style)
        (void)SendMessageA(Handle(), BM_SETSTYLE, style, TRUE);
}

// ---- TCheckBox ----------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState state)
{
    // Setting the current state does nothing and raises no Click. Any real change raises Click
    // unless clicks are disabled, whether it came from code or from the user.
    if (state == m_state)
        return;
    m_state = state;
    if (HandleAllocated())
        (void)SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(m_state), 0);
    if (!ClicksDisabled())
        Click();
}

void TCheckBox::SetAlignment(TLeftRight alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    if (HandleAllocated())
        RecreateWnd();
}

void TCheckBox::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    // BS_3STATE is a manual style, so the system never changes the check mark itself. Every change
    // goes through Toggle and SetState.
    params.Style |= BS_3STATE | LeftTextStyle(m_alignment);
}

void TCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    (void)SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(m_state), 0);
}

void TCheckBox::Dispatch(TMessage& message)
{
    if (message.Msg == CN_COMMAND) {
        if (HIWORD(message.WParam) == BN_CLICKED)
            Toggle();
        return;
    }
    // The box toggles only when the accelerator really moved focus to it.
    if (message.Msg == CM_DIALOGCHAR && TakesAccelerator(message)) {
        Toggle();
        return;
    }
    TButtonControl::Dispatch(message);
}

void TCheckBox::Toggle()
{
    // Without AllowGrayed the box flips between unchecked and checked. With it, the cycle runs
    // unchecked, grayed, checked, then back to unchecked.
    switch (m_state) {
    case cbUnchecked:
        SetState(m_allowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

// ---- TRadioButton -------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // Only a checked radio button is a tab stop, so Tab lands on the selected one in a group.
    SetTabStop(checked);
    if (HandleAllocated())
        (void)SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking never raises Click and does not touch sibling buttons.
    if (!checked)
        return;
    TurnSiblingsOff();
    if (!ClicksDisabled())
        Click();
}

void TRadioButton::SetAlignment(TLeftRight alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    if (HandleAllocated())
        RecreateWnd();
}

void TRadioButton::TurnSiblingsOff()
{
    if (!Parent())
        return;
    // Siblings are the other TRadioButtons with the same parent. SetChecked(false) returns before
    // it reaches TurnSiblingsOff, so unchecking them does not cascade.
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
            sibling->SetChecked(false);
}

void TRadioButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    // BS_RADIOBUTTON is a manual style; the mark changes only through SetChecked.
    params.Style |= BS_RADIOBUTTON | LeftTextStyle(m_alignment);
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    (void)SendMessageA(Handle(), BM_SETCHECK, m_checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::Dispatch(TMessage& message)
{
    // An accelerator checks the button only if focus actually moved to it.
    if (message.Msg == CM_DIALOGCHAR && TakesAccelerator(message)) {
        SetChecked(true);
        return;
    }
    if (message.Msg == CN_COMMAND) {
        if (HIWORD(message.WParam) == BN_CLICKED)
            SetChecked(true);
        else if (HIWORD(message.WParam) == BN_DOUBLECLICKED)
            DblClick();
        return;
    }
    TButtonControl::Dispatch(message);
}

// ---- TCustomGroupBox ----------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner)
{
    // csAcceptsControls lets the group box parent other controls.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 185, 105);
}

// Children sit below the caption and inside the frame.
void TCustomGroupBox::AdjustClientRect(TRect& rect) const
{
    // The font height is measured on a screen DC. The inner block deselects the font before the DC
    // is released.
    const HDC dc = GetDC(nullptr);
    TEXTMETRICA metrics{};
    {
        const SelectionGuard selectFont(dc, Font()->Handle());
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    // For example, with tmHeight 16 the children start 16 pixels down, and every edge is then
    // pulled in by 1 pixel for the frame.
    rect.top += metrics.tmHeight;
    (void)InflateRect(&rect, -1, -1);
}

// Under a visual style the frame is the style's group box and the caption takes its ink.
void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const std::string caption = Caption();
    const int textHeight = canvas->TextHeight("0");
    RECT frame = ClientRect();
    // Moves the frame's top line to the middle of the caption. With textHeight 16, frame.top moves
    // down by 7.
    frame.top += textHeight / 2 - 1;
    const HTHEME theme = OpenThemeData(Handle(), L"BUTTON");
    const int state = Enabled() ? GBS_NORMAL : GBS_DISABLED;
    // A disabled box uses clGrayText. When a theme is open, the theme's text colour replaces this
    // value.
    COLORREF captionColour = ColorToRGB(Enabled() ? Font()->Color() : clGrayText);
    // A null theme means no visual style is in use, and the etched edge is drawn instead.
    if (theme) {
        (void)DrawThemeBackground(theme, canvas->Handle(), BP_GROUPBOX, state, &frame, nullptr);
        (void)GetThemeColor(theme, BP_GROUPBOX, state, TMT_TEXTCOLOR, &captionColour);
        (void)CloseThemeData(theme);
    } else {
        (void)DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    }
    if (caption.empty())
        return;
    RECT label{8, 0, 8, textHeight};
    (void)DrawTextA(canvas->Handle(), caption.c_str(), -1, &label, DT_SINGLELINE | DT_CALCRECT);
    // DT_CALCRECT measures the caption starting at x = 8. For a caption 40 pixels wide, right
    // becomes 48 and then 50, clamped to ClientWidth minus 8. Left is then set to 6, so the fill
    // erases the frame line with a 2-pixel gap on each side before the text is drawn at x = 8.
    label.right = std::min<LONG>(label.right + 2, ClientWidth() - 8);
    label.left = 6;
    canvas->FillRect(label);
    (void)SetBkMode(canvas->Handle(), TRANSPARENT);
    (void)SetTextColor(canvas->Handle(), captionColour);
    label.left = 8;
    (void)DrawTextA(canvas->Handle(), caption.c_str(), -1, &label, DT_SINGLELINE);
}

void TCustomGroupBox::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        // AdjustClientRect depends on the font height, so children are realigned as well as the
        // box repainted.
        Invalidate();
        Realign();
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(MessageKey(message), Caption()) && CanFocus()) {
            // An accelerator on the caption focuses the box's first child.
            SelectFirst();
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}
