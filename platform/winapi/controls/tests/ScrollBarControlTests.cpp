/*
 * Drives a horizontal scroll bar control through a headless fixture and checks what its parent
 * hears as WM_HSCROLL notices. SetUp builds the bar, gives it range 0..99 with a page of 10 and
 * pumps messages, so each test starts at position 0. Scrolls gathers the recorded notices into
 * code and value pairs and checks that each came from this bar. The tests click, drag, hold, press
 * keys or call the scroll APIs, then compare those pairs or the state the bar reports.
 */
#include "ButtonFixture.h"

#include "platform/winapi/user/ScrollBarControl.h"

namespace {

using Codes = std::vector<std::pair<WORD, WORD>>;

// A horizontal bar 200 x 17: arrows of 16, a track of 168, range 0..99 with a page of 10 gives a
// thumb of 16 pixels, at x 16..32 for position 0.
class ScrollBarControlTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // The rectangle 10,10 to 210,27 gives the 200 x 17 bar that the geometry comment above
        // relies on.
        m_bar = Control(WC_SCROLLBARA, "", SBS_HORZ | WS_TABSTOP, {10, 10, 210, 27});
        // Fields in order are size, mask, min 0, max 99, page 10, position 0 and track position 0;
        // with a page of 10 the highest reachable position is 99 - 10 + 1 = 90.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        (void)SetScrollInfo(m_bar, SB_CTL, &info, TRUE);
        // Pumping lets the messages from creation and from the info update be handled before a
        // test acts.
        Pump();
    }

    // The codes and positions the parent heard, all from the bar with its handle.
    [[nodiscard]] Codes Scrolls() const
    {
        Codes codes;
        // Only WM_HSCROLL notices are collected; any other notice the parent saw is ignored here.
        for (const ParentNotice& notice : Notices(WM_HSCROLL)) {
            // A notice from another control fails the test, but its code is still kept, so the
            // later comparison shows it too.
            EXPECT_EQ(notice.control, m_bar);
            codes.emplace_back(notice.code, notice.value);
        }
        return codes;
    }

    HWND m_bar = nullptr;
};

TEST_F(ScrollBarControlTest, ArrowsAndPageAreasSendTheirCodesToTheParent)
{
    // 195 lies in the right arrow (184..200), 100 lies in the track to the right of the thumb at
    // 16..32, and 5 lies in the left arrow; each click ends with SB_ENDSCROLL.
    Click(m_bar, POINT{195, 8});
    Click(m_bar, POINT{100, 8});
    Click(m_bar, POINT{5, 8});
    EXPECT_EQ(Scrolls(), (Codes{{SB_LINERIGHT, 0},
                                {SB_ENDSCROLL, 0},
                                {SB_PAGERIGHT, 0},
                                {SB_ENDSCROLL, 0},
                                {SB_LINELEFT, 0},
                                {SB_ENDSCROLL, 0}}));
    // After the clicks the WS_TABSTOP bar has the focus and no window holds mouse capture.
    EXPECT_EQ(GetFocus(), m_bar);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarControlTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    // 24 is inside the thumb at 16..32, so this press starts a drag; the last argument is true for
    // press and false for release.
    Press(m_bar, POINT{24, 8}, true);
    // A move of 38 pixels out of the 152 free ones is 22.5 of the 90 positions, reported as 23.
    MoveTo(m_bar, POINT{62, 8}, true);
    MoveTo(m_bar, POINT{100, 8}, true);
    Press(m_bar, POINT{100, 8}, false);
    Pump();
    // 76 of the 152 free pixels is half of the 90 positions.
    EXPECT_EQ(Scrolls(), (Codes{{SB_THUMBTRACK, 23}, {SB_THUMBTRACK, 45}, {SB_THUMBPOSITION, 45}, {SB_ENDSCROLL, 0}}));
    // The position is the parent's to set.
    EXPECT_EQ(GetScrollPos(m_bar, SB_CTL), 0);
}

