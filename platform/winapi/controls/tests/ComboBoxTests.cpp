/*
 * Drives combo boxes of the three styles through a headless display and checks what a user and a
 * parent window would see: drop-down state, focus and activation, the notification codes sent to
 * the parent, geometry from GetComboBoxInfo and the pixels shown. The ListTest fixture supplies
 * the host window, the display and the input helpers. ComboTest adds a filled drop-down list with
 * its list window, and EditComboTest swaps in an editable drop-down with its edit. Most tests call
 * Forget just before the action under test, so the Notifications comparison after it sees only the
 * codes that action raised. Parent reactions such as destroying the combo, answering colour
 * requests and sizing owner-drawn items are set through Host().
 */
#include "ListBoxFixture.h"

#include "platform/winapi/display/DisplayBackend.h"
#include "platform/winapi/gdi/Gdi.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <algorithm>
#include <string>

namespace {

using Codes = std::vector<WORD>;

// Sets cbSize first because GetComboBoxInfo refuses a structure of another size, as the wrong-size
// check further down shows. A failed call is recorded as a test failure and the zeroed structure
// is still returned.
COMBOBOXINFO Info(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetComboBoxInfo(combo, &info));
    return info;
}

// CB_GETDROPPEDSTATE is nonzero while the list is dropped. CB_GETCURSEL gives the selected index,
// or CB_ERR (-1) when nothing is selected.
bool Dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
int Selected(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

// Reads at most 127 characters plus the terminator; longer text is cut, which the short item names
// here never reach.
std::string Text(HWND hwnd)
{
    char buffer[128] = {};
    (void)GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

// Gives the centre of a list row in the list's client coordinates, for clicks and mouse moves
// aimed at that row.
POINT ListItemCentre(HWND list, int index)
{
    RECT rect{};
    (void)SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class ComboTest : public ListTest {
protected:
    // Makes a drop-down list of five colour names at indexes 0 to 4 and keeps its list window for
    // row clicks and visibility checks. Calling it again replaces both members with a new combo.
    HWND DropDownList(DWORD extraStyle = 0)
    {
        m_combo = MakeCombo(CBS_DROPDOWNLIST | extraStyle);
        Fill(m_combo, CB_ADDSTRING, {"red", "green", "blue", "cyan", "magenta"});
        m_list = Info(m_combo).hwndList;
        return m_combo;
    }

    // Presses three pixels inside the left edge of the drop button and five pixels down, which
    // lands on the button at the heights used here.
    void ClickButton() { Click(m_combo, POINT{Info(m_combo).rcButton.left + 3, 5}); }

    HWND m_combo = nullptr;
    HWND m_list = nullptr;
};

// The lowest row of text ink in a window, in window coordinates: the baseline of a text without
// descenders.
int Baseline(HeadlessDisplay& display, HWND hwnd, POINT clientOrigin)
{
    RECT client{};
    (void)GetClientRect(hwnd, &client);
    // Starts at -1, so a window with no text ink reports -1. Each later match overwrites it, so
    // the result is the lowest row holding the window text colour. Only the left half of the
    // client area is scanned, which keeps the button at the combo's right edge out of the count.
    // clientOrigin.y turns the client row into a window row.
    int baseline = -1;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right / 2; ++x)
            if (ShownPixel(display, hwnd, POINT{x, y}) == RgbOf(GetSysColor(COLOR_WINDOWTEXT)))
                baseline = y + clientOrigin.y;
    return baseline;
}

// A drop-down list beside a sunken edit of the classic 21 pixels: same height, same baseline.
TEST_F(ComboTest, ADropDownListLinesUpWithASunkenEditBesideIt)
{
    DropDownList();
    // Both controls get the same stock font, so their text can share a baseline.
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    (void)SendMessageA(m_combo, WM_SETFONT, font, TRUE);
    (void)SendMessageA(m_combo, CB_SETCURSEL, 0, 0);
    RECT combo{};
    (void)GetWindowRect(m_combo, &combo);
    EXPECT_EQ(combo.bottom - combo.top, 21);
    // The edit is made exactly as tall as the combo and placed to its right.
    const HWND edit =
        MakeChild(m_host, "Edit", "red", 0, {170, 10, 320, 10 + combo.bottom - combo.top}, 2, WS_EX_CLIENTEDGE);
    (void)SendMessageA(edit, WM_SETFONT, font, TRUE);
    // Painting must finish before any pixels are read.
    PumpMessages();
    const int comboBaseline = Baseline(*m_display, m_combo, POINT{0, 0});
    // The edit's client area sits inside its 2-pixel client edge, so its origin in window
    // coordinates is (2, 2).
    const int editBaseline = Baseline(*m_display, edit, POINT{2, 2});
    EXPECT_GT(comboBaseline, 0);
    EXPECT_EQ(comboBaseline, editBaseline);
}

TEST_F(ComboTest, ClickDropsTheListWithoutTakingFocusOrActivation)
{
    DropDownList();
    ClickButton();
    ASSERT_TRUE(Dropped(m_combo));
    EXPECT_TRUE(IsWindowVisible(m_list));
    EXPECT_EQ(GetFocus(), m_combo);
    EXPECT_EQ(GetActiveWindow(), m_host);
    // The display backend must also still see the host as active, not only the window layer.
    EXPECT_EQ(m_display->ActiveWindow(), reinterpret_cast<WindowId>(m_host));
    const auto shownList = m_display->Window(TopLevelId(m_list));
    ASSERT_TRUE(shownList);
    EXPECT_EQ(shownList->desc.kind, TopLevelKind::Popup) << "a window manager would give the framed list the keyboard";
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SETFOCUS, CBN_DROPDOWN}));
    // DLGC_WANTALLKEYS: while the list is dropped, the combo claims every key so that a dialog
    // does not take Enter or Escape.
    constexpr LRESULT wantsAllKeys = 0x0004;
    EXPECT_TRUE(SendMessageA(m_combo, WM_GETDLGCODE, 0, 0) & wantsAllKeys) << "Enter and Escape are the list's now";

    RECT combo{}, list{}, reported{};
    (void)GetWindowRect(m_combo, &combo);
    (void)GetWindowRect(m_list, &list);
    (void)SendMessageA(m_combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reported));
    // The list hangs directly below the combo on the same left edge, and CB_GETDROPPEDCONTROLRECT
    // reports that same screen rectangle.
    EXPECT_EQ(list.top, combo.bottom);
    EXPECT_EQ(list.left, combo.left);
    EXPECT_TRUE(EqualRect(&list, &reported));

    Forget();
    // Row 2 is blue. Clicking it selects, closes and notifies in the order SELENDOK, CLOSEUP,
    // SELCHANGE, and releases the capture the list held.
    Click(m_list, ListItemCentre(m_list, 2));
    EXPECT_FALSE(Dropped(m_combo));
    EXPECT_FALSE(IsWindowVisible(m_list));
    EXPECT_EQ(Selected(m_combo), 2);
    EXPECT_EQ(Text(m_combo), "blue");
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(GetFocus(), m_combo);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboTest, AParentThatDestroysTheComboWhileItClosesIsSafe)
{
    // Each pass makes a fresh combo and has the parent destroy it on one of the three
    // notifications sent while closing. The click must return with the combo gone and no capture
    // left behind.
    for (const WORD fatal : {WORD{CBN_SELENDOK}, WORD{CBN_CLOSEUP}, WORD{CBN_SELCHANGE}}) {
        DropDownList();
        const HWND combo = m_combo;
        Host().react = [fatal](HWND from, WORD code) {
            if (code == fatal)
                (void)DestroyWindow(from);
        };
        ClickButton();
        ASSERT_TRUE(Dropped(combo));
        Click(m_list, ListItemCentre(m_list, 2));
        EXPECT_FALSE(IsWindow(combo)) << fatal;
        EXPECT_EQ(GetCapture(), nullptr) << fatal;
        // Cleared so the reaction does not outlive the pass it belongs to.
        Host().react = nullptr;
    }
}

