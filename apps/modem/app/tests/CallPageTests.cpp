// The call page's pad as the keyboard works it.

#include "MainWindowFixture.h"

#include "apps/modem/app/ModemSession.h"
#include "apps/modem/core/Buffer.h"

#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"

#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

class CallPageTest : public MainWindowFixture {
protected:
    void Focus(const std::string& name)
    {
        auto& control = dynamic_cast<TWinControl&>(*m_form->FindComponent(name));
        control.SetFocus();
        Application->ProcessMessages();
        ASSERT_EQ(GetFocus(), control.Handle()) << name;
    }

    void Type(const std::string& text)
    {
        Screen().InjectText(TopLevelId(m_form->Handle()), text);
        Application->ProcessMessages();
    }
};

// The pad's keys typed on the keyboard go into the number whether the focus is on a key of the
// pad or on the display; other characters do not.
TEST_F(CallPageTest, PadKeysTypedWithTheFocusOnThePadOrTheDisplayGoIntoTheNumber)
{
    m_form->BCallMClick(m_form->BCallM);
    std::string number;
    for (const char* focused : {"BD5", "BD12", "EDNum"}) {
        Focus(focused);
        Type("12*#a");
        number += "12*#";
        EXPECT_EQ(m_form->EDNum->Text(), number) << "focus on " << focused;
    }
}

// Backspace typed on the keyboard takes the last character off as the BackSpace button does,
// wherever on the pad the focus is; while a call is shown (the button disabled) it does nothing.
TEST_F(CallPageTest, BackspaceTypedTakesTheLastCharacterOffUnlessACallIsShown)
{
    m_form->BCallMClick(m_form->BCallM);
    for (const char* focused : {"BD5", "EDNum"}) {
        Focus(focused);
        Type("123");
        Screen().InjectKeyPress(TopLevelId(m_form->Handle()), VK_BACK, "\b");
        Application->ProcessMessages();
        EXPECT_EQ(m_form->EDNum->Text(), "12") << "focus on " << focused;
        m_form->EDNum->Clear();
    }
    Type("555");
    m_form->BClear->SetEnabled(false);
    Screen().InjectKeyPress(TopLevelId(m_form->Handle()), VK_BACK, "\b");
    Application->ProcessMessages();
    EXPECT_EQ(m_form->EDNum->Text(), "555") << "during a call";
}

// The volume panel, open, takes the place of the smart-dial list and of its caption: no caption of
// another list hangs over it.
TEST_F(CallPageTest, TheOpenVolumePanelCoversTheSmartDialListAndItsCaption)
{
    m_form->BCallMClick(m_form->BCallM);
    m_form->BCV->Click();
    Application->ProcessMessages();
    ASSERT_TRUE(m_form->PVol->Visible());
    SaveScreenshot("volume-open");
    // The three lie side by side on the call page.
    const auto bounds = [](TControl& control) {
        return RECT{control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
    };
    const RECT panel = bounds(*m_form->PVol);
    for (const char* covered : {"LNameTitle", "LBName"}) {
        auto& control = dynamic_cast<TControl&>(*m_form->FindComponent(covered));
        ASSERT_EQ(control.Parent(), m_form->PVol->Parent()) << covered;
        const RECT area = bounds(control);
        RECT joined{};
        (void)UnionRect(&joined, &area, &panel);
        EXPECT_TRUE(EqualRect(&joined, &panel)) << covered;
    }
}

// Straight from another page, where the focus was on the message, the call page takes typed digits.
TEST_F(CallPageTest, DigitsTypedRightAfterOpeningTheCallPageGoIntoTheNumber)
{
    Click(*m_form->BSMS, {10, 10});
    Focus("MM");
    Click(*m_form->BCallM, {10, 10});
    Type("5551");
    EXPECT_EQ(m_form->EDNum->Text(), "5551");
}

// The star key's caption is an asterisk a reader tells from a plus: its ink spans more than a few
// pixels each way.
TEST_F(CallPageTest, TheStarKeyShowsALegibleAsterisk)
{
    m_form->BCallMClick(m_form->BCallM);
    Application->ProcessMessages();
    SaveScreenshot("call-pad");
    auto& star = dynamic_cast<TControl&>(*m_form->FindComponent("BD11"));
    const auto dark = [](std::uint32_t rgb) { return (rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 450; };
    RECT ink{star.Width(), star.Height(), 0, 0};
    constexpr int Edge = 4;
    for (int y = Edge; y < star.Height() - Edge; ++y)
        for (int x = Edge; x < star.Width() - Edge; ++x)
            if (dark(Shown(star, {x, y})))
                ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                           std::max<LONG>(ink.bottom, y + 1)};
    EXPECT_GE(ink.right - ink.left, 7);
    EXPECT_GE(ink.bottom - ink.top, 7) << ink.right - ink.left;
}

// HangUp pressed in the moment between Call and the dialling gives the call up: the modem is told
// to hang up and is never asked to dial.
TEST_F(CallPageTest, HangUpPressedBeforeTheNumberIsDialledGivesTheCallUp)
{
    FakeClock clock(GetTickCount64());
    m_form->BCallMClick(m_form->BCallM);
    m_form->EDNum->SetText("5551234");
    for (TButton* button : {m_form->BCall, m_form->BHang})
        button->SetEnabled(true);
    // Handled while Call waits before dialling.
    ASSERT_TRUE(PostMessageA(m_form->BHang->Handle(), BM_CLICK, 0, 0));
    std::thread mover([&clock] {
        clock.AwaitTimedWaiters(1);
        clock.Advance(1000);
    });
    m_form->BCall->Click();
    mover.join();

    TBuffer& queue = m_form->Session().CommandQueue();
    std::vector<std::string> sent;
    for (; !queue.IsEmpty(); (void)queue.Remove(0))
        sent.push_back(queue.Head().Cmd);
    EXPECT_EQ(sent, std::vector<std::string>{"AT$QCCHV\r"});
}

} // namespace
