/*
 * Tests the up-down control in a headless test host. Each case binds an up-down to a plain buddy
 * window and drives it with clicks, presses, keys and a fake clock. It then checks the position,
 * the buddy's text, and the scroll and notify messages the parent recorded. MakeUpDown sets the
 * buddy, range and position, then pumps and forgets the notes, so each test sees only what its own
 * actions cause.
 */
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/kernel/Clock.h"
#include "tests/support/controls/ControlTestHost.h"

#include <string>

namespace {

class UpDownTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        RegisterUpDownClass();
        // The buddy's window procedure is DefWindowProcA, so it only holds text. The registration
        // result is ignored, so a repeat registration in a later SetUp does not stop the fixture.
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "UpDownTestBuddy";
        (void)RegisterClassA(&wc);
        m_buddy = Control("UpDownTestBuddy", 0, {10, 10, 110, 31}, "", 1);
    }

    HWND MakeUpDown(DWORD style, int lower, int upper, int pos)
    {
        const HWND upDown = Control(UPDOWN_CLASSA, style, {120, 10, 136, 31}, "", 2);
        (void)SendMessageA(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_buddy), 0);
        (void)SendMessageA(upDown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
        (void)SendMessageA(upDown, UDM_SETPOS32, 0, pos);
        Pump();
        // Drops the notes caused by setting the buddy, range and position.
        ForgetNotes();
        return upDown;
    }

    [[nodiscard]] std::string BuddyText() const
    {
        char text[64] = {};
        (void)GetWindowTextA(m_buddy, text, sizeof text);
        return text;
    }
    [[nodiscard]] static int Pos(HWND upDown) { return static_cast<int>(SendMessageA(upDown, UDM_GETPOS32, 0, 0)); }
    // Client points of the 16 by 21 control: row 3 lies in the upper half, row 17 in the lower.
    [[nodiscard]] static POINT UpHalf() { return {8, 3}; }
    [[nodiscard]] static POINT DownHalf() { return {8, 17}; }

    HWND m_buddy = nullptr;
};

