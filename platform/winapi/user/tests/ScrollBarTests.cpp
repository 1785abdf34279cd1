/*
 * Tests the vertical scroll bar of a frameless popup: how scroll info is clamped, when the bar
 * hides or is disabled, the geometry GetScrollBarInfo reports, the WM_VSCROLL codes that clicks
 * and thumb drags produce, and how the bar is painted. The fixture gives every test a range of 0
 * to 99 with a page of 10 at position 0, and a cleared message log. Track queues the mouse moves
 * and the release on the display before it sends WM_NCLBUTTONDOWN, so the tracking that the press
 * starts finds its input already waiting and can return. Scrolls then reads back the WM_VSCROLL
 * codes the window received.
 */
#include "PaintFixture.h"

namespace {

// The class background, which the painting test expects to see in the client area at x 50.
constexpr COLORREF RED = RGB(200, 0, 0);

class ScrollBarTest : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        // No frame: the vertical bar is x 84..100, y 0..200 of the window, arrows of 16.
        m_hwnd = Top(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200}, RED);
        // With a page of 10 the highest reachable position is 99 - 10 + 1 = 90, which is where the
        // tests below see positions clamp.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        (void)SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE);
        // Pending creation and paint messages are handled before the log is cleared, so they never
        // show up in a test's Scrolls.
        Pump();
        MessageLog::Instance().Clear();
    }

    // Presses at `down`, moves through `moves` and releases at the last point, all window coordinates.
    void Track(POINT down, std::vector<POINT> moves)
    {
        const WindowId id = Id(m_hwnd);
        for (const POINT& pt : moves)
            m_display->InjectMouseMove(id, pt, ModLeftButton);
        // With no moves the release lands on the press point, which makes a plain click.
        const POINT up = moves.empty() ? down : moves.back();
        m_display->InjectMouseButton(id, up, MouseButton::Left, false);
        (void)SendMessageA(m_hwnd, WM_NCLBUTTONDOWN, HTVSCROLL,
                           MAKELPARAM(static_cast<WORD>(down.x), static_cast<WORD>(down.y)));
    }

    // Each pair is the scroll code from the low word of wParam and the thumb position from the
    // high word; the tests expect the position to be 0 for all but the thumb codes.
    std::vector<std::pair<WORD, WORD>> Scrolls() const
    {
        std::vector<std::pair<WORD, WORD>> codes;
        for (const auto& entry : MessageLog::Instance().Entries())
            if (entry.hwnd == m_hwnd && entry.message == WM_VSCROLL)
                codes.emplace_back(LOWORD(entry.wParam), HIWORD(entry.wParam));
        return codes;
    }

    HWND m_hwnd = nullptr;
};

using Codes = std::vector<std::pair<WORD, WORD>>;

