/*
 * Tests the form library against the display that ControlsFixture provides, using that fixture's
 * `m_display` for injected input and pixel reads and its `m_errors` for shown error messages.
 * Before each test FormsTest builds a TTestMainForm from its class. Most tests then call
 * ShowAndSettle, which waits until the top panel has painted. After that they inject clicks, keys
 * or messages and check focus, the form's Events log, caption pixels, icons and modal results. The
 * form is built after the fixture's own SetUp and freed before its TearDown. FormActivationTest
 * uses the bare fixture and builds its own forms for each case.
 */
#include "ControlsTestClasses.h"
#include "tests/support/windows/ActivationLimit.h"

#include "platform/classlib/core/Thread.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/winapi/gdi/Gdi.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace {

// Fixture whose `m_form` is a TTestMainForm made fresh for every test and freed before the fixture
// below it is torn down.
class FormsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The form is made through its class with no owner, so `m_form` alone frees it; the cast
        // holds because the class passed in is TTestMainForm's own.
        m_form.reset(static_cast<TTestMainForm*>(TCustomForm::Create(TTestMainForm::StaticClass(), nullptr)));
    }
    void TearDown() override
    {
        // Freed in reverse order of SetUp, so the form's windows go before the fixture that made
        // the display does.
        m_form.reset();
        ControlsFixture::TearDown();
    }
    void ShowAndSettle()
    {
        m_form->Show();
        // A red pixel at (2,2) of the Top panel shows that painting has reached the form. A
        // failure here ends only this helper, not the calling test.
        ASSERT_TRUE(PumpUntil([&] { return Shown(*m_form->Top, POINT{2, 2}) == Rgb(clRed); }));
    }
    void Key(unsigned key, unsigned modifiers = 0, std::string text = {})
    {
        // `text` is the character the press types and `modifiers` are the held keys, for example
        // Key('G', ModAlt, "g") for an accelerator.
        m_display->InjectKeyPress(Id(*m_form), key, std::move(text), modifiers);
    }
    [[nodiscard]] bool Clicked(const std::string& name) const
    {
        // True once the form's Events log holds at least one "click <name>" entry, so repeated
        // clicks still count as one check.
        return std::count(m_form->Events.begin(), m_form->Events.end(), "click " + name) > 0;
    }

    // How many pixels of the window's frame above the client area show `color`.
    [[nodiscard]] int CaptionPixels(TColor color) const
    {
        // The y of the client origin in top-level coordinates; rows 0 to clientTop - 1 are the
        // frame and caption. With clientTop 30 and a width of 300, the loop reads 9000 pixels.
        const int clientTop = InTopLevel(*m_form, {0, 0}).y;
        int count = 0;
        for (int y = 0; y < clientTop; ++y)
            for (int x = 0; x < m_form->Width(); ++x)
                count += (m_display->WindowPixel(Id(*m_form), x, y).value_or(0) & 0xFFFFFF) == Rgb(color) ? 1 : 0;
        return count;
    }

    std::unique_ptr<TTestMainForm> m_form;
};

// A 16x16 opaque icon of one colour.
HICON SolidIcon(TColor color)
{
    // The colour image of the icon: a 16x16 bitmap filled with `color`.
    TBitmap image;
    image.SetSize(16, 16);
    image.Canvas()->Brush()->SetColor(color);
    image.Canvas()->FillRect(Rect(0, 0, 16, 16));
    // A 1-bit mask of 16 pixels per row uses 2 bytes a row, so 32 bytes in all. An all-zero AND
    // mask lets every pixel of the colour image show.
    const std::vector<std::uint8_t> opaque(16 * 2, 0);
    const HBITMAP mask = CreateBitmap(16, 16, 1, 1, opaque.data());
    // TRUE makes an icon rather than a cursor, so the two hotspot fields are ignored.
    ICONINFO info{TRUE, 0, 0, mask, image.Handle()};
    // CreateIconIndirect keeps its own copies of both bitmaps, so the mask is deleted right after
    // and the caller owns the returned icon.
    const HICON icon = CreateIconIndirect(&info);
    (void)DeleteObject(mask);
    return icon;
}

