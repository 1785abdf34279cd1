/*
 * Defines the published properties and behaviour of two button classes. TKvCustomButton follows
 * the mouse and focus through m_mouseOver, m_dragging and m_pressedDisplay, draws its caption in
 * the chosen text style, and wraps each call that could free the control in Outlives, stopping at
 * the first false result. TKvButton adds Enter and Escape handling, ModalResult, and grouped down
 * state: a button going down sends KV_BUTTON_GROUP_MESSAGE through its parent, and peers with the
 * same group index come up. CM_FOCUSCHANGED decides which button takes Enter, and that choice is
 * copied into the window style.
 */
#include "libs/controls/KvButton.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/Button.h"

namespace {

// Properties common to every button built on TKvCustomButton; About is left out of form data, as
// on the border.
void DescribeKvCustomButton(TClassBuilder& c)
{
    c.String("About", &TKvCustomButton::About, &TKvCustomButton::SetAbout).Stored(false);
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Enum("AlignmentVertical", AlignmentVerticalTypeInfo(), &TKvCustomButton::AlignmentVertical,
           &TKvCustomButton::SetAlignmentVertical)
        .Default(avCenter);
    c.Ordinal("HighlightColor", ColorTypeInfo(), &TKvCustomButton::HighlightColor, &TKvCustomButton::SetHighlightColor)
        .Default(clHighlight);
    c.Boolean("HotTrack", &TKvCustomButton::HotTrack, &TKvCustomButton::SetHotTrack).Default(false);
    c.Ordinal("HotTrackColor", ColorTypeInfo(), &TKvCustomButton::HotTrackColor, &TKvCustomButton::SetHotTrackColor)
        .Default(0x149BF0);
    c.Enum("HotTrackColorType", KvHotTrackColorTypeTypeInfo(), &TKvCustomButton::HotTrackColorType,
           &TKvCustomButton::SetHotTrackColorType)
        .Default(htctActual);
    c.Boolean("LightTextStyle", &TKvCustomButton::LightTextStyle, &TKvCustomButton::SetLightTextStyle).Default(false);
    c.Ordinal("TextHighlightColor", ColorTypeInfo(), &TKvCustomButton::TextHighlightColor,
              &TKvCustomButton::SetTextHighlightColor)
        .Default(clBtnHighlight);
    c.Ordinal("TextShadowColor", ColorTypeInfo(), &TKvCustomButton::TextShadowColor,
              &TKvCustomButton::SetTextShadowColor)
        .Default(clBtnShadow);
    c.Integer("TextShadowDepth", &TKvCustomButton::TextShadowDepth, &TKvCustomButton::SetTextShadowDepth).Default(2);
    c.Enum("TextStyle", TextStyleTypeInfo(), &TKvCustomButton::TextStyle, &TKvCustomButton::SetTextStyle)
        .Default(tsNormal);
    c.Boolean("ThemeAware", &TKvCustomButton::ThemeAware, &TKvCustomButton::SetThemeAware).Default(true);
    // The default true matches the SetTabStop(true) in the constructor, so a button that was never
    // changed stores nothing.
    c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    c.Event("OnMouseEnter", &TKvCustomButton::OnMouseEnter, &TKvCustomButton::SetOnMouseEnter);
    c.Event("OnMouseLeave", &TKvCustomButton::OnMouseLeave, &TKvCustomButton::SetOnMouseLeave);
}

void DescribeKvButton(TClassBuilder& c)
{
    c.Object("Action", &TKvCustomButton::Action, &TKvCustomButton::SetAction);
    c.Enum("Alignment", ControlAlignmentTypeInfo(), &TKvButton::Alignment, &TKvButton::SetAlignment).Default(taCenter);
    c.Boolean("AllowAllUp", &TKvButton::AllowAllUp, &TKvButton::SetAllowAllUp).Default(false);
    c.Boolean("Cancel", &TKvButton::Cancel, &TKvButton::SetCancel).Default(false);
    c.Boolean("Default", &TKvButton::Default, &TKvButton::SetDefault).Default(false);
    c.Boolean("DropDownOnEnter", &TKvButton::DropDownOnEnter, &TKvButton::SetDropDownOnEnter).Default(true);
    c.Integer("GroupIndex", &TKvButton::GroupIndex, &TKvButton::SetGroupIndex).Default(0);
    c.Boolean("Down", &TKvButton::Down, &TKvButton::SetDown).Default(false);
    c.Ordinal("FrameColor", ColorTypeInfo(), &TKvButton::FrameColor, &TKvButton::SetFrameColor).Default(cl3DDkShadow);
    c.Integer("ModalResult", &TKvButton::ModalResult, &TKvButton::SetModalResult).Default(mrNone);
    c.Boolean("ShowDownPattern", &TKvButton::ShowDownPattern, &TKvButton::SetShowDownPattern).Default(true);
    c.Boolean("ShowFocusRect", &TKvButton::ShowFocusRect, &TKvButton::SetShowFocusRect).Default(true);
    // The default is clBtnFace, but whether Color is written is decided by IsColorStored rather
    // than by comparing with the default.
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor)
        .Default(clBtnFace)
        .StoredWhen(&TControl::IsColorStored);
    c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
}

} // namespace

