// The sound and the marks by which a program calls the user: the bell, and a window asking to be
// looked at.

#include "PaintFixture.h"

#include "platform/winapi/kernel/Clock.h"

#include <memory>

namespace {

// A screen whose window manager shows the requests for attention: it only records them.
class ManagedScreen final : public DisplayBackend {
public:
    [[nodiscard]] std::string Name() const override { return "managed"; }
    [[nodiscard]] bool HasWindowManager() const override { return true; }
    void DemandAttention(WindowId, bool demand) override { m_demanded = demand; }

    bool m_demanded = false;
};

class AttentionTest : public PaintTest {
protected:
    [[nodiscard]] bool DemandsAttention(HWND top) const { return m_display->Window(Id(top))->demandsAttention; }

    static BOOL Flash(HWND hwnd, DWORD flags, UINT count = 0)
    {
        FLASHWINFO info{sizeof(FLASHWINFO), hwnd, flags, count, Rate};
        return FlashWindowEx(&info);
    }

    // How the window was told to draw its caption since the log was cleared, in order: 1 active,
    // 0 inactive.
    static std::vector<WPARAM> CaptionTurns(HWND top)
    {
        std::vector<WPARAM> turns;
        for (const LoggedMessage& entry : MessageLog::Instance().Entries())
            if (entry.hwnd == top && entry.message == WM_NCACTIVATE)
                turns.push_back(entry.wParam);
        return turns;
    }

    // The caption turning from `first` `count` times.
    static std::vector<WPARAM> Alternating(bool first, std::size_t count)
    {
        std::vector<WPARAM> turns;
        for (std::size_t turn = 0; turn < count; ++turn)
            turns.push_back((turn % 2 == 0) == first ? TRUE : FALSE);
        return turns;
    }

    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            m_clock.Advance(Rate);
            Pump();
        }
    }

    HWND MinimisedTop()
    {
        const HWND top = Top(Visible, {10, 10, 210, 110}, RGB(255, 0, 0));
        Pump();
        (void)ShowWindow(top, SW_MINIMIZE);
        Pump();
        MessageLog::Instance().Clear();
        return top;
    }

    static constexpr DWORD Rate = 200;
    FakeClock m_clock;

    static constexpr DWORD Visible = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
};

TEST_F(AttentionTest, MessageBeepRingsTheBell)
{
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(m_display->BeepCount(), 2);
}

TEST_F(AttentionTest, AWindowOutOfSightAsksForAttentionUntilActivated)
{
    const HWND top = Top(Visible, {10, 10, 210, 110}, RGB(255, 0, 0));
    const HWND child = Child(top, WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, RGB(0, 0, 255));
    Pump();
    (void)ShowWindow(top, SW_MINIMIZE);
    Pump();

    // Asked through a child, the top-level window asks.
    EXPECT_FALSE(Flash(child, FLASHW_ALL | FLASHW_TIMERNOFG));
    EXPECT_TRUE(DemandsAttention(top));

    (void)ShowWindow(top, SW_RESTORE);
    (void)SetForegroundWindow(top);
    Pump();
    EXPECT_FALSE(DemandsAttention(top));
}

TEST_F(AttentionTest, AWindowInTheForegroundAsksOnlyWithoutTheForegroundCondition)
{
    const HWND top = Top(Visible, {10, 10, 210, 110}, RGB(255, 0, 0));
    Pump();
    ASSERT_EQ(GetForegroundWindow(), top);

    EXPECT_TRUE(Flash(top, FLASHW_ALL | FLASHW_TIMERNOFG));
    EXPECT_FALSE(DemandsAttention(top));
    EXPECT_TRUE(Flash(top, FLASHW_CAPTION));
    EXPECT_TRUE(DemandsAttention(top));
    (void)Flash(top, FLASHW_STOP);
    EXPECT_FALSE(DemandsAttention(top));
}