// Checks what the form's data built before showing. The Top panel spans the 300-wide client area
// and is 40 tall, and Body starts at y 40 with a height of 160, filling the 200-high client area.
TEST_F(FormsTest, FormDataBuildsTheTreeBindsEventsAndShowsItsColours)
{
    TTestMainForm& form = *m_form;
    ASSERT_NE(form.Body, nullptr);
    EXPECT_EQ(form.OkButton->Parent(), form.Top);
    EXPECT_EQ(form.Edit1->Parent(), form.Body);
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ(form.Top->BoundsRect().right, 300);
    EXPECT_EQ(form.Body->BoundsRect().top, 40);
    EXPECT_EQ(form.Body->Height(), 160);
    EXPECT_EQ(form.Body->Color(), clNavy);
    EXPECT_EQ(form.Edit1->Font()->Name(), "Tahoma");
    // Before Show only OnCreate has fired.
    EXPECT_EQ(form.Events, std::vector<std::string>{"create"});
    // Edit2 comes before Edit1 in tab order, although Edit1 is declared first.
    EXPECT_EQ(form.Edit2->TabOrder(), 0);
    EXPECT_EQ(form.Edit1->TabOrder(), 1);

    // The form is shown only after the layout checks, so those checks see the state from loading
    // alone.
    ShowAndSettle();
    EXPECT_EQ(Shown(*form.Body, POINT{150, 150}), Rgb(clNavy));
    EXPECT_EQ(form.Events.back(), "show");
}

TEST_F(FormsTest, AShownFormStartsOnItsFirstControlInTabOrder)
{
    // Nothing is active before the first show, so the control that gets focus is chosen by tab
    // order.
    ASSERT_EQ(m_form->ActiveControl(), nullptr);
    ShowAndSettle();
    EXPECT_EQ(GetFocus(), m_form->CancelButton->Handle()); // tab order 0 of the first panel
    EXPECT_EQ(m_form->ActiveControl(), m_form->CancelButton);
}

// A control whose window is made again (a style change does that) keeps the focus it had.
TEST_F(FormsTest, ARecreatedWindowKeepsTheFocus)
{
    ShowAndSettle();
    // RecreateWnd gives the button a new window, so the checks compare against the handle it has
    // now.
    m_form->CancelButton->RecreateWnd();
    EXPECT_EQ(GetFocus(), m_form->CancelButton->Handle());
    EXPECT_EQ(m_form->ActiveControl(), m_form->CancelButton);
}

TEST_F(FormsTest, AProgramWithNoIconOfItsOwnShowsTheLibrarysDefault)
{
    // An application object with no owner, made only to read the icon it starts with.
    const TApplication fresh(nullptr);
    ASSERT_FALSE(fresh.Icon()->Empty());
    EXPECT_EQ(fresh.Icon()->Width(), 16);

    // The global Application takes the default icon, so the caption shows it.
    Application->SetIcon(fresh.Icon());
    ShowAndSettle();
    const TColor outline = static_cast<TColor>(RGB(44, 62, 92)); // the default icon's frame
    // The caption needs at least 30 pixels of the default icon's frame colour.
    EXPECT_TRUE(PumpUntil([&] { return CaptionPixels(outline) >= 30; }));
}

