#include "platform/winapi/user/MdiClient.h"

#include <algorithm>
#include <string>
#include <utility>

// What an MDI client keeps up to date in its frame: the window menu, which lists the first nine
// documents after a separator (an active one beyond them in the ninth place; the active one
// checked, each named "&n title" with its place's id as command, then "&More Windows..." when
// there are more), and, while a document is maximised, the frame's menu, which carries its system
// menu and caption buttons, and the frame's caption.

namespace winapi_user::detail {

namespace {

MENUITEMINFOA ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
        info = MENUITEMINFOA{};
    return info;
}

bool IsCaptionButtonItem(const MENUITEMINFOA& info)
{
    return (info.fType & MFT_BITMAP) && (info.wID == SC_MINIMIZE || info.wID == SC_RESTORE || info.wID == SC_CLOSE);
}

} // namespace

std::string WindowText(HWND window)
{
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLengthA(window), 0)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(std::max(GetWindowTextA(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

void MdiClient::UnlistChildren()
{
    if (!IsMenu(m_windowMenu))
        return;
    int last = GetMenuItemCount(m_windowMenu) - 1;
    bool removed = false;
    for (; last >= 0; --last) {
        const UINT id = GetMenuItemID(m_windowMenu, last);
        if (id < m_firstChildId || id > m_firstChildId + LISTED_CHILDREN)
            break;
        (void)DeleteMenu(m_windowMenu, static_cast<UINT>(last), MF_BYPOSITION);
        removed = true;
    }
    if (removed && last >= 0 && (ItemInfo(m_windowMenu, last).fType & MFT_SEPARATOR))
        (void)DeleteMenu(m_windowMenu, static_cast<UINT>(last), MF_BYPOSITION);
}

void MdiClient::ListChildren()
{
    UnlistChildren();
    if (!IsMenu(m_windowMenu) || m_children.empty() || m_closing)
        return;
    (void)AppendMenuA(m_windowMenu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t slot = 0; const HWND child = ListedChild(slot); ++slot) {
        const std::string text = "&" + std::to_string(slot + 1) + " " + WindowText(child);
        (void)AppendMenuA(m_windowMenu, MF_STRING | (child == m_active ? MF_CHECKED : MF_UNCHECKED),
                          m_firstChildId + slot, text.c_str());
    }
    if (m_children.size() > LISTED_CHILDREN)
        (void)AppendMenuA(m_windowMenu, MF_STRING, m_firstChildId + LISTED_CHILDREN, "&More Windows...");
}

// The child's system menu (shown as its icon) goes first on the bar, its Minimize, Restore and
// Close buttons last, at the bar's right end.
void MdiClient::ShowChildButtons(HWND child)
{
    if (child == m_buttonsOf)
        return;
    HideChildButtons();
    const HMENU menu = GetMenu(m_frame);
    if (!menu)
        return;
    (void)InsertMenuA(menu, 0, MF_BYPOSITION | MF_BITMAP | MF_POPUP,
                      reinterpret_cast<UINT_PTR>(GetSystemMenu(child, FALSE)),
                      reinterpret_cast<LPCSTR>(HBMMENU_SYSTEM));
    MENUITEMINFOA data{};
    data.cbSize = sizeof(data);
    data.fMask = MIIM_DATA;
    data.dwItemData = reinterpret_cast<ULONG_PTR>(child);
    (void)SetMenuItemInfoA(menu, 0, TRUE, &data);
    (void)AppendMenuA(menu, MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_MINIMIZE));
    (void)AppendMenuA(menu, MF_BITMAP, SC_RESTORE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_RESTORE));
    (void)AppendMenuA(menu, MF_BITMAP, SC_CLOSE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_CLOSE));
    m_buttonsOf = child;
    m_buttonsMenu = menu;
    (void)DrawMenuBar(m_frame);
}

// The system menu stays the child's: it is taken off the bar, not destroyed.
void MdiClient::HideChildButtons()
{
    if (!m_buttonsOf)
        return;
    const HMENU menu = std::exchange(m_buttonsMenu, nullptr);
    const HWND child = std::exchange(m_buttonsOf, nullptr);
    if (!IsMenu(menu))
        return;
    const MENUITEMINFOA first = ItemInfo(menu, 0);
    if ((first.fType & MFT_BITMAP) && first.hSubMenu && first.dwItemData == reinterpret_cast<ULONG_PTR>(child))
        (void)RemoveMenu(menu, 0, MF_BYPOSITION);
    for (int last = GetMenuItemCount(menu) - 1; last >= 0 && IsCaptionButtonItem(ItemInfo(menu, last)); --last)
        (void)DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
    (void)DrawMenuBar(m_frame);
}

void MdiClient::RetitleFrame()
{
    const HWND maximised = m_closing ? nullptr : Maximised();
    if (!maximised && !m_frameText)
        return;
    if (!m_frameText)
        m_frameText = WindowText(m_frame);
    const std::string text = maximised ? *m_frameText + " - [" + WindowText(maximised) + "]" : *m_frameText;
    if (!maximised)
        m_frameText.reset();
    (void)DefWindowProcA(m_frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool MdiClient::FrameRetitled(const char* text)
{
    if (!m_frameText)
        return false;
    m_frameText = text ? text : "";
    RetitleFrame();
    return true;
}

// A new frame menu and window menu (null: the one in use stays); the old frame menu is returned.
LRESULT MdiClient::SetMenus(HMENU frameMenu, HMENU windowMenu)
{
    const HMENU oldFrameMenu = GetMenu(m_frame);
    const HWND maximised = m_buttonsOf;
    HideChildButtons();
    UnlistChildren();
    if (windowMenu)
        m_windowMenu = windowMenu;
    if (frameMenu && frameMenu != oldFrameMenu)
        (void)SetMenu(m_frame, frameMenu);
    ListChildren();
    if (maximised)
        ShowChildButtons(maximised);
    return reinterpret_cast<LRESULT>(oldFrameMenu);
}

} // namespace winapi_user::detail