TEST_F(UpDownTest, HoldingAnArrowRepeatsOnTheClockAndAcceleratesWhileTheBuddyFollows)
{
    FakeClock clock;
    const HWND upDown = MakeUpDown(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 2000, 998);
    RECT own{};
    RECT buddy{};
    (void)GetWindowRect(upDown, &own);
    (void)GetWindowRect(m_buddy, &buddy);
    // UDS_ALIGNRIGHT moves the arrows onto the buddy's right edge. Together the pair keeps the
    // buddy's original 100-pixel width, so the buddy shrinks by the arrows' width.
    EXPECT_EQ(own.left, buddy.right);
    EXPECT_EQ(own.right - buddy.left, 100);
    EXPECT_EQ(own.bottom - own.top, 21);
    EXPECT_EQ(BuddyText(), "998");

    Press(upDown, UpHalf(), true);
    EXPECT_EQ(BuddyText(), "999");
    clock.Advance(500);
    Pump();
    // The first repeat comes 500 ms into the hold. Without UDS_NOTHOUSANDS, the buddy shows a
    // thousands separator.
    EXPECT_EQ(BuddyText(), "1,000");
    for (int tick = 0; tick < 15; ++tick) {
        clock.Advance(100);
        Pump();
    }
    // Fourteen more single steps, then the first of five once the arrow was held two seconds.
    EXPECT_EQ(Pos(upDown), 1019);
    Press(upDown, UpHalf(), false);
    const auto scrolls = Notes(WM_VSCROLL);
    // There are 17 steps: the press, the first repeat, 14 single repeats and one step of five.
    // Each step sends one SB_THUMBPOSITION, and the release adds SB_ENDSCROLL.
    ASSERT_EQ(scrolls.size(), 18u);
    EXPECT_EQ(scrolls.front().code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls.front().pos, 999);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    EXPECT_EQ(Notes(WM_NOTIFY).size(), 17u);

    // The arrow keys in the buddy step too; text typed into the buddy is where the next step starts.
    (void)SetFocus(m_buddy);
    Key(VK_DOWN);
    // One step down from 1019.
    EXPECT_EQ(BuddyText(), "1,018");
    (void)SetWindowTextA(m_buddy, "40");
    Key(VK_UP);
    EXPECT_EQ(BuddyText(), "41");
    (void)SetWindowTextA(m_buddy, "forty");
    BOOL error = FALSE;
    // With unparsable buddy text, the last valid position comes back and the error flag is set.
    EXPECT_EQ(SendMessageA(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 41);
    EXPECT_TRUE(error);
}

TEST_F(UpDownTest, EndsWrapOrStopAndTheParentMayVetoAStep)
{
    const HWND wrapping = MakeUpDown(UDS_SETBUDDYINT | UDS_WRAP, 0, 3, 3);
    Click(wrapping, UpHalf());
    // With UDS_WRAP, up from the upper limit 3 goes to the lower limit 0, and down from 0 goes
    // back to 3.
    EXPECT_EQ(Pos(wrapping), 0);
    Click(wrapping, DownHalf());
    EXPECT_EQ(Pos(wrapping), 3);
    EXPECT_EQ(BuddyText(), "3");
    (void)DestroyWindow(wrapping);

    const HWND stopping = MakeUpDown(UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0, 5000, 5000);
    Click(stopping, UpHalf());
    EXPECT_EQ(Pos(stopping), 5000);
    // At the limit without wrap, no UDN_DELTAPOS is sent.
    EXPECT_TRUE(Notes(WM_NOTIFY).empty());
    EXPECT_EQ(Notes(WM_VSCROLL).size(), 1u); // only the end of the press

    int vetoedFrom = -1;
    AnswerNotify([&](NMHDR* header) -> LRESULT {
        if (header->code != UDN_DELTAPOS)
            return 0;
        vetoedFrom = reinterpret_cast<NMUPDOWN*>(header)->iPos;
        // A nonzero answer to UDN_DELTAPOS cancels the step.
        return 1;
    });
    ForgetNotes();
    Click(stopping, DownHalf());
    EXPECT_EQ(vetoedFrom, 5000);
    EXPECT_EQ(Pos(stopping), 5000);
    EXPECT_EQ(BuddyText(), "5000");
    ASSERT_EQ(Notes(WM_VSCROLL).size(), 1u);
    EXPECT_EQ(Notes(WM_VSCROLL)[0].code, SB_ENDSCROLL);
}

TEST_F(UpDownTest, TheDefaultRangeRunsDownwardsAndSixteenBitMessagesPackLimits)
{
    const HWND upDown = Control(UPDOWN_CLASSA, UDS_HORZ, {200, 10, 240, 30}, "", 3);
    // The low word holds the upper limit and the high word the lower, so the default range runs
    // from 100 down to 0.
    EXPECT_EQ(SendMessageA(upDown, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    (void)SendMessageA(upDown, UDM_SETPOS, 0, MAKELPARAM(50, 0));
    Click(upDown, {30, 10}); // right half of a horizontal control: "up", towards the upper limit 0
    EXPECT_EQ(LOWORD(SendMessageA(upDown, UDM_GETPOS, 0, 0)), 49);
    // One SB_THUMBPOSITION for the step, then SB_ENDSCROLL.
    ASSERT_EQ(Notes(WM_HSCROLL).size(), 2u);
    (void)SendMessageA(upDown, UDM_SETRANGE, 0, MAKELPARAM(10, static_cast<WORD>(-10)));
    int lower = 0;
    int upper = 0;
    (void)SendMessageA(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(upper, 10);
    // The old position 49 lies outside the new range, so it is clamped to the upper limit 10.
    EXPECT_EQ(Pos(upDown), 10);
}

} // namespace