TEST_F(FormsTest, TheCaptionShowsTheFormsIconAndOtherwiseTheApplications)
{
    TIcon applicationIcon;
    // The application gets a solid lime icon while the form has none of its own.
    applicationIcon.SetHandle(SolidIcon(clLime));
    Application->SetIcon(&applicationIcon);
    ShowAndSettle();
    // With no icon of its own, the form's window reports the application's icon as its small icon.
    EXPECT_EQ(SendMessageA(m_form->Handle(), WM_GETICON, ICON_SMALL, 0),
              reinterpret_cast<LRESULT>(Application->Icon()->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return CaptionPixels(clLime) >= 100; }));

    // The form's own icon replaces the application's in the caption, and no lime pixel may remain.
    m_form->Icon()->SetHandle(SolidIcon(clAqua));
    ASSERT_TRUE(PumpUntil([&] { return CaptionPixels(clAqua) >= 100; }));
    EXPECT_EQ(CaptionPixels(clLime), 0);
    // The form's own icon stays when the application's changes; its window survives a recreation.
    Application->Icon()->SetHandle(SolidIcon(clYellow));
    // Recreating the shown form must keep it visible and hand its own icon, not the new yellow
    // application icon, to the new window.
    m_form->RecreateWnd();
    EXPECT_TRUE(IsWindowVisible(m_form->Handle()));
    EXPECT_EQ(SendMessageA(m_form->Handle(), WM_GETICON, ICON_SMALL, 0),
              reinterpret_cast<LRESULT>(m_form->Icon()->Handle()));
    ASSERT_TRUE(PumpUntil([&] { return CaptionPixels(clAqua) >= 100; }));

    // Clearing the form's icon makes the caption fall back to the application's current yellow
    // one.
    m_form->SetIcon(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return CaptionPixels(clYellow) >= 100; }));
    Application->SetIcon(nullptr);
    // With neither icon set, WM_GETICON returns 0.
    EXPECT_EQ(SendMessageA(m_form->Handle(), WM_GETICON, ICON_SMALL, 0), 0);
}

// Three radio buttons on the form, a button after them and a fourth radio button inside a group
// box.
TEST_F(FormsTest, ArrowsMoveAmongTheFocusedRadioButtonsSiblingsAndCheckThem)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 240);
    std::vector<TRadioButton*> radios;
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        // Each control is owned by the form, so it goes when `form` leaves scope.
        auto* radio = new TRadioButton(&form);
        radio->SetParent(&form);
        radio->SetBounds(10, 10 + 25 * i, 100, 20);
        radio->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
        radios.push_back(radio);
    }
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(10, 90, 80, 24);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(120, 10, 150, 100);
    auto* other = new TRadioButton(&form);
    other->SetParent(group);
    other->SetBounds(10, 20, 100, 20);
    // The group box's radio button is checked first; checking radios[0] afterwards must leave it
    // checked.
    other->SetChecked(true);
    radios[0]->SetChecked(true);
    form.Show();
    radios[0]->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return radios[0]->Focused() && GetFocus() == radios[0]->Handle(); }));
    // Counted from zero here so that only the arrow steps' clicks count, not those from setup.
    clicks = 0;

    // `press` waits until the expected radio button has focus. It ignores a timeout, so the EXPECT
    // below reports which step failed.
    const auto press = [&](unsigned key, TWinControl* reached) {
        m_display->InjectKeyPress(Id(form), key, {});
        (void)PumpUntil([&] { return reached->Focused(); });
    };
    // The button between the last radio button and the first does not stop the wrap.
    const std::vector<std::pair<unsigned, int>> steps{
        {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1}};
    // Starting on radios[0], the steps go to 1, then 2, then wrap to 0, wrap back to 2 and end on
    // 1. Each step must check only the focused button and fire one click, so there are 5 in all.
    for (const auto& [key, expected] : steps) {
        press(key, radios[static_cast<std::size_t>(expected)]);
        EXPECT_TRUE(radios[static_cast<std::size_t>(expected)]->Focused()) << "key " << key << " to " << expected;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[static_cast<std::size_t>(i)]->Checked(), i == expected);
    }
    EXPECT_EQ(clicks, 5);
    EXPECT_TRUE(other->Checked()) << "another parent's radio buttons are another group";

    // Away from radio buttons the arrows are not taken.
    button->SetFocus();
    // With the button focused, Down must leave the focus where it is.
    m_display->InjectKeyPress(Id(form), VK_DOWN, {});
    // A single ProcessMessages is enough for a key that must change nothing.
    Application->ProcessMessages();
    EXPECT_TRUE(button->Focused());
}