TEST_F(ScrollBarTest, InfoIsClampedAndTheBarHidesWhenThereIsNothingToScroll)
{
    // Position 95 lies past the highest reachable 90, so SetScrollInfo stores 90 and returns it.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 95, 0};
    EXPECT_EQ(SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE), 90);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(m_hwnd, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_EQ(info.nPos, 90);
    EXPECT_EQ(info.nTrackPos, 90);
    // SetScrollPos returns the previous position, 90, and clamps -5 up to the minimum 0.
    EXPECT_EQ(SetScrollPos(m_hwnd, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(m_hwnd, SB_VERT), 0);

    // A page of 20 covers the whole range 0 to 5, so there is nothing to scroll: the bar is
    // removed, its style bit cleared and the client area widens back to the full 100.
    SCROLLINFO small{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 5, 20, 0, 0};
    (void)SetScrollInfo(m_hwnd, SB_VERT, &small, TRUE);
    EXPECT_FALSE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    (void)GetClientRect(m_hwnd, &client);
    EXPECT_EQ(client.right, 100);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(m_hwnd, OBJID_VSCROLL, &bar));
    EXPECT_EQ(bar.rgstate[0], STATE_SYSTEM_INVISIBLE);

    // With SIF_DISABLENOSCROLL the same info keeps the bar and its style, but marks the whole bar
    // unavailable instead of invisible.
    small.fMask |= SIF_DISABLENOSCROLL;
    (void)SetScrollInfo(m_hwnd, SB_VERT, &small, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL);
    ASSERT_TRUE(GetScrollBarInfo(m_hwnd, OBJID_VSCROLL, &bar));
    EXPECT_EQ(bar.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(ScrollBarTest, ScrollBarInfoReportsTheGeometry)
{
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(m_hwnd, OBJID_VSCROLL, &bar));
    // The window sits at the screen origin, so the bar is at x 84 to 100 over the full height.
    EXPECT_TRUE(EqualRect(&bar.rcScrollBar, std::array{RECT{84, 0, 100, 200}}.data()));
    EXPECT_EQ(bar.dxyLineButton, 16);
    // The thumb starts below the 16-pixel up arrow and is 16 tall: the 168-pixel track times page
    // 10 over range 100 gives 16.8, cut to 16, which leaves a free track of 152.
    EXPECT_EQ(bar.xyThumbTop, 16);
    EXPECT_EQ(bar.xyThumbBottom, 32);
    EXPECT_EQ(bar.rgstate[0], 0u);
    (void)SetScrollPos(m_hwnd, SB_VERT, 90, TRUE);
    ASSERT_TRUE(GetScrollBarInfo(m_hwnd, OBJID_VSCROLL, &bar));
    // At position 90 the thumb top moves to 16 + 152 * 90 / 90 = 168, so its bottom is at 184.
    EXPECT_EQ(bar.xyThumbBottom, 184);
    ASSERT_TRUE(EnableScrollBar(m_hwnd, SB_VERT, ESB_DISABLE_DOWN));
    ASSERT_TRUE(GetScrollBarInfo(m_hwnd, OBJID_VSCROLL, &bar));
    // Index 5 of rgstate is the down arrow.
    EXPECT_EQ(bar.rgstate[5], STATE_SYSTEM_UNAVAILABLE);
    // Asking for the state the arrow already has returns FALSE.
    EXPECT_FALSE(EnableScrollBar(m_hwnd, SB_VERT, ESB_DISABLE_DOWN));
    // The window has no horizontal bar and no info struct is given, and the call fails.
    EXPECT_FALSE(GetScrollBarInfo(m_hwnd, OBJID_HSCROLL, nullptr));
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasSendTheirCodesThenEndScroll)
{
    // y 190 is in the down arrow (184 to 200), y 100 is below the thumb (16 to 32) in the
    // page-down area, and y 5 is in the up arrow.
    Track(POINT{92, 190}, {});
    EXPECT_EQ(Scrolls(), (Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    // The release ends the tracking, so no window keeps the capture.
    EXPECT_EQ(GetCapture(), nullptr);
    MessageLog::Instance().Clear();
    Track(POINT{92, 100}, {});
    EXPECT_EQ(Scrolls(), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    MessageLog::Instance().Clear();
    // At the top too: the window decides what a line up means.
    Track(POINT{92, 5}, {});
    EXPECT_EQ(Scrolls(), (Codes{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithThumbPosition)
{
    // Grabbed 4 pixels into the thumb; its top then goes to 92 of a free track of 152.
    Track(POINT{92, 20}, {POINT{92, 58}, POINT{92, 96}});
    // The first move puts the thumb top at 58 - 4 = 54, which is 38 pixels into the free track: 38
    // * 90 / 152 = 22.5, reported as 23. The second gives 76 * 90 / 152 = 45, and the release
    // repeats that as SB_THUMBPOSITION.
    EXPECT_EQ(Scrolls(), (Codes{{SB_THUMBTRACK, 23}, {SB_THUMBTRACK, 45}, {SB_THUMBPOSITION, 45}, {SB_ENDSCROLL, 0}}));
    // The window decides the position itself.
    EXPECT_EQ(GetScrollPos(m_hwnd, SB_VERT), 0);
}

TEST_F(ScrollBarTest, TheBarIsPaintedInTheNonClientArea)
{
    const HWND hwnd = m_hwnd;
    // The arrow's face and the checkered track beside the thumb.
    EXPECT_EQ(Shown(hwnd, 86, 8), Rgb(GetSysColor(COLOR_3DFACE)));
    // x 86, y 8 above lies in the up arrow. x 90 and 91 at y 100 are neighbouring track pixels
    // below the thumb: they must differ, and one of them must be the highlight colour.
    const std::uint32_t a = Shown(hwnd, 90, 100), b = Shown(hwnd, 91, 100);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == Rgb(GetSysColor(COLOR_3DHILIGHT)) || b == Rgb(GetSysColor(COLOR_3DHILIGHT)));
    // x 50 is in the client area, which shows the window's red background.
    EXPECT_EQ(Shown(hwnd, 50, 100), Rgb(RED));
}

} // namespace
