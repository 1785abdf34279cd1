/*
 * Tests a tooltip window owned by the ControlTestHost window, with time driven by a FakeClock so
 * that delays can be stepped exactly. SetUp makes the clock first, registers the tooltip class
 * twice and requires both calls to succeed, then creates the tip and clears the notes; TearDown
 * destroys the tip before the host and only then drops the clock. Tool fills a TOOLINFOA tied to
 * the host; MoveTo injects a pointer move at host client coordinates and Wait advances the clock,
 * and each pumps afterwards. The tests cover hover delays and pops, deactivation, callback text,
 * deletion and tracking tips.
 */
#include "platform/winapi/controls/Tooltips.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/kernel/Clock.h"
#include "tests/support/controls/ControlTestHost.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class TooltipsTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        m_clock = std::make_unique<FakeClock>();
        ASSERT_TRUE(RegisterTooltipsClass());
        ASSERT_TRUE(RegisterTooltipsClass());
        m_tip =
            CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, m_host, nullptr, nullptr, nullptr);
        ASSERT_NE(m_tip, nullptr);
        Pump();
        ForgetNotes();
    }
    void TearDown() override
    {
        (void)DestroyWindow(m_tip);
        ControlTestHost::TearDown();
        m_clock.reset();
    }
    TOOLINFOA Tool(UINT flags, UINT_PTR id, RECT rect, LPSTR text) const
    {
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        info.uFlags = flags;
        // A tool is identified by the host window plus uId, and rect is given in the host's client
        // coordinates.
        info.hwnd = m_host;
        info.uId = id;
        info.rect = rect;
        info.lpszText = text;
        return info;
    }
    void MoveTo(POINT client)
    {
        // Input is injected per top-level window, so the client point is first mapped into the
        // top-level window's coordinates.
        m_display->InjectMouseMove(TopLevelId(m_host), InTopLevel(m_host, client));
        Pump();
    }
    void Wait(std::uint64_t ms)
    {
        m_clock->Advance(ms);
        Pump();
    }
    [[nodiscard]] bool TipShown() const { return IsWindowVisible(m_tip) != FALSE; }
    [[nodiscard]] RECT TipRect() const
    {
        RECT rect{};
        (void)GetWindowRect(m_tip, &rect);
        return rect;
    }

    std::unique_ptr<FakeClock> m_clock;
    HWND m_tip = nullptr;
};