// The edit sits in a panel. The edit, panel, form and an unrelated edit each get a popup menu, and
// a main menu holds F5.
TEST_F(FormsTest, ShortCutsOfTheFocusedControlsAndItsParentsPopupMenusAndOfTheMainMenuClickTheirItems)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TTestPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 150, 150);
    auto* edit = new TTestEditBox(&form);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 100, 20);
    auto* other = new TTestEditBox(&form);
    other->SetParent(&form);
    other->SetBounds(160, 10, 100, 20);
    std::vector<std::string> clicked;
    std::vector<WORD> keysSeen;
    // Records every key that reaches the edit's OnKeyDown, to show which shortcuts were not taken
    // by a menu.
    edit->SetOnKeyDown(TKeyEvent::FromFunction([&](TObject*, WORD& key, TShiftState) { keysSeen.push_back(key); }));
    // Each item belongs to its menu. `name` is captured by copy because the click lambda outlives
    // this call.
    const auto addItem = [&](TMenu* menu, const std::string& name, TShortCut shortCut, bool enabled = true) {
        auto* item = new TMenuItem(menu);
        item->SetShortCut(shortCut);
        item->SetEnabled(enabled);
        item->SetOnClick(TNotifyEvent::FromFunction([&clicked, name](TObject*) { clicked.push_back(name); }));
        menu->Items()->Add(item);
    };
    const TShiftState ctrl{ssCtrl};
    auto* editMenu = new TPopupMenu(&form);
    addItem(editMenu, "save", ShortCut('S', ctrl));
    edit->SetPopupMenu(editMenu);
    auto* panelMenu = new TPopupMenu(&form);
    addItem(panelMenu, "open", ShortCut('O', ctrl));
    // The panel's Ctrl+D item is disabled, so its key must pass on to the edit.
    addItem(panelMenu, "delete", ShortCut('D', ctrl), false);
    panel->SetPopupMenu(panelMenu);
    auto* formMenu = new TPopupMenu(&form);
    addItem(formMenu, "print", ShortCut('P', ctrl));
    form.SetPopupMenu(formMenu);
    auto* otherMenu = new TPopupMenu(&form);
    addItem(otherMenu, "cut", ShortCut('X', ctrl));
    other->SetPopupMenu(otherMenu);
    auto* mainMenu = new TMainMenu(&form);
    addItem(mainMenu, "refresh", ShortCut(VK_F5, {}));
    form.Show();
    edit->SetFocus();
    Application->ProcessMessages();

    const WindowId id = Id(form);
    // Control is held down around all five presses so each one carries ModControl, and is released
    // once afterwards.
    m_display->InjectKey(id, VK_CONTROL, true);
    for (const char key : {'S', 'O', 'P', 'D', 'X'})
        m_display->InjectKeyPress(id, static_cast<unsigned>(key), {}, ModControl);
    m_display->InjectKey(id, VK_CONTROL, false, {}, ModControl);
    m_display->InjectKeyPress(id, VK_F5, {});
    Application->ProcessMessages();

    // Ctrl+S, Ctrl+O and Ctrl+P come from the edit's, the panel's and the form's popups, and F5
    // from the main menu. Ctrl+D (disabled) and Ctrl+X (menu of a control outside the focus chain)
    // click nothing.
    EXPECT_EQ(clicked, (std::vector<std::string>{"save", "open", "print", "refresh"}));
    // A disabled item's key and another control's menu's key are the focused control's keys.
    EXPECT_NE(std::find(keysSeen.begin(), keysSeen.end(), 'D'), keysSeen.end());
    EXPECT_NE(std::find(keysSeen.begin(), keysSeen.end(), 'X'), keysSeen.end());
    // A key taken by a menu item does not also reach the control.
    EXPECT_EQ(std::find(keysSeen.begin(), keysSeen.end(), 'S'), keysSeen.end());
}