// The dropped list holds the mouse, so a press on its scroll bar comes to it as a client press; it
// goes to the scroll bar, and the list stays open and takes the mouse back.
// The keyboard entering the menu bar closes a dropped list, as opening a drop-down menu does:
// the menu must not stand over the list.
TEST_F(ComboTest, EnteringTheMenuBarClosesTheDroppedList)
{
    // A File menu on the host gives the keyboard a menu bar to enter.
    const HMENU file = CreatePopupMenu();
    (void)AppendMenuA(file, MF_STRING, 1, "&Open");
    const HMENU bar = CreateMenu();
    (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ASSERT_TRUE(SetMenu(m_host, bar));
    DropDownList();
    // F10 and Alt each enter the bar. The Escape after each leaves the bar, so the next pass
    // starts from a plain window.
    for (const unsigned key : {VK_F10, VK_MENU}) {
        ClickButton();
        ASSERT_TRUE(Dropped(m_combo)) << key;
        m_display->InjectKeyPress(TopLevelId(m_host), key, {});
        m_display->InjectKeyPress(TopLevelId(m_host), VK_ESCAPE, {}); // leaves the bar
        Pump();
        EXPECT_FALSE(Dropped(m_combo)) << key;
        EXPECT_FALSE(IsWindowVisible(m_list)) << key;
    }
    (void)SetMenu(m_host, nullptr);
    (void)DestroyMenu(bar);
}

TEST_F(ComboTest, ADroppedListsThumbDragsWithoutClosingTheList)
{
    // Sixty items overflow the dropped list, so it gets a vertical scroll bar to drag.
    m_combo = MakeCombo(CBS_DROPDOWNLIST);
    for (int i = 0; i < 60; ++i)
        (void)SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    m_list = Info(m_combo).hwndList;
    ClickButton();
    ASSERT_TRUE(Dropped(m_combo));
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(m_list, OBJID_VSCROLL, &bar));
    // rcScrollBar is in screen coordinates and the code treats the thumb offsets as measured from
    // its top. The sum is a screen point at the thumb's middle, converted to list client
    // coordinates next.
    POINT thumb{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    (void)ScreenToClient(m_list, &thumb);
    // Forty pixels down is enough to move the top row past 0.
    const POINT to{thumb.x, thumb.y + 40};
    // The whole drag is queued first: the scroll bar follows it in a loop of its own.
    m_display->InjectMouseButton(TopLevelId(m_list), InTopLevel(m_list, thumb), MouseButton::Left, true);
    m_display->InjectMouseMove(TopLevelId(m_list), InTopLevel(m_list, to));
    m_display->InjectMouseButton(TopLevelId(m_list), InTopLevel(m_list, to), MouseButton::Left, false);
    Pump();
    EXPECT_TRUE(Dropped(m_combo));
    EXPECT_GT(SendMessageA(m_list, LB_GETTOPINDEX, 0, 0), 0);
    // After the drag the list holds the mouse again and stays dropped, so Escape can still close
    // it.
    EXPECT_EQ(GetCapture(), m_list);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(m_combo));
}