TEST_F(ScrollBarControlTest, HoldingAnArrowRepeats)
{
    // The timer callback is a captureless lambda, so it reaches the display and the bar through
    // these statics, which are reset on each run.
    static HeadlessDisplay* display = nullptr;
    static HWND bar = nullptr;
    display = m_display;
    bar = m_bar;
    // Pressing the right arrow without releasing it starts the repeat that the timer below ends.
    Press(m_bar, POINT{195, 8}, true);
    // The release comes from a timer that fires inside the bar's tracking loop.
    (void)SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR id, DWORD) {
        (void)KillTimer(nullptr, id);
        // The bar-relative point is mapped into the top-level window's client coordinates because
        // input is injected per top-level window.
        POINT at{195, 8};
        (void)MapWindowPoints(bar, GetAncestor(bar, GA_ROOT), &at, 1);
        display->InjectMouseButton(reinterpret_cast<WindowId>(GetAncestor(bar, GA_ROOT)), at, MouseButton::Left, false);
    });
    // The bar's tracking loop runs inside this pump, and the timer's release after 1500 ms ends
    // it.
    Pump();
    const Codes codes = Scrolls();
    // At least the first line code, one repeat and SB_ENDSCROLL must be present.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), (std::pair<WORD, WORD>{SB_ENDSCROLL, 0}));
    // Each code before the final SB_ENDSCROLL must be SB_LINERIGHT.
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(codes[i].first, SB_LINERIGHT);
}

TEST_F(ScrollBarControlTest, KeysScrollWhenFocused)
{
    (void)SetFocus(m_bar);
    const std::pair<unsigned, WORD> cases[] = {
        {VK_RIGHT, SB_LINERIGHT}, {VK_DOWN, SB_LINEDOWN}, {VK_LEFT, SB_LINELEFT}, {VK_UP, SB_LINEUP},
        {VK_NEXT, SB_PAGEDOWN},   {VK_PRIOR, SB_PAGEUP},  {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
    };
    for (const auto& [key, code] : cases) {
        // Clearing the record between keys limits each comparison to that key's press and release.
        Record().notices.clear();
        Key(key, true);
        Key(key, false);
        // Each key gives its own code with a value of 0, then SB_ENDSCROLL.
        EXPECT_EQ(Scrolls(), (Codes{{code, 0}, {SB_ENDSCROLL, 0}})) << "key " << key;
    }
    // DLGC_WANTARROWS alone tells a dialog that the bar takes the arrow keys.
    EXPECT_EQ(SendMessageA(m_bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarControlTest, TheScrollCallsReachTheControl)
{
    // 200 is clamped to 90, and the previous position 0 is returned.
    EXPECT_EQ(SetScrollPos(m_bar, SB_CTL, 200, TRUE), 0);
    EXPECT_EQ(GetScrollPos(m_bar, SB_CTL), 90);
    // SBM_SETPOS returns the previous position, 90, and moves the thumb to 30.
    EXPECT_EQ(SendMessageA(m_bar, SBM_SETPOS, 30, TRUE), 90);
    int low = -1;
    int high = -1;
    ASSERT_TRUE(GetScrollRange(m_bar, SB_CTL, &low, &high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 99);

    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // OBJID_CLIENT asks about the control itself rather than a window's own scroll bar.
    ASSERT_TRUE(GetScrollBarInfo(m_bar, OBJID_CLIENT, &info));
    RECT screen{};
    (void)GetWindowRect(m_bar, &screen);
    EXPECT_EQ(info.rcScrollBar.left, screen.left);
    EXPECT_EQ(info.rcScrollBar.right, screen.right);
    EXPECT_EQ(info.dxyLineButton, 16);
    // Position 30 of 90 puts the thumb a third of the way along the 152 free pixels.
    EXPECT_EQ(info.xyThumbTop, 16 + 152 * 30 / 90);
    EXPECT_EQ(info.xyThumbBottom - info.xyThumbTop, 16);

    // ESB_DISABLE_RTDN disables only the right arrow, so the click at 195 below sends nothing.
    EXPECT_TRUE(EnableScrollBar(m_bar, SB_CTL, ESB_DISABLE_RTDN));
    Click(m_bar, POINT{195, 8});
    EXPECT_TRUE(Scrolls().empty());
    ASSERT_TRUE(GetScrollBarInfo(m_bar, OBJID_CLIENT, &info));
    // Index 5 of rgstate is the bottom or right arrow in SCROLLBARINFO's order.
    EXPECT_EQ(info.rgstate[5], STATE_SYSTEM_UNAVAILABLE);
}

} // namespace
