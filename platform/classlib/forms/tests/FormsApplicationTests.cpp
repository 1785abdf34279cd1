/*
 * Tests how the application reports exceptions thrown inside window procedures, and its idle step.
 * Two failing procedures throw on WM_USER: one belongs to a hidden window reached from another
 * thread, the other is a subclass over a panel's window, whose error must reach OnException with
 * the panel as sender. TFormWithAction builds a form with one action linked to a panel, so the
 * idle tests can count OnUpdate calls per form. The idle tests drive Application->Idle and
 * HandleMessage directly and check that action updates wait until OnIdle reports done, skip hidden
 * and disabled forms, and run only when no message is waiting.
 */
#include "ControlsTestClasses.h"
#include "tests/support/windows/ForeignSend.h"

#include "platform/classlib/forms/ActnList.h"
#include "platform/rtl/Exceptions.h"

#include <memory>

namespace {

constexpr const char* HiddenClass = "ThrowingHiddenWindow";

// A hidden window's procedure that fails, like a component's utility window.
LRESULT ThrowingHiddenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any other message falls through to the default procedure, so the window can be created and
    // destroyed normally.
    if (message == WM_USER)
        throw Exception("The hidden window went wrong");
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A subclass over a control's window that fails, like the skin engine's.
LRESULT ThrowingSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_USER)
        throw Exception("The skin went wrong");
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

using ApplicationExceptionTest = ControlsFixture;

// ForeignSend delivers WM_USER from another thread; the pump must answer it even though the
// procedure throws. The sender receives 0, and the error is recorded with a full stop added that
// the thrown text lacks.
TEST_F(ApplicationExceptionTest, AProcedureReachedFromAnotherThreadShowsItsErrorAndTheSenderGetsZero)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &ThrowingHiddenProc;
    windowClass.lpszClassName = HiddenClass;
    (void)RegisterClassA(&windowClass);
    const HWND hidden = CreateWindowExA(0, HiddenClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    {
        const ForeignSend send(hidden, WM_USER);
        ASSERT_TRUE(PumpUntil([&] { return send.Answered(); }));
        EXPECT_EQ(send.Result(), 0);
    }
    EXPECT_EQ(m_errors, std::vector<std::string>{"The hidden window went wrong."});
    (void)DestroyWindow(hidden);
}

TEST_F(ApplicationExceptionTest, OnExceptionHearsOfTheControlWhoseWindowFailed)
{
    TTestPanel panel(nullptr);
    // Parenting to the application's window gives the panel a real window to subclass.
    panel.SetParentWindow(Application->Handle());
    ASSERT_TRUE(SetWindowSubclass(panel.Handle(), &ThrowingSubclass, 0, 0));
    TObject* sender = nullptr;
    std::string text;
    Application->SetOnException(TExceptionEvent::FromFunction([&](TObject* from, const std::exception& error) {
        sender = from;
        text = error.what();
    }));
    ASSERT_TRUE(PostMessageA(panel.Handle(), WM_USER, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return sender != nullptr; }));
    // The sender is the panel that owns the failing window; because OnException took the error,
    // nothing reaches m_errors.
    EXPECT_EQ(sender, &panel);
    EXPECT_EQ(text, "The skin went wrong");
    EXPECT_TRUE(m_errors.empty());
}

// ---- The idle step --------------------------------------------------------------------------------

// A shown form with an action list of one action, and a control of the form linked to it.
struct TFormWithAction {
    // The form owns the list, action and panel, so they go when the form does. HandleNeeded
    // creates the window even for a form never shown, which EnableWindow on the disabled form
    // relies on.
    explicit TFormWithAction(TRect bounds, bool shown = true)
    {
        form->SetBoundsRect(bounds);
        list = new TActionList(form.get());
        action = new TAction(form.get());
        action->SetActionList(list);
        action->SetOnUpdate(TNotifyEvent::FromFunction([this](TObject*) { ++updates; }));
        panel = new TTestPanel(form.get());
        panel->SetParent(form.get());
        link = std::make_unique<TClientActionLink<TControl>>(*panel);
        link->SetAction(action);
        form->HandleNeeded();
        if (shown)
            form->Show();
    }

    // Declared first so it is built before the constructor body uses form.get() and destroyed
    // last, after the link that points into its action.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TActionList* list = nullptr;
    TAction* action = nullptr;
    TTestPanel* panel = nullptr;
    // Destroyed before form, so the link lets go of the action while the action still exists.
    std::unique_ptr<TClientActionLink<TControl>> link;
    int updates = 0;
};

