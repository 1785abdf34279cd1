/*
 * Tests a tab control placed in a ControlTestHost window, with three items inserted in SetUp. Each
 * item's lParam is 100 plus its index at insertion, so General, Calls and Messages carry 100, 101
 * and 102. SetUp pumps and then clears the recorded notifications, so a test sees only what its
 * own actions cause. Count, Selected and ItemRect query the control by message, and ClickTab
 * clicks the centre of an item's rectangle. The tests cover item data, selection by mouse, key and
 * message, display-area conversion, multi-line and scrolled rows, a parent that deletes tabs
 * during a change, and how the selected tab is drawn.
 */
#include "platform/winapi/controls/TabControl.h"
#include "tests/support/controls/ControlTestHost.h"

#include <algorithm>
#include <string>

namespace {

class TabControlTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        RegisterTabControlClass();
        m_tabs = Control(WC_TABCONTROLA, WS_TABSTOP, {10, 10, 310, 210});
        for (const char* text : {"General", "Calls", "Messages"})
            Insert(text);
        Pump();
        // Clearing the notes after the pump drops whatever creation and insertion produced.
        ForgetNotes();
    }

    void Insert(const char* text)
    {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPSTR>(text);
        // Count() is read before the insert, so the new item is appended at the end and its lParam
        // is 100 plus its index.
        item.lParam = 100 + Count();
        (void)SendMessageA(m_tabs, TCM_INSERTITEM, static_cast<WPARAM>(Count()), reinterpret_cast<LPARAM>(&item));
    }

    [[nodiscard]] int Count() const { return static_cast<int>(SendMessageA(m_tabs, TCM_GETITEMCOUNT, 0, 0)); }
    [[nodiscard]] int Selected() const { return static_cast<int>(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0)); }

    [[nodiscard]] RECT ItemRect(int index) const
    {
        RECT rect{};
        EXPECT_TRUE(SendMessageA(m_tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    void ClickTab(int index)
    {
        const RECT rect = ItemRect(index);
        // The centre uses integer halves, so odd widths round toward the left and top.
        Click(m_tabs, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    HWND m_tabs = nullptr;
};

TEST_F(TabControlTest, ItemsKeepTextImageAndParamAndLieSideBySide)
{
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Selected(), 0);
    char text[80] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(m_tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Calls");
    EXPECT_EQ(item.lParam, 101);
    // An item inserted without TCIF_IMAGE reports image -1.
    EXPECT_EQ(item.iImage, -1);

    WCHAR wide[80] = {};
    TCITEMW wideItem{};
    wideItem.mask = TCIF_TEXT;
    wideItem.pszText = wide;
    wideItem.cchTextMax = 80;
    // Even when sent through SendMessageA, TCM_GETITEMW fills the wide buffer with the stored
    // text.
    ASSERT_TRUE(SendMessageA(m_tabs, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&wideItem)));
    EXPECT_EQ(std::u16string(wide), u"Messages");

    const RECT first = ItemRect(0);
    const RECT second = ItemRect(1);
    // The first tab starts 2 pixels in from the control's left edge.
    EXPECT_EQ(first.left, 2);
    // Tabs touch with no gap and share a top edge.
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.top, first.top);
    EXPECT_GT(first.right - first.left, 30);

    TCHITTESTINFO hit{{second.left + 3, second.top + 3}, 0};
    // A point 3 pixels into the second tab hits item 1 on its label.
    EXPECT_EQ(SendMessageA(m_tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
    // The point 5,150 lies in the pane below the tabs, so the hit test returns -1.
    hit.pt = {5, 150};
    EXPECT_EQ(SendMessageA(m_tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);

    ASSERT_TRUE(SendMessageA(m_tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(Count(), 2);
    // After item 0 is deleted the rest move left, so the new first tab starts at 2 again.
    EXPECT_EQ(ItemRect(0).left, 2);
}

TEST_F(TabControlTest, ClickingATabAsksTheParentAndReportsTheChange)
{
    ClickTab(2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(SendMessageA(m_tabs, TCM_GETCURFOCUS, 0, 0), 2);
    // The parent is asked with TCN_SELCHANGING before the change and told with TCN_SELCHANGE after
    // it.
    ASSERT_GE(NotifyCodes().size(), 2U);
    EXPECT_EQ(NotifyCodes()[0], TCN_SELCHANGING);
    EXPECT_EQ(NotifyCodes()[1], TCN_SELCHANGE);
    EXPECT_EQ(GetFocus(), m_tabs);

    ForgetNotes();
    // Returning TRUE to TCN_SELCHANGING vetoes the change, so the selection stays at 2 and no
    // TCN_SELCHANGE follows.
    AnswerNotify([](NMHDR* header) -> LRESULT { return header->code == TCN_SELCHANGING ? TRUE : 0; });
    ClickTab(1);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(std::ranges::count(NotifyCodes(), TCN_SELCHANGE), 0);
}

TEST_F(TabControlTest, SettingTheSelectionByMessageSendsNoNotification)
{
    // TCM_SETCURSEL returns the previous selection, 0; index 9 is past the three items, so it
    // returns -1 and leaves the selection alone.
    EXPECT_EQ(SendMessageA(m_tabs, TCM_SETCURSEL, 1, 0), 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(SendMessageA(m_tabs, TCM_SETCURSEL, 9, 0), -1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(NotifyCodes().empty());
}

TEST_F(TabControlTest, KeysMoveTheSelection)
{
    (void)SetFocus(m_tabs);
    // From 0, Right goes to 1, End to 2, Ctrl+Tab wraps forward to 0 and Ctrl+Shift+Tab wraps back
    // to 2.
    Key(VK_RIGHT);
    EXPECT_EQ(Selected(), 1);
    Key(VK_END);
    EXPECT_EQ(Selected(), 2);
    Key(VK_TAB, ModControl);
    EXPECT_EQ(Selected(), 0);
    Key(VK_TAB, ModControl | ModShift);
    EXPECT_EQ(Selected(), 2);
    // The first note is the key's TCN_KEYDOWN, and all four moves report TCN_SELCHANGE.
    EXPECT_EQ(NotifyCodes().front(), TCN_KEYDOWN);
    EXPECT_EQ(std::ranges::count(NotifyCodes(), TCN_SELCHANGE), 4);
}

TEST_F(TabControlTest, AdjustRectConvertsBetweenWindowAndDisplayArea)
{
    RECT rect{0, 0, 300, 200};
    (void)SendMessageA(m_tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    const RECT tab = ItemRect(0);
    // FALSE turns the 300 x 200 window rectangle into the display area: 4 pixels in at left, right
    // and bottom, and 4 below the tab row at the top.
    EXPECT_EQ(rect.left, 4);
    EXPECT_EQ(rect.right, 296);
    EXPECT_EQ(rect.bottom, 196);
    EXPECT_EQ(rect.top, tab.bottom + 4);
    (void)SendMessageA(m_tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    // TRUE turns it back, restoring the original rectangle exactly.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    // A fixed item height moves the display area with it.
    (void)SendMessageA(m_tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(0, 30));
    // TCM_SETITEMSIZE with width 0 and height 30 fixes each tab's height at 30.
    EXPECT_EQ(ItemRect(0).bottom - ItemRect(0).top, 30);
}

TEST_F(TabControlTest, MultiLineTabsWrapIntoRows)
{
    (void)SetWindowLongA(m_tabs, GWL_STYLE, GetWindowLongA(m_tabs, GWL_STYLE) | static_cast<LONG>(TCS_MULTILINE));
    (void)SetWindowPos(m_tabs, nullptr, 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // SWP_FRAMECHANGED lets the new TCS_MULTILINE style take effect; at 120 pixels wide the three
    // tabs no longer fit in one row.
    EXPECT_GE(SendMessageA(m_tabs, TCM_GETROWCOUNT, 0, 0), 2);
    // The selected tab's row lies next to the pane.
    EXPECT_GT(ItemRect(0).top, ItemRect(2).top);
    // Selecting tab 2 moves its row next to the pane, which puts tab 0's row above it.
    ClickTab(2);
    EXPECT_GT(ItemRect(2).top, ItemRect(0).top);
}

TEST_F(TabControlTest, NegativePaddingNeverMakesRowsOfNoHeight)
{
    (void)SetWindowLongA(m_tabs, GWL_STYLE, GetWindowLongA(m_tabs, GWL_STYLE) | static_cast<LONG>(TCS_MULTILINE));
    (void)SendMessageA(m_tabs, TCM_SETPADDING, 0, MAKELPARAM(6, static_cast<WORD>(-40)));
    (void)SetWindowPos(m_tabs, nullptr, 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // Even with the vertical padding of -40 set above, selecting tab 2 must leave its rectangle
    // with a positive height.
    ClickTab(2);
    EXPECT_GE(SendMessageA(m_tabs, TCM_GETROWCOUNT, 0, 0), 2);
    EXPECT_GT(ItemRect(2).bottom, ItemRect(2).top);
}

TEST_F(TabControlTest, AParentThatRemovesTabsWhileAskedKeepsAValidSelection)
{
    // The parent deletes all items during TCN_SELCHANGING and returns 0, which allows a change to
    // an item that no longer exists.
    AnswerNotify([this](NMHDR* header) -> LRESULT {
        if (header->code == TCN_SELCHANGING)
            (void)SendMessageA(m_tabs, TCM_DELETEALLITEMS, 0, 0);
        return 0;
    });
    ClickTab(2);
    EXPECT_EQ(Count(), 0);
    // With no items left the selection is -1 rather than the clicked index 2.
    EXPECT_EQ(SendMessageA(m_tabs, TCM_GETCURSEL, 0, 0), -1);
}

TEST_F(TabControlTest, ARowTooWideScrollsByItsArrowsAndByTheSelection)
{
    (void)SetWindowPos(m_tabs, nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER);
    // At 120 pixels wide and in a single row the tabs overflow, so scroll arrows appear at the top
    // right.
    Pump();
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    RECT client{};
    (void)GetClientRect(m_tabs, &client);
    const int firstLeft = ItemRect(0).left;
    // The arrows are SM_CXVSCROLL wide with the right arrow at the far right; clicking its centre
    // scrolls the row so tab 0 moves left, while the selection stays and nothing is sent.
    Click(m_tabs, {client.right - arrow / 2, 2 + arrow / 2});
    EXPECT_LT(ItemRect(0).left, firstLeft);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(std::ranges::count(NotifyCodes(), TCN_SELCHANGING), 0);
    // The left arrow lies one arrow width further left, and clicking it scrolls back to the start.
    Click(m_tabs, {client.right - arrow - arrow / 2, 2 + arrow / 2});
    EXPECT_EQ(ItemRect(0).left, firstLeft);

    // Selecting the last tab brings it wholly into view, left of the arrows.
    (void)SetFocus(m_tabs);
    Key(VK_END);
    // The two arrows together take up 2 * arrow pixels at the right.
    EXPECT_LE(ItemRect(2).right, client.right - 2 * arrow);
    EXPECT_GE(ItemRect(2).left, 0);
}

TEST_F(TabControlTest, TheSelectedTabJoinsThePane)
{
    // Pumping first lets the control paint before its pixels are read.
    Pump();
    const RECT selected = ItemRect(0);
    const RECT other = ItemRect(1);
    // Under the selected tab the pane's top edge is open; under the others it is drawn.
    EXPECT_EQ(Shown(m_tabs, {(selected.left + selected.right) / 2, selected.bottom}), Rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_NE(Shown(m_tabs, {(other.left + other.right) / 2, other.bottom}), Rgb(GetSysColor(COLOR_BTNFACE)));
}

} // namespace
