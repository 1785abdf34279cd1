// The call services of the call-history panel's Setting tab: how a request ends for the user,
// however the modem leaves it, on a clock the test moves.

#include "MainWindowFixture.h"

#include "apps/modem/app/CallServicesPage.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/core/TTComm.h"

#include "libs/controls/KvEdit.h"
#include "libs/controls/KvLabel.h"
#include "libs/panels/KvPanel.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/MessageBox.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* NotAnswered = "The modem did not answer the request. Please try later.";
// What the status bar shows once the engine has given the modem up.
constexpr const char* NotResponding = "Modem not responding.";

// The window without a modem: what the port watch would do once the modem is ready is done by hand,
// and the port's writes go nowhere, so the "modem" answers nothing unless the test hands the engine
// an answer. Every box the window shows is recorded instead of shown.
class CallServicesPageTest : public MainWindowFixture {
protected:
    CallServicesPageTest()
    {
        SetMessageBoxHandler([this](HWND, const std::string& text, const std::string&, UINT) {
            m_told.push_back(text);
            return IDOK;
        });
        // The port watch's ticks are the test's to give.
        m_form->TAuto->SetEnabled(false);
    }

    ~CallServicesPageTest() override { SetMessageBoxHandler(nullptr); }

    // A fresh worker on a modem taken for initialised, then a request to cancel every forwarding.
    void Request(bool workerRuns)
    {
        m_form->CreateWorker();
        if (workerRuns)
            m_form->ResumeWorker();
        m_form->SetModemState(TModemState::Initialised);
        dynamic_cast<TSpeedButton&>(*m_form->FindComponent("BFwdcancel")).Click();
        ASSERT_TRUE(m_form->Pwait->Visible());
    }

    // The call-history panel's Setting tab, as the user reaches it once the modem is ready.
    void OpenSettingTab()
    {
        m_form->ShowCallServicesTab();
        m_form->BCallMClick(m_form->BCallM);
        Click(dynamic_cast<TControl&>(*m_form->FindComponent("BCH")), {10, 10});
        m_form->PCCH->SetActivePage(m_form->TSSet);
    }

    // Handles the window's messages, with a main timer tick each turn, until `done` holds; false
    // after a minute. The worker answers on its own thread, so this waits on it, not on the clock.
    [[nodiscard]] bool TickUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            Application->ProcessMessages();
            m_form->TMainTimer(m_form->TMain);
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Moves the clock past every wait of the page, a second at a time, handling the window's
    // messages after each step.
    void OutwaitThePage(FakeClock& clock)
    {
        for (unsigned waited = 0; waited <= ServiceAnswerTimeout; waited += 1000) {
            clock.Advance(1000);
            Application->ProcessMessages();
        }
    }

    void ExpectWaitEnded(const std::string& what)
    {
        EXPECT_FALSE(m_form->Pwait->Visible()) << what;
        EXPECT_TRUE(m_form->PCH->Enabled()) << what;
        EXPECT_FALSE(dynamic_cast<TTimer&>(*m_form->FindComponent("TServiceWait")).Enabled()) << what;
    }

    std::vector<std::string> m_told;
};

TEST_F(CallServicesPageTest, ARequestThatEndsWithoutAnAnswerIsToldOnceHoweverItEnds)
{
    struct Case {
        const char* what;
        bool workerRuns;
        // Ends the request; the clock is the test's.
        std::function<void(FakeClock&)> end;
    };
    const std::vector<Case> table = {
        {"the page's wait runs out", false, [&](FakeClock& clock) { OutwaitThePage(clock); }},
        {"the worker gives the silent modem up", true,
         [&](FakeClock& clock) {
             clock.AwaitTimedWaiters(1);
             clock.Advance(AnswerTimeout(TModemCommand::Dial));
             ASSERT_TRUE(TickUntil([&] { return m_form->StatusText(0) == NotResponding; }));
         }},
        {"the modem goes away", true, [&](FakeClock&) { m_form->TAutoTimer(m_form->TAuto); }},
    };
    FakeClock clock(GetTickCount64());
    for (const Case& test : table) {
        m_told.clear();
        Request(test.workerRuns);
        test.end(clock);
        EXPECT_EQ(m_told, std::vector<std::string>{NotAnswered}) << test.what;
        ExpectWaitEnded(test.what);

        OutwaitThePage(clock);
        EXPECT_EQ(m_told.size(), 1u) << test.what << ": told once";
    }
}

