#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Window.h"

#include <map>
#include <optional>

namespace detail = winapi_user::detail;

// The menus a window has: its menu, shown as the menu bar under the caption, and its system menu,
// which opens from the caption icon or Alt+Space. A drop-down of the bar opens by a click on the
// bar or by Alt and an item's mnemonic; Left and Right, and the mouse, move along the bar while a
// drop-down is open. Alt or F10 alone only highlights the first item: the keyboard is then on the
// bar, and Escape in a drop-down steps back there.

namespace winapi_user::detail {

namespace {

struct WindowMenus {
    std::map<HWND, HMENU> systemMenus;
};

// The one bar being tracked on this thread and its highlighted item.
struct BarHot {
    HWND window = nullptr;
    int item = -1;
    bool keysOnBar = false; // highlighted with no drop-down open
    bool left = false;      // EndMenu while the keyboard is on the bar
};
thread_local BarHot t_barHot;

// What the bar does next: enter `item` (none: leave the bar).
struct BarStep {
    int item = -1;
    BarEntry entry = BarEntry::Mouse;
};

WindowMenus& Menus()
{
    // Never destroyed: objects freed at program exit (the class library's Application and its
    // forms) still reach it after static destructors have begun.
    static WindowMenus& menus = *new WindowMenus;
    return menus;
}

// Entries of windows that are gone; their system menus are destroyed.
void Prune()
{
    std::erase_if(Menus().systemMenus, [](const auto& entry) {
        if (IsWindow(entry.first))
            return false;
        (void)DestroyMenu(entry.second);
        return true;
    });
}

// A document of an MDI client closes with Ctrl+F4 and has Next (Ctrl+F6) to go to the following
// document.
HMENU BuildSystemMenu(bool mdiDocument)
{
    const HMENU menu = CreatePopupMenu();
    (void)AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    (void)AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    (void)AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    (void)AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    (void)AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    (void)AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    (void)AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, mdiDocument ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (mdiDocument) {
        (void)AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        (void)AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    return menu;
}

// What the window's state allows now; Close keeps whatever the program set.
void UpdateSystemMenu(HMENU menu, const Window& window)
{
    const bool minimized = (window.style & WS_MINIMIZE) != 0;
    const bool maximized = (window.style & WS_MAXIMIZE) != 0;
    const auto enable = [menu](WPARAM command, bool on) {
        (void)EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    enable(SC_RESTORE, minimized || maximized);
    enable(SC_MOVE, !maximized);
    enable(SC_SIZE, (window.style & WS_THICKFRAME) && !minimized && !maximized);
    enable(SC_MINIMIZE, (window.style & WS_MINIMIZEBOX) && !minimized);
    enable(SC_MAXIMIZE, (window.style & WS_MAXIMIZEBOX) && !maximized);
}

// Under the caption icon, where Win32 opens it from the keyboard.
POINT SystemMenuOrigin(const Window& window)
{
    const RECT outer = ScreenWindowRect(window);
    const NonClientLayout layout = LayoutNonClient(window, outer);
    if (IsRectEmpty(&layout.caption))
        return POINT{outer.left, outer.top};
    return POINT{layout.caption.left, layout.caption.bottom};
}

// The bar's items in screen coordinates; empty without a bar.
std::vector<RECT> ScreenBarItems(const Window& window)
{
    const NonClientLayout layout = LayoutNonClient(window, ScreenWindowRect(window));
    if (IsRectEmpty(&layout.menuBar))
        return {};
    return LayoutMenuBar(window.menu, layout.menuBar);
}

void ShowBarHot(HWND hwnd, int item)
{
    t_barHot = BarHot{item >= 0 ? hwnd : nullptr, item};
    (void)DrawMenuBar(hwnd);
}

void ShowKeysOnBar(HWND hwnd, int item)
{
    ShowBarHot(hwnd, item);
    t_barHot.keysOnBar = true;
}

bool HasDropDown(HMENU bar, int index)
{
    const auto ref = LocateItem(bar, static_cast<UINT>(index), true);
    return ref && ref->Item().subMenu && !ref->Item().IsGrayed();
}

// The nearest item with a drop-down from `from` in direction `step`, wrapping; `from` itself when
// there is no other.
int NeighbourWithDropDown(HMENU bar, int from, int step, int count)
{
    for (int index = (from + step + count) % count; index != from; index = (index + step + count) % count)
        if (HasDropDown(bar, index))
            return index;
    return from;
}

void PostCommand(HWND hwnd, UINT command)
{
    (void)PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
}

// Opens one bar item: a drop-down runs, a plain item posts its command.
BarStep OpenBarItem(HWND hwnd, BarStep step)
{
    const auto window = FindOwnWindow(hwnd);
    if (!window)
        return {};
    const HMENU menu = window->menu;
    const int index = step.item;
    const auto ref = LocateItem(menu, static_cast<UINT>(index), true);
    const std::vector<RECT> items = ScreenBarItems(*window);
    if (!ref || static_cast<std::size_t>(index) >= items.size() || ref->Item().IsGrayed())
        return {};
    const HMENU dropDown = ref->Item().subMenu;
    const UINT command = ref->Item().id;
    if (!dropDown) {
        PostCommand(hwnd, command);
        return {};
    }
    ShowBarHot(hwnd, index);
    const int count = static_cast<int>(items.size());
    MenuBarLink link{index, NeighbourWithDropDown(menu, index, -1, count), NeighbourWithDropDown(menu, index, 1, count),
                     [hwnd, menu](POINT at) {
                         const int item = MenuBarItemAt(hwnd, at);
                         return item >= 0 && HasDropDown(menu, item) ? item : -1;
                     },
                     step.entry};
    const RECT& item = items[static_cast<std::size_t>(index)];
    const auto chosen = RunMenuLoop(dropDown, TPM_LEFTBUTTON, POINT{item.left, item.bottom}, hwnd, false, &link);
    if (chosen && *chosen) {
        PostCommand(hwnd, *chosen);
        return {};
    }
    return BarStep{link.next, link.entry};
}

// The nearest enabled bar item from `from` in direction `step`, wrapping.
int NeighbourOnBar(HWND hwnd, int from, int step)
{
    const int count = GetMenuItemCount(GetMenu(hwnd));
    for (int index = (from + step + count) % count; index != from; index = (index + step + count) % count)
        if (!(GetMenuState(GetMenu(hwnd), static_cast<UINT>(index), MF_BYPOSITION) & MF_GRAYED))
            return index;
    return from;
}

bool IsButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

bool IsModifierKey(WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// A key the bar has no use for: one pressed with Ctrl (Ctrl+F6 to the next document) or a
// function key other than F10. It ends the keyboard's stay on the bar and goes on to the program.
bool IsKeyForTheProgram(WPARAM key)
{
    if (IsModifierKey(key) || key == VK_F10)
        return false;
    return GetKeyState(VK_CONTROL) < 0 || (key >= VK_F1 && key <= VK_F12);
}

// A key while the keyboard is on the bar at `item`: the step it asks for, or nothing when it
// keeps the keyboard on the bar (`item` may have moved).
std::optional<BarStep> KeyOnBar(HWND hwnd, int& item, const MSG& msg)
{
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        const int chosen = MenuBarMnemonic(hwnd, static_cast<char>(msg.wParam));
        return chosen >= 0 ? std::optional(BarStep{chosen, BarEntry::Keyboard}) : std::nullopt;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // Alt or F10 again leaves: on the key's release, which must not enter the bar anew.
        if (msg.wParam == VK_MENU || msg.wParam == VK_F10)
            return BarStep{};
        return std::nullopt;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return std::nullopt;
    switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
        item = NeighbourOnBar(hwnd, item, msg.wParam == VK_LEFT ? -1 : 1);
        ShowKeysOnBar(hwnd, item);
        return std::nullopt;
    case VK_UP:
    case VK_DOWN:
        if (!HasDropDown(GetMenu(hwnd), item))
            return std::nullopt;
        return BarStep{item, BarEntry::Keyboard};
    case VK_RETURN:
        return BarStep{item, BarEntry::Keyboard};
    case VK_ESCAPE:
        return BarStep{};
    default:
        if (IsKeyForTheProgram(msg.wParam)) {
            // Posted, it comes first to the program's own loop (its accelerators), with the keys
            // held as they were when it was pressed.
            (void)PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            return BarStep{};
        }
        (void)TranslateMessage(&msg); // a mnemonic typed without Alt
        return std::nullopt;
    }
}

// The keyboard on the bar, `item` highlighted and no drop-down open. The loop reads every message
// as the menu loop does: keys are the bar's whatever window they were meant for; a click on a bar
// item opens it, a click elsewhere leaves the bar and is passed on.
BarStep KeysOnBar(HWND hwnd, int item)
{
    ShowKeysOnBar(hwnd, item);
    MSG msg{};
    while (!t_barHot.left && GetActiveWindow() == hwnd) {
        const MenuMessage next = NextMenuMessage(msg);
        if (next == MenuMessage::End)
            break;
        if (next == MenuMessage::Filtered)
            continue;
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            if (const auto step = KeyOnBar(hwnd, item, msg))
                return *step;
            continue;
        }
        if (IsButtonPress(msg.message)) {
            const int clicked = msg.hwnd == hwnd ? MenuBarItemAt(hwnd, msg.pt) : -1;
            if (clicked >= 0)
                return BarStep{clicked, BarEntry::Mouse};
            ShowBarHot(hwnd, -1);
        }
        (void)TranslateMessage(&msg);
        (void)DispatchMessageA(&msg);
        if (IsButtonPress(msg.message))
            break;
    }
    return {};
}

void FollowBar(HWND hwnd, BarStep step)
{
    if (t_barHot.window)
        return; // already tracking a bar
    // Menu mode first ends whatever holds the mouse (a dropped list, a pressed button).
    if (const HWND holder = GetCapture())
        (void)SendMessageA(holder, WM_CANCELMODE, 0, 0);
    (void)SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwnd)), 0);
    while (step.item >= 0 && IsWindow(hwnd))
        step = step.entry == BarEntry::Highlight ? KeysOnBar(hwnd, step.item) : OpenBarItem(hwnd, step);
    if (IsWindow(hwnd))
        ShowBarHot(hwnd, -1);
    else
        t_barHot = BarHot{};
}

} // namespace

