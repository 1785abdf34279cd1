/*
 * Exercises list boxes hosted by ListTest. It covers selection by mouse and keys, type-ahead
 * search under a fake clock, sorted insertion and the find messages, and fixed, variable and
 * virtual owner drawing. It also covers vertical and horizontal scrolling, dragging and double
 * clicks, and what enabled and disabled lists show. Small helpers read the item height, current
 * selection, top index and an item's centre by message. NumberedList sizes a list to show an exact
 * number of rows, and ItemShows scans the shown pixels through the headless display. Between
 * phases, tests read notifications from the host's record and clear them with Forget.
 */
#include "ListBoxFixture.h"

#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/kernel/Clock.h"
#include "tests/support/windows/HeadlessWindows.h"

namespace {

using Codes = std::vector<WORD>;

// Each helper casts the message result to int, so LB_ERR comes through as -1, as it does when
// nothing is selected.
int ItemHeight(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
int Selected(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }
int Top(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }

// Returns the integer midpoint of the item's rectangle in the list's client coordinates, a point a
// click or move can land on.
POINT Centre(HWND list, int index)
{
    RECT rect{};
    (void)SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A list of `count` numbered items showing exactly `visible` of them.
HWND NumberedList(HWND list, int count, int visible)
{
    // The temporary string lives until the end of the full expression, so its c_str stays valid
    // through the send.
    for (int i = 0; i < count; ++i)
        (void)SendMessageA(list, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(("item " + std::to_string(100 + i)).c_str()));
    RECT window{}, client{};
    (void)GetWindowRect(list, &window);
    (void)GetClientRect(list, &client);
    // The frame is the window height less the client height. Setting the window to visible rows
    // times the item height plus the frame leaves a client area of exactly that many rows; for
    // example, rows 16 high with a 4-pixel frame give a window 84 high for 5 rows. Callers pass
    // LBS_NOINTEGRALHEIGHT so the size is kept as set.
    const int frame = (window.bottom - window.top) - client.bottom;
    (void)SetWindowPos(list, nullptr, 0, 0, window.right - window.left, visible * ItemHeight(list) + frame,
                       SWP_NOMOVE | SWP_NOZORDER);
    return list;
}

TEST_F(ListTest, ClickSelectsTakesFocusAndReportsEachChangeOnce)
{
    const HWND list = MakeList(LBS_NOTIFY | WS_BORDER);
    Fill(list, LB_ADDSTRING, {"one", "two", "three", "four"});
    // The first click both focuses and selects, so LBN_SETFOCUS arrives before LBN_SELCHANGE.
    Click(list, Centre(list, 2));
    EXPECT_EQ(Selected(list), 2);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Notifications(list), (Codes{LBN_SETFOCUS, LBN_SELCHANGE}));

    Forget();
    const POINT again = Centre(list, 2);
    Click(list, POINT{again.x + 20, again.y}); // far enough not to be a double click
    EXPECT_TRUE(Notifications(list).empty()) << "the same item again is no change";

    Forget();
    // A second list without LBS_NOTIFY. Clicking it takes focus away from the first list, which
    // then reports only LBN_KILLFOCUS.
    const HWND quiet = MakeList(WS_BORDER, {200, 10, 300, 100});
    Fill(quiet, LB_ADDSTRING, {"a", "b"});
    Click(quiet, Centre(quiet, 1));
    EXPECT_EQ(Selected(quiet), 1);
    EXPECT_TRUE(Notifications(quiet).empty()) << "without LBS_NOTIFY the parent hears nothing";
    EXPECT_EQ(Notifications(list), (Codes{LBN_KILLFOCUS}));
}

TEST_F(ListTest, AParentThatDestroysTheListOnItsNotificationIsSafe)
{
    const HWND list = MakeList(LBS_NOTIFY);
    Fill(list, LB_ADDSTRING, {"red", "green", "blue"});
    // The parent destroys the list while handling its LBN_SELCHANGE, in the middle of the click.
    // After the click the window must be gone and no window may hold the capture.
    Host().react = [](HWND from, WORD code) {
        if (code == LBN_SELCHANGE)
            (void)DestroyWindow(from);
    };
    RECT item{};
    (void)SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    Click(list, POINT{item.left + 5, (item.top + item.bottom) / 2});
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListTest, KeysMoveTheSelectionAndKeepItInView)
{
    const HWND list = NumberedList(MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL), 20, 5);
    (void)SetFocus(list);
    struct Step {
        unsigned key;
        int selected;
        int top;
    };
    // There are 20 items with 5 visible. The first Down, with nothing selected, selects item 0.
    // End selects 19 and scrolls so rows 15 to 19 show. PageDown from 0 moves to the last visible
    // row, 4; the next PageDown moves to 8 with top 4. PageUp from 8 goes back to 4, which is
    // already at the top.
    const Step steps[] = {{VK_DOWN, 0, 0}, {VK_DOWN, 1, 0}, {VK_END, 19, 15}, {VK_UP, 18, 15},
                          {VK_HOME, 0, 0}, {VK_NEXT, 4, 0}, {VK_NEXT, 8, 4},  {VK_PRIOR, 4, 4}};
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Selected(list), step.selected) << "key " << step.key;
        EXPECT_EQ(Top(list), step.top) << "key " << step.key;
    }
    Forget();
    // Home moves from 4 to 0, one LBN_SELCHANGE. Up at 0 moves nothing and adds nothing.
    Key(VK_HOME);
    Key(VK_UP);
    EXPECT_EQ(Selected(list), 0);
    EXPECT_EQ(Notifications(list), (Codes{LBN_SELCHANGE})) << "a key that moves nothing reports nothing";
}