// The wait panel is the panel library's own, raised in the skin's face colour, and lies over the
// forwarding target's group: every control of the tab lies wholly under it, around it or clear of it.
TEST_F(CallServicesPageTest, TheWaitPanelShowsRaisedOverTheForwardingGroup)
{
    OpenSettingTab();
    Request(false);
    Application->ProcessMessages();
    SaveScreenshot("service-wait");
    TKvPanel& wait = *m_form->Pwait;
    const auto brightness = [](std::uint32_t rgb) { return (rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
    const std::uint32_t face = Shown(wait, {4, wait.Height() / 2});
    EXPECT_EQ(face, Shown(*m_form->TSSet, {2, m_form->TSSet->Height() - 2})) << "the tab's face";
    for (const POINT lit : {POINT{0, 0}, POINT{wait.Width() / 2, 0}, POINT{0, wait.Height() / 2}})
        EXPECT_GT(brightness(Shown(wait, lit)), brightness(face)) << lit.x << "," << lit.y;
    for (const POINT shaded : {POINT{wait.Width() - 1, wait.Height() - 1}, POINT{wait.Width() / 2, wait.Height() - 1},
                               POINT{wait.Width() - 1, wait.Height() / 2}})
        EXPECT_LT(brightness(Shown(wait, shaded)), brightness(face)) << shaded.x << "," << shaded.y;

    const auto onScreen = [](TControl& control) {
        const TPoint topLeft = control.ClientToScreen(TPoint{0, 0});
        return RECT{topLeft.x, topLeft.y, topLeft.x + control.Width(), topLeft.y + control.Height()};
    };
    const RECT waitArea = onScreen(wait);
    const RECT group = onScreen(dynamic_cast<TControl&>(*m_form->FindComponent("GBFwd")));
    EXPECT_EQ((waitArea.left + waitArea.right) / 2, (group.left + group.right) / 2);
    EXPECT_EQ((waitArea.top + waitArea.bottom) / 2, (group.top + group.bottom) / 2);
    std::function<void(TWinControl&)> expectWholeOrClear = [&](TWinControl& parent) {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl& control = *parent.Controls(i);
            if (!control.Visible())
                continue;
            const RECT area = onScreen(control);
            RECT common{};
            RECT joined{};
            (void)UnionRect(&joined, &area, &waitArea);
            if (IntersectRect(&common, &area, &waitArea)) {
                EXPECT_TRUE(EqualRect(&joined, &waitArea) || EqualRect(&joined, &area))
                    << control.Name() << " half under the wait";
            }
            if (auto* inner = dynamic_cast<TWinControl*>(&control))
                expectWholeOrClear(*inner);
        }
    };
    expectWholeOrClear(*m_form->TSSet);
}

TEST_F(CallServicesPageTest, AnAnsweredRequestEndsTheWaitWithoutANotice)
{
    FakeClock clock(GetTickCount64());
    Request(true);
    clock.AwaitTimedWaiters(1);
    m_form->Session().ComReceiveData(nullptr, "\r\nOK\r\n", 6);
    ASSERT_TRUE(TickUntil([&] { return !m_form->Pwait->Visible(); }));
    ExpectWaitEnded("answered");

    OutwaitThePage(clock);
    EXPECT_EQ(m_told, std::vector<std::string>{});
}

// The forwarding number is typed into the control library's edit, which keeps digits only and is
// read as typed; the wait panel is the panel library's, with its label.
TEST_F(CallServicesPageTest, TheForwardingNumberIsTypedIntoTheControlLibrarysEdit)
{
    TKvEdit& number = *m_form->ETonum;
    EXPECT_EQ(std::string(number.ClassName()), "TKvEdit");
    EXPECT_EQ(std::string(m_form->Pwait->ClassName()), "TKvPanel");
    ASSERT_EQ(m_form->Pwait->ControlCount(), 1);
    auto* label = dynamic_cast<TKvLabel*>(m_form->Pwait->Controls(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Please wait...");

    OpenSettingTab();
    EXPECT_FALSE(number.Visible());
    Click(dynamic_cast<TControl&>(*m_form->FindComponent("RCFallon")), {6, 6});
    ASSERT_TRUE(number.Visible());
    Click(number, {10, 8});
    Screen().InjectText(TopLevelId(m_form->Handle()), "555-01x00");
    Application->ProcessMessages();
    EXPECT_EQ(number.Text(), "5550100");
    SaveScreenshot("call-forwarding");

    m_form->CreateWorker();
    m_form->SetModemState(TModemState::Initialised);
    dynamic_cast<TBitBtn&>(*m_form->FindComponent("BCFSet")).Click();
    EXPECT_TRUE(m_form->Pwait->Visible()) << "the request is made with the number";
    EXPECT_EQ(m_told, std::vector<std::string>{});
}

// The engineering panel answers Return with its OK, as a dialog's default button: the typed MIN
// goes to the modem.
TEST_F(CallServicesPageTest, ReturnInTheEngineeringPanelSendsTheTypedMin)
{
    OpenSettingTab();
    m_form->CreateWorker();
    m_form->SetModemState(TModemState::Initialised);
    const WindowId window = TopLevelId(m_form->Handle());
    Screen().InjectKeyChord(window, 'E', ModControl | ModShift);
    Application->ProcessMessages();
    ASSERT_TRUE(m_form->PEngineer->Visible());
    Screen().InjectText(window, "12345");
    Screen().InjectKeyPress(window, VK_RETURN, "\r");
    Application->ProcessMessages();
    SaveScreenshot("engineering-return");
    EXPECT_EQ(m_form->Session().CommandQueue().Head().Cmd, "AT+WMIN=12345\r\n");
    EXPECT_EQ(m_told, std::vector<std::string>{});
}

} // namespace