void TrackMenuBar(HWND hwnd, int index, bool byKeyboard)
{
    FollowBar(hwnd, BarStep{index, byKeyboard ? BarEntry::Keyboard : BarEntry::Mouse});
}

void EnterMenuBar(HWND hwnd) { FollowBar(hwnd, BarStep{0, BarEntry::Highlight}); }

bool LeaveMenuBar()
{
    if (!t_barHot.keysOnBar)
        return false;
    t_barHot.left = true;
    (void)PostMessageA(t_barHot.window, WM_NULL, 0, 0); // the bar's loop may be waiting for a message
    return true;
}

int MenuBarItemAt(HWND hwnd, POINT screen)
{
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return -1;
    const std::vector<RECT> items = ScreenBarItems(*window);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (PtInRect(&items[i], screen))
            return static_cast<int>(i);
    return -1;
}

int MenuBarMnemonic(HWND hwnd, char letter)
{
    const Menu* menu = FindMenu(GetMenu(hwnd));
    if (!menu)
        return -1;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (!menu->items[i].IsGrayed() && HasMnemonic(menu->items[i].text, letter))
            return static_cast<int>(i);
    return -1;
}

bool MenuBarItemRect(HWND hwnd, UINT item, RECT* rect)
{
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return false;
    const std::vector<RECT> items = ScreenBarItems(*window);
    if (item >= items.size())
        return false;
    *rect = items[item];
    return true;
}

