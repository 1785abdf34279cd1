/*
 * Tests how the button controls loaded from the form text become native button windows, and how
 * they respond to mouse, keyboard, modal loops and a visual style; a final test covers how a group
 * box paints. Most tests act through injected input on the fixture's shown form, then compare the
 * form's Events log with the native window's style bits or check state. ThemedButtonsTest installs
 * a recording button style after the form is shown and removes it before teardown, so the hot
 * state can be read back for each window handle.
 */
#include "StdCtrlsButtonsTestForm.h"

#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ButtonStyle.h"

#include <functional>
#include <map>
#include <optional>

namespace {

using StdCtrlsButtonsTest = ButtonsFormTest;

DWORD ButtonType(TWinControl& control)
{
    // Keeps only the button-type bits, so the comparisons below ignore every other style flag.
    return static_cast<DWORD>(GetWindowLongA(control.Handle(), GWL_STYLE)) & BS_TYPEMASK;
}

TEST_F(StdCtrlsButtonsTest, FormDataMakesButtonWindowsOfTheRightKinds)
{
    TButtonsTestForm& form = *m_form;
    EXPECT_EQ(ButtonType(*form.OkButton), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(*form.CancelButton), BS_PUSHBUTTON);
    EXPECT_EQ(ButtonType(*form.Check), BS_3STATE);
    EXPECT_EQ(ButtonType(*form.Radio1), BS_RADIOBUTTON);
    // Radio1 is Checked in the form text, so the native check state must agree.
    EXPECT_EQ(SendMessageA(form.Radio1->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Only the checked radio button of a group is a tab stop.
    EXPECT_TRUE(form.Radio1->TabStop());
    EXPECT_FALSE(form.Radio2->TabStop());
    char className[32] = {};
    (void)GetClassNameA(form.OkButton->Handle(), className, sizeof className);
    EXPECT_STREQ(className, "TButton");
    // Loading fires no clicks.
    EXPECT_TRUE(form.Events.empty());

    // One click must log exactly one event and set the form's ModalResult from OK's ModalResult of
    // 1.
    ClickAt(*form.OkButton, POINT{10, 10});
    EXPECT_EQ(form.Events, std::vector<std::string>{"click OkButton"});
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST_F(StdCtrlsButtonsTest, EnterClicksTheDefaultOrFocusedButtonAndEscapeTheCancelOne)
{
    TButtonsTestForm& form = *m_form;
    // The check box is not a push button, so Enter goes to the default button and Escape goes to
    // the Cancel button.
    form.Check->SetFocus();
    Key(VK_RETURN);
    EXPECT_TRUE(Saw("click OkButton"));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Saw("click CancelButton"));

    // A focused button takes Enter and the default look from the default one.
    form.Events.clear();
    form.CancelButton->SetFocus();
    // Pumping lets the default-look swap made on focus reach the window styles before they are
    // read.
    Application->ProcessMessages();
    EXPECT_EQ(ButtonType(*form.CancelButton), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(*form.OkButton), BS_PUSHBUTTON);
    Key(VK_RETURN);
    EXPECT_EQ(form.Events, std::vector<std::string>{"click CancelButton"});
    form.Check->SetFocus();
    Application->ProcessMessages();
    // When focus moves to a non-button control, the default look returns to OK.
    EXPECT_EQ(ButtonType(*form.OkButton), BS_DEFPUSHBUTTON);

    // The space bar clicks the focused button.
    form.Events.clear();
    form.OkButton->SetFocus();
    Key(VK_SPACE);
    EXPECT_EQ(form.Events, std::vector<std::string>{"click OkButton"});
}

TEST_F(StdCtrlsButtonsTest, ModalResultOfTheClickedButtonEndsShowModal)
{
    TButtonsTestForm& form = *m_form;
    // Hidden first, because ShowModal shows the form itself.
    form.Hide();
    const std::pair<unsigned, TModalResult> cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    for (const auto& [key, result] : cases) {
        // The key is injected once the modal loop has shown the form; key is copied in the capture
        // because a lambda cannot capture a structured binding before C++20.
        form.SetOnShow(
            TNotifyEvent::FromFunction([&, key = key](TObject*) { m_display->InjectKeyPress(Id(form), key); }));
        // Enter clicks OK, giving mrOk; Escape clicks Cancel, giving mrCancel; ShowModal returns
        // that result and leaves the form hidden.
        EXPECT_EQ(form.ShowModal(), result);
        EXPECT_FALSE(form.Visible());
    }
}

TEST_F(StdCtrlsButtonsTest, CheckBoxClicksCycleThroughGrayedWhenAllowed)
{
    TCheckBox& check = *m_form->Check;
    // Starting unchecked, clicks with AllowGrayed cycle grayed, checked, unchecked, and the native
    // check value equals the enum value at each step.
    const TCheckBoxState expected[] = {cbGrayed, cbChecked, cbUnchecked};
    for (const TCheckBoxState state : expected) {
        ClickAt(check, POINT{5, 8});
        EXPECT_EQ(check.State(), state);
        EXPECT_EQ(SendMessageA(check.Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(state));
    }
    EXPECT_EQ(std::count(m_form->Events.begin(), m_form->Events.end(), "click Check"), 3);

    // Without graying, a checked box goes straight to unchecked; SetChecked(true) also logs a
    // click, so the count goes from 3 to 5.
    check.SetAllowGrayed(false);
    check.SetChecked(true);
    ClickAt(check, POINT{5, 8});
    EXPECT_FALSE(check.Checked());
    EXPECT_EQ(std::count(m_form->Events.begin(), m_form->Events.end(), "click Check"), 5);

    // Alt+its accelerator focuses and toggles it.
    m_display->InjectKeyChord(Id(*m_form), 'C', ModAlt, "c");
    Application->ProcessMessages();
    EXPECT_TRUE(check.Focused());
    EXPECT_TRUE(check.Checked());
    check.SetChecked(false);

    // A new window keeps the state.
    check.SetChecked(true);
    // The checked state set just before must survive the window created for the new BS_LEFTTEXT
    // style.
    check.SetAlignment(taLeftJustify);
    EXPECT_TRUE(GetWindowLongA(check.Handle(), GWL_STYLE) & BS_LEFTTEXT);
    EXPECT_EQ(SendMessageA(check.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(StdCtrlsButtonsTest, CheckingARadioButtonUnchecksItsSiblingsOnly)
{
    TButtonsTestForm& form = *m_form;
    // Radio1 and Radio2 share Box as their parent, while Outside's parent is the form, so Outside
    // stays checked.
    ClickAt(*form.Radio2, POINT{5, 8});
    EXPECT_TRUE(form.Radio2->Checked());
    EXPECT_FALSE(form.Radio1->Checked());
    EXPECT_EQ(SendMessageA(form.Radio1->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(form.Radio2->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(form.Outside->Checked());
    EXPECT_EQ(form.Events, std::vector<std::string>{"click Radio2"});
    // A second click on a checked radio button changes nothing.
    ClickAt(*form.Radio2, POINT{5, 8});
    // Still only one event.
    EXPECT_EQ(form.Events.size(), 1u);
}

// A visual style that remembers whether each button was last drawn hot, and leaves the drawing to
// the classic look.
class HotRecorder final : public winapi_user::ButtonStyle {
public:
    // Returning true makes this style the one asked to draw buttons.
    [[nodiscard]] bool Active() const override { return true; }
    [[nodiscard]] std::optional<COLORREF> DrawPart(HWND button, HDC, const winapi_user::ButtonLook& look,
                                                   const RECT&) const override
    {
        m_hot[button] = look.hot;
        return std::nullopt;
    }
    // operator[] yields false for a handle that was never drawn, so an undrawn or newly created
    // window reads as not hot.
    [[nodiscard]] bool DrawnHot(TWinControl& button) const { return m_hot[button.Handle()]; }

private:
    // Mutable because DrawPart is const, and keyed by window handle.
    mutable std::map<HWND, bool> m_hot;
};

class ThemedButtonsTest : public ButtonsFormTest {
protected:
    void SetUp() override
    {
        ButtonsFormTest::SetUp();
        // Installed after the base SetUp, so the initial paint goes unrecorded and only the test's
        // own moves set hot states.
        winapi_user::SetButtonStyle(&Recorder());
    }
    void TearDown() override
    {
        // Removed before the base teardown destroys the form.
        winapi_user::SetButtonStyle(nullptr);
        ButtonsFormTest::TearDown();
    }
    static HotRecorder& Recorder()
    {
        static HotRecorder recorder; // a style lives as long as the process
        return recorder;
    }
    void MoveTo(TControl& control, POINT client)
    {
        m_display->InjectMouseMove(Id(*m_form), InTopLevel(control, client));
        Application->ProcessMessages();
    }
};

// Push buttons, check boxes and radio buttons are hot while the pointer is over them, and cool
// however it stops being so, though the form follows the pointer for its own controls too.
TEST_F(ThemedButtonsTest, AHotButtonCoolsHoweverThePointerLeavesIt)
{
    TButtonsTestForm& form = *m_form;
    // Sets the property false, pumps so that change is handled, then sets it true; the caller
    // pumps again afterwards.
    const auto toggle = [](TControl& control, void (TControl::*set)(bool)) {
        (control.*set)(false);
        Application->ProcessMessages();
        (control.*set)(true);
    };
    const struct {
        const char* how;
        std::function<void(TWinControl&)> leave;
    } ways[] = {
        {"to another control",
         [&](TWinControl&) {
             MoveTo(*form.Retry, POINT{10, 10});
         }},
        {"to the form's empty area",
         [&](TWinControl&) {
             // (300, 220) lies inside the 320x240 client area but clear of every control in the
             // form text.
             MoveTo(form, POINT{300, 220});
         }},
        {"out of the window",
         [&](TWinControl&) {
             DisplayEvent left;
             left.kind = DisplayEvent::Kind::MouseLeave;
             left.window = Id(form);
             m_display->InjectEvent(left);
         }},
        {"disabled and enabled again", [&](TWinControl& button) { toggle(button, &TControl::SetEnabled); }},
        {"hidden and shown again", [&](TWinControl& button) { toggle(button, &TControl::SetVisible); }},
    };
    // Three buttons times five ways gives 15 cases; each starts with a move onto the button, and
    // the ASSERT stops the test if that move never draws the button hot.
    for (TWinControl* button : {static_cast<TWinControl*>(form.OkButton), static_cast<TWinControl*>(form.Check),
                                static_cast<TWinControl*>(form.Radio1)})
        for (const auto& way : ways) {
            SCOPED_TRACE(button->Name() + " " + way.how);
            MoveTo(*button, POINT{5, 5});
            ASSERT_TRUE(Recorder().DrawnHot(*button));
            way.leave(*button);
            Application->ProcessMessages();
            EXPECT_FALSE(Recorder().DrawnHot(*button));
        }
}

TEST_F(StdCtrlsButtonsTest, AGroupBoxFramesItsChildrenUnderItsCaption)
{
    TGroupBox& box = *m_form->Box;
    EXPECT_EQ(m_form->Radio1->Parent(), &box);
    // The etched line runs across the middle of the caption's height, not through the caption.
    bool line = false;
    // Scans the top 12 rows at 20 pixels in from the box's right edge, where the caption does not
    // reach, for a shadow-coloured pixel of the frame line.
    for (int y = 0; y < 12; ++y)
        line = line || Shown(box, POINT{box.Width() - 20, y}) == Rgb(clBtnShadow);
    EXPECT_TRUE(line);
}

} // namespace