TEST_F(ComboTest, EscapeAndOutsideClicksCancelWhatHoveringSelected)
{
    DropDownList();
    (void)SendMessageA(m_combo, CB_SETCURSEL, 1, 0);
    (void)SetFocus(m_combo);
    Key(VK_F4);
    ASSERT_TRUE(Dropped(m_combo));
    // Hovering row 3 moves the selection, yet Escape restores row 1, the value the combo had
    // before dropping.
    MoveMouse(m_list, ListItemCentre(m_list, 3));
    EXPECT_EQ(Selected(m_combo), 3) << "hovering moves the list's selection";
    Forget();
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(m_combo));
    EXPECT_EQ(Selected(m_combo), 1);
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP}));

    // Alt+Down drops the list as F4 does.
    Key(VK_DOWN, ModAlt);
    ASSERT_TRUE(Dropped(m_combo));
    Forget();
    // This point in the host lies away from both the combo and its list.
    Click(m_host, POINT{300, 250});
    EXPECT_FALSE(Dropped(m_combo));
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(GetFocus(), m_combo) << "the click that closed the list went nowhere else";

    // F4 drops the list again from row 1, and Down moves the list's selection to row 2.
    Key(VK_F4);
    Key(VK_DOWN);
    Forget();
    Key(VK_RETURN);
    EXPECT_EQ(Selected(m_combo), 2) << "keys move the selection of the dropped list; Enter keeps it";
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELENDOK, CBN_CLOSEUP}));
}

