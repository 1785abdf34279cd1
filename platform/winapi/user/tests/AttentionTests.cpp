// The sound and the marks by which a program calls the user: the bell, and a window asking to be
// looked at.

#include "PaintFixture.h"

namespace {

class AttentionTest : public PaintTest {
protected:
    [[nodiscard]] bool DemandsAttention(HWND top) const { return m_display->Window(Id(top))->demandsAttention; }

    static BOOL Flash(HWND hwnd, DWORD flags)
    {
        FLASHWINFO info{sizeof(FLASHWINFO), hwnd, flags, 0, 0};
        return FlashWindowEx(&info);
    }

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

} // namespace