using IdleTest = ControlsFixture;

TEST_F(IdleTest, TheIdleStepUpdatesTheActionsOfVisibleEnabledFormsOnceOnIdleIsDone)
{
    TFormWithAction shown(TRect{0, 0, 200, 100});
    TFormWithAction hidden(TRect{0, 120, 200, 220}, false);
    // Created hidden, disabled through its window, then shown, so it is visible but not enabled
    // when Idle runs.
    TFormWithAction disabled(TRect{220, 0, 420, 100}, false);
    (void)EnableWindow(disabled.form->Handle(), FALSE);
    disabled.form->Show();
    Application->ProcessMessages();
    int idles = 0;
    bool moreWork = true;
    Application->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool& done) {
        ++idles;
        done = !moreWork;
    }));

    // OnIdle leaves done false while moreWork is set, so Idle returns false and updates no action.
    EXPECT_FALSE(Application->Idle());
    EXPECT_EQ(shown.updates, 0) << "OnIdle is not done yet";
    moreWork = false;
    EXPECT_TRUE(Application->Idle());
    // Two calls to Idle, each calling OnIdle once; only the shown and enabled form's action is
    // updated.
    EXPECT_EQ(idles, 2);
    EXPECT_EQ(shown.updates, 1);
    EXPECT_EQ(hidden.updates, 0);
    EXPECT_EQ(disabled.updates, 0);

    // What OnUpdate decides reaches the controls linked to the action.
    shown.action->SetOnUpdate(TNotifyEvent::FromFunction([&](TObject*) { shown.action->SetEnabled(false); }));
    (void)Application->Idle();
    EXPECT_FALSE(shown.panel->Enabled());
    // Clears the handler, because its lambda refers to locals that are gone once the test ends.
    Application->SetOnIdle({});
}

// Without an OnUpdate the focused control may take the action; an action nothing takes stays
// enabled only when it has an OnExecute.
TEST_F(IdleTest, AnActionWithoutOnUpdateIsTheFocusedControlsOrEnabledOnlyWithAnOnExecute)
{
    struct Case {
        const char* name;
        bool focusedTakes;
        bool hasOnExecute;
        bool enabled;
    };
    const Case cases[] = {
        {"taken by the focused control", true, false, true},
        {"taken by nothing, without OnExecute", false, false, false},
        {"taken by nothing, with OnExecute", false, true, true},
    };
    TFormWithAction shown(TRect{0, 0, 200, 100});
    shown.panel->SetTabStop(true);
    bool takes = false;
    const TWndMethod saved = shown.panel->WindowProc();
    // Answers CM_ACTIONUPDATE with 1 when takes is set, standing in for a focused control that
    // handles the action; all other messages go to the saved procedure.
    shown.panel->SetWindowProc([&](TMessage& message) {
        if (message.Msg == CM_ACTIONUPDATE && takes)
            message.Result = 1;
        else
            saved(message);
    });
    shown.panel->SetFocus();
    Application->ProcessMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takes = c.focusedTakes;
        shown.action->SetOnUpdate({});
        shown.action->SetOnExecute(c.hasOnExecute ? TNotifyEvent::FromFunction([](TObject*) {}) : TNotifyEvent{});
        // Every case starts from an enabled action, so a false result can only come from the idle
        // step.
        shown.action->SetEnabled(true);
        (void)Application->Idle();
        EXPECT_EQ(shown.action->Enabled(), c.enabled);
    }
    // Restores the saved procedure before the lambda's captured locals go out of scope.
    shown.panel->SetWindowProc(saved);
}

TEST_F(IdleTest, TheLoopTakesTheIdleStepOnlyWhenNoMessageIsWaiting)
{
    int idles = 0;
    // Not done: the loop comes back at once instead of waiting for a message.
    Application->SetOnIdle(TIdleEvent::FromFunction([&](TObject*, bool& done) {
        ++idles;
        // Never done, so after one idle step the loop returns instead of blocking for a message.
        done = false;
    }));
    Application->ProcessMessages();
    ASSERT_TRUE(PostMessageA(Application->Handle(), WM_NULL, 0, 0));
    // The posted WM_NULL is waiting, so this call handles it and skips the idle step.
    Application->HandleMessage();
    EXPECT_EQ(idles, 0);
    // Now the queue is empty, so the idle step runs once.
    Application->HandleMessage();
    EXPECT_EQ(idles, 1);
    Application->SetOnIdle({});
}

} // namespace