TEST_F(ListTest, TypedCharactersSearchByPrefixUntilTheyPause)
{
    // The FakeClock exists before any typing, so pauses come from Advance rather than from real
    // time.
    FakeClock clock;
    const HWND list = MakeList(LBS_NOTIFY);
    Fill(list, LB_ADDSTRING, {"apple", "banana", "blueberry", "Bluebell", "cherry"});
    (void)SetFocus(list);
    Type("b");
    EXPECT_EQ(Selected(list), 1);
    Type("l");
    // "b" selected banana. "bl" does not match banana, so the search goes on to blueberry.
    EXPECT_EQ(Selected(list), 2) << "\"bl\" goes on from the current item";
    // The prefix grows to "bluebel", which blueberry no longer matches but Bluebell does.
    Type("UEBEL");
    EXPECT_EQ(Selected(list), 3) << "the prefix ignores case";

    // Advancing one millisecond past LISTBOX_TYPEAHEAD_MS starts a fresh prefix.
    clock.Advance(LISTBOX_TYPEAHEAD_MS + 1);
    Type("c");
    EXPECT_EQ(Selected(list), 4) << "after a pause the search starts over";
    clock.Advance(LISTBOX_TYPEAHEAD_MS + 1);
    // After the pause, "b" from cherry wraps round to banana, and the second "b" steps on to
    // blueberry rather than searching for "bb".
    Type("bb");
    EXPECT_EQ(Selected(list), 2) << "the same letter again steps to the next item starting with it";
    Type("x");
    EXPECT_EQ(Selected(list), 2) << "no match leaves the selection";
}