// TKvCustomButton is registered without a creator, unlike TKvButton, which form data can build
// through ComponentCreator.
CLASSLIB_IMPLEMENT_CLASS(TKvCustomButton, TCustomControl, nullptr, DescribeKvCustomButton)
CLASSLIB_IMPLEMENT_CLASS(TKvButton, TKvCustomButton, ComponentCreator<TKvButton>, DescribeKvButton)

// ---- TKvCustomButton ----------------------------------------------------------------------------

TKvCustomButton::TKvCustomButton(TComponent* owner) : TCustomControl(owner)
{
    // csCaptureMouse keeps mouse messages coming while the button is held, which MouseMove and
    // MouseUp need to follow a drag off the button.
    SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector});
    // 115 by 17 is the base size; TKvButton's constructor then sets 75 by 25.
    SetBounds(0, 0, 115, 17);
    SetTabStop(true);
}

void TKvCustomButton::SetAlignmentVertical(TAlignmentVertical value)
{
    if (value == m_alignmentVertical)
        return;
    m_alignmentVertical = value;
    Invalidate();
}

void TKvCustomButton::SetHotTrack(bool value)
{
    if (value == m_hotTrack)
        return;
    m_hotTrack = value;
    Invalidate();
}

void TKvCustomButton::SetHighlightColor(TColor value)
{
    if (value == m_highlightColor)
        return;
    m_highlightColor = value;
    Invalidate();
}

void TKvCustomButton::SetLightTextStyle(bool value)
{
    if (value == m_lightTextStyle)
        return;
    m_lightTextStyle = value;
    Invalidate();
}

void TKvCustomButton::SetTextStyle(TTextStyle value)
{
    if (value == m_textStyle)
        return;
    m_textStyle = value;
    Invalidate();
}

void TKvCustomButton::SetTextHighlightColor(TColor value)
{
    if (value == m_textHighlightColor)
        return;
    m_textHighlightColor = value;
    Invalidate();
}

void TKvCustomButton::SetTextShadowColor(TColor value)
{
    if (value == m_textShadowColor)
        return;
    m_textShadowColor = value;
    Invalidate();
}

void TKvCustomButton::SetTextShadowDepth(int value)
{
    if (value == m_textShadowDepth)
        return;
    m_textShadowDepth = value;
    Invalidate();
}

void TKvCustomButton::SetThemeAware(bool value)
{
    if (value == m_themeAware)
        return;
    m_themeAware = value;
    Invalidate();
}

void TKvCustomButton::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    Invalidate();
}

