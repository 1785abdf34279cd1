// Skinned components freed by a handler of their own events (see FreeInEvent.h): the skinner
// between the control and its messages must let go of the control as it goes.

#include "SkinnedFormFixture.h"

#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "tests/support/components/FreeInEvent.h"

#include <gtest/gtest.h>

namespace {

using free_in_event::Frees;

// Declared ahead because Row is a template over the fixture type, and the fixture in turn derives
// from WithParamInterface<Row>.
class SkinnedFreeInEvent;
using Row = free_in_event::Row<SkinnedFreeInEvent>;
using Step = Row::Step;

// Each parameter row builds one control on the skinned form and gives it a handler that frees it.
// The row then fires the event with real injected input, so the skinner stands between the control
// and its messages while the handler runs.
class SkinnedFreeInEvent : public SkinnedFormFixture, public ::testing::WithParamInterface<Row> {
public:
    // The new control is owned by the form and placed on it at 20,20, 120 by 30. Its caption "&Go"
    // carries an accelerator. The caller gets a raw pointer because the form keeps ownership.
    template <class T>
    T* Make()
    {
        auto* control = new T(m_form.get());
        control->SetParent(m_form.get());
        control->SetBounds(20, 20, 120, 30);
        control->SetCaption("&Go");
        return control;
    }
    // Showing the form is what lets the skin manager attach its skinners, so this has to come
    // before any input is sent.
    void Settle() { ShowSkinned(); }
    using SkinnedFormFixture::Pump;
    // A click after a pause, never the second half of a double click.
    void ClickMiddle(TControl& control)
    {
        m_clock->Advance(1000);
        // The control's centre, in screen coordinates. It is made relative to the form window's
        // top-left below, because InjectClick takes window-relative points.
        const TPoint screen = control.ClientToScreen(TPoint{control.Width() / 2, control.Height() / 2});
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        m_display->InjectClick(FormId(), POINT{screen.x - window.left, screen.y - window.top});
        Pump();
    }
    // Sends one key chord to the form window, with the text the key types (" " for space, "a" for
    // A). The pump after it lets the key's messages and any handler run before the next step.
    void Key(unsigned virtualKey, const std::string& text = {})
    {
        m_display->InjectKeyChord(FormId(), virtualKey, 0, text);
        Pump();
    }
    // The display addresses windows by WindowId, and the form's HWND is used as that id.
    [[nodiscard]] WindowId FormId() const { return reinterpret_cast<WindowId>(Window()); }

    // A second edit, low on the form, that can hold the focus. A later click on the tested control
    // then moves the focus onto it and fires its Enter event.
    TEdit* m_other = nullptr;

protected:
    // The spare edit is added before the form is shown, so it is skinned along with the control
    // under test.
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_other = new TEdit(m_form.get());
        m_other->SetParent(m_form.get());
        m_other->SetBounds(20, 200, 100, 22);
    }
};

// Row factory for any tested control type: it is just Make<T>, with no further set-up.
template <class T>
TControl* Plain(SkinnedFreeInEvent& f)
{
    return f.Make<T>();
}

// A step that does nothing, for rows whose event a click alone fires.
const Step Nothing = [](SkinnedFreeInEvent&, TControl&) {};
// Gives the tested control the keyboard focus. Every row that uses this step makes a windowed
// control, which the cast to TWinControl needs.
const Step FocusIt = [](SkinnedFreeInEvent& f, TControl& c) {
    static_cast<TWinControl&>(c).SetFocus();
    f.Pump();
};
// Used by the Enter rows: the focus has to be somewhere else first, or the later click would not
// enter the control.
const Step FocusOther = [](SkinnedFreeInEvent& f, TControl&) {
    f.m_other->SetFocus();
    f.Pump();
};
// A mouse click at the control's centre, after the pause that ClickMiddle takes.
const Step ClickIt = [](SkinnedFreeInEvent& f, TControl& c) { f.ClickMiddle(c); };
const Step Space = [](SkinnedFreeInEvent& f, TControl&) { f.Key(VK_SPACE, " "); };
const Step Letter = [](SkinnedFreeInEvent& f, TControl&) { f.Key('A', "a"); };

// Each row gives a case name, a factory, the setter whose handler frees the control, a preparing
// step and a firing step. Key rows focus the control first, Enter rows move the focus away first,
// and the other click rows need no preparation.
const Row ROWS[] = {
    {"ButtonClickByMouse", Plain<TButton>, Frees(&TButton::SetOnClick), Nothing, ClickIt},
    {"ButtonClickBySpace", Plain<TButton>, Frees(&TButton::SetOnClick), FocusIt, Space},
    {"ButtonMouseDown", Plain<TButton>, Frees(&TButton::SetOnMouseDown), Nothing, ClickIt},
    {"ButtonMouseUp", Plain<TButton>, Frees(&TButton::SetOnMouseUp), Nothing, ClickIt},
    {"ButtonKeyDown", Plain<TButton>, Frees(&TButton::SetOnKeyDown), FocusIt, Space},
    {"ButtonKeyUp", Plain<TButton>, Frees(&TButton::SetOnKeyUp), FocusIt, Space},
    {"ButtonEnterByMouse", Plain<TButton>, Frees(&TButton::SetOnEnter), FocusOther, ClickIt},
    {"BitBtnClickByMouse", Plain<TBitBtn>, Frees(&TBitBtn::SetOnClick), Nothing, ClickIt},
    {"BitBtnClickBySpace", Plain<TBitBtn>, Frees(&TBitBtn::SetOnClick), FocusIt, Space},
    {"CheckBoxClickByMouse", Plain<TCheckBox>, Frees(&TCheckBox::SetOnClick), Nothing, ClickIt},
    {"CheckBoxClickBySpace", Plain<TCheckBox>, Frees(&TCheckBox::SetOnClick), FocusIt, Space},
    {"RadioButtonClickByMouse", Plain<TRadioButton>, Frees(&TRadioButton::SetOnClick), Nothing, ClickIt},
    {"SpeedButtonClick", Plain<TSpeedButton>, Frees(&TSpeedButton::SetOnClick), Nothing, ClickIt},
    {"PanelClick", Plain<TPanel>, Frees(&TPanel::SetOnClick), Nothing, ClickIt},
    {"EditChange", Plain<TEdit>, Frees(&TEdit::SetOnChange), FocusIt, Letter},
    {"EditKeyPress", Plain<TEdit>, Frees(&TEdit::SetOnKeyPress), FocusIt, Letter},
    {"EditEnterByMouse", Plain<TEdit>, Frees(&TEdit::SetOnEnter), FocusOther, ClickIt},
};

// Runs one row: it builds the control, hooks the freeing handler and sends the steps through
// free_in_event::Run.
TEST_P(SkinnedFreeInEvent, TheSkinnedControlLeavesItsStateAloneOnceTheHandlerFreesIt)
{
    free_in_event::Run(*this, GetParam());
}

// One test per row, each named by RowName after the row's first field.
INSTANTIATE_TEST_SUITE_P(EveryEvent, SkinnedFreeInEvent, ::testing::ValuesIn(ROWS),
                         free_in_event::RowName<SkinnedFreeInEvent>);

} // namespace
