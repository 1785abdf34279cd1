/*
 * Tests TScrollBar on the buttons test form. Its Bar runs from 0 to 50, and the form logs each
 * OnScroll and OnChange into form.Events as strings of the form "scroll", a code and the position,
 * or "change" and the position. The tests inject clicks on the arrows and the track, key presses
 * and thumb drags, then check the position, the window's own scroll position and the logged order
 * of events.
 */
#include "StdCtrlsButtonsTestForm.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/user/ScrollBarControl.h"

namespace {

using StdCtrlsScrollBarTest = ButtonsFormTest;

// The bar is 200 x 17: arrows of 16 at both ends.
TEST_F(StdCtrlsScrollBarTest, ArrowsPagesAndKeysMoveThePositionAndTellOnScrollThenOnChange)
{
    TButtonsTestForm& form = *m_form;
    TScrollBar& bar = *form.Bar;
    // x 195 lies in the right arrow and steps the position to 1. x 150 lies in the track right of
    // the thumb and moves one page, from 1 to 11.
    ClickAt(bar, POINT{195, 8});
    EXPECT_EQ(bar.Position(), 1);
    ClickAt(bar, POINT{150, 8});
    EXPECT_EQ(bar.Position(), 11);
    EXPECT_EQ(GetScrollPos(bar.Handle(), SB_CTL), 11);
    EXPECT_EQ(form.Events, (std::vector<std::string>{"scroll 1 1", "change 1", "scroll 8 1", "scroll 3 11", "change 11",
                                                     "scroll 8 11"}));

    form.Events.clear();
    bar.SetFocus();
    Key(VK_END);
    EXPECT_EQ(bar.Position(), 50);
    Key(VK_HOME);
    EXPECT_EQ(bar.Position(), 0);
    // Left at position 0 moves nothing and fires no OnChange, yet OnScroll still reports.
    Key(VK_LEFT);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(form.Events, (std::vector<std::string>{"scroll 7 50", "change 50", "scroll 8 50", "scroll 6 0",
                                                     "change 0", "scroll 8 0", "scroll 0 0", "scroll 8 0"}));
}

TEST_F(StdCtrlsScrollBarTest, DraggingTheThumbTracksAndOnScrollMayChangeThePosition)
{
    TButtonsTestForm& form = *m_form;
    TScrollBar& bar = *form.Bar;
    // ScrollLimit makes the form's OnScroll handle the drag so the position ends at 30, although
    // tracking reached 50.
    form.ScrollLimit = 30;
    const WindowId id = Id(form);
    m_display->InjectMouseButton(id, InTopLevel(bar, POINT{20, 8}), MouseButton::Left, true);
    m_display->InjectMouseMove(id, InTopLevel(bar, POINT{100, 8}), ModLeftButton);
    m_display->InjectMouseMove(id, InTopLevel(bar, POINT{190, 8}), ModLeftButton);
    m_display->InjectMouseButton(id, InTopLevel(bar, POINT{190, 8}), MouseButton::Left, false);
    Application->ProcessMessages();
    ASSERT_GE(form.Events.size(), 3u);
    // rfind at position 0 checks that the first event begins with this prefix.
    EXPECT_EQ(form.Events.front().rfind("scroll 5 ", 0), 0u) << form.Events.front();
    EXPECT_TRUE(Saw("scroll 4 50"));
    EXPECT_EQ(bar.Position(), 30);
    EXPECT_EQ(form.Events.back(), "scroll 8 30");
}

TEST_F(StdCtrlsScrollBarTest, ParamsAreCheckedAndThePositionClamped)
{
    TScrollBar& bar = *m_form->Bar;
    EXPECT_THROW(bar.SetParams(0, 10, 5), EInvalidOperation);
    bar.SetPosition(80);
    EXPECT_EQ(bar.Position(), 50);
    // Lowering Max below the position pulls both the position and the window's position down to
    // 20.
    bar.SetMax(20);
    EXPECT_EQ(bar.Position(), 20);
    EXPECT_EQ(GetScrollPos(bar.Handle(), SB_CTL), 20);
    bar.SetKind(sbVertical);
    // Switching to vertical swaps 200 x 17 to 17 x 200 and keeps the position.
    EXPECT_EQ(bar.Width(), 17);
    EXPECT_EQ(bar.Height(), 200);
    EXPECT_EQ(GetWindowLongA(bar.Handle(), GWL_STYLE) & SBS_VERT, static_cast<LONG>(SBS_VERT));
    EXPECT_EQ(GetScrollPos(bar.Handle(), SB_CTL), 20);
}

} // namespace
