/*
 * Tests how the application shows hint windows over controls. It covers the pause before a tip,
 * the shorter pause from one tip to the next, hiding after a time or at a key press, and inherited
 * ShowHint. It also covers how a control can rewrite, redirect or refuse its tip through
 * CM_HINTSHOW. HintsTest builds a form with a hinted panel and a plain one, uses a FakeClock that
 * Wait advances, and pumps messages after each injected move or key. THintedPanel answers
 * CM_HINTSHOW from its public fields, TFixedHintWindow is a window class a control can ask for,
 * and HintText checks how a hint string splits at the bar.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/forms/Hints.h"
#include "platform/winapi/kernel/Clock.h"

#include <memory>

namespace {

// A hint window of a fixed size, as a control may ask for through CM_HINTSHOW.
class TFixedHintWindow : public THintWindow {
    CLASSLIB_DECLARE_CLASS;
    explicit TFixedHintWindow(TComponent* owner) : THintWindow(owner) {}
    // Ignores the width limit and the text, so any tip in this window is 120 by 33 pixels.
    TRect CalcHintRect(int, const std::string&, void*) override { return Rect(0, 0, 120, 33); }
};

// A panel that answers CM_HINTSHOW by rewriting the tip, by asking for another window class, or
// by refusing it.
class THintedPanel : public TTestPanel {
public:
    explicit THintedPanel(TComponent* owner) : TTestPanel(owner) {}
    // Tip text put in place of the hint when not empty.
    std::string Replacement;
    // Hint window class asked for when set.
    TClass WindowClass = nullptr;
    // When true, the answer is nonzero, which the tests expect to keep the tip from appearing.
    bool Refuse = false;
    // Each half of the panel is a part with a tip of its own; the left half has none.
    bool Halves = false;

protected:
    void Dispatch(TMessage& message) override
    {
        if (message.Msg == CM_HINTSHOW) {
            // LParam carries the hint info that the application goes on to use, so fields changed
            // here change the tip that is shown.
            auto* info = reinterpret_cast<THintInfo*>(message.LParam);
            EXPECT_EQ(info->HintControl, this);
            if (!Replacement.empty())
                info->HintStr = Replacement;
            if (WindowClass)
                info->HintWindowClass = WindowClass;
            if (Halves) {
                // Narrows CursorRect to the half under the pointer; for x = 20 on the 100-wide
                // panel, that is the left half, 0 to 50 wide, so a move into the other half asks
                // again.
                const bool left = info->CursorPos.x < Width() / 2;
                info->CursorRect = left ? Rect(0, 0, Width() / 2, Height()) : Rect(Width() / 2, 0, Width(), Height());
                info->HintStr = left ? "" : "Right half";
            }
            message.Result = Refuse ? 1 : 0;
            return;
        }
        // All other messages go on to the base panel.
        TTestPanel::Dispatch(message);
    }
};

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TFixedHintWindow, THintWindow, ComponentCreator<TFixedHintWindow>, nullptr)

namespace {

class HintsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The clock is created before the form and destroyed after it.
        m_clock = std::make_unique<FakeClock>();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(40, 40, 300, 200);
        // The panels are owned by the form and freed when m_form is reset, so the raw pointers are
        // never deleted here.
        m_panel = new THintedPanel(m_form.get());
        m_panel->SetParent(m_form.get());
        m_panel->SetBounds(10, 10, 100, 50);
        // Text before the bar is the short hint shown in the window, and text after it is the long
        // hint reported through Application->Hint.
        m_panel->SetHint("Dial|Dials the selected number");
        m_panel->SetShowHint(true);
        m_plain = new TTestPanel(m_form.get());
        m_plain->SetParent(m_form.get());
        m_plain->SetBounds(150, 10, 100, 50);
        m_form->Show();
        Settle();
    }
    void TearDown() override
    {
        // The tip and the OnHint handler are cleared before the form goes, because the handler's
        // lambda may capture locals of the finished test.
        Application->CancelHint();
        Application->SetOnHint({});
        m_form.reset();
        m_clock.reset();
        ControlsFixture::TearDown();
    }
    static void Settle()
    {
        // Several rounds, so that messages posted while handling earlier ones are handled too.
        for (int i = 0; i < 5; ++i)
            Application->ProcessMessages();
    }
    void MoveTo(TControl& control, POINT client)
    {
        // The client point is converted to the form's coordinates before it is injected.
        m_display->InjectMouseMove(Id(*m_form), InTopLevel(control, client));
        Settle();
    }
    void Wait(std::uint64_t ms)
    {
        m_clock->Advance(ms);
        Settle();
    }
    [[nodiscard]] static bool HintShown()
    {
        const THintWindow* window = Application->HintWindow();
        // A tip counts as shown only if a hint window exists, has a handle, and is visible; a
        // window never created counts as hidden.
        return window && window->HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(window)->Handle());
    }

    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TForm> m_form;
    THintedPanel* m_panel = nullptr;
    TTestPanel* m_plain = nullptr;
};

TEST_F(HintsTest, TheShortHintAppearsAfterThePauseWithoutTakingTheActivation)
{
    int hintEvents = 0;
    Application->SetOnHint(TNotifyEvent::FromFunction([&](TObject*) { ++hintEvents; }));
    MoveTo(*m_panel, POINT{20, 20});
    EXPECT_EQ(Application->Hint(), "Dials the selected number");
    EXPECT_EQ(hintEvents, 1);
    // One millisecond short of the pause nothing shows, and the last millisecond brings the tip.
    Wait(Application->HintPause() - 1);
    EXPECT_FALSE(HintShown());
    Wait(1);
    ASSERT_TRUE(HintShown());

    THintWindow& window = *Application->HintWindow();
    EXPECT_EQ(window.Caption(), "Dial");
    // The form keeps activation and the hint window never gets the focus.
    EXPECT_EQ(GetActiveWindow(), m_form->Handle());
    EXPECT_NE(GetFocus(), window.Handle());
    // Below the pointer, in the tooltip colour inside a dark one-pixel frame.
    const TPoint pointer = m_panel->ClientToScreen(POINT{20, 20});
    EXPECT_GT(window.Top(), pointer.y);
    // The pixel two in from the bottom-right corner is the background. The left edge at mid-height
    // must be darker than 0x404040, and a missing pixel reads as white there, which fails the
    // check.
    EXPECT_EQ(m_display->WindowPixel(Id(window), window.Width() - 2, window.Height() - 2).value_or(0) & 0xFFFFFF,
              Rgb(clInfoBk));
    EXPECT_LT(m_display->WindowPixel(Id(window), 0, window.Height() / 2).value_or(0xFFFFFF) & 0xFFFFFF, 0x404040u);

    // From one tip to the next the pause is the short one.
    m_plain->SetHint("Hang up");
    m_plain->SetShowHint(true);
    // Moving on while a tip is up hides it, and the next tip waits only HintShortPause; OnHint
    // fires again with the new text.
    MoveTo(*m_plain, POINT{20, 20});
    EXPECT_FALSE(HintShown());
    Wait(Application->HintShortPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Hang up");
    EXPECT_EQ(Application->Hint(), "Hang up");
    EXPECT_EQ(hintEvents, 2);

    Application->CancelHint();
    EXPECT_FALSE(HintShown());
}

TEST_F(HintsTest, TheHintHidesAfterItsTimeOrAtAKeyAndNeverShowsWithoutShowHint)
{
    MoveTo(*m_panel, POINT{20, 20});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    // The tip hides on its own once HintHidePause has passed.
    Wait(Application->HintHidePause());
    EXPECT_FALSE(HintShown());

    // Leaving for the plain panel and coming back lets the panel show its tip again after the full
    // pause.
    MoveTo(*m_plain, POINT{20, 20});
    MoveTo(*m_panel, POINT{30, 20});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    // A key press, Shift here, hides the tip.
    m_display->InjectKeyPress(Id(*m_form), VK_SHIFT);
    Settle();
    EXPECT_FALSE(HintShown());

    // The plain panel has neither a hint nor ShowHint yet, so even twice the pause shows nothing.
    MoveTo(*m_plain, POINT{20, 20});
    Wait(Application->HintPause() * 2);
    EXPECT_FALSE(HintShown());

    m_panel->SetShowHint(false);
    m_form->SetShowHint(true); // the plain panel takes its parent's
    m_plain->SetHint("Plain");
    MoveTo(*m_plain, POINT{25, 25});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Plain");
}

TEST_F(HintsTest, TheControlMayRewriteOrRefuseItsHint)
{
    m_panel->Replacement = "Dial 555-0100";
    MoveTo(*m_panel, POINT{20, 20});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Dial 555-0100");

    // Between cases the tip is cancelled and the pointer moves to a new point, so the panel is
    // asked again.
    Application->CancelHint();
    m_panel->WindowClass = TFixedHintWindow::StaticClass();
    MoveTo(*m_panel, POINT{30, 20});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    ASSERT_NE(dynamic_cast<TFixedHintWindow*>(Application->HintWindow()), nullptr);
    // The size comes from the requested class's CalcHintRect.
    EXPECT_EQ(Application->HintWindow()->Width(), 120);
    EXPECT_EQ(Application->HintWindow()->Height(), 33);

    Application->CancelHint();
    m_panel->Refuse = true;
    MoveTo(*m_panel, POINT{25, 20});
    Wait(Application->HintPause());
    EXPECT_FALSE(HintShown());
}

// A control may narrow the area its answer holds for, also when it shows no tip there: moved on
// to a part that has one, the pointer brings it.
TEST_F(HintsTest, APartWithoutATipStillNarrowsTheAreaItsAnswerHoldsFor)
{
    // At x = 20 the left half answers with an empty tip, so nothing shows. At x = 80 the pointer
    // is past the narrowed rectangle, so the panel is asked again and gives the right-half tip.
    m_panel->Halves = true;
    MoveTo(*m_panel, POINT{20, 20});
    Wait(Application->HintPause());
    EXPECT_FALSE(HintShown());
    MoveTo(*m_panel, POINT{80, 20});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Right half");
}

TEST(HintText, ShortAndLongParts)
{
    // The string splits at the first bar: the short hint is the part before it and the long hint
    // the part after. With no bar, both get the whole string, and any later bars stay in the long
    // part.
    EXPECT_EQ(GetShortHint("Dial|Dials the number"), "Dial");
    EXPECT_EQ(GetLongHint("Dial|Dials the number"), "Dials the number");
    EXPECT_EQ(GetShortHint("Plain"), "Plain");
    EXPECT_EQ(GetLongHint("Plain"), "Plain");
    EXPECT_EQ(GetLongHint("a|b|c"), "b|c");
}

} // namespace
