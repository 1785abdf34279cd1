// What the call services' page tells with a box: a request the modem cannot take, a forwarding set
// with no number, a request the modem never answered. Each box opened by the mouse and by the
// keyboard (a test each), answered every way; the modem's transcript shows what was asked of it.

#include "MessageBoxesOnXFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TClientPoint CallPageButton{4 + 82 * 2 + 40, 24};
constexpr TClientPoint CallHistoryButton{12 + 50, 48 + 256 + 16};
constexpr TClientPoint SettingTab{174, 60};
// On the Setting page.
constexpr TClientPoint CallWaitingSetButton{361, 106};
constexpr TClientPoint ForwardingOnButton{2 + 8 + 130 + 12 + 10, 72 + 62 + 14 + 24 + 8};
constexpr TClientPoint ForwardingNumberField{2 + 8 + 130 + 12 + 100, 72 + 62 + 14 + 52 + 10};
constexpr TClientPoint ForwardingSetButton{2 + 8 + 130 + 150 + 35, 72 + 62 + 14 + 130 + 14};

// How many times the program sent a command.
std::size_t CommandsSent(const Transcript& transcript, const std::string& command)
{
    std::size_t count = 0;
    for (const std::string& line : transcript.Lines())
        count += line.find("<- " + command) != std::string::npos ? 1 : 0;
    return count;
}

class CallServiceBoxesOnXTest : public MessageBoxesOnXTest {
protected:
    void ShowSettingPage()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        AwaitScreenAfter([&] { Click(CallPageButton); });
        AwaitChangeAt(SettingTab, [&] { Click(CallHistoryButton); });
        AwaitChangeAt(CallWaitingSetButton, [&] { Click(SettingTab); });
    }

    [[nodiscard]] TBoxUnderTest Warning(TClientPoint opener, TFocusAfter focusAfter) const
    {
        return {.title = "USB MODEM",
                .buttons = 1,
                .open = PressButton(opener),
                .focusAfter = focusAfter,
                .focusOpener = [this, opener] { FocusWithoutPressing(opener); }};
    }

    // With the modem gone, a call service is refused at once.
    void ExerciseRefusal(TOpen open)
    {
        ShowSettingPage();
        m_modemPolled = false;
        AwaitScreenAfter([&] { m_modem->Unplug(); });
        SaveScreen("modem-unplugged");
        ExerciseBox(Warning(CallWaitingSetButton, TFocusAfter::Opener), open);
    }

    // Forwarding switched on needs a number: none is asked of the modem without one. The page puts
    // the focus in the number's field.
    void ExerciseMissingNumber(TOpen open)
    {
        ShowSettingPage();
        AwaitChangeAt(ForwardingNumberField, [&] { Click(ForwardingOnButton); });
        ExerciseBox(Warning(ForwardingSetButton, TFocusAfter::Elsewhere), open);
        EXPECT_EQ(CommandsSent(m_modem->GetTranscript(), "AT+CDV"), 0U);
    }

    // A modem that answers the feature code with neither OK nor an error leaves the request
    // unanswered; the page gives it up after its time-out (35 s, the program's own clock), so this
    // box is answered once each way rather than twenty times.
    void ExerciseUnanswered(TOpen open)
    {
        m_modem->OverrideReply("AT+CDV", "\r\nBUSY\r\n");
        ShowSettingPage();
        ExerciseBox(Warning(CallWaitingSetButton, TFocusAfter::Elsewhere), open, 1);
        EXPECT_EQ(CommandsSent(m_modem->GetTranscript(), "AT+CDV"), 2U);
    }
};

TEST_P(CallServiceBoxesOnXTest, RefusalWithoutAModemOpenedByMouse)
{
    ExerciseRefusal(TOpen::Mouse);
}

TEST_P(CallServiceBoxesOnXTest, RefusalWithoutAModemOpenedByKeyboard)
{
    ExerciseRefusal(TOpen::Keyboard);
}

TEST_P(CallServiceBoxesOnXTest, ForwardingWithoutANumberOpenedByMouse)
{
    ExerciseMissingNumber(TOpen::Mouse);
}

TEST_P(CallServiceBoxesOnXTest, ForwardingWithoutANumberOpenedByKeyboard)
{
    ExerciseMissingNumber(TOpen::Keyboard);
}

TEST_P(CallServiceBoxesOnXTest, UnansweredRequestOpenedByMouse)
{
    ExerciseUnanswered(TOpen::Mouse);
}

TEST_P(CallServiceBoxesOnXTest, UnansweredRequestOpenedByKeyboard)
{
    ExerciseUnanswered(TOpen::Keyboard);
}

INSTANTIATE_ON_EVERY_DESKTOP(CallServiceBoxesOnXTest);

} // namespace