TColor TKvCustomButton::HotDarkColor() const
{
    // With htctActual the colour is used as given; any other type turns the hue by 180 and then
    // darkens it by 30.
    if (m_hotTrackColorType == htctActual)
        return m_hotTrackColor;
    return DarkenLuminance(OppositeHueColor(m_hotTrackColor, 180), 30);
}

TColor TKvCustomButton::HotLightColor() const
{
    // The light variant mixes white into the actual colour, or for other types uses the opposite
    // hue without darkening.
    if (m_hotTrackColorType == htctActual)
        return MixColors(clWhite, m_hotTrackColor, 190);
    return OppositeHueColor(m_hotTrackColor, 180);
}

int TKvCustomButton::CaptionHeight(TCanvas& canvas, const TRect& rect)
{
    TRect measured = rect;
    const std::string text = Caption();
    // DT_CALCRECT makes DrawTextA measure instead of draw, returning the height of the
    // word-wrapped caption at the rect's width; a copy is measured so the caller's rect is
    // untouched.
    return DrawTextA(canvas.Handle(), text.c_str(), -1, &measured,
                     DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
}

void TKvCustomButton::DrawCaption(TCanvas& canvas, TRect rect, UINT flags)
{
    canvas.Brush()->SetStyle(bsClear);
    canvas.SetFont(Font());
    const int height = CaptionHeight(canvas, rect);
    // Example: a rect from top 0 to bottom 25 with a 13-high caption gives top 0 to 13 for avTop,
    // 6 to 19 for avCenter ((0+25-13)/2 = 6), and 11 to 25 for avBottom (25-13-1).
    switch (m_alignmentVertical) {
    case avTop:
        rect.bottom = rect.top + height;
        break;
    case avCenter:
        rect.top = (rect.top + rect.bottom - height) / 2;
        rect.bottom = rect.top + height;
        break;
    case avBottom:
        rect.top = rect.bottom - height - 1;
        break;
    }
    const std::string text = Caption();
    const auto drawAt = [&](const TRect& at, TColor colour) {
        TRect box = at;
        canvas.Font()->SetColor(colour);
        (void)DrawTextA(canvas.Handle(), text.c_str(), -1, &box, flags);
    };
    const auto moved = [&](int dx, int dy) {
        return Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
    };
    if (Enabled()) {
        // The offset copies are drawn before the main text so the main text lands on top; raised
        // puts the shadow down-right and the highlight up-left, recessed swaps them, and
        // LightTextStyle leaves out the shadow copy.
        switch (m_textStyle) {
        case tsRaised:
            if (!m_lightTextStyle)
                drawAt(moved(1, 1), m_textShadowColor);
            drawAt(moved(-1, -1), m_textHighlightColor);
            break;
        case tsRecessed:
            drawAt(moved(1, 1), m_textHighlightColor);
            if (!m_lightTextStyle)
                drawAt(moved(-1, -1), m_textShadowColor);
            break;
        case tsShadow:
            // A right-aligned shadow moves only down, since the main text is shifted left by the
            // same depth below.
            drawAt((flags & DT_RIGHT) ? moved(0, m_textShadowDepth) : moved(m_textShadowDepth, m_textShadowDepth),
                   m_textShadowColor);
            break;
        case tsNormal:
            break;
        }
        // Right-aligned text makes room for a shadow whatever the style, as the library always did.
        if (flags & DT_RIGHT)
            rect = moved(-m_textShadowDepth, 0);
        drawAt(rect, Font()->Color());
    } else {
        // A disabled caption is drawn once in clGrayText, whatever the text style.
        drawAt(rect, clGrayText);
    }
    // The brush goes back to solid because bsClear was set above for the transparent text.
    canvas.Brush()->SetStyle(bsSolid);
}

void TKvCustomButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // FocusStateChanged runs only if the button still exists after the base has handled the
        // focus message.
        if (Outlives([&] { TCustomControl::Dispatch(message); }))
            FocusStateChanged();
        return;
    case WM_ERASEBKGND:
        if (m_transparent) {
            // A result of 1 reports the background as erased, and the base handler is not called,
            // so it paints no solid fill over it.
            EraseTransparent(reinterpret_cast<HDC>(message.WParam));
            message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        MouseEnterLeave(message, true);
        return;
    case CM_MOUSELEAVE:
        MouseEnterLeave(message, false);
        return;
    case CM_ENABLEDCHANGED:
        // A button that is being disabled is first taken out of its form's focus, before the base
        // handles the change.
        if (!Enabled() && Parent())
            if (TCustomForm* form = GetParentForm(this))
                form->DefocusControl(this, false);
        TCustomControl::Dispatch(message);
        return;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(message);
        // The repaint comes after the base has stored the new caption, so the new text is drawn at
        // once.
        Repaint();
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}

void TKvCustomButton::MouseEnterLeave(TMessage& message, bool entering)
{
    // m_mouseOver is set before the base and the user's handler run, so both see the new state.
    m_mouseOver = entering;
    if (!Outlives([&] { TCustomControl::Dispatch(message); }))
        return;
    const TNotifyEvent& handler = entering ? m_onMouseEnter : m_onMouseLeave;
    if (!Outlives([&] { handler(this); }))
        return;
    // The hot-track and themed looks change under the mouse; the classic one does not.
    if (m_hotTrack || ThemedLook())
        RepaintHotTrackRect();
}

void TKvCustomButton::RepaintHotTrackRect()
{
    // Without a window handle there is nothing to invalidate; FALSE asks for the hot-track area to
    // be redrawn without erasing its background.
    if (!HandleAllocated())
        return;
    TRect rect{};
    GetHotTrackRect(rect);
    (void)InvalidateRect(Handle(), &rect, FALSE);
}

void TKvCustomButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Outlives([&] { TCustomControl::MouseDown(button, shift, x, y); }))
        return;
    if (button != mbLeft || !Enabled())
        return;
    // The button must actually hold focus after SetFocus; if focus is refused, no press is shown
    // and no drag starts.
    if (!Outlives([this] { (void)::SetFocus(Handle()); }) || !Focused())
        return;
    m_pressedDisplay = true;
    UpdateDisplay();
    m_dragging = true;
}

