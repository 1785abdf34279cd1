/*
 * Tests a Windows-API menu layer running on a headless display, in three stages. First come menus
 * as plain data: items found by position and by command, item info and radio groups. Then comes
 * the pop-up's modal loop, driven by keys, clicks and events injected into the display, followed
 * by its layout and placement and the menu bar. A message-filter hook runs a test's closure at the
 * first message a menu loop reads, so checks can happen while a menu is open. The owner's window
 * procedure records notifications, presses and owner-draw requests into globals, which SetUp
 * clears and the tests read once the loop has returned.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Menus as data ---------------------------------------------------------------------------

TEST(MenuItems, ItemsAreFoundByPositionAndByCommandThroughSubmenus)
{
    // The submenu is built first so that its handle can serve as the item value of the MF_POPUP
    // item appended below.
    const HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 201, "&Deep"));
    const HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 101, "&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
    // Inserting at position 0 shifts the rest, giving First(100), Open(101), separator, More.
    // Position 2 is therefore the separator and position 3 the submenu item.
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 100, "First"));

    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 100u);
    EXPECT_EQ(GetMenuItemID(menu, 3), 0xFFFFFFFFu) << "a submenu item has no command";
    EXPECT_EQ(GetSubMenu(menu, 3), sub);
    EXPECT_EQ(GetMenuState(menu, 100, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // For an item with a submenu, the high byte of the state carries the submenu's item count.
    // Here that is one item (Deep), hence 1 << 8 next to MF_POPUP.
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_POPUP | (1u << 8));
    // An unknown command gives -1 as a UINT rather than a state.
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), 0xFFFFFFFFu);

    char text[80];
    // The search by command descends into the submenu, and the result counts characters without
    // the terminator: "&Deep" is 5, ampersand included.
    EXPECT_EQ(GetMenuStringA(menu, 201, text, sizeof(text), MF_BYCOMMAND), 5) << "found inside the submenu";
    EXPECT_STREQ(text, "&Deep");
    // CheckMenuItem returns the previous check state: 0 on the first call, MF_CHECKED on the
    // second after the item was checked.
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // EnableMenuItem likewise returns the previous state, MF_GRAYED here; for a command that
    // exists nowhere it returns -1.
    EXPECT_EQ(EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 100, MF_BYCOMMAND), 0u);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND), -1);

    // Removing position 3 detaches More but leaves sub alive. It is appended again so that
    // destroying menu takes sub with it.
    ASSERT_TRUE(RemoveMenu(menu, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub)) << "RemoveMenu keeps the submenu";
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub)) << "DestroyMenu destroys submenus";
    // Once destroyed, the handle is rejected everywhere: the count is -1 and an append fails with
    // ERROR_INVALID_MENU_HANDLE.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST(MenuItems, ItemInfoReadsAndWritesTheFieldsTheMaskNames)
{
    const HMENU menu = CreatePopupMenu();
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    // The mask names five fields, so all five of the values below are stored with the item.
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_STATE | MIIM_FTYPE;
    info.wID = 7;
    info.dwTypeData = const_cast<char*>("Seven");
    info.dwItemData = 0xBEEF;
    info.fState = MFS_CHECKED;
    info.fType = MFT_RADIOCHECK;
    ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &info));

    MENUITEMINFOA read{};
    read.cbSize = sizeof(read);
    // With only MIIM_STRING and a null dwTypeData, the call fills cch with the text length without
    // the terminator, 5 for "Seven".
    read.fMask = MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 7, FALSE, &read));
    EXPECT_EQ(read.cch, 5u) << "a null buffer asks for the length";

    char buffer[4];
    read = MENUITEMINFOA{};
    read.cbSize = sizeof(read);
    // MIIM_TYPE brings the text into dwTypeData along with the type. cch of 4 leaves room for
    // three characters and the terminator, hence "Sev".
    read.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    read.dwTypeData = buffer;
    read.cch = sizeof(buffer);
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &read));
    EXPECT_STREQ(buffer, "Sev") << "the text is cut to the buffer";
    EXPECT_EQ(read.wID, 7u);
    EXPECT_EQ(read.fState, MFS_CHECKED);
    EXPECT_EQ(read.fType, MFT_RADIOCHECK);
    EXPECT_EQ(read.dwItemData, 0xBEEFu);
    EXPECT_EQ(read.hSubMenu, nullptr);

    MENUITEMINFOA ownerDraw{};
    ownerDraw.cbSize = sizeof(ownerDraw);
    // Only the type is written: the item turns owner-drawn but keeps its checked state, so
    // GetMenuState shows both bits.
    ownerDraw.fMask = MIIM_FTYPE;
    ownerDraw.fType = MFT_OWNERDRAW;
    ASSERT_TRUE(SetMenuItemInfoA(menu, 7, FALSE, &ownerDraw));
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MF_OWNERDRAW | MF_CHECKED);
    // No item has command 8, so the write fails.
    EXPECT_FALSE(SetMenuItemInfoA(menu, 8, FALSE, &ownerDraw));
    (void)DestroyMenu(menu);
}

TEST(MenuItems, RadioCheckLeavesOneItemOfTheGroupChecked)
{
    const HMENU menu = CreatePopupMenu();
    // Four items with commands 10 to 13, of which only 10 starts checked.
    for (UINT id = 10; id < 14; ++id)
        (void)AppendMenuA(menu, MF_STRING | (id == 10 ? MF_CHECKED : 0), id, "item");
    // The group is commands 10 to 12. 11 is checked and the others in that range are cleared; 13
    // lies outside and is left as it was.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 10, 12, 11, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // The checked item also takes the radio-check type, which shows up in its state.
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
    EXPECT_EQ(GetMenuState(menu, 13, MF_BYCOMMAND) & MF_CHECKED, 0u);
    (void)DestroyMenu(menu);
}

// ---- The pop-up and its loop -----------------------------------------------------------------

struct Notification {
    // One menu message as the owner received it, with its raw parameters, so a test can check both
    // the order and the values.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message IsMenuNotification accepts, in arrival order; SetUp empties it, and tests clear it
// between cases.
std::vector<Notification> g_notes;
// Copies of each WM_DRAWITEM request, taken before OwnerProc returns, so the state of each drawing
// can be checked afterwards.
std::vector<DRAWITEMSTRUCT> g_drawn;
// Copies taken before OwnerProc writes its fixed size into the structure, so they hold what the
// menu asked for.
std::vector<MEASUREITEMSTRUCT> g_measured;
std::vector<POINT> g_presses;         // the owner's WM_LBUTTONDOWN, in client coordinates
std::optional<COLORREF> g_ownerPaint; // what the owner paints its update area with, when set
std::function<void()> g_inLoop;       // run once, at the first message the menu loop reads

// Only these messages are recorded, so the expected sequences in the tests list nothing else; key,
// paint and mouse traffic never enters g_notes.
bool IsMenuNotification(UINT message)
{
    return message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP || message == WM_INITMENU ||
           message == WM_INITMENUPOPUP || message == WM_UNINITMENUPOPUP || message == WM_MENUSELECT ||
           message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_CONTEXTMENU;
}

// Window procedure of the MenuOwner class, used by the owner and by child windows alike. It
// records, and paints or measures on request; everything else goes to DefWindowProcA.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsMenuNotification(message))
        g_notes.push_back({message, wParam, lParam});
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign of client coordinates, so presses left of or
    // above the client area are stored as negatives.
    if (message == WM_LBUTTONDOWN)
        g_presses.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // While g_ownerPaint is set, the update area is filled with that colour, so a test can tell
    // freshly repainted pixels from what a menu left behind. Returning 0 skips the default
    // processing.
    if (message == WM_PAINT && g_ownerPaint) {
        PAINTSTRUCT ps{};
        const HDC dc = BeginPaint(hwnd, &ps);
        const HBRUSH brush = CreateSolidBrush(*g_ownerPaint);
        (void)FillRect(dc, &ps.rcPaint, brush);
        (void)DeleteObject(brush);
        (void)EndPaint(hwnd, &ps);
        return 0;
    }
    // Every owner-drawn item measures 120 by 30; the owner-draw test checks the drawn rectangles
    // against exactly these numbers.
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        g_measured.push_back(*mis);
        mis->itemWidth = 120;
        mis->itemHeight = 30;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        g_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A WH_MSGFILTER hook: the code MSGF_MENU arrives while a menu loop reads a message, which is when
// the pending closure runs.
LRESULT MenuFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU && g_inLoop) {
        // The closure is moved out and the global cleared before it runs. A moved-from
        // std::function is not guaranteed empty, and messages the action pumps through the same
        // loop must not start it a second time.
        const auto action = std::move(g_inLoop);
        g_inLoop = nullptr;
        action();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string ClassOf(HWND hwnd)
{
    // Zero-filled so that a failed lookup yields an empty string rather than leftover bytes.
    char name[64] = {};
    (void)GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

// A pop-up menu's items as they are painted, on the menu colour, into a bitmap of the menu's size.
class PaintedMenu {
public:
    // Members initialise in declaration order, which is also the order they depend on each other:
    // the bitmap needs the layout's size and the screen DC. Reordering the fields would read them
    // before they are set.
    PaintedMenu(HMENU menu, HWND owner)
        : m_layout(winapi_user::detail::LayoutMenu(menu, owner)), m_screen(GetDC(nullptr)),
          m_dc(CreateCompatibleDC(m_screen)),
          m_bitmap(CreateCompatibleBitmap(m_screen, m_layout.size.cx, m_layout.size.cy)),
          m_old(SelectObject(m_dc, m_bitmap))
    {
        // The whole bitmap is filled with the menu colour before the items are painted, so any
        // pixel the items leave untouched reads as COLOR_MENU.
        const RECT all{0, 0, m_layout.size.cx, m_layout.size.cy};
        (void)FillRect(m_dc, &all, GetSysColorBrush(COLOR_MENU));
        winapi_user::detail::PaintMenuItems(m_dc, menu, m_layout, -1, owner);
    }

    // The original bitmap is selected back before the bitmap is deleted, because a GDI object
    // still selected into a DC cannot be deleted. The rest is released in reverse order of
    // creation.
    ~PaintedMenu()
    {
        (void)SelectObject(m_dc, m_old);
        (void)DeleteObject(m_bitmap);
        (void)DeleteDC(m_dc);
        (void)ReleaseDC(nullptr, m_screen);
    }

    // Copying is deleted because two copies would free the same GDI handles twice.
    PaintedMenu(const PaintedMenu&) = delete;
    PaintedMenu& operator=(const PaintedMenu&) = delete;

    [[nodiscard]] const winapi_user::detail::MenuLayout& Layout() const { return m_layout; }

    // The pixels of item `index` in the menu text colour, from column `from` of the item on: how
    // many, and the first and last column.
    struct Ink {
        // The defaults mark "no ink": count 0 and first beyond last. Callers assert count > 0
        // before using first and last.
        int count = 0;
        int first = INT_MAX;
        int last = -1;
    };
    // Scans every pixel of the item's rectangle, from column item.left + from to item.right - 1,
    // and counts only exact matches with COLOR_MENUTEXT. For an item spanning 3..100 with from =
    // 20, columns 23 to 99 are read. first and last are bitmap columns, not offsets within the
    // item.
    [[nodiscard]] Ink InkOf(std::size_t index, int from = 0) const
    {
        Ink ink;
        const RECT& item = m_layout.items[index];
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = item.left + from; x < item.right; ++x)
                if (GetPixel(m_dc, x, y) == GetSysColor(COLOR_MENUTEXT)) {
                    ++ink.count;
                    ink.first = std::min(ink.first, x);
                    ink.last = std::max(ink.last, x);
                }
        return ink;
    }

private:
    winapi_user::detail::MenuLayout m_layout;
    HDC m_screen;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

class MenuLoopTest : public ::testing::Test {
protected:
    // Command ids of the fixture's menu; DEEP lives in the submenu.
    static constexpr UINT OPEN = 101, LOCKED = 102, SAVE = 103, DEEP = 201;

    void SetUp() override
    {
        // The display is selected anew for each test; the fixture keeps a pointer to inject input
        // into it and never frees it.
        m_display = &SelectHeadlessDisplay();
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        // A system colour index plus one stands in for a brush, the usual class-background
        // convention, so the client area is painted in COLOR_WINDOW.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = "MenuOwner";
        (void)RegisterClassA(&wc);
        // The owner is 400 by 300 at (100, 100); MenuBarTest relies on the 400-pixel width staying
        // the same.
        m_owner = CreateWindowExA(0, "MenuOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        // The hook is installed for this thread only, which is where every menu loop in these
        // tests runs.
        m_hook = SetWindowsHookExA(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId());
        m_sub = CreatePopupMenu();
        (void)AppendMenuA(m_sub, MF_STRING, DEEP, "&Deep");
        // Positions in m_menu: 0 Open, 1 separator, 2 Locked (grayed), 3 Save with a tab
        // accelerator, 4 More with the submenu. Tests rely on these, such as index 4 for More.
        m_menu = CreatePopupMenu();
        (void)AppendMenuA(m_menu, MF_STRING, OPEN, "&Open");
        (void)AppendMenuA(m_menu, MF_SEPARATOR, 0, nullptr);
        (void)AppendMenuA(m_menu, MF_STRING | MF_GRAYED, LOCKED, "&Locked");
        (void)AppendMenuA(m_menu, MF_STRING, SAVE, "&Save\tCtrl+S");
        (void)AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_sub), "&More");
        // Creation and activation messages are dispatched before the records are cleared, so each
        // test sees only the notifications it caused.
        Pump();
        g_notes.clear();
        g_drawn.clear();
        g_measured.clear();
        g_presses.clear();
    }

    // The globals are reset first so that a closure capturing a finished test's locals cannot run
    // later. Destroying m_menu also destroys m_sub, which hangs under More.
    void TearDown() override
    {
        g_inLoop = nullptr;
        g_ownerPaint.reset();
        (void)UnhookWindowsHookEx(m_hook);
        (void)DestroyMenu(m_menu);
        (void)DestroyWindow(m_owner);
        Pump();
    }

    // Drains the queue without waiting and returns once it is empty. A dispatched message, such as
    // Alt+Space, may start a menu loop that runs to its end inside this call.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    }

    // Each pair is a virtual key and the text it types. The presses are only queued here;
    // whichever loop reads next consumes them in order.
    void Keys(std::initializer_list<std::pair<UINT, const char*>> keys)
    {
        for (const auto& [key, text] : keys)
            m_display->InjectKeyPress(Id(m_owner), key, text);
    }

    // Runs the menu at the owner's client origin; `inLoop` runs inside the loop.
    BOOL Track(UINT flags, std::function<void()> inLoop = nullptr)
    {
        // The closure is set before the call, so the hook finds it at the loop's first message.
        g_inLoop = std::move(inLoop);
        (void)PostMessageA(m_owner, WM_NULL, 0, 0); // so that the loop reads a message at once
        // The owner's client origin in screen coordinates is where the pop-up is asked to appear.
        POINT at{0, 0};
        (void)ClientToScreen(m_owner, &at);
        // Returns once the menu ends. With TPM_RETURNCMD it returns the chosen command or 0 and
        // posts nothing; without it, the choice is posted to the owner as WM_COMMAND.
        return TrackPopupMenu(m_menu, flags, at.x, at.y, 0, m_owner, nullptr);
    }

    // The display identifies windows by the HWND's value.
    static WindowId Id(HWND hwnd) { return reinterpret_cast<WindowId>(hwnd); }

    static std::vector<UINT> Messages()
    {
        std::vector<UINT> messages;
        for (const auto& note : g_notes)
            messages.push_back(note.message);
        return messages;
    }

    // LOWORD of WM_MENUSELECT's wParam: a command id for plain items, a position for items with a
    // submenu, and 0 in the message sent when the menu closes.
    static std::vector<WORD> Selected()
    {
        std::vector<WORD> items;
        for (const auto& note : g_notes)
            if (note.message == WM_MENUSELECT)
                items.push_back(LOWORD(note.wParam));
        return items;
    }

    // InjectClick takes coordinates relative to the owner's window rectangle. With the window's
    // left-top at (100, 100), a screen point (150, 130) becomes (50, 30).
    void ClickAt(POINT screen)
    {
        RECT owner{};
        (void)GetWindowRect(m_owner, &owner);
        m_display->InjectClick(Id(m_owner), POINT{screen.x - owner.left, screen.y - owner.top});
    }

    HeadlessDisplay* m_display = nullptr;
    HWND m_owner = nullptr;
    HHOOK m_hook = nullptr;
    HMENU m_menu = nullptr;
    HMENU m_sub = nullptr;
};

TEST_F(MenuLoopTest, KeyboardChoiceSkipsSeparatorsAndGrayedItemsAndIsPostedAsCommand)
{
    // Queued before the menu opens. The first Down makes Open hot, the second skips the separator
    // and the grayed Locked to reach Save, and Return chooses it.
    Keys({{VK_DOWN, ""}, {VK_DOWN, ""}, {VK_RETURN, ""}});
    // Without TPM_RETURNCMD the call returns TRUE and posts WM_COMMAND. It is dispatched only by
    // the Pump below, which is why WM_COMMAND comes after WM_EXITMENULOOP.
    EXPECT_EQ(Track(TPM_LEFTALIGN | TPM_TOPALIGN), TRUE);
    Pump();

    // clang-format off
    const std::vector<UINT> expected{WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP, WM_MENUSELECT,
                                     WM_MENUSELECT,    WM_MENUSELECT,      WM_UNINITMENUPOPUP, WM_EXITMENULOOP,
                                     WM_COMMAND};
    // clang-format on
    EXPECT_EQ(Messages(), expected);
    // The two hot items and then the closing selection, whose item is 0.
    EXPECT_EQ(Selected(), (std::vector<WORD>{OPEN, SAVE, 0}));
    // Index 2 is WM_INITMENUPOPUP, whose wParam is the menu being opened.
    EXPECT_EQ(g_notes[2].wParam, reinterpret_cast<WPARAM>(m_menu));
    EXPECT_EQ(HIWORD(g_notes[5].wParam), 0xFFFF) << "the closing WM_MENUSELECT";
    EXPECT_EQ(g_notes[5].lParam, 0);
    // The command's id is in wParam, with zero in the high word.
    EXPECT_EQ(g_notes.back().wParam, SAVE);
}

TEST_F(MenuLoopTest, ReturnCmdGivesTheChoiceAndPostsNothing)
{
    Keys({{VK_UP, ""}, {VK_UP, ""}, {VK_RETURN, ""}}); // up wraps to the last item, then Save
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(SAVE));
    Pump();
    // With TPM_RETURNCMD the choice is only returned, so the exit notification is the last thing
    // the owner hears.
    EXPECT_EQ(Messages().back(), WM_EXITMENULOOP);
}

// What the menu covered paints again, and shows, before its choice comes back, let alone is acted
// on: a command that takes long finds the menu's picture gone from the screen.
TEST_F(MenuLoopTest, WhatTheMenuCoveredIsRepaintedBeforeTheChoiceComesBack)
{
    RECT menuArea{};
    RECT submenuArea{};
    const BOOL chosen = Track(TPM_RETURNCMD, [&] {
        // Up from no hot item wraps to More, and Right opens its submenu. Pumping here lets the
        // menu take both keys, so the submenu is open when its item rectangle is read.
        Keys({{VK_UP, ""}, {VK_RIGHT, ""}}); // the submenu, open beside the menu
        Pump();
        (void)GetMenuItemRect(m_owner, m_menu, 0, &menuArea);
        (void)GetMenuItemRect(m_owner, m_sub, 0, &submenuArea);
        // The owner's colour changes only after the rectangles are taken, so red in those areas
        // can come only from a repaint made as the menus closed.
        g_ownerPaint = RGB(255, 0, 0); // the owner's picture changed meanwhile
        Keys({{VK_RETURN, ""}});
    });
    ASSERT_EQ(chosen, static_cast<BOOL>(DEEP));
    // The screen rectangles are mapped into the owner's client coordinates. ShownPixel reads what
    // the display shows in 0xRRGGBB form, so red reads 0xFF0000, while RGB(255, 0, 0) as a
    // COLORREF is 0x0000FF.
    for (RECT area : {menuArea, submenuArea}) {
        (void)MapWindowPoints(nullptr, m_owner, reinterpret_cast<LPPOINT>(&area), 2);
        const POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        EXPECT_EQ(ShownPixel(*m_display, m_owner, middle), 0xFF0000U) << "at " << middle.x << "," << middle.y;
    }
}

// A handler the loop runs may handle messages itself (the manager refreshes a grid from its timer
// that way): keys typed meanwhile still go to the menu, not to the window with the focus.
TEST_F(MenuLoopTest, KeysTakenByAHandlersOwnMessageLoopAreStillTheMenus)
{
    const BOOL chosen = Track(TPM_RETURNCMD, [this] {
        // Open, then Save, then Return, all read by the handler's own pump rather than by the menu
        // loop directly.
        Keys({{VK_DOWN, ""}, {VK_DOWN, ""}, {VK_RETURN, ""}});
        Pump();
        (void)EndMenu(); // keys taken by the owner would leave the menu waiting
    });
    // SAVE rather than 0 proves Return reached the menu: EndMenu alone cancels with 0, as the
    // cancel test shows.
    EXPECT_EQ(chosen, static_cast<BOOL>(SAVE));
}

// A box a handler opens while the menu is up is the active window: the keys are its.
TEST_F(MenuLoopTest, ABoxOpenedWhileTheMenuIsUpTakesTheKeys)
{
    int answer = 0;
    (void)Track(TPM_RETURNCMD, [&] {
        // Queued before the box opens, so the Escape is read by the box's loop and cancels it. The
        // menu stays open until EndMenu.
        Keys({{VK_ESCAPE, ""}});
        answer = MessageBoxA(m_owner, "Are you sure?", "Norra", MB_OKCANCEL);
        (void)EndMenu();
    });
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(MenuLoopTest, EscapeCancelsAndAMnemonicChoosesAtOnce)
{
    // Down makes Open hot, then Escape cancels: 0 and no choice.
    Keys({{VK_DOWN, ""}, {VK_ESCAPE, ""}});
    EXPECT_EQ(Track(TPM_RETURNCMD), 0);
    // A mnemonic of an enabled item chooses it at once, without Return.
    Keys({{'S', "s"}});
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(SAVE));
    Keys({{'L', "l"}, {VK_ESCAPE, ""}});
    EXPECT_EQ(Track(TPM_RETURNCMD), 0) << "the mnemonic of a grayed item chooses nothing";
    // With TPM_RETURNCMD nothing is posted, so after pumping no WM_COMMAND may appear from any of
    // the three menus.
    Pump();
    for (const auto& note : g_notes)
        EXPECT_NE(note.message, WM_COMMAND);
}

TEST_F(MenuLoopTest, RightOpensTheSubmenuAndEscapeClosesOnlyIt)
{
    Keys({{'M', "m"}, {VK_ESCAPE, ""}, {VK_RIGHT, ""}, {VK_RETURN, ""}});
    // "m" opens the submenu (with its first item hot), Escape closes it, Right opens it again.
    EXPECT_EQ(Track(TPM_RETURNCMD), static_cast<BOOL>(DEEP));
    std::vector<WPARAM> initialised;
    for (const auto& note : g_notes)
        if (note.message == WM_INITMENUPOPUP)
            initialised.push_back(note.wParam);
    // The submenu is initialised afresh each time it opens, so it appears twice after the main
    // menu.
    EXPECT_EQ(initialised, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(m_menu), reinterpret_cast<WPARAM>(m_sub),
                                                reinterpret_cast<WPARAM>(m_sub)}));
    const auto selected = Selected();
    ASSERT_GE(selected.size(), 2u);
    EXPECT_EQ(selected[0], 4) << "a submenu item is named by its position";
    EXPECT_EQ(selected[1], DEEP);
}

TEST_F(MenuLoopTest, ThePopupIsATopmostMenuWindowThatNeverTakesTheActivation)
{
    HWND popup = nullptr;
    EXPECT_EQ(Track(TPM_RETURNCMD,
                    [&] {
                        // #32768 is the class of the pop-up menu window; the first window of that
                        // class found is the only menu open.
                        popup = FindWindowA("#32768", nullptr);
                        ASSERT_NE(popup, nullptr);
                        EXPECT_EQ(ClassOf(popup), "#32768");
                        EXPECT_EQ(GetActiveWindow(), m_owner);
                        EXPECT_EQ(GetWindow(popup, GW_OWNER), m_owner);
                        EXPECT_TRUE(IsWindowVisible(popup));
                        // Both extended styles must be set: the pop-up stays on top and is not an
                        // application window.
                        EXPECT_EQ(GetWindowLongA(popup, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
                                  static_cast<LONG>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
                        EXPECT_EQ(SendMessageA(popup, MN_GETHMENU, 0, 0), reinterpret_cast<LRESULT>(m_menu));
                        RECT item{};
                        // With a null window the item rectangle is in screen coordinates, which is
                        // what ClickAt expects; its centre is on Open.
                        ASSERT_TRUE(GetMenuItemRect(nullptr, m_menu, 0, &item));
                        ClickAt(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
                    }),
              static_cast<BOOL>(OPEN));
    EXPECT_EQ(GetActiveWindow(), m_owner) << "clicking the pop-up left the activation alone";
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(MenuLoopTest, AClickOutsideOrEndMenuCancels)
{
    // The three ways to cancel: a click at screen (5, 5), above and left of a pop-up that starts
    // at the owner's client origin, EndMenu, and WM_CANCELMODE sent to the pop-up.
    EXPECT_EQ(Track(TPM_RETURNCMD, [&] { ClickAt(POINT{5, 5}); }), 0);
    EXPECT_EQ(Track(TPM_RETURNCMD, [] { EXPECT_TRUE(EndMenu()); }), 0);
    EXPECT_EQ(Track(TPM_RETURNCMD, [] { (void)SendMessageA(FindWindowA("#32768", nullptr), WM_CANCELMODE, 0, 0); }), 0);
    // EndMenu reports FALSE once no menu loop is running.
    EXPECT_FALSE(EndMenu()) << "no menu is open";
}

// The menu holds the display's pointer, so that a click on the desktop or on another program
// reaches it and ends it; and it ends when the program loses the activation.
TEST_F(MenuLoopTest, TheMenuHoldsThePointerAndEndsWhenTheProgramIsDeactivated)
{
    HWND popup = nullptr;
    WindowId grabbed = 0;
    EXPECT_EQ(Track(TPM_RETURNCMD,
                    [&] {
                        popup = FindWindowA("#32768", nullptr);
                        // Read while the menu is up: the display's pointer grab belongs to the
                        // pop-up window.
                        grabbed = m_display->PointerGrabWindow();
                        DisplayEvent lost;
                        // The owner losing focus at the display ends the menu as a cancel, so
                        // Track returns 0.
                        lost.kind = DisplayEvent::Kind::FocusLost;
                        lost.window = Id(m_owner);
                        m_display->InjectEvent(lost);
                    }),
              0);
    EXPECT_EQ(grabbed, Id(popup));
    EXPECT_EQ(m_display->PointerGrabWindow(), 0U) << "given back when the menu ends";
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(MenuLoopTest, AClickOutsideThatEndsTheMenuStillReachesTheWindowUnderIt)
{
    // A point inside the 400 by 300 owner's client area, away from the pop-up at its origin.
    POINT target{300, 200};
    POINT screen = target;
    (void)ClientToScreen(m_owner, &screen);
    EXPECT_EQ(Track(TPM_RETURNCMD, [&] { ClickAt(screen); }), 0);
    Pump();
    // The click both ends the menu and arrives once as WM_LBUTTONDOWN in client coordinates,
    // delivered by the Pump after the loop.
    ASSERT_EQ(g_presses.size(), 1U);
    EXPECT_EQ(g_presses[0].x, target.x);
    EXPECT_EQ(g_presses[0].y, target.y);
}

TEST_F(MenuLoopTest, OwnerDrawnItemsAreMeasuredAndDrawnWithTheirState)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    // The same structure is used for both items, so Locked also gets item data 0x5EED; only the
    // state differs.
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
    info.fType = MFT_OWNERDRAW;
    info.dwItemData = 0x5EED;
    info.fState = MFS_CHECKED;
    ASSERT_TRUE(SetMenuItemInfoA(m_menu, OPEN, FALSE, &info));
    info.fState = MFS_GRAYED;
    ASSERT_TRUE(SetMenuItemInfoA(m_menu, LOCKED, FALSE, &info));

    EXPECT_EQ(Track(TPM_RETURNCMD,
                    [&] {
                        // A key sent to the menu window moves the hot item, as the skin engine
                        // does it; then the change is painted.
                        const HWND popup = FindWindowA("#32768", nullptr);
                        (void)SendMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
                        (void)UpdateWindow(popup);
                        // The menu ends as a cancel, so Track gives 0 whatever was hot.
                        EndMenu();
                    }),
              0);
    // One measure per owner-drawn item; Open at position 0 is measured first.
    ASSERT_EQ(g_measured.size(), 2u);
    EXPECT_EQ(g_measured[0].CtlType, ODT_MENU);
    EXPECT_EQ(g_measured[0].itemID, OPEN);
    EXPECT_EQ(g_measured[0].itemData, 0x5EEDu);

    bool sawPlain = false, sawSelected = false, sawGrayed = false;
    for (const auto& dis : g_drawn) {
        EXPECT_EQ(dis.CtlType, ODT_MENU);
        // For menu items the drawing structure carries the menu handle where a control would carry
        // its window.
        EXPECT_EQ(dis.hwndItem, reinterpret_cast<HWND>(m_menu));
        // The height is exactly the 30 OwnerProc answered; the width may exceed 120 because the
        // column takes the widest item.
        EXPECT_EQ(dis.rcItem.bottom - dis.rcItem.top, 30);
        EXPECT_GE(dis.rcItem.right - dis.rcItem.left, 120);
        // Open is drawn plain when the menu first paints, and again as selected after Down makes
        // it hot.
        if (dis.itemID == OPEN) {
            EXPECT_TRUE(dis.itemState & ODS_CHECKED);
            (dis.itemState & ODS_SELECTED ? sawSelected : sawPlain) = true;
        }
        if (dis.itemID == LOCKED)
            sawGrayed = (dis.itemState & ODS_GRAYED) != 0;
    }
    EXPECT_TRUE(sawPlain);
    EXPECT_TRUE(sawSelected) << "the hot item is drawn again as selected";
    EXPECT_TRUE(sawGrayed);
}

TEST_F(MenuLoopTest, PrintRendersTheFrameAndTheHotItemIntoAnyDc)
{
    std::uint32_t hot = 0, background = 0;
    (void)Track(TPM_RETURNCMD, [&] {
        const HWND popup = FindWindowA("#32768", nullptr);
        (void)SendMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
        RECT window{}, item{};
        (void)GetWindowRect(popup, &window);
        ASSERT_TRUE(GetMenuItemRect(nullptr, m_menu, 0, &item));
        const HDC screen = GetDC(nullptr);
        const HDC dc = CreateCompatibleDC(screen);
        // The bitmap matches the pop-up's whole window, frame included, so window-relative offsets
        // index it directly.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, window.right - window.left, window.bottom - window.top);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        (void)SendMessageA(popup, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
        // Two pixels in from the hot item's top-left corner, converted from screen to
        // window-relative coordinates.
        hot = GetPixel(dc, item.left - window.left + 2, item.top - window.top + 2);
        background = GetPixel(dc, item.left - window.left + 2, item.bottom - window.top + 8); // beside the separator
        (void)SelectObject(dc, old);
        (void)DeleteObject(bitmap);
        (void)DeleteDC(dc);
        (void)ReleaseDC(nullptr, screen);
        EndMenu();
    });
    EXPECT_EQ(hot, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(background, GetSysColor(COLOR_MENU));
}

// The default item (Close in the system menu) is written in bold: the same label carries more ink.
TEST_F(MenuLoopTest, TheDefaultItemIsWrittenInBold)
{
    const HMENU menu = CreatePopupMenu();
    (void)AppendMenuA(menu, MF_STRING, 1, "Close");
    (void)AppendMenuA(menu, MF_STRING | MF_DEFAULT, 2, "Close");
    {
        const PaintedMenu painted(menu, m_owner);
        ASSERT_EQ(painted.Layout().items.size(), 2U);
        const int plain = painted.InkOf(0).count;
        EXPECT_GT(plain, 0);
        // More than a quarter more ink than the plain label. If plain has 200 pixels, the default
        // item needs more than 250, because 200 / 4 = 50 in integer division.
        EXPECT_GT(painted.InkOf(1).count, plain + plain / 4);
    }
    (void)DestroyMenu(menu);
}

// Short labels lie at the left of a pop-up as menu items do, well clear of its right side, not
// centred in it like the captions of stacked buttons.
TEST_F(MenuLoopTest, ShortLabelsLieAtTheLeftOfThePopup)
{
    const HMENU menu = CreatePopupMenu();
    (void)AppendMenuA(menu, MF_STRING, 1, "&Open");
    (void)AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    (void)AppendMenuA(menu, MF_STRING, 2, "E&xit");
    {
        const PaintedMenu painted(menu, m_owner);
        ASSERT_EQ(painted.Layout().items.size(), 3U);
        for (const std::size_t index : {std::size_t{0}, std::size_t{2}}) {
            const RECT& item = painted.Layout().items[index];
            const PaintedMenu::Ink ink = painted.InkOf(index);
            ASSERT_GT(ink.count, 0) << index;
            // The margin on the right must exceed twice the margin on the left. With an item
            // spanning 0..150 and ink at 20..60, 149 - 60 = 89 against 2 * 20 = 40, which passes;
            // centred text would not.
            EXPECT_GT(item.right - 1 - ink.last, 2 * (ink.first - item.left)) << "item " << index;
        }
    }
    (void)DestroyMenu(menu);
}

// The text after a tab starts in a column the items share, whatever its width; the text after
// "\a" ends at the column's right.
TEST_F(MenuLoopTest, AcceleratorsStartInACommonColumnAndOnlyTextAfterBellEndsAtItsRight)
{
    const HMENU menu = CreatePopupMenu();
    // Every label starts with "I", so the label's ink is the same in each item and only the
    // accelerator part differs.
    for (const char* label : {"I\tCtrl+F4", "I\tF1", "I\aCtrl+F4", "I\aF1"})
        (void)AppendMenuA(menu, MF_STRING, 1, label);
    {
        const PaintedMenu painted(menu, m_owner);
        ASSERT_EQ(painted.Layout().items.size(), 4U);
        // An offset from the item's left, six columns past where the "I" starts, so scans from
        // there see the accelerator. If an item starts at column 3 and its "I" at 25, afterLabel
        // is 28 and scanning begins at column 31.
        const int afterLabel = painted.InkOf(0).first - painted.Layout().items[0].left + 6;
        std::vector<PaintedMenu::Ink> accelerators;
        for (std::size_t i = 0; i < 4; ++i) {
            accelerators.push_back(painted.InkOf(i, afterLabel));
            ASSERT_GT(accelerators.back().count, 0) << i;
        }
        // Within a glyph's side bearing.
        EXPECT_NEAR(accelerators[0].first, accelerators[1].first, 2) << "tab: left-aligned in one column";
        // Left-aligned, the short "F1" ends well before the longer "Ctrl+F4".
        EXPECT_LT(accelerators[1].last, accelerators[0].last - 10);
        EXPECT_NEAR(accelerators[2].last, accelerators[3].last, 2) << "bell: right-aligned";
        // Right-aligned, the short text instead starts well after the long one.
        EXPECT_GT(accelerators[3].first, accelerators[2].first + 10);
    }
    (void)DestroyMenu(menu);
}

TEST_F(MenuLoopTest, AltSpaceOpensTheSystemMenuWhoseChoiceIsASystemCommand)
{
    // Queued for the owner: Alt+Space reaches the default processing when Pump dispatches it, and
    // the system menu's loop then reads the "n".
    m_display->InjectKeyPress(Id(m_owner), VK_SPACE, " ", ModAlt);
    m_display->InjectKeyPress(Id(m_owner), 'N', "n"); // Mi&nimize
    HMENU shown = nullptr;
    // Set after the keys are queued but before Pump, so it runs at the first message the system
    // menu's loop reads.
    g_inLoop = [&] {
        shown = reinterpret_cast<HMENU>(SendMessageA(FindWindowA("#32768", nullptr), MN_GETHMENU, 0, 0));
    };
    Pump();
    // GetSystemMenu with FALSE returns the window's own system menu, the one the loop showed.
    EXPECT_EQ(shown, GetSystemMenu(m_owner, FALSE));
    EXPECT_TRUE(IsIconic(m_owner));
    EXPECT_EQ(GetMenuState(shown, static_cast<UINT>(SC_RESTORE), MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED)
        << "the window was neither minimised nor maximised when the menu opened";
    bool sawMinimize = false;
    for (const auto& note : g_notes)
        sawMinimize |= note.message == WM_SYSCOMMAND && (note.wParam & 0xFFF0) == SC_MINIMIZE;
    EXPECT_TRUE(sawMinimize);
}

TEST_F(MenuLoopTest, AClickOnTheCaptionIconOpensTheSystemMenuUnderIt)
{
    HMENU shown = nullptr;
    RECT popup{};
    g_inLoop = [&] {
        const HWND window = FindWindowA("#32768", nullptr);
        shown = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
        (void)GetWindowRect(window, &popup);
        EndMenu();
    };
    (void)PostMessageA(m_owner, WM_NULL, 0, 0);
    RECT frame{};
    (void)GetWindowRect(m_owner, &frame);
    (void)SendMessageA(m_owner, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(frame.left + 8, frame.top + 8));
    EXPECT_EQ(shown, GetSystemMenu(m_owner, FALSE));
    POINT client{0, 0};
    (void)ClientToScreen(m_owner, &client);
    EXPECT_EQ(popup.top, client.y) << "right under the caption";
    // The window is sizable and in its normal state, so Size is enabled.
    EXPECT_EQ(GetMenuState(shown, static_cast<UINT>(SC_SIZE), MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_FALSE(IsWindow(FindWindowA("#32768", nullptr)));
}

// ---- Where the pop-up lies and how its items are set out ---------------------------------------

// How many items each column holds, left to right; each column must stack its items from the top.
std::vector<int> ColumnsOf(const winapi_user::detail::MenuLayout& layout)
{
    std::map<LONG, std::vector<RECT>> columns;
    for (const RECT& item : layout.items)
        columns[item.left].push_back(item);
    std::vector<int> counts;
    for (const auto& [left, items] : columns) {
        LONG top = 0;
        for (const RECT& item : items) {
            EXPECT_EQ(item.top, top) << "column at " << left;
            top = item.bottom;
        }
        counts.push_back(static_cast<int>(items.size()));
    }
    return counts;
}

TEST_F(MenuLoopTest, ItemsStandInOneColumnUnlessABreakAsksOrTheWorkAreaIsTooShort)
{
    namespace detail = winapi_user::detail;
    // Six items with commands 10 to 15; the third and fifth take the given flags, which is where
    // breaks are placed.
    const auto sixItems = [](UINT thirdFlags, UINT fifthFlags) {
        const HMENU menu = CreatePopupMenu();
        const char* labels[] = {"Call",           "Send Message",       "Details And Edit",
                                "Add New Number", "Delete This Number", "Delete All Numbers"};
        for (UINT i = 0; i < 6; ++i)
            (void)AppendMenuA(menu, MF_STRING | (i == 2 ? thirdFlags : i == 4 ? fifthFlags : 0), 10 + i, labels[i]);
        return menu;
    };
    const HMENU plain = sixItems(0, 0);
    const detail::MenuLayout one = detail::LayoutMenu(plain, m_owner);
    EXPECT_EQ(ColumnsOf(one), std::vector<int>{6});
    EXPECT_TRUE(one.barBreaks.empty());

    const HMENU broken = sixItems(MF_MENUBARBREAK, MF_MENUBREAK);
    const detail::MenuLayout three = detail::LayoutMenu(broken, m_owner);
    // The bar break on the third item and the plain break on the fifth start new columns at items
    // 2 and 4, giving 2, 2, 2.
    EXPECT_EQ(ColumnsOf(three), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(three.barBreaks.size(), 1U) << "only the bar break draws a line";

    // A work area three items high (and the frame) breaks the plain menu into columns of three.
    const LONG itemHeight = one.items[0].bottom - one.items[0].top;
    // The first rectangle is the screen and the second the work area, made exactly three items
    // plus the top and bottom MENU_BORDER high.
    m_display->SetScreenRect(RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 3 * itemHeight + 2 * detail::MENU_BORDER});
    const detail::MenuLayout wrapped = detail::LayoutMenu(plain, m_owner);
    EXPECT_EQ(ColumnsOf(wrapped), (std::vector<int>{3, 3}));
    // Columns of two already fit under three items, so the breaks alone decide them.
    EXPECT_EQ(ColumnsOf(detail::LayoutMenu(broken, m_owner)), (std::vector<int>{2, 2, 2}))
        << "columns that fit stay as the breaks made them";
    (void)DestroyMenu(plain);
    (void)DestroyMenu(broken);
}

TEST_F(MenuLoopTest, APopupThatWouldPassTheWorkAreasEdgeTurnsToTheOtherSideOfThePoint)
{
    const RECT work{0, 0, 1024, 740}; // a panel takes the screen's bottom 28 pixels
    m_display->SetScreenRect(RECT{0, 0, 1024, 768}, work);
    RECT size{};
    (void)Track(TPM_RETURNCMD, [&] {
        (void)GetWindowRect(FindWindowA("#32768", nullptr), &size);
        EndMenu();
    });
    const LONG width = size.right - size.left, height = size.bottom - size.top;
    ASSERT_GT(width, 0);

    struct Case {
        const char* name;
        POINT at;
        UINT flags;
        POINT expectedOrigin;
    };
    // Expected origins flip the pop-up to the other side of the point when it would pass the work
    // area. If the width were 150, a point at x 1020 gives 870, because 1020 + 150 passes 1024.
    // Centred at x = width / 2, the left edge lands exactly on 0.
    const std::vector<Case> cases = {
        {"room below and right", {200, 150}, TPM_LEFTALIGN | TPM_TOPALIGN, {200, 150}},
        {"near the right edge: left of the point", {1020, 150}, TPM_LEFTALIGN, {1020 - width, 150}},
        {"near the work area's bottom: above the point", {200, 735}, TPM_TOPALIGN, {200, 735 - height}},
        {"near the corner: both", {1020, 735}, 0, {1020 - width, 735 - height}},
        {"right and bottom aligned near the top left corner: right of and below it",
         {3, 4},
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {3, 4}},
        {"no room on either side: pushed inside", {width / 2, 735}, TPM_CENTERALIGN, {0, 735 - height}},
    };
    // Each case installs its closure, posts WM_NULL so the loop reads at once, and tracks with
    // TPM_RETURNCMD; EndMenu in the closure ends it.
    for (const Case& c : cases) {
        RECT popup{};
        std::uint32_t inner[2] = {};
        g_inLoop = [&] {
            const HWND window = FindWindowA("#32768", nullptr);
            (void)GetWindowRect(window, &popup);
            // The frame's inner ring, at two opposite corners, is on the screen: nothing cut it.
            inner[0] = m_display->ScreenPixel(popup.left + 2, popup.top + 2);
            // The pixels are read from the screen, so a pop-up partly outside the screen would not
            // show the menu colour there.
            inner[1] = m_display->ScreenPixel(popup.right - 3, popup.bottom - 3);
            EndMenu();
        };
        (void)PostMessageA(m_owner, WM_NULL, 0, 0);
        (void)TrackPopupMenu(m_menu, c.flags | TPM_RETURNCMD, c.at.x, c.at.y, 0, m_owner, nullptr);
        EXPECT_EQ(popup.left, c.expectedOrigin.x) << c.name;
        EXPECT_EQ(popup.top, c.expectedOrigin.y) << c.name;
        EXPECT_TRUE(popup.left >= work.left && popup.top >= work.top && popup.right <= work.right &&
                    popup.bottom <= work.bottom)
            << c.name;
        EXPECT_EQ(inner[0], RgbOf(GetSysColor(COLOR_MENU))) << c.name;
        EXPECT_EQ(inner[1], RgbOf(GetSysColor(COLOR_MENU))) << c.name;
    }
}

TEST_F(MenuLoopTest, ASubmenuThatWouldPassTheEdgeOpensLeftOfItsItemAndEndsLevelWithIt)
{
    // Ten more items make the submenu taller than the room below its item.
    for (UINT id = 202; id < 212; ++id)
        (void)AppendMenuA(m_sub, MF_STRING, id, "Deeper"); // taller than the room below its item
    RECT parent{}, submenu{};
    g_inLoop = [&] {
        // Item 4 is More, in screen coordinates. Up from no hot item wraps to it, and Right opens
        // the submenu.
        ASSERT_TRUE(GetMenuItemRect(nullptr, m_menu, 4, &parent));
        (void)SendMessageA(FindWindowA("#32768", nullptr), WM_KEYDOWN, VK_UP, 0); // More
        (void)SendMessageA(FindWindowA("#32768", nullptr), WM_KEYDOWN, VK_RIGHT, 0);
        HWND window = nullptr;
        // Every #32768 window is visited, and only the one showing m_sub gives the submenu's
        // rectangle.
        while ((window = FindWindowExA(nullptr, window, "#32768", nullptr)) != nullptr)
            if (SendMessageA(window, MN_GETHMENU, 0, 0) == reinterpret_cast<LRESULT>(m_sub))
                (void)GetWindowRect(window, &submenu);
        EndMenu();
    };
    (void)PostMessageA(m_owner, WM_NULL, 0, 0);
    (void)TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, 1023, 600, 0, m_owner, nullptr);
    ASSERT_GT(submenu.right, submenu.left);
    // The submenu overlaps its item by the border width: its right edge lies MENU_BORDER past the
    // item's left, and its bottom MENU_BORDER below the item's bottom.
    EXPECT_EQ(submenu.right, parent.left + winapi_user::detail::MENU_BORDER);
    EXPECT_EQ(submenu.bottom, parent.bottom + winapi_user::detail::MENU_BORDER);
}

// ---- The menu bar ----------------------------------------------------------------------------

class MenuBarTest : public MenuLoopTest {
protected:
    static constexpr UINT CUT = 301, ABOUT = 401;

    // The bar holds File (the fixture's m_menu), Edit (m_edit) and About, a plain command. The
    // client rectangle is taken before the bar is attached, for comparison.
    void SetUp() override
    {
        MenuLoopTest::SetUp();
        m_edit = CreatePopupMenu();
        (void)AppendMenuA(m_edit, MF_STRING, CUT, "Cu&t");
        m_bar = CreateMenu();
        (void)AppendMenuA(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_menu), "&File");
        (void)AppendMenuA(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_edit), "&Edit");
        (void)AppendMenuA(m_bar, MF_STRING, ABOUT, "&About");
        (void)GetClientRect(m_owner, &m_clientWithout);
        ASSERT_TRUE(SetMenu(m_owner, m_bar));
        Pump();
        g_notes.clear();
    }

    // Besides keeping File from being destroyed twice, removing it before DestroyMenu(m_bar)
    // leaves only Edit to be destroyed with the bar.
    void TearDown() override
    {
        (void)SetMenu(m_owner, nullptr);
        (void)RemoveMenu(m_bar, 0, MF_BYPOSITION); // the fixture destroys the File menu itself
        (void)DestroyMenu(m_bar);
        MenuLoopTest::TearDown();
    }

    // Screen rectangle of a bar item; the check inside reports a failure at the test that asked
    // for it.
    RECT BarItem(UINT index) const
    {
        RECT rect{};
        EXPECT_TRUE(GetMenuItemRect(m_owner, m_bar, index, &rect));
        return rect;
    }

    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    // The drop-downs in the order they opened.
    static std::vector<HMENU> Opened()
    {
        std::vector<HMENU> menus;
        for (const auto& note : g_notes)
            if (note.message == WM_INITMENUPOPUP)
                menus.push_back(reinterpret_cast<HMENU>(note.wParam));
        return menus;
    }

    static std::vector<UINT> Commands()
    {
        std::vector<UINT> commands;
        for (const auto& note : g_notes)
            if (note.message == WM_COMMAND)
                commands.push_back(LOWORD(note.wParam));
        return commands;
    }

    // Reads through the window DC after converting screen to window coordinates, so it reaches the
    // bar, which lies outside the client area.
    COLORREF FramePixel(POINT screen) const
    {
        RECT frame{};
        (void)GetWindowRect(m_owner, &frame);
        const HDC dc = GetWindowDC(m_owner);
        const COLORREF color = GetPixel(dc, screen.x - frame.left, screen.y - frame.top);
        (void)ReleaseDC(m_owner, dc);
        return color;
    }

    HMENU m_edit = nullptr;
    HMENU m_bar = nullptr;
    RECT m_clientWithout{};
};

TEST_F(MenuBarTest, TheBarTakesItsHeightFromTheClientAreaUnderTheCaption)
{
    EXPECT_EQ(GetMenu(m_owner), m_bar);
    RECT client{}, frame{};
    (void)GetClientRect(m_owner, &client);
    (void)GetWindowRect(m_owner, &frame);
    // The bar takes exactly SM_CYMENU from the client area while the frame keeps its size.
    EXPECT_EQ(client.bottom, m_clientWithout.bottom - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(frame.right - frame.left, 400) << "the window keeps its outer size";
    RECT adjusted = client;
    // Passing TRUE for the menu, the adjusted rectangle must match the real frame's height.
    ASSERT_TRUE(AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0));
    EXPECT_EQ(adjusted.bottom - adjusted.top, frame.bottom - frame.top) << "AdjustWindowRectEx agrees with the frame";

    const RECT file = BarItem(0), edit = BarItem(1), about = BarItem(2);
    POINT clientOrigin{0, 0};
    (void)ClientToScreen(m_owner, &clientOrigin);
    EXPECT_EQ(file.bottom, clientOrigin.y) << "the bar ends where the client area begins";
    EXPECT_EQ(file.right, edit.left);
    EXPECT_EQ(edit.right, about.left);
    EXPECT_EQ(SendMessageA(m_owner, WM_NCHITTEST, 0, MAKELPARAM(Centre(edit).x, Centre(edit).y)), HTMENU);
    // Twelve pixels in from the frame's right edge, at bar height, is past About yet still painted
    // in the menu colour.
    EXPECT_EQ(FramePixel(POINT{frame.right - 12, Centre(file).y}), GetSysColor(COLOR_MENU));

    HWND child = CreateWindowExA(0, "MenuOwner", "", WS_CHILD, 0, 0, 10, 10, m_owner, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SetMenu(child, m_edit)) << "child windows have no menu bar";
    ASSERT_TRUE(SetMenu(m_owner, nullptr));
    (void)GetClientRect(m_owner, &client);
    EXPECT_EQ(client.bottom, m_clientWithout.bottom);
    EXPECT_EQ(GetMenu(m_owner), nullptr);
}

TEST_F(MenuBarTest, AClickOpensTheDropDownUnderItsItemAndItsChoiceIsACommand)
{
    const RECT file = BarItem(0);
    RECT popup{};
    COLORREF hot = 0;
    // Runs inside the drop-down's loop, recording where the drop-down lies and how File is painted
    // on the bar meanwhile.
    g_inLoop = [&] {
        (void)GetWindowRect(FindWindowA("#32768", nullptr), &popup);
        hot = FramePixel(POINT{file.left + 2, file.top + 2});
    };
    ClickAt(Centre(file));
    // Queued after the click, so the drop-down's loop reads them: Down makes Open hot and Return
    // chooses it.
    Keys({{VK_DOWN, ""}, {VK_RETURN, ""}});
    Pump();
    EXPECT_EQ(Opened(), std::vector<HMENU>{m_menu});
    EXPECT_EQ(popup.left, file.left);
    // The drop-down starts at the bar item's left edge and directly below it.
    EXPECT_EQ(popup.top, file.bottom);
    EXPECT_EQ(hot, GetSysColor(COLOR_HIGHLIGHT)) << "the open item is highlighted on the bar";
    EXPECT_EQ(Commands(), std::vector<UINT>{OPEN});
    EXPECT_EQ(FramePixel(POINT{file.left + 2, file.top + 2}), GetSysColor(COLOR_MENU)) << "and plain again after";

    g_notes.clear();
    // About has no drop-down, so clicking it posts its command without opening any loop.
    ClickAt(Centre(BarItem(2)));
    Pump();
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Commands(), std::vector<UINT>{ABOUT}) << "an item without a drop-down is a command at once";
}

TEST_F(MenuBarTest, AClickOnTheOpenItemClosesItsDropDownWithoutOpeningItAgain)
{
    ClickAt(Centre(BarItem(0)));
    // The second click lands on the open item and should only close the drop-down.
    ClickAt(Centre(BarItem(0)));
    Keys({{VK_ESCAPE, ""}, {VK_ESCAPE, ""}}); // close a drop-down opened again by mistake
    Pump();
    EXPECT_EQ(Opened(), std::vector<HMENU>{m_menu});
}

TEST_F(MenuBarTest, KeyboardEntersTheBarAndArrowsWalkAlongIt)
{
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, unsigned>> keys; // key, modifiers
        std::vector<HMENU> opened;
        std::vector<UINT> commands;
    };
    // Each case ends out of menu mode, so the checks below hold for all of them. In "Left in a
    // drop-down", Left from File wraps past About, which has no drop-down, to Edit.
    const std::vector<Case> cases = {
        {"Alt alone highlights the first, Escape leaves", {{VK_MENU, 0}, {VK_ESCAPE, 0}}, {}, {}},
        {"F10 highlights the first, F10 again leaves", {{VK_F10, 0}, {VK_F10, 0}}, {}, {}},
        {"Alt again leaves", {{VK_MENU, 0}, {VK_MENU, 0}, {VK_DOWN, 0}}, {}, {}},
        {"Down opens the highlighted item on its first item",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         {m_menu},
         {OPEN}},
        {"Right moves along the bar, Enter opens",
         {{VK_F10, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}, {VK_RETURN, 0}},
         {m_edit},
         {CUT}},
        {"Left wraps to the last, a plain item, whose Enter is its command",
         {{VK_F10, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}},
         {},
         {ABOUT}},
        {"A mnemonic alone opens its item", {{VK_MENU, 0}, {'E', 0}, {VK_RETURN, 0}}, {m_edit}, {CUT}},
        {"Escape in a drop-down steps back to the bar, and Escape again leaves",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {m_menu},
         {}},
        {"Back on the bar, Right and Down open the next item",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         {m_menu, m_edit},
         {CUT}},
        {"Alt and a mnemonic open that item", {{'E', ModAlt}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {m_edit}, {CUT}},
        {"So does one a mnemonic opens", {{'E', ModAlt}, {VK_RETURN, 0}}, {m_edit}, {CUT}},
        {"Right in a drop-down opens the next, skipping an item without a drop-down, and wraps",
         {{'E', ModAlt}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {m_edit, m_menu},
         {OPEN}},
        {"Left in a drop-down wraps to the last with one",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}},
         {m_menu, m_edit},
         {CUT}},
        {"Right on an item with a submenu opens the submenu",
         {{VK_F10, 0}, {VK_DOWN, 0}, {VK_UP, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}},
         {m_menu, m_sub},
         {DEEP}},
    };
    for (const Case& c : cases) {
        g_notes.clear();
        for (const auto& [key, modifiers] : c.keys) {
            // Only 'E' types text, the mnemonic of Edit; the other keys type nothing.
            const std::string text = key == 'E' ? "e" : "";
            m_display->InjectKeyPress(Id(m_owner), key, text, modifiers);
        }
        Pump();
        EXPECT_EQ(Opened(), c.opened) << c.name;
        EXPECT_EQ(Commands(), c.commands) << c.name;
        EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr) << c.name;
        // -1 means no bar item is highlighted, so the bar has been left.
        EXPECT_EQ(winapi_user::detail::MenuBarHot(m_owner), -1) << c.name;
    }
}

// F10 or Alt alone only highlights the bar's first item; a click elsewhere, or the program losing
// the activation, leaves the bar, and the click is not lost.
TEST_F(MenuBarTest, TheKeyboardOnTheBarHighlightsAnItemWithoutOpeningIt)
{
    const RECT file = BarItem(0);
    int hot = -1;
    COLORREF colour = 0;
    HWND popup = nullptr;
    // Runs at the first message of the bar's own loop, records what is hot and whether a pop-up
    // exists, then clicks inside the client area.
    g_inLoop = [&] {
        hot = winapi_user::detail::MenuBarHot(m_owner);
        colour = FramePixel(POINT{file.left + 2, file.top + 2});
        popup = FindWindowA("#32768", nullptr);
        POINT inside{200, 100};
        (void)ClientToScreen(m_owner, &inside);
        ClickAt(inside);
    };
    Keys({{VK_F10, ""}, {VK_SHIFT, ""}}); // Shift, so that the bar's loop reads a message at once
    Pump();
    EXPECT_EQ(hot, 0);
    EXPECT_EQ(colour, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(popup, nullptr);
    // The click that ends bar mode is still delivered once as WM_LBUTTONDOWN.
    EXPECT_EQ(g_presses.size(), 1U) << "the click that left the bar";
    EXPECT_EQ(winapi_user::detail::MenuBarHot(m_owner), -1);

    // The second entry into the bar is ended by focus loss instead of a click.
    g_inLoop = [&] {
        DisplayEvent lost;
        lost.kind = DisplayEvent::Kind::FocusLost;
        lost.window = Id(m_owner);
        m_display->InjectEvent(lost);
    };
    Keys({{VK_MENU, ""}, {VK_SHIFT, ""}});
    Pump();
    EXPECT_EQ(winapi_user::detail::MenuBarHot(m_owner), -1);
    EXPECT_TRUE(Opened().empty());
}

// Menu mode starts by ending whatever holds the mouse (a dropped list, a pressed button): the
// keyboard on the bar as much as an open drop-down.
TEST_F(MenuBarTest, EnteringTheBarEndsTheMouseCapture)
{
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, unsigned>> keys; // key, modifiers
    };
    const std::vector<Case> cases = {
        {"F10", {{VK_F10, 0}, {VK_SHIFT, 0}, {VK_ESCAPE, 0}}},
        {"Alt", {{VK_MENU, 0}, {VK_SHIFT, 0}, {VK_ESCAPE, 0}}},
        {"Alt and a mnemonic", {{'E', ModAlt}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}},
    };
    // A whole Shift press first: a Shift still down from before would turn F10 into Shift+F10.
    (void)SetForegroundWindow(m_owner);
    m_display->InjectKeyPress(Id(m_owner), VK_SHIFT, "");
    Pump();
    // Capture is set before each entry; the closure reads who holds it from inside the menu loop.
    for (const Case& c : cases) {
        (void)SetCapture(m_owner);
        HWND heldInLoop = m_owner;
        g_inLoop = [&] { heldInLoop = GetCapture(); };
        for (const auto& [key, modifiers] : c.keys)
            m_display->InjectKeyPress(Id(m_owner), key, key == 'E' ? "e" : "", modifiers);
        Pump();
        // Any holder other than the owner, including none, means entering the menu released the
        // owner's capture.
        EXPECT_NE(heldInLoop, m_owner) << c.name;
        EXPECT_EQ(winapi_user::detail::MenuBarHot(m_owner), -1) << c.name;
    }
}

TEST_F(MenuBarTest, TheMouseMovesFromOneDropDownToAnother)
{
    const RECT edit = BarItem(1);
    // Runs in File's loop: moving the pointer over Edit switches the open drop-down to Edit's, and
    // two Escapes leave.
    g_inLoop = [&] {
        RECT owner{};
        (void)GetWindowRect(m_owner, &owner);
        // The move is given relative to the owner's window rectangle, as with clicks.
        m_display->InjectMouseMove(Id(m_owner), POINT{Centre(edit).x - owner.left, Centre(edit).y - owner.top});
        m_display->InjectKeyPress(Id(m_owner), VK_ESCAPE);
        m_display->InjectKeyPress(Id(m_owner), VK_ESCAPE); // the first steps back to the bar
    };
    ClickAt(Centre(BarItem(0)));
    Pump();
    EXPECT_EQ(Opened(), (std::vector<HMENU>{m_menu, m_edit}));
}

// Shift+F10 and the Menu key ask the focused window for its context menu at (-1, -1); a child
// passes the question to its parent; neither enters the menu bar.
TEST_F(MenuBarTest, ShiftF10AndTheMenuKeyAskTheFocusedWindowForItsContextMenu)
{
    // The child uses the MenuOwner class, so its WM_CONTEXTMENU is recorded as well as the
    // parent's.
    const HWND child =
        CreateWindowExA(0, "MenuOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, m_owner, nullptr, nullptr, nullptr);
    (void)SetFocus(child);
    const auto fromKeyboard = [child](const Notification& note) {
        // A keyboard request names the child in wParam and puts -1 in both coordinates, read as
        // 0xFFFF halves. Both recorded notes must carry the child, the parent's one included.
        return note.message == WM_CONTEXTMENU && note.wParam == reinterpret_cast<WPARAM>(child) &&
               LOWORD(note.lParam) == 0xFFFF && HIWORD(note.lParam) == 0xFFFF;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"Shift+F10", [&] { m_display->InjectKeyChord(Id(m_owner), VK_F10, ModShift); }},
        {"Menu key", [&] { m_display->InjectKeyPress(Id(m_owner), VK_APPS); }},
    };
    for (const auto& [name, press] : presses) {
        g_notes.clear();
        g_inLoop = [] { EndMenu(); }; // a menu bar entered by mistake must not hold the test
        press();
        Pump();
        // Cleared so that an unused closure cannot fire in a later case's loop.
        g_inLoop = nullptr;
        // Exactly two notes: the child's WM_CONTEXTMENU and the one passed up to its parent, with
        // no menu notifications.
        ASSERT_EQ(g_notes.size(), 2U) << name << ": the child's and then its parent's, nothing else";
        EXPECT_TRUE(fromKeyboard(g_notes[0]) && fromKeyboard(g_notes[1])) << name;
        EXPECT_TRUE(Opened().empty()) << name;
    }
    (void)DestroyWindow(child);
}

} // namespace