int MenuBarHot(HWND hwnd) { return t_barHot.window == hwnd ? t_barHot.item : -1; }

void TrackSystemMenu(HWND hwnd)
{
    const auto window = FindOwnWindow(hwnd);
    if (!window || !(window->style & WS_SYSMENU))
        return;
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    UpdateSystemMenu(menu, *window);
    const auto command = RunMenuLoop(menu, TPM_LEFTBUTTON, SystemMenuOrigin(*window), hwnd, true);
    if (!command || !*command)
        return;
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    (void)PostMessageA(hwnd, WM_SYSCOMMAND, *command,
                       MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
}

} // namespace winapi_user::detail

HMENU GetMenu(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || (window->style & WS_CHILD))
        return nullptr;
    return window->menu;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || (window->style & WS_CHILD))
        return FALSE;
    if (hMenu && !IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    const bool barChanged = (window->menu != nullptr) != (hMenu != nullptr);
    window->menu = hMenu;
    // The client area shrinks or grows by the bar; the window keeps its outer size.
    if (barChanged)
        (void)SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        (void)DrawMenuBar(hWnd);
    return TRUE;
}

BOOL DrawMenuBar(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (GetMenu(hWnd))
        (void)RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

BOOL GetMenuBarInfo(HWND hwnd, LONG idObject, LONG, PMENUBARINFO pmbi)
{
    if (!pmbi || pmbi->cbSize != sizeof(MENUBARINFO) || !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD size = pmbi->cbSize;
    *pmbi = MENUBARINFO{};
    pmbi->cbSize = size;
    switch (idObject) {
    case OBJID_MENU:
        pmbi->hMenu = GetMenu(hwnd);
        return pmbi->hMenu ? TRUE : FALSE;
    case OBJID_SYSMENU:
        pmbi->hMenu = (GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : nullptr;
        return pmbi->hMenu ? TRUE : FALSE;
    case OBJID_CLIENT: {
        // A pop-up menu window: the whole window is the "bar".
        pmbi->hMenu = reinterpret_cast<HMENU>(SendMessageA(hwnd, MN_GETHMENU, 0, 0));
        if (!pmbi->hMenu)
            return FALSE;
        (void)GetWindowRect(hwnd, &pmbi->rcBar);
        pmbi->hwndMenu = hwnd;
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    if (!IsWindow(hWnd))
        return nullptr;
    detail::Prune();
    auto& systemMenus = detail::Menus().systemMenus;
    const auto it = systemMenus.find(hWnd);
    if (bRevert) {
        if (it != systemMenus.end()) {
            (void)DestroyMenu(it->second);
            systemMenus.erase(it);
        }
        return nullptr;
    }
    if (it != systemMenus.end() && IsMenu(it->second))
        return it->second;
    const auto window = detail::FindWindowObject(hWnd);
    const HMENU menu = detail::BuildSystemMenu(window && (window->exStyle & WS_EX_MDICHILD));
    if (window) {
        detail::UpdateSystemMenu(menu, *window);
        if (window->windowClass->style & CS_NOCLOSE)
            (void)EnableMenuItem(menu, static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND | MF_GRAYED);
    }
    systemMenus[hWnd] = menu;
    return menu;
}