void TKvCustomButton::MouseMove(TShiftState shift, int x, int y)
{
    if (!Outlives([&] { TCustomControl::MouseMove(shift, x, y); }))
        return;
    if (!m_dragging)
        return;
    // The bottom edge is outside, as it is for the release: a button never shows pressed where
    // letting go would not click it.
    const bool inside = x >= 0 && x < ClientWidth() && y >= 0 && y < ClientHeight();
    // The display is redrawn only when the pointer crosses the edge, not on every move.
    if (inside == m_pressedDisplay)
        return;
    m_pressedDisplay = inside;
    UpdateDisplay();
}

void TKvCustomButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Outlives([&] { TCustomControl::MouseUp(button, shift, x, y); }))
        return;
    if (button != mbLeft || !m_dragging)
        return;
    // Both flags are cleared before UpdateDisplay so it draws the released look.
    m_dragging = false;
    m_pressedDisplay = false;
    // Example: on a 75-wide button x = 74 counts as inside and x = 75 as outside.
    const bool inside = x >= 0 && x < ClientWidth() && y >= 0 && y < ClientHeight();
    // The display is brought up to date first: the click may free the button.
    UpdateDisplay();
    if (inside)
        ButtonClicked();
}

// ---- TKvButton ----------------------------------------------------------------------------------

TKvButton::TKvButton(TComponent* owner) : TKvCustomButton(owner)
{
    // A plain button has its own button-face colour instead of its parent's.
    SetColor(clBtnFace);
    SetParentColor(false);
    SetBounds(0, 0, 75, 25);
}