TEST_F(TooltipsTest, HoveringOverAToolShowsItsTipAfterTheDelayWithoutActivating)
{
    char text[] = "Signal strength";
    // TTF_SUBCLASS lets the tip watch the host's mouse messages itself instead of having them
    // relayed.
    TOOLINFOA info = Tool(TTF_SUBCLASS, 7, RECT{10, 10, 110, 60}, text);
    ASSERT_TRUE(SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The tooltip window is a popup even though no popup style was passed.
    EXPECT_NE(GetWindowLongA(m_tip, GWL_STYLE) & WS_POPUP, 0);

    MoveTo(POINT{200, 200}); // outside the tool
    // Waiting a full delay with the pointer outside the tool shows nothing.
    Wait(GetDoubleClickTime());
    EXPECT_FALSE(TipShown());
    MoveTo(POINT{20, 20});
    // The initial delay equals the double-click time: one millisecond short of it nothing shows,
    // and the last millisecond shows the tip.
    Wait(GetDoubleClickTime() - 1);
    EXPECT_FALSE(TipShown());
    Wait(1);
    ASSERT_TRUE(TipShown());
    // Only TTN_SHOW has been sent, and showing the tip leaves the host active.
    EXPECT_EQ(NotifyCodes(), std::vector<UINT>{TTN_SHOW});
    EXPECT_EQ(GetActiveWindow(), m_host);
    POINT pointer{20, 20};
    (void)ClientToScreen(m_host, &pointer);
    // The tip is placed below the pointer.
    EXPECT_GT(TipRect().top, pointer.y);
    // Info colours inside a one-pixel frame.
    const auto id = reinterpret_cast<WindowId>(m_tip);
    const RECT tip = TipRect();
    const std::uint32_t infoBk = GetSysColor(COLOR_INFOBK);
    // GetSysColor gives 0x00BBGGRR, and the test reads display pixels as 0x00RRGGBB, so the red
    // and blue bytes are swapped.
    const std::uint32_t infoRgb = ((infoBk & 0xFF) << 16) | (infoBk & 0xFF00) | ((infoBk >> 16) & 0xFF);
    // One pixel in from the right and from the top is inside the frame and must show the info
    // background.
    EXPECT_EQ(m_display->WindowPixel(id, tip.right - tip.left - 2, 1).value_or(0) & 0xFFFFFF, infoRgb);
    // Column 0 is the frame; a missing pixel defaults to infoRgb so that the check fails instead
    // of passing.
    EXPECT_NE(m_display->WindowPixel(id, 0, 1).value_or(infoRgb) & 0xFFFFFF, infoRgb);

    // It goes when the pointer leaves the tool, with TTN_POP.
    MoveTo(POINT{200, 200});
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(NotifyCodes().back(), TTN_POP);

    // And after the auto-pop delay.
    MoveTo(POINT{30, 30});
    Wait(GetDoubleClickTime());
    ASSERT_TRUE(TipShown());
    // Ten more double-click times with the pointer still let the auto-pop delay hide the tip.
    Wait(GetDoubleClickTime() * 10);
    EXPECT_FALSE(TipShown());
}

TEST_F(TooltipsTest, DeactivatedOrDeletedToolsShowNothingAndCallbackTextIsAskedFor)
{
    // LPSTR_TEXTCALLBACKA makes the tip ask the parent for its text with TTN_GETDISPINFOA.
    TOOLINFOA info = Tool(TTF_SUBCLASS, 3, RECT{10, 10, 110, 60}, LPSTR_TEXTCALLBACKA);
    ASSERT_TRUE(SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    (void)SendMessageA(m_tip, TTM_ACTIVATE, FALSE, 0);
    MoveTo(POINT{20, 20});
    Wait(GetDoubleClickTime());
    // While deactivated, the tip stays hidden even after the delay.
    EXPECT_FALSE(TipShown());

    (void)SendMessageA(m_tip, TTM_ACTIVATE, TRUE, 0);
    AnswerNotify([](NMHDR* header) -> LRESULT {
        if (header->code == TTN_GETDISPINFOA)
            (void)snprintf(reinterpret_cast<NMTTDISPINFOA*>(header)->szText, 80, "%s", "Roaming");
        return 0;
    });
    // After reactivation the pointer leaves and re-enters the tool, which starts a new hover.
    MoveTo(POINT{25, 20});
    MoveTo(POINT{200, 200});
    MoveTo(POINT{20, 25});
    Wait(GetDoubleClickTime());
    ASSERT_TRUE(TipShown());
    // The text is requested once, before TTN_SHOW.
    EXPECT_EQ(NotifyCodes(), (std::vector<UINT>{TTN_GETDISPINFOA, TTN_SHOW}));

    (void)SendMessageA(m_tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    // Deleting the tool under the pointer hides the tip at once and leaves no tools.
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    MoveTo(POINT{200, 200});
    MoveTo(POINT{20, 20});
    Wait(GetDoubleClickTime());
    EXPECT_FALSE(TipShown());
}

TEST_F(TooltipsTest, ATrackingToolShowsWhereItIsToldAndWrapsAtTheMaximumWidth)
{
    char text[] = "Connected at 153.6 kbit/s since 10:42";
    // TTF_TRACK with TTF_ABSOLUTE puts the tip exactly at the tracking point, and it appears only
    // once TTM_TRACKACTIVATE turns it on.
    TOOLINFOA info = Tool(TTF_TRACK | TTF_ABSOLUTE, 1, RECT{}, text);
    ASSERT_TRUE(SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    (void)SendMessageA(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 150));
    (void)SendMessageA(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    Pump();
    ASSERT_TRUE(TipShown());
    // TTM_TRACKPOSITION packs screen x 200 and y 150, and the tip's top-left corner lands on them.
    EXPECT_EQ(TipRect().left, 200);
    EXPECT_EQ(TipRect().top, 150);
    const RECT oneLine = TipRect();

    (void)SendMessageA(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(210, 160));
    // Moving the tracking point while the tip is shown moves the tip at once.
    EXPECT_EQ(TipRect().left, 210);
    // TTM_SETMAXTIPWIDTH returns the old maximum, -1 meaning no limit; at 80 the long text wraps
    // into a narrower, taller tip.
    EXPECT_EQ(SendMessageA(m_tip, TTM_SETMAXTIPWIDTH, 0, 80), -1);
    EXPECT_LT(TipRect().right - TipRect().left, oneLine.right - oneLine.left);
    EXPECT_GT(TipRect().bottom - TipRect().top, oneLine.bottom - oneLine.top);

    char shorter[] = "Idle";
    info.lpszText = shorter;
    (void)SendMessageA(m_tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    // Changing the text to the shorter string resizes the shown tip.
    EXPECT_LT(TipRect().right - TipRect().left, 60);

    (void)SendMessageA(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(TipShown());
    // Turning tracking off hides the tip with TTN_POP after the earlier TTN_SHOW.
    EXPECT_EQ(NotifyCodes(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
    (void)SendMessageA(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(TipShown());
    (void)SendMessageA(m_tip, TTM_POP, 0, 0);
    // TTM_POP hides a tracking tip as well.
    EXPECT_FALSE(TipShown());
}

} // namespace