TEST_F(ListTest, SortedListsInsertInOrderAndSearchWithoutCase)
{
    const HWND list = MakeList(LBS_SORT);
    // Each result is the index where the string landed, ordered without regard to case: Apple,
    // banana, pear. After the unsorted insert the list reads zebra, Apple, banana, pear, so item
    // 2, banana, has length 6.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("pear")), 0);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Apple")), 0);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("banana")), 1);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zebra")), 0) << "inserting never sorts";
    EXPECT_EQ(ItemText(list, LB_GETTEXT, 1), "Apple");
    EXPECT_EQ(ItemText(list, LB_GETTEXT, 3), "pear");
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 2, 0), 6);

    const auto find = [&](UINT message, int start, const char* text) {
        return SendMessageA(list, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
    };
    // "APP" from the start finds Apple at 1. "z" searched after item 1 checks items 2 and 3, then
    // wraps round to zebra at 0.
    EXPECT_EQ(find(LB_FINDSTRING, -1, "APP"), 1);
    EXPECT_EQ(find(LB_FINDSTRING, 1, "z"), 0) << "the search wraps round";
    // The exact search ignores case but needs the whole string, so "ban" fails.
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "BANANA"), 2);
    EXPECT_EQ(find(LB_FINDSTRINGEXACT, -1, "ban"), LB_ERR);
    EXPECT_EQ(find(LB_SELECTSTRING, -1, "pe"), 3);
    EXPECT_EQ(Selected(list), 3);

    // Deleting returns the count left, 3. The selected pear moves from index 3 to 2.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(Selected(list), 2) << "the selection follows its item";
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 1, 42), TRUE);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 42);
    // An out-of-range index fails and also leaves nothing selected.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(Selected(list), -1);
    (void)SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListTest, OwnerDrawFixedAsksTheHeightOnceAndDrawsItemStates)
{
    // heights must be set before creation, because the single WM_MEASUREITEM arrives while the
    // list is being created.
    Host().heights = [](UINT) { return 20U; };
    const HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT);
    ASSERT_EQ(Host().measures.size(), 1U);
    EXPECT_EQ(Host().measures[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(ItemHeight(list), 20);
    Fill(list, LB_ADDSTRING, {"a", "b", "c"});
    EXPECT_EQ(Host().measures.size(), 1U) << "fixed heights are not asked per item";
    EXPECT_EQ(ItemText(list, LB_GETTEXT, 1), "b");

    (void)SetFocus(list);
    (void)SendMessageA(list, LB_SETCURSEL, 1, 0);
    Pump();
    // Drops the draws from selecting and pumping, so only the full repaint below is counted.
    Host().draws.clear();
    (void)InvalidateRect(list, nullptr, TRUE);
    (void)UpdateWindow(list);
    // Three items 20 high are drawn at tops 0, 20 and 40. Only item 1, which is both selected and
    // focused, has a state.
    ASSERT_EQ(Host().draws.size(), 3U);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& draw = Host().draws[i];
        EXPECT_EQ(draw.itemID, i);
        EXPECT_EQ(draw.CtlType, ODT_LISTBOX);
        EXPECT_EQ(draw.CtlID, static_cast<UINT>(CONTROL_ID));
        EXPECT_EQ(draw.hwndItem, list);
        EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(draw.rcItem.top, static_cast<LONG>(20 * i));
        EXPECT_EQ(draw.itemState, i == 1 ? ODS_SELECTED | ODS_FOCUS : 0U) << "item " << i;
    }
}

TEST_F(ListTest, OwnerDrawVariableItemsStackByTheirMeasuredHeights)
{
    // Items are 10, 15, 20 and 25 high. Item 2 therefore starts at 10 + 15 = 25 and ends at 45,
    // and the point at y 30 lies in it.
    Host().heights = [](UINT item) { return 10 + 5 * item; };
    const HWND list = MakeList(LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, {10, 10, 110, 60});
    // Without LBS_HASSTRINGS, the value sent with LB_ADDSTRING is kept as the item's data: 100 to
    // 103.
    for (ULONG_PTR data = 0; data < 4; ++data)
        (void)SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data + 100));
    ASSERT_EQ(Host().measures.size(), 4U);
    EXPECT_EQ(Host().measures[2].itemData, 102U) << "without strings the item is its data";
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), 103);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 2, 0), 20);

    RECT rect{};
    (void)SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, 25);
    EXPECT_EQ(rect.bottom, 45);
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 30)), 2);
    // The client area is 50 high, so y 60 lies below it. The nearest item is 3 (45 to 70),
    // reported with 1 in the high word.
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 60)), MAKELONG(3, 1))
        << "past the client area the nearest item comes with the outside flag";
}