// Nobody shows the urgency hint on a bare screen: the minimised window's strip turns inactive and
// active on the rate asked, a counted flash ends where it began, a timed one goes on until it is
// stopped or, with TIMERNOFG, until the window is activated; stopping leaves the strip as the
// window's activation has it.
TEST_F(AttentionTest, OnABareScreenTheCaptionFlashesByTurnsUntilTheCountOrTheStop)
{
    struct TCase {
        DWORD flags;
        UINT count;
        std::size_t turns; // after twenty ticks
    };
    // clang-format off
    const TCase cases[] = {
        {FLASHW_TRAY,                  3,  6},
        {FLASHW_CAPTION,               0,  2},
        {FLASHW_ALL | FLASHW_TIMER,    2, 21},
        {FLASHW_ALL | FLASHW_TIMERNOFG, 2, 21},
    };
    // clang-format on
    const HWND top = MinimisedTop();
    const bool active = GetForegroundWindow() == top;
    for (const TCase& flash : cases) {
        SCOPED_TRACE(flash.flags);
        MessageLog::Instance().Clear();
        (void)Flash(top, flash.flags, flash.count);
        EXPECT_EQ(CaptionTurns(top), Alternating(!active, 1)) << "the first turn comes at once";
        Ticks(20);
        EXPECT_EQ(CaptionTurns(top), Alternating(!active, flash.turns));
        (void)Flash(top, FLASHW_STOP);
        Ticks(5);
        const std::vector<WPARAM> turns = CaptionTurns(top);
        ASSERT_FALSE(turns.empty());
        EXPECT_EQ(turns.back(), active ? TRUE : FALSE) << "stopped, the strip shows the window's own state";
        EXPECT_LE(turns.size(), flash.turns + 1);
    }
}

TEST_F(AttentionTest, OnABareScreenAFlashUntilTheForegroundEndsWhenTheWindowIsActivated)
{
    const HWND top = MinimisedTop();
    (void)Flash(top, FLASHW_ALL | FLASHW_TIMERNOFG);
    Ticks(4);
    const std::uint32_t inactive = Rgb(GetSysColor(COLOR_INACTIVECAPTION));
    const std::uint32_t activeColour = Rgb(GetSysColor(COLOR_ACTIVECAPTION));
    // The left end of the strip's caption band, where its gradient starts.
    const POINT caption{GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXDLGFRAME) + 1};
    const std::uint32_t before = Shown(top, caption.x, caption.y);
    Ticks(1);
    const std::uint32_t after = Shown(top, caption.x, caption.y);
    EXPECT_NE(before, after) << "the strip on the screen blinks";
    EXPECT_TRUE((before == inactive && after == activeColour) || (before == activeColour && after == inactive))
        << std::hex << before << " " << after;

    (void)ShowWindow(top, SW_RESTORE);
    (void)SetForegroundWindow(top);
    Pump();
    MessageLog::Instance().Clear();
    Ticks(5);
    for (const WPARAM turn : CaptionTurns(top))
        EXPECT_EQ(turn, TRUE) << "no blink once the window is in front";
}

TEST_F(AttentionTest, UnderAWindowManagerTheHintAloneAsks)
{
    auto& screen = static_cast<ManagedScreen&>(InstallDisplay(std::make_unique<ManagedScreen>()));
    const HWND top = Top(Visible, {10, 10, 210, 110}, RGB(255, 0, 0));
    (void)ShowWindow(top, SW_MINIMIZE);
    Pump();
    MessageLog::Instance().Clear();

    (void)Flash(top, FLASHW_ALL | FLASHW_TIMERNOFG, 3);
    Ticks(10);
    EXPECT_TRUE(screen.m_demanded);
    EXPECT_TRUE(CaptionTurns(top).empty());

    (void)DestroyWindow(top);
    m_tops.clear();
    m_display = &SelectHeadlessDisplay();
}

} // namespace
