/*
 * Tests a status bar control created by class name in a ControlTestHost window, after SetUp
 * registers that class. Bar creates one with the size grip by default and a zero rectangle, so the
 * control has to place itself at the host's bottom. PartRect, Text and SetParts wrap SB_GETRECT,
 * SB_GETTEXT and SB_SETPARTS so that tests can work in parts and strings; PartRect and SetParts
 * fail the running test when the message returns zero. The tests cover docking and resizing, part
 * texts and borders, owner draw, simple mode and resizing the parent with the grip.
 */
#include "platform/winapi/controls/StatusBar.h"
#include "tests/support/controls/ControlTestHost.h"

#include <string>

namespace {

class StatusBarTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        // The class must be registered before Bar creates a window by STATUSCLASSNAMEA.
        RegisterStatusBarClass();
    }

    // A zero rectangle leaves placement to the bar, which the docking test checks.
    HWND Bar(DWORD style = SBARS_SIZEGRIP) { return Control(STATUSCLASSNAMEA, style, {0, 0, 0, 0}); }

    static RECT PartRect(HWND bar, int part)
    {
        RECT rect{};
        // EXPECT rather than ASSERT lets the helper still return, and it gives back an empty
        // rectangle on failure.
        EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    static std::string Text(HWND bar, WPARAM part)
    {
        // SB_GETTEXT takes no buffer size, so this buffer must be larger than any text these tests
        // set.
        char buffer[100] = {};
        (void)SendMessageA(bar, SB_GETTEXT, part, reinterpret_cast<LPARAM>(buffer));
        // The buffer is copied into the std::string up to its first null.
        return buffer;
    }

    static void SetParts(HWND bar, std::initializer_list<int> rights)
    {
        // Each value is a part's right edge in client pixels; -1 makes the last part reach the
        // bar's right end.
        ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.begin())));
    }
};

TEST_F(StatusBarTest, DocksAtTheParentsBottomAndFollowsItsSize)
{
    const HWND bar = Bar();
    RECT host{};
    (void)GetClientRect(m_host, &host);
    RECT own{};
    (void)GetWindowRect(bar, &own);
    POINT origin{own.left, own.top};
    (void)ScreenToClient(m_host, &origin);
    // The bar's left edge sits at the host's client left, and its bottom meets the client bottom.
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y + own.bottom - own.top, host.bottom);
    EXPECT_EQ(own.right - own.left, host.right);
    // The height is only checked against a lower bound of 18.
    EXPECT_GE(own.bottom - own.top, 18);

    (void)SetWindowPos(m_host, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    (void)SendMessageA(bar, WM_SIZE, 0, 0);
    (void)GetClientRect(m_host, &host);
    (void)GetWindowRect(bar, &own);
    // After the host is resized to 500 x 400 and WM_SIZE is sent, as a parent does on resize, the
    // bar spans the new client width and its bottom still meets the client bottom.
    EXPECT_EQ(own.right - own.left, host.right);
    origin = {own.left, own.bottom};
    (void)ScreenToClient(m_host, &origin);
    EXPECT_EQ(origin.y, host.bottom);
}