TEST_F(ListTest, VirtualListsKnowOnlyTheirCount)
{
    Host().heights = [](UINT) { return 16U; };
    const HWND list = MakeList(LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, {10, 10, 160, 90});
    // An LBS_NODATA list holds no strings, so adding one fails and only a count can be set.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCOUNT, 100000, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 100000);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 500, 0), LB_OKAY);
    Pump();
    Host().draws.clear();
    (void)InvalidateRect(list, nullptr, TRUE);
    (void)UpdateWindow(list);
    // The client area is 80 high with 16-pixel rows, so 5 rows show. Six draws allow for one
    // partly shown row, and the first draw must be the top item, 500.
    ASSERT_FALSE(Host().draws.empty());
    EXPECT_EQ(Host().draws.front().itemID, 500U) << "only the items in view are drawn";
    EXPECT_LE(Host().draws.size(), 6U);

    (void)SendMessageA(list, LB_SETTOPINDEX, 99999, 0);
    // A top index past the last page is held at 100000 - 5, so the last 5 items still fill the
    // view.
    EXPECT_EQ(Top(list), 100000 - 5) << "the last page stays full";
    const HWND plain = MakeList(0, {200, 10, 300, 100});
    EXPECT_EQ(SendMessageA(plain, LB_SETCOUNT, 5, 0), LB_ERR) << "only virtual lists take a count";
}

TEST_F(ListTest, TopIndexFollowsTheScrollBar)
{
    const HWND list = NumberedList(MakeList(LBS_NOINTEGRALHEIGHT | WS_VSCROLL), 50, 5);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 10, 0), LB_OKAY);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    // The scroll bar mirrors the list: the position is the top index, the maximum is the count
    // less one (49), and the page is the 5 visible rows.
    EXPECT_EQ(info.nPos, 10);
    EXPECT_EQ(info.nMax, 49);
    EXPECT_EQ(info.nPage, 5U);

    (void)SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Top(list), 11);
    (void)SendMessageA(list, WM_VSCROLL, SB_PAGEUP, 0);
    // SB_PAGEUP moves the top from 11 to 7, four rows with five visible.
    EXPECT_EQ(Top(list), 7);
    (void)SendMessageA(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(Top(list), 2) << "a selection out of view is scrolled into it";
    // With the top at 2, a point one pixel into the second row hits item 3.
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, ItemHeight(list) + 1)), 3);
    // 50 equals the item count, so it is out of range.
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 50, 0), LB_ERR);
}

