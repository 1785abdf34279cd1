/*
 * Lays out and drives the edit's button strip: the default edit button plus each collection
 * button, each drawn by its own control. LayoutButtons keeps one control per button, sizes them
 * and narrows the text area. RefreshButtonStates sets their enabled and lit look. A press goes
 * through ButtonPressed and a release through ButtonClicked. For the default button (control tag
 * 0) these run the editor's own handlers; for the others they run the button's. TakeShortCut runs
 * the same press-then-click pair from the keyboard.
 */
#include "libs/grid/tools/DBCtrlsGx.h"

#include "libs/grid/core/GridLibGx.h"
#include "platform/winapi/controls/Edit.h"

#include <algorithm>

namespace {

// How wide a visible button is: its own width, else a flat button's or a scroll bar's.
int ButtonControlWidth(const TEditButtonGx& button, bool flat)
{
    // An invisible button takes no room, whatever its width.
    if (!button.Visible())
        return 0;
    // A positive Width overrides the defaults; zero or negative falls back to them.
    if (button.Width() > 0)
        return button.Width();
    return flat ? DefaultFlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
}

} // namespace

TEditButtonGx* TCustomDBEditGx::ButtonOfControl(int index) const
{
    // Index 0 is the default button and index i > 0 is collection item i-1, so control and button
    // indices stay in step; there is no range check here.
    return index == 0 ? m_editButton.get() : m_editButtons->Items(index - 1);
}

TEditButtonControlGx* TCustomDBEditGx::ButtonControl(int index) const
{
    // An out-of-range index gives nullptr instead of failing.
    return index >= 0 && index < static_cast<int>(m_buttonControls.size())
               ? m_buttonControls[static_cast<std::size_t>(index)]
               : nullptr;
}

// Buttons work only while the editor is enabled and its data link is active.
bool TCustomDBEditGx::ButtonsEnabled() const { return Enabled() && m_link->LinkActive(); }