void TKvButton::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    Invalidate();
}

void TKvButton::SetAllowAllUp(bool value)
{
    if (value == m_allowAllUp)
        return;
    m_allowAllUp = value;
    // Broadcasting lets peers copy the new AllowAllUp, since GroupMessage takes the sender's value
    // on every group message.
    BroadcastGroup();
}

void TKvButton::SetDefault(bool value)
{
    // The flag is stored even without a handle; with one, the form is sent CM_FOCUSCHANGED with
    // its active control, so FocusChanged recomputes m_active against the current focus.
    m_default = value;
    if (!HandleAllocated())
        return;
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TKvButton::SetGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    BroadcastGroup();
}

void TKvButton::SetDown(bool value)
{
    // A button outside a group never stays down.
    if (m_groupIndex == 0)
        value = false;
    if (value == m_down)
        return;
    // The last button down in a group stays down unless the group allows all up.
    if (m_down && !m_allowAllUp && m_groupIndex != 0)
        return;
    m_down = value;
    Invalidate();
    // Only going down is broadcast, so peers come up; going up tells no one.
    if (value)
        BroadcastGroup();
}

void TKvButton::SetFrameColor(TColor value)
{
    if (value == m_frameColor)
        return;
    m_frameColor = value;
    Invalidate();
}

void TKvButton::SetShowDownPattern(bool value)
{
    if (value == m_showDownPattern)
        return;
    m_showDownPattern = value;
    Invalidate();
}

void TKvButton::SetShowFocusRect(bool value)
{
    if (value == m_showFocusRect)
        return;
    m_showFocusRect = value;
    Invalidate();
}

void TKvButton::SetHotTrack(bool value)
{
    TKvCustomButton::SetHotTrack(value);
    // Hot tracking also turns on transparency, and TRUE erases the background so the WM_ERASEBKGND
    // handling draws it.
    SetTransparent(value);
    if (HandleAllocated()) {
        const TRect client = ClientRect();
        (void)InvalidateRect(Handle(), &client, TRUE);
    }
}

// The button looks down when it is latched down in a group or is being pressed now.
bool TKvButton::ShownDown() const { return m_down || PressedDisplay(); }

void TKvButton::Click()
{
    // The form's modal result is set before the base Click runs the click handling.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(m_modalResult);
    TKvCustomButton::Click();
}

void TKvButton::ButtonClicked()
{
    // A grouped button toggles through SetDown, which may refuse to raise the last button down; an
    // ungrouped one only refreshes its look.
    if (m_groupIndex != 0)
        SetDown(!m_down);
    else
        UpdateDisplay();
    controls::detail::WithFlag(*this, m_clicking, [this] { Click(); });
}

void TKvButton::CreateWnd()
{
    TKvCustomButton::CreateWnd();
    // m_active starts from Default once the window exists, since ShowActiveInStyle writes to that
    // window's style.
    m_active = m_default;
    ShowActiveInStyle();
}

void TKvButton::DefineProperties(TFiler& filer)
{
    TKvCustomButton::DefineProperties(filer);
    // Older form data called HotTrack "FrameFlat".
    filer.DefineProperty(
        "FrameFlat", [this](TReader& reader) { SetHotTrack(reader.ReadBoolean()); }, nullptr, false);
}

void TKvButton::KeyDown(WORD& key, TShiftState shift)
{
    // Alt+Space is left alone; m_keyToggle marks a press seen here, so KeyUp clicks only after a
    // KeyDown on this button.
    if (key == VK_SPACE && !shift.Contains(ssAlt)) {
        m_keyToggle = true;
        SetPressedDisplay(true);
        UpdateDisplay();
    }
    TKvCustomButton::KeyDown(key, shift);
}