// The window losing the keyboard to another program closes a dropped list and frees the mouse, as
// any other focus move does: neither the Escape that follows nor the next click is lost to a list
// left open behind the window.
TEST_F(ComboTest, DeactivationClosesTheListAndTheNextClickGoesWhereAimed)
{
    DropDownList();
    // A second combo sits below the first, at y 230, as the target of the click at the end.
    const HWND other = MakeCombo(CBS_DROPDOWNLIST, RECT{10, 230, 160, 400});
    ClickButton();
    ASSERT_TRUE(Dropped(m_combo));
    Forget();
    // The injected FocusLost stands for the top-level window losing the keyboard to another
    // program.
    DisplayEvent lost;
    lost.kind = DisplayEvent::Kind::FocusLost;
    lost.window = TopLevelId(m_host);
    m_display->InjectEvent(std::move(lost));
    Pump();
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(m_combo));
    EXPECT_FALSE(IsWindowVisible(m_list));
    EXPECT_EQ(GetCapture(), nullptr);
    // The close counts as a cancel, and the combo also reports losing focus.
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
    Click(other, POINT{Info(other).rcButton.left + 3, 5});
    EXPECT_TRUE(Dropped(other)) << "the click after Escape drops the other combo";
}

TEST_F(ComboTest, ClosedDropDownListSelectsWithKeysAndTyping)
{
    DropDownList();
    (void)SetFocus(m_combo);
    struct Step {
        unsigned key;
        int selected;
    };
    // From no selection, Down picks row 0. Then Down gives 1, End 4, Up 3, Home 0, and Page Down
    // from 0 reaches the last row, 4, with the list never dropping.
    const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 4}, {VK_UP, 3}, {VK_HOME, 0}, {VK_NEXT, 4}};
    for (const Step& step : steps) {
        Forget();
        Key(step.key);
        EXPECT_EQ(Selected(m_combo), step.selected) << "key " << step.key;
        EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELCHANGE})) << "key " << step.key;
        EXPECT_FALSE(Dropped(m_combo));
    }
    Forget();
    // The selection is on magenta (row 4), and typing g finds green, the only item starting with
    // g.
    Type("g");
    EXPECT_EQ(Text(m_combo), "green");
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_SELCHANGE}));
    // WM_SETTEXT on a drop-down list selects the item whose text matches, here regardless of case,
    // and answers CB_ERR when no item matches.
    EXPECT_EQ(SendMessageA(m_combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("CYAN")), TRUE);
    EXPECT_EQ(Selected(m_combo), 3) << "a drop-down list's text picks its item";
    EXPECT_EQ(SendMessageA(m_combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("black")), CB_ERR);
}