TEST_F(StatusBarTest, PartsKeepTheirTextsTypesAndRectangles)
{
    const HWND bar = Bar();
    // The parts end at 100, at 200 and at the bar's right edge.
    SetParts(bar, {100, 200, -1});
    int rights[3] = {};
    // SB_GETPARTS returns the part count and copies the stored edges, with -1 kept as given.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(rights)), 3);
    EXPECT_EQ(rights[1], 200);
    EXPECT_EQ(rights[2], -1);

    (void)SendMessageA(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("Ready"));
    (void)SetWindowTextA(bar, "First");
    // SetWindowTextA set part 0's text; SB_GETTEXTLENGTH puts the length 5 in the low word and the
    // SBT_POPOUT type in the high word.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTH, 1, 0), MAKELONG(5, SBT_POPOUT));
    EXPECT_EQ(Text(bar, 1), "Ready");
    EXPECT_EQ(Text(bar, 0), "First");

    RECT client{};
    (void)GetClientRect(bar, &client);
    const RECT part0 = PartRect(bar, 0);
    const RECT part1 = PartRect(bar, 1);
    const RECT part2 = PartRect(bar, 2);
    EXPECT_EQ(part0.left, 0);
    EXPECT_EQ(part0.right, 100);
    // Part 1 starts 2 pixels after part 0's right edge of 100.
    EXPECT_EQ(part1.left, 102);
    EXPECT_EQ(part1.right, 200);
    EXPECT_EQ(part2.right, client.right);
    EXPECT_EQ(part1.bottom, client.bottom);
    RECT none{};
    // Index 3 is past the three parts, so SB_GETRECT fails.
    EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));

    // A raised part shows its highlight on the top edge, a sunken one its shadow.
    Pump();
    EXPECT_EQ(Shown(bar, {part1.left + 5, part1.top}), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(Shown(bar, {part0.left + 5, part0.top}), Rgb(GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(StatusBarTest, OwnerDrawnPartsAreDrawnByTheParent)
{
    const HWND bar = Bar();
    SetParts(bar, {120, -1});
    (void)SendMessageA(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0x1234);
    // With SBT_OWNERDRAW the value 0x1234 is stored as data rather than as a string, and
    // SB_GETTEXT with no buffer returns it.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, 1, 0), 0x1234);
    (void)InvalidateRect(bar, nullptr, TRUE);
    // Invalidating and pumping makes the bar paint, which sends the host a draw request for the
    // owner-drawn part.
    Pump();
    ASSERT_FALSE(DrawItems().empty());
    const DRAWITEMSTRUCT item = DrawItems().back();
    EXPECT_EQ(item.itemID, 1U);
    EXPECT_EQ(item.itemData, 0x1234U);
    EXPECT_EQ(item.hwndItem, bar);
    // The item rectangle starts at 122 or later: part 0's right edge of 120 plus the 2-pixel gap.
    EXPECT_GE(item.rcItem.left, 122);
}

TEST_F(StatusBarTest, SimpleModeShowsOnePartAndKeepsThePartsForLater)
{
    const HWND bar = Bar();
    SetParts(bar, {80, -1});
    (void)SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Kept"));
    (void)SendMessageA(bar, SB_SIMPLE, TRUE, 0);
    (void)SendMessageA(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Busy"));
    // In simple mode SB_SIMPLEID addresses the single simple part, whose text is held apart from
    // part 1's.
    EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    RECT client{};
    (void)GetClientRect(bar, &client);
    // Part 0's rectangle now spans the whole client width.
    const RECT simple = PartRect(bar, 0);
    EXPECT_EQ(simple.left, 0);
    EXPECT_EQ(simple.right, client.right);
    EXPECT_EQ(Text(bar, SB_SIMPLEID), "Busy");

    (void)SendMessageA(bar, SB_SIMPLE, FALSE, 0);
    // Leaving simple mode brings back the parts and texts set before it.
    EXPECT_EQ(Text(bar, 1), "Kept");
    EXPECT_EQ(PartRect(bar, 0).right, 80);
}

TEST_F(StatusBarTest, TheGripSizesTheParentWindow)
{
    const HWND bar = Bar();
    RECT client{};
    (void)GetClientRect(bar, &client);
    // A point 3 pixels in from the bottom-right corner lies inside the grip.
    POINT grip{client.right - 3, client.bottom - 3};
    (void)ClientToScreen(bar, &grip);
    // WM_NCHITTEST takes screen coordinates, which is why the points go through ClientToScreen.
    EXPECT_EQ(SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTBOTTOMRIGHT);
    POINT middle{client.right / 2, client.bottom / 2};
    (void)ClientToScreen(bar, &middle);
    EXPECT_EQ(SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), HTCLIENT);

    RECT before{};
    (void)GetWindowRect(m_host, &before);
    // The sizing loop is modal: the whole drag is queued before it starts.
    Drag(bar, {client.right - 3, client.bottom - 3}, {client.right - 43, client.bottom - 23});
    RECT after{};
    (void)GetWindowRect(m_host, &after);
    // Dragging the grip 40 pixels left and 20 up shrinks the host's window by exactly those
    // amounts.
    EXPECT_EQ(before.right - after.right, 40);
    EXPECT_EQ(before.bottom - after.bottom, 20);
}

TEST_F(StatusBarTest, WithoutTheGripStyleTheCornerIsClientArea)
{
    // Style 0 leaves out SBARS_SIZEGRIP.
    const HWND bar = Bar(0);
    RECT client{};
    (void)GetClientRect(bar, &client);
    POINT corner{client.right - 3, client.bottom - 3};
    (void)ClientToScreen(bar, &corner);
    // Without the grip the same corner point is ordinary client area.
    EXPECT_EQ(SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTCLIENT);
}

} // namespace