// With WS_HSCROLL the items are as wide as the horizontal extent; the bar shows only while that is
// more than the list's width, and scrolls the items sideways.
TEST_F(ListTest, AListWiderThanItsWindowScrollsSidewaysUnderItsBar)
{
    // Returns the left and right edges of item 0, which show the horizontal scroll.
    const auto left = [](HWND list) {
        RECT rect{};
        (void)SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
        return std::pair<int, int>(rect.left, rect.right);
    };
    const auto barShown = [](HWND list) { return (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) != 0; };
    const auto clientWidth = [](HWND list) {
        RECT client{};
        (void)GetClientRect(list, &client);
        return static_cast<int>(client.right);
    };
    const HWND list = NumberedList(MakeList(LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL), 3, 3);
    int width = clientWidth(list);
    EXPECT_FALSE(barShown(list));
    // With no extent set, item 0 spans the client width and the horizontal bar is hidden.
    EXPECT_EQ(left(list), std::pair(0, width));

    (void)SendMessageA(list, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    EXPECT_TRUE(barShown(list));
    width = clientWidth(list); // less the vertical bar, now that the items have less room
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &info));
    EXPECT_EQ(info.nMax, 399);
    EXPECT_EQ(info.nPage, static_cast<UINT>(width));
    // Item 0 is now 400 wide, whatever the client width.
    EXPECT_EQ(left(list), std::pair(0, 400));
    (void)SendMessageA(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    // Thumb position 100 shifts every item 100 pixels to the left.
    EXPECT_EQ(left(list), std::pair(-100, 300));
    (void)SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
    // SB_RIGHT scrolls until the items' right edge meets the client's right edge, so the left edge
    // is width - 400.
    EXPECT_EQ(left(list), std::pair(width - 400, width));
    (void)SendMessageA(list, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(left(list).first, 0);

    (void)SendMessageA(list, LB_SETHORIZONTALEXTENT, 50, 0);
    EXPECT_FALSE(barShown(list));
    EXPECT_EQ(left(list), std::pair(0, clientWidth(list)));
    // Without WS_HSCROLL the extent changes nothing.
    const HWND plain = NumberedList(MakeList(LBS_NOINTEGRALHEIGHT | WS_VSCROLL, {10, 120, 160, 220}), 3, 3);
    (void)SendMessageA(plain, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_FALSE(barShown(plain));
    EXPECT_EQ(left(plain), std::pair(0, clientWidth(plain)));
}

TEST_F(ListTest, DraggingMovesTheSelectionAndDoubleClicksAreReported)
{
    const HWND list = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
    Fill(list, LB_ADDSTRING, {"a", "b", "c", "d", "e"});
    // Press on item 0 and move onto item 3 with the button held: the selection follows the mouse,
    // and the release ends the capture.
    Button(list, Centre(list, 0), true);
    MoveMouse(list, Centre(list, 3));
    EXPECT_EQ(Selected(list), 3);
    Button(list, Centre(list, 3), false);
    EXPECT_EQ(GetCapture(), nullptr);
    MoveMouse(list, Centre(list, 1));
    EXPECT_EQ(Selected(list), 3) << "moving without the button selects nothing";

    Forget();
    FakeClock clock; // the two clicks come within the double-click time however slow the machine
    Click(list, Centre(list, 4));
    Click(list, Centre(list, 4));
    // The first click selects item 4. The second, on the same item, is a double click and adds
    // only LBN_DBLCLK.
    EXPECT_EQ(Notifications(list), (Codes{LBN_SELCHANGE, LBN_DBLCLK}));
}

// Whether any shown pixel of the item's text area has `color`.
bool ItemShows(HeadlessDisplay& display, HWND list, int index, COLORREF color)
{
    RECT rect{};
    (void)SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // Scans every pixel of the item's rectangle and stops at the first match.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (ShownPixel(display, list, POINT{x, y}) == RgbOf(color))
                return true;
    return false;
}

TEST_F(ListTest, ItemsAreDrawnInTheGreyTextColourOnlyWhileTheListIsDisabled)
{
    const HWND list = MakeList(WS_BORDER);
    Fill(list, LB_ADDSTRING, {"MMMM", "WWWW"});
    // The disabled case comes first, so the second pass checks the change back to enabled.
    const struct {
        bool enabled;
        COLORREF shown;
        COLORREF absent;
    } cases[] = {
        {false, GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOWTEXT)},
        {true, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_GRAYTEXT)},
    };
    for (const auto& c : cases) {
        (void)EnableWindow(list, c.enabled ? TRUE : FALSE);
        (void)UpdateWindow(list);
        // UpdateWindow and then Pump, so the repaint after EnableWindow has reached the display
        // before any pixels are read.
        Pump();
        for (int index : {0, 1}) {
            EXPECT_TRUE(ItemShows(*m_display, list, index, c.shown)) << "enabled " << c.enabled << ", item " << index;
            EXPECT_FALSE(ItemShows(*m_display, list, index, c.absent)) << "enabled " << c.enabled << ", item " << index;
        }
    }
}

// The selected item is highlighted only while the list is enabled; disabled, it lies on the face
// colour in grey, as a disabled list view shows its selection.
TEST_F(ListTest, ADisabledListShowsItsSelectionWithoutTheHighlight)
{
    const HWND list = MakeList(WS_BORDER);
    Fill(list, LB_ADDSTRING, {"MMMM", "WWWW"});
    (void)SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Item 1 stays selected in both passes; only its colours change with the enabled state.
    for (const bool enabled : {false, true}) {
        (void)EnableWindow(list, enabled ? TRUE : FALSE);
        (void)UpdateWindow(list);
        Pump();
        EXPECT_EQ(ItemShows(*m_display, list, 1, GetSysColor(COLOR_HIGHLIGHT)), enabled) << "enabled " << enabled;
        EXPECT_EQ(ItemShows(*m_display, list, 1, GetSysColor(COLOR_BTNFACE)), !enabled) << "enabled " << enabled;
        EXPECT_EQ(ItemShows(*m_display, list, 1, GetSysColor(COLOR_GRAYTEXT)), !enabled) << "enabled " << enabled;
    }
}

} // namespace