void TKvButton::KeyUp(WORD& key, TShiftState shift)
{
    if (key == VK_SPACE) {
        SetPressedDisplay(false);
        UpdateDisplay();
        if (m_keyToggle) {
            m_keyToggle = false;
            // If the click frees the button, the base KeyUp is not called.
            if (!Outlives([this] { ButtonClicked(); }))
                return;
        }
    }
    TKvCustomButton::KeyUp(key, shift);
}

void TKvButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_DIALOGKEY:
        if (DialogKey(message))
            return;
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(MessageKey(message), Caption()) && CanFocus()) {
            // An accelerator calls Click directly, without ButtonClicked, so it does not toggle
            // the group's down state.
            Click();
            message.Result = 1;
            return;
        }
        break;
    case CM_FOCUSCHANGED:
        FocusChanged(message);
        // After FocusChanged the message still goes on to the base.
        break;
    case WM_KILLFOCUS:
        TKvCustomButton::Dispatch(message);
        // Losing focus between press and release cancels the keyboard click and clears the pressed
        // look.
        m_keyToggle = false;
        SetPressedDisplay(false);
        UpdateDisplay();
        return;
    case KV_BUTTON_GROUP_MESSAGE:
        GroupMessage(message);
        return;
    default:
        break;
    }
    TKvCustomButton::Dispatch(message);
}

bool TKvButton::DialogKey(TMessage& message)
{
    const WORD key = MessageKey(message);
    // Enter is handled only while this button is active, Escape only when Cancel is set.
    if (!((key == VK_RETURN && m_active) || (key == VK_ESCAPE && m_cancel)))
        return false;
    // Any shift key in the key data, or a button that cannot take focus, leaves the key to others.
    if (!KeyDataToShiftState(message.LParam).Empty() || !CanFocus())
        return false;
    message.Result = 1;
    if (m_dropDownOnEnter)
        Click();
    else
        controls::detail::WithFlag(*this, m_noDropDown, [this] { Click(); });
    return true;
}

// A focused push button takes Enter from the default one; focus anywhere else gives it back.
void TKvButton::FocusChanged(const TMessage& message)
{
    auto* focused = reinterpret_cast<TWinControl*>(message.LParam);
    // Focus moving to another button makes this one inactive, and focus moving to a non-button
    // restores Default; a null LParam is not a button, so it also restores Default.
    const bool isButton = dynamic_cast<TKvButton*>(focused) != nullptr || dynamic_cast<TButton*>(focused) != nullptr;
    const bool active = isButton ? focused == this : m_default;
    if (active == m_active)
        return;
    m_active = active;
    ShowActiveInStyle();
    Repaint();
}

// While the button takes Enter its window carries the default push button's style, as a standard
// button's does: a skin draws the default mark from it.
void TKvButton::ShowActiveInStyle()
{
    const auto style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
    // Only the BS_TYPEMASK bits are replaced, so the window's other style bits stay as they were.
    const DWORD type = m_active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    (void)SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | type));
}

void TKvButton::BroadcastGroup()
{
    // Ungrouped or parentless buttons have no peers to tell.
    if (m_groupIndex == 0 || !Parent())
        return;
    // WParam carries the group index and LParam the sending button.
    TMessage message{KV_BUTTON_GROUP_MESSAGE, static_cast<WPARAM>(m_groupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TKvButton::GroupMessage(const TMessage& message)
{
    auto* sender = reinterpret_cast<TKvButton*>(message.LParam);
    // Messages from other groups and this button's own broadcast are ignored.
    if (static_cast<int>(message.WParam) != m_groupIndex || sender == this)
        return;
    if (sender->Down() && m_down) {
        m_down = false;
        Invalidate();
    }
    // Every peer takes the sender's AllowAllUp, which keeps the setting the same across the group.
    m_allowAllUp = sender->AllowAllUp();
}

void RegisterKvButtonClasses() { RegisterClasses({TKvButton::StaticClass(), TKvBitBtn::StaticClass()}); }