TEST_F(ComboTest, InfoDescribesTheFieldButtonAndParts)
{
    DropDownList();
    const COMBOBOXINFO info = Info(m_combo);
    RECT client{};
    (void)GetClientRect(m_combo, &client);
    EXPECT_EQ(info.hwndCombo, m_combo);
    EXPECT_EQ(info.hwndItem, m_combo) << "a drop-down list has no edit";
    char name[32] = {};
    (void)GetClassNameA(info.hwndList, name, sizeof(name));
    EXPECT_STREQ(name, "ComboLBox");
    EXPECT_TRUE(GetWindowLongPtrA(info.hwndList, GWL_STYLE) & WS_POPUP);
    // The button sits 2 pixels inside the right edge and is one scroll bar wide, with the field
    // wholly to its left.
    EXPECT_EQ(info.rcButton.right, client.right - 2);
    EXPECT_EQ(info.rcButton.right - info.rcButton.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_LE(info.rcItem.right, info.rcButton.left);
    EXPECT_EQ(info.stateButton, 0U);
    // An item height of -1 asks for the field's height. The client area is that plus 6, so a
    // 15-pixel field gives 21.
    EXPECT_EQ(client.bottom, SendMessageA(m_combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + 6)
        << "the height given at creation is the list's, not the field's";

    COMBOBOXINFO wrongSize{};
    // 12 is not sizeof(COMBOBOXINFO), so the call fails; it also fails on the host, which is not a
    // combo.
    wrongSize.cbSize = 12;
    EXPECT_FALSE(GetComboBoxInfo(m_combo, &wrongSize));
    COMBOBOXINFO notCombo{};
    notCombo.cbSize = sizeof(notCombo);
    EXPECT_FALSE(GetComboBoxInfo(m_host, &notCombo));
}

TEST_F(ComboTest, ScrollBarStylesNeverFrameTheCombosOwnWindow)
{
    // The class library asks for WS_VSCROLL on every combo, meaning its list: the combo's own
    // window keeps its whole width for the field and button.
    const HWND combo = MakeCombo(CBS_DROPDOWNLIST | WS_VSCROLL, {200, 10, 330, 150});
    RECT window{};
    (void)GetWindowRect(combo, &window);
    RECT client{};
    (void)GetClientRect(combo, &client);
    // Client width equal to window width means neither a frame nor a scroll bar takes any of it.
    EXPECT_EQ(client.right, window.right - window.left);
    EXPECT_FALSE(GetWindowLongPtrA(combo, GWL_STYLE) & WS_VSCROLL);
}

// A focused drop-down list shows its item in the colours the parent gives what is chosen (a skin
// has its own), and in the system's highlight when the parent gives none.
TEST_F(ComboTest, AFocusedDropDownListHighlightsInTheParentsSelectionColours)
{
    const COLORREF band = RGB(200, 221, 247), ink = RGB(20, 40, 60);
    struct Case {
        const char* name;
        bool answered;
        COLORREF band;
        COLORREF ink;
    };
    // In the first case the parent returns a brush after setting its colours. In the second it
    // sets the same colours but returns none, and the system highlight must show instead.
    const Case cases[] = {
        {"the parent's colours", true, band, ink},
        {"the system's highlight", false, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)},
    };
    DropDownList();
    (void)SendMessageA(m_combo, CB_SETCURSEL, 0, 0);
    (void)SetFocus(m_combo);
    for (const Case& c : cases) {
        // Captures c by reference, so each pass's handler answers as that pass's case says.
        Host().selection = [&](HDC dc) {
            (void)SetTextColor(dc, ink);
            (void)SetDCBrushColor(dc, band);
            return c.answered ? static_cast<HBRUSH>(GetStockObject(DC_BRUSH)) : nullptr;
        };
        (void)RedrawWindow(m_combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        const RECT field = Info(m_combo).rcItem;
        int bandPixels = 0, inkPixels = 0;
        for (int y = field.top; y < field.bottom; ++y)
            for (int x = field.left; x < field.right; ++x) {
                const std::uint32_t pixel = ShownPixel(*m_display, m_combo, POINT{x, y});
                bandPixels += pixel == RgbOf(c.band);
                inkPixels += pixel == RgbOf(c.ink);
            }
        // More than half the field must be band; for a 100 by 16 field that is over 800 pixels. A
        // handful of ink pixels shows the text drew in the expected colour.
        EXPECT_GT(bandPixels, (field.right - field.left) * (field.bottom - field.top) / 2) << c.name;
        EXPECT_GT(inkPixels, 5) << c.name;
    }
}

TEST_F(ComboTest, OwnerDrawnCombosDrawFieldAndItemsInTheirOwnName)
{
    // Every item measures 18 pixels.
    Host().heights = [](UINT) { return 18U; };
    DropDownList(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    (void)SendMessageA(m_combo, CB_SETCURSEL, 1, 0);
    Pump();
    // Earlier draws are cleared so only the forced repaint counts. It must draw just the field,
    // once, for selected item 1, marked ODS_COMBOBOXEDIT.
    Host().draws.clear();
    (void)InvalidateRect(m_combo, nullptr, TRUE);
    (void)UpdateWindow(m_combo);
    ASSERT_EQ(Host().draws.size(), 1U);
    EXPECT_EQ(Host().draws[0].itemID, 1U);
    EXPECT_EQ(Host().draws[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(Host().draws[0].hwndItem, m_combo);
    EXPECT_TRUE(Host().draws[0].itemState & ODS_COMBOBOXEDIT);

    Host().draws.clear();
    (void)SendMessageA(m_combo, CB_SHOWDROPDOWN, TRUE, 0);
    (void)UpdateWindow(m_list);
    // Dropping draws each of the five rows once. Row 1 is drawn selected, under the combo's handle
    // and control id, at 1 × 18 = 18 pixels from the list's top.
    ASSERT_EQ(Host().draws.size(), 5U);
    EXPECT_EQ(Host().draws[1].hwndItem, m_combo);
    EXPECT_EQ(Host().draws[1].CtlID, static_cast<UINT>(CONTROL_ID));
    EXPECT_EQ(Host().draws[1].itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(Host().draws[1].rcItem.top, 18);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETITEMHEIGHT, 0, 0), 18);
}

class EditComboTest : public ComboTest {
protected:
    // Replaces the drop-down list with an editable drop-down holding alpha, beta and gamma. Here
    // hwndItem is the edit, unlike in a drop-down list.
    void SetUp() override
    {
        ComboTest::SetUp();
        m_combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
        Fill(m_combo, CB_ADDSTRING, {"alpha", "beta", "gamma"});
        m_list = Info(m_combo).hwndList;
        m_edit = Info(m_combo).hwndItem;
    }

    HWND m_edit = nullptr;
};

TEST_F(EditComboTest, TheEditKeepsTheFocusWhileTheListIsOpen)
{
    ASSERT_NE(m_edit, m_combo);
    Click(m_combo, POINT{Info(m_combo).rcButton.left + 3, 5});
    EXPECT_TRUE(Dropped(m_combo));
    // Focus stays on the edit through the drop and the pick.
    EXPECT_EQ(GetFocus(), m_edit);
    Click(m_list, ListItemCentre(m_list, 1));
    EXPECT_EQ(Text(m_edit), "beta");
    EXPECT_EQ(GetFocus(), m_edit);

    Forget();
    Key(VK_F4);
    EXPECT_TRUE(Dropped(m_combo)) << "F4 in the edit drops the list";
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(m_combo));
    // The F4 drop raises DROPDOWN with no SETFOCUS, since the edit already has the focus.
    EXPECT_EQ(Notifications(m_combo), (Codes{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(EditComboTest, TypingReportsEditChanges)
{
    (void)SetFocus(m_edit);
    Forget();
    Type("x");
    EXPECT_EQ(Text(m_combo), "x");
    const Codes codes = Notifications(m_combo);
    // Both edit notifications must appear, among any others and in any order, so only membership
    // is checked.
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITUPDATE), codes.end());
    // Down from text that matches no item picks the first item, alpha, and selects its whole text,
    // characters 0 to 5.
    Key(VK_DOWN);
    EXPECT_EQ(Text(m_combo), "alpha") << "arrows in the edit step through the items";
    EXPECT_EQ(SendMessageA(m_combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 5)) << "a chosen item's text is selected";
    EXPECT_EQ(SendMessageA(m_combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
    EXPECT_EQ(SendMessageA(m_combo, CB_GETEDITSEL, 0, 0), MAKELONG(1, 3));

    (void)SendMessageA(m_combo, CB_LIMITTEXT, 6, 0);
    (void)SendMessageA(m_combo, CB_SETEDITSEL, 0, MAKELPARAM(5, 5));
    // The limit is 6 and the caret sits after the five letters of alpha, so only x fits and y and
    // z are refused.
    Type("xyz");
    EXPECT_EQ(Text(m_combo), "alphax") << "the edit takes no more than the limit";
}

// A disabled combo's text is grey, whether its field is an edit or drawn by the combo, and
// whether it was made disabled or disabled later; the parent's colours, as a form gives them,
// do not make it black.
TEST_F(EditComboTest, ADisabledCombosTextIsGrey)
{
    // Like a form, the parent answers colour requests with the window text colour and the window
    // brush; the disabled combo must still draw grey.
    Host().colours = [](HDC dc) {
        (void)SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return GetSysColorBrush(COLOR_WINDOW);
    };
    for (const DWORD kind : {CBS_DROPDOWN, CBS_DROPDOWNLIST})
        for (const bool madeDisabled : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << kind << (madeDisabled ? " made disabled" : " disabled later"));
            // The four combos get separate places: left by how they were disabled, top by kind.
            const int left = madeDisabled ? 170 : 285;
            const int top = kind == CBS_DROPDOWN ? 10 : 60;
            const HWND combo = MakeCombo(kind | (madeDisabled ? WS_DISABLED : 0), {left, top, left + 110, top + 140});
            Fill(combo, CB_ADDSTRING, {"grey"});
            (void)SendMessageA(combo, CB_SETCURSEL, 0, 0);
            (void)EnableWindow(combo, FALSE);
            // For CBS_DROPDOWN the edit holds the text; a drop-down list draws its text in its own
            // window.
            const HWND field = kind == CBS_DROPDOWN ? Info(combo).hwndItem : combo;
            (void)RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Pump();
            RECT client{};
            (void)GetClientRect(field, &client);
            int greyInk = 0;
            int blackInk = 0;
            for (int y = 0; y < client.bottom; ++y)
                for (int x = 0; x < client.right - 20; ++x) {
                    const std::uint32_t pixel = ShownPixel(*m_display, field, POINT{x, y});
                    greyInk += pixel == RgbOf(GetSysColor(COLOR_GRAYTEXT));
                    blackInk += pixel == RgbOf(GetSysColor(COLOR_WINDOWTEXT));
                }
            EXPECT_GT(greyInk, 5);
            EXPECT_EQ(blackInk, 0);
        }
}

TEST_F(EditComboTest, ASimpleComboShowsItsListBelowTheEdit)
{
    const HWND simple = MakeCombo(CBS_SIMPLE, {200, 10, 330, 150});
    Fill(simple, CB_ADDSTRING, {"one", "two", "three"});
    const COMBOBOXINFO info = Info(simple);
    // A simple combo has no button, so its state is invisible and its rectangle empty. Its list is
    // a visible child, not a popup.
    EXPECT_EQ(info.stateButton, static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
    EXPECT_TRUE(IsRectEmpty(&info.rcButton));
    EXPECT_TRUE(GetWindowLongPtrA(info.hwndList, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(info.hwndList));
    RECT combo{}, list{};
    (void)GetClientRect(simple, &combo);
    EXPECT_EQ(combo.bottom, 140) << "a simple combo keeps the height it was given";
    (void)GetWindowRect(info.hwndList, &list);
    (void)MapWindowPoints(nullptr, simple, reinterpret_cast<POINT*>(&list), 2);
    EXPECT_GE(list.top, info.rcItem.bottom + 2) << "the list stands clear of the edit's edge";
    EXPECT_EQ(list.bottom, combo.bottom);
    // The edit and the list sit in sunken edges, as in the classic look, not in black borders.
    Pump();
    EXPECT_FALSE(GetWindowLongPtrA(info.hwndItem, GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(GetWindowLongPtrA(info.hwndList, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(GetWindowLongPtrA(info.hwndList, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // A sunken edge shows shadow at its outer top-left corner, at (0, 0) for the edit and (0,
    // list.top) for the list, and dark shadow just inside.
    for (const POINT& corner : {POINT{0, 0}, POINT{0, list.top}})
        EXPECT_EQ(ShownPixel(*m_display, simple, corner), RgbOf(GetSysColor(COLOR_BTNSHADOW))) << corner.y;
    EXPECT_EQ(ShownPixel(*m_display, simple, POINT{1, 1}), RgbOf(GetSysColor(COLOR_3DDKSHADOW)));
    // Between the two edges the combo's face shows, all the way across.
    for (int y = info.rcItem.bottom; y < list.top; ++y)
        for (const int x : {0, 60, static_cast<int>(combo.right) - 1})
            EXPECT_EQ(ShownPixel(*m_display, simple, POINT{x, y}), RgbOf(GetSysColor(COLOR_BTNFACE))) << x << "," << y;
    // The combo painting itself again leaves the list's edge alone.
    (void)InvalidateRect(simple, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ShownPixel(*m_display, simple, POINT{0, list.top}), RgbOf(GetSysColor(COLOR_BTNSHADOW)));

    // Made too short for a row, the list does not show a strip of its edge.
    (void)SetWindowPos(simple, nullptr, 0, 0, 130, info.rcItem.bottom + 4, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    (void)SetWindowPos(simple, nullptr, 0, 0, 130, 140, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(IsWindowVisible(info.hwndList));

    // Clicking row 2 puts three in the edit and gives it the focus with no CBN_DROPDOWN, since the
    // list never drops.
    Forget();
    Click(info.hwndList, ListItemCentre(info.hwndList, 2));
    EXPECT_EQ(Text(simple), "three");
    EXPECT_EQ(GetFocus(), info.hwndItem);
    const Codes codes = Notifications(simple);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), CBN_DROPDOWN), codes.end());
    Key(VK_F4);
    EXPECT_FALSE(Dropped(simple)) << "a simple combo has nothing to drop";
}

} // namespace