// One control per button, the default button's first; placed from the right edge leftwards, the
// last collection button outermost; the text area ends where they begin.
void TCustomDBEditGx::LayoutButtons()
{
    const auto wanted = static_cast<std::size_t>(1 + m_editButtons->Count());
    // Surplus controls are deleted from the end, so the ones that remain keep their indices.
    while (m_buttonControls.size() > wanted) {
        delete m_buttonControls.back();
        m_buttonControls.pop_back();
    }
    while (m_buttonControls.size() < wanted) {
        // Each new control is bound to the button at its coming index. The handlers capture the
        // control, not the index, and read its tag at run time; the layout loop below sets that
        // tag.
        TEditButtonControlGx* control =
            NewEditButtonControl(*ButtonOfControl(static_cast<int>(m_buttonControls.size())));
        control->SetOnDown(TButtonDownEventGx::FromFunction(
            [this, control](TObject*, bool top, bool& repeat, bool&) { ButtonPressed(*control, top, repeat); }));
        control->SetOnClick(TNotifyEvent::FromFunction([this, control](TObject*) { ButtonClicked(*control); }));
        m_buttonControls.push_back(control);
    }
    const TRect client = ClientRect();
    // The strip starts at the full client height and shrinks to the smallest height that any
    // narrow enough button asks for.
    int stripHeight = client.bottom;
    for (std::size_t i = 0; i < m_buttonControls.size(); ++i) {
        const TEditButtonGx& button = *ButtonOfControl(static_cast<int>(i));
        const int width = ButtonControlWidth(button, m_flat);
        // Only a button narrower than about two-thirds of the client height limits the height. For
        // example, width 16 gives (48+1)/2 = 24, so it counts only when client.bottom exceeds 24.
        if (width > 0 && (width * 3 + 1) / 2 < client.bottom)
            stripHeight = std::min(stripHeight, EditButtonHeightForWidth(width, m_flat));
    }
    int right = client.right;
    // Walking backwards puts the last control against the right edge and the default button
    // innermost; each control takes its width off right.
    for (std::size_t i = m_buttonControls.size(); i-- > 0;) {
        TEditButtonControlGx& control = *m_buttonControls[i];
        const TEditButtonGx& button = *ButtonOfControl(static_cast<int>(i));
        const int width = ButtonControlWidth(button, m_flat);
        // The tag is how ButtonPressed and ButtonClicked find the button again.
        control.SetTag(static_cast<int>(i));
        control.SetStyle(button.Style());
        control.SetHint(button.Hint());
        control.SetVisible(button.Visible());
        control.SetFlat(m_flat);
        // A hidden button has width 0 and so takes no room.
        right -= width;
        control.SetBounds(right, 0, width, stripHeight);
    }
    // The total width of the strip, e.g. 37 for visible buttons of 17 and 20.
    m_buttonWidth = client.right - right;
    RefreshButtonStates();
    // Without a window there is no edit control to give the new text rectangle to.
    if (!HandleAllocated())
        return;
    // EM_SETRECTNP sets the formatting rectangle without repainting; the caret is then scrolled
    // back into view inside the narrowed area.
    const TRect text = TextAreaRect();
    (void)SendMessageWithRecord(Handle(), EM_SETRECTNP, 0, &text);
    (void)SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

void TCustomDBEditGx::RefreshButtonStates()
{
    for (std::size_t i = 0; i < m_buttonControls.size(); ++i) {
        const TEditButtonGx& button = *ButtonOfControl(static_cast<int>(i));
        // While the editor is enabled, a button needs both its own Enabled and ButtonsEnabled.
        // When the editor is disabled, ButtonsEnabled is false, so every control is disabled.
        m_buttonControls[i]->SetEnabled(Enabled() ? button.Enabled() && ButtonsEnabled() : ButtonsEnabled());
        // All controls share the edit's lit-border state.
        m_buttonControls[i]->SetActive(m_borderLit);
    }
}

void TCustomDBEditGx::ButtonPressed(TEditButtonControlGx& control, bool topButton, bool& autoRepeat)
{
    // Focus moves to the edit before any handler runs.
    if (CanFocus() && !Focused())
        SetFocus();
    bool handled = false;
    TEditButtonGx& button = *ButtonOfControl(control.Tag());
    // Tag 0 fires the editor's m_onButtonDown with the editor as sender. Other tags fire the
    // button's own OnDown with the button as sender. Either handler can set handled to skip the
    // built-in behaviour.
    if (control.Tag() == 0)
        m_onButtonDown(this, topButton, autoRepeat, handled);
    else
        button.OnDown()(&button, topButton, autoRepeat, handled);
    if (handled)
        return;
    // A button with a drop-down menu shows it below the control's bottom-left corner.
    if (TPopupMenu* menu = button.DropdownMenu()) {
        const TPoint corner = control.ClientToScreen(TPoint{0, control.Height()});
        menu->Popup(corner.x, corner.y);
        // The press that closed the menu over the button does not press it again.
        (void)ControlTakeMouseClick(control);
        // Ends the control's pressed state once the menu call returns.
        control.Perform(WM_LBUTTONUP, 0, 0);
    } else if (control.Tag() == 0) {
        // Only the default button without a menu has a built-in action.
        DefaultButtonDown();
    }
}

void TCustomDBEditGx::ButtonClicked(TEditButtonControlGx& control)
{
    bool handled = false;
    // For the default button the chain is the button's Click, then the editor's OnButtonClick,
    // then closing an open drop-down; each step runs only while handled is still false.
    if (control.Tag() == 0) {
        m_editButton->Click(this, handled);
        if (!handled)
            m_onButtonClick(this, handled);
        // m_keepOpenOnClick, set by DefaultButtonDown, stops the click that follows the opening
        // press from closing the drop-down at once.
        if (!handled && m_droppedDown && !m_keepOpenOnClick)
            ClosePopup(false);
    } else {
        ButtonOfControl(control.Tag())->Click(this, handled);
    }
    // Reset after every click, so only the click right after the opening press is spared.
    m_keepOpenOnClick = false;
}

void TCustomDBEditGx::DefaultButtonDown()
{
    // Up-down buttons have no drop-down, and an open drop-down is not opened again.
    if (m_editButton->Style() == ebsUpDownGx || m_droppedDown)
        return;
    OpenDropDown();
    m_keepOpenOnClick = true;
}

// The first enabled button (the default one first) whose short cut the key is acts as if
// pressed and clicked; a disabled button's short cut does nothing.
bool TCustomDBEditGx::TakeShortCut(WORD key, TShiftState shift)
{
    const TShortCut pressed = ::ShortCut(key, shift);
    for (std::size_t i = 0; i < m_buttonControls.size(); ++i) {
        const TEditButtonGx& button = *ButtonOfControl(static_cast<int>(i));
        if (button.ShortCut() != pressed || !button.Enabled() || !ButtonsEnabled())
            continue;
        bool autoRepeat = false;
        // The press passes topButton false and a fresh autoRepeat, so a handler's request to
        // repeat has no effect here.
        ButtonPressed(*m_buttonControls[i], false, autoRepeat);
        ButtonClicked(*m_buttonControls[i]);
        return true;
    }
    return false;
}