TEST_F(FormsTest, ClicksTabEnterEscapeAndAcceleratorsReachTheirControls)
{
    TTestMainForm& form = *m_form;
    ShowAndSettle();
    // A click 5 pixels inside the OK button, in the form window's coordinates.
    m_display->InjectClick(Id(form), InTopLevel(*form.OkButton, POINT{5, 5}));
    ASSERT_TRUE(PumpUntil([&] { return Clicked("OkButton"); }));

    form.Edit2->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(form.Edit2->Focused());
    EXPECT_EQ(form.ActiveControl(), form.Edit2);
    Key(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return form.Edit1->Focused(); }));
    // Tab gives Edit2 exactly one exit after its enter, and moves on to Edit1.
    EXPECT_EQ(form.Edit2->Log, (std::vector<std::string>{"Edit2 enter", "Edit2 exit"}));
    // Shift is pressed as its own key around the Tab, as well as being passed as a modifier.
    m_display->InjectKey(Id(form), VK_SHIFT, true);
    Key(VK_TAB, ModShift);
    m_display->InjectKey(Id(form), VK_SHIFT, false);
    ASSERT_TRUE(PumpUntil([&] { return form.Edit2->Focused(); }));

    // Cleared so the final check lists only the Enter, Escape and Alt+G clicks, in that order.
    form.Events.clear();
    Key(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Clicked("OkButton"); }));
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return Clicked("CancelButton"); }));
    m_display->InjectKey(Id(form), VK_MENU, true);
    // Alt+G with typed text "g" must reach GoButton through its accelerator.
    Key('G', ModAlt, "g");
    m_display->InjectKey(Id(form), VK_MENU, false);
    ASSERT_TRUE(PumpUntil([&] { return Clicked("GoButton"); }));
    EXPECT_EQ(form.Events, (std::vector<std::string>{"click OkButton", "click CancelButton", "click GoButton"}));
}

TEST_F(FormsTest, ExceptionsFromAClickAndATimerAreShownAndTheLoopGoesOn)
{
    TTestMainForm& form = *m_form;
    ShowAndSettle();
    form.ThrowFromClick = true;
    m_display->InjectClick(Id(form), InTopLevel(*form.OkButton, POINT{5, 5}));
    // The click's exception must be shown as a message and the loop must keep running.
    ASSERT_TRUE(PumpUntil([&] { return !m_errors.empty(); }));
    EXPECT_EQ(m_errors.front(), "Click went wrong.");

    form.ThrowFromTimer = true;
    form.Timer1->SetEnabled(true);
    // Waits for a second tick. The timer's conversion error then follows the click's message at
    // index 1.
    ASSERT_TRUE(PumpUntil([&] { return form.Ticks >= 2; }));
    EXPECT_EQ(m_errors.at(1), "'x' is not a valid integer value.");
    form.Timer1->SetEnabled(false);

    // An abort is silent, and OnException takes over the box.
    const auto errors = m_errors.size();
    std::string seen;
    Application->SetOnException(
        TExceptionEvent::FromFunction([&](TObject*, const std::exception& e) { seen = e.what(); }));
    // HandleException is called inside `catch (...)` so that the exception being handled is still
    // current.
    try {
        throw EAbort("Operation aborted");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    try {
        throw Exception("handled elsewhere");
    } catch (...) {
        Application->HandleException(nullptr);
    }
    // Neither exception adds a message: EAbort shows nothing and the other goes to OnException
    // alone.
    EXPECT_EQ(m_errors.size(), errors);
    EXPECT_EQ(seen, "handled elsewhere");
}

TEST_F(FormsTest, ModalLoopEndsWithTheButtonsResultAndCloseHidesOrFrees)
{
    TTestMainForm& form = *m_form;
    form.OkButton->SetModalResult(mrOk);
    // The posted press and release wait until ShowModal's own loop pumps them. OkButton's
    // ModalResult of mrOk then ends that loop.
    form.SetOnShow(TNotifyEvent::FromFunction([&](TObject*) {
        (void)PostMessageA(form.OkButton->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        (void)PostMessageA(form.OkButton->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }));
    // ShowModal returns the button's result and leaves the form hidden.
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());

    std::vector<std::string> closing;
    // Setting caNone refuses the close, so WM_CLOSE must leave the form shown.
    form.SetOnClose(TCloseEvent::FromFunction([&](TObject*, TCloseAction& action) {
        closing.push_back("close");
        action = caNone;
    }));
    // Cleared so the next Show posts no clicks.
    form.SetOnShow({});
    form.Show();
    (void)SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form.Visible());
    // With no handler the close goes ahead and hides the form. `closing` stays at the single
    // refused close.
    form.SetOnClose({});
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closing.size(), 1u);
}

TEST_F(FormsTest, ScreenCentresTheFormAndSynchronizeRunsInTheLoop)
{
    m_form->SetPosition(poScreenCenter);
    m_form->Show();
    const TControl& placed = *m_form;
    // Centring puts the form at half the spare width; a 1024-wide screen and a 300-wide form give
    // a left of 362.
    EXPECT_EQ(placed.Left(), (Screen->Width() - placed.Width()) / 2);
    EXPECT_EQ(placed.Top(), (Screen->Height() - placed.Height()) / 2);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_GT(Screen->FormCount(), 0);

    std::atomic<bool> ran{false};
    // The worker's lambda can only run when the main thread pumps messages in PumpUntil. The join
    // comes after that, once the worker has finished.
    std::thread worker([&] { TThread::Synchronize([&] { ran = true; }); });
    EXPECT_TRUE(PumpUntil([&] { return ran.load(); }));
    worker.join();
}

// Forms shown, hidden or disabled before the loop takes the display's reports of the activation
// moves: the loop must settle on the window Win32 leaves active, not bounce among the forms.
using FormActivationTest = ControlsFixture;

// Each case makes three new forms, changes them and then runs the loop once. The activations must
// stay within the limit and end on the expected window.
TEST_F(FormActivationTest, FormsShownHiddenOrDisabledBeforeTheLoopRunsSettleTheActivationWithoutBouncing)
{
    struct Case {
        const char* name;
        std::function<void(TForm&, TForm&, TForm&)> change;
        int active; // index of the form left active
    };
    // Case 1: the last form shown stays active (index 2). Case 2: hiding the active second form
    // returns activation to the first. Case 3: the disabled second form is still the active
    // window.
    const Case cases[] = {
        {"three forms shown at once",
         [](TForm& a, TForm& b, TForm& c) {
             a.Show();
             b.Show();
             c.Show();
         },
         2},
        {"the active form hidden",
         [](TForm& a, TForm& b, TForm&) {
             a.Show();
             b.Show();
             b.Hide();
         },
         0},
        {"the active form disabled",
         [](TForm& a, TForm& b, TForm&) {
             a.Show();
             b.Show();
             (void)EnableWindow(b.Handle(), FALSE);
         },
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Forms are declared inside the loop so each case starts with fresh windows that are
        // destroyed before the next case begins.
        TForm first(nullptr), second(nullptr), third(nullptr);
        TForm* forms[] = {&first, &second, &third};
        // Counts activations while in scope, with 20 as the limit checked after the loop has run.
        const ActivationLimit limit(20);
        test.change(first, second, third);
        // The display's queued activation reports are handled only here, after the whole change is
        // done.
        Application->ProcessMessages();
        EXPECT_FALSE(limit.Exceeded()) << limit.Activations() << " activations";
        EXPECT_EQ(GetActiveWindow(), forms[test.active]->Handle());
    }
}

} // namespace
